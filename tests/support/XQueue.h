#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::test {

// Whether a focus-in event for the window of this component has come from the
// X server but waits, unhandled, in the queue of JUCE's X connection. Reading
// the connection to look takes in whatever has arrived meanwhile: a caller
// wakes JUCE until it has handled it (ui::WaitingEventsWake). False without an
// X connection or a window.
bool focusInWaiting(juce::Component& window);

} // namespace rv::test
