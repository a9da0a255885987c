// The main view in a real window: the focus taken once on the first tick
// after showing, the header's text fields and the keys they pass on, clicks
// that take the focus back, the About label, and the history and takes
// popups as they open (pictures for review).
#include "ui/x/ShownViewFixture.h"

#include "plugin/RhyvoEditor.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace {

const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);

using FocusTest = rv::test::ShownViewTest;

// Guards the first focus: the shortcuts work without a first click, yet a
// field the user went into is not robbed on a later tick.
TEST_F(FocusTest, FocusGrabbedOnceOnTheFirstTickAfterShowing)
{
    view->timerCallback();
    EXPECT_FALSE(view->focusGrabbed) << "not showing yet";
    ASSERT_TRUE(show());
    view->timerCallback();
    EXPECT_TRUE(view->focusGrabbed);
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->hasKeyboardFocus(false); }));

    ASSERT_TRUE(focusOn(view->seedField));
    view->timerCallback();
    rv::test::pumpMessages();
    EXPECT_TRUE(view->seedField.hasKeyboardFocus(true));
}

// Guards typing against the refresh: a field being typed in keeps its text
// while commands refresh the view.
TEST_F(FocusTest, RefreshLeavesAFieldBeingTypedInAlone)
{
    ASSERT_TRUE(show());
    ASSERT_TRUE(focusOn(view->seedField));
    typeText("ab");
    session().setTempo(100.0);
    EXPECT_EQ(view->tempoField.getText(), "100");
    EXPECT_EQ(view->seedField.getText(), "ab");

    ASSERT_TRUE(focusOn(view->tempoField));
    typeText("9");
    session().setTempo(110.0);
    EXPECT_EQ(view->tempoField.getText(), "9");
}

// Guards the undo keys in a text field: with its text unchanged they undo the
// song; once the user typed, they undo the typing.
TEST_F(FocusTest, CtrlZInAFieldUndoesTheSongOnlyWhileUnchanged)
{
    ASSERT_TRUE(show());
    const double first = session().song.bpm;
    session().setTempo(100.0);
    ASSERT_TRUE(focusOn(view->seedField));
    type(juce::KeyPress('z', ctrl, 0));
    rv::test::pumpMessages();
    EXPECT_DOUBLE_EQ(session().song.bpm, first);
    EXPECT_FALSE(view->seedField.hasKeyboardFocus(true));

    session().setTempo(100.0);
    ASSERT_TRUE(focusOn(view->seedField));
    const auto seed = view->seedField.getText();
    typeText("q");
    EXPECT_NE(view->seedField.getText(), seed);
    type(juce::KeyPress('z', ctrl, 0));
    rv::test::pumpMessages();
    EXPECT_EQ(view->seedField.getText(), seed);
    EXPECT_DOUBLE_EQ(session().song.bpm, 100.0);
    EXPECT_TRUE(view->seedField.hasKeyboardFocus(true));
}

// Guards the clicks that take the focus: a click into the tempo field keeps
// it there; a click on the controls panel commits the field and the next
// Space plays.
TEST_F(FocusTest, ClickOnThePanelCommitsTheFieldAndSpacePlays)
{
    ASSERT_TRUE(show());
    view->timerCallback();
    clickAt(centreOf(view->tempoField));
    ASSERT_TRUE(rv::test::pumpUntil([this] { return view->tempoField.hasKeyboardFocus(true); }));
    view->tempoField.editor()->selectAll();
    typeText("98");
    EXPECT_TRUE(view->tempoField.hasKeyboardFocus(true));

    const auto panel = view->knobPanel;
    clickAt({panel.getX() + 4, panel.getBottom() - 4});
    EXPECT_TRUE(rv::test::pumpUntil([this] { return !view->tempoField.hasKeyboardFocus(true); }));
    EXPECT_DOUBLE_EQ(session().song.bpm, 98.0);

    EXPECT_TRUE(type(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(session().playTarget, "song");
}

// Guards the About label: a click opens the About panel and takes the focus.
TEST_F(FocusTest, AboutLabelOpensTheAboutPanel)
{
    ASSERT_TRUE(show());
    int opened = 0;
    view->onAbout = [&opened] { ++opened; };
    ASSERT_TRUE(focusOn(view->seedField));
    clickAt(centreOf(view->aboutLabel));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->hasKeyboardFocus(false); }));
}

// Guards the way to the About panel in the editor as the host shows it: a
// click on "About · Support" opens the panel over the view.
TEST(EditorAbout, ClickOnTheAboutLabelOpensThePanel)
{
    rv::test::useTheme();
    RhyvoProcessor processor;
    RhyvoEditor editor(processor);
    editor.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    editor.setVisible(true);
    ASSERT_TRUE(rv::test::pumpUntil([&] { return editor.isShowing() && editor.getPeer() != nullptr; }));
    auto& label = editor.mainView->aboutLabel;
    ASSERT_TRUE(editor.about == nullptr || !editor.about->isVisible());

    const auto where = editor.getLocalArea(&label, label.getLocalBounds()).getCentre().toFloat();
    rv::test::clickThroughPeer(*editor.getPeer(), where);
    rv::test::pumpMessages();
    ASSERT_NE(editor.about, nullptr);
    EXPECT_TRUE(editor.about->isVisible());
    editor.removeFromDesktop();
}

// The popups as they open under the button and the take counter.
TEST_F(FocusTest, HistoryAndTakesPopupsOpenForReview)
{
    // As the user sees them: in a built-in theme.
    useThemeNamed("console");
    makeView();
    ASSERT_TRUE(show());
    session().keepTake(false);
    session().setTempo(100.0);
    session().keepTake(false);
    for (const char* name : {"Density", "Tempo", "Song seed ZZ", "New take"})
        session().pushUndo(name, false);
    session().undo(2);

    const struct
    {
        std::function<void()> open;
        const char* picture;
    } popups[] = {
        {[this] { view->historyMenu(); }, "main_view_history_popup"},
        {[this] { view->takesMenu(); }, "main_view_takes_popup"},
    };
    for (const auto& popup : popups)
    {
        SCOPED_TRACE(popup.picture);
        const int windows = juce::Desktop::getInstance().getNumComponents();
        popup.open();
        ASSERT_TRUE(rv::test::pumpUntil([&] { return juce::Desktop::getInstance().getNumComponents() > windows; }));
        auto* menu = juce::Desktop::getInstance().getComponent(juce::Desktop::getInstance().getNumComponents() - 1);
        ASSERT_TRUE(rv::test::pumpUntil([&] { return menu->isShowing() && menu->getHeight() > 0; }));
        rv::test::pumpMessages();
        rv::test::writeReviewPng(rv::test::snapshot(*menu), popup.picture);
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE(rv::test::pumpUntil([&] { return juce::Desktop::getInstance().getNumComponents() == windows; }));
    }
}

} // namespace
