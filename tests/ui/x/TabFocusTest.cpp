// The keys after a click on a tab: the view keeps them, so a shortcut typed
// next acts on the song instead of going into the first field or button of
// the tab just shown.
#include "ui/x/ShownViewFixture.h"

#include "ui/views/SongTab.h"
#include "ui/views/StructureTab.h"

#include <gtest/gtest.h>

namespace {

class TabFocusTest : public rv::test::ShownViewTest
{
protected:
    void clickTab(int index)
    {
        auto& button = *view->tabs.getTabbedButtonBar().getTabButton(index);
        clickAt(centreOf(button));
        ASSERT_TRUE(rv::test::pumpUntil([this, index] { return view->tabs.getCurrentTabIndex() == index; }));
    }
};

// Guards the Structure tab: its "Song name" field took the keys, so Backspace
// renamed the song and Space typed a blank instead of playing.
TEST_F(TabFocusTest, AfterAStructureTabClickTheKeysActOnTheSong)
{
    ASSERT_TRUE(show());
    view->timerCallback();
    const auto name = session().song.title;
    clickTab(1);
    EXPECT_TRUE(view->hasKeyboardFocus(false));
    EXPECT_FALSE(view->structureTab->songName.hasKeyboardFocus(true));

    type(juce::KeyPress(juce::KeyPress::backspaceKey));
    EXPECT_TRUE(type(juce::KeyPress(juce::KeyPress::spaceKey)));
    EXPECT_EQ(session().playTarget, "song");
    // A click elsewhere would commit a renamed field as an undo step.
    clickAt({view->knobPanel.getX() + 4, view->knobPanel.getBottom() - 4});
    EXPECT_EQ(session().song.title, name);

    // The field still takes the keys once the user clicks into it.
    clickAt(centreOf(view->structureTab->songName));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->structureTab->songName.hasKeyboardFocus(true); }));
}

// Guards the Song tab: the previous-section button took the keys, so Return
// stepped the selected section back.
TEST_F(TabFocusTest, AfterASongTabClickReturnMovesNoSection)
{
    ASSERT_TRUE(show());
    view->timerCallback();
    clickTab(1);
    session().selectSection(2);
    clickTab(0);
    EXPECT_TRUE(view->hasKeyboardFocus(false));
    EXPECT_FALSE(view->songTab->previousSection.hasKeyboardFocus(false));

    type(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(session().selectedSection.has_value());
    EXPECT_EQ(*session().selectedSection, 2);
}

} // namespace
