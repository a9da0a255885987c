// The help text box: its bold markup, the half-pixel shrinking to fit, the
// heights owners size rows with; and the logo's mark and fitted name.
#include "support/UiTestSupport.h"
#include "ui/shell/Logo.h"
#include "ui/shell/TextBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rv::ui {
namespace {

using test::pixelAt;
using test::sameColour;

// Each test first calls test::useTheme(), so runs() and the paint checks compare against the
// colours the box draws with.
class TextBoxTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

// "b:" for a bold run, "r:" for a regular one, each with its text and colour.
std::vector<std::string> runs(const juce::AttributedString& text)
{
    std::vector<std::string> result;
    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& run = text.getAttribute(i);
        const auto piece = text.getText().substring(run.range.getStart(), run.range.getEnd());
        // Colours are matched exactly against the theme's text and muted; any other colour is
        // reported as "other", so a wrong one shows in the failure.
        std::string colour = run.colour == themeColour("text")    ? "text"
                             : run.colour == themeColour("muted") ? "muted"
                                                                  : "other";
        result.push_back(std::string(run.font.isBold() ? "b:" : "r:") + piece.toStdString() + ":" + colour);
    }
    return result;
}

// Long enough that its height depends on width and font size, which the height and fitting tests
// rely on.
const char* const longText =
    "How the motif's notes play from bar to bar, as the style suggests: some now and then only (a chance), "
    "a few in 2 to 4 strokes (ratchet), a few in one bar of 2, 4 or 8 only (cycle). 0 % = every note plays every "
    "bar, 50 % = as written in the style, 100 % = livelier. Each note's conditions can be changed in the grid.";

// A pair of stars switches bold on and off, and an unclosed pair leaves the rest bold. Empty runs
// are dropped, and text on either side of an empty bold pair joins into one run ("a****b" gives
// "ab"). Bold runs take "text"; regular runs take the box's colour name, "muted" until
// setColourName changes it.
TEST_F(TextBoxTest, PairsOfStarsMarkBoldRuns)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"Press **Play** now", {"r:Press :muted", "b:Play:text", "r: now:muted"}},
        {"Rest is **bold", {"r:Rest is :muted", "b:bold:text"}},
        {"****", {}},
        {"**", {}},
        {"a****b", {"r:ab:muted"}},
        {"**x**", {"b:x:text"}},
        {"line one\nline **two**", {"r:line one\nline :muted", "b:two:text"}},
        {"", {}},
    };
    TextBox box;
    for (const auto& c : cases)
    {
        box.setText(c.text);
        EXPECT_EQ(runs(box.layoutText(12.5f)), c.runs) << c.text;
    }
    box.setColourName("text");
    box.setText("a **b**");
    EXPECT_EQ(runs(box.layoutText(12.5f)), (std::vector<std::string>{"r:a :text", "b:b:text"}));
}

// Both runs, bold and regular, come out at the size passed and in the typeface the theme's uiFont
// gives for that size.
TEST_F(TextBoxTest, RunsUseTheThemeFontAtTheGivenSize)
{
    TextBox box;
    box.setText("a **b**");
    const auto text = box.layoutText(11.0f);
    ASSERT_EQ(text.getNumAttributes(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(text.getAttribute(i).font.getHeight(), 11.0f);
        EXPECT_EQ(text.getAttribute(i).font.getTypefaceName(), currentTheme().uiFont(11.0f).getTypefaceName());
    }
}

// Framing takes 20 px off the width and adds 16 px to the height: a framed box 200 wide measures
// as a plain one 180 wide plus 16. A size of 0 or below falls back to the box's own size, 12.5 by
// default and 14 after setFontSize.
TEST_F(TextBoxTest, TextHeightInsetsAFramedBoxAndDefaultsToTheFontSize)
{
    TextBox framed;
    framed.framed = true;
    framed.setText(longText);
    TextBox plain;
    plain.setText(longText);
    EXPECT_FLOAT_EQ(framed.textHeight(200.0f, 12.5f), plain.textHeight(180.0f, 12.5f) + 16.0f);
    EXPECT_FLOAT_EQ(plain.textHeight(200.0f, 0.0f), plain.textHeight(200.0f, 12.5f));
    plain.setFontSize(14.0f);
    EXPECT_FLOAT_EQ(plain.textHeight(200.0f, -1.0f), plain.textHeight(200.0f, 14.0f));
    EXPECT_GT(plain.textHeight(200.0f, 14.0f), plain.textHeight(200.0f, 10.0f));
}

// fitFontSize tries sizes from 12.5 down in steps of 0.5 and returns the first whose text height
// fits the box's height, stopping at minFontSize.
TEST_F(TextBoxTest, ShrinksInHalfPixelStepsToTheLargestSizeThatFits)
{
    TextBox box;
    box.framed = true;
    box.minFontSize = 10.0f;
    box.setText(longText);

    box.setBounds(0, 0, 300, 1000);
    EXPECT_FLOAT_EQ(box.fitFontSize(), 12.5f) << "fits at once";

    box.setBounds(0, 0, 300, 5);
    EXPECT_FLOAT_EQ(box.fitFontSize(), 10.0f) << "never fits: the smallest step";

    // Exactly as high as the text needs at 11.5: that size is chosen, even
    // though 12 is tried first.
    const float needed = box.textHeight(300.0f, 11.5f);
    // Checks that 12 does not fit the rounded-up height, so 11.5 is the largest step that does.
    ASSERT_GT(box.textHeight(300.0f, 12.0f), std::ceil(needed));
    box.setBounds(0, 0, 300, static_cast<int>(std::ceil(needed)));
    EXPECT_FLOAT_EQ(box.fitFontSize(), 11.5f);

    box.minFontSize = 0.0f;
    box.setBounds(0, 0, 300, 5);
    EXPECT_FLOAT_EQ(box.fitFontSize(), 12.5f) << "shrinking off";

    box.minFontSize = 12.2f; // no step of 0.5 above it but 12.5 itself
    EXPECT_FLOAT_EQ(box.fitFontSize(), 12.5f);
}

// The framed box fills with the window colour and draws its border in the outermost row and
// column.
TEST_F(TextBoxTest, AFramedBoxPaintsItsFrameAndTextInside)
{
    TextBox box;
    box.framed = true;
    box.setText("**Bold** words");
    box.setBounds(0, 0, 200, 60);
    const auto image = test::snapshot(box);
    EXPECT_TRUE(sameColour(pixelAt(image, 100, 45), themeColour("window")));
    EXPECT_TRUE(sameColour(pixelAt(image, 100, 0), themeColour("border")));
    EXPECT_TRUE(sameColour(pixelAt(image, 0, 30), themeColour("border")));

    // Text starts at (10, 8): nothing drawn left of it but the window fill.
    bool textInside = false;
    // Any pixel in the first text area that differs from window by more than 8 counts as text;
    // column 5, inside the 10 px inset, must stay plain window from y 2 to 57.
    for (int y = 8; y < 24; ++y)
        for (int x = 10; x < 60; ++x)
            textInside = textInside || !sameColour(pixelAt(image, x, y), themeColour("window"), 8);
    EXPECT_TRUE(textInside);
    for (int y = 2; y < 58; ++y)
        ASSERT_TRUE(sameColour(pixelAt(image, 5, y), themeColour("window"))) << y;

    TextBox plain;
    plain.setText("**Bold** words");
    plain.setBounds(0, 0, 200, 60);
    EXPECT_EQ(pixelAt(test::snapshot(plain), 100, 45).getAlpha(), 0) << "unframed: no background";
}

// With room to spare, the name is 0.62 of the height (30 gives 18.6, 12 gives 7.44), though 100
// gives 24 rather than 62. When the width is short, the size drops from there in 0.5 steps; at
// width 0 it lands between 7.6 and 8.1.
TEST_F(TextBoxTest, LogoFontFitsItsHeightAndWidth)
{
    EXPECT_FLOAT_EQ(Logo::fittedFontHeight(1000.0f, 30.0f), 18.6f);
    EXPECT_FLOAT_EQ(Logo::fittedFontHeight(1000.0f, 100.0f), 24.0f);
    EXPECT_FLOAT_EQ(Logo::fittedFontHeight(1000.0f, 12.0f), 7.44f);
    const float narrow = Logo::fittedFontHeight(40.0f, 30.0f);
    EXPECT_LT(narrow, 18.6f);
    const float steps = (18.6f - narrow) / 0.5f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "lowered in half pixels";
    EXPECT_GE(Logo::fittedFontHeight(0.0f, 30.0f), 7.6f);
    EXPECT_LE(Logo::fittedFontHeight(0.0f, 30.0f), 8.1f);
}

TEST_F(TextBoxTest, LogoMarkUsesTheStepColoursOrTheThemeFallback)
{
    // 30 px high: squares of 13.5 at pitch 16.5; their centres.
    const juce::Point<int> centres[] = {{6, 6}, {23, 6}, {6, 23}, {23, 23}};
    // A new 200 by 30 Logo per probe paints with whatever theme is current; the first square is
    // expected opaque, the other three at alpha 0.55.
    const auto probe = [&](const std::vector<juce::Colour>& expected) {
        Logo logo;
        logo.setBounds(0, 0, 200, 30);
        const auto image = test::snapshot(logo);
        for (size_t i = 0; i < 4; ++i)
        {
            const auto pixel = pixelAt(image, centres[i].x, centres[i].y);
            const auto wanted = expected[i].withAlpha(i == 0 ? 1.0f : 0.55f);
            EXPECT_TRUE(sameColour(pixel, wanted)) << i << " " << test::hex(pixel) << " wanted " << test::hex(wanted);
        }
    };
    probe({currentTheme().stepGroups.begin(), currentTheme().stepGroups.begin() + 4});

    // With only two step groups none of them is used: all four squares take the fallback accent,
    // hit_accent, hit and text.
    auto twoGroups = test::testTheme();
    twoGroups.stepGroups.resize(2);
    test::useTheme(twoGroups);
    probe({themeColour("accent"), themeColour("hit_accent"), themeColour("hit"), themeColour("text")});
}

// Counts painted pixels right of x = ceil(1.3 × height), past the mark: from 16 for 12 px, from 39
// for 30 px. At 12 px the name would be 7.44 px, so none is painted; at 30 it is 18.6.
TEST_F(TextBoxTest, LogoLeavesOutANameSmallerThanTenPixels)
{
    const auto namePixels = [](int height) {
        Logo logo;
        logo.setBounds(0, 0, 200, height);
        const auto image = test::snapshot(logo);
        int painted = 0;
        for (int y = 0; y < height; ++y)
            for (int x = static_cast<int>(std::ceil(1.3f * static_cast<float>(height))); x < 200; ++x)
                painted += pixelAt(image, x, y).getAlpha() > 0 ? 1 : 0;
        return painted;
    };
    EXPECT_EQ(namePixels(12), 0);
    EXPECT_GT(namePixels(30), 0);
}

} // namespace
} // namespace rv::ui
