/*
 * Draws and edits the velocities of the step grid's selected lane, one bar per stroke of each hit.
 * A drag copies the grid's pattern into before and working at mouseDown, rewrites working on each
 * move and shows it through grid.setPattern, then at mouseUp puts the original back and passes the
 * result to grid.onEdit once. The wheel skips that gesture state and commits through the grid at
 * once. All geometry shares a 6 px left margin, stepWidth and a vertical scale below barTop. The
 * mouse handlers, paint and getTooltip each run their body through callOwner with onMessage.
 */
#include "ui/views/VelocityLane.h"

#include "model/Rounding.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rv::ui {
namespace {

// The baseline lies scale() below it, so the window rectangle painted from y 42 with height c + 4
// frames the full range with 2 px to spare at each end.
constexpr float barTop = 44.0f; // velocity 127 reaches up to here

} // namespace

juce::Colour velocityColour(int velocity)
{
    return themeColour(velocity < 50 ? "ghost" : velocity < 100 ? "hit" : "hit_accent");
}

juce::Colour strokeColour(juce::Colour colour, int stroke)
{
    if (stroke == 0)
        return colour;
    return colour.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(colour.getAlpha() * 0.7))));
}

Hit withStrokeVelocity(const Hit& hit, int stroke, int velocity)
{
    // A hit with repeat 0 or 1 still has one stroke.
    const int n = std::max(hit.repeat, 1);
    std::vector<int> velocities;
    for (int k = 0; k < n; ++k)
        velocities.push_back(hit.strokeVelocity(k));
    const int target = std::clamp(stroke, 0, n - 1);
    // Comparing against the converted velocity means a stroke set to its present value returns the
    // hit with its levels untouched.
    if (velocities[static_cast<std::size_t>(target)] == velocityFromDouble(velocity))
        return hit; // default levels stay default while no stroke really changes
    velocities[static_cast<std::size_t>(target)] = velocityFromDouble(velocity);

    Hit result = hit;
    // Stroke 0 becomes the note velocity, and each later stroke is stored as a percentage level of
    // it.
    result.velocity = velocities[0];
    result.levels.clear();
    for (int k = 1; k < n; ++k)
    {
        const int wanted = velocities[static_cast<std::size_t>(k)];
        // For example, velocity 80 and wanted 60 give 75 %, and 80 × 75 / 100 gives back 60.
        const int base = std::clamp(static_cast<int>(roundHalfEven(wanted * 100.0 / result.velocity)), 1, 400);
        int level = base;
        // Rounding can miss the wanted value, so base and its neighbours within ±2 are tried in
        // turn. If none converts back exactly, base is kept.
        for (const int d : {0, -1, 1, -2, 2})
        {
            const int candidate = std::clamp(base + d, 1, 400);
            if (velocityFromDouble(static_cast<double>(result.velocity) * candidate / 100.0) == wanted)
            {
                level = candidate;
                break;
            }
        }
        result.levels.push_back(level);
    }
    return result;
}

VelocityLane::VelocityLane(StepGrid& grid_) : grid(grid_)
{
    fillsWith(*this, "panel");
}

float VelocityLane::stepWidth() const
{
    const int steps = grid.stepsPerBar();
    if (steps <= 0)
        return 0.0f;
    // A 6 px margin on each side. For example, width 332 with 16 steps gives 20 px per step.
    return (static_cast<float>(getWidth()) - 12.0f) / static_cast<float>(steps);
}

float VelocityLane::scale() const
{
    // 52 px go to the 44 px header above the bars and the space below them. The floor of 60 keeps
    // a usable range in a short lane.
    return std::max(static_cast<float>(getHeight()) - 52.0f, 60.0f);
}

std::optional<int> VelocityLane::stepAtX(float x) const
{
    const float sw = stepWidth();
    // Written as a negated test so that NaN is also rejected.
    if (!(sw > 0.0f))
        return std::nullopt;
    // For example, with sw 20, x 47 gives floor(41 / 20), which is step 2.
    const float step = std::floor((x - 6.0f) / sw);
    if (step < 0.0f || step >= static_cast<float>(grid.stepsPerBar()))
        return std::nullopt;
    return static_cast<int>(step);
}

int VelocityLane::strokeAtX(float x, int step, int strokes) const
{
    const float sw = stepWidth();
    if (!(sw > 0.0f) || strokes <= 1)
        return 0;
    // The stroke's fractional index within the step: sw 20, step 2, 4 strokes, x 62 gives (62 − 6
    // − 40) / 5 = 3.2, so stroke 3. The inner clamp keeps the float in int range before the outer
    // one.
    const float k = (x - 6.0f - static_cast<float>(step) * sw) / (sw / static_cast<float>(strokes));
    return std::clamp(static_cast<int>(std::clamp(k, -1.0f, static_cast<float>(strokes))), 0, strokes - 1);
}

void VelocityLane::setVelocityAt(const juce::MouseEvent& e)
{
    // Does nothing unless a gesture started in mouseDown.
    if (!working)
        return;
    const auto step = stepAtX(e.position.x);
    if (!step)
        return;
    const auto hit = working->hit(grid.selectedLane, *step);
    if (!hit)
        return;
    const float c = scale();
    const int k = strokeAtX(e.position.x, *step, hit->repeat);
    // y at barTop maps to 127 and y at the baseline maps to 0. For example, c 100 and y 94 give
    // 63.5 before conversion.
    const int velocity = velocityFromDouble((barTop + c - e.position.y) / c * 127.0f);
    // Only working changes. The grid shows it, and before keeps the state to restore.
    working = working->withHit(grid.selectedLane, *step, withStrokeVelocity(*hit, k, velocity));
    grid.setPattern(*working);
    repaint();
}

void VelocityLane::mouseDown(const juce::MouseEvent& e)
{
    callOwner(onMessage, [&] {
        // Without a left button, with a frozen grid or with no steps, before stays empty, so drag
        // and release ignore the gesture.
        if (grid.stepsPerBar() <= 0 || !e.mods.isLeftButtonDown() || grid.isFrozen())
            return;
        before = working = grid.content.pattern;
        setVelocityAt(e);
    });
}

void VelocityLane::mouseDrag(const juce::MouseEvent& e)
{
    callOwner(onMessage, [&] {
        if (before)
            setVelocityAt(e);
    });
}

void VelocityLane::mouseUp(const juce::MouseEvent&)
{
    callOwner(onMessage, [&] {
        if (!before)
            return;
        // Copied before the reset, because both optionals are emptied next.
        const Pattern original = *before;
        const Pattern edited = *working;
        before.reset();
        working.reset();
        // The grid goes back to the pre-gesture pattern, and onEdit receives the edit only when it
        // differs, so a click that changes nothing produces no edit.
        grid.setPattern(original);
        if (!(edited == original) && grid.onEdit)
            grid.onEdit(edited);
    });
}

void VelocityLane::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callOwner(onMessage, [&] {
        const auto step = stepAtX(e.position.x);
        if (!step)
            return;
        const std::string& lane = grid.selectedLane;
        // Up by 4 for a positive deltaY, otherwise down by 4.
        const int delta = wheel.deltaY > 0.0f ? 4 : -4;
        const auto hit = grid.content.pattern.hit(lane, *step);
        // On a multi-stroke hit only the stroke under the pointer moves, and it is committed only
        // if withStrokeVelocity changed it. Single strokes and empty steps go to changeVelocity.
        if (hit && hit->repeat >= 2)
        {
            const int k = strokeAtX(e.position.x, *step, hit->repeat);
            const Hit changed = withStrokeVelocity(*hit, k, hit->strokeVelocity(k) + delta);
            if (!(changed == *hit))
                grid.commitPattern(grid.content.pattern.withHit(lane, *step, changed));
            return;
        }
        grid.changeVelocity(lane, *step, delta);
    });
}

juce::String VelocityLane::getTooltip()
{
    return callOwner(onMessage, [this] {
        return grid.cellTooltip(grid.selectedLane, stepAtX(static_cast<float>(getMouseXYRelative().x)));
    });
}

void VelocityLane::paint(juce::Graphics& g)
{
    callOwner(onMessage, [&] {
        const Theme& theme = currentTheme();
        g.fillAll(theme.colour("panel"));
        const int steps = grid.stepsPerBar();
        if (steps <= 0)
            return;
        const float width = static_cast<float>(getWidth());

        g.setColour(theme.colour("muted"));
        g.setFont(theme.uiFont(11.0f, juce::Font::bold).withExtraKerningFactor(0.12f));
        g.drawText(upperCase(tr("Velocity")), juce::Rectangle<float>(6.0f, 2.0f, width, 18.0f),
                   juce::Justification::centredLeft, true);
        g.setColour(theme.colour("accent"));
        g.setFont(theme.uiFont(13.0f, juce::Font::bold));
        g.drawText(fitToPlace(laneDisplayName(grid.selectedLane), width, 13.0f),
                   juce::Rectangle<float>(6.0f, 20.0f, width, 20.0f), juce::Justification::centredLeft, true);

        const float c = scale();
        g.setColour(theme.colour("window"));
        g.fillRect(juce::Rectangle<float>(4.0f, 42.0f, width - 8.0f, c + 4.0f));

        const float sw = stepWidth();
        if (!(sw > 0.0f))
            return;
        g.setFont(theme.monoFont(10.0f));
        const auto laneSteps = grid.content.pattern.laneSteps(grid.selectedLane);
        for (int i = 0; i < steps; ++i)
            if (const auto& hit = laneSteps[static_cast<std::size_t>(i)])
                paintStep(g, i, *hit, sw, c);
    });
}

void VelocityLane::paintStep(juce::Graphics& g, int step, const Hit& hit, float sw, float c) const
{
    const Theme& theme = currentTheme();
    const int n = std::max(hit.repeat, 1);
    const float gap = n > 1 ? 1.0f : 0.0f;
    // Strokes split the step less 2 px and their 1 px gaps: sw 20 with 3 strokes gives bars 16 / 3
    // ≈ 5.33 px wide.
    const float barWidth = (sw - 2.0f - static_cast<float>(n - 1) * gap) / static_cast<float>(n);
    const float x0 = 6.0f + static_cast<float>(step) * sw;
    const float baseline = barTop + c;
    for (int k = 0; k < n; ++k)
    {
        const int velocity = hit.strokeVelocity(k);
        const float height = c * static_cast<float>(velocity) / 127.0f;
        // With step groups, colour follows the beat: stepsPerBeat 4 puts step 5 in group 1,
        // wrapped over the group count.
        const juce::Colour colour = theme.stepGroups.empty()
                                        ? velocityColour(velocity)
                                        : theme.stepGroups[static_cast<std::size_t>(step / grid.stepsPerBeat())
                                                           % theme.stepGroups.size()];
        g.setColour(strokeColour(colour, k));
        const float x = x0 + 1.0f + static_cast<float>(k) * (barWidth + gap);
        g.fillRect(juce::Rectangle<float>(x, baseline - height, barWidth, height));

        // Steps under 14 px carry no number. Narrow stroke bars keep only the first number, which
        // then spans the whole step.
        if (sw < 14.0f || (k > 0 && barWidth < 14.0f))
            continue;
        const bool perStroke = n > 1 && barWidth >= 14.0f;
        const float labelWidth = perStroke ? barWidth : sw;
        const float labelX = perStroke ? x : x0;
        // A bar with no room for its number above it carries the number inside,
        // just under its top (the lane's top row at 127): drawn at the lane's top
        // instead, a bar a little lower would show the bar-coloured digits
        // half on the bare lane.
        const float top = baseline - height;
        const bool inside = height >= c - 13.0f;
        g.setColour(theme.colour(inside ? "on_accent" : "text"));
        g.drawText(juce::String(velocity),
                   juce::Rectangle<float>(labelX - 4.0f, inside ? top + 1.0f : top - 13.0f, labelWidth + 8.0f, 12.0f),
                   juce::Justification::centredBottom, true);
    }
}

} // namespace rv::ui
