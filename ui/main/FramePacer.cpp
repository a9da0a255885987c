#include "ui/main/FramePacer.h"

namespace rv::ui {

FramePacer::FramePacer(juce::Component& owner, juce::Timer& fallbackTimer, int period, std::function<void()> toRun)
    : fallback(fallbackTimer), periodMs(period), job(std::move(toRun)), frames(&owner, [this] { frame(); })
{
}

FramePacer::~FramePacer()
{
    stopTimer();
}

void FramePacer::wake()
{
    if (awake)
        return;
    awake = true;
    // The frames were not followed while resting: the timer runs the job
    // until the first frame shows that they come.
    fallback.startTimer(periodMs);
}

void FramePacer::rest()
{
    awake = false;
    stopTimer();
    fallback.stopTimer();
}

void FramePacer::frame()
{
    if (!awake)
        return;
    const double time = now();
    const double gap = time - lastFrame;
    lastFrame = time;
    if (!isTimerRunning())
    {
        fallback.stopTimer();
        startTimer(watchMs);
    }
    // The job runs at the last frame before it would come late: waiting for
    // the next one, about a gap away, would pass the period.
    if (time + gap - lastRun <= periodMs + leewayMs)
        return;
    run();
}

void FramePacer::fallbackTick()
{
    run();
}

void FramePacer::run()
{
    lastRun = now();
    job();
}

void FramePacer::timerCallback()
{
    if (now() - lastFrame < framesStoppedMs)
        return;
    stopTimer();
    fallback.startTimer(periodMs);
    run();
}

} // namespace rv::ui
