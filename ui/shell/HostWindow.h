#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace rv::ui {

// The host's top-level window around an editor, for fill-screen mode inside a
// host. Only where the desktop lets a plug-in find and move it (Windows); on
// other systems there is none and the editor only grows.
struct HostWindow
{
    void* handle = nullptr;
    juce::Rectangle<int> bounds;       // the host window, physical screen pixels
    juce::Rectangle<int> editorBounds; // the editor's native window, likewise
};

// The root window of the editor's native window when it is another window
// and both rectangles can be read.
std::optional<HostWindow> findHostWindow(void* nativeWindow);

// Moves the window to (x, y): position only, no resizing, no activation, no
// change of stacking order.
void moveHostWindow(void* handle, int x, int y);

} // namespace rv::ui
