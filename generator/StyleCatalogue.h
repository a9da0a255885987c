#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rv {

class Library;

// One group of the style menu: a genre and its styles as (identifier, label)
// pairs, sorted by label without regard to ASCII case.
struct StyleCategory
{
    std::string name; // "Other" for styles without a category
    std::vector<std::pair<std::string, std::string>> styles;

    bool operator==(const StyleCategory&) const = default;
};

// The genres in menu order; any other category follows them alphabetically.
inline const std::vector<std::string> genreNames{
    "Synthwave", "80s", "Pop", "Rock", "Funk & Soul", "Hip-Hop", "Electronic", "Latin & Caribbean", "Jazz & Blues",
};

// Every style of the store grouped by "category" and ordered for the menu.
// Only the JSON is read here, not the lanes, so a style with bad lanes is still
// listed (it fails when loaded). A user text that is not JSON, or whose
// "category" or "label" is not a string, is left out: one broken file must not
// take the whole style menu down.
std::vector<StyleCategory> styleCatalogue(const Library& library);

// The label styleCatalogue lists the stored style under, or nothing when it
// does not list it (no such document, or one it leaves out). Reads only that
// document.
std::optional<std::string> catalogueLabel(const Library& library, const std::string& storeName);

// The position of the name in genreNames (exact comparison), or its length.
int genreRank(const std::string& category);

// The text with ASCII A-Z lowered and every other byte unchanged. Done by hand
// because the C library's tolower depends on the locale and is undefined for
// the bytes of UTF-8 sequences.
std::string toLower(std::string_view text);

} // namespace rv
