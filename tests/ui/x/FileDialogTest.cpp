// JUCE's own file dialog, as the main view opens it on a system without a
// dialog program of its own: a window of the desktop that starts on the song
// title in the last folder, saves where the user chooses, and closes without
// a call when the view goes first.
#include "support/MainViewFixture.h"
#include "support/TestFolders.h"

namespace rv::test {
namespace {

class FileDialogTest : public MainViewTest
{
protected:
    juce::File folder;

    void SetUp() override
    {
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "this system has a dialog program: the file dialog is not JUCE's";
        MainViewTest::SetUp();
        folder = freshFolder("dialogs");
    }

    void TearDown() override
    {
        // A dialog a failed test left open must not outlive the look it is drawn with.
        if (auto* dialog = findDialog())
            dialog->exitModalState(0);
        MainViewTest::TearDown();
        pumpMessages();
    }

    static juce::FileChooserDialogBox* findDialog()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i)))
                return dialog;
        return nullptr;
    }

    static juce::FileChooserDialogBox* shownDialog()
    {
        juce::FileChooserDialogBox* dialog = nullptr;
        pumpUntil([&] {
            dialog = findDialog();
            return dialog != nullptr && dialog->isShowing();
        });
        return dialog;
    }

    template <typename Child>
    static Child* findChild(juce::Component& root, const std::function<bool(Child&)>& match)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* found = dynamic_cast<Child*>(child); found != nullptr && match(*found))
                return found;
            if (auto* deeper = findChild(*child, match))
                return deeper;
        }
        return nullptr;
    }
};

TEST_F(FileDialogTest, SavesAProjectWhereTheUserChooses)
{
    ASSERT_TRUE(folder.getChildFile("Takes").createDirectory());
    ASSERT_TRUE(folder.getChildFile("Demo.rhyvo.json").replaceWithText("{}"));
    ASSERT_TRUE(folder.getChildFile("notes.txt").replaceWithText("not shown"));
    auto& v = makeView();
    v.lastFolder = folder;
    session().song.title = "Night drive";
    v.saveProject("Night drive");

    auto* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "Save project");
    auto* browser = findChild<juce::FileBrowserComponent>(*dialog, [](auto&) { return true; });
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isSaveMode());
    EXPECT_EQ(browser->getRoot(), folder);
    const juce::File start = folder.getChildFile("Night drive.rhyvo.json");
    EXPECT_EQ(browser->getSelectedFile(0), start);
    // The folder is read on a thread of JUCE's: the subfolder and the project, not the text file.
    auto* list = findChild<juce::ListBox>(*dialog, [](auto&) { return true; });
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(pumpUntil([list] { return list->getModel()->getNumRows() == 2; }));
    writeReviewPng(snapshot(*dialog), "file-dialog-save-project");

    auto* save = findChild<juce::TextButton>(*dialog, [](auto& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    click(*save, save->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE(pumpUntil([&] { return start.existsAsFile(); }));
    EXPECT_EQ(status(), "Project saved: " + start.getFullPathName());
    EXPECT_EQ(v.lastFolder, folder);
    EXPECT_TRUE(pumpUntil([] { return findDialog() == nullptr || !findDialog()->isShowing(); }));
}

// Guards: the Save dialog opens with the keyboard in its name field, so a
// name typed at once and Return save under that name in the dialog's folder
// (not under the home folder).
TEST_F(FileDialogTest, SaveDialogTakesATypedNameAndReturn)
{
    auto& v = makeView();
    v.lastFolder = folder;
    v.saveProject("Night drive");
    auto* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    auto* browser = findChild<juce::FileBrowserComponent>(*dialog, [](auto&) { return true; });
    ASSERT_NE(browser, nullptr);
    auto* field = findChild<juce::TextEditor>(*browser, [](auto&) { return true; });
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(pumpUntil([field] { return field->hasKeyboardFocus(false); }));
    EXPECT_EQ(field->getHighlightedText(), field->getText()); // typing replaces the start name

    for (const char c : juce::String("Beat"))
        pressKey(*field, c, {}, c);
    pressKey(*field, juce::KeyPress::returnKey);
    const juce::File saved = folder.getChildFile("Beat.rhyvo.json");
    ASSERT_TRUE(pumpUntil([&] { return saved.existsAsFile(); }));
    EXPECT_FALSE(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Beat.rhyvo.json").exists());
}

// The editor may close while the dialog waits: the dialog goes with the view,
// and no answer reaches it.
TEST_F(FileDialogTest, ClosesWithTheView)
{
    auto& v = makeView();
    v.lastFolder = folder;
    v.openProject();
    auto* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "Open project");
    const double tempo = session().song.bpm;

    view.reset();
    EXPECT_TRUE(pumpUntil([] { return findDialog() == nullptr; }));
    pumpMessages();
    EXPECT_EQ(session().song.bpm, tempo);
}

} // namespace
} // namespace rv::test
