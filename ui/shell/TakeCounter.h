#pragma once

#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace rv::ui {

// The LCD readout of the kept takes: "2/5" (the song equals take 2 of 5), "-/5"
// (it equals none) or "—" (no takes), with a previous and a next arrow at its
// ends. A press on an arrow steps even when the arrow is drawn faded: the
// owner checks the bounds. A press in the middle opens the takes list.
class TakeCounter : public juce::Component, public juce::SettableTooltipClient
{
public:
    TakeCounter();

    std::function<void(int)> onStep;
    std::function<void()> onOpen;
    MessageSink onMessage;

    std::optional<int> current;
    int count = 0;
    // Where the mouse is: -1 left arrow, 0 middle, 1 right arrow, 2 outside.
    std::int8_t hoverZone = 2;

    void setTakes(std::optional<int> current, int count);

    static constexpr int arrowZoneWidth = 18;
    // The zone of a pointer at x (the left arrow wins on a narrow counter).
    static std::int8_t zoneAt(int x, int width);
    bool leftArrowAvailable() const;
    bool rightArrowAvailable() const;
    juce::String readout() const;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

private:
    void step(int delta);
};

} // namespace rv::ui
