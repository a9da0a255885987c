/*
 * Lays out and paints a paragraph whose "**" markers switch between regular and bold runs,
 * optionally inside a rounded frame. paint, textHeight and layoutText all go through runsFor.
 * runsFor cuts the text with fitToPlace to the lines a given width and height can hold, then
 * splits it into styled runs with runsOf. neededHeight measures a TextLayout of those runs and
 * adds the frame's insets. fitFontSize uses neededHeight to step the font down from fontSize
 * towards minFontSize, and paint draws at the size it returns.
 */
#include "ui/shell/TextBox.h"

#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {
namespace {

constexpr float sideInset = 10.0f; // each side, framed
constexpr float topInset = 8.0f;   // top and bottom, framed
constexpr float shrinkStep = 0.5f;
// Taller and wider than any box on a screen: what a box without a size yet,
// or a height being measured, is cut to.
constexpr float largestBox = 4000.0f;

} // namespace

TextBox::TextBox() = default;

void TextBox::setText(const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void TextBox::setFontSize(float size)
{
    fontSize = size;
    repaint();
}

void TextBox::setColourName(const char* name)
{
    colourName = name;
    repaint();
}

juce::Rectangle<float> TextBox::textArea() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (!framed)
        return {0.0f, 0.0f, w, h};
    // Framed, the text stands 10 px in from each side and 8 px from top and bottom. Both sizes are
    // clamped at 0, so a box smaller than its insets gets an empty area rather than a negative
    // one.
    return {sideInset, topInset, std::max(0.0f, w - 2.0f * sideInset), std::max(0.0f, h - 2.0f * topInset)};
}

juce::AttributedString TextBox::layoutText(float size) const
{
    const auto area = textArea();
    // An unsized box's 0 is replaced by 4000 px before runsFor cuts the text.
    return runsFor(area.getWidth() > 0.0f ? area.getWidth() : largestBox,
                   area.getHeight() > 0.0f ? area.getHeight() : largestBox, size);
}

juce::AttributedString TextBox::runsFor(float width, float height, float size) const
{
    // One line more than the height holds: the text that runs past the bottom
    // edge is clipped, not missing.
    const int lines = static_cast<int>(std::min(height, largestBox) / std::max(1.0f, size)) + 2;
    // With height 100 and size 12.5, lines is 100 / 12.5 + 2 = 10. A size below 1 divides by 1
    // instead, and the width is capped at 4000 like the height.
    return runsOf(fitToPlace(text, std::min(width, largestBox), size, lines), size);
}

juce::AttributedString TextBox::runsOf(const juce::String& shown, float size) const
{
    const auto& theme = currentTheme();
    const auto regular = theme.uiFont(size, juce::Font::plain);
    const auto bold = theme.uiFont(size, juce::Font::bold);
    const auto regularColour = theme.colour(colourName);
    const auto boldColour = theme.colour("text");

    juce::AttributedString laidOut;
    bool inBold = false;
    auto rest = shown;
    while (true)
    {
        // Each pass takes the text up to the next "**" as one run and flips bold after the marker.
        // For example, "a **b** c" gives "a " regular, "b" bold in "text" and " c" regular. Empty
        // pieces, such as the one between two adjacent markers, add no run.
        const int marker = rest.indexOf("**");
        const auto piece = marker < 0 ? rest : rest.substring(0, marker);
        if (piece.isNotEmpty())
            laidOut.append(piece, inBold ? bold : regular, inBold ? boldColour : regularColour);
        if (marker < 0)
            break;
        rest = rest.substring(marker + 2);
        inBold = !inBold;
        // A marker at the very end leaves nothing more to append, so the loop stops here.
        if (rest.isEmpty())
            break;
    }
    return laidOut;
}

float TextBox::laidOutHeight(float width, float height, float size) const
{
    juce::TextLayout layout;
    layout.createLayout(runsFor(width, height, size), width);
    return layout.getHeight();
}

float TextBox::textHeight(float width, float size) const
{
    if (size <= 0.0f)
        size = fontSize;
    // The text is measured against a 4000 px tall box, so only the width limits how much of it is
    // laid out.
    return neededHeight(width, largestBox, size);
}

float TextBox::neededHeight(float width, float height, float size) const
{
    if (!framed)
        return laidOutHeight(width, height, size);
    // The insets come off the width and height before layout, and the top and bottom insets are
    // added back to the result.
    return laidOutHeight(width - 2.0f * sideInset, height - 2.0f * topInset, size) + 2.0f * topInset;
}

float TextBox::fitFontSize() const
{
    const float height = static_cast<float>(getHeight());
    const float width = static_cast<float>(getWidth());
    float size = fontSize;
    // The loop steps only while one more half-pixel step stays at or above minFontSize. For
    // example, fontSize 12.5 with minimum 11 measures 12.5, 12 and 11.5, then returns 11 without
    // measuring it.
    while (minFontSize > 0.0f && minFontSize <= size - shrinkStep)
    {
        // Measured no further than the box's height: more does not fit either.
        if (height >= neededHeight(width, height, size))
            break;
        size -= shrinkStep;
    }
    return size;
}

void TextBox::paint(juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (framed)
    {
        g.setColour(theme.colour("window"));
        g.fillRoundedRectangle({0.0f, 0.0f, w, h}, frameCorner);
        g.setColour(theme.colour("border"));
        // The frame line is drawn half a pixel in so that its 1 px stroke falls on whole pixels
        // inside the component.
        g.drawRoundedRectangle({0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f)}, frameCorner, 1.0f);
    }
    const auto area = textArea();
    juce::TextLayout layout;
    layout.createLayout(runsFor(area.getWidth(), area.getHeight(), fitFontSize()), area.getWidth());
    // The drawing area is never shorter than the layout, so the layout is not squeezed into the
    // text area.
    layout.draw(g, area.withHeight(std::max(layout.getHeight(), area.getHeight())));
}

} // namespace rv::ui
