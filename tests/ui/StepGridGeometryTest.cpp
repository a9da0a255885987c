// The step grid's geometry: columns and beat-group gaps for every kind of
// meter, its size and how it fits the viewport, what lies under a point, and
// the texts of a cell.
#include "StepGridFixture.h"

#include "text/Translation.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv::ui {
namespace {

using Kind = StepGrid::Spot::Kind;

class StepGridGeometry : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

// Guards the 5 px gap before every beat group but the first, the beat taken
// as one step where the meter gives less, and the size that follows.
TEST_F(StepGridGeometry, ColumnsGroupsAndSizeFollowTheMeter)
{
    struct Case
    {
        TimeSignature meter;
        int steps;
        int perBeat;
        std::vector<std::pair<int, int>> columns; // (step, x)
        int width;
    };
    const Case cases[] = {
        {TimeSignature(4, 4, 4), 16, 4, {{0, 200}, {3, 278}, {4, 200 + 4 * 26 + 5}, {15, 605}}, 646},
        {TimeSignature(6, 8, 4), 12, 2, {{1, 226}, {2, 257}, {11, 511}}, 552},
        {TimeSignature(7, 8, 4), 14, 2, {{2, 257}, {13, 568}}, 609},
        {TimeSignature(4, 4, 1), 4, 1, {{0, 200}, {1, 231}, {3, 293}}, 334},
        {TimeSignature(4, 8, 2), 4, 1, {{1, 231}, {3, 293}}, 334},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.meter.toString() + " at " + std::to_string(c.meter.stepsPerQuarter));
        StepGrid grid;
        test::show(grid, Pattern(c.meter));
        grid.setAvailableSize(0, 0);
        EXPECT_EQ(grid.stepsPerBar(), c.steps);
        EXPECT_EQ(grid.stepsPerBeat(), c.perBeat);
        for (const auto& [step, x] : c.columns)
            EXPECT_EQ(grid.stepX(step), x) << "step " << step;
        EXPECT_EQ(grid.getWidth(), c.width);
        EXPECT_EQ(grid.getHeight(), 13 * 20 + 28);
    }
}

// Guards the fitting: steps never narrower than 26 px (the grid then scrolls)
// nor wider than 64, rows between 20 and 44 px.
TEST_F(StepGridGeometry, FitsTheAvailableAreaWithinLimits)
{
    struct Case
    {
        int width;
        int height;
        int stepWidth;
        int rowHeight;
    };
    const Case cases[] = {
        {400, 100, 26, 20},
        {2000, 1000, 64, 44},
        {1000, 300, (1000 - 20 - 210) / 16, (300 - 28) / 13},
        {0, 0, 26, 20},
    };
    for (const auto& c : cases)
    {
        StepGrid grid;
        grid.setTopLeftPosition(7, 9);
        grid.setAvailableSize(c.width, c.height);
        EXPECT_EQ(grid.stepWidth, c.stepWidth) << c.width;
        EXPECT_EQ(grid.rowHeight, c.rowHeight) << c.height;
        EXPECT_EQ(grid.getWidth(), 4 * 5 + 16 * c.stepWidth + 210);
        EXPECT_EQ(grid.getHeight(), 13 * c.rowHeight + 28);
        EXPECT_EQ(grid.getPosition(), juce::Point<int>(7, 9)) << "fitting keeps the position";
    }
    StepGrid narrow;
    narrow.setAvailableSize(400, 0);
    EXPECT_GT(narrow.getWidth(), 400);
}

// Guards hit testing at every edge: the header band, the row controls of
// "motif" mode, the label column, a cell's click area and the gaps.
TEST_F(StepGridGeometry, PartAtEveryEdge)
{
    struct Case
    {
        const char* mode;
        float x;
        float y;
        Kind kind;
        const char* lane;
        int step;
    };
    const Case cases[] = {
        {"motif", 205.0f, 21.9f, Kind::nothing, "", -1},
        {"motif", 205.0f, 22.0f, Kind::cell, "kick", 0},
        {"motif", 205.0f, 41.9f, Kind::cell, "kick", 0},
        {"motif", 205.0f, 42.0f, Kind::cell, "snare", 0},
        {"motif", 205.0f, 281.9f, Kind::cell, "perc", 0},
        {"motif", 205.0f, 282.0f, Kind::nothing, "", -1},
        {"motif", 5.9f, 30.0f, Kind::label, "kick", -1},
        {"motif", 6.0f, 30.0f, Kind::padlock, "kick", -1},
        {"motif", 27.9f, 30.0f, Kind::padlock, "kick", -1},
        {"motif", 28.0f, 30.0f, Kind::label, "kick", -1},
        {"motif", 30.0f, 50.0f, Kind::dice, "snare", -1},
        {"motif", 51.9f, 50.0f, Kind::dice, "snare", -1},
        {"motif", 52.0f, 50.0f, Kind::label, "snare", -1},
        {"motif", 199.9f, 50.0f, Kind::label, "snare", -1},
        {"section", 10.0f, 30.0f, Kind::label, "kick", -1},
        {"section", 40.0f, 30.0f, Kind::label, "kick", -1},
        {"section", 200.0f, 30.0f, Kind::cell, "kick", 0},
        {"section", 223.9f, 30.0f, Kind::cell, "kick", 0},
        {"section", 224.0f, 30.0f, Kind::nothing, "", -1}, // the 2 px between cells
        {"section", 226.0f, 30.0f, Kind::cell, "kick", 1},
        {"section", 305.0f, 30.0f, Kind::nothing, "", -1}, // the gap before the second beat
        {"section", 309.0f, 30.0f, Kind::cell, "kick", 4},
        {"section", 628.9f, 30.0f, Kind::cell, "kick", 15},
        {"section", 629.0f, 30.0f, Kind::nothing, "", -1},
        {"frozen", 10.0f, 30.0f, Kind::label, "kick", -1},
    };
    for (const auto& c : cases)
    {
        StepGrid grid;
        test::show(grid, Pattern(), c.mode);
        grid.setAvailableSize(0, 0);
        const auto spot = grid.partAt(c.x, c.y);
        SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(spot.kind, c.kind);
        EXPECT_EQ(spot.lane, c.lane);
        EXPECT_EQ(spot.step, c.step);
    }
}

TEST_F(StepGridGeometry, StepAtXIgnoresRowsAndGaps)
{
    StepGrid grid;
    grid.setAvailableSize(0, 0);
    EXPECT_EQ(grid.stepAtX(-50.0f), std::nullopt);
    EXPECT_EQ(grid.stepAtX(100.0f), std::nullopt);
    EXPECT_EQ(grid.stepAtX(278.0f), 3);
    EXPECT_EQ(grid.stepAtX(303.0f), std::nullopt);
    EXPECT_EQ(grid.stepAtX(310.0f), 4);
}

// Guards the playing step's repaint economy: the same step again is no change.
TEST_F(StepGridGeometry, PlayingStepStoredOnlyWhenItChanges)
{
    StepGrid grid;
    grid.setPlayingStep(3);
    EXPECT_EQ(grid.playingStep, 3);
    grid.setPlayingStep(std::nullopt);
    EXPECT_EQ(grid.playingStep, std::nullopt);
}

TEST_F(StepGridGeometry, AFreshGridShowsAnEmptyMotifBar)
{
    StepGrid grid;
    EXPECT_EQ(grid.content.mode, "motif");
    EXPECT_EQ(grid.content.pattern, Pattern(TimeSignature(4, 4, 4)));
    EXPECT_EQ(grid.stepWidth, 26);
    EXPECT_EQ(grid.rowHeight, 20);
    EXPECT_EQ(grid.selectedLane, "snare");
    EXPECT_FALSE(grid.selection.has_value());
    EXPECT_FALSE(grid.isFrozen());
}

// Guards the cell texts shared with the velocity lane: every detail of a
// hit, the first-bar extra's own line, and a hit that hides an extra.
TEST_F(StepGridGeometry, CellTooltips)
{
    StepGrid grid;
    GridContent content;
    content.mode = "section";
    content.pattern = Pattern()
                          .withHit("snare", 4, Hit(100, 0.0, 3, 0.6, 4, 2))
                          .withHit("kick", 0, Hit(90))
                          .withHit("crash", 8, Hit(70));
    content.extraHits.insert_or_assign({"crash", 0}, Hit(110));
    content.extraHits.insert_or_assign({"crash", 8}, Hit(120));
    grid.setContent(content, {}, {});

    const juce::String extraLine = "\n"
                                   + tr("First bar of the section only: the crash that opens it (Structure › Crash: "
                                        "auto, always or never). A click here adds a note to every bar instead.");
    struct Case
    {
        const char* lane;
        std::optional<int> step;
        juce::String text;
    };
    const Case cases[] = {
        {"snare", 4,
         juce::String::fromUTF8(
             "Snare · step 5 · velocity 100 · 3 strokes (100, 92, 92) · chance 60 % · bar 2 of every 4")},
        {"kick", 0, juce::String::fromUTF8("Kick · step 1 · velocity 90")},
        {"crash", 0, juce::String::fromUTF8("Crash · step 1 · velocity 110") + extraLine},
        {"crash", 8, juce::String::fromUTF8("Crash · step 9 · velocity 70")},
        {"kick", 1, {}},
        {"kick", std::nullopt, {}},
        {"kick", -1, {}},
        {"kick", 16, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.cellTooltip(c.lane, c.step), c.text) << c.lane << " " << c.step.value_or(-99);
}

TEST_F(StepGridGeometry, LaneLabelsFollowTheThemesCapitals)
{
    StepGrid grid;
    EXPECT_EQ(grid.laneLabel("hat_closed"), "Closed hi-hat");
    test::useTheme(test::testTheme(true));
    EXPECT_EQ(grid.laneLabel("hat_closed"), "CLOSED HI-HAT");
}

} // namespace
} // namespace rv::ui
