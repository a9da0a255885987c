// Which file a refusal is about. A project, structure or motif file that is no
// JSON, that a reader refuses or whose song passes a bound was refused with
// "This file is not a Tembrio project" or the bound alone, naming no file:
// after a drag or a dialog the user could not tell which one. Every refusal
// names the file as the refusals of folders, devices, sizes and links always
// did, in every language, with the parser's reason in the user's language.
// A save into a folder that does not exist made that folder unasked.
#include "SongEditFixture.h"

#include "model/PatternDocument.h"
#include "model/SongDocument.h"
#include "session/files/FileNames.h"
#include "session/files/ReadFile.h"
#include "text/Translation.h"

#include <algorithm>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fileRefusals {

using songEdit::SongEdit;

using FileCommand = juce::String (rv::Session::*)(const juce::File&);

struct Refusal
{
    const char* kind;
    const char* name;
    FileCommand command;
    // Writes the file (or what stands in its place); the file refused.
    std::function<juce::File(rv::Session&, const juce::File& folder, const char* name)> make;
};

juce::File withText(const juce::File& folder, const char* name, const std::string& text)
{
    const juce::File file = folder.getChildFile(name);
    file.replaceWithText(juce::String::fromUTF8(text.c_str()));
    return file;
}

std::function<juce::File(rv::Session&, const juce::File&, const char*)> text(std::string content)
{
    return
        [content](rv::Session&, const juce::File& folder, const char* name) { return withText(folder, name, content); };
}

std::function<juce::File(rv::Session&, const juce::File&, const char*)> project(std::function<void(rv::Json&)> change)
{
    return [change](rv::Session& s, const juce::File& folder, const char* name) {
        rv::Json document = rv::writeProject(s.makeProject());
        change(document);
        return withText(folder, name, document.dump(1));
    };
}

std::function<juce::File(rv::Session&, const juce::File&, const char*)> structure(std::function<void(rv::Json&)> change)
{
    return [change](rv::Session& s, const juce::File& folder, const char* name) {
        rv::Json document = rv::writeStructure(s.song);
        change(document);
        return withText(folder, name, document.dump(1));
    };
}

std::function<juce::File(rv::Session&, const juce::File&, const char*)> motif(std::function<void(rv::Json&)> change)
{
    return [change](rv::Session& s, const juce::File& folder, const char* name) {
        rv::Json document = rv::writePattern(*s.motif);
        change(document);
        return withText(folder, name, document.dump(1));
    };
}

void thousandAndOneSections(rv::Json& song)
{
    rv::Json& sections = song.at("sections");
    sections = rv::Json(rv::Json::Array(1001, sections.at(std::size_t{0})));
}

std::vector<Refusal> refusals()
{
    return {
        {"no JSON", "oops.rhyvo.json", &rv::Session::openProject, text("{oops")},
        {"no JSON", "oops.structure.json", &rv::Session::loadStructure, text("[1, 2")},
        {"no JSON", "oops.motif.json", &rv::Session::loadMotif, text("{\"a\" 1}")},
        {"no kind", "plain.rhyvo.json", &rv::Session::openProject, text("{}")},
        {"another kind", "kit.structure.json", &rv::Session::loadStructure, motif([](rv::Json&) {})},
        {"reader", "slow.rhyvo.json", &rv::Session::openProject,
         project([](rv::Json& p) { p.at("song").set("bpm", 0); })},
        {"reader", "loud.structure.json", &rv::Session::loadStructure,
         structure([](rv::Json& song) { song.at("sections").at(std::size_t{0}).set("energy", 2); })},
        {"reader", "grid.motif.json", &rv::Session::loadMotif,
         motif([](rv::Json& pattern) { pattern.set("steps_per_quarter", 0); })},
        {"past a bound", "many.rhyvo.json", &rv::Session::openProject,
         project([](rv::Json& p) { thousandAndOneSections(p.at("song")); })},
        {"past a bound", "many.structure.json", &rv::Session::loadStructure, structure(thousandAndOneSections)},
        {"past a bound", "wide.motif.json", &rv::Session::loadMotif, motif([](rv::Json& pattern) {
             for (int i = 0; pattern.at("lanes").size() < 65; ++i)
                 pattern.at("lanes").set("extra" + std::to_string(i),
                                         rv::parseJson(R"({"vel": [100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"));
         })},
        {"unknown style", "style.rhyvo.json", &rv::Session::openProject,
         project([](rv::Json& p) { p.set("style", "no_such_style"); })},
        {"does not render", "meter.structure.json", &rv::Session::loadStructure, structure([](rv::Json& song) {
             song.at("sections").at(std::size_t{0}).set("time_signature", rv::Json(rv::Json::Array{7, 0}));
         })},
        {"folder", "songs.rhyvo.json", &rv::Session::openProject,
         [](rv::Session&, const juce::File& folder, const char* name) {
             folder.getChildFile(name).createDirectory();
             return folder.getChildFile(name);
         }},
        {"device", "zero", &rv::Session::loadMotif,
         [](rv::Session&, const juce::File&, const char*) { return juce::File("/dev/zero"); }},
        {"size", "big.structure.json", &rv::Session::loadStructure,
         [](rv::Session&, const juce::File& folder, const char* name) {
             const juce::File big = folder.getChildFile(name);
             big.create();
             EXPECT_EQ(::truncate(big.getFullPathName().toRawUTF8(), rv::largestReadFileMB * 1024 * 1024 + 1), 0);
             return big;
         }},
        {"missing", "gone.motif.json", &rv::Session::loadMotif,
         [](rv::Session&, const juce::File& folder, const char* name) { return folder.getChildFile(name); }},
        {"link", "loop.rhyvo.json", &rv::Session::openProject,
         [](rv::Session&, const juce::File& folder, const char* name) {
             const juce::File link = folder.getChildFile(name);
             EXPECT_EQ(::symlink(link.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
             return link;
         }},
    };
}

// Guards: every kind of refusal, through the command that meets it, names
// the file refused, in English and in German, and changes nothing.
TEST_F(SongEdit, EveryRefusalOfAFileNamesIt)
{
    for (const char* language : {"en", "de"})
    {
        const juce::File folder = songEdit::scratchFolder(juce::String("refusals-") + language);
        for (const auto& refusal : refusals())
        {
            SCOPED_TRACE(std::string(language) + " " + refusal.kind + " " + refusal.name);
            rv::setLanguage(library, "en");
            restart();
            const juce::File file = refusal.make(s(), folder, refusal.name);
            rv::setLanguage(library, language);
            const auto before = songEdit::footprintOf(s());
            const juce::String error = (s().*refusal.command)(file);
            EXPECT_TRUE(error.contains(file.getFileName())) << error;
            EXPECT_EQ(songEdit::footprintOf(s()), before);
            if (std::string(language) == "de")
            {
                rv::setLanguage(library, "en");
                EXPECT_NE(error, (s().*refusal.command)(file)) << "the German refusal reads as the English one";
            }
        }
    }
    rv::setLanguage(library, "en");
}

// Guards: the parser's reason is read in the user's language after the lead
// that names the file (it was English under a German lead); in English it is
// the parser's own text. Every reason the parser gives is translated.
TEST_F(SongEdit, TheParsersReasonIsInTheUsersLanguage)
{
    const struct
    {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "unexpected end"},
        {std::string(10000, '['), "nested too deeply"},
        {"{oops", "expected a string"},
        {"{\"a\" 1}", "expected ':'"},
        {"{\"a\": 1 2}", "expected ',' or '}'"},
        {"[1 2]", "expected ',' or ']'"},
        {"\"abc", "unterminated string"},
        {"\"abc\\", "unterminated escape"},
        {"\"\\q\"", "bad escape"},
        {"\"\\u12", "short \\u escape"},
        {"\"\\u12zz\"", "bad \\u escape"},
        {"[-]", "bad number"},
        {"1e999", "bad float"},
        {"{} x", "trailing characters"},
    };
    ASSERT_EQ(std::size(cases), rv::jsonErrorTexts().size());
    const juce::File file = songEdit::scratchFolder("reasons").getChildFile("song.rhyvo.json");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        const juce::String reason = juce::String("invalid JSON: ") + c.reason;
        EXPECT_TRUE(std::any_of(rv::jsonErrorTexts().begin(), rv::jsonErrorTexts().end(),
                                [&](const char* listed) { return reason == listed; }));
        ASSERT_TRUE(file.replaceWithText(juce::String::fromUTF8(c.text.c_str())));
        EXPECT_EQ(s().openProject(file), "song.rhyvo.json is not a Tembrio project\n\n" + reason);
        rv::setLanguage(library, "de");
        const juce::String german = s().openProject(file);
        const juce::String translated = rv::tr(reason.toStdString());
        rv::setLanguage(library, "en");
        EXPECT_NE(translated, reason);
        EXPECT_TRUE(translated.startsWith(juce::String::fromUTF8("ungültiges JSON: "))) << translated;
        EXPECT_EQ(german, "song.rhyvo.json ist kein Tembrio-Projekt\n\n" + translated);
    }

    // A reader's own detail names a member as the document writes it: it
    // stays as the reader wrote it, under the translated lead.
    rv::Json slow = rv::writeProject(s().makeProject());
    slow.at("song").set("bpm", 0);
    ASSERT_TRUE(file.replaceWithText(juce::String::fromUTF8(slow.dump(1).c_str())));
    rv::setLanguage(library, "de");
    EXPECT_EQ(
        s().openProject(file),
        juce::String::fromUTF8("Tembrio kann das Projekt song.rhyvo.json nicht öffnen\n\nsong: bpm must be positive"));
    rv::setLanguage(library, "en");
}

// Guards: a save into a folder that does not exist ("Verse/Chorus" typed
// where there is no folder Verse) is refused naming the folder, which is not
// made; a name whose folder exists is saved there. A library motif's name
// with a "/" makes no folder either.
TEST_F(SongEdit, SavesIntoAMissingFolderAreRefusedAndMakeNoFolder)
{
    const juce::File folder = songEdit::scratchFolder("missing-folders");
    ASSERT_TRUE(folder.getChildFile("Takes").createDirectory());
    const struct
    {
        FileCommand command;
        const char* ending;
    } commands[] = {
        {&rv::Session::saveProject, ".rhyvo.json"},
        {&rv::Session::saveStructure, ".structure.json"},
        {&rv::Session::saveMotif, ".motif.json"},
    };
    for (const auto& c : commands)
    {
        SCOPED_TRACE(c.ending);
        const auto before = songEdit::footprintOf(s());
        messages.clear();
        for (const char* typed : {"Verse/Chorus", "Verse/Live/Chorus"})
        {
            const juce::File chosen = folder.getChildFile(typed);
            const juce::File target = chosen.getSiblingFile(juce::String("Chorus") + c.ending);
            EXPECT_EQ((s().*c.command)(chosen), "Cannot write " + target.getFullPathName() + ": the folder "
                                                    + folder.getChildFile("Verse").getFullPathName()
                                                    + " does not exist");
            EXPECT_FALSE(folder.getChildFile("Verse").exists());
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(songEdit::footprintOf(s()), before);

        const juce::File inTakes = folder.getChildFile("Takes/Chorus");
        EXPECT_EQ((s().*c.command)(inTakes), juce::String());
        EXPECT_TRUE(inTakes.getSiblingFile(juce::String("Chorus") + c.ending).existsAsFile());
    }
    EXPECT_EQ(rv::missingFolder(folder.getChildFile("Takes/Chorus.mid")), juce::File());

    // A library motif's name is a label, not a path: "Verse/Chorus" is kept
    // as the name and saved as one file in the library's own folder.
    ASSERT_EQ(s().saveLibraryMotif("Verse/Chorus"), juce::String());
    ASSERT_EQ(s().libraryMotifs.size(), 1u);
    EXPECT_EQ(s().libraryMotifs.front().name, "Verse/Chorus");
    EXPECT_EQ(s().libraryMotifs.front().file.getParentDirectory(), s().motifFolder);
    EXPECT_TRUE(s().motifFolder.findChildFiles(juce::File::findDirectories, true).isEmpty());
}

} // namespace fileRefusals
