/*
 * Chooses a zoom and a logical size so that a window, with its frame, fits a user area, and moves
 * a window back into such an area. fitWindow first tries the asked zoom through fitAt, which fits
 * width and height separately with fittingLength. It then walks steps from the last to the first
 * and takes the first step below the asked zoom that fits.
 */
#include "ui/shell/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {

namespace {

// The logical length that fills at most `room` at this zoom, not below `least`
// nor above `wanted`; nothing when even `least` does not fit.
std::optional<int> fittingLength(int wanted, int least, float zoom, int room)
{
    // Room divided by zoom, rounded down: a room of 1000 at zoom 1.5 gives 666.
    const int most = static_cast<int>(std::floor(static_cast<float>(room) / zoom));
    // The least length must fit once scaled: a least of 700 at 1.5 needs 1050 and is refused in a
    // room of 1000.
    if (juce::roundToInt(static_cast<float>(least) * zoom) > room || most < least)
        return std::nullopt;
    // With wanted 800, least 400 and most 666, the result is 666.
    return std::clamp(wanted, least, most);
}

std::optional<WindowFit> fitAt(float zoom, juce::Point<int> logical, juce::Point<int> minimum, juce::Point<int> frame,
                               juce::Rectangle<int> userArea)
{
    // The room for the view is the area less what the frame adds on each axis.
    const auto width = fittingLength(logical.x, minimum.x, zoom, userArea.getWidth() - frame.x);
    const auto height = fittingLength(logical.y, minimum.y, zoom, userArea.getHeight() - frame.y);
    if (!width || !height)
        return std::nullopt;
    return WindowFit{zoom, *width, *height};
}

} // namespace

std::optional<WindowFit> fitWindow(float asked, std::span<const float> steps, juce::Point<int> logical,
                                   juce::Point<int> minimum, juce::Point<int> frame, juce::Rectangle<int> userArea)
{
    if (const auto fit = fitAt(asked, logical, minimum, frame, userArea))
        return fit;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        if (*step < asked)
            if (const auto fit = fitAt(*step, logical, minimum, frame, userArea))
                return fit;
    return std::nullopt;
}

juce::Rectangle<int> keptOnScreen(juce::Rectangle<int> window, juce::Rectangle<int> userArea)
{
    // min moves the window back in from the far edge and max from the near one, and max is applied
    // last: for an area at 0 of width 1000 and a window at 900 of width 300, x becomes 700; a
    // window wider than the area gets x equal to the area's left edge.
    const int x = std::max(userArea.getX(), std::min(window.getX(), userArea.getRight() - window.getWidth()));
    const int y = std::max(userArea.getY(), std::min(window.getY(), userArea.getBottom() - window.getHeight()));
    return window.withPosition(x, y);
}

} // namespace rv::ui
