// The full refresh after every session change, and the 33 ms poll of what
// changes without a command (the host's transport, the player, the playhead).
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
    guarded([this] {
        grabFocusOnce();
        session->pollHost();
        syncTabs();
        followTransport();
        if (pollCanRest())
            stopTimer();
    });
}

void MainView::resumePolling()
{
    if (!isTimerRunning())
        startTimer(33);
}

} // namespace rv::ui
