#pragma once

#include "model/Pattern.h"
#include "session/Session.h"
#include "ui/shell/OwnerCall.h"
#include "ui/shell/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <tuple>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace rv::ui {

struct CellLook;

// A cell of the grid: (lane key, step from 0).
using GridCell = std::pair<std::string, int>;

// The process-wide note clipboard, shared by every editor and every plug-in
// instance of the process. Message thread only.
extern std::optional<Hit> noteClipboard;

// The editor of one one-bar pattern: a row per drum lane (all 13, in lane
// order), a column per step, beat groups set apart by a gap. Every edit
// leaves as a whole new pattern through onEdit; the grid shows the result
// only when its owner calls setContent again.
class StepGrid : public juce::Component, public juce::TooltipClient, public juce::FileDragAndDropTarget
{
public:
    // The move gesture of a hit, from the press to the release.
    struct Drag
    {
        std::string lane;
        int step = 0;
        Hit hit;
        Pattern pattern;                // shown when the button went down
        bool wasSelected = false;       // a release on the source removes the hit
        std::optional<GridCell> target; // a cell other than the source
    };

    struct Spot
    {
        enum class Kind
        {
            nothing,
            cell,
            padlock,
            dice,
            label
        };
        Kind kind = Kind::nothing;
        std::string lane;
        int step = -1;
    };

    static constexpr int headerHeight = 22;
    static constexpr int labelWidth = 200;
    static constexpr int groupGap = 5;

    std::function<void(const Pattern&)> onEdit;
    std::function<void(const std::string&)> onLaneDice;
    std::function<void(const std::string&)> onLaneLock;
    std::function<void()> onLaneChanged;
    std::function<void()> onSelectionChanged;
    std::function<void(const juce::File&)> onMidiFile;
    MessageSink onMessage;

    GridContent content;
    int availableWidth = 0;
    int availableHeight = 0;
    int stepWidth = 26;
    int rowHeight = 20;
    std::set<std::string> lockedLanes;
    std::set<std::string> regenLanes;
    std::optional<int> playingStep;
    std::string selectedLane = "snare";
    std::optional<GridCell> selection;
    std::optional<Drag> drag;
    bool contentGiven = false; // setContent has run once

    StepGrid();

    // Returns whether anything changed: the same content again changes and
    // repaints nothing.
    bool setContent(const GridContent& newContent, const std::set<std::string>& locked,
                    const std::set<std::string>& regen);
    void setPattern(const Pattern& pattern);
    void setPlayingStep(std::optional<int> step);
    void setAvailableSize(int width, int height);
    void fitToSize();
    bool isFrozen() const;

    // Of the shown pattern's meter; the beat is at least one step.
    int stepsPerBar() const;
    int stepsPerBeat() const;

    int stepX(int step) const;
    // The playing step's column, shading and bar; empty when nothing plays.
    juce::Rectangle<int> playingArea() const;
    std::optional<int> stepAtX(float x) const;
    Spot partAt(float x, float y) const;
    juce::String laneLabel(const std::string& lane) const;
    juce::String cellTooltip(const std::string& lane, std::optional<int> step) const;

    // Edits and the clipboard: every change goes through commitPattern, which
    // drops it in "frozen" mode and when nothing changed.
    void commitPattern(const Pattern& pattern);
    void selectCell(const std::string& lane, int step);
    void changeVelocity(const std::string& lane, int step, double delta);
    void setHit(const std::string& lane, int step, std::optional<Hit> hit);
    Pattern movedPattern(const Drag& d) const;
    std::optional<GridCell> selectedCell() const;
    bool hasSelectedHit() const;
    bool copyHit();
    bool cutHit();
    bool deleteHit();
    bool pasteHit(std::optional<GridCell> cell);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    juce::String getTooltip() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // The grid is kept as a picture at the physical scale it is shown at,
    // and its cells and row controls as pictures at the physical scale of 1;
    // off for a test that compares them with the shapes drawn directly.
    bool cachedPictures = true;

    // Everything the paint reads: two of them differ where the grid looks
    // different.
    struct Shown
    {
        int width = 0;
        int height = 0;
        int stepWidth = 0;
        int rowHeight = 0;
        std::string theme;
        juce::StringArray texts; // the lane names, then the fill zone's
        GridContent content;
        std::set<std::string> locked;
        std::set<std::string> regen;
        std::string selectedLane;
        std::optional<GridCell> selected;
        std::optional<int> playingStep;
    };
    Shown shownNow() const;
    // Where the grid of `after` looks different from the grid of `before`:
    // the cells, labels and playing columns that changed, or all of it.
    juce::RectangleList<int> changedArea(const Shown& before, const Shown& after) const;
    // Repaints where the grid changed since it showed `before`.
    void repaintChanges(const Shown& before);

private:
    // The whole grid, painted at the physical scale and the fraction of a
    // pixel it is shown at; a paint draws again in it only what changed
    // since the last paint, then copies it. A paint of little more than what
    // changed (a toggled cell, the playing column) draws on the screen
    // directly and leaves those parts of the picture to the next copy.
    struct Picture
    {
        juce::Image image;
        float scale = 0.0f;
        juce::Point<float> offset;
        std::optional<Shown> shown;
        juce::RectangleList<int> stale; // drawn on the screen directly, not in the picture
    };
    Picture picture;

    // Cell pictures by look, and the row controls' pictures (padlock and
    // dice) by state, for the theme they were drawn in.
    struct CellSprites
    {
        using Key = std::tuple<bool, juce::uint32, juce::int64, int, int, std::string, bool, int, int>;
        using ControlsKey = std::pair<bool, bool>;
        std::string theme;
        std::map<Key, juce::Image> images;
        std::map<ControlsKey, juce::Image> controls;
    };
    CellSprites sprites;

    int groupCount(int steps) const;
    void forgetSpritesOfAnotherTheme(const std::string& theme);
    void paintEditedCorner(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour cellColour) const;
    // Whether g draws cached pictures: at the physical scale of 1 only. A
    // zoomed editor draws the shapes, which stay sharp; at 200 % the pictures'
    // pixels cost what the shapes cost (their blending measured 7 % more
    // instructions than the shapes' fills).
    bool drawsPictures(juce::Graphics& g) const;
    const juce::Image& cellSprite(const CellLook& look, float width, float height);
    const juce::Image& controlsSprite(bool locked, bool live);
    void pressCell(const juce::MouseEvent& e, const std::string& lane, int step);
    void moveDrag(const juce::MouseEvent& e);
    void endDrag();
    void paintRowControls(juce::Graphics& g, const std::string& lane, int rowTop, bool pictures);
    void paintGrid(juce::Graphics& g);
    void paintFromPicture(juce::Graphics& g);
    juce::Point<float> physicalOffset(float scale) const;
    juce::Rectangle<int> cellArea(std::size_t row, int step) const;
    juce::Rectangle<int> columnArea(std::optional<int> step) const;
    void paintMarks(juce::Graphics& g, int steps) const;
};

// Every field of a theme in one text: two themes that paint alike give the
// same text.
std::string themeFingerprint(const Theme& theme);

// The two cell styles of the themes: the box, and a hit's bar or ghost
// outline (filled) or dot (LED).
void drawFilledCell(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour cellColour,
                    std::optional<juce::Colour> groupColour, const std::optional<Hit>& hit);
void drawLedCell(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour cellColour, const std::optional<Hit>& hit);
// The group colour when there is one, else "hit" below velocity 100 and
// "hit_accent" from 100.
juce::Colour hitColour(std::optional<juce::Colour> groupColour, int velocity);

} // namespace rv::ui
