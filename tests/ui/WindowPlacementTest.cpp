// Where the standalone window goes when its zoom changes, on a 1920 x 1200
// screen whose user area leaves 40 px for a panel. Faults guarded: a window
// that keeps its left edge and grows past the screen, a zoom too large for the
// screen taken as it is, a logical size that could shrink kept too large, a
// window larger than the screen pushed off its top-left corner.
#include "ui/main/MenuRules.h"
#include "ui/shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

const juce::Rectangle<int> user(0, 40, 1920, 1160);
const juce::Point<int> minimum(1400, 820);
const juce::Point<int> frame(0, 30); // the title bar

TEST(WindowPlacement, TheZoomAskedOrTheLargestStepThatFits)
{
    struct Case
    {
        float asked;
        juce::Point<int> logical;
        float zoom; // 0: none fits
        int width, height;
    };
    const Case cases[] = {
        {1.0f, {1500, 900}, 1.0f, 1500, 900},
        {1.25f, {1500, 900}, 1.25f, 1500, 900}, // 1875 x 1155 with the title bar
        {1.25f, {1400, 820}, 1.25f, 1400, 820},
        {1.5f, {1500, 900}, 1.25f, 1500, 900}, // 1400 x 1.5 = 2100 > 1920
        {2.0f, {1400, 820}, 1.25f, 1400, 820},
        {1.1f, {1800, 1100}, 1.1f, 1745, 1027}, // shrunk to what the screen holds
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.asked << " from " << c.logical.x << " x " << c.logical.y);
        const auto fit = rv::ui::fitWindow(c.asked, rv::ui::scaleSteps, c.logical, minimum, frame, user);
        ASSERT_TRUE(fit.has_value());
        EXPECT_FLOAT_EQ(fit->zoom, c.zoom);
        EXPECT_EQ(fit->logicalWidth, c.width);
        EXPECT_EQ(fit->logicalHeight, c.height);
        EXPECT_LE(juce::roundToInt(static_cast<float>(fit->logicalWidth) * fit->zoom) + frame.x, user.getWidth());
        EXPECT_LE(juce::roundToInt(static_cast<float>(fit->logicalHeight) * fit->zoom) + frame.y, user.getHeight());
    }
    // A screen smaller than the smallest step's window: nothing fits.
    EXPECT_FALSE(rv::ui::fitWindow(1.0f, rv::ui::scaleSteps, {1400, 820}, minimum, frame, {0, 0, 800, 600}).has_value());
}

TEST(WindowPlacement, TheWindowMovesOntoTheScreen)
{
    struct Case
    {
        juce::Rectangle<int> window;
        juce::Point<int> expected;
    };
    const Case cases[] = {
        {{100, 100, 1500, 930}, {100, 100}}, // fits where it is
        {{300, 100, 1875, 1155}, {45, 45}},  // grew past the right and bottom edges
        {{-50, 0, 800, 600}, {0, 40}},       // above and left of the user area
        {{500, 500, 2400, 1300}, {0, 40}},   // larger than the screen: its corner in view
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.window.toString());
        const auto moved = rv::ui::keptOnScreen(c.window, user);
        EXPECT_EQ(moved.getPosition(), c.expected);
        EXPECT_EQ(moved.getWidth(), c.window.getWidth());
        EXPECT_EQ(moved.getHeight(), c.window.getHeight());
    }
}

} // namespace
