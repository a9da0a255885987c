#pragma once

// What the step-grid tests share: a grid with a given meter, mode and hits,
// the centre of a cell, and a recorder of everything the grid reports.

#include "support/UiTestSupport.h"
#include "ui/views/StepGrid.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace rv::test {

struct GridRecorder
{
    std::vector<Pattern> edits;
    std::vector<std::string> locks;
    std::vector<std::string> dice;
    std::vector<juce::File> midiFiles;
    std::vector<juce::String> messages;
    int laneChanges = 0;
    int selectionChanges = 0;

    explicit GridRecorder(ui::StepGrid& grid)
    {
        grid.onEdit = [this](const Pattern& p) { edits.push_back(p); };
        grid.onLaneLock = [this](const std::string& lane) { locks.push_back(lane); };
        grid.onLaneDice = [this](const std::string& lane) { dice.push_back(lane); };
        grid.onLaneChanged = [this] { ++laneChanges; };
        grid.onSelectionChanged = [this] { ++selectionChanges; };
        grid.onMidiFile = [this](const juce::File& file) { midiFiles.push_back(file); };
        grid.onMessage = [this](const juce::String& text) { messages.push_back(text); };
    }
};

// A bar with every kind of hit: plain, accented, ghost, strokes, chance and every-nth.
inline Pattern busyBar()
{
    return Pattern()
        .withHit("kick", 0, Hit(110))
        .withHit("kick", 3, Hit(80, 0.0, 2))
        .withHit("snare", 4, Hit(30, 0.0, 4, 1.0, 1, 1, {50, 80, 120}))
        .withHit("hat_closed", 2, Hit(100, 0.0, 1, 0.5))
        .withHit("hat_closed", 6, Hit(60, 0.0, 1, 1.0, 4, 3))
        .withHit("crash", 0, Hit(127));
}

// Shows the pattern in the mode, with the grid fitted to a 1000 × 400 area.
inline void show(ui::StepGrid& grid, const Pattern& pattern, const std::string& mode = "section")
{
    GridContent content;
    content.mode = mode;
    content.pattern = pattern;
    grid.setAvailableSize(1000, 400);
    grid.setContent(content, {}, {});
}

inline juce::Point<float> cellCentre(const ui::StepGrid& grid, const std::string& lane, int step)
{
    const float y = static_cast<float>(ui::StepGrid::headerHeight + laneIndex(lane) * grid.rowHeight)
                    + static_cast<float>(grid.rowHeight) / 2.0f;
    return {static_cast<float>(grid.stepX(step)) + static_cast<float>(grid.stepWidth - 3) / 2.0f, y};
}

inline juce::ModifierKeys mods(int flags)
{
    return juce::ModifierKeys(flags);
}

} // namespace rv::test
