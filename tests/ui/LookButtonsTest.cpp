/*
 * Checks how the look paints text buttons and toggle boxes by reading single pixels from button
 * images and comparing them with named theme colours. Each test builds a JUCE button and sets its
 * style properties, toggle state, enabled flag or forced button state. It takes an image with
 * rv::test::snapshot and samples fixed points: x 8 for the fill, x 0 and 119 for the outline, and
 * x 60 for the text. Expected colours are looked up by name with themeColour, so each expectation
 * follows whichever theme is in force. Fonts and the style-flag helpers are checked without
 * painting.
 */
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "support/UiTestSupport.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using rv::test::contrast;
using rv::test::hex;
using rv::test::pixelAt;
using rv::ui::themeColour;

// Every button in the state and contrast tests carries this text, and the pixel at x 60, y 15 is
// read as text colour, so the text must cover the button's middle.
const juce::String block = rv::test::blockText();

using LookButtons = rv::test::ThemedTest;

// One row of the state table gives the style properties and state set on the button, then the
// theme colour names expected at the fill, outline and text sample points.
struct ButtonCase
{
    const char* name;
    bool primary = false;
    bool keep = false;
    bool toggled = false;
    // The state is forced with setState, which gives the hover or pressed look without any mouse.
    juce::Button::ButtonState state = juce::Button::buttonNormal;
    bool enabled = true;
    const char* fill;
    const char* outline;
    const char* text;
    // The fill colour gets this alpha before comparison; disabled rows use 153 of 255.
    juce::uint8 fillAlpha = 255;
};

TEST_F(LookButtons, FillOutlineAndTextFollowTheStateTable)
{
    // Rows are initialised in field order, so each row spells out every field from name through
    // text; fillAlpha is given only where it is not 255.
    const ButtonCase cases[] = {
        {"plain", false, false, false, juce::Button::buttonNormal, true, "raised", "border", "text"},
        {"primary", true, false, false, juce::Button::buttonNormal, true, "accent", "accent", "on_accent"},
        {"keep", false, true, false, juce::Button::buttonNormal, true, "hit_accent", "hit_accent", "window"},
        {"toggled", false, false, true, juce::Button::buttonNormal, true, "text", "text", "window"},
        // A toggled primary button looks like any toggled one, pressed too.
        {"primary toggled", true, false, true, juce::Button::buttonNormal, true, "text", "text", "window"},
        {"primary toggled pressed", true, false, true, juce::Button::buttonDown, true, "text", "text", "window"},
        // The mouse is over a pressed button: its outline is the hover one.
        {"pressed", false, false, false, juce::Button::buttonDown, true, "border", "accent", "text"},
        {"primary pressed", true, false, false, juce::Button::buttonDown, true, "text", "accent", "on_accent"},
        {"keep pressed", false, true, false, juce::Button::buttonDown, true, "border", "accent", "window"},
        {"hover", false, false, false, juce::Button::buttonOver, true, "raised", "accent", "text"},
        {"primary hover", true, false, false, juce::Button::buttonOver, true, "accent", "accent", "on_accent"},
        {"toggled hover", false, false, true, juce::Button::buttonOver, true, "text", "text", "window"},
        {"disabled", false, false, false, juce::Button::buttonNormal, false, "raised", "raised", "muted", 153},
        {"disabled keep", false, true, false, juce::Button::buttonNormal, false, "hit_accent", "raised", "muted", 153},
        // Its faded "text" fill keeps the toggled text: "muted" there cannot be read.
        {"disabled toggled", false, false, true, juce::Button::buttonNormal, false, "text", "raised", "window", 153},
        {"disabled primary toggled", true, false, true, juce::Button::buttonNormal, false, "text", "raised", "window",
         153},
        {"disabled hover", false, false, false, juce::Button::buttonOver, false, "raised", "raised", "muted", 153},
    };
    for (const auto& c : cases)
    {
        // Adds the row's name to every failure reported in this pass of the loop.
        SCOPED_TRACE(c.name);
        juce::TextButton button(block);
        button.setBounds(0, 0, 120, 30);
        // The look reads the primary and keep styles from these named component properties.
        button.getProperties().set("primary", c.primary);
        button.getProperties().set("keep", c.keep);
        // dontSendNotification changes the toggle state without firing click or state listeners.
        button.setToggleState(c.toggled, juce::dontSendNotification);
        button.setEnabled(c.enabled);
        // setState comes after setEnabled, because a change of enablement makes JUCE's Button work
        // out its state again and would replace the forced one.
        button.setState(c.state);
        const auto image = rv::test::snapshot(button);

        // The fill is compared exactly, alpha included. For example, a disabled keep button must
        // paint hit_accent at alpha 153 at (8, 15), which lies inside the 120 by 30 button and
        // left of the text.
        EXPECT_EQ(hex(pixelAt(image, 8, 15)), hex(themeColour(c.fill).withAlpha(c.fillAlpha)));
        // The left edge column must match the outline exactly, while the right edge at x 119 is
        // compared loosely with sameColour.
        EXPECT_EQ(hex(pixelAt(image, 0, 15)), hex(themeColour(c.outline)));
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 119, 15), themeColour(c.outline)))
            << hex(pixelAt(image, 119, 15));
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 60, 15), themeColour(c.text)))
            << hex(pixelAt(image, 60, 15)) << " wanted " << c.text;
    }
}

// Guards the readability of a button's text on its own fill, enabled and
// disabled, in every built-in theme, as painted on a "panel" background.
TEST_F(LookButtons, TextStaysReadableOnItsFillInEveryTheme)
{
    // The built-in documents hold the themes that loadTheme looks up by id below.
    rv::Library library;
    rv::addBuiltinDocuments(library);
    const struct
    {
        const char* name;
        bool toggled;
        bool enabled;
    } cases[] = {{"plain", false, true},
                 {"toggled", true, true},
                 {"disabled", false, false},
                 {"disabled toggled", true, false}};
    // Only these four theme ids are checked here; LookGallery walks every id from listThemes
    // instead.
    for (const char* theme : {"console", "hardware", "night", "studio"})
    {
        rv::test::useTheme(rv::ui::loadTheme(library, theme));
        const juce::Colour panel = themeColour("panel");
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(theme) + ", " + c.name);
            juce::TextButton button(block);
            button.setBounds(0, 0, 120, 30);
            button.setToggleState(c.toggled, juce::dontSendNotification);
            button.setEnabled(c.enabled);
            const auto image = rv::test::snapshot(button);
            // Sampled pixels can be partly transparent, for example disabled fills at alpha 153.
            // Both samples are therefore laid over the panel colour before contrast is measured,
            // as they would appear on a panel.
            const auto fill = panel.overlaidWith(pixelAt(image, 8, 15));
            const auto text = panel.overlaidWith(pixelAt(image, 60, 15));
            // The text must reach a contrast of at least 3.0 against its fill.
            EXPECT_GE(contrast(text, fill), 3.0) << hex(text) << " on " << hex(fill);
        }
    }
}

// Only the parent is disabled here, yet the button must still paint the disabled keep row of the
// state table: the fill is hit_accent at alpha 153, the outline raised and the text muted.
TEST_F(LookButtons, ADisabledParentDisablesTheLook)
{
    juce::Component parent;
    juce::TextButton button(block);
    parent.addAndMakeVisible(button);
    parent.setBounds(0, 0, 120, 30);
    button.setBounds(0, 0, 120, 30);
    // setKeep gives the keep style that the state table sets through the keep property.
    rv::ui::setKeep(button);
    parent.setEnabled(false);
    const auto image = rv::test::snapshot(button);
    EXPECT_EQ(hex(pixelAt(image, 8, 15)), hex(themeColour("hit_accent").withAlpha(juce::uint8(153))));
    EXPECT_EQ(hex(pixelAt(image, 0, 15)), hex(themeColour("raised")));
    EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 60, 15), themeColour("muted")));
}

// A segment name says which corners of a button meet a neighbour. Joined corners are square and
// show the border colour in their corner pixel, while rounded corners leave that pixel fully
// transparent.
TEST_F(LookButtons, SegmentsSquareTheCornersTheyJoin)
{
    const struct
    {
        const char* segment;
        bool leftRounded;
        bool rightRounded;
    } cases[] = {{"", true, true},
                 {"first", true, false},
                 {"middle", false, false},
                 {"last", false, true},
                 {"anything", false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.segment);
        juce::TextButton button("x");
        button.setBounds(0, 0, 80, 26);
        rv::ui::setSegment(button, c.segment);
        // segmentOf returns the name as it was set, even one the look does not recognise.
        EXPECT_EQ(rv::ui::segmentOf(button), c.segment);
        const auto image = rv::test::snapshot(button);
        // x 0 and 79 are the outer columns of the 80-wide button, and y 0 and 25 are its top and
        // bottom rows, so all four corners are checked.
        for (const auto& [x, rounded] : {std::pair{0, c.leftRounded}, std::pair{79, c.rightRounded}})
            for (const int y : {0, 25})
            {
                const auto corner = pixelAt(image, x, y);
                if (rounded)
                    EXPECT_EQ(corner.getAlpha(), 0) << x << ',' << y;
                else
                    EXPECT_TRUE(rv::test::sameColour(corner, themeColour("border"))) << x << ',' << y << hex(corner);
            }
    }
}

TEST_F(LookButtons, FontsFollowTheProperties)
{
    auto& look = rv::test::testLook();
    // A null property means the button gets no style property at all, which is the plain case.
    const struct
    {
        const char* property;
        float height;
        bool bold;
    } cases[] = {{nullptr, 13.0f, false},
                 {"primary", 13.0f, true},
                 {"keep", 13.0f, true},
                 {"chip", 13.0f, true},
                 {"small", 12.0f, false}};
    for (const auto& c : cases)
    {
        juce::TextButton button("Play");
        if (c.property != nullptr)
            button.getProperties().set(c.property, true);
        // The 30 passed here is the button height; every case still expects a height of 13 or 12.
        const auto font = look.getTextButtonFont(button, 30);
        EXPECT_FLOAT_EQ(font.getHeight(), c.height) << (c.property ? c.property : "plain");
        EXPECT_EQ(font.isBold(), c.bold) << (c.property ? c.property : "plain");
        // Every style uses the same typeface name; only the height and boldness change.
        EXPECT_EQ(font.getTypefaceName(), "Inter +fallback");
    }
    juce::TextButton button("x");
    rv::ui::setPrimary(button, true);
    EXPECT_TRUE(rv::ui::styleFlag(button, "primary"));
    // Clearing primary leaves the flag false rather than absent, and it does not set keep.
    rv::ui::setPrimary(button, false);
    EXPECT_FALSE(rv::ui::styleFlag(button, "primary"));
    EXPECT_FALSE(rv::ui::styleFlag(button, "keep"));
}

TEST_F(LookButtons, ToggleBoxShowsItsTick)
{
    const struct
    {
        bool ticked;
        juce::Button::ButtonState state;
        const char* centre;
        const char* outline;
    } cases[] = {{false, juce::Button::buttonNormal, "raised", "border"},
                 {true, juce::Button::buttonNormal, "accent", "border"},
                 {true, juce::Button::buttonOver, "accent", "accent"}};
    for (const auto& c : cases)
    {
        juce::ToggleButton toggle("Loop");
        toggle.setBounds(0, 0, 150, 30);
        toggle.setToggleState(c.ticked, juce::dontSendNotification);
        toggle.setState(c.state);
        const auto image = rv::test::snapshot(toggle);
        // Box (2, 7, 16, 16); tick (6, 11, 8, 8).
        EXPECT_EQ(hex(pixelAt(image, 10, 15)), hex(themeColour(c.centre)));
        // The point (4, 9) lies inside the box but outside the tick, so it stays raised even when
        // ticked.
        EXPECT_EQ(hex(pixelAt(image, 4, 9)), hex(themeColour("raised")));
        // The 1 px outline straddles the box's edge at x 2: half of pixel 1 is outline.
        const auto edge = pixelAt(image, 1, 15);
        EXPECT_TRUE(rv::test::sameColour(edge.withAlpha(juce::uint8(255)), themeColour(c.outline), 3)) << hex(edge);
        // x 0 lies outside the outline's half pixel, so nothing is painted there.
        EXPECT_EQ(pixelAt(image, 0, 15).getAlpha(), 0);
    }
}

} // namespace
