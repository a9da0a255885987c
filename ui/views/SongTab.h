#pragma once

#include "session/Session.h"
#include "ui/shell/IconButton.h"
#include "ui/shell/OwnerCall.h"
#include "ui/shell/TextBox.h"
#include "ui/views/LaneNames.h"
#include "ui/views/NotePanel.h"
#include "ui/views/PianoRoll.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/SongView.h"
#include "ui/views/StepGrid.h"
#include "ui/views/StepStrip.h"
#include "ui/views/VelocityLane.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rv::ui {

// The main view's "Song" tab: the song panel (song line, legend, section
// arrows, the "Sections" / "Notes" switch, the section strip or the piano
// roll, the selected section's information and actions) above the grid panel
// (motif letters, groove and fill targets, the step grid with its strip, the
// velocity lane, the note panel and a help text).
//
// It keeps no song state: every gesture is a session command or a callback of
// the main view, and refresh sets every text and state from the session. Each
// call into the session passes one guard that turns an exception into
// "Error: {error}" on the session's status line. Message thread only.
class SongTab : public juce::Component
{
public:
    // The playhead-follow state of one song view's viewport.
    struct FollowState
    {
        bool following = true;
        int lastViewX = -1;
    };

    std::function<void(int, juce::Point<int>)> onBarsMenu; // a section's length popup
    std::function<void(int, juce::Point<int>)> onFillMenu; // a section's fill popup
    // The section actions popup at the mouse, or (no position) under "…".
    std::function<void(std::optional<juce::Point<int>>)> onSectionMenu;

    // Shows a popup built here; JUCE's asynchronous menu by default. A seam
    // for running without a display.
    std::function<void(juce::PopupMenu, const juce::PopupMenu::Options&)> showMenu;

    Session& session;
    juce::PropertiesFile& settings;
    juce::String view = "sections";

    // The song panel.
    juce::Label songLine;
    juce::Label legend;
    juce::TextButton sectionsButton;
    juce::TextButton notesButton;
    IconButton previousSection{"left"};
    IconButton nextSection{"right"};
    SectionStrip strip;
    juce::Viewport stripViewport;
    PianoRoll roll;
    LaneNames laneNames{roll};
    juce::Viewport rollViewport;
    TextBox sectionInfo;
    juce::TextButton freezeButton;
    juce::TextButton variationButton;
    juce::TextButton fillButton;
    juce::TextButton moreButton;

    // The grid panel.
    std::vector<std::unique_ptr<juce::TextButton>> letters;
    juce::TextButton grooveTarget;
    std::array<juce::TextButton, 2> fillTargets;
    IconButton previousBar{"left"};
    IconButton nextBar{"right"};
    int lastFrozenBar = -1;
    juce::Label gridCaption;
    juce::TextButton playGridButton;
    juce::TextButton clearEditsButton;
    juce::TextButton clearMotifButton;
    juce::TextButton newMotifButton;
    StepGrid grid;
    juce::Viewport gridViewport;
    StepStrip stepStrip{grid, gridViewport};
    VelocityLane velocityLane{grid};
    NotePanel notePanel{grid};
    TextBox helpText;

    juce::Rectangle<int> songArea;
    juce::Rectangle<int> gridArea;
    std::optional<int> lastSelected;
    FollowState stripFollow;
    FollowState rollFollow;

    SongTab(Session& session, juce::PropertiesFile& settings);
    ~SongTab() override;

    // "notes" shows the piano roll, anything else the section strip; store
    // writes the choice to the settings ("song_view").
    void setView(const juce::String& v, bool store);

    // Every text, tooltip and state from the session; the child views get
    // their data. After every session change.
    void refresh();
    // On every tick of the main view's timer: the playhead, the views following
    // it, the playing step and a frozen section's shown bar. The rest of the
    // song views' model changes only with a command, and refresh hands it over.
    void syncFromSession();
    void scrollToSection(int index);
    void followPlayhead(std::optional<int> tick);
    // A right click on the roll's ruler: the custom range ends at tick.
    void setCustomRangeEnd(int tick);
    SongView buildSongView() const;

    // Loops what the grid shows, or stops that loop.
    void playGrid();

    // The motif popups: letter i not made yet, letter i made (B or C), and a
    // section's motif chip. Empty when the index does not qualify.
    juce::PopupMenu addMotifMenu(int i);
    juce::PopupMenu motifMenu(int i);
    juce::PopupMenu sectionMotifMenu(int index);

    // The toolbar row of the grid panel, left to right.
    void layoutGridToolbar(juce::Rectangle<int> area);

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    // What the tab's paint covers wholly (its panels but their corners): its
    // owner need not paint its own ground there.
    juce::RectangleList<int> whollyPainted() const;
    static constexpr float panelCorner = 8.0f;

private:
    bool rightPressOnLetter = false; // the last press the tab heard was a right click

    // Runs a call into the session; an exception goes to the status line.
    void guarded(const std::function<void()>& call);
    void report(const juce::String& message) const;
    MessageSink statusLine();

    void buildSongPanel();
    void buildLetters();
    void wireSongViews();
    void buildGridPanel();
    void clickLetter(int i);
    void showGridTarget(std::optional<int> fillBar);
    void clearMyEdits();
    void anotherVersion(const std::string& kind);
    // Runs an item's action when the tab still exists, through the guard.
    std::function<void()> menuAction(std::function<void(SongTab&)> action);

    void refreshSongLine(const SongView& model);
    void refreshSection();
    void refreshLetters();
    void refreshGrid();
    void refreshTargets();
    void refreshCaption();
    void refreshGridButtons();

    void layoutSongPanel(int top, int height, bool notes, int stripHeight);
    int stripRows(int width, int height) const;
};

} // namespace rv::ui
