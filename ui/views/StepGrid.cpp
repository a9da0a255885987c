/*
 * Holds the step grid's content and fits its size to the room it is given. setContent, setPattern
 * and setPlayingStep take a Shown snapshot before they change anything, so only what changed is
 * repainted. Geometry comes from stepWidth, rowHeight and beat groups; partAt maps a mouse point
 * back to a cell, padlock, dice or label, and getTooltip uses it. Cell tooltips read the pattern
 * first, then the extra first-bar hits.
 */
#include "ui/views/StepGrid.h"

#include "model/Rounding.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {

// Starts empty, so paste has nothing to paste until a hit is copied.
std::optional<Hit> noteClipboard;

StepGrid::StepGrid()
{
    // Until the first setContent the grid shows motif mode with a pattern of TimeSignature(4, 4,
    // 4).
    content.mode = "motif";
    content.pattern = Pattern(TimeSignature(4, 4, 4));
    fillsWith(*this, "panel");
}

namespace {

bool sameContent(const GridContent& a, const GridContent& b)
{
    // Only these fields decide whether new content counts as the same.
    return a.mode == b.mode && a.pattern == b.pattern && a.editedCells == b.editedCells && a.extraHits == b.extraHits
           && a.fillStartStep == b.fillStartStep;
}

} // namespace

bool StepGrid::setContent(const GridContent& newContent, const std::set<std::string>& locked,
                          const std::set<std::string>& regen)
{
    // Every session change hands the content over again: the same content
    // leaves the size and the picture as they are.
    if (contentGiven && sameContent(newContent, content) && locked == lockedLanes && regen == regenLanes)
        return false;
    // The snapshot is taken before the fields change, so repaintChanges can compare the old look
    // with the new.
    const Shown before = shownNow();
    contentGiven = true;
    content = newContent;
    lockedLanes = locked;
    regenLanes = regen;
    // The size is refitted because new content may bring a meter with another step count.
    fitToSize();
    // A toggled step repaints its cell, not the grid.
    repaintChanges(before);
    return true;
}

void StepGrid::setPattern(const Pattern& pattern)
{
    const Shown before = shownNow();
    content.pattern = pattern;
    repaintChanges(before);
}

void StepGrid::setPlayingStep(std::optional<int> step)
{
    if (step == playingStep)
        return;
    // The playing column moves: its old and new places, not the whole grid.
    repaint(columnArea(playingStep));
    playingStep = step;
    repaint(columnArea(playingStep));
}

juce::Rectangle<int> StepGrid::playingArea() const
{
    return columnArea(playingStep);
}

void StepGrid::setAvailableSize(int width, int height)
{
    availableWidth = width;
    availableHeight = height;
    fitToSize();
}

bool StepGrid::isFrozen() const
{
    return content.mode == "frozen";
}

int StepGrid::stepsPerBar() const
{
    return content.pattern.meter.stepsPerBar();
}

int StepGrid::stepsPerBeat() const
{
    return std::max(content.pattern.meter.stepsPerBeat(), 1);
}

int StepGrid::groupCount(int steps) const
{
    const int perBeat = stepsPerBeat();
    // Below two steps per beat each step is its own group; otherwise the count rounds up, so 12
    // steps at 3 per beat make 4 groups.
    if (perBeat < 2)
        return steps;
    return (steps + perBeat - 1) / perBeat;
}

void StepGrid::fitToSize()
{
    const int steps = stepsPerBar();
    const int n = std::max(steps, 1);
    // 16 steps in 4 groups with 1000 px give (1000 − 20 − 210) / 16 = 48. Rows fit 13 lanes: 400
    // px give (400 − 28) / 13 = 28. Both are clamped to their ranges.
    stepWidth = std::clamp((availableWidth - groupCount(n) * groupGap - 210) / n, 26, 64);
    rowHeight = std::clamp((availableHeight - 28) / 13, 20, 44);
    // The width uses the real step count, so a bar of 0 steps is 210 px wide; the clamp to 1 above
    // only guards the division.
    const int width = groupCount(steps) * groupGap + steps * stepWidth + 210;
    const int height = 13 * rowHeight + 28;
    setBounds(getX(), getY(), width, height);
}

int StepGrid::stepX(int step) const
{
    // Each completed beat adds a gap: step 5 at 4 per beat and width 48 starts at 200 + 240 + 5 =
    // 445.
    return labelWidth + step * stepWidth + (step / stepsPerBeat()) * groupGap;
}

std::optional<int> StepGrid::stepAtX(float x) const
{
    const int steps = stepsPerBar();
    for (int i = 0; i < steps; ++i)
    {
        const int left = stepX(i);
        // The last 2 px of each step belong to no cell, so a point there gives no step.
        if (x >= static_cast<float>(left) && x < static_cast<float>(left + stepWidth - 2))
            return i;
    }
    return std::nullopt;
}

StepGrid::Spot StepGrid::partAt(float x, float y) const
{
    if (y < static_cast<float>(headerHeight))
        return {};
    // The row comes from the y below the header; rows beyond laneKeys give nothing.
    const int row = static_cast<int>((y - static_cast<float>(headerHeight)) / static_cast<float>(rowHeight));
    if (row < 0 || row >= static_cast<int>(laneKeys.size()))
        return {};
    const std::string& lane = laneKeys[static_cast<std::size_t>(row)];
    // The padlock and dice zones exist only in motif mode and are tested before cells and the
    // label.
    if (content.mode == "motif")
    {
        if (x >= 6.0f && x < 28.0f)
            return {Spot::Kind::padlock, lane, -1};
        if (x >= 30.0f && x < 52.0f)
            return {Spot::Kind::dice, lane, -1};
    }
    if (const auto step = stepAtX(x))
        return {Spot::Kind::cell, lane, *step};
    if (x < static_cast<float>(labelWidth))
        return {Spot::Kind::label, lane, -1};
    return {};
}

juce::String StepGrid::laneLabel(const std::string& lane) const
{
    const juce::String name = laneDisplayName(lane);
    return currentTheme().uppercaseLabels ? upperCase(name) : name;
}

juce::String StepGrid::cellTooltip(const std::string& lane, std::optional<int> step) const
{
    if (!step || *step < 0 || *step >= stepsPerBar())
        return {};
    std::optional<Hit> hit = content.pattern.hit(lane, *step);
    bool extra = false;
    // A step with no pattern hit may still hold an extra hit, which gets the first-bar note at the
    // end.
    if (!hit)
    {
        const auto found = content.extraHits.find({lane, *step});
        if (found == content.extraHits.end())
            return {};
        hit = found->second;
        extra = true;
    }
    juce::String text = trArgs("{lane} · step {step} · velocity {vel}", {{"lane", laneDisplayName(lane)},
                                                                         {"step", juce::String(*step + 1)},
                                                                         {"vel", juce::String(hit->velocity)}});
    if (hit->repeat > 1)
    {
        juce::StringArray velocities;
        for (int k = 0; k < hit->repeat; ++k)
            velocities.add(juce::String(hit->strokeVelocity(k)));
        text += trArgs(" · {n} strokes ({vels})",
                       {{"n", juce::String(hit->repeat)}, {"vels", velocities.joinIntoString(", ")}});
    }
    // A chance of 0.75 shows as "chance 75 %"; a chance of 1 adds nothing.
    if (hit->chance < 1.0)
        text += trArgs(" · chance {n} %", {{"n", juce::String(static_cast<int>(roundHalfEven(hit->chance * 100.0)))}});
    // Added only for hits played on some bars, as "bar on of every".
    if (hit->every > 1)
        text += trArgs(" · bar {on} of every {every}",
                       {{"on", juce::String(hit->on)}, {"every", juce::String(hit->every)}});
    if (extra)
        text += "\n"
                + tr("First bar of the section only: the crash that opens it (Structure › Crash: auto, always "
                     "or never). A click here adds a note to every bar instead.");
    return text;
}

juce::String StepGrid::getTooltip()
{
    // The mouse point is mapped through partAt; only padlock, dice and cells have tooltip text.
    return callOwner(onMessage, [this]() -> juce::String {
        const auto mouse = getMouseXYRelative().toFloat();
        const Spot spot = partAt(mouse.x, mouse.y);
        switch (spot.kind)
        {
        case Spot::Kind::padlock: return tr("Padlock: New motif, the controls and the style keep this row");
        case Spot::Kind::dice: return tr("Another rhythm for this row, one not heard yet");
        case Spot::Kind::cell: return cellTooltip(spot.lane, spot.step);
        default: return {};
        }
    });
}

} // namespace rv::ui
