#include "model/Controls.h"
#include "model/Library.h"
#include "model/Pattern.h"
#include "model/Song.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using NameOf = std::function<juce::String(const std::string&)>;
using Rows = std::vector<std::pair<std::string, std::string>>;

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// A German document translating one entry of every table and one help text,
// with a fill name that keeps the " ·" separator and one that drops it.
const char* const germanDocument = R"({"code": "de", "language": "Deutsch", "strings": {
    "Open hi-hat": "Offene Hi-Hat",
    "Density": "Dichte",
    "Swing": "",
    "small · 1 beat": "klein · 1 Schlag",
    "build · 2 bars": "Aufbau über 2 Takte",
    "Always": "Immer",
    "syncopated kick": "synkopierte Kick",
    "Fill on the last two beats": "Fill auf den letzten zwei Schlägen",
    "{n} bar": "{n} Takt",
    "{n} bars": "{n} Takte"
}})";

class DisplayNames : public ::testing::Test
{
protected:
    rv::Library library;

    void SetUp() override
    {
        library.add("i18n", "de", germanDocument);
        rv::setLanguage(library, "en");
    }
    void TearDown() override { rv::setLanguage(library, "en"); }
};

// Guards: every key of the model's lists has its English name, each table in
// its own order, and no key falls through to the untranslated key.
TEST_F(DisplayNames, EveryKeyHasItsName)
{
    struct Table
    {
        const char* what;
        NameOf name;
        const std::vector<std::string>& keys;
        Rows rows;
    };
    const std::vector<Table> tables{
        {"lanes",
         rv::laneDisplayName,
         rv::laneKeys,
         {{"kick", "Kick"},
          {"snare", "Snare"},
          {"rim", "Rimshot"},
          {"clap", "Clap"},
          {"hat_closed", "Closed hi-hat"},
          {"hat_pedal", "Pedal hi-hat"},
          {"hat_open", "Open hi-hat"},
          {"tom_low", "Low tom"},
          {"tom_mid", "Mid tom"},
          {"tom_high", "High tom"},
          {"crash", "Crash"},
          {"ride", "Ride"},
          {"perc", "Percussion"}}},
        {"controls",
         rv::controlDisplayName,
         rv::controlKeys,
         {{"density", "Density"},
          {"syncopation", "Syncopation"},
          {"ghosts", "Ghost notes"},
          {"swing", "Swing"},
          {"humanize", "Humanize"},
          {"intensity", "Intensity"},
          {"variation", "Variation"},
          {"movement", "Movement"}}},
        {"fills",
         rv::fillDisplayName,
         rv::fillTypes,
         {{"none", "none"},
          {"small", "small \xc2\xb7 1 beat"},
          {"medium", "medium \xc2\xb7 2 beats"},
          {"large", "large \xc2\xb7 1 bar"},
          {"build", "build \xc2\xb7 2 bars"},
          {"stop", "stop \xc2\xb7 band break"},
          {"drop", "drop \xc2\xb7 1 bar"}}},
        {"crash modes", rv::crashModeName, rv::crashModes, {{"auto", "Auto"}, {"on", "Always"}, {"off", "Never"}}},
    };
    for (const auto& table : tables)
    {
        ASSERT_EQ(table.rows.size(), table.keys.size()) << table.what;
        for (std::size_t i = 0; i < table.rows.size(); ++i)
        {
            EXPECT_EQ(table.rows[i].first, table.keys[i]) << table.what;
            EXPECT_EQ(table.name(table.keys[i]), utf8(table.rows[i].second)) << table.what << " " << table.keys[i];
        }
    }

    const Rows characters{
        {"hats_16", "16th hi-hats"},         {"hats_8", "8th hi-hats"},
        {"hats_upbeat", "off-beat hi-hats"}, {"ride", "ride instead of hi-hats"},
        {"pedal", "pedal hi-hat"},           {"kick_push", "syncopated kick"},
        {"ghosts", "ghost notes"},           {"clap", "clap added or removed"},
        {"tambourine", "tambourine"},        {"tom_accent", "tom accent at the end of the bar"},
        {"snare_pickup", "snare pickup"},    {"open_lift", "open hi-hat at the end of the bar"},
    };
    for (const auto& [key, name] : characters)
        EXPECT_EQ(rv::characterDisplayName(key), utf8(name)) << key;
}

// Guards: known keys follow the language; an unknown key, or a key that only
// matches in another case, comes back as it is and is never translated, even
// when the translation table holds it as an English text.
TEST_F(DisplayNames, NamesFollowTheLanguageAndUnknownKeysStay)
{
    struct Case
    {
        NameOf name;
        const char* key;
        const char* english;
        const char* german;
    };
    const std::vector<Case> cases{
        {rv::laneDisplayName, "hat_open", "Open hi-hat", "Offene Hi-Hat"},
        {rv::laneDisplayName, "cowbell", "cowbell", "cowbell"},
        {rv::laneDisplayName, "Kick", "Kick", "Kick"},
        {rv::controlDisplayName, "density", "Density", "Dichte"},
        {rv::controlDisplayName, "Density", "Density", "Density"},
        {rv::controlDisplayName, "swing", "Swing", "Swing"}, // empty translation
        {rv::fillDisplayName, "small", "small \xc2\xb7 1 beat", "klein \xc2\xb7 1 Schlag"},
        {rv::fillDisplayName, "swell", "swell", "swell"},
        {rv::crashModeName, "on", "Always", "Immer"},
        {rv::crashModeName, "always", "always", "always"},
        {rv::characterDisplayName, "kick_push", "syncopated kick", "synkopierte Kick"},
        {rv::fillHelpText, "medium", "Fill on the last two beats", "Fill auf den letzten zwei Schl\xc3\xa4gen"},
        {rv::controlHelpText, "tempo", "tempo", "tempo"},
        {rv::laneDisplayName, "", "", ""},
        {rv::laneDisplayName, "k\xc3\xb6rper", "k\xc3\xb6rper", "k\xc3\xb6rper"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name(c.key), utf8(c.english)) << c.key;
    rv::setLanguage(library, "de");
    for (const auto& c : cases)
        EXPECT_EQ(c.name(c.key), utf8(c.german)) << c.key;
}

// Guards: the short fill name is cut at the first " ·" of the translated name,
// and a name without it (an unknown key, "none", a translation that dropped
// the separator) stays whole.
TEST_F(DisplayNames, FillShortName)
{
    struct Case
    {
        const char* type;
        const char* english;
        const char* german;
    };
    for (const auto& c : std::vector<Case>{
             {"build", "build",
              "Aufbau \xc3\xbc"
              "ber 2 Takte"},
             {"small", "small", "klein"},
             {"stop", "stop", "stop"},
             {"none", "none", "none"},
             {"swell", "swell", "swell"},
             {"a \xc2\xb7 b", "a", "a"}, // the key itself when the table lacks it
         })
    {
        rv::setLanguage(library, "en");
        EXPECT_EQ(rv::fillShortName(c.type), utf8(c.english)) << c.type;
        rv::setLanguage(library, "de");
        EXPECT_EQ(rv::fillShortName(c.type), utf8(c.german)) << c.type;
    }
}

// Guards: every help text is there for every key of its list, read through
// the translation, with its typographic characters intact.
TEST_F(DisplayNames, HelpTexts)
{
    for (const auto& key : rv::controlKeys)
        EXPECT_TRUE(rv::controlHelpText(key).endsWithChar('.')) << key;
    for (const auto& key : rv::fillTypes)
    {
        EXPECT_GT(rv::fillHelpText(key).length(), 20) << key;
        EXPECT_NE(rv::fillHelpText(key), utf8(key)) << key;
    }
    EXPECT_TRUE(rv::controlHelpText("swing").startsWith("Delays every second 16th: 0 % = straight"));
    EXPECT_TRUE(rv::controlHelpText("intensity")
                    .contains(utf8("from \xc3\x97"
                                   "0.7 (0 %) to \xc3\x97"
                                   "1.3 (100 %)")));
    EXPECT_TRUE(rv::energyHelpText().contains(utf8("the style's \xe2\x80\x9chigh\xe2\x80\x9d level")));
    EXPECT_TRUE(rv::keepTakeHelpText().contains(utf8("(\xe2\x80\xb9 \xe2\x80\xba, the wheel)")));
    EXPECT_TRUE(rv::crashHelpText().startsWith("Crash (with a kick) on the first downbeat"));
    EXPECT_TRUE(rv::complexityHelpText().endsWith("(Ctrl+Z to go back)."));

    library.add("i18n", "xx",
                juce::String(R"({"code": "xx", "strings": {")" + rv::crashHelpText() + R"(": "Crash!"}})").toStdString());
    rv::setLanguage(library, "xx");
    EXPECT_EQ(rv::crashHelpText(), "Crash!");
}

// Guards: the singular for 1 only, the plural for 0, negatives and large
// counts, each through its own translation.
TEST_F(DisplayNames, BarsText)
{
    struct Case
    {
        int n;
        const char* english;
        const char* german;
    };
    for (const auto& c : std::vector<Case>{
             {1, "1 bar", "1 Takt"},
             {0, "0 bars", "0 Takte"},
             {16, "16 bars", "16 Takte"},
             {-1, "-1 bars", "-1 Takte"},
             {std::numeric_limits<int>::max(), "2147483647 bars", "2147483647 Takte"},
         })
    {
        rv::setLanguage(library, "en");
        EXPECT_EQ(rv::barsText(c.n), c.english) << c.n;
        rv::setLanguage(library, "de");
        EXPECT_EQ(rv::barsText(c.n), c.german) << c.n;
    }
}

// Guards: a file list's sizes in the user's language, its decimal sign
// included ("3.5 Ko" read as English in a French list), the singular for one
// byte only, the units of 1,024 from their first whole one on, to a tenth,
// and the next unit where the tenth would show a whole 1,024.
TEST(FileSizeText, UnitsAndLanguage)
{
    rv::Library library;
    library.add("i18n", "fr", R"({"code": "fr", "language": "Français", "strings": {
        "{n} byte": "{n} octet", "{n} bytes": "{n} octets",
        "{size} KB": "{size} Ko", "{size} MB": "{size} Mo", "{size} GB": "{size} Go"}})");
    struct Case
    {
        std::int64_t bytes;
        const char* english;
        const char* french;
    };
    for (const auto& c : std::vector<Case>{
             {0, "0 bytes", "0 octets"},
             {1, "1 byte", "1 octet"},
             {1023, "1023 bytes", "1023 octets"},
             {1024, "1.0 KB", "1,0 Ko"},
             {1536, "1.5 KB", "1,5 Ko"},
             {3584, "3.5 KB", "3,5 Ko"},
             {1024 * 1024 - 60, "1023.9 KB", "1023,9 Ko"},
             {1024 * 1024 - 1, "1.0 MB", "1,0 Mo"},
             {1024 * 1024, "1.0 MB", "1,0 Mo"},
             {std::int64_t{5} << 30, "5.0 GB", "5,0 Go"},
         })
    {
        rv::setLanguage(library, "en");
        EXPECT_EQ(rv::fileSizeText(c.bytes), c.english) << c.bytes;
        rv::setLanguage(library, "fr");
        EXPECT_EQ(rv::fileSizeText(c.bytes), juce::String::fromUTF8(c.french)) << c.bytes;
    }
    rv::setLanguage(library, "en");
    // The date in digits, the same in every language.
    EXPECT_EQ(rv::fileDateText(juce::Time(2026, 11, 16, 1, 3, 0, 0, true)), "2026-12-16 01:03");
}

// Guards: seeds print in base 36, upper case, without leading zeros, "0" at
// or below zero.
TEST(SeedText, Base36)
{
    const std::vector<std::pair<std::int64_t, const char*>> cases{
        {0, "0"},
        {-5, "0"},
        {std::numeric_limits<std::int64_t>::min(), "0"},
        {35, "Z"},
        {36, "10"},
        {999999, "LFLR"},
        {1295, "ZZ"},
        {std::numeric_limits<std::int64_t>::max(), "1Y2P0IJ32E8E7"},
    };
    for (const auto& [seed, want] : cases)
        EXPECT_EQ(rv::seedText(seed), want) << seed;
}

// Guards: a typed seed is read with white space around it dropped and lower
// case accepted; no more than 12 digits, nothing but 0-9 and A-Z.
TEST(ParseSeedText, ReadsBase36)
{
    std::int64_t twelveZ = 1;
    for (int i = 0; i < 12; ++i)
        twelveZ *= 36;
    twelveZ -= 1;
    const std::vector<std::pair<const char*, std::optional<std::int64_t>>> cases{
        {"  lflr\t", 999999},
        {"LFLR", 999999},
        {"zz", 1295},
        {"0", 0},
        {"000000000001", 1},
        {"ZZZZZZZZZZZZ", twelveZ},
        {"zzzzzzzzzzzz", twelveZ},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"ABCDEFGHIJKLM", std::nullopt}, // 13 letters
        {"0000000000000", std::nullopt},
        {"AB-1", std::nullopt},
        {"1 2", std::nullopt},
        {"+1", std::nullopt},
        {"\xc3\xa9", std::nullopt},     // é: a letter outside A..Z
        {"\xc3\x9f", std::nullopt},     // ß
        {"\xc4\xb1", std::nullopt},     // dotless i: not read as I
        {"\xef\xbc\xa1", std::nullopt}, // full-width A
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(rv::parseSeedText(juce::String::fromUTF8(text)), want) << text;
}

// Guards: every seed of up to twelve digits reads back as itself.
TEST(ParseSeedText, ReadsBackWhatSeedTextWrites)
{
    const std::int64_t twelveZ = 4738381338321616895; // 36^12 - 1
    for (const std::int64_t seed : {std::int64_t{0}, std::int64_t{1}, std::int64_t{999999}, twelveZ})
        EXPECT_EQ(rv::parseSeedText(rv::seedText(seed)), seed) << seed;
    EXPECT_EQ(rv::seedText(twelveZ), "ZZZZZZZZZZZZ");
    EXPECT_EQ(rv::seedText(*rv::parseSeedText(" 00lflr ")), "LFLR");
}

// Guards: only a finite whole tempo that an int holds prints as an integer;
// every other value keeps one decimal and is never converted to int.
TEST(FormatTempo, WholeAndFractionalValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, const char*>> cases{
        {120.0, "120"},
        {97.5, "97.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {-60.0, "-60"},
        {2147483647.0, "2147483647"},
        {-2147483647.0, "-2147483647"},
        {2147483648.0, "2147483648.0"},
        {-2147483648.0, "-2147483648.0"},
        {1e20, "100000000000000000000.0"},
        {60.04, "60.0"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& [bpm, want] : cases)
        EXPECT_EQ(rv::formatTempo(bpm), want) << bpm;
}

// Guards: a number with decimals shown to the user takes the language's
// decimal sign: "97,5" BPM and "3,5 KB" in German, French and Spanish, not
// the English point they were shown with. A whole number has no sign, and a
// language without an entry writes a point.
TEST(DecimalSign, ShownNumbersTakeTheLanguagesSign)
{
    rv::Library library;
    for (const char* code : {"de", "fr", "es", "ja"})
        library.add("i18n", code,
                    std::string(R"({"code": ")") + code + R"(", "strings": {"Density": "Density )" + code + R"("}})");
    const struct
    {
        const char* language;
        const char* tempo;
        const char* size;
        const char* hundredths;
    } cases[] = {
        {"en", "97.5", "3.5 KB", "0.25"}, {"de", "97,5", "3,5 KB", "0,25"}, {"fr", "97,5", "3,5 KB", "0,25"},
        {"es", "97,5", "3,5 KB", "0,25"}, {"ja", "97.5", "3.5 KB", "0.25"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        rv::setLanguage(library, c.language);
        ASSERT_EQ(rv::currentLanguage(), c.language);
        EXPECT_EQ(rv::formatTempo(97.5), c.tempo);
        EXPECT_EQ(rv::formatTempo(120.0), "120");
        EXPECT_EQ(rv::fileSizeText(3584), c.size);
        EXPECT_EQ(rv::fileSizeText(734), "734 bytes");
        EXPECT_EQ(rv::decimalText(0.25, 2), c.hundredths);
        EXPECT_EQ(rv::decimalText(-12.0, 0), "-12");
    }
    rv::setLanguage(library, "en");
}

// Guards: the three tags become a line break and bold pairs, every occurrence,
// and nothing else changes.
TEST(ToBoxMarkup, ReplacesTags)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"a<br><b>b</b>", "a\n**b**"},
        {"<b>x</b> and <b>y</b><br><br>", "**x** and **y**\n\n"},
        {"<B>caps</B> <br/> <i>i</i>", "<B>caps</B> <br/> <i>i</i>"},
        {"", ""},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(rv::toBoxMarkup(text), want) << text;
}

} // namespace
