/*
 * Draws the take counter and turns pointer input into step and open requests for its owner.
 * setTakes stores the owner's current take and count, and repaints only when one of them changes.
 * paint reads that state through readout and the two availability tests, and uses hoverZone, which
 * mouseMove and mouseExit keep up to date, to highlight the zone under the pointer. mouseDown and
 * the wheel map a position or a wheel direction to a zone through zoneAt. They then pass -1 or +1
 * to onStep, or call onOpen for the middle, each through callOwner with onMessage.
 */
#include "ui/shell/TakeCounter.h"

#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {
namespace {

constexpr float readoutFontHeight = 15.0f;
constexpr float fadedArrowAlpha = 0.4f;
constexpr int underlineWidth = 28;

// Strokes a 2 px chevron 12 px tall and 6 px wide, centred in the zone. For the left arrow dx is
// +3, so the path runs from the upper right through the left point to the lower right; the right
// arrow mirrors it.
void drawArrow(juce::Graphics& g, juce::Rectangle<float> zone, bool left, bool available, bool hovered)
{
    const auto centre = zone.getCentre();
    const float dx = left ? 3.0f : -3.0f;
    juce::Path arrow;
    arrow.startNewSubPath(centre.x + dx, centre.y - 6.0f);
    arrow.lineTo(centre.x - dx, centre.y);
    arrow.lineTo(centre.x + dx, centre.y + 6.0f);

    const auto& theme = currentTheme();
    // Only an available arrow under the pointer takes lcd_text. A faded arrow keeps its colour's
    // alpha times 0.4, so an opaque lcd_muted with alpha 255 becomes 102.
    auto colour = theme.colour(available && hovered ? "lcd_text" : "lcd_muted");
    if (!available)
        colour = colour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(colour.getAlpha()
                                                                                          * fadedArrowAlpha))));
    g.setColour(colour);
    g.strokePath(arrow, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace

TakeCounter::TakeCounter() = default;

void TakeCounter::setTakes(std::optional<int> current_, int count_)
{
    if (current_ == current && count_ == count)
        return;
    current = current_;
    count = count_;
    // The hand cursor shows only when there are takes, which matches mouseDown ignoring presses
    // while count is 0.
    setMouseCursor(count != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

std::int8_t TakeCounter::zoneAt(int x, int width)
{
    // The left zone is tested first. With width 30, x 10 gives -1 and x 20 gives 1 (20 >= 12), and
    // no x gives 0.
    if (x < arrowZoneWidth)
        return -1;
    if (x >= width - arrowZoneWidth)
        return 1;
    return 0;
}

bool TakeCounter::leftArrowAvailable() const
{
    // With no current take ("-/5") the left arrow counts as available, while the right arrow needs
    // a current take below the last one.
    return count > 0 && !(current && *current <= 0);
}

bool TakeCounter::rightArrowAvailable() const
{
    return count > 0 && current && *current < count - 1;
}

juce::String TakeCounter::readout() const
{
    if (count == 0)
        return juce::String::fromUTF8("\xe2\x80\x94");
    // current is zero-based and shown one-based: current 1 with count 5 reads "2/5".
    return (current ? juce::String(*current + 1) : juce::String("-")) + "/" + juce::String(count);
}

void TakeCounter::mouseMove(const juce::MouseEvent& e)
{
    const auto zone = zoneAt(e.x, getWidth());
    if (zone == hoverZone)
        return;
    hoverZone = zone;
    repaint();
}

void TakeCounter::mouseExit(const juce::MouseEvent&)
{
    // 2 is the outside value, so after the pointer leaves neither arrow nor the underline is drawn
    // as hovered.
    hoverZone = 2;
    repaint();
}

void TakeCounter::step(int delta)
{
    if (onStep)
        callOwner(onMessage, [&] { onStep(delta); });
}

void TakeCounter::mouseDown(const juce::MouseEvent& e)
{
    if (count == 0)
        return;
    const auto zone = zoneAt(e.x, getWidth());
    // zoneAt never returns 2, so a press outside the middle is always a step of -1 or +1.
    if (zone != 0)
        step(zone);
    else if (onOpen)
        callOwner(onMessage, [&] { onOpen(); });
}

void TakeCounter::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (count == 0 || wheel.deltaY == 0.0f)
        return;
    // Wheel up goes back to the previous take.
    step(wheel.deltaY > 0.0f ? -1 : 1);
}

void TakeCounter::paint(juce::Graphics& g)
{
    const auto& theme = currentTheme();
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // The right zone gets what the left one leaves. Width 30 gives left 18, right 12 and middle 0,
    // which matches zoneAt.
    const float leftWidth = std::min(static_cast<float>(arrowZoneWidth), w);
    const float rightWidth = std::min(static_cast<float>(arrowZoneWidth), w - leftWidth);
    const float middleWidth = w - leftWidth - rightWidth;

    drawArrow(g, {0.0f, 0.0f, leftWidth, h}, true, leftArrowAvailable(), hoverZone == -1);
    drawArrow(g, {w - rightWidth, 0.0f, rightWidth, h}, false, rightArrowAvailable(), hoverZone == 1);

    g.setFont(theme.monoFont(readoutFontHeight));
    g.setColour(theme.colour(count > 0 ? "lcd_text" : "lcd_muted"));
    const juce::Rectangle<float> middle(leftWidth, 0.0f, middleWidth, h);
    // The readout stays on one line and may be squeezed horizontally to 70% before drawFittedText
    // shortens it.
    g.drawFittedText(readout(), middle.toNearestInt(), juce::Justification::centred, 1, 0.7f);

    // The 28 px underline sits 3 px above the bottom, centred in the middle zone, and shows only
    // when a press there would open the list.
    if (count > 0 && hoverZone == 0)
    {
        g.setColour(theme.colour("lcd_muted"));
        g.fillRect(juce::Rectangle<float>(leftWidth + middleWidth / 2.0f - underlineWidth / 2.0f, h - 3.0f,
                                          static_cast<float>(underlineWidth), 1.0f));
    }
}

} // namespace rv::ui
