#pragma once

#include "ui/views/StepGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// Under the grid's viewport: the step numbers on boxes in the theme's
// step-group colours, scrolled with the grid. Drawn in the viewport's
// coordinates, it repaints when the viewport moves the grid.
class StepStrip : public juce::Component, private juce::ComponentListener
{
public:
    StepStrip(StepGrid& grid, juce::Viewport& viewport);
    ~StepStrip() override;

    StepGrid& grid;
    juce::Viewport& viewport;
    MessageSink onMessage;

    void paint(juce::Graphics& g) override;

private:
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
};

} // namespace rv::ui
