// The vector faces of the icon, star and dice buttons: where they are drawn
// and in which theme colour for each state.
#include "support/UiTestSupport.h"
#include "ui/shell/IconButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rv::ui {
namespace {

using test::pixelAt;
using test::sameColour;

// Each test calls test::useTheme() before it makes a button, so the themeColour values the checks
// compare against come from the same theme the buttons paint with.
class IconButtonTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

// The colour of the opaque-most pixel of an image painted on transparency:
// its colour without the coverage, so thin strokes can be named.
juce::Colour strongestPixel(const juce::Image& image)
{
    // Starting from transparent black, the first pixel with any coverage replaces it, and a later
    // pixel wins only with strictly more alpha, so ties keep the first one met in row-by-row
    // order. An image with no coverage at all yields opaque black. Setting alpha to 1 drops the
    // coverage, so a thin anti-aliased stroke still compares equal to its theme colour.
    juce::Colour best = juce::Colours::transparentBlack;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixelAt(image, x, y).getAlpha() > best.getAlpha())
                best = pixelAt(image, x, y);
    return best.withAlpha(1.0f);
}

TEST_F(IconButtonTest, IconBoxIsCentredInTheButton)
{
    struct Case
    {
        float w, h;
        juce::Rectangle<float> box;
    };
    // The box is 14 x 14, centred where the size allows: 24 x 24 gives (24 - 14) / 2 = 5; 40 x 20
    // gives x = 13 and y = 3; an odd 25 gives 5.5. The empty 0 x 0 button pins its own expected
    // offset.
    const Case cases[] = {
        {24, 24, {5, 5, 14, 14}},
        {40, 20, {13, 3, 14, 14}},
        {25, 25, {5.5f, 5.5f, 14, 14}},
        {0, 0, {-6.5f, -6.5f, 14, 14}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconButton::iconBox(c.w, c.h), c.box) << c.w << "x" << c.h;
}

TEST_F(IconButtonTest, EachIconIsDrawnInsideItsBox)
{
    // A point of each figure in its 14 x 14 box (the pixel's top-left corner),
    // where the icon covers the whole pixel.
    struct Case
    {
        const char* icon;
        int x, y;
    };
    // Coordinates are inside the 14 x 14 box. The tests below add 5, the box origin in a 24 x 24
    // button, to reach image pixels.
    const Case cases[] = {
        {"play", 5, 6}, {"stop", 7, 7}, {"prev", 2, 7}, {"next", 11, 7},
        {"undo", 4, 5}, {"redo", 9, 5}, {"left", 5, 5}, {"right", 8, 5},
    };
    for (const auto& c : cases)
    {
        IconButton button(c.icon);
        button.setBounds(0, 0, 24, 24);
        EXPECT_EQ(button.getName(), c.icon);
        const auto image = test::snapshot(button);
        // at() maps box coordinates to image pixels through that origin at (5, 5).
        const auto at = [&](int x, int y) { return pixelAt(image, 5 + x, 5 + y); };
        EXPECT_TRUE(sameColour(at(c.x, c.y), themeColour("text"))) << c.icon << " " << test::hex(at(c.x, c.y));
        // The mirror point lies outside every figure but the symmetric ones.
        EXPECT_TRUE(sameColour(pixelAt(image, 2, 12), themeColour("raised"))) << c.icon;
        // On row 12, x = 0 is the frame's outline and x = 2 is the background inside it.
        EXPECT_TRUE(sameColour(pixelAt(image, 0, 12), themeColour("border"))) << c.icon;

        // Disabling keeps the figure where it is but paints it in the muted colour at the same
        // sample point.
        button.setEnabled(false);
        EXPECT_TRUE(sameColour(pixelAt(test::snapshot(button), 5 + c.x, 5 + c.y), themeColour("muted"))) << c.icon;
    }
}

TEST_F(IconButtonTest, AnUnknownIconDrawsOnlyItsFrame)
{
    IconButton button("shuffle");
    button.setBounds(0, 0, 24, 24);
    const auto image = test::snapshot(button);
    // The square from 4 to 19 covers the whole icon box (5 to 18) plus a pixel around it. Every
    // pixel there must be plain background, so the unknown name draws no figure at all.
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x)
            ASSERT_TRUE(sameColour(pixelAt(image, x, y), themeColour("raised"))) << x << "," << y;
}

TEST_F(IconButtonTest, StatesChooseBackgroundOutlineAndIconColours)
{
    struct Case
    {
        const char* name;
        bool accent;
        bool enabled;
        juce::Button::ButtonState state;
        const char* background;
        const char* outline;
        const char* icon;
    };
    // Accent fixes background and outline whatever the press state. Disabled overrides hover (its
    // outline stays "border") and turns the icon muted, even on an accent. Pixel (12, 12) is the
    // stop sample (7, 7) shifted by the box origin.
    const Case cases[] = {
        {"plain", false, true, juce::Button::buttonNormal, "raised", "border", "text"},
        {"hovered", false, true, juce::Button::buttonOver, "raised", "accent", "text"},
        {"held down", false, true, juce::Button::buttonDown, "border", "accent", "text"},
        {"accent", true, true, juce::Button::buttonNormal, "accent", "accent", "on_accent"},
        {"accent held down", true, true, juce::Button::buttonDown, "accent", "accent", "on_accent"},
        {"disabled and hovered", false, false, juce::Button::buttonOver, "raised", "border", "muted"},
        {"disabled accent", true, false, juce::Button::buttonNormal, "accent", "accent", "muted"},
    };
    for (const auto& c : cases)
    {
        IconButton button("stop");
        button.setBounds(0, 0, 24, 24);
        button.accent = c.accent;
        button.setEnabled(c.enabled);
        button.setState(c.state);
        const auto image = test::snapshot(button);
        EXPECT_TRUE(sameColour(pixelAt(image, 2, 12), themeColour(c.background))) << c.name;
        EXPECT_TRUE(sameColour(pixelAt(image, 0, 12), themeColour(c.outline))) << c.name;
        EXPECT_TRUE(sameColour(pixelAt(image, 12, 12), themeColour(c.icon))) << c.name;
    }
}

TEST_F(IconButtonTest, AButtonInADisabledParentShowsAMutedIcon)
{
    // The button's own enabled flag stays true; only the parent is disabled. Pixel (10, 11) is the
    // play sample (5, 6) plus the box origin.
    juce::Component parent;
    IconButton button("play");
    parent.addAndMakeVisible(button);
    button.setBounds(0, 0, 24, 24);
    parent.setEnabled(false);
    EXPECT_TRUE(sameColour(pixelAt(test::snapshot(button), 10, 11), themeColour("muted")));
}

TEST_F(IconButtonTest, StarHasFivePointsWithOneAtTheTop)
{
    const auto star = StarButton::starPath(20, 16);
    std::vector<juce::Point<float>> points;
    bool closed = false;
    // Only subpath starts and line ends are collected as vertices; closePath only sets the flag.
    for (juce::Path::Iterator it(star); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back(it.x1, it.y1);
        closed = closed || it.elementType == juce::Path::Iterator::closePath;
    }
    EXPECT_TRUE(closed);
    // Ten vertices alternate outer and inner, starting with the top point. The outer radius is
    // 6.72 about the centre (10, 8), which puts the top at y = 8 - 6.72 = 1.28; the inner radius
    // is 3.024.
    ASSERT_EQ(points.size(), 10u);
    EXPECT_NEAR(points[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(points[0].y, 1.28f, 1e-4f);
    const juce::Point<float> centre(10.0f, 8.0f);
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_NEAR(points[k].getDistanceFrom(centre), k % 2 == 0 ? 6.72f : 3.024f, 1e-4f) << k;
}

TEST_F(IconButtonTest, StarIsFilledWhenOnAndOutlinedOtherwise)
{
    StarButton star;
    EXPECT_EQ(star.getName(), "star");
    star.setBounds(0, 0, 40, 40);
    const auto off = test::snapshot(star);
    // Off, the centre stays transparent, meaning outline only. strongestPixel names the outline's
    // colour without its coverage.
    EXPECT_EQ(pixelAt(off, 20, 20).getAlpha(), 0);
    EXPECT_TRUE(sameColour(strongestPixel(off), themeColour("lcd_muted")));

    star.setState(juce::Button::buttonOver);
    EXPECT_TRUE(sameColour(strongestPixel(test::snapshot(star)), themeColour("lcd_text")));

    // Toggled on and no longer hovered, the centre pixel itself is painted, so the star is filled.
    star.setToggleState(true, juce::dontSendNotification);
    star.setState(juce::Button::buttonNormal);
    EXPECT_TRUE(sameColour(pixelAt(test::snapshot(star), 20, 20), themeColour("lcd_text")));
}

TEST_F(IconButtonTest, DiceShowsFivePipsOnACentredDie)
{
    // A 14.8 square die in a 20 x 20 button sits at (20 - 14.8) / 2 = 2.6. In the 30 x 20 case, x
    // = 7.6 equals (30 - 14.8) / 2, the same width centred across the wider button.
    const auto face = DiceButton::face(20, 20);
    EXPECT_NEAR(face.die.getX(), 2.6f, 1e-4f);
    EXPECT_NEAR(face.die.getY(), 2.6f, 1e-4f);
    EXPECT_NEAR(face.die.getWidth(), 14.8f, 1e-4f);
    EXPECT_NEAR(face.die.getHeight(), 14.8f, 1e-4f);
    EXPECT_NEAR(face.pipDiameter, 2.516f, 1e-4f);
    EXPECT_NEAR(face.pipOffset, 3.996f, 1e-4f);
    const auto wide = DiceButton::face(30, 20);
    EXPECT_NEAR(wide.die.getX(), 7.6f, 1e-4f);
}

TEST_F(IconButtonTest, DiceColoursFollowToggleAndHover)
{
    // In 40 x 40: pips of 5 px at (12, 12) ... (28, 28); (12, 20) is die face
    // between two pips.
    struct Case
    {
        const char* name;
        bool on;
        bool hovered;
        const char* face; // null: not painted
        const char* pip;
    };
    const Case cases[] = {
        {"off", false, false, nullptr, "lcd_muted"},
        {"off, hovered", false, true, nullptr, "lcd_text"},
        {"on", true, false, "lcd_text", "lcd_bg"},
        {"on, hovered", true, true, "lcd_text", "lcd_bg"},
    };
    for (const auto& c : cases)
    {
        DiceButton dice;
        EXPECT_EQ(dice.getName(), "dice");
        dice.setBounds(0, 0, 40, 40);
        dice.setToggleState(c.on, juce::dontSendNotification);
        dice.setState(c.hovered ? juce::Button::buttonOver : juce::Button::buttonNormal);
        const auto image = test::snapshot(dice);
        // Each sample is the pixel just up and left of a pip centre, inside the 5 px pip: the
        // centre pip and the four corner pips.
        for (const auto& pip : {juce::Point<int>(19, 19), {11, 11}, {27, 27}, {27, 11}, {11, 27}})
            EXPECT_TRUE(sameColour(pixelAt(image, pip.x, pip.y), themeColour(c.pip))) << c.name << " " << pip.toString();
        // Off, the die face is not painted, so the pixel between two pips is transparent. On, the
        // face takes lcd_text and the pips show in lcd_bg.
        if (c.face == nullptr)
            EXPECT_EQ(pixelAt(image, 12, 20).getAlpha(), 0) << c.name;
        else
            EXPECT_TRUE(sameColour(pixelAt(image, 12, 20), themeColour(c.face))) << c.name;
    }
}

} // namespace
} // namespace rv::ui
