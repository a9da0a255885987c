#pragma once

#include "model/Pattern.h"
#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace rv::ui {

// The strokes of one hit as bars side by side: dragging a bar or turning the
// wheel over it sets that stroke's velocity. A drag is one change, reported
// at the release.
class StrokeBars : public juce::Component, public juce::TooltipClient
{
public:
    std::function<std::optional<Hit>()> getHit;
    std::function<bool()> canEdit;
    std::function<void(const Hit&)> onChange;
    std::optional<Hit> dragHit; // while the button is down
    MessageSink onMessage;

    StrokeBars() = default;

    // Geometry for n strokes: the bar width, and the full scale (velocity
    // 127 reaches from y 16 down to the baseline 16 + fullScale; 0 or below
    // leaves nothing to draw or set, as does a bar width of 0 or below).
    float barWidth(int strokes) const;
    float fullScale() const;
    int strokeAtX(float x, int strokes) const;
    void setStrokeFromMouse(const juce::MouseEvent& e);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    bool editable() const;
};

} // namespace rv::ui
