#pragma once

#include "ui/views/PianoRoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// The row labels beside the roll: each lane's display name, bright when the
// lane has notes in the song. It draws from the roll's rows and keeps nothing.
class LaneNames : public juce::Component
{
public:
    explicit LaneNames(const PianoRoll& roll);

    void paint(juce::Graphics& g) override;

private:
    const PianoRoll& roll;
};

} // namespace rv::ui
