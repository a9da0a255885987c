#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace rv::ui {

// Runs a job about once a period while awake, on the frames of the display
// the owner's window is on. The window wakes the message thread for every
// frame anyway, so the job then adds no wake-ups of its own. Without frames
// (no window, a component painted into images, a system that stopped sending
// them) the fallback timer runs the job every period, as a plain timer would.
// At rest the pacer neither listens to the frames nor runs a timer. Dozing,
// it runs the job on a slow timer of its own and no frames are listened to:
// for what changes only rarely and may wait that long to be seen.
// Message thread only.
class FramePacer : private juce::Timer
{
public:
    // No frame for this long: the frames stopped, the fallback timer takes over.
    static constexpr int framesStoppedMs = 100;
    // How much later than the period a frame may run the job rather than run
    // it a frame early (two frames at 60 Hz are 33.3 ms).
    static constexpr double leewayMs = 1.0;

    // fallback: the owner's timer, whose callback runs the job; the pacer
    // starts and stops it.
    FramePacer(juce::Component& owner, juce::Timer& fallback, int periodMs, std::function<void()> job);
    ~FramePacer() override;

    // The job runs from now on, at the next frame or fallback tick.
    void wake();
    // Nothing runs the job until the next wake: no frames are listened to.
    void rest();
    // The job runs every slowPeriodMs until the next wake or rest; no frames
    // are listened to.
    void doze(int slowPeriodMs);
    bool isAwake() const { return awake; }
    bool isDozing() const { return dozing; }
    // True while the frames run the job: the fallback timer is stopped.
    bool onFrames() const { return !dozing && isTimerRunning(); }
    // True while the pacer listens to the display's frames (while awake).
    bool hearsFrames() const { return frames != nullptr; }

    // One frame of the display, as the window delivers it.
    void frame();
    // One tick of the fallback timer: its callback calls this.
    void fallbackTick();
    // Milliseconds of a steady clock; tests replace it.
    std::function<double()> now = [] { return juce::Time::getMillisecondCounterHiRes(); };

private:
    // The frames' deadline, restarted as they come: it fires only once they
    // stopped, and hands the job back to the fallback timer. While frames
    // come it never wakes the message thread. While dozing, the slow timer.
    void timerCallback() override;
    void run();

    juce::Component& owner;
    juce::Timer& fallback;
    const int periodMs;
    std::function<void()> job;
    bool awake = false;
    bool dozing = false;
    double lastFrame = -1.0e9;
    double lastRun = -1.0e9;
    double deadlineSet = -1.0e9;
    std::unique_ptr<juce::VBlankAttachment> frames;
};

} // namespace rv::ui
