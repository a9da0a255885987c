/*
 * Implements one control drawn either as a rotary knob or as a horizontal slider, chosen by the
 * theme's controls setting at each paint and mouse event, so a theme change alters both look and
 * input without rebuilding it. The value is a whole percent from 0 to 100; setValue clamps it,
 * ignores repeats, repaints and reports through onChange only when asked. onGestureEnd fires on
 * mouse up, and for wheel bursts once a check finds the deadline passed. The slider maps the
 * pointer's x directly; the knob adds drag distance to the value held at the press.
 */
#include "ui/shell/Knob.h"

#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {
namespace {

constexpr float sliderInset = 7.0f; // half the thumb: the track ends where the thumb's centre can go
constexpr float thumbDiameter = 14.0f;
constexpr int wheelStep = 2;
// A full sweep from 0 to 100 takes 150 pixels of drag.
constexpr float pixelsPerPercent = 1.5f;
// The knob's arc spans 270 degrees centred on the top, from -135 to +135.
constexpr float sweepDegrees = 270.0f;

// Degrees run clockwise from straight up because screen y grows downward: 0 is the top and 90 the
// right.
juce::Point<float> onCircle(juce::Point<float> centre, float radius, float degrees)
{
    const float a = juce::degreesToRadians(degrees);
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

} // namespace

bool knobStyle()
{
    return currentTheme().controls == "knob";
}

std::optional<int> sliderValueAt(int x, int width)
{
    // Example: width 96 gives track 82, and x = 48 gives (48 - 7) / 82 * 100 = 50. Points past
    // either end clamp to 0 or 100; a width of 14 or less gives no value.
    const int track = width - 2 * static_cast<int>(sliderInset);
    if (track <= 0)
        return std::nullopt;
    const int v = juce::roundToInt((x - sliderInset) / static_cast<float>(track) * 100.0f);
    return std::clamp(v, 0, 100);
}

Knob::Knob(int size_, const char* colourName_) : size(size_), colourName(colourName_)
{
    setRepaintsOnMouseActivity(true);
}

void Knob::setValue(int percent, bool notify)
{
    const int v = std::clamp(percent, 0, 100);
    // A repeated value returns before repaint and callback, so a drag that does not change the
    // value reports nothing.
    if (v == value)
        return;
    value = v;
    repaint();
    if (notify && onChange)
        callOwner(onMessage, [&] { onChange(v); });
}

int Knob::preferredWidth() const
{
    return knobStyle() ? size + 4 : 96;
}

int Knob::preferredHeight() const
{
    return knobStyle() ? size + 6 : 22;
}

void Knob::mouseEnter(const juce::MouseEvent&)
{
    hovered = true;
    repaint();
    if (onHover)
        callOwner(onMessage, [&] { onHover(true); });
}

void Knob::mouseExit(const juce::MouseEvent&)
{
    hovered = false;
    repaint();
    if (onHover)
        callOwner(onMessage, [&] { onHover(false); });
}

void Knob::mouseDown(const juce::MouseEvent& e)
{
    // Kept for knob dragging, which is relative; the slider instead jumps to the pointer at once.
    dragStartValue = value;
    if (knobStyle())
        return;
    if (const auto v = sliderValueAt(e.x, getWidth()))
        setValue(*v, true);
}

void Knob::mouseDrag(const juce::MouseEvent& e)
{
    if (!knobStyle())
    {
        if (const auto v = sliderValueAt(e.x, getWidth()))
            setValue(*v, true);
        return;
    }
    // Right and up raise the value, left and down lower it; the two add.
    const int travel = e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY();
    setValue(static_cast<int>(static_cast<float>(dragStartValue) + static_cast<float>(travel) / pixelsPerPercent), true);
}

void Knob::mouseUp(const juce::MouseEvent&)
{
    if (onGestureEnd)
        callOwner(onMessage, [&] { onGestureEnd(); });
}

void Knob::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves exactly two percent whatever its size; a deltaY of zero counts as a
    // step down.
    setValue(value + (wheel.deltaY > 0.0f ? wheelStep : -wheelStep), true);
    gestureDeadline = milliseconds() + wheelGestureMs;
    // Each step schedules its own check; the checks of earlier steps find the
    // deadline pushed and do nothing.
    juce::Timer::callAfterDelay(wheelCheckDelayMs, [knob = juce::Component::SafePointer<Knob>(this)] {
        if (knob != nullptr)
            knob->checkGestureEnd();
    });
}

void Knob::checkGestureEnd()
{
    // Compared as a signed difference, so the counter's wrap every 49.7 days
    // ends no burst early.
    const auto past = static_cast<juce::int32>(milliseconds() - gestureDeadline);
    if (past >= 0 && onGestureEnd)
        callOwner(onMessage, [&] { onGestureEnd(); });
}

void Knob::paint(juce::Graphics& g)
{
    if (knobStyle())
        paintKnob(g);
    else
        paintSlider(g);
}

void Knob::paintSlider(juce::Graphics& g) const
{
    const auto& theme = currentTheme();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float track = w - 2.0f * sliderInset;
    // The thumb's centre sits at inset + filled, so it stays inside the component at both ends.
    // Example: width 96, value 50 gives filled 41 and the thumb centred at 48.
    const float filled = static_cast<float>(value) * track / 100.0f;
    const juce::Rectangle<float> trackArea(sliderInset, h / 2.0f - 2.0f, track, 4.0f);

    g.setColour(theme.colour("border"));
    g.fillRoundedRectangle(trackArea, 2.0f);
    g.setColour(theme.colour("accent"));
    g.fillRoundedRectangle(trackArea.withWidth(std::max(0.0f, filled)), 2.0f);
    g.setColour(theme.colour("text"));
    g.fillEllipse(juce::Rectangle<float>(thumbDiameter, thumbDiameter).withCentre({sliderInset + filled, h / 2.0f}));
}

void Knob::paintKnob(juce::Graphics& g) const
{
    const auto& theme = currentTheme();
    const float s = static_cast<float>(size);
    const float w = static_cast<float>(getWidth());
    // The arc radius leaves 1.5 pixels for half of the 3-pixel stroke, so the arc spans exactly
    // size pixels, shifted 2 down.
    const juce::Point<float> centre(w / 2.0f, s / 2.0f + 2.0f);
    const float arcRadius = (s - 3.0f) / 2.0f;
    const juce::PathStrokeType arcStroke(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const float start = juce::degreesToRadians(-sweepDegrees / 2.0f);

    juce::Path track;
    track.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, start, -start, true);
    g.setColour(theme.colour("border"));
    g.strokePath(track, arcStroke);

    // Value 0 would give a zero-length arc, so none is drawn.
    if (value > 0)
    {
        juce::Path arc;
        const float end = start + juce::degreesToRadians(static_cast<float>(value) * sweepDegrees / 100.0f);
        arc.addCentredArc(centre.x, centre.y, arcRadius, arcRadius, 0.0f, start, end, true);
        g.setColour(theme.colour(colourName));
        g.strokePath(arc, arcStroke);
    }

    // The body is 10 pixels smaller than size; its top at y 7 puts its centre on the arc's centre,
    // and the shadow is the same disc 2 pixels lower.
    const float body = s - 10.0f;
    const float left = (w - s) / 2.0f + 5.0f;
    g.setColour(theme.colour("cell_shadow"));
    g.fillEllipse(left, 9.0f, body, body);
    const auto knob = theme.colour("knob");
    g.setColour(hovered ? knob.brighter(0.08f) : knob);
    g.fillEllipse(left, 7.0f, body, body);

    const float radius = body / 2.0f;
    // Value 0 maps to -135 degrees, 50 to 0 (straight up), 100 to +135; the mark runs inward from
    // 4 pixels inside the body's edge for 0.28 of its diameter.
    const float angle = static_cast<float>(value) * sweepDegrees / 100.0f - sweepDegrees / 2.0f;
    const auto from = onCircle(centre, radius - 4.0f, angle);
    const auto to = onCircle(centre, radius - 4.0f - 0.28f * body, angle);
    g.setColour(theme.colour("knob_mark"));
    g.drawLine({from, to}, 2.4f);
}

} // namespace rv::ui
