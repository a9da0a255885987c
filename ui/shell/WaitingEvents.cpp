// JUCE's own X declarations, which it makes public on request: this file is
// compiled on its own, without the precompiled header and outside the
// batches, so that the X macros reach no other file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/shell/WaitingEvents.h"

namespace rv::ui {

WaitingEventsWake::WaitingEventsWake(juce::Component& owner)
    : window(owner), frames(&owner, [this] { wakeIfWaiting(); })
{
}

#if JUCE_LINUX

namespace {

::Display* juceDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}

} // namespace

int WaitingEventsWake::eventsWaiting()
{
    auto* display = juceDisplay();
    if (display == nullptr)
        return 0;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // What is queued already: no request, nothing read from the connection.
    return juce::X11Symbols::getInstance()->xEventsQueued(display, QueuedAlready);
}

bool WaitingEventsWake::wakeIfWaiting(juce::Component& shown)
{
    auto* peer = shown.getPeer();
    auto* display = juceDisplay();
    if (peer == nullptr || display == nullptr || eventsWaiting() == 0)
        return false;
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // A type of its own: JUCE passes over client messages it does not know
    // (None could be the name of one it does, on a server that lacks it).
    static const Atom wake = x.xInternAtom(display, "TEMBRIO_WAKE", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    event.xclient.message_type = wake;
    event.xclient.format = 32;
    // Sent to the window's own client: JUCE, whose connection becomes readable.
    x.xSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    x.xFlush(display);
    return true;
}

#else

int WaitingEventsWake::eventsWaiting()
{
    return 0;
}

bool WaitingEventsWake::wakeIfWaiting(juce::Component&)
{
    return false;
}

#endif

} // namespace rv::ui
