#pragma once

#include "ui/views/SongView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rv::ui {

// The "Notes" song view: every note of the rendered song on the time line, one
// row per drum lane, under a band per section and a bar ruler. Like the
// section strip it never calls the session: gestures go out through callbacks.
class PianoRoll : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    // Geometry, in the roll's own pixels.
    static constexpr int rowHeight = 13;
    static constexpr int rowsTop = 36;
    static constexpr int rulerTop = 18;
    static constexpr int rulerBottom = 34;

    std::function<void(int)> onSelect;          // a click outside the ruler: section or -1
    std::function<void(int)> onRulerClick;      // the start tick of the bar clicked
    std::function<void(int)> onRulerRightClick; // the next bar's start, or the song's length
    std::function<void(int, juce::Point<int>)> onMenu;
    std::function<void(int, const juce::File&)> onFreezeWithMidi;
    std::function<void(const juce::String&)> onMessage; // errors of the entry points
    std::vector<std::string> lanes;                     // the lane of each row, top to bottom
    std::set<std::string> hitLanes;                     // lanes with at least one note

    PianoRoll();

    // Takes the model, its rows and, with a song, its size (the song's end
    // plus 20 px by the rows plus 46 px); the position stays.
    void setSong(const SongView& song);
    // The playhead of a tick: its old and new strips repainted when it moved,
    // nothing else, without a walk through the song's notes.
    void showPlayhead(std::optional<int> tick);

    // The section under an x position, never the closing "ending" bar.
    std::optional<int> sectionAtX(float x) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    void rulerClick(float x, bool right) const;
    void paintBands(juce::Graphics& g, float rowsHeight) const;
    void paintGrid(juce::Graphics& g, juce::Rectangle<int> clip, float rowsHeight) const;
    void paintSectionHeads(juce::Graphics& g, juce::Rectangle<int> clip, float rowsHeight) const;
    void paintRuler(juce::Graphics& g, juce::Rectangle<int> clip) const;
    void paintCursor(juce::Graphics& g, float rowsHeight) const;
    void paintNotes(juce::Graphics& g, juce::Rectangle<int> clip) const;
    float rowsHeight() const;
    juce::Rectangle<float> playheadRect() const;

    SongView model;
};

} // namespace rv::ui
