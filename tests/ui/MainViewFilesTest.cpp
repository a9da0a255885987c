// The File menu's commands and the freeze with a MIDI file, driven through
// the view's replaceable dialogs over a real processor, in the test's own
// folders: which dialog each opens, where, and what the chosen file does.
#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "support/MainViewFixture.h"
#include "support/MenuItems.h"
#include "support/TestFolders.h"

#include <stdexcept>

namespace rv::test {
namespace {

// Everything one call to the view's fileDialog hook passed, kept so a test can check title,
// patterns, save flag and start, then act as the user by calling onChosen.
struct DialogRequest
{
    juce::String title, patterns;
    bool save = false;
    juce::File start;
    std::function<void(const juce::File&)> onChosen;
};

// One askQuestion call; onAnswer takes the index of the button pressed, 0 for the first, Yes or
// Replace in these tests.
struct FileQuestion
{
    juce::String title, text;
    juce::StringArray buttons;
    std::function<void(int)> onAnswer;
};

// One messageBox call, its title and text only.
struct Box
{
    juce::String title, text;
};

// A snare hit at the given step with velocity 90, used as a fill edit: the kind of change that
// loading a structure does not ask about.
StepEdit snareAt(int step)
{
    StepEdit edit;
    edit.lane = "snare";
    edit.step = step;
    edit.vel = 90;
    return edit;
}

// Records every dialog, question and box the view raises instead of showing them, so tests drive
// each command by calling the stored callbacks; the records build up across a test and are cleared
// by hand between phases.
class MainViewFiles : public MainViewTest
{
protected:
    juce::File folder;
    std::vector<DialogRequest> dialogs;
    std::vector<FileQuestion> questions;
    std::vector<Box> boxes;

    void SetUp() override
    {
        MainViewTest::SetUp();
        // Each test gets its own folder from freshFolder, where filesView points every dialog.
        folder = freshFolder("files");
    }

    // The view with every dialog answered by the test, opening in folder.
    ui::MainView& filesView()
    {
        auto& v = answeredView();
        // Setting lastFolder directly makes every dialog start in the test's folder instead of the
        // user's.
        v.lastFolder = folder;
        return v;
    }

    // Each call builds a view through makeView and replaces its three dialog hooks. The hooks
    // capture the fixture, not the view, so stored callbacks can still be called after the view is
    // reset, which NoCallbackReachesADestroyedView relies on; lastFolder keeps the view's own
    // starting value.
    ui::MainView& answeredView()
    {
        auto& v = makeView();
        v.fileDialog = [this](const juce::String& title, const juce::String& patterns, bool save,
                              const juce::File& start, std::function<void(const juce::File&)> onChosen) {
            dialogs.push_back({title, patterns, save, start, std::move(onChosen)});
        };
        v.askQuestion = [this](const juce::String& title, const juce::String& text, const juce::StringArray& buttons,
                               std::function<void(int)> onAnswer) {
            questions.push_back({title, text, buttons, std::move(onAnswer)});
        };
        v.messageBox = [this](const juce::String& title, const juce::String& text) { boxes.push_back({title, text}); };
        return v;
    }

    // The last dialog closes on file (as a real one calls back).
    void choose(const juce::File& file)
    {
        ASSERT_FALSE(dialogs.empty());
        // ASSERT in a void helper returns only from the helper, leaving the test failed;
        // EXPECT_NO_THROW checks that the command's callback keeps any exception inside the view.
        EXPECT_NO_THROW(dialogs.back().onChosen(file));
    }

    void answer(int button)
    {
        ASSERT_FALSE(questions.empty());
        // As choose, for the last question recorded; 0 presses its first button.
        EXPECT_NO_THROW(questions.back().onAnswer(button));
    }

    juce::File saveProjectAs(const juce::File& file)
    {
        // Starts the save with the song's title as the suggested name, picks file, and returns the
        // path the command writes, with the project ending added.
        view->saveProject(juce::String::fromUTF8(session().song.title.c_str()));
        choose(file);
        return withExtension(file, ".rhyvo.json");
    }
};

TEST_F(MainViewFiles, SaveThenOpenAProject)
{
    auto& v = filesView();
    session().song.title = "Groove night";
    session().setTempo(123.0);

    // The save dialog suggests the title plus .rhyvo.json inside the last folder.
    v.saveProject("Groove night");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Save project");
    EXPECT_EQ(dialogs[0].patterns, "*.rhyvo.json");
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].start, folder.getChildFile("Groove night.rhyvo.json"));

    const juce::File sub = folder.getChildFile("sub");
    ASSERT_TRUE(sub.createDirectory());
    // A name without an ending gets .rhyvo.json; success shows no box, and the chosen file's
    // folder becomes lastFolder.
    choose(sub.getChildFile("groove"));
    const juce::File written = sub.getChildFile("groove.rhyvo.json");
    ASSERT_TRUE(written.existsAsFile());
    EXPECT_EQ(status(), "Project saved: " + written.getFullPathName());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(v.lastFolder, sub);

    // Tempo and title are changed so that the open below can only bring back 123 and Groove night
    // by reading the file.
    session().setTempo(90.0);
    session().song.title = "changed";
    v.openProject();
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].title, "Open project");
    EXPECT_EQ(dialogs[1].patterns, "*.rhyvo.json");
    EXPECT_FALSE(dialogs[1].save);
    EXPECT_EQ(dialogs[1].start, sub) << "where the project was saved";
    choose(written);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(session().song.bpm, 123.0);
    EXPECT_EQ(session().song.title, "Groove night");

    // The other dialogs open there too, each with its own title and patterns.
    struct Expected
    {
        std::function<void()> open;
        const char* title;
        const char* patterns;
        bool save;
    };
    // The save dialogs must start on a suggested file inside sub, the open dialogs on sub itself.
    const Expected others[] = {
        {[&] { v.loadMotif(); }, "Load motif", "*.json", false},
        {[&] { v.importMotifMidi(); }, "MIDI file", "*.mid;*.midi", false},
        {[&] { v.freezeWithMidiFile(0); }, "MIDI file", "*.mid;*.midi", false},
        {[&] { v.saveMotif("Groove night"); }, "Save motif", "*.motif.json", true},
        {[&] { v.saveStructure("Groove night"); }, "Save structure", "*.structure.json", true},
        {[&] { v.saveMidiAs(); }, "Save MIDI", "*.mid", true},
    };
    for (const auto& other : others)
    {
        SCOPED_TRACE(other.title);
        const auto before = dialogs.size();
        other.open();
        ASSERT_EQ(dialogs.size(), before + 1);
        EXPECT_EQ(dialogs.back().title, other.title);
        EXPECT_EQ(dialogs.back().patterns, other.patterns);
        EXPECT_EQ(dialogs.back().save, other.save);
        if (other.save)
            EXPECT_EQ(dialogs.back().start.getParentDirectory(), sub);
        else
            EXPECT_EQ(dialogs.back().start, sub);
    }
}

// A file of the wrong kind, or no document at all, is refused with the
// session's own text in a box; the song stays as it was.
TEST_F(MainViewFiles, AFileTheCommandCannotOpenIsShownInABox)
{
    auto& v = filesView();
    // Saving a motif under an empty title to folder/kit gives a real motif file to offer to the
    // wrong commands.
    v.saveMotif("");
    choose(folder.getChildFile("kit"));
    ASSERT_TRUE(folder.getChildFile("kit.motif.json").existsAsFile());
    // Truncated JSON: a document that cannot be parsed.
    ASSERT_TRUE(folder.getChildFile("broken.json").replaceWithText("{\"sections\": ["));
    session().setTempo(111.0);
    // Tempo 111 and the undo step count are checked after each case to show nothing from the file
    // was applied.
    const auto undoSteps = session().undoSteps.size();

    struct Case
    {
        std::function<void()> open;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {[&] { v.openProject(); }, "kit.motif.json",
         "kit.motif.json is a motif file: open it with File \xe2\x80\xba Load motif."},
        {[&] { v.loadStructure(); }, "kit.motif.json",
         "kit.motif.json is a motif file: open it with File \xe2\x80\xba Load motif."},
        {[&] { v.openProject(); }, "broken.json", nullptr},
        {[&] { v.loadMotif(); }, "broken.json", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        boxes.clear();
        c.open();
        choose(folder.getChildFile(c.file));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Cannot open the file");
        // A motif file offered to the wrong command gets a fixed hint; for broken JSON only some
        // text is required.
        if (c.text != nullptr)
            EXPECT_EQ(boxes[0].text, juce::String::fromUTF8(c.text));
        else
            EXPECT_TRUE(boxes[0].text.isNotEmpty());
        EXPECT_EQ(session().song.bpm, 111.0);
        EXPECT_EQ(session().undoSteps.size(), undoSteps);
    }
}

TEST_F(MainViewFiles, ASaveThatCannotWriteShowsTheErrorBox)
{
    auto& v = filesView();
    const juce::File plain = folder.getChildFile("plain");
    // plain is a file, so no path beneath it can be written.
    ASSERT_TRUE(plain.replaceWithText("a file, not a folder"));
    const juce::File blocked = plain.getChildFile("x.structure.json");

    v.saveStructure("x");
    choose(blocked);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, "Cannot write " + blocked.getFullPathName());
    EXPECT_EQ(v.lastFolder, plain) << "the dialog ended on a file, even if the command then failed";
}

// Retouched sections are lost by a new structure: the question comes first,
// and only "Yes" opens the dialog. Fill edits alone are not asked about.
TEST_F(MainViewFiles, LoadingAStructureOverRetouchedSectionsAsksFirst)
{
    auto& v = filesView();
    // Saves the current structure first so there is a file to load back at the end.
    v.saveStructure("plain");
    choose(folder.getChildFile("plain"));
    const juce::File structure = folder.getChildFile("plain.structure.json");
    ASSERT_TRUE(structure.existsAsFile());
    ASSERT_GE(session().song.sections.size(), 2u);

    // A fill edit alone: the dialog opens at once with no question.
    session().song.sections[1].fillEdits.push_back(FillEdit{0, snareAt(1)});
    dialogs.clear();
    v.loadStructure();
    EXPECT_TRUE(questions.empty()) << "fill edits only";
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Load structure");

    // An empty frozen value is enough to count as a retouch.
    session().song.sections[1].frozen.emplace();
    dialogs.clear();
    v.loadStructure();
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Load structure");
    EXPECT_EQ(questions[0].text, "The current sections have retouches (another variation or fill, edits, imported "
                                 "notes); they will be lost. Load another structure?");
    EXPECT_EQ(questions[0].buttons, juce::StringArray("Yes", "No"));

    // Button 1 is No: no dialog opens and the section keeps its frozen value.
    answer(1);
    EXPECT_TRUE(dialogs.empty()) << "No opens nothing";
    EXPECT_TRUE(session().song.sections[1].frozen.has_value());

    v.loadStructure();
    // Button 0 is Yes: the dialog opens in the last folder, and loading replaces the sections,
    // clearing frozen.
    answer(0);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Load structure");
    EXPECT_EQ(dialogs[0].start, folder);
    choose(structure);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(session().song.sections[1].frozen.has_value());
    EXPECT_EQ(status(), "Structure loaded: plain.structure.json");
}

TEST_F(MainViewFiles, SaveMidiAsWritesTheMidEnding)
{
    auto& v = filesView();
    v.saveMidiAs();
    ASSERT_EQ(dialogs.size(), 1u);
    // The export's file name is what the dialog suggests inside the last folder, and its content
    // is the reference for the copy.
    const juce::File exported = session().exportSongMidi();
    EXPECT_EQ(dialogs[0].start, folder.getChildFile(exported.getFileName()));

    // A chosen .txt ending is replaced by .mid, not appended to, and no .txt file appears.
    choose(folder.getChildFile("groove.txt"));
    const juce::File written = folder.getChildFile("groove.mid");
    ASSERT_TRUE(written.existsAsFile());
    EXPECT_TRUE(written.hasIdenticalContentTo(exported));
    EXPECT_FALSE(folder.getChildFile("groove.txt").exists());
    EXPECT_EQ(status(), "Saved: " + written.getFullPathName());
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(boxes.empty());
}

// The dialog asked about the file chosen; the command writes another one
// when it adds its ending. That one is replaced only after a question.
TEST_F(MainViewFiles, AFileTheDialogNeverAskedAboutIsReplacedOnlyAfterAsking)
{
    auto& v = filesView();
    struct Case
    {
        const char* what;
        std::function<void()> open;
        const char* chosen;
        const char* written;
        const char* title;
    };
    // Each chosen name lacks the ending the command adds, so the dialog never saw the file
    // actually written; song.json shows that a .json ending becomes .rhyvo.json.
    const Case cases[] = {
        {"MIDI", [&] { v.saveMidiAs(); }, "beat", "beat.mid", "Save MIDI"},
        {"project", [&] { v.saveProject("x"); }, "song", "song.rhyvo.json", "Save project"},
        {"project over .json", [&] { v.saveProject("x"); }, "song.json", "song.rhyvo.json", "Save project"},
        {"motif", [&] { v.saveMotif("x"); }, "kit", "kit.motif.json", "Save motif"},
        {"structure", [&] { v.saveStructure("x"); }, "form", "form.structure.json", "Save structure"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const juce::File written = folder.getChildFile(c.written);
        // The real target already exists with known content, and the status line is emptied so an
        // untouched status can be seen after Cancel.
        ASSERT_TRUE(written.replaceWithText("old"));
        v.statusLabel.setText({}, juce::dontSendNotification);
        questions.clear();

        c.open();
        choose(folder.getChildFile(c.chosen));
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, c.title);
        EXPECT_EQ(questions[0].text, juce::String(c.written) + " already exists. Replace it?");
        EXPECT_EQ(questions[0].buttons, juce::StringArray("Replace", "Cancel"));
        // Cancel (1): the old file stays, the chosen name is not created, and the status stays
        // empty.
        answer(1);
        EXPECT_EQ(written.loadFileAsString(), "old") << "Cancel writes nothing";
        EXPECT_FALSE(folder.getChildFile(c.chosen).exists());
        EXPECT_EQ(status(), "");

        c.open();
        choose(folder.getChildFile(c.chosen));
        // Replace (0): the file is rewritten and the status ends with its path.
        answer(0);
        EXPECT_NE(written.loadFileAsString(), "old");
        EXPECT_TRUE(status().endsWith(written.getFullPathName())) << status();

        // Chosen as it is written: the dialog asked already.
        questions.clear();
        c.open();
        // Choosing the written name itself asks nothing more.
        choose(written);
        EXPECT_TRUE(questions.empty());
    }
    EXPECT_TRUE(boxes.empty());
}

// The File menu reads the song title when it is built and hands it to the
// save dialogs of this view; the open dialogs start in the last folder.
TEST_F(MainViewFiles, TheFileMenuOpensTheDialogs)
{
    auto& v = filesView();
    session().song.title = "~bob";
    // The menu is read while the title is ~bob; the title set afterwards must not reach the save
    // dialogs, which suggest bob without the tilde.
    const auto menu = readMenu(v.fileMenu());
    session().song.title = "later";
    struct Case
    {
        const char* item;
        const char* title;
        const char* start; // empty: the last folder itself
    };
    const Case cases[] = {
        {"Open project…", "Open project", ""},
        {"Save project…", "Save project", "bob.rhyvo.json"},
        {"Load motif…", "Load motif", ""},
        {"Save motif…", "Save motif", "bob.motif.json"},
        {"Import motif from MIDI…", "MIDI file", ""},
        {"Load structure…", "Load structure", ""},
        {"Save structure…", "Save structure", "bob.structure.json"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        dialogs.clear();
        // Qualified so it names the free helper that picks a menu entry; unqualified, the
        // fixture's choose(File) would hide it.
        rv::test::choose(entryNamed(menu, juce::String::fromUTF8(c.item)));
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, c.title);
        EXPECT_EQ(dialogs[0].start, *c.start == '\0' ? folder : folder.getChildFile(c.start));
    }

    dialogs.clear();
    rv::test::choose(entryNamed(menu, juce::String::fromUTF8("Save MIDI as…")));
    ASSERT_EQ(dialogs.size(), 1u);
    // The Save MIDI entry goes through to the write: a .txt choice becomes groove.mid.
    choose(folder.getChildFile("groove.txt"));
    EXPECT_TRUE(folder.getChildFile("groove.mid").existsAsFile());
    EXPECT_EQ(status(), "Saved: " + folder.getChildFile("groove.mid").getFullPathName());
}

// An export that wrote nothing has nothing to save: no dialog, a box that
// names the temp folder. A copy that fails names the file it should write,
// and one into a folder that does not exist names that folder.
TEST_F(MainViewFiles, AFailedExportOpensNoDialog)
{
    auto& v = filesView();
    // The export file is replaced by a folder of the same name holding a file, so the next export
    // cannot write there.
    const juce::File exported = session().exportSongMidi();
    ASSERT_TRUE(exported.deleteFile());
    ASSERT_TRUE(exported.getChildFile("kept").create().wasOk());

    // With nothing exported no dialog opens and the box names the temporary folder.
    v.saveMidiAs();
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, "Cannot write " + tempFolder().getFullPathName());
    // The blocking folder is removed so later exports can write again.
    ASSERT_TRUE(exported.deleteRecursively());

    boxes.clear();
    const juce::File plain = folder.getChildFile("plain");
    ASSERT_TRUE(plain.replaceWithText("a file, not a folder"));
    v.saveMidiAs();
    // Into a plain file: the box names the full .mid path and the status reports no save.
    choose(plain.getChildFile("beat.mid"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Error");
    EXPECT_EQ(boxes[0].text, "Cannot write " + plain.getChildFile("beat.mid").getFullPathName());
    EXPECT_FALSE(status().startsWith("Saved"));

    // A folder that does not exist is named and not made.
    boxes.clear();
    const juce::File verse = folder.getChildFile("Verse");
    v.saveMidiAs();
    // A missing folder: the message adds which folder is missing, and that folder is not created.
    choose(verse.getChildFile("beat"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot write " + verse.getChildFile("beat.mid").getFullPathName() + ": the folder "
                                 + verse.getFullPathName() + " does not exist");
    EXPECT_FALSE(verse.exists());
}

// A title comes from files and host states: the save dialogs start on it
// made legal, always directly in the last folder.
TEST_F(MainViewFiles, SaveDialogsStartInsideTheLastFolder)
{
    auto& v = filesView();
    struct Case
    {
        const char* title;
        const char* project;
        const char* motif;
        const char* structure;
    };
    // Titles are made legal by dropping the tilde and slashes: ../x becomes ..x, a title with
    // slashes loses them, and an empty title leaves only the ending; no title moves the start out
    // of the last folder.
    const Case cases[] = {
        {"~bob", "bob.rhyvo.json", "bob.motif.json", "bob.structure.json"},
        {"../x", "..x.rhyvo.json", "..x.motif.json", "..x.structure.json"},
        {"", ".rhyvo.json", ".motif.json", ".structure.json"},
        {"/etc/passwd", "etcpasswd.rhyvo.json", "etcpasswd.motif.json", "etcpasswd.structure.json"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        const juce::String title = juce::String::fromUTF8(c.title);
        dialogs.clear();
        v.saveProject(title);
        v.saveMotif(title);
        v.saveStructure(title);
        ASSERT_EQ(dialogs.size(), 3u);
        EXPECT_EQ(dialogs[0].start, folder.getChildFile(c.project));
        EXPECT_EQ(dialogs[1].start, folder.getChildFile(c.motif));
        EXPECT_EQ(dialogs[2].start, folder.getChildFile(c.structure));
        for (const auto& d : dialogs)
            EXPECT_EQ(d.start.getParentDirectory(), folder);
    }
}

// The last folder follows the files chosen, not a cancel, and lives with the
// view: a rebuilt view starts at the documents folder again (the home folder
// while there is none).
TEST_F(MainViewFiles, TheLastFolderFollowsChosenFilesOnly)
{
    const juce::File home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // Deleting documents first exercises the home fallback; answeredView is called twice, each
    // time building a new view.
    documents.deleteRecursively();
    EXPECT_EQ(answeredView().lastFolder, home);
    ASSERT_TRUE(documents.createDirectory());
    auto& v = answeredView();
    EXPECT_EQ(v.lastFolder, documents);

    v.importMotifMidi();
    EXPECT_EQ(dialogs.back().start, documents);
    // An empty File is how a cancel reaches onChosen.
    choose(juce::File());
    EXPECT_EQ(v.lastFolder, documents) << "a cancel keeps it";

    const juce::File sub = folder.getChildFile("takes");
    ASSERT_TRUE(sub.createDirectory());
    v.importMotifMidi();
    // A missing file still moves lastFolder to its folder; the failed import goes to the status
    // line, not a box.
    choose(sub.getChildFile("missing.mid"));
    EXPECT_EQ(v.lastFolder, sub);
    EXPECT_TRUE(status().isNotEmpty()) << "the import reports on the status line";
    EXPECT_TRUE(boxes.empty());

    // Save dialogs now suggest their file inside the new last folder.
    v.saveMotif("kit");
    EXPECT_EQ(dialogs.back().start, sub.getChildFile("kit.motif.json"));

    // A new view starts in documents again, not in the previous view's last folder.
    auto& rebuilt = answeredView();
    EXPECT_EQ(rebuilt.lastFolder, documents);
    // The documents folder made above is removed again.
    documents.deleteRecursively();
}

TEST_F(MainViewFiles, AMidiFileFreezesTheSectionOfThePopup)
{
    auto& v = filesView();
    const juce::File midi = folder.getChildFile("take.mid");
    // Copies the song's own export to take.mid so a valid MIDI file is chosen.
    ASSERT_TRUE(session().exportSongMidi().copyFileTo(midi));

    // The index passed names section 1, and choosing the file freezes that section; the status
    // names the file.
    v.freezeWithMidiFile(1);
    choose(midi);
    EXPECT_TRUE(session().song.sections[1].frozen.has_value());
    EXPECT_TRUE(status().contains("take.mid")) << status();
    EXPECT_TRUE(boxes.empty());
}

// A dialog or a question may end after the editor closed: nothing reaches the
// view that is gone, and the session is left alone.
TEST_F(MainViewFiles, NoCallbackReachesADestroyedView)
{
    filesView();
    // A first view saves a project to open later, and its dialog records are cleared so the
    // indices below count only the second view's.
    saveProjectAs(folder.getChildFile("kept"));
    const juce::File project = folder.getChildFile("kept.rhyvo.json");
    ASSERT_TRUE(project.existsAsFile());
    dialogs.clear();

    // The second view opens four dialogs (project open, MIDI save, MIDI import, MIDI save) and two
    // questions: one because section 0 is now retouched, one because beat.mid exists. The last
    // MIDI save is answered at once, so only its question is left waiting.
    auto& v = filesView();
    v.openProject();
    v.saveMidiAs();
    v.importMotifMidi();
    session().song.sections[0].frozen.emplace();
    v.loadStructure();
    ASSERT_TRUE(folder.getChildFile("beat.mid").replaceWithText("old"));
    v.saveMidiAs();
    choose(folder.getChildFile("beat"));
    ASSERT_EQ(dialogs.size(), 4u);
    ASSERT_EQ(questions.size(), 2u);

    session().setTempo(77.0);
    // The view is destroyed before any pending callback runs.
    view.reset();
    // The first three dialogs close late, with the project for the open and x.mid for the MIDI
    // save and import; every question gets its first button.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NO_THROW(dialogs[i].onChosen(i == 0 ? project : folder.getChildFile("x.mid")));
    for (auto& q : questions)
        EXPECT_NO_THROW(q.onAnswer(0));

    // No callback reached the destroyed view: no new dialog, no tempo change, no x.mid, and
    // beat.mid still old.
    EXPECT_EQ(dialogs.size(), 4u) << "a Yes after the view closed opens no dialog";
    EXPECT_EQ(session().song.bpm, 77.0) << "the project was not opened";
    EXPECT_FALSE(folder.getChildFile("x.mid").exists());
    EXPECT_EQ(folder.getChildFile("beat.mid").loadFileAsString(), "old");
}

// Whatever a command's callback throws stays in the view: the status line
// says so and nothing reaches JUCE.
TEST_F(MainViewFiles, NoExceptionLeavesADialogCallback)
{
    auto& v = filesView();
    // A box hook that throws; opening an empty file needs a box, so the exception must end on the
    // status line as Error: followed by its message.
    v.messageBox = [](const juce::String&, const juce::String&) { throw std::runtime_error("no room for a box"); };
    v.openProject();
    ASSERT_TRUE(folder.getChildFile("empty.json").replaceWithText(""));
    choose(folder.getChildFile("empty.json"));
    EXPECT_EQ(status(), "Error: no room for a box");

    // A question hook that throws; saving over the existing beat.mid needs a question, so the save
    // fails the same way and writes nothing.
    v.askQuestion = [](const juce::String&, const juce::String&, const juce::StringArray&, std::function<void(int)>) {
        throw std::runtime_error("no question today");
    };
    ASSERT_TRUE(folder.getChildFile("beat.mid").replaceWithText("old"));
    v.saveMidiAs();
    choose(folder.getChildFile("beat"));
    EXPECT_EQ(status(), "Error: no question today");
    EXPECT_EQ(folder.getChildFile("beat.mid").loadFileAsString(), "old");
}

} // namespace
} // namespace rv::test
