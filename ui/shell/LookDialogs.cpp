#include "ui/shell/Look.h"

#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

// JUCE's alert and input boxes and the standalone window's frame, in the
// theme's family and colours like everything else.

namespace rv::ui {
namespace {

// JUCE lays an alert's text out to the right of an 80 px column when the box
// has an icon.
constexpr int iconColumn = 80;
constexpr float alertIconSize = 40.0f;

// The box's icon, drawn whole inside its column: a triangle with "!" for a
// warning, a disc with "i" or "?" otherwise.
void drawAlertIcon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    const bool warning = type == juce::MessageBoxIconType::WarningIcon;
    juce::Path shape;
    if (warning)
        shape.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                          area.getBottom());
    else
        shape.addEllipse(area);
    g.setColour(themeColour("accent"));
    g.fillPath(warning ? shape.createPathWithRoundedCorners(4.0f) : shape);

    const juce::String mark = warning ? "!" : type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
    g.setColour(themeColour("on_accent"));
    g.setFont(currentTheme().uiFont(area.getHeight() * 0.55f, juce::Font::bold));
    g.drawText(mark, area.withTrimmedTop(warning ? area.getHeight() * 0.25f : 0.0f), juce::Justification::centred,
               false);
}

} // namespace

juce::Font Look::getAlertWindowTitleFont()
{
    return currentTheme().uiFont(17.0f, juce::Font::bold);
}

juce::Font Look::getAlertWindowMessageFont()
{
    return currentTheme().uiFont(14.0f);
}

juce::Font Look::getAlertWindowFont()
{
    return currentTheme().uiFont(13.0f);
}

int Look::getAlertWindowButtonHeight()
{
    return 30;
}

void Look::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                        juce::TextLayout& textLayout)
{
    // Square: the box is a window of its own, whose corners nothing else paints.
    const auto bounds = alert.getLocalBounds().toFloat();
    g.fillAll(themeColour("panel"));
    g.setColour(themeColour("border"));
    g.drawRect(alert.getLocalBounds(), 1);

    // The text starts right of the icon's column (JUCE laid it out to fit
    // there), so the icon never runs under the title; without an icon it is
    // centred across the box.
    const bool icon = alert.getAlertType() != juce::MessageBoxIconType::NoIcon;
    if (icon)
        drawAlertIcon(g, alert.getAlertType(), {20.0f, 26.0f, alertIconSize, alertIconSize});
    const float left = icon ? static_cast<float>(iconColumn) : 1.0f;
    const float right = icon ? 16.0f : 1.0f;
    const juce::Rectangle<float> textBounds(left, 28.0f, std::max(0.0f, bounds.getWidth() - left - right),
                                            std::max(0.0f, bounds.getHeight() - 28.0f));
    textLayout.draw(g, textBounds);
}

void Look::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int width, int height,
                                      int titleSpaceX, int titleSpaceW, const juce::Image*, bool drawTitleTextOnLeft)
{
    if (width <= 0 || height <= 0)
        return;
    g.fillAll(themeColour("panel"));
    g.setColour(themeColour("border"));
    g.fillRect(0, height - 1, width, 1);

    const auto font = currentTheme().uiFont(std::min(15.0f, static_cast<float>(height) * 0.6f), juce::Font::bold);
    const int textWidth = std::min(titleSpaceW, static_cast<int>(std::ceil(font.getStringWidthFloat(window.getName()))));
    int textX = drawTitleTextOnLeft ? titleSpaceX : std::max(titleSpaceX, (width - textWidth) / 2);
    textX = std::min(textX, titleSpaceX + titleSpaceW - textWidth);
    g.setColour(themeColour(window.isActiveWindow() ? "text" : "muted"));
    g.setFont(font);
    g.drawText(window.getName(), textX, 0, textWidth, height, juce::Justification::centredLeft, true);
}

} // namespace rv::ui
