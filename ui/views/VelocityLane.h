#pragma once

#include "ui/views/StepGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace rv::ui {

// The current theme's "ghost" below velocity 50, "hit" below 100, "hit_accent" from 100.
juce::Colour velocityColour(int velocity);

// A stroke's bar colour: the later strokes of a hit at 0.7 of its alpha.
juce::Colour strokeColour(juce::Colour colour, int stroke);

// The hit with one stroke's velocity set (stroke clamped to the hit's strokes,
// velocity rounded and clamped to 1..127). The other strokes keep their
// velocities as far as levels of 1 to 400 % allow: changing the first stroke
// moves the note's velocity and rebuilds the levels of the later ones. A
// stroke set to the velocity it has gives the hit unchanged.
Hit withStrokeVelocity(const Hit& hit, int stroke, int velocity);

// Beside the step grid: one bar per step of the grid's selected lane, as high
// as the hit's velocity, one thin bar per stroke. A drag draws velocities
// into every hit it passes and leaves as one edit at the release; the grid
// shows the drag live meanwhile.
class VelocityLane : public juce::Component, public juce::TooltipClient
{
public:
    explicit VelocityLane(StepGrid& grid);

    StepGrid& grid;
    std::optional<Pattern> before; // exactly while a gesture runs
    std::optional<Pattern> working;
    MessageSink onMessage;

    // Geometry of the grid's shown pattern: the step width (0 or below leaves
    // no step to hit or draw), the velocity scale and its baseline.
    float stepWidth() const;
    float scale() const;
    std::optional<int> stepAtX(float x) const;
    int strokeAtX(float x, int step, int strokes) const;
    void setVelocityAt(const juce::MouseEvent& e);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    void paintStep(juce::Graphics& g, int step, const Hit& hit, float sw, float c) const;
};

} // namespace rv::ui
