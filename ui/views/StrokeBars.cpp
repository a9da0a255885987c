/*
 * Draws one hit's strokes as bars from x 4 with 6 px between them, each as tall as its stroke
 * velocity. A press copies the hit into dragHit, drags edit only that copy, and the release
 * compares it with the stored hit before calling onChange. The wheel reports each step at once.
 */
#include "ui/views/StrokeBars.h"

#include "model/Rounding.h"
#include "text/Translation.h"
#include "ui/shell/Theme.h"
#include "ui/views/VelocityLane.h"

#include <algorithm>

namespace rv::ui {
namespace {

constexpr float strokeBarTop = 16.0f; // velocity 127 reaches up to here

// Whether two hits play alike: default levels and levels giving the same
// stroke velocities count as the same.
bool playAlike(const Hit& a, const Hit& b)
{
    // Everything except the levels must match; the levels are then compared only through the
    // stroke velocities they produce.
    if (a.repeat != b.repeat || a.offset != b.offset || a.chance != b.chance || a.every != b.every || a.on != b.on)
        return false;
    for (int k = 0; k < a.repeat; ++k)
        if (a.strokeVelocity(k) != b.strokeVelocity(k))
            return false;
    return true;
}

} // namespace

float StrokeBars::barWidth(int strokes) const
{
    const int n = std::max(strokes, 1);
    const float room = std::max(static_cast<float>(getWidth()) - 8.0f, 0.0f);
    // Example: 200 px wide with 3 strokes leaves 192 px, and (192 - 12) / 3 = 60, which is capped
    // at 48 px.
    return std::min((room - static_cast<float>(n - 1) * 6.0f) / static_cast<float>(n), 48.0f);
}

float StrokeBars::fullScale() const
{
    // Example: 100 px high gives 100 - 6 - 13 = 81, putting the baseline at 16 + 81 = 97; a height
    // of 19 px or less gives 0 or below.
    return std::max(static_cast<float>(getHeight()) - 6.0f, 0.0f) - 13.0f;
}

int StrokeBars::strokeAtX(float x, int strokes) const
{
    const float bw = barWidth(strokes);
    for (int k = 0; k < strokes; ++k)
        if (4.0f + static_cast<float>(k) * (bw + 6.0f) + bw + 3.0f > x)
            return k;
    return std::max(strokes - 1, 0);
}

void StrokeBars::setStrokeFromMouse(const juce::MouseEvent& e)
{
    const float g = fullScale();
    if (!dragHit || dragHit->repeat < 2 || !(g > 0.0f) || !(barWidth(dragHit->repeat) > 0.0f))
        return;
    const int k = strokeAtX(e.position.x, dragHit->repeat);
    // This inverts the paint mapping: y 16 gives 127 and the baseline y 16 + g gives 0. With g
    // 100, y 66 gives 50 / 100 × 127 = 63.5 before velocityFromDouble.
    const int velocity = velocityFromDouble((g + strokeBarTop - e.position.y) / g * 127.0);
    dragHit = withStrokeVelocity(*dragHit, k, velocity);
    repaint();
}

bool StrokeBars::editable() const
{
    return getHit && (!canEdit || canEdit());
}

void StrokeBars::mouseDown(const juce::MouseEvent& e)
{
    callOwner(onMessage, [&] {
        if (!e.mods.isLeftButtonDown() || !editable())
            return;
        // Edits go to this copy; the stored hit is left alone until the release.
        dragHit = getHit();
        if (!dragHit || dragHit->repeat < 2)
            return;
        setStrokeFromMouse(e);
    });
}

void StrokeBars::mouseDrag(const juce::MouseEvent& e)
{
    callOwner(onMessage, [&] { setStrokeFromMouse(e); });
}

void StrokeBars::mouseUp(const juce::MouseEvent&)
{
    callOwner(onMessage, [&] {
        // A release without an editable press on this component does nothing.
        if (!dragHit)
            return;
        const Hit taken = *dragHit;
        dragHit.reset();
        if (getHit && onChange)
        {
            const auto current = getHit();
            // A drag whose velocities match the stored hit's reports nothing; if the stored hit is
            // gone, the dragged hit is reported.
            if (!current || !playAlike(*current, taken))
                onChange(taken);
        }
        repaint();
    });
}

void StrokeBars::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callOwner(onMessage, [&] {
        if (dragHit || !editable())
            return;
        const auto hit = getHit();
        if (!hit || hit->repeat < 2 || !(fullScale() > 0.0f) || !(barWidth(hit->repeat) > 0.0f))
            return;
        const int k = strokeAtX(e.position.x, hit->repeat);
        // Each wheel event moves the stroke under the pointer by 4 velocity steps, up for a
        // positive deltaY.
        const Hit changed = withStrokeVelocity(*hit, k, hit->strokeVelocity(k) + (wheel.deltaY > 0.0f ? 4 : -4));
        if (!(changed == *hit) && onChange)
            onChange(changed);
    });
}

juce::String StrokeBars::getTooltip()
{
    return tr("The note's strokes, one by one: drag a bar, or turn the wheel over it, to set its velocity (the "
              "velocity lane splits the note's bar the same way). The strokes follow the note's velocity: the wheel "
              "over its cell in the grid, or a softer section, keeps their shape.");
}

void StrokeBars::paint(juce::Graphics& g)
{
    callOwner(onMessage, [&] {
        const Theme& theme = currentTheme();
        const auto bounds = getLocalBounds().toFloat();
        g.setColour(theme.colour("window"));
        g.fillRoundedRectangle(bounds, 3.0f);

        // The drag copy comes first, so the bars follow the mouse before the change is reported.
        const std::optional<Hit> hit = dragHit ? dragHit : getHit ? getHit() : std::nullopt;
        const float full = fullScale();
        if (hit && hit->repeat >= 2)
        {
            if (!(full > 0.0f) || !(barWidth(hit->repeat) > 0.0f))
                return;
            g.setFont(theme.monoFont(10.5f));
            const float bw = barWidth(hit->repeat);
            for (int k = 0; k < hit->repeat; ++k)
            {
                const int velocity = hit->strokeVelocity(k);
                // Example: full 100 and velocity 64 give a 50.4 px bar from y 65.6 down to the
                // baseline at 116.
                const float height = static_cast<float>(velocity) * full / 127.0f;
                const float x = 4.0f + static_cast<float>(k) * (bw + 6.0f);
                const float top = strokeBarTop + full - height;
                g.setColour(strokeColour(velocityColour(velocity), k));
                g.fillRect(juce::Rectangle<float>(x, top, bw, height));
                g.setColour(theme.colour("text"));
                g.drawText(juce::String(velocity), juce::Rectangle<float>(x - 4.0f, top - 13.0f, bw + 8.0f, 13.0f),
                           juce::Justification::centredBottom, true);
            }
            return;
        }
        // No hit, or a hit with fewer than two strokes, shows a hint instead of bars.
        g.setColour(theme.colour("muted"));
        g.setFont(theme.uiFont(11.5f, juce::Font::plain));
        g.drawFittedText(tr("2 to 4 strokes: shape each one here"),
                         juce::Rectangle<int>(8, 2, std::max(getWidth() - 16, 0), std::max(getHeight() - 4, 0)),
                         juce::Justification::centredLeft, 2);
    });
}

} // namespace rv::ui
