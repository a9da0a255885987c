// The velocity lane beside the grid: its scale, drawing velocities with the
// mouse as one edit, the wheel, one stroke's velocity set inside a hit, and
// its bars as painted.
#include "StepGridFixture.h"

#include "model/BuiltinDocuments.h"
#include "ui/views/VelocityLane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rv::ui {
namespace {

using juce::ModifierKeys;
using test::pixelAt;
using test::sameColour;

constexpr int barAreaTop = 42; // the lane's "window" area, above velocity 127's top at 44

class VelocityLaneTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

struct LaneFixture
{
    StepGrid grid;
    test::GridRecorder recorder{grid};
    VelocityLane lane{grid};

    LaneFixture(const Pattern& pattern, int width = 400, int height = 112, const std::string& mode = "section")
    {
        test::show(grid, pattern, mode);
        grid.selectedLane = "snare";
        lane.setSize(width, height);
    }
};

// Guards the scale: at least 60 px, velocity 127 from y 44 up, 1 at and below the baseline.
TEST_F(VelocityLaneTest, PressHeightGivesVelocity)
{
    struct Case
    {
        float y;
        int velocity;
    };
    const Case cases[] = {{44.0f, 127}, {20.0f, 127}, {104.0f, 1}, {111.0f, 1}, {74.0f, 64}, {59.0f, 95}};
    for (const auto& c : cases)
    {
        LaneFixture f(Pattern().withHit("snare", 0, Hit(50)));
        EXPECT_EQ(f.lane.scale(), 60.0f);
        test::click(f.lane, {10.0f, c.y});
        ASSERT_EQ(f.recorder.edits.size(), 1u) << c.y;
        EXPECT_EQ(f.recorder.edits[0].hit("snare", 0)->velocity, c.velocity) << c.y;
    }
    LaneFixture tall(Pattern(), 400, 300);
    EXPECT_EQ(tall.lane.scale(), 248.0f);
}

TEST_F(VelocityLaneTest, StepsAcrossTheWidth)
{
    LaneFixture f{Pattern()};
    EXPECT_FLOAT_EQ(f.lane.stepWidth(), 24.25f);
    struct Case
    {
        float x;
        std::optional<int> step;
    };
    const Case cases[] = {{5.0f, std::nullopt},  {6.0f, 0}, {30.2f, 0}, {30.25f, 1}, {369.7f, 14}, {393.9f, 15},
                          {394.0f, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(f.lane.stepAtX(c.x), c.step) << c.x;
    EXPECT_EQ(f.lane.strokeAtX(6.0f + 24.25f * 2 + 1.0f, 2, 3), 0);
    EXPECT_EQ(f.lane.strokeAtX(6.0f + 24.25f * 2 + 12.0f, 2, 3), 1);
    EXPECT_EQ(f.lane.strokeAtX(6.0f + 24.25f * 3 - 0.1f, 2, 3), 2);
    EXPECT_EQ(f.lane.strokeAtX(500.0f, 2, 3), 2);
}

// Guards the levels rebuilt so that the other strokes keep their velocities.
TEST_F(VelocityLaneTest, WithStrokeVelocity)
{
    const Hit three(100, 0.0, 3);
    struct Case
    {
        Hit hit;
        int stroke;
        int velocity;
        Hit expected;
    };
    const Case cases[] = {
        {three, 0, 80, Hit(80, 0.0, 3, 1.0, 1, 1, {115, 115})},
        {three, 2, 50, Hit(100, 0.0, 3, 1.0, 1, 1, {92, 50})},
        {three, 1, 200, Hit(100, 0.0, 3, 1.0, 1, 1, {127, 92})},
        {three, 7, 0, Hit(100, 0.0, 3, 1.0, 1, 1, {92, 1})},
        {three, -3, 100, three},
        {three, 2, 92, three},
        {Hit(100, 0.0, 2, 1.0, 1, 1, {400}), 0, 127, Hit(127, 0.0, 2, 1.0, 1, 1, {100})},
        {Hit(2, 0.0, 2, 1.0, 1, 1, {100}), 1, 127, Hit(2, 0.0, 2, 1.0, 1, 1, {400})},
        {Hit(60, 0.25, 1, 0.5, 2, 1), 0, 90, Hit(90, 0.25, 1, 0.5, 2, 1)},
    };
    for (const auto& c : cases)
    {
        const Hit result = withStrokeVelocity(c.hit, c.stroke, c.velocity);
        EXPECT_EQ(result, c.expected) << c.stroke << " to " << c.velocity;
        EXPECT_NO_THROW(Hit(result.velocity, result.offset, result.repeat, result.chance, result.every, result.on,
                            result.levels));
    }
}

// Guards one drag as one edit holding every hit it crossed, the live view in
// the grid, and the grid restored at the release.
TEST_F(VelocityLaneTest, ADragAcrossThreeHitsIsOneEdit)
{
    const Pattern pattern = Pattern()
                                .withHit("snare", 1, Hit(40))
                                .withHit("snare", 2, Hit(50))
                                .withHit("snare", 4, Hit(60))
                                .withHit("kick", 2, Hit(90));
    LaneFixture f(pattern);
    const float sw = f.lane.stepWidth();
    auto at = [&](int step) { return 6.0f + sw * static_cast<float>(step) + sw / 2.0f; };
    const auto held = juce::ModifierKeys(ModifierKeys::leftButtonModifier);
    f.lane.mouseDown(test::mouseEvent(f.lane, {at(1), 44.0f}, held));
    for (const int step : {2, 3, 4})
        f.lane.mouseDrag(test::mouseEvent(f.lane, {at(step), 44.0f}, held, 1, true));
    const Pattern
        drawn = pattern.withHit("snare", 1, Hit(127)).withHit("snare", 2, Hit(127)).withHit("snare", 4, Hit(127));
    EXPECT_EQ(f.grid.content.pattern, drawn) << "the grid shows the drag";
    EXPECT_TRUE(f.recorder.edits.empty());
    f.lane.mouseUp(test::mouseEvent(f.lane, {at(4), 44.0f}, {}, 1, true));
    ASSERT_EQ(f.recorder.edits.size(), 1u);
    EXPECT_EQ(f.recorder.edits[0], drawn);
    EXPECT_EQ(f.grid.content.pattern, pattern) << "restored until the session answers";
    EXPECT_FALSE(f.lane.before.has_value());
    EXPECT_FALSE(f.lane.working.has_value());

    // The same velocities again: nothing to send.
    f.lane.mouseDown(test::mouseEvent(f.lane, {at(3), 44.0f}, held));
    f.lane.mouseUp(test::mouseEvent(f.lane, {at(3), 44.0f}, {}));
    EXPECT_EQ(f.recorder.edits.size(), 1u);
}

// Guards a multi-stroke hit: the sub-bar under the mouse is the stroke set.
TEST_F(VelocityLaneTest, DrawingIntoOneStroke)
{
    LaneFixture f(Pattern().withHit("snare", 0, Hit(100, 0.0, 3)));
    const float sw = f.lane.stepWidth();
    test::click(f.lane, {6.0f + sw * 2.5f / 3.0f, 44.0f});
    ASSERT_EQ(f.recorder.edits.size(), 1u);
    EXPECT_EQ(f.recorder.edits[0].hit("snare", 0), Hit(100, 0.0, 3, 1.0, 1, 1, {92, 127}));
}

// Guards the wheel: through the grid for one stroke, stroke by stroke for
// more, never passed on, refused in "frozen" mode.
TEST_F(VelocityLaneTest, TheWheel)
{
    const Pattern pattern = Pattern().withHit("snare", 0, Hit(100)).withHit("snare", 1, Hit(100, 0.0, 2));
    LaneFixture f(pattern);
    const float sw = f.lane.stepWidth();
    test::wheel(f.lane, {6.0f + sw / 2.0f, 80.0f}, 1.0f);
    test::wheel(f.lane, {6.0f + sw * 1.75f, 80.0f}, -1.0f);
    test::wheel(f.lane, {6.0f + sw * 3.5f, 80.0f}, 1.0f); // empty step
    test::wheel(f.lane, {2.0f, 80.0f}, 1.0f);             // no step
    ASSERT_EQ(f.recorder.edits.size(), 2u);
    EXPECT_EQ(f.recorder.edits[0], pattern.withHit("snare", 0, Hit(104)));
    EXPECT_EQ(f.recorder.edits[1], pattern.withHit("snare", 1, Hit(100, 0.0, 2, 1.0, 1, 1, {88})));

    LaneFixture frozen(pattern, 400, 112, "frozen");
    test::wheel(frozen.lane, {6.0f + sw / 2.0f, 80.0f}, 1.0f);
    test::click(frozen.lane, {6.0f + sw / 2.0f, 44.0f});
    EXPECT_TRUE(frozen.recorder.edits.empty());
    EXPECT_FALSE(frozen.lane.before.has_value());
}

// Guards the lane too narrow for a step (12 px or less): no step to hit, no
// bar drawn, no NaN turned into an int.
TEST_F(VelocityLaneTest, TooNarrowForAnyStep)
{
    for (const int width : {0, 5, 12})
    {
        LaneFixture f(Pattern().withHit("snare", 0, Hit(100, 0.0, 3)), width, 112);
        EXPECT_EQ(f.lane.stepAtX(6.0f), std::nullopt);
        EXPECT_EQ(f.lane.stepAtX(0.0f), std::nullopt);
        test::click(f.lane, {6.0f, 50.0f});
        test::drag(f.lane, {0.0f, 50.0f}, {12.0f, 44.0f});
        test::wheel(f.lane, {6.0f, 50.0f}, 1.0f);
        EXPECT_NO_THROW(test::snapshot(f.lane));
        EXPECT_TRUE(f.recorder.edits.empty()) << width;
        EXPECT_TRUE(f.recorder.messages.empty()) << width;
    }
}

// Guards the bars' colours: by velocity without step groups (later strokes
// at 0.7 alpha over the bar area), by beat group with them.
TEST_F(VelocityLaneTest, BarColours)
{
    const Pattern pattern = Pattern()
                                .withHit("snare", 0, Hit(30))
                                .withHit("snare", 1, Hit(80))
                                .withHit("snare", 4, Hit(127, 0.0, 2, 1.0, 1, 1, {100}));
    Theme plain = test::testTheme();
    plain.stepGroups.clear();
    test::useTheme(plain);
    LaneFixture f(pattern, 400, 172); // c = 120, baseline 164
    const auto image = test::snapshot(f.lane);
    const float sw = f.lane.stepWidth();
    auto x = [&](float steps) { return juce::roundToInt(6.0f + sw * steps); };
    const juce::Colour window = plain.colour("window");
    EXPECT_TRUE(sameColour(pixelAt(image, x(0.5f), 160), plain.colour("ghost")));
    EXPECT_TRUE(sameColour(pixelAt(image, x(1.5f), 160), plain.colour("hit")));
    EXPECT_TRUE(sameColour(pixelAt(image, x(4.25f), 160), plain.colour("hit_accent")));
    const juce::Colour faded = window.overlaidWith(plain.colour("hit_accent").withAlpha(static_cast<juce::uint8>(179)));
    EXPECT_TRUE(sameColour(pixelAt(image, x(4.75f), 160), faded)) << test::hex(pixelAt(image, x(4.75f), 160));
    EXPECT_TRUE(sameColour(pixelAt(image, x(2.5f), 160), window)) << "an empty step";
    EXPECT_TRUE(sameColour(pixelAt(image, x(0.5f), 100), window)) << "above a soft bar";
    EXPECT_TRUE(sameColour(pixelAt(image, 2, 100), plain.colour("panel")));

    test::useTheme();
    const Theme& grouped = currentTheme();
    const auto groupedImage = test::snapshot(f.lane);
    EXPECT_TRUE(sameColour(pixelAt(groupedImage, x(0.5f), 160), grouped.stepGroups[0]));
    EXPECT_TRUE(sameColour(pixelAt(groupedImage, x(4.25f), 160), grouped.stepGroups[1]));
    const juce::Colour groupFaded = grouped.colour("window").overlaidWith(
        grouped.stepGroups[1].withAlpha(static_cast<juce::uint8>(179)));
    EXPECT_TRUE(sameColour(pixelAt(groupedImage, x(4.75f), 160), groupFaded));
}

// Guards the numbers of high bars: a bar with no room for its number above it
// carries the number inside, under its top, in "on_accent"; no digit lands on
// the bare lane between the area's top and the bar, whatever the lane's
// height. Later strokes wide enough for their own number too.
TEST_F(VelocityLaneTest, HighNumbersStayOnTheirBars)
{
    const int velocities[] = {127, 126, 124, 121, 118, 114, 110, 105, 100, 94, 86, 70};
    Pattern pattern;
    for (int i = 0; i < 12; ++i)
        pattern = pattern.withHit("snare", i, Hit(velocities[i]));
    pattern = pattern.withHit("snare", 12, Hit(110, 0.0, 2, 1.0, 1, 1, {115}))
                  .withHit("snare", 13, Hit(127, 0.0, 2, 1.0, 1, 1, {90}));
    Theme plain = test::testTheme();
    plain.stepGroups.clear();
    test::useTheme(plain);
    const juce::Colour window = plain.colour("window");

    for (const int height : {112, 136, 172, 220, 300})
    {
        LaneFixture f(pattern, 600, height);
        const auto image = test::snapshot(f.lane);
        const float sw = f.lane.stepWidth();
        const float c = f.lane.scale();
        for (int i = 0; i < 14; ++i)
        {
            const Hit hit = *pattern.hit("snare", i);
            const float barWidth = (sw - 2.0f - static_cast<float>(hit.repeat - 1)) / static_cast<float>(hit.repeat);
            for (int k = 0; k < hit.repeat; ++k)
            {
                SCOPED_TRACE(testing::Message() << "height " << height << ", step " << i << ", stroke " << k);
                const int velocity = hit.strokeVelocity(k);
                const float barHeight = c * static_cast<float>(velocity) / 127.0f;
                const float top = 44.0f + c - barHeight;
                const float x = 6.0f + static_cast<float>(i) * sw + 1.0f + static_cast<float>(k) * (barWidth + 1.0f);
                const bool inside = barHeight >= c - 13.0f;
                // The columns of the bar, less a pixel a side for a neighbour's digits.
                const int left = static_cast<int>(std::ceil(x)) + 1;
                const int right = static_cast<int>(std::floor(x + barWidth)) - 2;
                int inkAbove = 0;
                for (int y = barAreaTop; y < static_cast<int>(std::floor(top)); ++y)
                    for (int px = left; px <= right; ++px)
                        inkAbove += sameColour(pixelAt(image, px, y), window, 8) ? 0 : 1;
                int inkInside = 0;
                const juce::Colour bar = velocityColour(velocity);
                const auto barColour = k == 0 ? bar : window.overlaidWith(strokeColour(bar, k));
                for (int y = static_cast<int>(std::ceil(top)); y < static_cast<int>(std::ceil(top)) + 13; ++y)
                    for (int px = left; px <= right; ++px)
                        inkInside += sameColour(pixelAt(image, px, y), barColour, 8) ? 0 : 1;
                if (inside)
                {
                    EXPECT_EQ(inkAbove, 0) << "velocity " << velocity << ": digits over the bare lane";
                    EXPECT_GT(inkInside, 10) << "velocity " << velocity << ": no number on the bar";
                }
                else
                {
                    EXPECT_GT(inkAbove, 10) << "velocity " << velocity << ": no number above the bar";
                    EXPECT_EQ(inkInside, 0) << "velocity " << velocity << ": digits on the bar";
                }
            }
        }
    }
}

// The high bars as a person sees them, in every built-in theme: a narrow lane
// as beside the editor's grid and a wide one with numbers per stroke.
TEST_F(VelocityLaneTest, ReviewPictureOfHighValues)
{
    Library themes;
    addBuiltinDocuments(themes);
    Pattern pattern;
    const int velocities[] = {127, 125, 122, 119, 116, 112, 108, 104, 100, 90, 64, 30};
    for (int i = 0; i < 12; ++i)
        pattern = pattern.withHit("snare", i, Hit(velocities[i]));
    pattern = pattern.withHit("snare", 12, Hit(110, 0.0, 2, 1.0, 1, 1, {115}))
                  .withHit("snare", 13, Hit(127, 0.0, 3, 1.0, 1, 1, {96, 60}));
    const char* const names[] = {"console", "hardware", "night", "studio"};
    juce::Image sheet(juce::Image::ARGB, 8 + 300 + 8 + 640 + 8, 8 + 4 * (200 + 8), true);
    {
        juce::Graphics g(sheet);
        int y = 8;
        for (const char* name : names)
        {
            test::useTheme(loadTheme(themes, name));
            g.setColour(themeColour("window"));
            g.fillRect(0, y - 4, sheet.getWidth(), 208);
            LaneFixture narrow(pattern, 300, 140);
            g.drawImageAt(test::snapshot(narrow.lane), 8, y);
            LaneFixture wide(pattern, 640, 200);
            g.drawImageAt(test::snapshot(wide.lane), 316, y);
            y += 208;
        }
    }
    EXPECT_TRUE(test::writeReviewPng(sheet, "velocity-lane-high-values").existsAsFile());
}

} // namespace
} // namespace rv::ui
