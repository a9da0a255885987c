/*
 * Checks how the test look styles labels, text editors and combo boxes from the flags set in each
 * component's properties: which theme colour and font a flag picks, how precedence settles several
 * flags at once, when text is uppercased, and how many lines a wrapped label may show. Each test
 * builds a component, sets its properties, and either snapshots it and samples pixels or asks the
 * look for the font directly. upperIfTheme and upperCase are also checked as plain functions.
 */
#include "support/UiTestSupport.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::ui::themeColour;

// Initialised once before any test runs and shared by the label, editor and combo samples.
const juce::String blockOfText = rv::test::blockText();

using LookText = rv::test::ThemedTest;

// The number of separate bands of rows with ink: the lines of text drawn.
int inkBands(const juce::Image& image)
{
    int bands = 0;
    bool inBand = false;
    // A band starts at each row with ink that follows a row without, e.g. ink on rows 3 to 9 and
    // 13 to 19 gives 2; a row has ink when any pixel's alpha is above 100, and the inner loop
    // stops at the first such pixel.
    for (int y = 0; y < image.getHeight(); ++y)
    {
        bool ink = false;
        for (int x = 0; x < image.getWidth() && !ink; ++x)
            ink = image.getPixelAt(x, y).getAlpha() > 100;
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }
    return bands;
}

TEST_F(LookText, LabelColourFollowsThePropertyPrecedence)
{
    // Read from the cases, accent wins over lcdcap, lcdcap over alert, and alert over muted and
    // caption, which both give muted; bold and strong leave the default text colour.
    const struct
    {
        std::vector<const char*> properties;
        const char* colour;
    } cases[] = {
        {{}, "text"},
        {{"muted"}, "muted"},
        {{"caption"}, "muted"},
        {{"alert"}, "changed"},
        {{"muted", "alert"}, "changed"},
        {{"lcdcap"}, "lcd_muted"},
        {{"alert", "lcdcap"}, "lcd_muted"},
        {{"accent"}, "accent"},
        {{"muted", "accent"}, "accent"},
        {{"caption", "alert", "lcdcap", "accent"}, "accent"},
        {{"bold", "strong"}, "text"},
    };
    for (const auto& c : cases)
    {
        juce::Label label({}, blockOfText);
        label.setBounds(0, 0, 160, 30);
        label.setJustificationType(juce::Justification::centred);
        for (const auto* property : c.properties)
            label.getProperties().set(property, true);
        const auto image = rv::test::snapshot(label);
        // Centred text puts ink at the middle, (80, 15).
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 80, 15), themeColour(c.colour)))
            << c.colour << " got " << hex(pixelAt(image, 80, 15));
        // No background: the label's corners stay clear.
        EXPECT_EQ(pixelAt(image, 1, 1).getAlpha(), 0);
    }
}

// An alert window keeps its message a second time in a label for screen
// readers, made invisible by a transparent colour; drawn in "text", it showed
// through behind the dialog's name field.
TEST_F(LookText, TransparentLabelsDrawNothing)
{
    juce::Label label({}, blockOfText);
    label.setBounds(0, 0, 160, 30);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colours::transparentBlack);
    // Where centred text would otherwise put ink, nothing at all is drawn.
    EXPECT_EQ(pixelAt(rv::test::snapshot(label), 80, 15).getAlpha(), 0);
}

TEST_F(LookText, LabelFontFollowsThePropertyPrecedence)
{
    auto& look = rv::test::testLook();
    // Read from the cases, caption (11, bold, kerning 0.08) wins over strong (13, bold), which
    // wins over lcdcap (9, bold, kerning 0.15); caption ignores both size and bold, strong ignores
    // size, and only a plain label takes size, default 13, and bold from the properties.
    const struct
    {
        std::vector<std::pair<const char*, juce::var>> properties;
        float height;
        bool bold;
        float kerning;
    } cases[] = {
        {{}, 13.0f, false, 0.0f},
        {{{"size", 18}}, 18.0f, false, 0.0f},
        {{{"size", 10.5}, {"bold", true}}, 10.5f, true, 0.0f},
        {{{"caption", true}, {"bold", false}, {"size", 20}}, 11.0f, true, 0.08f},
        {{{"strong", true}, {"size", 20}}, 13.0f, true, 0.0f},
        {{{"lcdcap", true}}, 9.0f, true, 0.15f},
        {{{"caption", true}, {"strong", true}, {"lcdcap", true}}, 11.0f, true, 0.08f},
        {{{"strong", true}, {"lcdcap", true}}, 13.0f, true, 0.0f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        juce::Label label;
        for (const auto& [name, value] : c.properties)
            label.getProperties().set(name, value);
        const auto font = look.getLabelFont(label);
        EXPECT_FLOAT_EQ(font.getHeight(), c.height) << i;
        EXPECT_EQ(font.isBold(), c.bold) << i;
        EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), c.kerning) << i;
        // Every case resolves to the same typeface name, whatever its flags.
        EXPECT_EQ(font.getTypefaceName(), "Inter +fallback") << i;
    }
}

TEST_F(LookText, CaptionsAreCapitalsInEveryThemeTabsOnlyWhereTheThemeSaysSo)
{
    // Runs once with a theme that uppercases and once with one that does not.
    for (const bool uppercaseTheme : {false, true})
    {
        rv::test::useTheme(rv::test::testTheme(uppercaseTheme));
        for (const char* property : {"caption", "lcdcap", "strong"})
        {
            juce::Label lower({}, "song");
            juce::Label upper({}, "SONG");
            for (auto* label : {&lower, &upper})
            {
                // Both labels get the same bounds and flag, so any pixel difference can only come
                // from the case of the text.
                label->setBounds(0, 0, 100, 20);
                label->getProperties().set(property, true);
            }
            const auto a = rv::test::snapshot(lower);
            const auto b = rv::test::snapshot(upper);
            // Pixel equality of song and SONG shows these flags uppercase in both themes; ASSERT
            // stops at the first mismatch instead of reporting up to 2000 pixels.
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(a.getPixelAt(x, y), b.getPixelAt(x, y)) << property << ' ' << x << ',' << y;
        }
        // Outside those flags, uppercasing follows the theme.
        EXPECT_EQ(rv::ui::upperIfTheme("Song"), uppercaseTheme ? "SONG" : "Song");
    }
}

TEST_F(LookText, UpperCaseTakesLatinLettersByRule)
{
    // Lower-case Latin letters map to their capitals, including ÿ and œ, whose capitals lie
    // outside the Latin-1 range; ÷ and ×, punctuation, spaces and the empty string pass through
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"ÿ", "Ÿ"},       {"œ", "Œ"}, {"é", "É"}, {"àöø þ", "ÀÖØ Þ"}, {"÷×", "÷×"}, {"niño ¿sí?", "NIÑO ¿SÍ?"},
        {"Grün", "GRÜN"}, {"", ""},
    };
    for (const auto& [text, upper] : cases)
        EXPECT_EQ(rv::ui::upperCase(juce::String::fromUTF8(text)), juce::String::fromUTF8(upper)) << text;
    // ß has no one-letter capital: whatever the C library does, it stays one character.
    EXPECT_EQ(rv::ui::upperCase(juce::String::fromUTF8("ß")).length(), 1);
}

TEST_F(LookText, WrappedLabelsTakeALineForEvery15Pixels)
{
    // At size 11 each line takes 15 px of the height inside the border: 45 gives 3, 20 gives 1, 55
    // less borders of 5 top and bottom is 45 and gives 3, 14 still gives 1, and without wrap there
    // is one line at any height.
    const struct
    {
        int height;
        juce::BorderSize<int> border;
        bool wrap;
        int lines;
    } cases[] = {
        {45, {}, true, 3}, {20, {}, true, 1}, {55, {5, 0, 5, 0}, true, 3}, {14, {}, true, 1}, {45, {}, false, 1},
    };
    for (const auto& c : cases)
    {
        // At 90 px wide this text needs more than one line, so the band count shows the line
        // limit.
        juce::Label label({}, "xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx");
        label.setBounds(0, 0, 90, c.height);
        label.setBorderSize(c.border);
        label.getProperties().set("wrap", c.wrap);
        label.getProperties().set("size", 11);
        EXPECT_EQ(inkBands(rv::test::snapshot(label)), c.lines) << c.height << (c.wrap ? " wrap" : "");
    }
}

TEST_F(LookText, EditorsFillUnlessLcdAndOutlineInBorder)
{
    // lcd editors draw neither fill nor outline at the sampled points; the others fill with raised
    // and outline the left edge in border.
    for (const bool lcd : {false, true})
    {
        juce::TextEditor editor;
        editor.setBounds(0, 0, 120, 28);
        editor.getProperties().set("lcd", lcd);
        const auto image = rv::test::snapshot(editor);
        if (lcd)
        {
            EXPECT_EQ(pixelAt(image, 60, 3).getAlpha(), 0);
            EXPECT_EQ(pixelAt(image, 0, 14).getAlpha(), 0);
        }
        else
        {
            EXPECT_EQ(hex(pixelAt(image, 60, 3)), hex(themeColour("raised")));
            EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 0, 14), themeColour("border")))
                << hex(pixelAt(image, 0, 14));
        }
    }
}

TEST_F(LookText, CombosDrawBoxArrowAndTextInTheirManner)
{
    const struct
    {
        bool lcd;
        const char* fill;
        const char* outline;
        const char* arrow;
        const char* text;
    } cases[] = {{false, "raised", "border", "muted", "text"}, {true, nullptr, nullptr, "lcd_muted", "lcd_text"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lcd ? "lcd" : "plain");
        juce::ComboBox box;
        box.getProperties().set("lcd", c.lcd);
        box.addItem(blockOfText, 1);
        box.setSelectedId(1, juce::dontSendNotification);
        box.setBounds(0, 0, 140, 28);
        box.lookAndFeelChanged(); // reads the "lcd" property, as a view that sets it first gets
        const auto image = rv::test::snapshot(box);

        const auto fill = pixelAt(image, 110, 4);
        const auto edge = pixelAt(image, 0, 14);
        if (c.fill != nullptr)
        {
            EXPECT_EQ(hex(fill), hex(themeColour(c.fill)));
            EXPECT_TRUE(rv::test::sameColour(edge, themeColour(c.outline))) << hex(edge);
        }
        else
        {
            EXPECT_EQ(fill.getAlpha(), 0);
            EXPECT_EQ(edge.getAlpha(), 0);
        }
        // Arrow (w-18, h/2-2) (w-10, h/2-2) (w-14, h/2+3): its middle at (126, 13).
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 126, 13), themeColour(c.arrow))) << hex(pixelAt(image, 126, 13));
        // x 30 is expected to fall on the selected item's text.
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 30, 14), themeColour(c.text))) << hex(pixelAt(image, 30, 14));

        auto& look = rv::test::testLook();
        const auto font = look.getComboBoxFont(box);
        // An lcd combo takes 15 px in a different typeface from the labels, a plain one 13 px in
        // the label typeface.
        EXPECT_FLOAT_EQ(font.getHeight(), c.lcd ? 15.0f : 13.0f);
        EXPECT_EQ(font.getTypefaceName(), c.lcd ? "JetBrains Mono +fallback" : "Inter +fallback");
    }
}

} // namespace
