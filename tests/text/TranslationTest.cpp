#include "model/Library.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A small German document, enough to see every rule of the lookup.
const char* const german = R"({"code": "de", "language": "Deutsch", "strings": {
    "Density": "Dichte",
    "Swing": "",
    "{n} bars": "{n} Takte",
    "Error: {error}": "Fehler: {error}",
    "Kick": 5,
    "Snare": "erst",
    "Snare": "zweit"
}})";

// The store as the processor fills it: the built-in languages first, then
// the user folder (a scratch folder of this test process) read over them.
class Translation : public ::testing::Test
{
protected:
    rv::Library library;
    std::filesystem::path userFolder;

    void SetUp() override
    {
        library.add("i18n", "de", german);
        library.add("i18n", "es", R"({"code": "es", "language": "Español", "strings": {"Density": "Densidad"}})");
        library.add("i18n", "fr", R"({"code": "fr", "language": "Français", "strings": {"Density": "Densité"}})");
        userFolder = std::filesystem::path(std::getenv("TEMBRIO_TEST_ROOT")) / "user"
                     / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(userFolder / "i18n");
        rv::setLanguage(library, "en");
    }
    void TearDown() override { rv::setLanguage(library, "en"); }

    void writeUserDocument(const std::string& name, const std::string& text)
    {
        std::ofstream(userFolder / "i18n" / (name + ".json"), std::ios::binary) << text;
    }
    void scanUserFolder() { library.scan(userFolder); }
};

// Guards: a key is translated only by a non-empty string entry of the table;
// everything else shows its English text.
TEST_F(Translation, TrLooksUpNonEmptyEntries)
{
    EXPECT_EQ(rv::tr("Density"), "Density");
    EXPECT_EQ(rv::currentLanguage(), "en");
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::currentLanguage(), "de");

    struct Case
    {
        const char* key;
        const char* want;
    };
    for (const auto& c : std::vector<Case>{
             {"Density", "Dichte"},
             {"Swing", "Swing"}, // empty translation
             {"Kick", "Kick"},   // not a string
             {"Snare", "zweit"}, // a later member replaces an earlier one
             {"Tempo", "Tempo"}, // unknown key
             {"", ""},
         })
        EXPECT_EQ(rv::tr(c.key), juce::String::fromUTF8(c.want)) << c.key;
    EXPECT_EQ(rv::tr(std::string("Density")), "Dichte");
    EXPECT_EQ(rv::tr(static_cast<const char*>(nullptr)), "");
}

// Guards: placeholders are filled pair by pair on the growing text; one
// without a pair stays as it is; the translated wording keeps its placeholders.
TEST_F(Translation, TrArgsFillsPlaceholders)
{
    struct Case
    {
        juce::String got;
        const char* want;
    };
    for (const auto& c : std::vector<Case>{
             {rv::trArgs("{n} bars", {{"n", "4"}}), "4 bars"},
             {rv::trArgs("{a} and {b} and {a}", {{"a", "x"}}), "x and {b} and x"},
             {rv::trArgs("{a}", {{"a", "{b}"}, {"b", "y"}}), "y"},
             {rv::trArgs("{a}", {{"b", "y"}, {"a", "{b}"}}), "{b}"}, // an earlier pair is not applied again
             {rv::trArgs("{A} {a}", {{"a", "1"}}), "{A} 1"},
             {rv::trArgs("{n} bars", {}), "{n} bars"},
         })
        EXPECT_EQ(c.got, juce::String::fromUTF8(c.want));
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::trArgs("{n} bars", {{"n", "4"}}), "4 Takte");
    EXPECT_EQ(rv::trArgs("Error: {error}", {{"error", juce::String::fromUTF8("kaputt \xc3\xa4")}}),
              juce::String::fromUTF8("Fehler: kaputt \xc3\xa4"));
}

// Guards: an unknown code, "en", or a broken document leaves English in force
// with an empty table, even after another language was loaded.
TEST_F(Translation, SetLanguageFallsBackToEnglish)
{
    library.add("i18n", "broken", "{ nope");
    library.add("i18n", "nostrings", R"({"code": "nostrings"})");
    library.add("i18n", "badstrings", R"({"code": "badstrings", "strings": ["Density", "Dichte"]})");
    library.add("i18n", "en", R"({"code": "en", "strings": {"Density": "Thickness"}})");
    for (const char* code : {"xx", "broken", "nostrings", "badstrings", "en", ""})
    {
        rv::setLanguage(library, "de");
        ASSERT_EQ(rv::tr("Density"), "Dichte");
        rv::setLanguage(library, code);
        EXPECT_EQ(rv::currentLanguage(), "en") << code;
        EXPECT_EQ(rv::tr("Density"), "Density") << code;
        EXPECT_EQ(rv::trArgs("{n} bars", {{"n", "2"}}), "2 bars") << code;
    }
}

// Guards: the document's own "code" is not checked when it is chosen; its
// name alone makes the language.
TEST_F(Translation, SetLanguageTakesTheDocumentByName)
{
    library.add("i18n", "de_ch", R"({"code": "de", "strings": {"Density": "Dichti"}})");
    rv::setLanguage(library, "de_ch");
    EXPECT_EQ(rv::currentLanguage(), "de_ch");
    EXPECT_EQ(rv::tr("Density"), "Dichti");
}

// Guards: a user document in the user folder adds a language, and a user
// document of a built-in language replaces it.
TEST_F(Translation, UserDocumentsAddAndReplaceLanguages)
{
    writeUserDocument(
        "it", R"({"language": "Italiano", "code": "it", "strings": {"Density": "Densità", "{n} bars": "{n} battute"}})");
    writeUserDocument("fr",
                      R"json({"code": "fr", "language": "Français (mien)", "strings": {"Density": "Épaisseur"}})json");
    scanUserFolder();

    struct Case
    {
        const char* code;
        const char* density;
    };
    for (const auto& c : std::vector<Case>{
             {"it", "Densit\xc3\xa0"},
             {"fr", "\xc3\x89paisseur"},
             {"es", "Densidad"},
         })
    {
        rv::setLanguage(library, c.code);
        EXPECT_EQ(rv::currentLanguage(), c.code);
        EXPECT_EQ(rv::tr("Density"), juce::String::fromUTF8(c.density)) << c.code;
    }
    rv::setLanguage(library, "it");
    EXPECT_EQ(rv::trArgs("{n} bars", {{"n", "3"}}), "3 battute");
}

// Guards: English comes first, then every document whose "code" is its own
// name, by name; never "template"; a broken user file takes nothing else down.
TEST_F(Translation, ListLanguagesOffersMatchingDocuments)
{
    using Languages = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(rv::listLanguages(rv::Library{}), (Languages{{"en", "English"}}));

    writeUserDocument("it", R"({"code": "it", "language": "Italiano", "strings": {}})");
    writeUserDocument("pt", R"({"code": "br", "language": "Português", "strings": {}})");
    writeUserDocument("template", R"({"code": "template", "strings": {}})");
    writeUserDocument("zz", R"({"code": "zz"})");
    writeUserDocument("nl", "not json");
    writeUserDocument("sv", R"({"code": 5, "language": "Svenska"})");
    writeUserDocument("da", R"({"code": "da", "language": ["Dansk"]})");
    scanUserFolder();
    EXPECT_EQ(rv::listLanguages(library), (Languages{{"en", "English"},
                                                     {"de", "Deutsch"},
                                                     {"es", "Espa\xc3\xb1ol"},
                                                     {"fr", "Fran\xc3\xa7"
                                                            "ais"},
                                                     {"it", "Italiano"},
                                                     {"zz", "zz"}}));
}

// Guards: a user "en" document is offered a second time, yet choosing it
// still gives English: "en" never reads a document.
TEST_F(Translation, UserEnglishDocumentIsListedButNeverRead)
{
    writeUserDocument("en",
                      R"json({"code": "en", "language": "English (mine)", "strings": {"Density": "Thickness"}})json");
    scanUserFolder();
    using Languages = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(rv::listLanguages(library), (Languages{{"en", "English"},
                                                     {"de", "Deutsch"},
                                                     {"en", "English (mine)"},
                                                     {"es", "Espa\xc3\xb1ol"},
                                                     {"fr", "Fran\xc3\xa7"
                                                            "ais"}}));
    rv::setLanguage(library, "en");
    EXPECT_EQ(rv::tr("Density"), "Density");
}

// Guards: clearing empties the table and keeps the language code.
TEST_F(Translation, ClearTranslationsEmptiesTheTable)
{
    rv::setLanguage(library, "de");
    rv::clearTranslations();
    EXPECT_EQ(rv::tr("Density"), "Density");
    EXPECT_EQ(rv::currentLanguage(), "de");
}

// Guards: the table in force is one snapshot, the one rv::tr reads: a holder
// keeps the language it took, whole, while another is set or the table is
// cleared, and the next look sees the new one.
TEST_F(Translation, TheTableInForceIsASnapshot)
{
    EXPECT_EQ(rv::translationTable()->language, "en");
    EXPECT_TRUE(rv::translationTable()->texts.empty());

    rv::setLanguage(library, "de");
    const auto german = rv::translationTable();
    EXPECT_EQ(german->language, "de");
    EXPECT_EQ(german->texts.at("Density"), "Dichte");
    EXPECT_EQ(german->texts.at("Swing"), "") << "kept, though rv::tr shows the English for it";
    EXPECT_EQ(german->texts.count("Kick"), 0u) << "not a string";

    rv::setLanguage(library, "fr");
    const auto french = rv::translationTable();
    EXPECT_EQ(french->language, "fr");
    EXPECT_EQ(rv::tr("Density"), juce::String::fromUTF8(french->texts.at("Density").c_str()));
    EXPECT_EQ(german->language, "de") << "the snapshot held stays whole";
    EXPECT_EQ(german->texts.at("Density"), "Dichte");

    rv::clearTranslations();
    EXPECT_TRUE(rv::translationTable()->texts.empty());
    EXPECT_EQ(rv::translationTable()->language, "fr");
    EXPECT_EQ(french->texts.size(), 1u);
}

} // namespace
