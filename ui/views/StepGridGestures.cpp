/*
 * Turns mouse, wheel, clipboard and file-drop gestures on the step grid into edited patterns. Each
 * edit builds a new Pattern with withHit and passes it to commitPattern. content.pattern is
 * changed in place only while a drag is shown. A left press on a hit starts a Drag that keeps the
 * pattern from before the press. moveDrag shows the hit at its new place, and endDrag restores the
 * kept pattern before committing the move, or the removal of a clicked selected hit.
 */
#include "ui/views/StepGrid.h"

#include "model/Rounding.h"
#include "ui/shell/DragZone.h"

namespace rv::ui {
namespace {

// "Left" is the left button without the right one.
bool isLeft(const juce::ModifierKeys& mods)
{
    return mods.isLeftButtonDown() && !mods.isRightButtonDown();
}

// The hit a press puts on an empty cell, and its variants.
Hit newHit()
{
    return Hit(96, 0.0);
}

// Cycles the chance downward and wraps round: 1.0 → 0.75 → 0.5 → 0.25 → 1.0. A value between steps
// drops to the next step below it, so 0.6 gives 0.5.
double nextChance(double chance)
{
    if (chance > 0.75)
        return 0.75;
    if (chance > 0.5)
        return 0.5;
    if (chance > 0.25)
        return 0.25;
    return 1.0;
}

int nextVelocity(int velocity)
{
    // Cycles the velocity: under 50 gives 96, 50 to 99 gives 118, and 100 or more gives 38. So 96
    // → 118 → 38 → 96.
    if (velocity < 50)
        return 96;
    if (velocity < 100)
        return 118;
    return 38;
}

} // namespace

void StepGrid::commitPattern(const Pattern& pattern)
{
    // An unchanged pattern reports no edit, so a click that changes nothing stays silent. A frozen
    // grid drops every commit made through here.
    if (onEdit && !(pattern == content.pattern) && !isFrozen())
        onEdit(pattern);
}

void StepGrid::selectCell(const std::string& lane, int step)
{
    const Shown before = shownNow();
    selection = GridCell{lane, step};
    // Taken before selectedLane is overwritten: onLaneChanged fires only on a switch of lane,
    // onSelectionChanged on every call.
    const bool otherLane = lane != selectedLane;
    selectedLane = lane;
    repaintChanges(before);
    if (otherLane && onLaneChanged)
        onLaneChanged();
    if (onSelectionChanged)
        onSelectionChanged();
}

void StepGrid::changeVelocity(const std::string& lane, int step, double delta)
{
    if (step < 0 || step >= stepsPerBar())
        return;
    auto hit = content.pattern.hit(lane, step);
    if (!hit)
        return;
    const int velocity = velocityFromDouble(hit->velocity + delta);
    // The sum goes through velocityFromDouble; a result equal to the old velocity commits nothing.
    if (velocity == hit->velocity)
        return;
    hit->velocity = velocity;
    commitPattern(content.pattern.withHit(lane, step, hit));
}

void StepGrid::setHit(const std::string& lane, int step, std::optional<Hit> hit)
{
    if (step >= 0 && step < stepsPerBar())
        commitPattern(content.pattern.withHit(lane, step, std::move(hit)));
}

Pattern StepGrid::movedPattern(const Drag& d) const
{
    if (!d.target)
        return d.pattern;
    // Both steps start from the pattern kept at the press, so passing over several cells never
    // piles up changes; with no target the kept pattern comes back unchanged.
    return d.pattern.withHit(d.lane, d.step, std::nullopt).withHit(d.target->first, d.target->second, d.hit);
}

std::optional<GridCell> StepGrid::selectedCell() const
{
    // A stored selection whose step lies outside the current bar is kept but not reported.
    if (selection && selection->second >= 0 && selection->second < stepsPerBar())
        return selection;
    return std::nullopt;
}

bool StepGrid::hasSelectedHit() const
{
    const auto cell = selectedCell();
    return cell && content.pattern.hit(cell->first, cell->second).has_value();
}

bool StepGrid::copyHit()
{
    if (!hasSelectedHit())
        return false;
    const auto cell = *selectedCell();
    noteClipboard = content.pattern.hit(cell.first, cell.second);
    return true;
}

bool StepGrid::cutHit()
{
    // Checked first because commitPattern would drop the deletion while deleteHit still returned
    // true, copying and reporting a cut that changed nothing.
    if (isFrozen())
        return false;
    return copyHit() && deleteHit();
}

bool StepGrid::deleteHit()
{
    if (!hasSelectedHit())
        return false;
    const auto cell = *selectedCell();
    commitPattern(content.pattern.withHit(cell.first, cell.second, std::nullopt));
    return true;
}

bool StepGrid::pasteHit(std::optional<GridCell> cell)
{
    if (!noteClipboard || isFrozen())
        return false;
    std::optional<GridCell> destination = cell;
    // The destination is the given cell, else the cell under the mouse, else the selected cell.
    if (!destination && isMouseOver(true))
    {
        const auto mouse = getMouseXYRelative().toFloat();
        const Spot spot = partAt(mouse.x, mouse.y);
        if (spot.kind == Spot::Kind::cell)
            destination = GridCell{spot.lane, spot.step};
    }
    if (!destination)
        destination = selectedCell();
    // Rejects a lane that laneIndex places beyond laneKeys and a step outside the bar.
    if (!destination || laneIndex(destination->first) >= static_cast<int>(laneKeys.size()) || destination->second < 0
        || destination->second >= stepsPerBar())
        return false;
    const Hit hit = *noteClipboard;
    selectCell(destination->first, destination->second);
    commitPattern(content.pattern.withHit(destination->first, destination->second, hit));
    return true;
}

void StepGrid::mouseDown(const juce::MouseEvent& e)
{
    callOwner(onMessage, [&] {
        // A press whose release never came ends that gesture first.
        if (drag)
        {
            // Drops the shown preview and puts back the pattern kept at the press.
            content.pattern = drag->pattern;
            drag.reset();
        }
        const Spot spot = partAt(e.position.x, e.position.y);
        if ((spot.kind == Spot::Kind::cell || spot.kind == Spot::Kind::label) && spot.lane != selectedLane)
        {
            const Shown before = shownNow();
            selectedLane = spot.lane;
            repaintChanges(before);
            if (onLaneChanged)
                onLaneChanged();
        }
        const bool left = isLeft(e.mods);
        if (spot.kind == Spot::Kind::padlock && left && onLaneLock)
            onLaneLock(spot.lane);
        // The dice acts only on a lane in regenLanes that is not locked.
        if (spot.kind == Spot::Kind::dice && left && regenLanes.count(spot.lane) != 0
            && lockedLanes.count(spot.lane) == 0 && onLaneDice)
            onLaneDice(spot.lane);
        if (spot.kind == Spot::Kind::cell)
            pressCell(e, spot.lane, spot.step);
    });
}

void StepGrid::pressCell(const juce::MouseEvent& e, const std::string& lane, int step)
{
    // Records whether the press fell on the cell that was already selected; a plain left click on
    // such a hit, released without moving, deletes it in endDrag.
    const bool wasSelected = selection == GridCell{lane, step};
    if (!wasSelected)
        selectCell(lane, step);
    const std::optional<Hit> hit = content.pattern.hit(lane, step);
    std::optional<Hit> changed;
    if (isLeft(e.mods) && e.mods.isAltDown())
    {
        changed = hit.value_or(newHit());
        // An empty cell clicked with Alt gets a new hit at 0.75, one step below certain.
        changed->chance = hit ? nextChance(hit->chance) : 0.75;
    }
    else if (isLeft(e.mods) && e.mods.isCtrlDown())
    {
        // Repeats cycle 1 → 2 → 3 → 4 → 1 via repeat % 4 + 1; a new hit starts at 2.
        changed = hit ? hit->withRepeat(hit->repeat % 4 + 1) : newHit().withRepeat(2);
    }
    else if (isLeft(e.mods))
    {
        // On a frozen grid a press on a hit starts no drag.
        if (!hit)
            changed = newHit();
        else if (!isFrozen())
            drag = Drag{lane, step, *hit, content.pattern, wasSelected, std::nullopt};
    }
    else if (e.mods.isRightButtonDown())
    {
        changed = hit.value_or(newHit());
        // An empty cell clicked with the right button gets a new hit at 118.
        changed->velocity = hit ? nextVelocity(hit->velocity) : 118;
    }
    if (changed)
        commitPattern(content.pattern.withHit(lane, step, changed));
}

void StepGrid::mouseDrag(const juce::MouseEvent& e)
{
    callOwner(onMessage, [&] {
        if (drag)
            moveDrag(e);
    });
}

void StepGrid::moveDrag(const juce::MouseEvent& e)
{
    const Spot spot = partAt(e.position.x, e.position.y);
    std::optional<GridCell> target;
    if (spot.kind == Spot::Kind::cell && !(spot.lane == drag->lane && spot.step == drag->step))
        target = GridCell{spot.lane, spot.step};
    // Keeps the dragging cursor while there is a target now or was one before, so leaving the grid
    // cells mid-drag still shows it.
    setMouseCursor(drag->target || target ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
    if (target == drag->target)
        return;
    // Once the hit has moved onto another cell, going back to its source no longer deletes it on
    // release.
    if (target)
        drag->wasSelected = false;
    const Shown before = shownNow();
    drag->target = target;
    content.pattern = movedPattern(*drag);
    repaintChanges(before);
}

void StepGrid::mouseUp(const juce::MouseEvent&)
{
    callOwner(onMessage, [&] {
        if (drag)
            endDrag();
    });
}

void StepGrid::endDrag()
{
    const Shown before = shownNow();
    const Drag d = *drag;
    drag.reset();
    setMouseCursor(juce::MouseCursor::NormalCursor);
    // Restored before the commits, so commitPattern compares the move against the pre-drag
    // pattern, and onEdit sees one edit for the whole drag.
    content.pattern = d.pattern;
    if (d.target)
    {
        selectCell(d.target->first, d.target->second);
        commitPattern(movedPattern(d));
    }
    else if (d.wasSelected)
        commitPattern(d.pattern.withHit(d.lane, d.step, std::nullopt));
    repaintChanges(before);
}

void StepGrid::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callOwner(onMessage, [&] {
        const Spot spot = partAt(e.position.x, e.position.y);
        // Each wheel event moves the velocity by 4 in the wheel's direction; over anything but a
        // hit the event goes to juce::Component's own handling.
        if (spot.kind == Spot::Kind::cell && content.pattern.hit(spot.lane, spot.step))
            changeVelocity(spot.lane, spot.step, wheel.deltaY > 0.0f ? 4.0 : -4.0);
        else
            juce::Component::mouseWheelMove(e, wheel);
    });
}

bool StepGrid::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Only the first file decides whether the grid accepts the drag.
    return callOwner(onMessage, [&] { return !files.isEmpty() && isImportableMidiFile(files[0]); });
}

void StepGrid::filesDropped(const juce::StringArray& files, int, int)
{
    callOwner(onMessage, [&] {
        if (!onMidiFile)
            return;
        // Only the first importable file is passed on; the rest are ignored.
        for (const auto& path : files)
            if (isImportableMidiFile(path))
            {
                onMidiFile(juce::File(path));
                return;
            }
    });
}

} // namespace rv::ui
