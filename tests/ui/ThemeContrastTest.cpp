// Readability of every built-in theme: each pair of colours the views draw
// text or an outline in, measured from the theme's colours and as the theme's
// own fonts render them at the editor's smallest, default and largest zoom.
// Text needs 4.5:1, an outline 3:1 (the accessibility guidelines'
// thresholds); disabled controls are exempt, so none of their pairs is
// listed. What the views draw on their own grounds (notes, marks, labels on
// blocks) is measured from their pixels in MarkContrastTest.
#include "ContrastProbes.h"

#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "support/UiTestSupport.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using rv::test::contrast;
using rv::test::hex;

using rv::test::textMinimum;
constexpr double outlineMinimum = rv::test::markMinimum;

// A text colour on the background it is drawn on, in the smallest font it
// is drawn in there, and where.
struct TextPair
{
    const char* text;
    const char* background;
    float height;
    int style;
    bool mono;
    const char* where;
};

constexpr int plain = juce::Font::plain;
constexpr int bold = juce::Font::bold;

const TextPair textPairs[] = {
    {"text", "window", 13.0f, plain, false, "labels and the menu bar"},
    {"text", "panel", 12.5f, plain, false, "lane names, menus, tooltips, dialogs"},
    {"text", "raised", 13.0f, plain, false, "buttons, fields and boxes"},
    {"text", "raised", 12.0f, plain, true, "the section blocks' length pills"},
    {"muted", "window", 13.0f, plain, false, "knob values and the status line"},
    {"muted", "panel", 11.0f, bold, false, "captions"},
    {"muted", "panel", 12.5f, plain, false, "empty lanes' names, the help box"},
    {"muted", "raised", 11.0f, bold, false, "the structure table's column heads"},
    {"muted", "raised", 13.0f, plain, false, "hints in empty fields"},
    {"on_accent", "accent", 13.0f, plain, false, "the highlighted menu item"},
    {"on_accent", "accent", 13.0f, bold, false, "primary buttons"},
    {"window", "text", 13.0f, plain, false, "toggled buttons"},
    {"window", "hit_accent", 13.0f, bold, false, "the keep buttons"},
    {"accent", "panel", 12.5f, bold, false, "the selected lane's name"},
    {"accent", "window", 10.0f, bold, false, "the host label"},
    {"changed", "raised", 13.0f, bold, false, "a varied section's name on its block"},
    {"changed", "panel", 13.0f, plain, false, "alert labels (the note map's black-key warning)"},
    {"frozen", "raised", 13.0f, plain, false, "a frozen section's name in the structure"},
    {"lcd_text", "lcd_bg", 15.0f, plain, true, "LCD fields"},
    {"lcd_muted", "lcd_bg", 9.0f, bold, false, "LCD captions"},
    {"display_text", "display_bg", 12.0f, plain, true, "the piano roll's section heads"},
    {"display_text", "display_bg", 10.5f, plain, false, "the piano roll's names of lanes that play"},
    {"display_muted", "display_bg", 10.5f, plain, false, "the piano roll's names of silent lanes"},
    {"display_muted", "display_bg", 10.0f, plain, true, "the piano roll's bar numbers"},
    {"display_changed", "display_bg", 12.0f, plain, true, "a varied section's head in the piano roll"},
};

const rv::Library& builtins()
{
    static const rv::Library library = [] {
        rv::Library store;
        rv::addBuiltinDocuments(store);
        return store;
    }();
    return library;
}

// The contrast of the rendered text's stems against the background, as the
// editor draws it at the zoom (rv::test::textContrast).
double renderedContrast(const juce::Font& font, juce::Colour text, juce::Colour background, float zoom)
{
    juce::Image image(juce::Image::ARGB, juce::roundToInt(360 * zoom), juce::roundToInt(28 * zoom), true);
    {
        juce::Graphics g(image);
        g.fillAll(background);
        g.addTransform(juce::AffineTransform::scale(zoom));
        g.setColour(text);
        g.setFont(font);
        g.drawText("Hamburg velocity 0123 Wahrscheinlichkeit", 4, 0, 352, 28, juce::Justification::centredLeft, false);
    }
    return rv::test::textContrast(image, image.getBounds(), background, zoom).contrast;
}

TEST(ThemeContrast, TextPairsReadInEveryBuiltinTheme)
{
    for (const auto& id : rv::ui::listThemes(builtins()))
    {
        const auto theme = rv::ui::loadTheme(builtins(), id);
        for (const auto& pair : textPairs)
        {
            SCOPED_TRACE(id + ": \"" + pair.text + "\" on \"" + pair.background + "\" (" + pair.where + ")");
            const auto text = theme.colour(pair.text);
            const auto background = theme.colour(pair.background);
            EXPECT_GE(contrast(text, background), textMinimum) << hex(text) << " on " << hex(background);
            const auto font = pair.mono ? theme.monoFont(pair.height) : theme.uiFont(pair.height, pair.style);
            for (const float zoom : rv::test::zooms())
                EXPECT_GE(renderedContrast(font, text, background, zoom), textMinimum)
                    << "rendered at " << pair.height << " px, zoom " << zoom;
        }
    }
}

// The selected section's outline runs round its block, on the strip's
// display: it must stand out from both.
TEST(ThemeContrast, SelectedOutlineStandsOutInEveryBuiltinTheme)
{
    for (const auto& id : rv::ui::listThemes(builtins()))
    {
        const auto theme = rv::ui::loadTheme(builtins(), id);
        std::vector<juce::Colour> neighbours = theme.sectionColours;
        if (neighbours.empty())
            neighbours.push_back(theme.colour("raised"));
        neighbours.push_back(theme.colour("display_bg"));
        const auto outline = theme.colour("selected");
        for (const auto& neighbour : neighbours)
            EXPECT_GE(contrast(outline, neighbour), outlineMinimum)
                << id << ": " << hex(outline) << " by " << hex(neighbour);
    }
}

} // namespace
