// JUCE's own X declarations, which it makes public on request: this file is
// compiled on its own, without the precompiled header and outside the
// batches, so that the X macros reach no other file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/XQueue.h"

namespace rv::test {
namespace {

// Looks at each queued event and takes none.
Bool noteFocusIn(Display*, XEvent* event, XPointer window)
{
    if (event->type == FocusIn && event->xfocus.window == *reinterpret_cast<::Window*>(window))
        *reinterpret_cast<::Window*>(window) = 0;
    return False;
}

} // namespace

bool focusInWaiting(juce::Component& window)
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = window.getPeer();
    if (system == nullptr || system->getDisplay() == nullptr || peer == nullptr)
        return false;
    auto handle = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent unused{};
    XCheckIfEvent(system->getDisplay(), &unused, noteFocusIn, reinterpret_cast<XPointer>(&handle));
    return handle == 0;
}

} // namespace rv::test
