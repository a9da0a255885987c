// The full refresh after every session change, and the 33 ms poll of what
// changes without a command (the host's transport, the player, the playhead),
// paced by the window's frames where it has any, and slowed to a watch of
// the host while a followed host stands still.
#include "ui/main/MainView.h"

namespace rv::ui {

void MainView::refreshState()
{
    // A command may have started what the tick follows.
    resumePolling();
    refreshHeader();
    refreshControls();
    refreshOutBar();
    refreshTabs();
    // Each widget repaints what changed in it; the layout only follows a
    // change of what it is made from.
    if (layoutInputs() != laidOutFrom)
        resized();
}

void MainView::timerCallback()
{
    pacer.fallbackTick();
}

void MainView::poll()
{
    guarded([this] {
        grabFocusOnce();
        session->pollHost();
        syncTabs();
        followTransport();
        if (pollCanRest())
            pacer.rest();
        else if (pollCanDoze())
            pacer.doze(hostWatchMs);
        else if (pacer.isDozing())
            pacer.wake();
    });
}

void MainView::resumePolling()
{
    pacer.wake();
}

} // namespace rv::ui
