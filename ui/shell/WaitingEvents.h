#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// JUCE reads the X server's events when their connection becomes readable.
// Some of its calls made elsewhere (a repaint checking that the server has
// shown the last one, a query of the pointer) take in whatever has arrived
// meanwhile and leave it in Xlib's queue, where nothing makes the connection
// readable again: a mouse release, a key or a request to paint then waits
// there until the server sends something else, typically when the mouse
// next moves, and a click that came in while the program was busy seems
// lost. Once a frame of the window, this looks for events left waiting and
// has the server send the window an event of no meaning, so that JUCE reads
// them all. It adds no wake-up (the window has its frames anyway) and does
// nothing where the window is not an X one. Message thread only.
class WaitingEventsWake
{
public:
    explicit WaitingEventsWake(juce::Component& window);

    // Events waiting in the queue of JUCE's X connection, which JUCE has not
    // read yet; 0 without an X connection.
    static int eventsWaiting();
    // When events wait, the window is sent the event that has JUCE read them:
    // what each frame does. True when it was sent.
    bool wakeIfWaiting() { return wakeIfWaiting(window); }
    static bool wakeIfWaiting(juce::Component& shown);

private:
    juce::Component& window;
    juce::VBlankAttachment frames;
};

} // namespace rv::ui
