// Every step view at sizes with no room for anything: presses, drags, the
// wheel and painting must send nothing, report nothing and read no memory
// they should not (this file runs under the sanitizers too).
#include "StepGridFixture.h"

#include "ui/views/NotePanel.h"
#include "ui/views/StepStrip.h"
#include "ui/views/VelocityLane.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

using juce::ModifierKeys;

class StepViewsTinySizes : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

void everyGesture(juce::Component& c)
{
    for (const auto at : {juce::Point<float>(0.0f, 0.0f), juce::Point<float>(6.0f, 6.0f),
                          juce::Point<float>(-3.0f, 40.0f), juce::Point<float>(30.0f, 18.0f)})
    {
        test::click(c, at);
        test::click(c, at, juce::ModifierKeys(ModifierKeys::rightButtonModifier));
        test::drag(c, at, at + juce::Point<float>(12.0f, -12.0f));
        test::wheel(c, at, 1.0f);
        test::wheel(c, at, -1.0f);
    }
    test::snapshot(c);
}

TEST_F(StepViewsTinySizes, NothingHappensAtZeroSize)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("snare", 0, Hit(100, 0.0, 3)).withHit("snare", 1, Hit(60)));
    grid.selectedLane = "snare";
    grid.selectCell("snare", 0);
    recorder.selectionChanges = 0;

    VelocityLane lane(grid);
    lane.onMessage = grid.onMessage;
    juce::Viewport viewport;
    StepStrip strip(grid, viewport);
    strip.onMessage = grid.onMessage;
    NotePanel panel(grid);
    panel.onMessage = grid.onMessage;

    for (const auto& [laneWidth, laneHeight] : {std::pair{0, 0}, std::pair{12, 112}, std::pair{7, 0}})
    {
        lane.setSize(laneWidth, laneHeight);
        everyGesture(lane);
    }
    strip.setSize(0, 0);
    everyGesture(strip);
    panel.setSize(0, 0);
    everyGesture(panel);
    everyGesture(panel.bars);
    for (const auto& [barsWidth, barsHeight] : {std::pair{200, 19}, std::pair{0, 50}, std::pair{3, 0}})
    {
        panel.bars.setSize(barsWidth, barsHeight);
        everyGesture(panel.bars);
    }
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_TRUE(recorder.messages.empty());

    // A zero-sized grid still has its fitted geometry: only its paint is empty.
    StepGrid zero;
    zero.setSize(0, 0);
    EXPECT_NO_THROW(test::snapshot(zero));
}

// With a zero-width lane the drag has no step: sizes in between the
// gestures must not matter either.
TEST_F(StepViewsTinySizes, ALaneShrunkDuringADrag)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("snare", 0, Hit(100)));
    grid.selectedLane = "snare";
    VelocityLane lane(grid);
    lane.setSize(400, 112);
    const auto held = juce::ModifierKeys(ModifierKeys::leftButtonModifier);
    lane.mouseDown(test::mouseEvent(lane, {10.0f, 44.0f}, held));
    lane.setSize(10, 112);
    lane.mouseDrag(test::mouseEvent(lane, {10.0f, 100.0f}, held, 1, true));
    lane.mouseUp(test::mouseEvent(lane, {10.0f, 100.0f}, {}, 1, true));
    ASSERT_EQ(recorder.edits.size(), 1u) << "the press before the shrink counts";
    EXPECT_EQ(recorder.edits[0].hit("snare", 0), Hit(127));
}

} // namespace
} // namespace rv::ui
