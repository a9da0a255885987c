/*
 * Paints the step grid either directly or from a cached picture of itself kept at the window's
 * physical pixel size. shownNow takes a snapshot of everything the drawing reads. changedArea
 * compares two snapshots and returns the regions to redraw, from the whole grid down to single
 * cells, labels and the playing column. repaintChanges passes those regions to repaint.
 * paintFromPicture redraws only those regions into the picture, and keeps the picture's last
 * snapshot and the regions it skipped between paints.
 */
#include "ui/views/StepGrid.h"

#include "text/Translation.h"
#include "ui/shell/Theme.h"

#include <cmath>

namespace rv::ui {

void StepGrid::paint(juce::Graphics& g)
{
    // The picture needs a non-empty size to be built, so a zero-sized grid is painted directly.
    callOwner(onMessage, [&] {
        if (cachedPictures && getWidth() > 0 && getHeight() > 0)
            paintFromPicture(g);
        else
            paintGrid(g);
    });
}

StepGrid::Shown StepGrid::shownNow() const
{
    // The texts include the translated lane labels and the fill label, so a change of language
    // shows up as a difference between two snapshots.
    Shown shown;
    shown.width = getWidth();
    shown.height = getHeight();
    shown.stepWidth = stepWidth;
    shown.rowHeight = rowHeight;
    shown.theme = themeFingerprint(currentTheme());
    for (const auto& lane : laneKeys)
        shown.texts.add(laneLabel(lane));
    shown.texts.add(tr("FILL"));
    shown.content = content;
    shown.locked = lockedLanes;
    shown.regen = regenLanes;
    shown.selectedLane = selectedLane;
    shown.selected = selectedCell();
    shown.playingStep = playingStep;
    return shown;
}

// A cell with the few pixels round it that its shadow and selection ring
// reach: up to the next cell's edge across, into the gap between rows down.
// An area that cut through a neighbour's shape could round its edge a level
// apart from a whole paint.
juce::Rectangle<int> StepGrid::cellArea(std::size_t row, int step) const
{
    // With stepWidth 30 and rowHeight 28, the cell is 27 by 23 pixels from (stepX, y + 2);
    // expanded, it spans 33 by 31 pixels from (stepX - 3, y - 2).
    const int y = headerHeight + static_cast<int>(row) * rowHeight;
    return juce::Rectangle<int>(stepX(step), y + 2, stepWidth - 3, rowHeight - 5).expanded(3, 4);
}

// The playing step's column, shading and bar.
juce::Rectangle<int> StepGrid::columnArea(std::optional<int> step) const
{
    if (!step)
        return {};
    return {stepX(*step) - 1, 0, stepWidth, getHeight()};
}

juce::RectangleList<int> StepGrid::changedArea(const Shown& before, const Shown& after) const
{
    const GridContent& a = before.content;
    const GridContent& b = after.content;
    // A change to the size, metrics, theme, texts, mode, meter, fill start, or locked and
    // regenerating lanes can move or recolour anything, so the whole grid is redrawn.
    if (before.width != after.width || before.height != after.height || before.stepWidth != after.stepWidth
        || before.rowHeight != after.rowHeight || before.theme != after.theme || before.texts != after.texts
        || a.mode != b.mode || !(a.pattern.meter == b.pattern.meter) || a.fillStartStep != b.fillStartStep
        || before.locked != after.locked || before.regen != after.regen)
        return juce::RectangleList<int>(getLocalBounds());

    juce::RectangleList<int> area;
    auto addLabel = [&](std::size_t row) {
        // Indices past the last lane have no label row and add nothing.
        if (row < laneKeys.size())
            area.add({0, headerHeight + static_cast<int>(row) * rowHeight, labelWidth, rowHeight});
    };
    // The selected lane's name is set apart.
    if (before.selectedLane != after.selectedLane)
    {
        addLabel(static_cast<std::size_t>(laneIndex(before.selectedLane)));
        addLabel(static_cast<std::size_t>(laneIndex(after.selectedLane)));
    }
    // The meters were found equal above, so this one step count holds for both patterns.
    const int steps = b.pattern.meter.stepsPerBar();
    if (!(a.pattern == b.pattern))
        for (std::size_t r = 0; r < laneKeys.size(); ++r)
        {
            const std::string& lane = laneKeys[r];
            const auto was = a.pattern.laneSteps(lane);
            const auto is = b.pattern.laneSteps(lane);
            for (int i = 0; i < steps; ++i)
                if (was[static_cast<std::size_t>(i)] != is[static_cast<std::size_t>(i)])
                    area.add(cellArea(r, i));
            // The label's colour tells an empty lane.
            if (a.pattern.hasHits(lane) != b.pattern.hasHits(lane))
                addLabel(r);
        }
    auto addCell = [&](const GridCell& cell) {
        const int row = laneIndex(cell.first);
        if (row < static_cast<int>(laneKeys.size()) && cell.second >= 0 && cell.second < steps)
            area.add(cellArea(static_cast<std::size_t>(row), cell.second));
    };
    // Only cells that are in one set and not the other change their look.
    if (a.editedCells != b.editedCells)
    {
        for (const auto& cell : a.editedCells)
            if (b.editedCells.count(cell) == 0)
                addCell(cell);
        for (const auto& cell : b.editedCells)
            if (a.editedCells.count(cell) == 0)
                addCell(cell);
    }
    // When the extra hits differ, every cell in either map is redrawn, not only the cells whose
    // hits differ.
    if (a.extraHits != b.extraHits)
    {
        for (const auto& [cell, hit] : a.extraHits)
            addCell(cell);
        for (const auto& [cell, hit] : b.extraHits)
            addCell(cell);
    }
    if (before.selected != after.selected)
    {
        if (before.selected)
            addCell(*before.selected);
        if (after.selected)
            addCell(*after.selected);
    }
    if (before.playingStep != after.playingStep)
    {
        area.add(columnArea(before.playingStep));
        area.add(columnArea(after.playingStep));
    }
    // Cell areas reach a few pixels outside their cells, so areas at the edge are trimmed to the
    // grid.
    area.clipTo(getLocalBounds());
    return area;
}

void StepGrid::repaintChanges(const Shown& before)
{
    for (const auto& area : changedArea(before, shownNow()))
        repaint(area);
}

// Where the grid's origin falls within a physical pixel of the window: a
// zoom of 150 % puts an odd position half a pixel in. The picture is drawn
// that far in, so that it lands on whole pixels as the shapes would.
juce::Point<float> StepGrid::physicalOffset(float scale) const
{
    const auto* top = getTopLevelComponent();
    if (top == this)
        return {};
    const float unit = top->getLocalArea(this, juce::Rectangle<float>(0.0f, 0.0f, 1.0f, 1.0f)).getWidth();
    if (unit <= 0.0f)
        return {};
    // Example: an origin at x 3 in the top-level component, with unit 1 and scale 1.5, lies at 4.5
    // physical pixels, so the offset is 0.5.
    const auto physical = top->getLocalPoint(this, juce::Point<float>()) * (scale / unit);
    auto fraction = [](float v) {
        const float f = v - std::floor(v);
        // A fraction within a thousandth of a whole pixel counts as zero, because a changed offset
        // forces the picture to be rebuilt.
        return f < 0.001f || f > 0.999f ? 0.0f : f;
    };
    return {fraction(physical.x), fraction(physical.y)};
}

void StepGrid::paintFromPicture(juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto offset = physicalOffset(scale);
    // The picture covers the grid at physical size plus the offset: 200 pixels wide at scale 1.5
    // with offset 0.5 gives ceil(300.5) = 301.
    const int width = static_cast<int>(std::ceil(static_cast<float>(getWidth()) * scale + offset.x));
    const int height = static_cast<int>(std::ceil(static_cast<float>(getHeight()) * scale + offset.y));
    // An opaque ground needs no transparency: the copy then sets pixels
    // instead of blending them.
    const bool opaque = currentTheme().colour("panel").isOpaque();
    const auto format = opaque ? juce::Image::RGB : juce::Image::ARGB;

    Shown now = shownNow();
    juce::RectangleList<int> changed;
    // A change in the picture's size, format, scale or offset, or a picture that has never been
    // drawn, means it is rebuilt and redrawn whole.
    if (picture.image.isNull() || picture.image.getWidth() != width || picture.image.getHeight() != height
        || picture.image.getFormat() != format || picture.scale != scale || picture.offset != offset || !picture.shown)
    {
        picture.image = juce::Image(format, width, height, true);
        picture.scale = scale;
        picture.offset = offset;
        changed = juce::RectangleList<int>(getLocalBounds());
    }
    else
    {
        changed = changedArea(*picture.shown, now);
        // Where the paint reaches little beyond what changed, drawing it
        // directly costs less than drawing it into the picture and copying it.
        const auto clip = g.getClipBounds();
        juce::RectangleList<int> changedInClip(changed);
        changedInClip.clipTo(clip);
        const auto area = [](const juce::RectangleList<int>& list) {
            juce::int64 sum = 0;
            for (const auto& r : list)
                sum += static_cast<juce::int64>(r.getWidth()) * r.getHeight();
            return sum;
        };
        // The grid is painted directly when the changed part of the clip covers at least four
        // fifths of the clip's area: 80 of 100 square pixels qualifies, 79 does not.
        if (!clip.isEmpty() && area(changedInClip) * 5 >= area(juce::RectangleList<int>(clip)) * 4)
        {
            paintGrid(g);
            // The picture missed this change, so its regions are kept in stale and redrawn into
            // the picture at the next paint that uses it.
            picture.stale.add(changed);
            picture.shown = std::move(now);
            return;
        }
        changed.add(picture.stale);
    }
    picture.stale.clear();

    if (!changed.isEmpty())
    {
        const auto toPicture = juce::AffineTransform::scale(scale).translated(offset.x, offset.y);
        juce::RectangleList<int> pixels;
        for (const auto& area : changed)
            pixels.add(area.toFloat().transformedBy(toPicture).getSmallestIntegerContainer());
        pixels.clipTo(picture.image.getBounds());
        // In the transparent format the old pixels are cleared first, since drawing over them
        // would blend with what they held.
        if (!opaque)
            for (const auto& area : pixels)
                picture.image.clear(area);
        juce::Graphics pictureGraphics(picture.image);
        pictureGraphics.reduceClipRegion(pixels);
        pictureGraphics.addTransform(toPicture);
        paintGrid(pictureGraphics);
    }
    picture.shown = std::move(now);

    g.setOpacity(1.0f);
    // This is the inverse of toPicture: it shifts back by the offset and shrinks by the scale, so
    // that each picture pixel lands on one physical pixel.
    g.drawImageTransformed(picture.image, juce::AffineTransform::translation(-offset.x, -offset.y).scaled(1.0f / scale));
}

} // namespace rv::ui
