#include "ui/main/FramePacer.h"

namespace rv::ui {

FramePacer::FramePacer(juce::Component& ownerComponent, juce::Timer& fallbackTimer, int period,
                       std::function<void()> toRun)
    : owner(ownerComponent), fallback(fallbackTimer), periodMs(period), job(std::move(toRun))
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
    if (dozing)
    {
        dozing = false;
        stopTimer();
    }
    awake = true;
    frames = std::make_unique<juce::VBlankAttachment>(&owner, [this] { frame(); });
    // The timer runs the job until the first frame shows that they come.
    fallback.startTimer(periodMs);
}

void FramePacer::rest()
{
    awake = false;
    dozing = false;
    frames.reset();
    stopTimer();
    fallback.stopTimer();
}

void FramePacer::doze(int slowPeriodMs)
{
    if (dozing)
        return;
    rest();
    dozing = true;
    startTimer(slowPeriodMs);
}

void FramePacer::frame()
{
    if (!awake)
        return;
    const double time = now();
    const double gap = time - lastFrame;
    lastFrame = time;
    // Restarting the deadline tells JUCE's timer thread; half a deadline
    // apart is often enough for it never to fire while frames come.
    if (!isTimerRunning() || time - deadlineSet >= framesStoppedMs / 2.0)
    {
        fallback.stopTimer();
        startTimer(framesStoppedMs);
        deadlineSet = time;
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
    if (dozing)
    {
        run();
        return;
    }
    // Frames slower than half the deadline: still coming.
    if (now() - lastFrame < framesStoppedMs)
        return;
    stopTimer();
    fallback.startTimer(periodMs);
    run();
}

} // namespace rv::ui
