#include "generator/StyleCatalogue.h"

#include "RendererTestSupport.h"

#include "model/BuiltinDocuments.h"
#include "model/Library.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Styles = std::vector<std::pair<std::string, std::string>>;

using rv::test::builtinLibrary;

std::vector<std::string> categoryNames(const std::vector<rv::StyleCategory>& catalogue)
{
    std::vector<std::string> names;
    for (const auto& category : catalogue)
        names.push_back(category.name);
    return names;
}

const rv::StyleCategory* findCategory(const std::vector<rv::StyleCategory>& catalogue, const std::string& name)
{
    for (const auto& category : catalogue)
        if (category.name == name)
            return &category;
    return nullptr;
}

std::string userStyle(const std::string& category, const std::string& label)
{
    return R"({"name": "user", "category": ")" + category + R"(", "label": ")" + label + R"(", "lanes": {}})";
}

// Guards the style menu of a fresh installation: every genre in menu order,
// every built-in style under its genre, sorted by label.
TEST(StyleCatalogue, BuiltinStylesGroupedByGenreInMenuOrder)
{
    const std::vector<rv::StyleCategory> expected{
        {"Synthwave",
         {{"chillwave", "Chillwave"},
          {"darksynth", "Darksynth"},
          {"dreamwave", "Dreamwave"},
          {"outrun_four", "Outrun Four"},
          {"synthwave_basic", "Synthwave Basic"},
          {"synthwave_classic", "Synthwave Classic"},
          {"synthwave_drive", "Synthwave Drive"},
          {"synthwave_gated", "Synthwave Gated"},
          {"synthwave_halftime", "Synthwave Half-time"}}},
        {"80s",
         {{"electro_80s", "80s Electro"},
          {"italo_disco", "Italo Disco"},
          {"new_wave", "New Wave"},
          {"power_ballad", "Power Ballad"}}},
        {"Pop", {{"dance_pop", "Dance Pop"}, {"pop_ballad", "Pop Ballad"}, {"pop_straight", "Pop Straight"}}},
        {"Rock",
         {{"hard_rock", "Hard Rock"},
          {"metal_double_kick", "Metal Double Kick"},
          {"punk", "Punk"},
          {"rock_halftime", "Rock Half-time"},
          {"rock_shuffle", "Rock Shuffle"},
          {"rock_straight", "Rock Straight"}}},
        {"Funk & Soul",
         {{"disco", "Disco"}, {"funk_16ths", "Funk 16ths"}, {"neo_soul", "Neo Soul"}, {"sixties_soul", "Sixties Soul"}}},
        {"Hip-Hop", {{"boom_bap", "Boom Bap"}, {"lofi_hip_hop", "Lo-fi Hip-Hop"}, {"trap", "Trap"}}},
        {"Electronic",
         {{"breakbeat", "Breakbeat"},
          {"drum_and_bass", "Drum & Bass"},
          {"house", "House"},
          {"techno", "Techno"},
          {"uk_garage", "UK Garage 2-step"}}},
        {"Latin & Caribbean",
         {{"bossa_nova", "Bossa Nova"}, {"reggae_one_drop", "Reggae One Drop"}, {"reggaeton", "Reggaeton"}}},
        {"Jazz & Blues",
         {{"blues_shuffle", "Blues Shuffle"}, {"jazz_swing", "Jazz Swing"}, {"jazz_waltz", "Jazz Waltz"}}},
    };
    EXPECT_EQ(rv::styleCatalogue(builtinLibrary()), expected);
}

// Guards the order of groups: genres first in their fixed order, then every
// other category (with "Other" among them) alphabetically by bytes.
TEST(StyleCatalogue, UserCategoriesFollowTheGenresAlphabetically)
{
    rv::Library library = builtinLibrary();
    library.add("styles", "mine_world", userStyle("World", "Mine"));
    library.add("styles", "mine_ambient", userStyle("Ambient", "Drift"));
    library.add("styles", "mine_empty", userStyle("", "Empty"));
    library.add("styles", "mine_none", R"({"name": "x", "lanes": {}})");
    library.add("styles", "mine_case", userStyle("rock", "Lower-case rock"));

    const auto names = categoryNames(rv::styleCatalogue(library));
    const std::vector<std::string> expected{
        "Synthwave",         "80s",          "Pop",     "Rock",  "Funk & Soul", "Hip-Hop", "Electronic",
        "Latin & Caribbean", "Jazz & Blues", "Ambient", "Other", "World",       "rock",
    };
    EXPECT_EQ(names, expected);

    const auto catalogue = rv::styleCatalogue(library);
    // Without a category, or with an empty one, a style lands in "Other";
    // without a label it shows its store name, not its "name" key.
    EXPECT_EQ(findCategory(catalogue, "Other")->styles, (Styles{{"mine_empty", "Empty"}, {"mine_none", "mine_none"}}));
}

// Guards the menu's sort inside a category: ASCII case is ignored, bytes
// decide otherwise, and equal labels keep the store's (name) order.
TEST(StyleCatalogue, StylesSortByLabelIgnoringAsciiCase)
{
    rv::Library library;
    library.add("styles", "a", userStyle("Mix", "beta"));
    library.add("styles", "b", userStyle("Mix", "Alpha"));
    library.add("styles", "c", userStyle("Mix", "alpha"));
    library.add("styles", "d", userStyle("Mix", "\xC3\x84rger")); // "Ärger": a UTF-8 lead byte sorts after ASCII
    library.add("styles", "e", userStyle("Mix", "Zulu"));

    const auto catalogue = rv::styleCatalogue(library);
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(catalogue[0].styles,
              (Styles{{"b", "Alpha"}, {"c", "alpha"}, {"a", "beta"}, {"e", "Zulu"}, {"d", "\xC3\x84rger"}}));
}

// Guards the style menu against one broken user file: a text that is not
// JSON, or whose category or label is not a string, is left out and every
// other style is still listed. Bad lanes are no reason to leave a style out
// (it fails only when loaded).
TEST(StyleCatalogue, UnlistableUserStylesAreLeftOutNotFatal)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool listed;
    };
    const std::vector<Case> cases{
        {"not JSON", "{\"name\": \"broken\", \"lanes\": {", false},
        {"empty text", "", false},
        {"category is a number", R"({"name": "x", "category": 5, "lanes": {}})", false},
        {"category is null", R"({"name": "x", "category": null, "lanes": {}})", false},
        {"label is an array", R"({"name": "x", "label": ["a"], "lanes": {}})", false},
        {"bad lanes", R"({"name": "x", "category": "Rock", "lanes": {"kick": {"prob": [2]}}})", true},
        {"no name key", R"({"category": "Rock", "label": "Nameless"})", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rv::Library library = builtinLibrary();
        library.add("styles", "zz_user", c.text);

        std::vector<rv::StyleCategory> catalogue;
        ASSERT_NO_THROW(catalogue = rv::styleCatalogue(library));
        std::size_t total = 0;
        bool found = false;
        for (const auto& category : catalogue)
        {
            total += category.styles.size();
            for (const auto& [id, label] : category.styles)
                found = found || id == "zz_user";
        }
        EXPECT_EQ(found, c.listed);
        EXPECT_EQ(total, c.listed ? 41u : 40u);
        EXPECT_EQ(rv::catalogueLabel(library, "zz_user").has_value(), c.listed);
    }
}

// Guards the style box's text, read from one document on every refresh: it
// must be the label the menu lists the style under, the store name when the
// document has no label, and nothing for a style the menu leaves out.
TEST(StyleCatalogue, LabelOfOneStyleIsTheOneTheMenuLists)
{
    rv::Library library = builtinLibrary();
    library.add("styles", "zz_nolabel", R"({"category": "Rock", "lanes": {}})");
    for (const auto& category : rv::styleCatalogue(library))
        for (const auto& [id, label] : category.styles)
            EXPECT_EQ(rv::catalogueLabel(library, id), std::optional<std::string>(label)) << id;
    EXPECT_EQ(rv::catalogueLabel(library, "zz_nolabel"), std::optional<std::string>("zz_nolabel"));
    EXPECT_EQ(rv::catalogueLabel(library, "no_such_style"), std::nullopt);
}

// Guards the genre lookup: exact and case-sensitive, unknown names after all nine.
TEST(StyleCatalogue, GenreRankIsExactPosition)
{
    const std::vector<std::pair<std::string, int>> cases{
        {"Synthwave", 0}, {"80s", 1},        {"Jazz & Blues", 8}, {"Latin & Caribbean", 7},
        {"synthwave", 9}, {"Synthwave ", 9}, {"Other", 9},        {"", 9},
    };
    for (const auto& [name, rank] : cases)
        EXPECT_EQ(rv::genreRank(name), rank) << name;
}

// Guards the label sort key: only ASCII A-Z are lowered; bytes of UTF-8
// sequences (and every other byte) pass unchanged, whatever the locale.
TEST(StyleCatalogue, ToLowerChangesOnlyAsciiLetters)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"UK Garage 2-step", "uk garage 2-step"},         {"AZ@[`az{", "az@[`az{"},
        {"\xC3\x84\xC3\x96X", "\xC3\x84\xC3\x96x"}, // "ÄÖX": the umlauts stay upper-case bytes
        {std::string("A\0B", 3), std::string("a\0b", 3)}, {"", ""},
    };
    for (const auto& [text, lowered] : cases)
        EXPECT_EQ(rv::toLower(text), lowered) << text;
}

} // namespace
