#pragma once

#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace rv::ui {

// A percentage control, 0..100, drawn as a knob when the theme's "controls"
// setting is exactly "knob" and as a horizontal slider otherwise. The style is
// read at every press, drag and paint, so a theme change shows without
// rebuilding the control. It reports gestures only; the owner sets the value
// again after each change.
class Knob : public juce::Component, public juce::SettableTooltipClient
{
public:
    Knob(int size, const char* colourName);

    std::function<void(int)> onChange;
    std::function<void()> onGestureEnd;
    std::function<void(bool)> onHover;
    MessageSink onMessage;
    // The millisecond counter that times the end of a wheel burst; tests step it.
    std::function<std::uint32_t()> milliseconds = [] { return juce::Time::getMillisecondCounter(); };

    int value = 0;
    int dragStartValue = 0;
    int size;
    const char* colourName; // a string literal, kept as given
    std::uint32_t gestureDeadline = 0;

    // Clamped to 0..100; an unchanged value does nothing at all.
    void setValue(int percent, bool notify);
    int preferredWidth() const;
    int preferredHeight() const;

    // How long a wheel burst lasts after its last step, and when that is checked.
    static constexpr std::uint32_t wheelGestureMs = 300;
    static constexpr int wheelCheckDelayMs = 320;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

private:
    bool hovered = false;

    void checkGestureEnd();
    void paintSlider(juce::Graphics& g) const;
    void paintKnob(juce::Graphics& g) const;
};

// True when the current theme draws percentage controls as knobs.
bool knobStyle();

// The slider's value for a pointer at x on a slider of that width; nothing on
// a slider too narrow to have a track.
std::optional<int> sliderValueAt(int x, int width);

} // namespace rv::ui
