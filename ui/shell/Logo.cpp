/*
 * Paints the logo: a 2 x 2 mark of rounded squares whose side follows the component height, capped
 * at 40 px, with the product name to its right. The squares take the theme's first four step-group
 * colours, or four named theme colours when there are fewer than four step groups. The name is
 * drawn in the theme's bold, slightly kerned UI font at the height fittedFontHeight() finds for
 * the width that is left. Its fourth letter is drawn in the accent colour.
 */
#include "ui/shell/Logo.h"

#include "ui/shell/Theme.h"

#include <algorithm>
#include <vector>

namespace rv::ui {
namespace {

// The mark's side b is min(40, h). Squares are 0.45 b wide, their pitch is 0.55 b and the text
// starts at 1.3 b. For h = 30, the squares are 13.5 px, placed at x 0 and 16.5, and the text
// starts at x 39.
constexpr float markLimit = 40.0f;
constexpr float squareShare = 0.45f;
constexpr float pitchShare = 0.55f;
constexpr float textOffsetShare = 1.3f;
const char* const productName = "TEMBRIO";

juce::Font logoFont(float height)
{
    return currentTheme().uiFont(height, juce::Font::bold).withExtraKerningFactor(0.04f);
}

} // namespace

float Logo::fittedFontHeight(float width, float height)
{
    // Starts at min(24, 0.62 h), for example 18.6 when h = 30, and shrinks in 0.5 px steps while
    // the name is wider than the area. It stops at 8 px even if the name still does not fit.
    auto font = logoFont(std::min(24.0f, 0.62f * height));
    while (font.getHeight() > 8.0f && font.getStringWidthFloat(productName) > width)
        font.setHeight(font.getHeight() - 0.5f);
    return font.getHeight();
}

void Logo::paint(juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float b = std::min(markLimit, h);

    std::vector<juce::Colour> colours;
    if (theme.stepGroups.size() >= 4)
        colours.assign(theme.stepGroups.begin(), theme.stepGroups.begin() + 4);
    else
        colours = {theme.colour("accent"), theme.colour("hit_accent"), theme.colour("hit"), theme.colour("text")};
    for (int i = 0; i < 4; ++i)
    {
        // The first square is opaque and the other three are drawn at 55 % alpha.
        g.setColour(colours[static_cast<size_t>(i)].withAlpha(i == 0 ? 1.0f : 0.55f));
        // i % 2 picks the column and i / 2 picks the row. The two rows are centred on the height,
        // so the top row starts at h/2 - b/2.
        g.fillRoundedRectangle(static_cast<float>(i % 2) * pitchShare * b,
                               h / 2.0f - b / 2.0f + static_cast<float>(i / 2) * pitchShare * b, squareShare * b,
                               squareShare * b, 0.08f * b);
    }

    const juce::Rectangle<float> textArea(textOffsetShare * b, 0.0f, std::max(0.0f, w - textOffsetShare * b), h);
    const float fontHeight = fittedFontHeight(textArea.getWidth(), h);
    // The fit can go down to 8 px, but below 10 px only the mark is drawn.
    if (fontHeight < 10.0f)
        return;
    const auto font = logoFont(fontHeight);
    const juce::String name(productName);
    juce::AttributedString title;
    title.setJustification(juce::Justification::centredLeft);
    // Letters 0 to 2 are drawn in "text", letter 3 in "accent" and the rest in "text", all laid
    // out as one string so the kerning carries across the colour change.
    title.append(name.substring(0, 3), font, theme.colour("text"));
    title.append(name.substring(3, 4), font, theme.colour("accent"));
    title.append(name.substring(4), font, theme.colour("text"));
    title.draw(g, textArea);
}

} // namespace rv::ui
