// Editing the step grid with the mouse: every press by button and modifier,
// the move gesture, the wheel, the row controls, and the callbacks that tell
// the owner about lanes and selection. Every edit must leave as the exact
// pattern, and a gesture that changes nothing must send nothing.
#include "StepGridFixture.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

using test::cellCentre;
using test::mods;
using juce::ModifierKeys;

class StepGridGestures : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

constexpr int altKey = ModifierKeys::altModifier;
constexpr int ctrlKey = ModifierKeys::ctrlModifier;
constexpr int right = ModifierKeys::rightButtonModifier;
constexpr int middle = ModifierKeys::middleButtonModifier;

Hit chanceHit(double chance)
{
    return Hit(96, 0.0, 1, chance);
}

// One press and release at the cell with the given buttons and keys.
void press(StepGrid& grid, const std::string& lane, int step, int flags)
{
    const auto at = cellCentre(grid, lane, step);
    const bool button = (flags & (right | middle)) != 0;
    grid.mouseDown(test::mouseEvent(grid, at, mods(button ? flags : flags | ModifierKeys::leftButtonModifier)));
    grid.mouseUp(test::mouseEvent(grid, at, mods(flags & ~(right | middle))));
}

// Guards the press table: Alt before Ctrl, right before nothing, each cycle's
// thresholds, and what each press puts on an empty cell.
TEST_F(StepGridGestures, EveryPressOnAHitAndOnAnEmptyCell)
{
    struct Case
    {
        const char* name;
        int flags;
        std::optional<Hit> before;
        std::optional<Hit> after; // nothing sent when equal to before
    };
    const Case cases[] = {
        {"altKey 1", altKey, chanceHit(1.0), chanceHit(0.75)},
        {"altKey 0.75", altKey, chanceHit(0.75), chanceHit(0.5)},
        {"altKey 0.5", altKey, chanceHit(0.5), chanceHit(0.25)},
        {"altKey 0.25", altKey, chanceHit(0.25), chanceHit(1.0)},
        {"altKey 0.6", altKey, chanceHit(0.6), chanceHit(0.5)},
        {"altKey 0.3", altKey, chanceHit(0.3), chanceHit(0.25)},
        {"altKey 0.2", altKey, chanceHit(0.2), chanceHit(1.0)},
        {"altKey before ctrlKey", altKey | ctrlKey, chanceHit(1.0), chanceHit(0.75)},
        {"altKey empty", altKey, std::nullopt, chanceHit(0.75)},
        {"ctrlKey 1", ctrlKey, Hit(80), Hit(80, 0.0, 2)},
        {"ctrlKey 2", ctrlKey, Hit(80, 0.0, 2), Hit(80, 0.0, 3)},
        {"ctrlKey 3", ctrlKey, Hit(80, 0.0, 3, 1.0, 1, 1, {90, 70}), Hit(80, 0.0, 4, 1.0, 1, 1, {90, 70, 70})},
        {"ctrlKey 4 drops levels", ctrlKey, Hit(80, 0.0, 4, 1.0, 1, 1, {90, 80, 70}), Hit(80)},
        {"ctrlKey empty", ctrlKey, std::nullopt, Hit(96, 0.0, 2)},
        {"right 38", right, Hit(38), Hit(96)},
        {"right 96", right, Hit(96), Hit(118)},
        {"right 118", right, Hit(118), Hit(38)},
        {"right 49", right, Hit(49), Hit(96)},
        {"right 50", right, Hit(50), Hit(118)},
        {"right 99", right, Hit(99), Hit(118)},
        {"right 100", right, Hit(100), Hit(38)},
        {"right keeps the rest", right, Hit(40, 0.1, 2, 0.5, 2, 1), Hit(96, 0.1, 2, 0.5, 2, 1)},
        {"right with altKey", right | altKey, Hit(96), Hit(118)},
        {"right empty", right, std::nullopt, Hit(118)},
        {"left empty", 0, std::nullopt, Hit(96)},
        {"left on a hit only selects", 0, Hit(70), Hit(70)},
        {"middle on a hit", middle, Hit(70), Hit(70)},
        {"middle empty", middle, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StepGrid grid;
        test::GridRecorder recorder(grid);
        const Pattern before = Pattern().withHit("kick", 0, Hit(100)).withHit("tom_mid", 6, c.before);
        test::show(grid, before);
        press(grid, "tom_mid", 6, c.flags);
        if (c.after == c.before)
            EXPECT_TRUE(recorder.edits.empty());
        else
        {
            ASSERT_EQ(recorder.edits.size(), 1u);
            EXPECT_EQ(recorder.edits[0], before.withHit("tom_mid", 6, c.after));
        }
        EXPECT_EQ(grid.selection, GridCell("tom_mid", 6)) << "every press selects its cell";
        EXPECT_EQ(grid.content.pattern, before) << "the grid waits for its owner";
    }
}

// Guards the cycles run press after press, each edit shown again by the owner.
TEST_F(StepGridGestures, CyclesReturnToTheirStart)
{
    struct Case
    {
        int flags;
        Hit start;
        std::vector<Hit> steps;
    };
    const Case cases[] = {
        {altKey, chanceHit(1.0), {chanceHit(0.75), chanceHit(0.5), chanceHit(0.25), chanceHit(1.0)}},
        {ctrlKey, Hit(90), {Hit(90, 0.0, 2), Hit(90, 0.0, 3), Hit(90, 0.0, 4), Hit(90)}},
        {right, Hit(38), {Hit(96), Hit(118), Hit(38)}},
    };
    for (const auto& c : cases)
    {
        StepGrid grid;
        test::GridRecorder recorder(grid);
        test::show(grid, Pattern().withHit("snare", 4, c.start));
        for (const auto& expected : c.steps)
        {
            press(grid, "snare", 4, c.flags);
            ASSERT_FALSE(recorder.edits.empty());
            EXPECT_EQ(recorder.edits.back().hit("snare", 4), expected);
            grid.setPattern(recorder.edits.back());
        }
        EXPECT_EQ(recorder.edits.size(), c.steps.size());
    }
}

// Guards the click on a hit: the first click selects, the second removes.
TEST_F(StepGridGestures, PressAndReleaseSelectsThenRemoves)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const Pattern pattern = Pattern().withHit("snare", 4, Hit(100)).withHit("kick", 0, Hit(110));
    test::show(grid, pattern);

    press(grid, "snare", 4, 0);
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(grid.selection, GridCell("snare", 4));
    EXPECT_EQ(recorder.selectionChanges, 1);

    press(grid, "snare", 4, 0);
    ASSERT_EQ(recorder.edits.size(), 1u);
    EXPECT_EQ(recorder.edits[0], pattern.withHit("snare", 4, std::nullopt));
    EXPECT_EQ(recorder.selectionChanges, 1) << "pressing the selected cell selects nothing anew";
}

// Drags a hit from one cell to another with the left button.
void dragCell(StepGrid& grid, GridCell from, std::vector<GridCell> through)
{
    const auto start = cellCentre(grid, from.first, from.second);
    const auto held = mods(ModifierKeys::leftButtonModifier);
    grid.mouseDown(test::mouseEvent(grid, start, held));
    for (const auto& cell : through)
        grid.mouseDrag(test::mouseEvent(grid, cellCentre(grid, cell.first, cell.second), held, 1, true));
    const auto& last = through.empty() ? from : through.back();
    grid.mouseUp(test::mouseEvent(grid, cellCentre(grid, last.first, last.second), {}, 1, true));
}

// Guards the move gesture: onto an empty cell, onto a hit (replaced), into
// another row (the lane follows), and back onto the source (nothing at all).
TEST_F(StepGridGestures, DraggingAHitMovesIt)
{
    const Hit moving(101, 0.0, 2, 0.5);
    const Pattern
        pattern = Pattern().withHit("snare", 4, moving).withHit("snare", 12, Hit(60)).withHit("kick", 0, Hit(110));
    struct Case
    {
        const char* name;
        std::vector<GridCell> through;
        std::optional<Pattern> edit;
        GridCell selected;
        int laneChanges;
    };
    const Case cases[] = {
        {"empty cell",
         {{"snare", 6}, {"snare", 8}},
         pattern.withHit("snare", 4, std::nullopt).withHit("snare", 8, moving),
         {"snare", 8},
         0},
        {"occupied cell",
         {{"snare", 12}},
         pattern.withHit("snare", 4, std::nullopt).withHit("snare", 12, moving),
         {"snare", 12},
         0},
        {"other row", {{"clap", 4}}, pattern.withHit("snare", 4, std::nullopt).withHit("clap", 4, moving), {"clap", 4}, 1},
        {"back to the source", {{"snare", 6}, {"snare", 4}}, std::nullopt, {"snare", 4}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StepGrid grid;
        test::GridRecorder recorder(grid);
        test::show(grid, pattern);
        grid.selectCell("snare", 4); // a release on the source would remove the hit
        recorder.laneChanges = 0;
        dragCell(grid, {"snare", 4}, c.through);
        if (c.edit)
        {
            ASSERT_EQ(recorder.edits.size(), 1u);
            EXPECT_EQ(recorder.edits[0], *c.edit);
        }
        else
            EXPECT_TRUE(recorder.edits.empty());
        EXPECT_EQ(grid.selection, c.selected);
        EXPECT_EQ(recorder.laneChanges, c.laneChanges);
        EXPECT_EQ(grid.content.pattern, pattern) << "the preview is gone after the release";
        EXPECT_FALSE(grid.drag.has_value());
    }
}

// Guards the preview: while the button is down the grid shows the move, and
// the session hears nothing of it.
TEST_F(StepGridGestures, TheMoveIsShownLiveAndCommittedOnlyAtTheRelease)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const Pattern pattern = Pattern().withHit("snare", 4, Hit(100));
    test::show(grid, pattern);
    const auto held = mods(ModifierKeys::leftButtonModifier);
    grid.mouseDown(test::mouseEvent(grid, cellCentre(grid, "snare", 4), held));
    ASSERT_TRUE(grid.drag.has_value());
    grid.mouseDrag(test::mouseEvent(grid, cellCentre(grid, "snare", 9), held, 1, true));
    EXPECT_EQ(grid.content.pattern, pattern.withHit("snare", 4, std::nullopt).withHit("snare", 9, Hit(100)));
    EXPECT_TRUE(grid.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::DraggingHandCursor));
    grid.mouseDrag(test::mouseEvent(grid, {100.0f, 5.0f}, held, 1, true)); // the header: no target
    EXPECT_EQ(grid.content.pattern, pattern);
    EXPECT_FALSE(grid.drag->target.has_value());
    EXPECT_TRUE(recorder.edits.empty());
    grid.mouseUp(test::mouseEvent(grid, {100.0f, 5.0f}, {}, 1, true));
    EXPECT_TRUE(recorder.edits.empty()) << "a hit that was not selected is only selected";
    EXPECT_TRUE(grid.getMouseCursor() == juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

// Guards the wheel: 4 a notch, clamped to 1..127, and passed on to the
// parent (the viewport scrolls) where there is no hit.
TEST_F(StepGridGestures, TheWheelTurnsVelocitiesOrScrolls)
{
    struct Parent : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    };
    struct Case
    {
        const char* lane;
        int step;
        float delta;
        std::optional<int> velocity; // the new velocity, or passed on
    };
    const Case cases[] = {
        {"snare", 4, 1.0f, 127}, {"snare", 4, -1.0f, 121},        {"kick", 2, -1.0f, 1},
        {"kick", 2, 1.0f, 7},    {"kick", 3, 1.0f, std::nullopt},
    };
    for (const auto& c : cases)
    {
        Parent parent;
        StepGrid grid;
        parent.addAndMakeVisible(grid);
        test::GridRecorder recorder(grid);
        const Pattern pattern = Pattern().withHit("snare", 4, Hit(125)).withHit("kick", 2, Hit(3));
        test::show(grid, pattern);
        test::wheel(grid, cellCentre(grid, c.lane, c.step), c.delta);
        if (c.velocity)
        {
            ASSERT_EQ(recorder.edits.size(), 1u);
            EXPECT_EQ(recorder.edits[0].hit(c.lane, c.step), Hit(*c.velocity));
            EXPECT_EQ(parent.wheels, 0);
        }
        else
        {
            EXPECT_TRUE(recorder.edits.empty());
            EXPECT_EQ(parent.wheels, 1);
        }
    }
    // At the limit already: nothing to send; over a label: passed on.
    Parent parent;
    StepGrid grid;
    parent.addAndMakeVisible(grid);
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("snare", 4, Hit(127)));
    test::wheel(grid, cellCentre(grid, "snare", 4), 1.0f);
    test::wheel(grid, {100.0f, 50.0f}, 1.0f);
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(parent.wheels, 1);
}

// Guards "frozen": a bar of a frozen section can be inspected, never changed.
TEST_F(StepGridGestures, FrozenCommitsNothing)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const Pattern pattern = Pattern().withHit("snare", 4, Hit(100));
    test::show(grid, pattern, "frozen");
    ASSERT_TRUE(grid.isFrozen());
    for (const int flags : {0, altKey, ctrlKey, right})
    {
        press(grid, "snare", 4, flags);
        press(grid, "kick", 2, flags);
    }
    dragCell(grid, {"snare", 4}, {{"snare", 8}});
    EXPECT_FALSE(grid.drag.has_value());
    test::wheel(grid, cellCentre(grid, "snare", 4), 1.0f);
    grid.setHit("kick", 1, Hit(50));
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(grid.selection, GridCell("snare", 4)) << "cells are still selected, hits not moved";
}

// Guards the row controls of "motif" mode: a padlock always answers, a dice
// only when the style can draw the lane and the lane is not locked.
TEST_F(StepGridGestures, PadlockAndDice)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    GridContent content; // "motif"
    grid.setContent(content, {"snare"}, {"kick", "snare"});
    auto rowY = [&](const std::string& lane) {
        return static_cast<float>(StepGrid::headerHeight + laneIndex(lane) * grid.rowHeight + 10);
    };
    test::click(grid, {10.0f, rowY("kick")});
    test::click(grid, {10.0f, rowY("snare")});
    test::click(grid, {10.0f, rowY("clap")}, mods(right));
    test::click(grid, {40.0f, rowY("kick")});
    test::click(grid, {40.0f, rowY("snare")}); // locked
    test::click(grid, {40.0f, rowY("clap")});  // not drawn by the style
    test::click(grid, {40.0f, rowY("kick")}, mods(right));
    EXPECT_EQ(recorder.locks, (std::vector<std::string>{"kick", "snare"}));
    EXPECT_EQ(recorder.dice, (std::vector<std::string>{"kick"}));
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(recorder.laneChanges, 0) << "the row controls leave the lane alone";
    EXPECT_EQ(grid.selectedLane, "snare");
}

// Guards the two callbacks: a label press changes the lane but not the
// selection (the note panel keeps its cell); a cell press changes both.
TEST_F(StepGridGestures, LaneAndSelectionCallbacks)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("kick", 0, Hit(100)));
    grid.selectCell("snare", 3);
    recorder.selectionChanges = 0;

    test::click(grid, {100.0f, cellCentre(grid, "kick", 0).y});
    EXPECT_EQ(grid.selectedLane, "kick");
    EXPECT_EQ(recorder.laneChanges, 1);
    EXPECT_EQ(recorder.selectionChanges, 0);
    EXPECT_EQ(grid.selection, GridCell("snare", 3));

    test::click(grid, {100.0f, cellCentre(grid, "kick", 0).y}); // the same lane again
    EXPECT_EQ(recorder.laneChanges, 1);

    press(grid, "clap", 5, 0);
    EXPECT_EQ(grid.selectedLane, "clap");
    EXPECT_EQ(recorder.laneChanges, 2);
    EXPECT_EQ(recorder.selectionChanges, 1);

    grid.selectCell("clap", 5); // selecting the same cell again still reports
    EXPECT_EQ(recorder.laneChanges, 2);
    EXPECT_EQ(recorder.selectionChanges, 2);
}

// Guards presses that hit nothing: the header, a gap, right of the last column.
TEST_F(StepGridGestures, PressesOutsideTheCellsChangeNothing)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("kick", 0, Hit(100)));
    grid.setAvailableSize(0, 0);
    const float y = cellCentre(grid, "kick", 0).y;
    for (const auto at : {juce::Point<float>(210.0f, 10.0f), juce::Point<float>(305.0f, y),
                          juce::Point<float>(224.5f, y), juce::Point<float>(640.0f, y)})
        for (const int flags : {0, altKey, ctrlKey, right})
            test::click(grid, at, mods(flags));
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(recorder.laneChanges, 0);
    EXPECT_EQ(recorder.selectionChanges, 0);
    EXPECT_FALSE(grid.selection.has_value());
}

// Guards the one guard of the entry points: an invalid meter never reaches JUCE.
TEST_F(StepGridGestures, AnInvalidMeterIsReportedNotThrown)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("kick", 0, Hit(100)));
    Pattern broken;
    broken.meter.denominator = 0;
    grid.setPattern(broken);
    EXPECT_NO_THROW(test::click(grid, {230.0f, 30.0f}));
    EXPECT_NO_THROW(test::wheel(grid, {230.0f, 30.0f}, 1.0f));
    EXPECT_NO_THROW(test::snapshot(grid));
    EXPECT_TRUE(recorder.edits.empty());
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_TRUE(recorder.messages[0].startsWith("Error: ")) << recorder.messages[0];
}

} // namespace
} // namespace rv::ui
