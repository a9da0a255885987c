/*
 * Builds the style menu from the store's "styles" documents, parsing each text only as JSON and
 * reading its "category" and "label" strings. catalogueEntry holds the one rule for whether a
 * document is listed and under which label, and both styleCatalogue and catalogueLabel go through
 * it, so they give the same label for the same text. Categories are collected in first-seen order,
 * then the styles inside each are ordered by ASCII-lowered label, and the categories by their
 * position in genreNames, with unknown names after all listed genres in byte order.
 */
#include "generator/StyleCatalogue.h"

#include "model/Json.h"
#include "model/Library.h"

#include <algorithm>
#include <optional>

namespace rv {
namespace {

const std::string stylesCategory = "styles";
const std::string otherCategory = "Other";

// A string member of the document, the fallback when it is absent, or nothing
// when it holds another kind of value.
std::optional<std::string> stringMember(const Json& document, const std::string& key, const std::string& fallback)
{
    const Json* value = document.find(key);
    if (value == nullptr)
        return fallback;
    if (value->kind() != Json::Kind::String)
        return std::nullopt;
    return value->asString();
}

struct Entry
{
    std::string category;
    std::string label;
};

// The menu entry of one stored text, or nothing when the text cannot be listed.
std::optional<Entry> catalogueEntry(const std::string& storeName, const std::string& text)
{
    Json document;
    try
    {
        document = parseJson(text);
    }
    catch (const JsonError&)
    {
        return std::nullopt;
    }
    // An absent "category" gives an empty string, which, like an explicit "", files the style
    // under "Other"; a non-string value drops the document instead.
    auto category = stringMember(document, "category", std::string());
    // An absent "label" falls back to the store name, so an unlabelled style still shows under its
    // identifier.
    auto label = stringMember(document, "label", storeName);
    if (!category || !label)
        return std::nullopt;
    if (category->empty())
        category = otherCategory;
    return Entry{std::move(*category), std::move(*label)};
}

} // namespace

std::vector<StyleCategory> styleCatalogue(const Library& library)
{
    std::vector<StyleCategory> categories;
    for (const auto& storeName : library.list(stylesCategory))
    {
        const auto text = library.find(stylesCategory, storeName);
        if (!text)
            continue;
        auto entry = catalogueEntry(storeName, *text);
        if (!entry)
            continue;
        // A linear search keeps the categories in the order first seen; the later stable sort only
        // reorders them by rank and name.
        auto group = std::find_if(categories.begin(), categories.end(),
                                  [&](const StyleCategory& c) { return c.name == entry->category; });
        if (group == categories.end())
            group = categories.insert(categories.end(), StyleCategory{entry->category, {}});
        group->styles.emplace_back(storeName, std::move(entry->label));
    }

    for (auto& category : categories)
    {
        // Stable, so labels that are equal ignoring ASCII case, such as "Disco" and "disco", keep
        // the order the store listed them in.
        std::stable_sort(category.styles.begin(), category.styles.end(),
                         [](const auto& a, const auto& b) { return toLower(a.second) < toLower(b.second); });
    }
    // Listed genres sort by position: "Rock" (3) precedes "Jazz & Blues" (8). Every unlisted name
    // ranks 9, so "Ambient" and "Other" both land after the genres, ordered by bytes.
    std::stable_sort(categories.begin(), categories.end(), [](const StyleCategory& a, const StyleCategory& b) {
        const int rankA = genreRank(a.name);
        const int rankB = genreRank(b.name);
        if (rankA != rankB)
            return rankA < rankB;
        return a.name < b.name;
    });
    return categories;
}

std::optional<std::string> catalogueLabel(const Library& library, const std::string& storeName)
{
    const auto text = library.find(stylesCategory, storeName);
    if (!text)
        return std::nullopt;
    auto entry = catalogueEntry(storeName, *text);
    if (!entry)
        return std::nullopt;
    return std::move(entry->label);
}

int genreRank(const std::string& category)
{
    const auto found = std::find(genreNames.begin(), genreNames.end(), category);
    // An unknown name leaves found at end(), giving genreNames.size(), which is one past every
    // real position.
    return static_cast<int>(found - genreNames.begin());
}

std::string toLower(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

} // namespace rv
