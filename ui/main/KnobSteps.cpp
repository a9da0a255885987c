#include "ui/main/KnobSteps.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {

KnobSteps::~KnobSteps()
{
    stopTimer();
}

void KnobSteps::step(const std::string& knob, int value, std::function<void(int)> stepRun)
{
    if (pending && pending->knob == knob)
    {
        // Its frame is already asked for: the latest value takes the place.
        pending->value = value;
        pending->run = std::move(stepRun);
        return;
    }
    if (pending)
    {
        // Another knob's step waits: it runs first, this one waiting already
        // so that the refresh after it leaves this knob's value alone.
        Waiting other = std::move(*pending);
        pending = Waiting{knob, value, std::move(stepRun)};
        stopTimer();
        run(other.run, other.value);
        startTimer(static_cast<int>(std::ceil(frameMs)));
        return;
    }
    const double since = now() - lastEnd;
    if (since + leewayMs >= frameMs)
    {
        run(stepRun, value);
        return;
    }
    pending = Waiting{knob, value, std::move(stepRun)};
    startTimer(std::max(1, static_cast<int>(std::ceil(frameMs - since))));
}

void KnobSteps::flush()
{
    stopTimer();
    if (!pending)
        return;
    Waiting step = std::move(*pending);
    pending.reset();
    run(step.run, step.value);
}

std::optional<int> KnobSteps::waiting(const std::string& knob) const
{
    if (pending && pending->knob == knob)
        return pending->value;
    return std::nullopt;
}

void KnobSteps::timerCallback()
{
    // The window shows the last step before the next one renders: where
    // the window system was slow to take the last picture, the paint comes
    // a frame late, and a render now would hold it back by another render.
    const double since = now() - lastEnd;
    if (lastPaint < lastEnd && since < waitForPaintMs)
    {
        startTimer(std::max(1, static_cast<int>(std::ceil(std::min(4.0, waitForPaintMs - since)))));
        return;
    }
    flush();
}

void KnobSteps::run(const std::function<void(int)>& stepRun, int value)
{
    ++runs;
    // The frame counts from the end of the step, whatever it did: the window
    // paints and reads its input in the frame after it.
    struct EndMark
    {
        KnobSteps& steps;
        ~EndMark() { steps.lastEnd = steps.now(); }
    } mark{*this};
    stepRun(value);
}

} // namespace rv::ui
