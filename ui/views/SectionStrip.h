#pragma once

#include "ui/views/SongView.h"
#include "ui/views/StripLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rv::ui {

// The "Sections" song view: one rounded block per section of the rendered
// song, in one to three rows, each showing the section's name, length, energy,
// fill and motif, with pills that open the length, fill and motif popups.
// It never calls the session: every gesture goes out through a callback.
class SectionStrip : public juce::Component, public juce::TooltipClient, public juce::FileDragAndDropTarget
{
public:
    using SectionMenu = std::function<void(int, juce::Point<int>)>;

    std::function<void(int)> onSelect; // a click, with the block's index or -1
    SectionMenu onBarsMenu;            // the length pill
    SectionMenu onFillMenu;            // the fill pill
    SectionMenu onMotifMenu;           // the motif chip
    SectionMenu onMenu;                // a right click on a block
    std::function<void(int, const juce::File&)> onFreezeWithMidi;
    std::function<void(const juce::String&)> onMessage; // errors of the entry points
    int rows = 1;

    SectionStrip();

    // Copies the model and repaints what changed: nothing for an equal model,
    // the marker's old and new places when only the playhead moved. The owner
    // sizes the strip.
    void setSong(const SongView& song);
    // The playhead of a tick: the marker's old and new places repainted when it moved.
    void showPlayhead(std::optional<int> tick);

    // After a render, which replaces the song in place: repaints when what
    // the blocks show of the sections changed.
    void songRendered();

    std::vector<BlockRect> blockRects() const;
    std::optional<int> blockAt(juce::Point<float> point) const;
    std::optional<juce::Point<float>> blockAtTick(int tick) const;
    int preferredWidth(int available) const;
    int rowsFor(int width, int maxRows) const;

    // The clickable areas of the last paint by section index: the length
    // pill, the fill pill and the motif chip (empty when there is none).
    const std::map<int, std::array<juce::Rectangle<float>, 3>>& pillMap() const { return pills; }

    // The tooltip for a point of the strip; getTooltip asks it for the mouse.
    juce::String tooltipAt(juce::Point<float> point) const;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

private:
    const std::vector<SectionSpan>& sections() const;
    std::optional<std::pair<int, int>> pillAt(juce::Point<float> point) const;
    bool overEnding(juce::Point<float> point) const;
    juce::String blockTooltip(const SectionSpan& span, int index) const;
    void paintEnding(juce::Graphics& g, const BlockRect& block) const;
    void paintBlock(juce::Graphics& g, const BlockRect& block);
    void paintMarker(juce::Graphics& g) const;
    // The playhead's marker, or the cursor's when nothing plays; empty off the blocks.
    juce::Rectangle<float> markerRect() const;
    juce::Rectangle<int> markerArea() const;

    // What a block shows of its section, as songRendered last saw it: a few
    // words a section. A copy of the sections themselves would hold their
    // grooves and fills too, tens of megabytes on the longest songs, left
    // cold until the view is closed and then freed while the host waits.
    struct DrawnBlock
    {
        std::string name;
        int startTick = 0;
        int endTick = 0;
        int firstBar = 0;
        int bars = 0;
        double energy = 0.0;
        int numerator = 4;
        int denominator = 4;
        std::string fill;
        bool frozen = false;
        int motif = 0;

        explicit DrawnBlock(const SectionSpan& span);
        bool shows(const SectionSpan& span) const;
    };
    bool drawnAsShown() const;

    SongView model;
    std::vector<DrawnBlock> drawnBlocks;
    std::map<int, std::array<juce::Rectangle<float>, 3>> pills;
};

} // namespace rv::ui
