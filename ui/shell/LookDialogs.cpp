#include "ui/shell/Look.h"

#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

// The standalone window's frame, in the theme's family and colours like
// everything else.

namespace rv::ui {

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
