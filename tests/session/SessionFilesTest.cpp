/*
 * Checks the session's file work against real files in scratch folders: the name helpers, then
 * save, open and load round trips, failed loads and saves, and the MIDI exports. Each test builds
 * one or more FilesFixture sessions over the built-in documents, writes files by hand or through a
 * save command, and then calls a command. It checks the returned text, the status lines and the
 * project. Member-pointer tables let one loop drive openProject, loadStructure, loadMotif or a
 * save command over many cases. A failed command is expected to leave makeProject(), the undo
 * steps and the render exactly as they were.
 */
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/MidiImport.h"
#include "model/MidiWriter.h"
#include "model/NoteMap.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "model/SongDocument.h"
#include "player/Engine.h"
#include "session/PlaybackLog.h"
#include "session/Session.h"
#include "session/files/FileNames.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using rv::Session;

// Builds a library that holds only the built-in documents, so no user file can change what a test
// sees. Each text is copied by its length, so it need not end with a null byte.
rv::Library builtinsOnly()
{
    rv::Library library;
    for (const auto& document : rv::builtinDocuments())
        library.add(document.category, document.name, std::string(document.text, document.length));
    return library;
}

// A standalone session with its own library and engine. Tests that need two sessions, such as one
// that saves and one that opens, make two of these.
struct FilesFixture
{
    // Declared before session, so library and engine are built before it and destroyed after it.
    rv::Library library = builtinsOnly();
    rv::Engine engine;
    std::unique_ptr<Session> session;
    // Every status line the session sends, oldest first; tests read back() for the latest one.
    std::vector<juce::String> messages;

    FilesFixture()
    {
        session = std::make_unique<Session>(library, engine, rv::test::freshFolder("files/user"));
        // The callback is set only after construction, so anything the constructor reports is not
        // collected here.
        session->onMessage = [this](const juce::String& text) { messages.push_back(text); };
    }
};

// Creates the parent folder first so that replaceWithText can write into a fresh folder. The
// ASSERT returns only from this helper, not from the calling test.
void writeText(const juce::File& file, const std::string& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithText(juce::String::fromUTF8(text.c_str())));
}

// Guards: the save commands' file names: an extension is added or replaced,
// never doubled, and a name that already has it is kept.
TEST(FileNames, WithExtension)
{
    const juce::File folder = rv::test::freshFolder("files/names");
    const struct
    {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"my song", ".structure.json", "my song.structure.json"},
        {"x.structure.json", ".structure.json", "x.structure.json"},
        {"song", ".rhyvo.json", "song.rhyvo.json"},
        {"song.json", ".rhyvo.json", "song.rhyvo.json"},
        {"song.RHYVO.JSON", ".rhyvo.json", "song.RHYVO.rhyvo.json"},
        {"groove.motif.json", ".motif.json", "groove.motif.json"},
    };
    // Worked cases: "song.json" loses its last extension and becomes "song.rhyvo.json".
    // "song.RHYVO.JSON" keeps ".RHYVO" and only ".JSON" is replaced, so the match on the full
    // extension is case-sensitive.
    for (const auto& c : cases)
    {
        const juce::File result = rv::withExtension(folder.getChildFile(c.name), c.ext);
        EXPECT_EQ(result.getFileName(), juce::String(c.expected)) << c.name;
        // The extension changes only the file name, never the folder it sits in.
        EXPECT_EQ(result.getParentDirectory(), folder) << c.name;
    }
}

// Guards: the two texts of a document of the wrong kind name the file, the
// kind found and the command that opens it.
TEST(FileNames, DocumentKindMessages)
{
    // Only the file name is used in the text, so the file need not exist.
    const juce::File file = juce::File("/music/beat.json");
    EXPECT_EQ(rv::checkDocumentKind(file, std::string("motif"), "project"),
              juce::String::fromUTF8("beat.json is a motif file: open it with File › Load motif."));
    EXPECT_EQ(rv::checkDocumentKind(file, std::string("project"), "structure"),
              juce::String::fromUTF8("beat.json is a project file: open it with File › Open project."));
    EXPECT_EQ(rv::checkDocumentKind(file, std::string("structure"), "motif"),
              juce::String::fromUTF8("beat.json is a structure file: open it with File › Load structure."));
    // With no kind found at all, the text says only which kind was expected.
    EXPECT_EQ(rv::checkDocumentKind(file, std::nullopt, "project"), "beat.json is not a project file.");
    // A kind name the code does not know is named as a structure.
    EXPECT_EQ(rv::documentKindName("anything"), "structure");
}

// Guards: a name from a song title, a section or the library must never
// reach outside its folder: "~x" is a home folder or a relative path to JUCE,
// "." and ".." are the folder and its parent.
TEST(FileNames, SafeChildStaysInItsFolder)
{
    const juce::File folder = rv::test::freshFolder("files/safe/inner");
    const struct
    {
        const char* name;
        const char* expected; // empty: refused
    } cases[] = {
        {"~x", "_x"},    {"~", "_"}, {"~root", "_root"},       {"~/x", "_x"}, {".", "_"}, {"..", "_."},
        {"../x", "_.x"}, {"", ""},   {"song.mid", "song.mid"}, {"a/b", "ab"},
    };
    // Worked cases: "~" becomes "_". A slash is dropped, so "a/b" gives "ab" and "~/x" gives "_x".
    // A leading dot becomes "_", so ".." gives "_." and "../x" gives "_.x". Each result is a
    // direct child of the folder.
    for (const auto& c : cases)
    {
        const juce::File child = rv::safeChildFile(folder, c.name);
        if (juce::String(c.expected).isEmpty())
        {
            // A refused name gives the default File, which callers can test for before writing.
            EXPECT_EQ(child, juce::File()) << c.name;
            continue;
        }
        EXPECT_EQ(child.getParentDirectory(), folder) << c.name;
        EXPECT_EQ(child.getFileName(), juce::String(c.expected)) << c.name;
    }
    // An empty folder is no folder: nothing at "/".
    EXPECT_EQ(rv::safeChildFile(juce::File(), "x"), juce::File());
    // Even a name that would be rewritten is not resolved when there is no folder to put it in.
    EXPECT_EQ(rv::safeChildFile(juce::File(), "~root"), juce::File());
}

// Guards: a saved project opens in a fresh session as the same project, with
// empty histories; structure and motif round trip as one undo step each.
TEST(SessionFiles, SaveAndOpenRoundTrip)
{
    const juce::File folder = rv::test::freshFolder("files/round");
    FilesFixture a;
    // A's history is made non-empty so the test can show that a saved project carries no undo
    // steps.
    a.session->pushUndo("Something", false);
    ASSERT_EQ(a.session->saveProject(folder.getChildFile("mine")), juce::String());
    const juce::File saved = folder.getChildFile("mine.rhyvo.json");
    ASSERT_TRUE(saved.existsAsFile());
    EXPECT_EQ(a.messages.back(), "Project saved: " + saved.getFullPathName());

    FilesFixture b;
    // B is made dirty first, with an undo step, touched controls and a status line, so the checks
    // below prove that opening resets each of them.
    b.session->pushUndo("Before", false);
    b.session->controlsTouched = true;
    b.messages.push_back("the line of the command before");
    ASSERT_EQ(b.session->openProject(saved), juce::String());
    // The two sessions are compared through makeProject, the same snapshot that saveProject
    // writes.
    EXPECT_EQ(b.session->makeProject(), a.session->makeProject());
    // The status line says what happened, not what the command before did.
    EXPECT_EQ(b.messages.back(), "Project opened: mine.rhyvo.json");
    EXPECT_TRUE(b.session->undoSteps.empty());
    EXPECT_TRUE(b.session->redoSteps.empty());
    EXPECT_FALSE(b.session->pendingComplexityStep.has_value());
    EXPECT_FALSE(b.session->controlsTouched);

    // Structure: saved, changed, loaded back as one undo step.
    const rv::Song before = a.session->song;
    ASSERT_EQ(a.session->saveStructure(folder.getChildFile("my song")), juce::String());
    const juce::File structure = folder.getChildFile("my song.structure.json");
    ASSERT_TRUE(structure.existsAsFile());
    FilesFixture c;
    // The song is changed directly, without an undo step, so the count below counts only the load.
    c.session->song.sections.pop_back();
    c.session->song.bpm = 99.0;
    const std::size_t steps = c.session->undoSteps.size();
    ASSERT_EQ(c.session->loadStructure(structure), juce::String());
    EXPECT_EQ(c.session->song.sections, before.sections);
    EXPECT_EQ(c.session->song.bpm, before.bpm);
    EXPECT_EQ(c.session->song.title, before.title);
    // Exactly one step is added, so a single undo takes back the whole structure load.
    ASSERT_EQ(c.session->undoSteps.size(), steps + 1);
    EXPECT_EQ(c.session->undoSteps.back().name, "Load structure");
    EXPECT_EQ(c.messages.back(), "Structure loaded: my song.structure.json");

    // Motif.
    ASSERT_EQ(a.session->saveMotif(folder.getChildFile("beat")), juce::String());
    const juce::File motifFile = folder.getChildFile("beat.motif.json");
    ASSERT_TRUE(motifFile.existsAsFile());
    FilesFixture d;
    // The motif is emptied so that only the load can bring the saved one back. The motifs are
    // compared through their written JSON.
    d.session->motif = rv::Pattern{};
    ASSERT_EQ(d.session->loadMotif(motifFile), juce::String());
    EXPECT_EQ(rv::writePattern(*d.session->motif), rv::writePattern(*a.session->motif));
    EXPECT_TRUE(d.session->gridOnMotif);
    EXPECT_EQ(d.session->undoSteps.back().name, "Load motif");
}

// Guards: a project without a title takes the file's base name.
TEST(SessionFiles, UntitledProjectTakesTheFileName)
{
    const juce::File folder = rv::test::freshFolder("files/untitled");
    FilesFixture a;
    rv::Json document = rv::writeProject(a.session->makeProject());
    // With the title gone, "demo.rhyvo.json" must give "demo": the whole ".rhyvo.json" is dropped,
    // not only ".json".
    document["song"].erase("title");
    const juce::File file = folder.getChildFile("demo.rhyvo.json");
    writeText(file, document.dump(1));
    FilesFixture b;
    ASSERT_EQ(b.session->openProject(file), juce::String());
    EXPECT_EQ(b.session->song.title, "demo");
}

// Guards: every failed load or open returns its message and changes nothing,
// the undo history included.
TEST(SessionFiles, FailedLoadsChangeNothing)
{
    const juce::File folder = rv::test::freshFolder("files/failed");
    FilesFixture f;
    Session& s = *f.session;

    // A section meter of 7/0 reads back but never renders.
    rv::Song unrenderable = s.song;
    // This song is valid as JSON but cannot render, which shows that a load also fails when the
    // rendering step fails.
    unrenderable.sections.front().meter = rv::MeterPair{7, 0};
    rv::Json unrenderableProject = rv::writeProject(s.makeProject());
    unrenderableProject.set("song", rv::writeSong(unrenderable));
    rv::Json unknownStyle = rv::writeProject(s.makeProject());
    unknownStyle.set("style", "no_such_style");
    // A style the store holds that does not parse is no more usable than a missing one.
    f.library.add("styles", "broken_style", "{ broken");
    rv::Json brokenStyle = rv::writeProject(s.makeProject());
    brokenStyle.set("style", "broken_style");
    rv::Json slowSong = rv::writeProject(s.makeProject());
    // A tempo of zero is refused when the document is read, as "bpm must be positive".
    slowSong["song"].set("bpm", 0);
    rv::Json badPattern = rv::writePattern(*s.motif);
    // Zero steps per quarter makes the motif unusable; the case below only checks that some
    // message comes back.
    badPattern.set("steps_per_quarter", 0);

    const struct
    {
        const char* name;
        std::string text;
        juce::String (Session::*command)(const juce::File&);
        juce::String expected; // empty: any message
    } cases[] = {
        {"broken.json", "{not json", &Session::openProject,
         "broken.json is not a Tembrio project\n\ninvalid JSON: expected a string"},
        {"empty.json", "{}", &Session::openProject, "empty.json is not a project file."},
        {"motif.json", rv::writePattern(*s.motif).dump(1), &Session::openProject,
         juce::String::fromUTF8("motif.json is a motif file: open it with File › Load motif.")},
        {"style.rhyvo.json", unknownStyle.dump(1), &Session::openProject,
         "Tembrio cannot open the project style.rhyvo.json\n\nUnknown style: no_such_style"},
        {"broken.rhyvo.json", brokenStyle.dump(1), &Session::openProject,
         "Tembrio cannot open the project broken.rhyvo.json\n\nUnknown style: broken_style"},
        {"slow.rhyvo.json", slowSong.dump(1), &Session::openProject,
         "Tembrio cannot open the project slow.rhyvo.json\n\nsong: bpm must be positive"},
        {"meter.rhyvo.json", unrenderableProject.dump(1), &Session::openProject, {}},
        {"pattern.motif.json", badPattern.dump(1), &Session::loadMotif, {}},
        {"broken.motif.json", "[1, 2", &Session::loadMotif,
         "broken.motif.json is not a Tembrio motif\n\ninvalid JSON: expected ',' or ']'"},
        {"meter.structure.json", rv::writeStructure(unrenderable).dump(1), &Session::loadStructure, {}},
        {"project.json", rv::writeProject(s.makeProject()).dump(1), &Session::loadStructure,
         juce::String::fromUTF8("project.json is a project file: open it with File › Open project.")},
    };

    // A named step is pushed so that back() is valid and the loop can check that no case replaced
    // the last step.
    s.pushUndo("Earlier", false);
    const rv::Project project = s.makeProject();
    const std::size_t undoCount = s.undoSteps.size();
    // Only the event count is compared, as a cheap sign that no failed load published a new
    // render.
    const auto render = s.rendered->events.size();
    for (const auto& c : cases)
    {
        const juce::File file = folder.getChildFile(c.name);
        writeText(file, c.text);
        // Each case runs its own command through the member pointer, on the same session, one
        // after another.
        const juce::String error = (s.*c.command)(file);
        EXPECT_FALSE(error.isEmpty()) << c.name;
        if (c.expected.isNotEmpty())
        {
            EXPECT_EQ(error, c.expected) << c.name;
        }
        // Every case is checked against the same snapshot, so a case that changed anything would
        // also fail the cases after it.
        EXPECT_EQ(s.makeProject(), project) << c.name;
        EXPECT_EQ(s.undoSteps.size(), undoCount) << c.name;
        EXPECT_EQ(s.undoSteps.back().name, "Earlier") << c.name;
        EXPECT_EQ(s.rendered->events.size(), render) << c.name;
    }
}

// Guards: "{file} is not a Tembrio ..." leads only where the file holds no
// document of ours; a document of ours that is too large says what is too
// large in the user's words, one that does not render says why, and one that
// is damaged says what could not be read, each led by which file could not be
// opened or loaded. Such a lead once sent the user looking for the wrong
// problem.
TEST(SessionFiles, TheLeadSaysWhetherTheFileIsOurs)
{
    const juce::File folder = rv::test::freshFolder("files/leads");
    FilesFixture f;
    Session& s = *f.session;
    const rv::Json project = rv::writeProject(s.makeProject());
    // Copies the valid project and changes only its song, so each case breaks exactly one thing.
    const auto withSong = [&](const std::function<void(rv::Json&)>& change) {
        rv::Json document = project;
        change(document.at("song"));
        return document.dump(1);
    };
    // Replaces the sections with 1001 copies of the first one, one more than the limit the message
    // names.
    const auto thousandAndOne = [](rv::Json& song) {
        rv::Json& sections = song.at("sections");
        sections = rv::Json(rv::Json::Array(1001, sections.at(std::size_t{0})));
    };
    rv::Json wideMotif = rv::writePattern(*s.motif);
    // Adds lanes with one hit in sixteen steps until there are 65, one over the limit of 64.
    for (int i = 0; wideMotif.at("lanes").size() < 65; ++i)
        wideMotif.at("lanes").set("extra" + std::to_string(i),
                                  rv::parseJson(R"({"vel": [100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"));

    const struct
    {
        const char* name;
        std::string text;
        juce::String (Session::*command)(const juce::File&);
        juce::String expected;
    } cases[] = {
        {"not json.rhyvo.json", "{\"format\": \"rhyvo-pro", &Session::openProject,
         "not json.rhyvo.json is not a Tembrio project\n\ninvalid JSON: unterminated string"},
        {"other.rhyvo.json", R"({"name": "a note map"})", &Session::openProject,
         "other.rhyvo.json is not a project file."},
        {"many.rhyvo.json", withSong(thousandAndOne), &Session::openProject,
         "Tembrio cannot open the project many.rhyvo.json\n\nThis song has 1,001 sections; Tembrio allows at most "
         "1,000"},
        {"many.structure.json",
         [&] {
             rv::Json song = rv::writeStructure(s.song);
             thousandAndOne(song);
             return song.dump(1);
         }(),
         &Session::loadStructure,
         "Tembrio cannot load the structure many.structure.json\n\nThis song has 1,001 sections; Tembrio allows at "
         "most 1,000"},
        {"wide.motif.json", wideMotif.dump(1), &Session::loadMotif,
         "Tembrio cannot load the motif wide.motif.json\n\nA motif has 65 drum lanes; Tembrio allows at most 64"},
        {"long.rhyvo.json", withSong([](rv::Json& song) {
             rv::Json& section = song.at("sections").at(std::size_t{0});
             // 10000 bars of 64/4 is 160,000 quarter notes. This makes the song's length, not its
             // section count, the thing that is too large.
             section.set("bars", 10000);
             section.set("time_signature", rv::Json(rv::Json::Array{64, 4}));
         }),
         &Session::openProject,
         "Tembrio cannot open the project long.rhyvo.json\n\nThis song is longer than Tembrio can play: more than "
         "262,144 steps of the grid"},
        {"damaged.rhyvo.json", withSong([](rv::Json& song) { song.set("bpm", 0); }), &Session::openProject,
         "Tembrio cannot open the project damaged.rhyvo.json\n\nsong: bpm must be positive"},
        {"damaged.structure.json",
         [&] {
             rv::Json song = rv::writeStructure(s.song);
             // An energy of 2 lies outside [0, 1], so the structure is ours but damaged. The
             // message names the section, intro.
             song.at("sections").at(std::size_t{0}).set("energy", 2);
             return song.dump(1);
         }(),
         &Session::loadStructure,
         "Tembrio cannot load the structure damaged.structure.json\n\nsection intro: energy must be within [0, 1]"},
    };
    const rv::Project before = s.makeProject();
    for (const auto& c : cases)
    {
        const juce::File file = folder.getChildFile(c.name);
        writeText(file, c.text);
        EXPECT_EQ((s.*c.command)(file), c.expected) << c.name;
        // Each refusal leaves the project as it was before the first case.
        EXPECT_EQ(s.makeProject(), before) << c.name;
    }
}

// Guards: a save that cannot write names the full path and changes nothing.
TEST(SessionFiles, FailedSaveNamesThePath)
{
    const juce::File folder = rv::test::freshFolder("files/blocked");
    writeText(folder.getChildFile("file"), "x");
    // A plain file stands where a folder is expected, so writing any child of it fails.
    const juce::File blocked = folder.getChildFile("file"); // a file where a folder should be
    FilesFixture f;
    const rv::Project project = f.session->makeProject();
    const std::size_t steps = f.session->undoSteps.size();
    const struct
    {
        juce::String (Session::*command)(const juce::File&);
        const char* written;
    } cases[] = {
        {&Session::saveProject, "song.rhyvo.json"},
        {&Session::saveStructure, "song.structure.json"},
        {&Session::saveMotif, "song.motif.json"},
    };
    for (const auto& c : cases)
    {
        // The path in the message already carries the extension the command adds: "song" is
        // reported as "song.rhyvo.json".
        EXPECT_EQ((f.session.get()->*c.command)(blocked.getChildFile("song")),
                  "Cannot write " + blocked.getChildFile(c.written).getFullPathName());
    }
    // A failed save only returns its text and sends no status line.
    EXPECT_TRUE(f.messages.empty());
    EXPECT_EQ(f.session->makeProject(), project);
    EXPECT_EQ(f.session->undoSteps.size(), steps);
}

// Guards: the exports write the render's MIDI bytes under the names of the
// song and its sections, and the sections folder holds only the last export.
TEST(SessionExport, SongAndSections)
{
    FilesFixture f;
    Session& s = *f.session;
    const juce::File song = s.exportSongMidi();
    // The expected name for the example song as the fixture builds it. The file is written
    // directly in the temp folder.
    ASSERT_EQ(song.getFileName(), "example_song_synthwave_drive_42.mid");
    EXPECT_EQ(song.getParentDirectory(), rv::tempFolder());
    juce::MemoryBlock bytes;
    ASSERT_TRUE(song.loadFileAsData(bytes));
    // The file must hold exactly the bytes writeMidiFile gives for the current render and note
    // map.
    const auto expected = rv::writeMidiFile(*s.rendered, s.noteMap);
    EXPECT_EQ(std::vector<std::uint8_t>(static_cast<const std::uint8_t*>(bytes.getData()),
                                        static_cast<const std::uint8_t*>(bytes.getData()) + bytes.getSize()),
              expected);

    const juce::File folder = rv::tempFolder().getChildFile("example_song_sections");
    folder.createDirectory();
    // A leftover file from an earlier export, which exportSectionsMidi must remove.
    writeText(folder.getChildFile("stale.mid"), "old");
    const auto files = s.exportSectionsMidi();
    // One file per rendered section: eight for the example song, numbered from 01_intro to
    // 08_ending.
    ASSERT_EQ(files.size(), 8);
    EXPECT_EQ(files.getFirst().getFileName(), "01_intro_m1.mid");
    EXPECT_EQ(files.getLast().getFileName(), "08_ending_m45.mid");
    // The folder holds the eight new files and nothing else, so the stale one was removed, not
    // left beside them.
    EXPECT_EQ(folder.findChildFiles(juce::File::findFilesAndDirectories, false).size(), 8);
    EXPECT_FALSE(folder.getChildFile("stale.mid").exists());
    for (const auto& file : files)
    {
        EXPECT_EQ(file.getParentDirectory(), folder);
        juce::MemoryBlock data;
        ASSERT_TRUE(file.loadFileAsData(data));
        const std::vector<std::uint8_t> raw(static_cast<const std::uint8_t*>(data.getData()),
                                            static_cast<const std::uint8_t*>(data.getData()) + data.getSize());
        // Each section file reads back through the MIDI importer with the same note map, so the
        // bytes make a readable MIDI file.
        EXPECT_NO_THROW(rv::importMidi(raw, s.noteMap)) << file.getFileName();
    }

    // Indices outside 0 to 7 return the default File instead of writing anything.
    EXPECT_EQ(s.exportSectionMidi(-1), juce::File());
    EXPECT_EQ(s.exportSectionMidi(8), juce::File());
    EXPECT_EQ(s.exportSectionMidi(0).getFileName(), "01_intro_m1.mid");
    // A single section export goes directly in the temp folder, not in the sections folder.
    EXPECT_EQ(s.exportSectionMidi(0).getParentDirectory(), rv::tempFolder());
}

} // namespace
