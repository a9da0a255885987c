// The step grid and its strip as painted in the test theme, probed pixel by
// pixel: cell and bar colours, the LED dots, row controls, the zones behind
// the cells and the marks on them.
#include "StepGridFixture.h"
#include "support/PaintedScreen.h"

#include "ui/views/StepStrip.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

using test::hex;
using test::pixelAt;
using test::sameColour;

class StepGridPaint : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

constexpr int zoom = 4; // thin lines probed in a picture four times the size

juce::Image bigSnapshot(juce::Component& c)
{
    return c.createComponentSnapshot(c.getLocalBounds(), true, static_cast<float>(zoom));
}

juce::Colour over(const char* base, const char* name, juce::uint8 alpha)
{
    return currentTheme().colour(base).overlaidWith(currentTheme().colourWithAlpha(name, alpha));
}

juce::Colour colour(const char* name)
{
    return currentTheme().colour(name);
}

// The cell box of (lane, step): x, top, width, height.
juce::Rectangle<int> box(const StepGrid& grid, const std::string& lane, int step)
{
    return {grid.stepX(step), StepGrid::headerHeight + laneIndex(lane) * grid.rowHeight + 2, grid.stepWidth - 3,
            grid.rowHeight - 5};
}

#define EXPECT_COLOUR(actual, expected)                                                                                \
    EXPECT_TRUE(sameColour((actual), (expected))) << hex(actual) << " != " << hex(expected)

// Guards the filled style: cells by beat group, bars by velocity (or by
// group colour when the theme has step groups), the ghost outline.
TEST_F(StepGridPaint, FilledCells)
{
    const Pattern pattern = Pattern()
                                .withHit("kick", 0, Hit(80))
                                .withHit("kick", 4, Hit(110))
                                .withHit("kick", 8, Hit(30))
                                .withHit("snare", 4, Hit(110));
    Theme plain = test::testTheme();
    plain.stepGroups.clear();
    test::useTheme(plain);
    StepGrid grid;
    test::show(grid, pattern);
    auto image = test::snapshot(grid);
    auto bottom = [&](const std::string& lane, int step) {
        const auto b = box(grid, lane, step);
        return pixelAt(image, b.getCentreX(), b.getBottom() - 2);
    };
    auto top = [&](const std::string& lane, int step) {
        const auto b = box(grid, lane, step);
        return pixelAt(image, b.getCentreX(), b.getY() + 1);
    };
    EXPECT_COLOUR(bottom("kick", 0), colour("hit"));
    EXPECT_COLOUR(bottom("kick", 4), colour("hit_accent"));
    EXPECT_COLOUR(top("kick", 0), colour("cell_a")) << "the bar of 80 leaves the top free";
    EXPECT_COLOUR(bottom("kick", 1), colour("cell_a"));
    EXPECT_COLOUR(bottom("kick", 5), colour("cell_b"));
    EXPECT_COLOUR(bottom("kick", 12), colour("cell_b"));
    const auto ghost = box(grid, "kick", 8);
    EXPECT_COLOUR(pixelAt(image, ghost.getX() + 1, ghost.getCentreY()), colour("ghost"));
    EXPECT_COLOUR(pixelAt(image, ghost.getCentreX(), ghost.getCentreY()), colour("cell_a"));
    EXPECT_COLOUR(pixelAt(image, 10, grid.stepX(0) > 0 ? 2 : 0), colour("panel"));

    test::useTheme();
    image = test::snapshot(grid);
    const auto& groups = currentTheme().stepGroups;
    EXPECT_COLOUR(bottom("kick", 0), groups[0]);
    EXPECT_COLOUR(bottom("kick", 4), groups[1]);
    EXPECT_COLOUR(pixelAt(image, ghost.getX() + 1, ghost.getCentreY()), groups[2]);
}

// Guards the LED style's shapes: an unlit ring for a ghost, a lit dot for a
// hit, a dot in a ring of its glow for an accent.
TEST_F(StepGridPaint, LedCells)
{
    Theme led = test::testTheme();
    led.cells = "led";
    test::useTheme(led);
    StepGrid grid;
    test::show(grid, Pattern().withHit("kick", 1, Hit(30)).withHit("kick", 2, Hit(80)).withHit("kick", 3, Hit(110)));
    const auto image = bigSnapshot(grid);
    auto px = [&](int step, float dx) {
        const auto c = box(grid, "kick", step).toFloat().getCentre();
        return pixelAt(image, juce::roundToInt((c.x + dx) * zoom), juce::roundToInt(c.y * zoom));
    };
    EXPECT_COLOUR(px(0, 0.0f), colour("led_off"));
    EXPECT_COLOUR(px(1, 0.0f), colour("cell_a")) << "a ghost's ring is empty";
    EXPECT_COLOUR(px(1, 3.0f), colour("ghost")) << "its ring";
    EXPECT_COLOUR(px(2, 0.0f), colour("hit"));
    EXPECT_COLOUR(px(2, 6.2f), colour("cell_a")) << "no ring below 100";
    EXPECT_COLOUR(px(3, 0.0f), colour("hit_accent"));
    EXPECT_COLOUR(px(3, 6.2f), colour("hit_accent")) << "the accent's ring";
    EXPECT_COLOUR(px(3, 5.0f), over("cell_a", "hit_accent", 70)) << "the glow inside it";
    const auto b = box(grid, "kick", 0).toFloat();
    EXPECT_COLOUR(pixelAt(image, juce::roundToInt(b.getCentreX() * zoom),
                          juce::roundToInt((b.getBottom() + 1.0f) * zoom)),
                  colour("cell_shadow"));
}

// Guards the row controls: open and shut padlocks, live and dead dice.
TEST_F(StepGridPaint, PadlocksAndDice)
{
    StepGrid grid;
    GridContent content; // "motif"
    grid.setContent(content, {"snare"}, {"kick", "snare"});
    const auto image = bigSnapshot(grid);
    auto at = [&](float x, const std::string& lane, float dy) {
        const float c = static_cast<float>(StepGrid::headerHeight + laneIndex(lane) * grid.rowHeight + 1);
        return pixelAt(image, juce::roundToInt(x * zoom), juce::roundToInt((c + dy) * zoom));
    };
    // The padlock body's bottom line, at c + 15.
    EXPECT_COLOUR(at(14.0f, "snare", 15.0f), colour("lock_on"));
    EXPECT_COLOUR(at(14.0f, "kick", 15.0f), colour("muted"));
    // The shackle: at its top over the body's middle when shut, right of it when open.
    EXPECT_COLOUR(at(14.0f, "snare", 3.0f), colour("lock_on"));
    EXPECT_COLOUR(at(17.0f, "kick", 3.0f), colour("muted"));
    EXPECT_COLOUR(at(17.0f, "snare", 3.0f), colour("panel"));
    // The dice arc's lowest point, at c + 14.
    EXPECT_COLOUR(at(38.5f, "kick", 14.0f), colour("regen"));
    EXPECT_COLOUR(at(38.5f, "snare", 14.0f), over("panel", "muted", 90)) << "locked";
    EXPECT_COLOUR(at(38.5f, "clap", 14.0f), over("panel", "muted", 90)) << "not drawn by the style";
    EXPECT_COLOUR(at(40.0f, "kick", 6.0f), colour("regen")) << "the arrow head";

    test::show(grid, Pattern(), "section");
    grid.setAvailableSize(0, 0);
    const auto section = bigSnapshot(grid);
    EXPECT_COLOUR(pixelAt(section, 14 * zoom, (23 + 15) * zoom), colour("panel")) << "no padlock outside motif mode";
}

// Guards the zones behind the cells: the fill from its first step on, the
// frozen tint, the playing step.
TEST_F(StepGridPaint, FillZoneFrozenTintAndPlayingStep)
{
    StepGrid grid;
    GridContent content;
    content.mode = "section";
    content.fillStartStep = 12;
    grid.setAvailableSize(1000, 400);
    grid.setContent(content, {}, {});
    auto image = test::snapshot(grid);
    EXPECT_COLOUR(pixelAt(image, grid.stepX(12) + 5, 20), over("panel", "fill_zone", 70));
    EXPECT_COLOUR(pixelAt(image, grid.stepX(12) - 2, 20), over("panel", "fill_zone", 70));
    EXPECT_COLOUR(pixelAt(image, grid.stepX(11) + 5, 20), colour("panel")) << "nothing before the fill";
    EXPECT_COLOUR(pixelAt(image, grid.stepX(15) + 5, grid.getHeight() - 8), over("panel", "fill_zone", 70));

    content.fillStartStep.reset();
    content.mode = "frozen";
    grid.setContent(content, {}, {});
    grid.setPlayingStep(5);
    image = test::snapshot(grid);
    EXPECT_COLOUR(pixelAt(image, grid.stepX(0) + 5, 21), over("panel", "frozen", 45));
    EXPECT_COLOUR(pixelAt(image, grid.stepX(5) + 5, 18), colour("accent"));
    EXPECT_COLOUR(pixelAt(image, grid.stepX(5) + 5, 21),
                  colour("panel")
                      .overlaidWith(currentTheme().colourWithAlpha("frozen", 45))
                      .overlaidWith(currentTheme().colourWithAlpha("accent", 45)));
    EXPECT_COLOUR(pixelAt(image, 100, 20), colour("panel")) << "the label column stays plain";

    grid.setPlayingStep(16);
    image = test::snapshot(grid);
    EXPECT_COLOUR(pixelAt(image, grid.stepX(15) + 5, 18), over("panel", "frozen", 45)) << "no step past the bar";
}

// Guards the marks on the cells: selection, hand-edited corner, first-bar
// extra, conditional outline and stroke dots.
TEST_F(StepGridPaint, MarksOnCells)
{
    StepGrid grid;
    GridContent content;
    content.mode = "section";
    content.pattern = Pattern()
                          .withHit("snare", 4, Hit(30))
                          .withHit("crash", 0, Hit(100, 0.0, 1, 0.5))
                          .withHit("kick", 0, Hit(20, 0.0, 3));
    content.editedCells = {{"snare", 4}};
    content.extraHits.insert_or_assign({"crash", 2}, Hit(110));
    content.extraHits.insert_or_assign({"crash", 0}, Hit(110)); // under a hit: not shown
    grid.setAvailableSize(1000, 400);
    grid.setContent(content, {}, {});
    grid.selectCell("snare", 4);
    const auto image = bigSnapshot(grid);
    auto px = [&](float x, float y) { return pixelAt(image, juce::roundToInt(x * zoom), juce::roundToInt(y * zoom)); };

    const auto s = box(grid, "snare", 4).toFloat();
    EXPECT_COLOUR(px(s.getX() - 1.5f, s.getCentreY()), colour("accent")) << "selection";
    // The hand-edited corner, inset from the cell's edge behind a rim of the cell's colour.
    EXPECT_COLOUR(px(s.getRight() - 3.5f, s.getY() + 3.0f), colour("changed")) << "hand-edited";
    EXPECT_COLOUR(px(s.getRight() - 1.5f, s.getY() + 1.5f), colour("cell_b")) << "the rim";
    EXPECT_COLOUR(px(s.getX() + 1.0f, s.getY() + 1.0f), colour("cell_b")) << "only the right corner";

    // The extra's dashed outline along its top edge: both dash and gap.
    const auto e = box(grid, "crash", 2).toFloat();
    int dashes = 0, gaps = 0;
    for (float x = e.getX() + 4.0f; x < e.getRight() - 4.0f; x += 0.25f)
        (sameColour(px(x, e.getY() + 1.0f), colour("hit_accent")) ? dashes : gaps) += 1;
    EXPECT_GT(dashes, 4);
    EXPECT_GT(gaps, 4);
    const auto under = box(grid, "crash", 0).toFloat();
    int extraDashes = 0;
    for (float x = under.getX() + 4.0f; x < under.getRight() - 4.0f; x += 0.25f)
        extraDashes += sameColour(px(x, under.getY() + 1.0f), colour("hit_accent")) ? 1 : 0;
    EXPECT_EQ(extraDashes, 0) << "a hit hides the extra under it";

    // The conditional's dashed outline at its left edge, in "accent".
    int accent = 0;
    for (float y = under.getY() + 4.0f; y < under.getBottom() - 4.0f; y += 0.25f)
        accent += sameColour(px(under.getX() + 0.5f, y), colour("accent")) ? 1 : 0;
    EXPECT_GT(accent, 4);

    // Three stroke dots at the top of a ghost cell.
    const auto k = box(grid, "kick", 0).toFloat();
    const float first = k.getCentreX() - (9.0f + 4.0f) / 2.0f;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(sameColour(px(first + 1.5f + 5.0f * static_cast<float>(i), k.getY() + 3.25f), colour("cell_a")))
            << "dot " << i;
    EXPECT_COLOUR(px(first + 4.0f, k.getY() + 3.25f), colour("cell_a")) << "between the dots";
}

// Guards the cached pictures of cells and row controls, drawn at the
// physical scale of 1: a picture placed or cut a pixel off shows shifted
// shapes. Every look in both cell styles, painted from the pictures and drawn
// directly, gives the same pixels but for the rounding of edges where shapes
// overlap (a picture is composed over transparency first): a few levels on a
// few pixels, where a picture shifted by a pixel differs by far more all
// along its edges. At 200 % the shapes are drawn in both cases.
TEST_F(StepGridPaint, CachedPicturesShowWhatTheShapesShow)
{
    const Pattern pattern = test::busyBar();
    for (const char* cells : {"filled", "led"})
    {
        Theme theme = test::testTheme();
        theme.cells = cells;
        test::useTheme(theme);
        StepGrid grid;
        GridContent content; // "motif": the row controls too
        content.pattern = pattern;
        grid.setAvailableSize(1000, 400);
        grid.setContent(content, {"snare"}, {"kick", "snare", "hat_closed"});
        for (const float scale : {1.0f, 2.0f})
        {
            SCOPED_TRACE(std::string(cells) + " at " + std::to_string(scale));
            grid.cachedPictures = true;
            const auto cached = grid.createComponentSnapshot(grid.getLocalBounds(), true, scale);
            grid.cachedPictures = false;
            const auto drawn = grid.createComponentSnapshot(grid.getLocalBounds(), true, scale);
            const auto difference = test::differentPixels(cached, drawn, 32);
            EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
        }
    }
}

// Guards the strip following the grid's viewport.
TEST_F(StepGridPaint, StepStripScrollsWithTheViewport)
{
    StepGrid grid;
    grid.setAvailableSize(0, 0);
    grid.setContent(GridContent{}, {}, {});
    juce::Viewport viewport;
    viewport.setViewedComponent(&grid, false);
    viewport.setBounds(0, 0, 400, 320);
    StepStrip strip(grid, viewport);
    strip.setBounds(0, 0, 400, 22);
    const auto& groups = currentTheme().stepGroups;
    const int x = grid.stepX(5);
    auto image = test::snapshot(strip);
    EXPECT_COLOUR(pixelAt(image, x + 2, 4), groups[1]);
    viewport.setViewPosition(100, 0);
    ASSERT_EQ(viewport.getViewPositionX(), 100);
    image = test::snapshot(strip);
    EXPECT_COLOUR(pixelAt(image, x - 100 + 2, 4), groups[1]);
    EXPECT_COLOUR(pixelAt(image, grid.stepX(4) - 100 - 2, 4), colour("panel")) << "the gap before the group";

    Theme plain = test::testTheme();
    plain.stepGroups.clear();
    test::useTheme(plain);
    image = test::snapshot(strip);
    EXPECT_COLOUR(pixelAt(image, x - 100 + 2, 4), colour("panel")) << "no groups, no boxes";
    viewport.setViewedComponent(nullptr, false);
}

} // namespace
} // namespace rv::ui
