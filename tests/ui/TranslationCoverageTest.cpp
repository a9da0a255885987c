// The German, French and Spanish documents against the texts the code shows:
// a text the code passes without a translation shows in English in the middle
// of a translated view, a stale key hides a text nobody reads any more, and a
// lost placeholder, tag or separator breaks the view that fills or cuts it.

#include "TranslationKeys.h"

#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/NoteMap.h"
#include "session/files/FileNames.h"
#include "text/DisplayNames.h"
#include "text/JuceTexts.h"
#include "text/Translation.h"
#include "ui/shell/Theme.h"
#include "ui/views/StructureTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

using translationKeys::CallSite;

// Calls whose key is no literal, each with where its texts come from instead.
struct ListedSite
{
    const char* file;
    const char* argument;
    const char* reason;
};

const std::vector<ListedSite> listedSites{
    {"text/DisplayNames.cpp", "found -> second", "the name tables' texts, taken from rv::displayNameTexts"},
    {"text/Translation.cpp", "std :: string ( englishKey ! = nullptr ? englishKey : \"\" )",
     "tr(const char*) hands its caller's key on"},
    {"text/Translation.cpp", "englishKey", "trArgs hands its caller's key on"},
    {"session/files/FileNames.cpp", "reason", "the parser's reasons, taken from rv::jsonErrorTexts"},
    {"ui/views/StructureTab.cpp", "column . header",
     "the Structure table's column heads, taken from rv::ui::StructureTab::columns"},
    {"ui/main/MainViewOutput.cpp", "noteMapLabel ( session -> library , noteMapIds [ i ] )",
     "the labels of the listed note maps, read from the built-in documents"},
    {"ui/main/MenuBar.cpp", "loadTheme ( library , id ) . label",
     "the labels of the themes, read from the built-in documents"},
};

const rv::Library& builtinLibrary()
{
    static const rv::Library library = [] {
        rv::Library store;
        rv::addBuiltinDocuments(store);
        return store;
    }();
    return library;
}

const std::vector<CallSite>& callSites()
{
    static const auto calls = translationKeys::scanSources(RV_SOURCE_DIR, {"text", "player", "session", "ui", "plugin"});
    return calls;
}

// Every text the code hands to rv::tr: the literals of the calls, the name
// tables, the Structure table's column heads, JUCE's own texts, the parser's
// reasons, and the labels of the built-in
// themes and listed note maps.
const std::set<std::string>& codeKeys()
{
    static const std::set<std::string> keys = [] {
        std::set<std::string> all;
        for (const auto& call : callSites())
            all.insert(call.keys.begin(), call.keys.end());
        for (const auto& text : rv::displayNameTexts())
            all.insert(text);
        for (const auto& text : rv::juceOwnTexts())
            all.insert(text.documentKey());
        for (const char* text : rv::jsonErrorTexts())
            all.insert(text);
        for (const auto& column : rv::ui::StructureTab::columns())
            if (*column.header != '\0')
                all.insert(column.header);
        const auto& library = builtinLibrary();
        for (const auto& id : rv::ui::listThemes(library))
            all.insert(rv::ui::loadTheme(library, id).label);
        for (const auto& name : rv::listNoteMaps(library, true))
            all.insert(rv::noteMapLabel(library, name));
        return all;
    }();
    return keys;
}

std::size_t countOf(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

std::set<std::string> placeholders(const std::string& text)
{
    static const std::regex name(R"(\{([A-Za-z_][A-Za-z0-9_]*)\})");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

const std::string nbsp = "\xc2\xa0";

// The run of blanks and separators at the start (or end) of a text, no-break
// spaces left out: a piece of a longer text must keep the joints it is set in
// by, and a menu item its ellipsis. (A full stop may end an abbreviation that
// a translation spells out.)
std::string edgeRun(const std::string& input, bool atEnd)
{
    // JUCE writes its ellipsis as three full stops; a translation writes "…".
    std::string text = input;
    for (auto at = text.find("..."); at != std::string::npos; at = text.find("...", at))
        text.replace(at, 3, "\xe2\x80\xa6");
    static const std::vector<std::string> pieces{
        " ", "\n", "\t", nbsp, "\xc2\xb7", "\xe2\x80\x94", "\xe2\x80\x93", ":", ";", ",", "\xe2\x80\xa6"};
    std::vector<std::string> run;
    std::string rest = text;
    for (bool more = true; more && !rest.empty();)
    {
        more = false;
        for (const auto& piece : pieces)
        {
            const bool match = atEnd ? rest.size() >= piece.size()
                                           && rest.compare(rest.size() - piece.size(), piece.size(), piece) == 0
                                     : rest.compare(0, piece.size(), piece) == 0;
            if (!match)
                continue;
            if (piece != nbsp)
                run.push_back(piece);
            rest = atEnd ? rest.substr(0, rest.size() - piece.size()) : rest.substr(piece.size());
            more = true;
            break;
        }
    }
    if (atEnd)
        std::reverse(run.begin(), run.end());
    std::string joined;
    for (const auto& piece : run)
        joined += piece;
    return joined;
}

// Precomposed text: valid UTF-8 without combining accents.
bool isComposedUtf8(const std::string& text)
{
    if (!juce::CharPointer_UTF8::isValidString(text.c_str(), static_cast<int>(text.size())))
        return false;
    const auto s = juce::String::fromUTF8(text.c_str(), static_cast<int>(text.size()));
    for (auto c : s)
        if (c >= 0x300 && c <= 0x36F)
            return false;
    return true;
}

// The quotation marks and punctuation of each language.
void checkTypography(const std::string& code, const std::string& key, const std::string& value,
                     std::vector<std::string>& faults)
{
    const auto fault = [&](const std::string& what) {
        faults.push_back(code + ": " + what + " in \"" + key + "\": " + value);
    };
    const std::string low9 = "\xe2\x80\x9e", left = "\xe2\x80\x9c", right = "\xe2\x80\x9d";
    const std::string guillemetOpen = "\xc2\xab", guillemetClose = "\xc2\xbb";
    if (value.find('"') != std::string::npos)
        fault("straight quotation mark");
    if (code == "de")
    {
        if (countOf(value, right) > 0 || countOf(value, guillemetOpen) > 0
            || countOf(value, low9) != countOf(value, left))
            fault("quotation marks other than \xe2\x80\x9e\xe2\x80\xa6\xe2\x80\x9c");
    }
    else if (code == "fr")
    {
        if (countOf(value, low9) + countOf(value, left) + countOf(value, right) > 0)
            fault("quotation marks other than \xc2\xab \xc2\xbb");
        if (countOf(value, guillemetOpen + nbsp) != countOf(value, guillemetOpen)
            || countOf(value, nbsp + guillemetClose) != countOf(value, guillemetClose))
            fault("guillemet without a no-break space inside");
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            const char c = value[i];
            if (c != ':' && c != ';' && c != '!' && c != '?' && c != '%')
                continue;
            // A colon inside a word or number (a web address, 3:4) takes no space.
            if (c == ':' && i + 1 < value.size() && value[i + 1] != ' ' && value[i + 1] != '\n')
                continue;
            if (i < 2 || value.compare(i - 2, 2, nbsp) != 0)
                fault(std::string("no no-break space before ") + c);
        }
    }
    else if (code == "es")
    {
        if (countOf(value, low9) + countOf(value, left) + countOf(value, right) > 0)
            fault("quotation marks other than \xc2\xab\xc2\xbb");
        if (countOf(value, guillemetOpen + nbsp) + countOf(value, guillemetOpen + " ") > 0)
            fault("space inside \xc2\xab\xc2\xbb");
        if (countOf(value, "?") != countOf(value, "\xc2\xbf") || countOf(value, "!") != countOf(value, "\xc2\xa1"))
            fault("question or exclamation without its opening mark");
    }
}

// What is wrong with a translation document against the keys, one line each.
std::vector<std::string> documentFaults(const std::string& text, const std::string& code, const std::string& language,
                                        const std::set<std::string>& keys)
{
    std::vector<std::string> faults;
    rv::Json document;
    try
    {
        document = rv::parseJson(text);
        if (document.get("code", rv::Json("")) != rv::Json(code))
            faults.push_back(code + ": \"code\" is not \"" + code + "\"");
        if (document.get("language", rv::Json("")) != rv::Json(language))
            faults.push_back(code + ": \"language\" is not \"" + language + "\"");
        document.at("strings").asObject();
    }
    catch (const std::exception& error)
    {
        faults.push_back(code + ": " + error.what());
        return faults;
    }
    std::map<std::string, rv::Json> strings;
    for (const auto& [key, value] : document.at("strings").asObject())
    {
        if (!strings.emplace(key, value).second)
            faults.push_back(code + ": key given twice: \"" + key + "\"");
        if (keys.count(key) == 0)
            faults.push_back(code + ": stale key, the code no longer passes it: \"" + key + "\"");
    }
    for (const auto& key : keys)
    {
        const auto found = strings.find(key);
        if (found == strings.end() || found->second.kind() != rv::Json::Kind::String || found->second.asString().empty())
        {
            faults.push_back(code + ": no translation of \"" + key + "\"");
            continue;
        }
        const std::string& value = found->second.asString();
        const auto fault = [&](const std::string& what) {
            faults.push_back(code + ": " + what + " in \"" + key + "\": " + value);
        };
        if (!isComposedUtf8(value))
            fault("not precomposed UTF-8");
        if (placeholders(key) != placeholders(value))
            fault("placeholders differ");
        if (value.find("...") != std::string::npos)
            fault("\"...\" where \"\xe2\x80\xa6\" belongs");
        for (const char* piece : {"**", "<b>", "</b>", "<br>", " \xc2\xb7 "})
            if (countOf(key, piece) != countOf(value, piece))
                fault(std::string("\"") + piece + "\" not kept");
        if (edgeRun(key, false) != edgeRun(value, false) || edgeRun(key, true) != edgeRun(value, true))
            fault("leading or trailing separators differ");
        checkTypography(code, key, value, faults);
    }
    return faults;
}

struct Language
{
    std::string code;
    std::string name;
};

const std::vector<Language> languages{{"de", "Deutsch"},
                                      {"fr", "Fran\xc3\xa7"
                                             "ais"},
                                      {"es", "Espa\xc3\xb1ol"}};

std::string builtinDocument(const std::string& code)
{
    return builtinLibrary().find("i18n", code).value_or("");
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

// Guards the reading of the calls: a literal read wrongly is a key no document
// can match, a call missed is a text left in English.
TEST(TranslationKeys, ReadsTheFirstArgumentByCppRules)
{
    struct Case
    {
        const char* source;
        std::vector<std::string> keys;
        int unresolved;
    };
    const std::vector<Case> cases{
        {R"c(auto a = tr("Plain");)c", {"Plain"}, 0},
        {R"c(x = rv::trArgs("Two " "pieces {n}", {{"n", n}});)c", {"Two pieces {n}"}, 0},
        {R"c(f(tr("Tab\there \"q\" \\ \x41\101\u00e9 \xc2\xb7" "x"));)c", {"Tab\there \"q\" \\ AA\xc3\xa9 \xc2\xb7x"}, 0},
        {R"c(f(tr("\xc3\xb1" "and"));)c",
         {"\xc3\xb1"
          "and"},
         0},
        {"f(tr(R\"(Raw \\n \"text\")\"));", {"Raw \\n \"text\""}, 0},
        {R"c(f(tr(u8"Prefixed")); g(tr(("Parens")));)c", {"Prefixed", "Parens"}, 0},
        {R"c(f(trArgs(back ? "Undone: {a}" : "Redone: {a}", {{"a", x}}));)c", {"Undone: {a}", "Redone: {a}"}, 0},
        {R"c(f(tr(a ? "A" : b ? "B" : "C"));)c", {"A", "B", "C"}, 0},
        {"const char* const tip = \"Named \"\n  \"tip\";\nvoid f() { g(tr(tip)); }", {"Named tip"}, 0},
        {R"c(const char* c = k ? "One" : "Two"; f(tr(c)); int d = 1; d = 2; f(tr(d));)c", {"One", "Two"}, 1},
        {R"c(f(tr(someVariable)); f(tr(map.at(k))); f(tr(a ? "A" : other));)c", {}, 3},
        {R"c(// tr("In a comment")
            /* tr("In a block") */ juce::String tr(const char* key); obj.tr("Member"); juce::tr("Other");
            #define X tr("Macro")
            return tr("Returned");)c",
         {"Returned"},
         0},
        {R"c(int n = 1'000; char c = '"'; f(tr("After quote")); s = "tr(\"in a text\")";)c", {"After quote"}, 0},
    };
    for (const auto& c : cases)
    {
        const auto calls = translationKeys::findCalls("f.cpp", translationKeys::tokenize(c.source));
        std::vector<std::string> keys;
        int unresolved = 0;
        for (const auto& call : calls)
        {
            keys.insert(keys.end(), call.keys.begin(), call.keys.end());
            unresolved += call.resolved ? 0 : 1;
        }
        EXPECT_EQ(keys, c.keys) << c.source;
        EXPECT_EQ(unresolved, c.unresolved) << c.source;
    }
}

// Guards: a new call whose text the scan cannot see, which no document would
// then cover, and a listing left behind after its call went away.
TEST(TranslationKeys, EveryCallResolvesOrIsListedWithItsReason)
{
    ASSERT_GT(callSites().size(), 100u);
    std::set<std::pair<std::string, std::string>> used;
    for (const auto& call : callSites())
    {
        if (call.resolved)
            continue;
        const auto listed = std::find_if(listedSites.begin(), listedSites.end(), [&](const ListedSite& site) {
            return call.file == site.file && call.argument == site.argument;
        });
        EXPECT_NE(listed, listedSites.end()) << call.file << ":" << call.line << ": the key of tr(" << call.argument
                                             << ") cannot be read; use a literal or list the call with its reason";
        used.emplace(call.file, call.argument);
    }
    for (const auto& site : listedSites)
        EXPECT_EQ(used.count({site.file, site.argument}), 1u)
            << "listed call not found: " << site.file << " tr(" << site.argument << ")";
}

TEST(TranslationDocuments, EachCoversEveryKeyOfTheCode)
{
    for (const auto& language : languages)
    {
        const auto text = builtinDocument(language.code);
        ASSERT_FALSE(text.empty()) << language.code;
        const auto faults = documentFaults(text, language.code, language.name, codeKeys());
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << joined(faults);
    }
}

// Guards the check itself: each way a document goes wrong is caught.
TEST(TranslationDocuments, EveryMutationOfACopyIsCaught)
{
    // A key holding the piece, from the code where there is one; else one made
    // up for the copy, so the mutation is tried all the same.
    const auto keyWith = [](std::set<std::string>& keys, rv::Json& strings, const std::string& piece,
                            const std::string& madeUp, const std::string& madeUpValue) {
        for (const auto& key : keys)
            if (key.find(piece) != std::string::npos)
                return key;
        keys.insert(madeUp);
        strings.set(madeUp, rv::Json(madeUpValue));
        return madeUp;
    };
    const auto removeFirst = [](std::string text, const std::string& piece) {
        const auto at = text.find(piece);
        return at == std::string::npos ? text : text.erase(at, piece.size());
    };
    using Mutation = std::function<void(std::set<std::string>&, rv::Json&)>;
    const std::vector<std::pair<const char*, Mutation>> mutations{
        {"key removed", [](auto& keys, auto& strings) { strings.erase(*keys.begin()); }},
        {"value emptied", [](auto& keys, auto& strings) { strings.set(*keys.rbegin(), rv::Json("")); }},
        {"stale key added", [](auto&, auto& strings) { strings.set("A text no code shows", rv::Json("x")); }},
        {"placeholder renamed",
         [&](auto& keys, auto& strings) {
             const auto key = keyWith(keys, strings, "{", "{n} things", "{n} Dinge");
             const auto value = strings.at(key).asString();
             const auto open = value.find('{') + 1;
             strings.set(key, rv::Json(value.substr(0, open) + "x" + value.substr(open)));
         }},
        {"placeholder dropped",
         [&](auto& keys, auto& strings) {
             const auto key = keyWith(keys, strings, "{", "{n} things", "{n} Dinge");
             auto value = strings.at(key).asString();
             value.erase(value.find('{'), value.find('}') - value.find('{') + 1);
             strings.set(key, rv::Json(value));
         }},
        {"<br> lost",
         [&](auto& keys, auto& strings) {
             const auto key = keyWith(keys, strings, "<br>", "<br>Line", "<br>Zeile");
             strings.set(key, rv::Json(removeFirst(strings.at(key).asString(), "<br>")));
         }},
        {"ellipsis written as three full stops",
         [&](auto& keys, auto& strings) {
             const auto key = keyWith(keys, strings, "\xe2\x80\xa6", "More\xe2\x80\xa6", "Mehr\xe2\x80\xa6");
             auto value = strings.at(key).asString();
             const auto at = value.find("\xe2\x80\xa6");
             if (at != std::string::npos)
                 value.replace(at, 3, "...");
             strings.set(key, rv::Json(value));
         }},
        {"separator lost",
         [&](auto& keys, auto& strings) {
             const auto key = keyWith(keys, strings, " \xc2\xb7 ", "short \xc2\xb7 long", "kurz \xc2\xb7 lang");
             strings.set(key, rv::Json(removeFirst(strings.at(key).asString(), " \xc2\xb7 ")));
         }},
    };
    for (const auto& language : languages)
        for (const auto& [what, mutate] : mutations)
        {
            auto document = rv::parseJson(builtinDocument(language.code));
            auto keys = codeKeys();
            mutate(keys, document.at("strings"));
            EXPECT_FALSE(documentFaults(document.dump(), language.code, language.name, keys).empty())
                << language.code << ": " << what << " was not caught";
        }
}

// The program's own texts write "…", as every translation does; only JUCE's
// own texts, which the program cannot change, keep JUCE's three full stops.
TEST(TranslationKeys, TheProgramWritesItsEllipsisAsOneCharacter)
{
    std::set<std::string> juce;
    for (const auto& text : rv::juceOwnTexts())
        juce.insert(text.documentKey());
    for (const auto& key : codeKeys())
    {
        if (juce.count(key) == 0)
        {
            EXPECT_EQ(key.find("..."), std::string::npos) << key;
        }
    }
}

// The texts that show a count: a count followed by a noun in the plural
// ("{n} bars", "{added} notes added") needs its singular, chosen by the code
// when the count is 1, in the code and in every document, and a document's
// two forms differ. "(s)" stands for neither.
struct CountText
{
    std::string plural;
    std::string singular;
};

std::vector<CountText> countTexts()
{
    static const std::regex count(R"(\{(n|count|added|removed|sections)\} (?:[A-Za-z]+ )?([A-Za-z]+s)\b)");
    std::vector<CountText> texts;
    for (const auto& key : codeKeys())
        for (auto it = std::sregex_iterator(key.begin(), key.end(), count); it != std::sregex_iterator(); ++it)
        {
            std::string singular = key;
            singular.erase(static_cast<std::size_t>(it->position(2) + it->length(2) - 1), 1);
            texts.push_back({key, singular});
        }
    return texts;
}

// Counts that are never 1, with why.
const std::map<std::string, std::string> alwaysPlural{
    {" \xc2\xb7 {n} strokes ({vels})", "a note's strokes are shown from 2 on"},
    {"A song has {n} motifs at most", "the count is the fixed most, 3"},
    {"1 of {count} section files could not be written to {folder}",
     "told only when one file was written and one was not: 2 sections or more"},
    {"{failed} of {count} section files could not be written to {folder}",
     "told only when one file was written and two were not: 3 sections or more"},
};

// A count past one of the document bounds, told beside the bound ("{count}
// sections; Tembrio allows at most {largest}"): the smallest bound is 16, so
// the count is never 1.
bool pastABound(const std::string& key)
{
    return key.find("at most {largest}") != std::string::npos;
}

TEST(TranslationKeys, EveryCountHasItsSingular)
{
    const auto texts = countTexts();
    ASSERT_GE(texts.size(), 6u);
    for (const auto& text : texts)
    {
        if (alwaysPlural.count(text.plural) == 0 && !pastABound(text.plural))
        {
            EXPECT_EQ(codeKeys().count(text.singular), 1u)
                << "no singular for \"" << text.plural << "\": \"" << text.singular << "\"";
        }
    }
    for (const auto& [key, why] : alwaysPlural)
        EXPECT_EQ(codeKeys().count(key), 1u) << "listed, not in the code: " << key;
    for (const auto& key : codeKeys())
        EXPECT_EQ(key.find("(s)"), std::string::npos) << key;
}

TEST(TranslationDocuments, EachWritesACountsSingularApart)
{
    for (const auto& language : languages)
    {
        const auto strings = rv::parseJson(builtinDocument(language.code)).at("strings");
        for (const auto& text : countTexts())
        {
            if (alwaysPlural.count(text.plural) == 0 && !pastABound(text.plural))
            {
                EXPECT_NE(strings.get(text.plural, rv::Json("")), strings.get(text.singular, rv::Json("")))
                    << language.code << ": \"" << text.singular << "\" is written as its plural";
            }
        }
    }
}

// The status line that says where to choose an audio device names the
// window's menu and its entry as the window shows them in that language.
TEST(TranslationDocuments, TheNoAudioMessageNamesTheMenuAsTheWindowShowsIt)
{
    const std::string
        message = "No audio device is running, so Tembrio cannot play: choose one in the window's Options, "
                  "Audio/MIDI Settings";
    ASSERT_EQ(codeKeys().count(message), 1u);
    for (const auto& language : languages)
    {
        const auto strings = rv::parseJson(builtinDocument(language.code)).at("strings");
        const std::string text = strings.at(message).asString();
        for (const char* entry : {"Options", "Audio/MIDI Settings"})
            EXPECT_NE(text.find(strings.at(entry).asString()), std::string::npos)
                << language.code << ": \"" << text << "\" does not name " << strings.at(entry).asString();
        EXPECT_EQ(text.find("Audio/MIDI Settings"), std::string::npos) << language.code << ": " << text;
    }
}

TEST(TranslationDocuments, TheLanguagesAreListedByTheirOwnNames)
{
    const std::vector<std::pair<std::string, std::string>> expected{{"en", "English"},
                                                                    {"de", "Deutsch"},
                                                                    {"es", "Espa\xc3\xb1ol"},
                                                                    {"fr", "Fran\xc3\xa7"
                                                                           "ais"}};
    EXPECT_EQ(rv::listLanguages(builtinLibrary()), expected);
}

// Guards the short fill names the section strip shows: a translation that
// loses the separator shows the whole long name there.
TEST(TranslationDocuments, FillsKeepTheirShortFormInEveryLanguage)
{
    const std::vector<std::string> fills{"small", "medium", "large", "build", "stop", "drop"};
    for (const auto& language : languages)
    {
        rv::setLanguage(builtinLibrary(), language.code);
        ASSERT_EQ(rv::currentLanguage(), language.code);
        for (const auto& type : fills)
        {
            const auto full = rv::fillDisplayName(type);
            const auto shortName = rv::fillShortName(type);
            EXPECT_FALSE(shortName.isEmpty()) << language.code << " " << type;
            EXPECT_LT(shortName.length(), full.length()) << language.code << " " << type;
            EXPECT_TRUE(full.startsWith(shortName + juce::String::fromUTF8(" \xc2\xb7 ")))
                << language.code << " " << type;
        }
    }
    rv::setLanguage(builtinLibrary(), "en");
}

} // namespace
