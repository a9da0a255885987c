#pragma once

#include "ui/views/StepGrid.h"
#include "ui/views/StrokeBars.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace rv::ui {

// The inspector of the grid's selected hit: its strokes and their levels,
// its chance and its cycle. It keeps no copy of the hit: every action reads
// the grid's shown pattern again, and every change is committed by the grid,
// which refuses it in "frozen" mode.
class NotePanel : public juce::Component
{
public:
    explicit NotePanel(StepGrid& grid);

    StepGrid& grid;
    juce::Label title;
    juce::Label strokesLabel;
    juce::Label levelsLabel;
    juce::Label chanceLabel;
    juce::Label cycleLabel;
    juce::Label chanceValue;
    juce::Label ofEvery;
    std::array<juce::TextButton, 4> strokeButtons;
    std::array<juce::TextButton, 4> chanceButtons;
    juce::TextButton resetLevels;
    StrokeBars bars;
    juce::ComboBox onBox;
    juce::ComboBox everyBox;
    MessageSink onMessage;

    std::optional<Hit> selectedHit() const;
    void applyToSelectedHit(const Hit& h);
    void refresh();

    void resized() override;
    void paint(juce::Graphics& g) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void wireActions();
    // Applies the change to the selected hit, when there is one and the change
    // says it changed something.
    void withSelectedHit(const std::function<bool(Hit&)>& change);
};

} // namespace rv::ui
