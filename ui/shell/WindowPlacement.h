#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <span>

namespace rv::ui {

// Where a window of the standalone program goes when its zoom changes: it
// stays on the screen it is on. All sizes in logical pixels.
struct WindowFit
{
    float zoom;
    int logicalWidth, logicalHeight; // the view's size before the zoom
};

// The zoom and logical size that keep a window inside `userArea`: the asked
// zoom when its window fits there (the logical size shrunk towards
// `minimum` as far as needed), else the largest of `steps` below it that
// fits; nothing when none fits. `frame` is what the window adds around the
// view (title bar, borders).
std::optional<WindowFit> fitWindow(float asked, std::span<const float> steps, juce::Point<int> logical,
                                   juce::Point<int> minimum, juce::Point<int> frame, juce::Rectangle<int> userArea);

// The window moved the least to lie inside `userArea`; one larger than the
// area keeps its top-left corner (and title bar) in it.
juce::Rectangle<int> keptOnScreen(juce::Rectangle<int> window, juce::Rectangle<int> userArea);

} // namespace rv::ui
