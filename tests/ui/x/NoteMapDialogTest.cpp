// The note-map window's name dialog in a real window: Return saves under the
// typed name, Escape cancels, and the dialog goes with the window when the
// window is deleted while it waits, answering nothing.
#include "ui/NoteMapFixture.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

class NoteMapDialogTest : public test::NoteMapTest
{
protected:
    juce::Component window;

    void SetUp() override
    {
        NoteMapTest::SetUp();
        window.setSize(1040, 840);
        open(map("gm"), window.getWidth(), window.getHeight());
        window.addAndMakeVisible(*panel);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
    }

    void TearDown() override
    {
        // A dialog a failed test left open must not outlive the look it is drawn with.
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState(0);
        dialogGone();
        if (panel != nullptr)
            window.removeChildComponent(panel.get());
        window.removeFromDesktop();
    }

    // "Save as…" clicked; the dialog it shows, once its name field has the focus.
    juce::AlertWindow* showDialog()
    {
        press(panel->saveButton());
        auto* dialog = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
        if (dialog == nullptr)
            return nullptr;
        auto* name = dialog->getTextEditor("text");
        if (name == nullptr || !test::pumpUntil([name] { return name->hasKeyboardFocus(false); }))
            return nullptr;
        return dialog;
    }

    // Keys as the window system delivers them to the dialog.
    static void type(juce::AlertWindow& dialog, const juce::KeyPress& key) { dialog.getPeer()->handleKeyPress(key); }

    static void typeText(juce::AlertWindow& dialog, const juce::String& text)
    {
        for (const auto c : text)
            type(dialog, juce::KeyPress(static_cast<int>(c), {}, c));
    }

    static bool dialogGone()
    {
        return test::pumpUntil([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
    }
};

TEST_F(NoteMapDialogTest, ReturnSavesUnderTheTypedName)
{
    auto* dialog = showDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "Save the note map");
    typeText(*dialog, "Studio kit");
    type(*dialog, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(test::pumpUntil([this] { return !closed.empty(); }));
    EXPECT_EQ(closed, std::vector<std::string>{"user_studio_kit"});
    EXPECT_TRUE(userFolder.getChildFile("mappings/user_studio_kit.json").existsAsFile());
    EXPECT_TRUE(dialogGone());
}

TEST_F(NoteMapDialogTest, EscapeCancels)
{
    auto* dialog = showDialog();
    ASSERT_NE(dialog, nullptr);
    typeText(*dialog, "Studio kit");
    type(*dialog, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(dialogGone());
    test::pumpMessages();
    EXPECT_TRUE(closed.empty());
    EXPECT_FALSE(userFolder.getChildFile("mappings").exists());
    press(row("kick").learn);
    EXPECT_TRUE(panel->isTimerRunning()) << "the window still listens";
}

// The editor may close (and delete the window) while the dialog waits: the
// dialog, inside the window, goes with it; left open, it would block every
// window of the program.
TEST_F(NoteMapDialogTest, TheDialogGoesWithTheWindow)
{
    auto* dialog = showDialog();
    ASSERT_NE(dialog, nullptr);
    typeText(*dialog, "Studio kit");
    window.removeChildComponent(panel.get());
    panel.reset();
    EXPECT_TRUE(dialogGone());
    test::pumpMessages();
    EXPECT_TRUE(closed.empty());
    EXPECT_FALSE(userFolder.getChildFile("mappings").exists());
}

// The dialog as the user sees it in every built-in theme, for a person to
// look at: <build>/review/notemap-dialog-<theme>.png.
TEST_F(NoteMapDialogTest, OnePicturePerTheme)
{
    for (const auto& theme : listThemes(library))
    {
        test::useTheme(loadTheme(library, theme));
        auto* dialog = showDialog();
        ASSERT_NE(dialog, nullptr) << theme;
        typeText(*dialog, "Studio kit");
        EXPECT_TRUE(test::writeReviewPng(test::snapshot(*dialog), "notemap-dialog-" + theme).existsAsFile());
        type(*dialog, juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_TRUE(dialogGone()) << theme;
    }
    test::useTheme();
}

} // namespace
} // namespace rv::ui
