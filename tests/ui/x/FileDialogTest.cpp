// The program's own file dialog, as the main view opens it on a system without
// a dialog program of its own: a panel inside the window that starts on the
// song title in the last folder, takes every key typed while it is open (the
// window system may leave the keyboard focus anywhere), asks in front of itself
// before replacing a file, opens a typed path on Return, speaks the user's
// language with its labels whole, reads in every theme, and closes without a
// call when the view goes first. Keys are handed to the window as the window
// system hands them over.
#include "support/MainViewFixture.h"
#include "support/PictureChecks.h"
#include "support/TestFolders.h"
#include "text/Translation.h"
#include "ui/main/FileCommands.h"
#include "ui/main/FileDialog.h"

namespace rv::test {
namespace {

class FileDialogTest : public MainViewTest
{
protected:
    juce::File folder;

    void SetUp() override
    {
        if (ui::systemFileDialogs())
            GTEST_SKIP() << "this system has a dialog program: the file dialog is the desktop's";
        MainViewTest::SetUp();
        folder = freshFolder("dialogs");
    }

    void TearDown() override
    {
        if (view != nullptr && view->isOnDesktop())
            view->removeFromDesktop();
        MainViewTest::TearDown();
        setLanguage(builtinLibrary(), "en");
        pumpMessages();
    }

    // The view in a window of its own, as the editor shows it.
    ui::MainView& shownView()
    {
        auto& v = makeView();
        v.addToDesktop(0);
        v.setVisible(true);
        EXPECT_TRUE(pumpUntil([&v] { return v.isShowing(); }));
        v.lastFolder = folder;
        return v;
    }

    ui::FileDialog* dialog() { return view->fileChooser.builtIn.get(); }

    ui::FileDialog& shownDialog()
    {
        EXPECT_TRUE(pumpUntil([this] { return dialog() != nullptr && dialog()->isShowing(); }));
        return *dialog();
    }

    // Keys as the window system delivers them: to the window, wherever the
    // keyboard focus is inside it.
    void typeIntoWindow(const juce::String& text)
    {
        for (const auto c : text)
            view->getPeer()->handleKeyPress(juce::KeyPress(static_cast<int>(c), {}, c));
    }

    void pressInWindow(int keyCode)
    {
        view->getPeer()->handleKeyPress(juce::KeyPress(keyCode));
        pumpMessages();
    }

    static juce::AlertWindow* questionOf(ui::FileDialog& dialog)
    {
        for (auto* child : dialog.getChildren())
            if (auto* box = dynamic_cast<juce::AlertWindow*>(child))
                return box;
        return nullptr;
    }

    // The box in front: the one that takes the keys.
    static juce::AlertWindow* boxInFront(ui::FileDialog& dialog)
    {
        for (int i = dialog.getNumChildComponents(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::AlertWindow*>(dialog.getChildComponent(i));
                box != nullptr && box->isCurrentlyModal())
                return box;
        return nullptr;
    }

    static juce::Label* nameLabelOf(ui::FileDialog& dialog)
    {
        for (auto* child : dialog.browser.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child);
                label != nullptr && label->getAttachedComponent() == &dialog.nameField())
                return label;
        return nullptr;
    }
};

TEST_F(FileDialogTest, SavesAProjectWhereTheUserChooses)
{
    ASSERT_TRUE(folder.getChildFile("Takes").createDirectory());
    ASSERT_TRUE(folder.getChildFile("Demo.rhyvo.json").replaceWithText("{}"));
    ASSERT_TRUE(folder.getChildFile("notes.txt").replaceWithText("not shown"));
    auto& v = shownView();
    session().song.title = "Night drive";
    v.saveProject("Night drive");

    auto& d = shownDialog();
    EXPECT_EQ(d.getName(), "Save project");
    EXPECT_TRUE(d.isCurrentlyModal());
    EXPECT_TRUE(d.browser.isSaveMode());
    EXPECT_EQ(d.browser.getRoot(), folder);
    const juce::File start = folder.getChildFile("Night drive.rhyvo.json");
    EXPECT_EQ(d.chosenFile(), start);
    EXPECT_TRUE(d.nameField().hasKeyboardFocus(false));
    EXPECT_EQ(d.nameField().getHighlightedText(), d.nameField().getText()) << "typing replaces the start name";
    // The folder is read on a thread of JUCE's: the subfolder and the project, not the text file.
    auto* list = dynamic_cast<juce::ListBox*>(d.browser.getDisplayComponent());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(pumpUntil([list] { return list->getModel()->getNumRows() == 2; }));
    list->selectRow(1);
    writeReviewPng(snapshot(v), "file-dialog-save-project");

    d.nameField().setText("Night drive.rhyvo.json");
    click(d.actionButton, d.actionButton.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE(pumpUntil([&] { return start.existsAsFile(); }));
    EXPECT_EQ(status(), "Project saved: " + start.getFullPathName());
    EXPECT_EQ(v.lastFolder, folder);
    EXPECT_EQ(dialog(), nullptr) << "the dialog goes once it has answered";
}

// Guards: a name typed as soon as the dialog shows, and Return, save under
// that name in the dialog's folder, wherever the window system left the
// keyboard focus: in the name field, in the list, or nowhere.
TEST_F(FileDialogTest, EveryKeyTypedReachesTheName)
{
    struct Case
    {
        const char* focus;
        std::function<void(ui::FileDialog&)> move;
    };
    const Case cases[] = {
        {"name field", [](ui::FileDialog&) {}},
        {"file list",
         [](ui::FileDialog& d) { dynamic_cast<juce::Component*>(d.browser.getDisplayComponent())->grabKeyboardFocus(); }},
        {"nowhere", [](ui::FileDialog&) { juce::Component::unfocusAllComponents(); }},
    };
    auto& v = shownView();
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.focus);
        v.saveMotif("Night drive");
        auto& d = shownDialog();
        c.move(d);
        const juce::String name = "Beat" + juce::String(++round);
        typeIntoWindow(name);
        pressInWindow(juce::KeyPress::returnKey);
        const juce::File saved = folder.getChildFile(name + ".motif.json");
        EXPECT_TRUE(pumpUntil([&] { return saved.existsAsFile(); }))
            << folder.findChildFiles(juce::File::findFiles, false).size();
        EXPECT_FALSE(folder.getChildFile("Night drive.motif.json").exists());
    }
}

// Guards: the question before replacing a file comes inside the dialog, in
// front of it, and takes the keys: Escape keeps the file and the dialog, Return
// replaces it.
TEST_F(FileDialogTest, AnExistingFileIsAskedAboutInFront)
{
    const juce::File existing = folder.getChildFile("Beat.structure.json");
    ASSERT_TRUE(existing.replaceWithText("{}"));
    auto& v = shownView();
    v.saveStructure("Night drive");
    auto& d = shownDialog();
    typeIntoWindow("Beat");
    pressInWindow(juce::KeyPress::returnKey);

    auto* question = questionOf(d);
    ASSERT_NE(question, nullptr) << "no question";
    EXPECT_TRUE(question->isCurrentlyModal());
    EXPECT_EQ(d.getChildren().getLast(), question) << "in front of everything the dialog shows";
    EXPECT_TRUE(d.getLocalBounds().contains(question->getBounds()));
    EXPECT_EQ(existing.loadFileAsString(), "{}");
    writeReviewPng(snapshot(v), "file-dialog-replace-question");

    pressInWindow(juce::KeyPress::escapeKey);
    EXPECT_TRUE(pumpUntil([&] { return questionOf(d) == nullptr; }));
    EXPECT_EQ(existing.loadFileAsString(), "{}");
    ASSERT_EQ(dialog(), &d);
    EXPECT_TRUE(d.isCurrentlyModal()) << "Escape answered the question, the dialog stays";

    pressInWindow(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] { return questionOf(d) != nullptr; }));
    pressInWindow(juce::KeyPress::returnKey);
    EXPECT_TRUE(pumpUntil([&] { return existing.loadFileAsString() != "{}"; }));
    EXPECT_EQ(status(), "Structure saved: " + existing.getFullPathName());
}

// Guards: in the Open dialog, a path typed and Return open that file.
TEST_F(FileDialogTest, OpenTakesATypedPathAndReturn)
{
    const juce::File elsewhere = freshFolder("elsewhere").getChildFile("far.rhyvo.json");
    session().song.title = "Far away";
    ASSERT_TRUE(session().saveProject(elsewhere).isEmpty());
    session().song.title = "Here";

    auto& v = shownView();
    v.openProject();
    shownDialog();
    typeIntoWindow(elsewhere.getFullPathName());
    pressInWindow(juce::KeyPress::returnKey);
    EXPECT_TRUE(pumpUntil([this] { return session().song.title == "Far away"; }));
    EXPECT_EQ(status(), "Project opened: far.rhyvo.json");
    EXPECT_EQ(v.lastFolder, elsewhere.getParentDirectory());
}

// Guards: a name typed with a "/" ("Verse/Chorus") where there is no folder
// Verse silently made that folder. The name is refused with a warning in
// front of the dialog, naming the folder, in the user's language; the dialog
// stays for another name and nothing is made. A name whose folder exists is
// a path the dialog takes; "New Folder" and the Open dialog refuse the same.
TEST_F(FileDialogTest, ANameInAFolderThatDoesNotExistIsRefusedNotMade)
{
    ASSERT_TRUE(folder.getChildFile("Takes").createDirectory());
    const juce::File verse = folder.getChildFile("Verse");
    struct Case
    {
        const char* language;
        const char* what;
        std::function<void(ui::MainView&)> open;
        std::function<void(ui::FileDialog&)> enter; // types the name and confirms it
        const char* warning;
    };
    const auto typed = [this](const char* name) {
        return [this, name](ui::FileDialog&) {
            typeIntoWindow(name);
            pressInWindow(juce::KeyPress::returnKey);
        };
    };
    const juce::String path = verse.getFullPathName();
    const Case cases[] = {
        {"en", "save", [](ui::MainView& v) { v.saveProject("Night drive"); }, typed("Verse/Chorus"),
         "There is no folder FOLDER. A \xe2\x80\x9c/\xe2\x80\x9d in a name separates folders, and a typed name makes "
         "none: "
         "type the name without \xe2\x80\x9c/\xe2\x80\x9d, or choose a folder that exists."},
        {"en", "save two folders deep", [](ui::MainView& v) { v.saveMotif("Night drive"); }, typed("Verse/Live/Chorus"),
         nullptr},
        {"en", "open", [](ui::MainView& v) { v.openProject(); }, typed("Verse/Chorus.rhyvo.json"), nullptr},
        {"en", "new folder", [](ui::MainView& v) { v.saveStructure("Night drive"); },
         [this](ui::FileDialog& d) {
             click(d.newFolderButton, d.newFolderButton.getLocalBounds().getCentre().toFloat());
             ASSERT_TRUE(pumpUntil([&] { return boxInFront(d) != nullptr; }));
             typeIntoWindow("Verse/Chorus");
             pressInWindow(juce::KeyPress::returnKey);
         },
         nullptr},
        {"de", "save", [](ui::MainView& v) { v.saveProject("Night drive"); }, typed("Verse/Chorus"),
         "Den Ordner FOLDER gibt es nicht. Ein \xe2\x80\x9e/\xe2\x80\x9c im Namen trennt Ordner, und ein getippter "
         "Name "
         "legt keinen an: Tippe den Namen ohne \xe2\x80\x9e/\xe2\x80\x9c oder w\xc3\xa4hle einen Ordner, den es gibt."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + c.what);
        setLanguage(builtinLibrary(), c.language);
        auto& v = shownView();
        c.open(v);
        auto& d = shownDialog();
        c.enter(d);
        ASSERT_TRUE(pumpUntil([&] {
            auto* box = boxInFront(d);
            return box != nullptr && box->getDescription().isNotEmpty();
        })) << "no warning";
        auto* warning = boxInFront(d);
        if (c.warning != nullptr)
            EXPECT_EQ(warning->getDescription(), juce::String::fromUTF8(c.warning).replace("FOLDER", path));
        else
            EXPECT_TRUE(warning->getDescription().contains(path)) << warning->getDescription();
        if (std::string(c.language) == "de")
            writeReviewPng(snapshot(v), "file-dialog-missing-folder-de");
        pressInWindow(juce::KeyPress::returnKey);
        EXPECT_TRUE(pumpUntil([&] { return boxInFront(d) == nullptr; }));
        ASSERT_EQ(dialog(), &d) << "the dialog stays for another name";
        EXPECT_TRUE(d.isCurrentlyModal());
        EXPECT_FALSE(verse.exists()) << "the folder was made";
        EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, true).size(), 0);
        d.cancel();
        pumpMessages();
        view->removeFromDesktop();
        view.reset();
    }

    // The folder part of a name that exists is a path below the folder shown.
    setLanguage(builtinLibrary(), "en");
    auto& v = shownView();
    v.saveProject("Night drive");
    shownDialog();
    typeIntoWindow("Takes/Chorus");
    pressInWindow(juce::KeyPress::returnKey);
    const juce::File saved = folder.getChildFile("Takes/Chorus.rhyvo.json");
    EXPECT_TRUE(pumpUntil([&] { return saved.existsAsFile(); }));
    EXPECT_EQ(status(), "Project saved: " + saved.getFullPathName());
}

// Guards: the name field's label and the buttons are whole in every language
// (the label was cut to "fichi…" and "arch…"); the pictures go to review.
TEST_F(FileDialogTest, LabelsAreWholeInEveryLanguage)
{
    for (const char* code : {"en", "de", "fr", "es"})
    {
        SCOPED_TRACE(code);
        setLanguage(builtinLibrary(), code);
        auto& v = shownView();
        v.saveProject("Night drive");
        auto& d = shownDialog();
        auto* label = nameLabelOf(d);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText(), tr("file:"));
        const int labelText = static_cast<int>(
            std::ceil(testLook().getLabelFont(*label).getStringWidthFloat(label->getText())));
        EXPECT_GE(label->getWidth() - label->getBorderSize().getLeftAndRight(), labelText) << label->getText();
        for (auto* button : {&d.actionButton, &d.cancelButton, &d.newFolderButton})
        {
            const auto font = testLook().getTextButtonFont(*button, button->getHeight());
            EXPECT_GE(button->getWidth(), font.getStringWidthFloat(button->getButtonText())) << button->getButtonText();
        }
        writeReviewPng(snapshot(v), std::string("file-dialog-") + code);
        view->removeFromDesktop();
        view.reset();
    }
}

// Guards: every text of the dialog reads against its ground (4.5:1) in every
// theme and language: the title, the folder box, the name field's label and
// its selected start name, the buttons, and the rows of the list, the
// selected row's size and date included. The pictures go to review at 100 %,
// and in one theme at 75 % and 200 % (the window's zoom steps).
TEST_F(FileDialogTest, ReadsInEveryThemeAndLanguage)
{
    ASSERT_TRUE(folder.getChildFile("Takes").createDirectory());
    ASSERT_TRUE(folder.getChildFile("Demo.rhyvo.json").replaceWithText("{}"));
    ASSERT_TRUE(folder.getChildFile("Live set.rhyvo.json").replaceWithText("{\"song\": {}}"));
    for (const auto& theme : ui::listThemes(processor.library))
        for (const char* code : {"en", "de", "fr", "es"})
        {
            SCOPED_TRACE(theme + " " + code);
            useThemeNamed(theme);
            setLanguage(builtinLibrary(), code);
            auto& v = shownView();
            v.saveProject("Night drive");
            auto& d = shownDialog();
            auto* list = dynamic_cast<juce::FileListComponent*>(d.browser.getDisplayComponent());
            ASSERT_NE(list, nullptr);
            // Read on a thread of JUCE's; a selection made before the reading
            // ends is dropped with the folder's first contents.
            ASSERT_TRUE(pumpUntil([list] {
                return list->getModel()->getNumRows() == 3 && !list->directoryContentsList.isStillLoading();
            }));
            pumpMessages();
            // The first project selected, as a click leaves it: the name field
            // takes its name, which is then selected as the start name was.
            const auto& contents = list->directoryContentsList;
            int selected = -1;
            for (int row = 0; row < contents.getNumFiles(); ++row)
                if (contents.getFile(row).getFileName() == "Demo.rhyvo.json")
                    selected = row;
            ASSERT_GE(selected, 0);
            list->selectRow(selected);
            ASSERT_EQ(list->getSelectedFile(0).getFileName(), "Demo.rhyvo.json");
            d.nameField().selectAll();
            pumpMessages();
            const auto image = snapshot(v);
            writeReviewPng(image, "file-dialog-" + theme + "-" + code);

            // Where each text lies in the view, as the look lays the rows out.
            const auto inView = [&](juce::Component& c, juce::Rectangle<int> area) { return v.getLocalArea(&c, area); };
            struct Text
            {
                std::string what;
                juce::Rectangle<int> area;
            };
            std::vector<Text> texts{
                {"title", d.panelBounds().withHeight(44).reduced(16, 8)},
                {"name field", inView(d.nameField(), d.nameField().getLocalBounds().reduced(4, 6))},
                {"Save", inView(d.actionButton, d.actionButton.getLocalBounds().reduced(6, 6))},
                {"Cancel", inView(d.cancelButton, d.cancelButton.getLocalBounds().reduced(6, 6))},
                {"New Folder", inView(d.newFolderButton, d.newFolderButton.getLocalBounds().reduced(6, 6))},
            };
            if (auto* label = nameLabelOf(d))
                texts.push_back({"name's label", inView(*label, label->getLocalBounds())});
            for (auto* child : d.browser.getChildren())
                if (auto* box = dynamic_cast<juce::ComboBox*>(child))
                    texts.push_back({"folder box",
                                     inView(*box, box->getLocalBounds().reduced(6, 6).withTrimmedRight(30))});
            for (int row = 0; row < list->getModel()->getNumRows(); ++row)
            {
                const auto bounds = inView(*list, list->getRowPosition(row, true)).reduced(8, 2);
                if (!v.getLocalArea(list, list->getLocalBounds()).contains(bounds))
                    continue;
                const std::string which = row == selected ? "selected row's " : "row " + std::to_string(row) + "'s ";
                texts.push_back({which + "name", bounds.withTrimmedLeft(28).withTrimmedRight(252)});
                if (bounds.getWidth() > 420 && !contents.getFile(row).isDirectory())
                {
                    texts.push_back({which + "date", bounds.withTrimmedLeft(bounds.getWidth() - 150)});
                    texts.push_back({which + "size",
                                     bounds.withTrimmedRight(150).withTrimmedLeft(bounds.getWidth() - 240)});
                }
            }
            for (const auto& text : texts)
                EXPECT_GE(inkContrast(image, text.area), 4.5) << text.what << " " << text.area.toString();

            if (theme == "console" && std::string(code) == "en")
                for (const float scale : {0.75f, 2.0f})
                    writeReviewPng(v.createComponentSnapshot(v.getLocalBounds(), true, scale),
                                   "file-dialog-console-en-" + std::to_string(juce::roundToInt(scale * 100)));
            view->removeFromDesktop();
            view.reset();
        }
}

// The editor may close while the dialog waits: the dialog goes with the view,
// and no answer reaches it.
TEST_F(FileDialogTest, ClosesWithTheView)
{
    auto& v = shownView();
    v.openProject();
    auto& d = shownDialog();
    EXPECT_EQ(d.getName(), "Open project");
    const double tempo = session().song.bpm;

    view->removeFromDesktop();
    view.reset();
    pumpMessages();
    EXPECT_EQ(session().song.bpm, tempo);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
}

} // namespace
} // namespace rv::test
