#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// Runs a job about once a period while awake, on the frames of the display
// the owner's window is on. The window wakes the message thread for every
// frame anyway, so the job then adds no wake-ups of its own. Without frames
// (no window, a component painted into images, a system that stopped sending
// them) the fallback timer runs the job every period, as a plain timer would.
// Message thread only.
class FramePacer : private juce::Timer
{
public:
    // While frames run the job, a watch this slow checks that they still come.
    static constexpr int watchMs = 250;
    // No frame for this long: the frames stopped, the fallback timer takes over.
    static constexpr double framesStoppedMs = 100.0;
    // How much later than the period a frame may run the job rather than run
    // it a frame early (two frames at 60 Hz are 33.3 ms).
    static constexpr double leewayMs = 1.0;

    // fallback: the owner's timer, whose callback runs the job; the pacer
    // starts and stops it.
    FramePacer(juce::Component& owner, juce::Timer& fallback, int periodMs, std::function<void()> job);
    ~FramePacer() override;

    // The job runs from now on, at the next frame or fallback tick.
    void wake();
    // Nothing runs the job until the next wake: frames return at once.
    void rest();
    bool isAwake() const { return awake; }
    // True while the frames run the job: the fallback timer is stopped and
    // only the slow watch runs.
    bool onFrames() const { return isTimerRunning(); }

    // One frame of the display, as the window delivers it.
    void frame();
    // One tick of the fallback timer: its callback calls this.
    void fallbackTick();
    // Milliseconds of a steady clock; tests replace it.
    std::function<double()> now = [] { return juce::Time::getMillisecondCounterHiRes(); };

private:
    // The watch: frames that stopped hand the job back to the fallback timer.
    void timerCallback() override;
    void run();

    juce::Timer& fallback;
    const int periodMs;
    std::function<void()> job;
    bool awake = false;
    double lastFrame = -1.0e9;
    double lastRun = -1.0e9;
    juce::VBlankAttachment frames;
};

} // namespace rv::ui
