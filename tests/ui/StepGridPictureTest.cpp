// The step grid kept as a picture between paints: at every scale, after every
// change of what it shows, of the theme or of the language, it shows what a
// grid painted anew shows; and a toggled step or a moved playhead repaints
// only its own place.
#include "SongTabFixture.h"
#include "support/EditorFixture.h"
#include "ui/views/SongTab.h"
#include "StepGridFixture.h"
#include "support/PaintedScreen.h"

#include "model/Library.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <functional>

namespace rv::ui {
namespace {

// A grid showing every mark a grid has: row controls, edited cells, an extra
// hit, the fill zone, the selection and the playing step.
void dress(StepGrid& grid, const std::string& mode)
{
    GridContent content;
    content.mode = mode;
    content.pattern = test::busyBar();
    content.editedCells = {{"kick", 3}, {"tom_low", 9}};
    content.extraHits = {{{"crash", 8}, Hit(100)}};
    content.fillStartStep = 12;
    grid.setAvailableSize(1000, 400);
    grid.setContent(content, {"snare"}, {"kick", "snare", "hat_closed"});
    grid.selectCell("hat_closed", 2);
    grid.setPlayingStep(5);
}

juce::Image paintedAt(StepGrid& grid, float scale)
{
    return grid.createComponentSnapshot(grid.getLocalBounds(), true, scale);
}

// A grid made anew in the state of `grid`, so its one paint draws everything.
juce::Image paintedAnew(const StepGrid& grid, float scale)
{
    StepGrid fresh;
    fresh.setAvailableSize(grid.availableWidth, grid.availableHeight);
    fresh.setContent(grid.content, grid.lockedLanes, grid.regenLanes);
    fresh.selectedLane = grid.selectedLane;
    fresh.selection = grid.selection;
    fresh.playingStep = grid.playingStep;
    return paintedAt(fresh, scale);
}

class StepGridPicture : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
    void TearDown() override
    {
        setLanguage(test::builtinLibrary(), "en");
        test::useTheme();
    }
};

// Guards the kept picture against the shapes: at every scale, in a light and
// a dark theme, in both cell styles, in the two modes, the picture a paint
// builds and the one a later paint copies give the pixels of a grid painted
// anew, and off the physical scale of 1 (where the cells come from pictures
// of their own) the pixels of the shapes drawn directly.
TEST_F(StepGridPicture, KeptPictureShowsWhatAFreshPaintShows)
{
    for (const char* themeName : {"hardware", "console", "night"})
        for (const char* mode : {"motif", "section"})
        {
            test::useTheme(loadTheme(test::builtinLibrary(), themeName));
            StepGrid grid;
            dress(grid, mode);
            for (const float scale : {1.0f, 1.5f, 2.0f})
            {
                SCOPED_TRACE(std::string(themeName) + " " + mode + " at " + std::to_string(scale));
                const auto built = paintedAt(grid, scale);
                const auto kept = paintedAt(grid, scale);
                const auto anew = paintedAnew(grid, scale);
                auto difference = test::differentPixels(built, anew);
                EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
                difference = test::differentPixels(kept, anew);
                EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
                if (scale != 1.0f)
                {
                    grid.cachedPictures = false;
                    difference = test::differentPixels(kept, paintedAt(grid, scale));
                    grid.cachedPictures = true;
                    EXPECT_EQ(difference.count, 0) << "against the shapes " << difference.bounds.toString();
                }
            }
        }
}

// Guards the picture from going stale: after each change, one after the
// other on one grid, a repaint of the changed area (drawn directly, the
// picture left behind) and then a whole paint (the picture brought up to
// date) show what a grid painted anew shows. Changes of cells, the selection
// and the playing step redraw only their place; the rest redraw it all.
TEST_F(StepGridPicture, EveryChangeShowsAtTheNextPaint)
{
    struct Change
    {
        const char* name;
        std::function<void(StepGrid&)> apply;
        float scale;
    };
    auto withContent = [](StepGrid& grid, const std::function<void(GridContent&)>& edit) {
        GridContent content = grid.content;
        edit(content);
        grid.setContent(content, grid.lockedLanes, grid.regenLanes);
    };
    auto setHit = [&](const std::string& lane, int step, std::optional<Hit> hit) {
        return [=](StepGrid& grid) {
            withContent(grid, [&](GridContent& c) { c.pattern = c.pattern.withHit(lane, step, hit); });
        };
    };
    const std::vector<Change> changes{
        {"a hit added in an empty lane", setHit("tom_high", 7, Hit(90)), 2.0f},
        {"a hit made an accent", setHit("kick", 0, Hit(60)), 2.0f},
        {"a lane emptied", setHit("crash", 0, std::nullopt), 2.0f},
        {"strokes and a chance", setHit("snare", 9, Hit(70, 0.0, 3, 0.25)), 2.0f},
        {"another cell selected", [](StepGrid& g) { g.selectCell("ride", 11); }, 2.0f},
        {"the selection set from outside",
         [](StepGrid& g) {
             g.selection = GridCell{"kick", 1};
         },
         2.0f},
        {"the playing step moved", [](StepGrid& g) { g.setPlayingStep(6); }, 2.0f},
        {"the playing step set from outside", [](StepGrid& g) { g.playingStep = 14; }, 2.0f},
        {"playing stopped", [](StepGrid& g) { g.setPlayingStep(std::nullopt); }, 2.0f},
        {"an edited cell",
         [&](StepGrid& g) { withContent(g, [](GridContent& c) {
                                c.editedCells.insert({"ride", 1});
                            }); }, 2.0f},
        {"an extra hit gone", [&](StepGrid& g) { withContent(g, [](GridContent& c) { c.extraHits.clear(); }); }, 2.0f},
        {"the fill zone moved", [&](StepGrid& g) { withContent(g, [](GridContent& c) { c.fillStartStep = 8; }); }, 2.0f},
        {"a lane locked",
         [](StepGrid& g) {
             g.setContent(g.content, {"kick", "snare"}, g.regenLanes);
         },
         2.0f},
        {"the selected lane", [](StepGrid& g) { g.selectedLane = "tom_low"; }, 2.0f},
        {"a theme of another cell style",
         [](StepGrid&) { test::useTheme(loadTheme(test::builtinLibrary(), "studio")); }, 2.0f},
        {"a colour changed in the theme in force",
         [](StepGrid&) { currentTheme().colours["hit"] = juce::Colour(0xff12ab34); }, 2.0f},
        {"capitals", [](StepGrid&) { currentTheme().uppercaseLabels = !currentTheme().uppercaseLabels; }, 2.0f},
        {"another language", [](StepGrid&) { setLanguage(test::builtinLibrary(), "de"); }, 2.0f},
        {"another scale", [](StepGrid&) {}, 1.5f},
        {"a hit at 150 %", setHit("ride", 3, Hit(90)), 1.5f},
        {"the playing step at 150 %", [](StepGrid& g) { g.setPlayingStep(9); }, 1.5f},
        {"the scale of 1", [](StepGrid&) {}, 1.0f},
        {"a hit at the scale of 1", setHit("clap", 5, Hit(120)), 1.0f},
        {"frozen", [&](StepGrid& g) { withContent(g, [](GridContent& c) { c.mode = "frozen"; }); }, 1.0f},
        {"another size", [](StepGrid& g) { g.setAvailableSize(1400, 600); }, 2.0f},
    };
    test::useTheme(loadTheme(test::builtinLibrary(), "console"));
    StepGrid grid;
    dress(grid, "motif");
    juce::Image screen = paintedAt(grid, 2.0f);
    float scale = 2.0f;
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.name);
        const auto before = grid.shownNow();
        change.apply(grid);
        const auto anew = paintedAnew(grid, change.scale);
        // First what a window repaints: only the changed area, on the
        // picture of the grid before the change.
        const auto changed = grid.changedArea(before, grid.shownNow());
        if (change.scale == scale && !changed.isEmpty())
        {
            juce::Graphics g(screen);
            g.addTransform(juce::AffineTransform::scale(scale));
            g.reduceClipRegion(changed);
            grid.paint(g);
            const auto difference = test::differentPixels(screen, anew);
            EXPECT_EQ(difference.count, 0) << "the changed area repainted " << difference.bounds.toString();
        }
        // Then the whole grid.
        screen = paintedAt(grid, change.scale);
        scale = change.scale;
        const auto difference = test::differentPixels(screen, anew);
        EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
    }
}

// Guards the area a change repaints: a cell's change is its cell, a moved
// playhead its two columns, and a change of the theme the whole grid.
TEST_F(StepGridPicture, ChangedAreaIsWhereTheGridChanged)
{
    StepGrid grid;
    dress(grid, "section");
    const auto before = grid.shownNow();
    auto after = before;
    after.content.pattern = after.content.pattern.withHit("kick", 9, Hit(90));
    const auto cell = grid.changedArea(before, after).getBounds();
    const juce::Rectangle<int> box(grid.stepX(9), StepGrid::headerHeight + laneIndex("kick") * grid.rowHeight + 2,
                                   grid.stepWidth - 3, grid.rowHeight - 5);
    EXPECT_TRUE(cell.contains(box)) << cell.toString();
    EXPECT_LE(cell.getWidth(), grid.stepWidth + 8);
    EXPECT_LE(cell.getHeight(), grid.rowHeight + 8);

    after = before;
    after.playingStep = 7;
    const auto columns = grid.changedArea(before, after);
    EXPECT_TRUE(columns.containsRectangle({grid.stepX(5), 17, grid.stepWidth - 3, grid.getHeight() - 17}));
    EXPECT_TRUE(columns.containsRectangle({grid.stepX(7), 17, grid.stepWidth - 3, grid.getHeight() - 17}));
    EXPECT_FALSE(columns.containsPoint(juce::Point<int>(grid.stepX(6) + 4, 40)));

    after = before;
    after.theme += "|another";
    EXPECT_EQ(grid.changedArea(before, after).getBounds(), grid.getLocalBounds());
    EXPECT_TRUE(grid.changedArea(before, before).isEmpty());
}

class StepGridRepaints : public songtab::SongTabTest
{
};

// Guards what a user's click costs on the screen: a step toggled by a click in
// the Song tab, through the session, repaints its cell of the grid and not the
// rest of it; a moved playhead its two columns; the screen then shows what a
// screen painted anew shows.
TEST_F(StepGridRepaints, StepToggleRepaintsOnlyItsCell)
{
    test::PaintedScreen screen(*tab);
    auto& grid = tab->grid;
    // The part of the grid its viewport shows.
    const auto gridArea = screen.getLocalArea(&grid, grid.getLocalBounds())
                              .getIntersection(screen.getLocalArea(grid.getParentComponent(),
                                                                   grid.getParentComponent()->getLocalBounds()));
    const std::string lane = grid.selectedLane;
    std::optional<juce::Rectangle<int>> selected;
    for (const int step : {6, 6, 9})
    {
        SCOPED_TRACE(step);
        const bool had = grid.content.pattern.hit(lane, step).has_value();
        test::click(grid, test::cellCentre(grid, lane, step));
        ASSERT_NE(grid.content.pattern.hit(lane, step).has_value(), had) << "the click toggled the step";
        const juce::Rectangle<int> box(grid.stepX(step), StepGrid::headerHeight + laneIndex(lane) * grid.rowHeight + 2,
                                       grid.stepWidth - 3, grid.rowHeight - 5);
        // The cell, and the one whose selection ring went.
        juce::RectangleList<int> repainted(screen.pending());
        repainted.clipTo(gridArea);
        juce::RectangleList<int> allowed(screen.getLocalArea(&grid, box).expanded(4));
        if (selected)
            allowed.add(screen.getLocalArea(&grid, *selected).expanded(4));
        EXPECT_TRUE(repainted.containsRectangle(screen.getLocalArea(&grid, box))) << repainted.getBounds().toString();
        repainted.subtract(allowed);
        EXPECT_TRUE(repainted.isEmpty()) << "beyond the cells: " << repainted.getBounds().toString();
        selected = box;
        screen.paintPending();
        const auto difference = test::differentPixels(screen.shown(), screen.paintedAnew(), 2);
        EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
    }

    grid.setPlayingStep(2);
    screen.paintPending();
    const auto from = screen.getLocalArea(&grid, grid.playingArea());
    grid.setPlayingStep(3);
    const auto to = screen.getLocalArea(&grid, grid.playingArea());
    juce::RectangleList<int> columns(screen.pending());
    columns.clipTo(gridArea);
    EXPECT_EQ(columns.getBounds(), from.getUnion(to).getIntersection(gridArea));
    screen.paintPending();
    const auto difference = test::differentPixels(screen.shown(), screen.paintedAnew(), 2);
    EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
}

} // namespace
} // namespace rv::ui

namespace rv::test {
namespace {

class StepGridInTheEditor : public EditorTest
{
};

// Guards the picture's place on the window's pixels: in the editor zoomed to
// 150 %, where a logical pixel is a pixel and a half and the grid's origin
// can fall inside a pixel, and at 200 %, the screen with the grid copied from
// its picture is the screen with the grid's shapes drawn directly. Drawn
// directly, the shapes' coordinates carry the grid's place on the window, a
// thousand pixels or more, and keep a 32nd of a pixel less of precision: a
// few dozen edge pixels differ by some levels (22 at most, seen), where a
// picture off by a pixel would differ by far more along every edge.
TEST_F(StepGridInTheEditor, PictureLandsOnThePixelsOfTheShapes)
{
    open();
    auto& grid = view().songTab->grid;
    grid.selectCell("kick", 3);
    grid.setPlayingStep(5);
    for (const float zoom : {1.5f, 2.0f})
    {
        SCOPED_TRACE(zoom);
        editor->applyZoom(zoom);
        PaintedScreen screen(*editor);
        grid.cachedPictures = true;
        const auto kept = screen.paintedAnew();
        const auto again = screen.paintedAnew();
        grid.cachedPictures = false;
        const auto shapes = screen.paintedAnew();
        grid.cachedPictures = true;
        auto difference = differentPixels(kept, shapes, 32);
        EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
        difference = differentPixels(again, shapes, 32);
        EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
    }
}

} // namespace
} // namespace rv::test
