#include "model/Library.h"
#include "ui/shell/DisplayNames.h"
#include "ui/shell/Translation.h"

#include <gtest/gtest.h>

namespace {

// A small German document, enough to see every rule of the lookup.
const char* const german = R"({"code": "de", "language": "Deutsch", "strings": {
    "Density": "Dichte",
    "Open hi-hat": "Offene Hi-Hat",
    "Swing": "",
    "{n} bars": "{n} Takte",
    "{n} bar": "{n} Takt",
    "Error: {error}": "Fehler: {error}",
    "Kick": 5,
    "Snare": "erst",
    "Snare": "zweit"
}})";

class Translation : public ::testing::Test
{
protected:
    rv::Library library;

    void SetUp() override
    {
        library.add("i18n", "de", german);
        rv::setLanguage(library, "en");
    }
    void TearDown() override { rv::setLanguage(library, "en"); }
};

// Guards: a key is translated only by a non-empty string entry of the table;
// everything else shows its English text.
TEST_F(Translation, TrLooksUpNonEmptyEntries)
{
    EXPECT_EQ(rv::tr("Density"), "Density");
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::currentLanguage, "de");

    struct Case
    {
        const char* key;
        const char* want;
    };
    for (const auto& c : std::vector<Case>{
             {"Density", "Dichte"},
             {"Swing", "Swing"},     // empty translation
             {"Kick", "Kick"},       // not a string
             {"Snare", "zweit"},     // a later member replaces an earlier one
             {"Tempo", "Tempo"},     // unknown key
         })
        EXPECT_EQ(rv::tr(c.key), juce::String::fromUTF8(c.want)) << c.key;
    EXPECT_EQ(rv::tr(std::string("Density")), "Dichte");
}

// Guards: placeholders are filled pair by pair on the growing text; one
// without a pair stays as it is.
TEST_F(Translation, TrArgsFillsPlaceholders)
{
    EXPECT_EQ(rv::trArgs("{n} bars", {{"n", "4"}}), "4 bars");
    EXPECT_EQ(rv::trArgs("{a} and {b} and {a}", {{"a", "x"}}), "x and {b} and x");
    EXPECT_EQ(rv::trArgs("{a}", {{"a", "{b}"}, {"b", "y"}}), "y");
    EXPECT_EQ(rv::trArgs("{A} {a}", {{"a", "1"}}), "{A} 1");
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::trArgs("Error: {error}", {{"error", juce::String::fromUTF8("kaputt \xc3\xa4")}}),
              juce::String::fromUTF8("Fehler: kaputt \xc3\xa4"));
}

// Guards: an unknown code, "en", or a broken document leaves English in force
// with an empty table, even after another language was loaded.
TEST_F(Translation, SetLanguageFallsBackToEnglish)
{
    library.add("i18n", "broken", "{ nope");
    library.add("i18n", "nostrings", R"({"code": "nostrings"})");
    library.add("i18n", "en", R"({"code": "en", "strings": {"Density": "Thickness"}})");
    for (const char* code : {"xx", "broken", "nostrings", "en"})
    {
        rv::setLanguage(library, "de");
        ASSERT_EQ(rv::tr("Density"), "Dichte");
        rv::setLanguage(library, code);
        EXPECT_EQ(rv::currentLanguage, "en") << code;
        EXPECT_TRUE(rv::translationTable.empty()) << code;
        EXPECT_EQ(rv::tr("Density"), "Density") << code;
    }
}

// Guards: only documents whose "code" is their own name are offered, never
// "template", after English.
TEST_F(Translation, ListLanguagesOffersMatchingDocuments)
{
    library.add("i18n", "it", R"({"code": "it", "language": "Italiano", "strings": {}})");
    library.add("i18n", "xx", R"({"code": "yy", "strings": {}})");
    library.add("i18n", "template", R"({"code": "template", "strings": {}})");
    library.add("i18n", "zz", R"({"code": "zz"})");
    library.add("i18n", "bad", "nope");
    const std::vector<std::pair<std::string, std::string>> want{
        {"en", "English"}, {"de", "Deutsch"}, {"it", "Italiano"}, {"zz", "zz"}};
    EXPECT_EQ(rv::listLanguages(library), want);
}

// Guards: display names translate known keys and show unknown keys as they are.
TEST_F(Translation, DisplayNamesFollowTheLanguage)
{
    EXPECT_EQ(rv::ui::laneDisplayName("hat_open"), "Open hi-hat");
    EXPECT_EQ(rv::ui::laneDisplayName("rim"), "Rimshot");
    EXPECT_EQ(rv::ui::laneDisplayName("perc"), "Percussion");
    EXPECT_EQ(rv::ui::controlDisplayName("ghosts"), "Ghost notes");
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::ui::laneDisplayName("hat_open"), "Offene Hi-Hat");
    EXPECT_EQ(rv::ui::controlDisplayName("density"), "Dichte");
    // Unknown keys come back untranslated, even when the table holds them.
    EXPECT_EQ(rv::ui::laneDisplayName("cowbell"), "cowbell");
    EXPECT_EQ(rv::ui::controlDisplayName("Density"), "Density");
}

// Guards: every lane key and control key has its own display name.
TEST_F(Translation, EveryKeyHasItsName)
{
    const std::vector<std::pair<std::string, std::string>> lanes{
        {"kick", "Kick"},         {"snare", "Snare"},        {"rim", "Rimshot"},        {"clap", "Clap"},
        {"hat_closed", "Closed hi-hat"}, {"hat_pedal", "Pedal hi-hat"}, {"hat_open", "Open hi-hat"},
        {"tom_low", "Low tom"},   {"tom_mid", "Mid tom"},    {"tom_high", "High tom"},  {"crash", "Crash"},
        {"ride", "Ride"},         {"perc", "Percussion"},
    };
    for (const auto& [key, name] : lanes)
        EXPECT_EQ(rv::ui::laneDisplayName(key), juce::String(name)) << key;
    const std::vector<std::pair<std::string, std::string>> controls{
        {"density", "Density"},   {"syncopation", "Syncopation"}, {"ghosts", "Ghost notes"}, {"swing", "Swing"},
        {"humanize", "Humanize"}, {"intensity", "Intensity"},     {"variation", "Variation"}, {"movement", "Movement"},
    };
    for (const auto& [key, name] : controls)
        EXPECT_EQ(rv::ui::controlDisplayName(key), juce::String(name)) << key;
}

// Guards: bar counts use the singular for 1 only, in the current language.
TEST_F(Translation, BarsText)
{
    const std::vector<std::pair<int, const char*>> english{{1, "1 bar"}, {0, "0 bars"}, {16, "16 bars"}, {-1, "-1 bars"}};
    for (const auto& [n, want] : english)
        EXPECT_EQ(rv::ui::barsText(n), want) << n;
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::ui::barsText(1), "1 Takt");
    EXPECT_EQ(rv::ui::barsText(8), "8 Takte");
}

// Guards: seeds read in base 36, upper case, no leading zeros, "0" at or below zero.
TEST(SeedText, Base36)
{
    const std::vector<std::pair<std::int64_t, const char*>> cases{
        {0, "0"},     {-5, "0"},        {35, "Z"},
        {36, "10"},   {999999, "LFLR"}, {1295, "ZZ"},
        {std::numeric_limits<std::int64_t>::max(), "1Y2P0IJ32E8E7"},
    };
    for (const auto& [seed, want] : cases)
        EXPECT_EQ(rv::ui::seedText(seed), want) << seed;
}

} // namespace
