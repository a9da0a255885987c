#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <optional>
#include <string>

namespace rv::ui {

// Paces the steps of the knobs, each of which renders the whole song. A step
// that comes a frame or more after the last one ended runs at once; one that
// comes sooner waits for that frame, and a later step of the same knob takes
// its place. Steps that come faster than the song renders thus never queue
// behind each other: the latest value wins, and while one knob moves at most
// one of its steps runs a frame, the window painting and reading its input
// between them. A step of another knob runs the waiting step at once, before
// its frame, and then waits for a frame itself. The end of a gesture runs the
// waiting step first (flush), so that the song ends on the value let go.
// Message thread only.
class KnobSteps : private juce::Timer
{
public:
    // One frame of a 60 Hz display.
    static constexpr double frameMs = 1000.0 / 60.0;
    // How much sooner than a frame a step may come and still run at once.
    static constexpr double leewayMs = 0.5;

    ~KnobSteps() override;

    // A step of the knob named knob to value: run(value) now, or later with
    // the latest value. A step of another knob still waiting runs first.
    void step(const std::string& knob, int value, std::function<void(int)> run);
    // The waiting step, if any, run now.
    void flush();
    // The value of this knob's step while it waits.
    std::optional<int> waiting(const std::string& knob) const;
    // How many steps ran, at once or after their wait.
    int ran() const { return runs; }
    // The owner painted: a waiting step runs once the window has shown the
    // last one, or after waitForPaintMs without a paint (no window).
    void painted() { lastPaint = now(); }
    static constexpr double waitForPaintMs = 100.0;

    // Milliseconds of a steady clock; tests replace it.
    std::function<double()> now = [] { return juce::Time::getMillisecondCounterHiRes(); };

private:
    void timerCallback() override;
    void run(const std::function<void(int)>& stepRun, int value);

    struct Waiting
    {
        std::string knob;
        int value = 0;
        std::function<void(int)> run;
    };
    std::optional<Waiting> pending;
    double lastEnd = -1.0e9;   // when the last step that ran ended
    double lastPaint = -1.0e9; // when the owner last painted
    int runs = 0;
};

} // namespace rv::ui
