#pragma once

#include "ui/views/StepGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// Under the grid's viewport: the step numbers on boxes in the theme's
// step-group colours, scrolled with the grid. Drawn in the viewport's
// coordinates; its owner repaints it when the view position changes.
class StepStrip : public juce::Component {
public:
    StepStrip(StepGrid& grid, juce::Viewport& viewport);

    StepGrid& grid;
    juce::Viewport& viewport;
    MessageSink onMessage;

    void paint(juce::Graphics& g) override;
};

} // namespace rv::ui
