#pragma once

#include "model/Song.h"
#include "ui/shell/TextBox.h"
#include "ui/views/EditFields.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace rv {
class Session;
}

namespace rv::ui {

// The "Structure" tab: the song's name, tempo and time signature, then the
// sections as a table, one row per section, with buttons to add, duplicate,
// delete and move them and a help box explaining the columns. It never changes
// the model itself: every edit is one session command, and the tab shows the
// result when the session's change makes its owner call refresh().
//
// The table is as tall as all its sections, but only the rows in sight (and
// a few beyond either edge) are built: scrolling hands the rows that leave
// the sight to the sections that come into it, so opening the tab, every
// refresh and the close cost the rows in sight, not the song's length. The row
// holding the keyboard focus stays where it is until the focus leaves it, and
// Tab and Shift+Tab walk every section as if all rows were built, scrolling
// the one they reach into sight.
class StructureTab : public juce::Component
{
public:
    // One section of the table: its number, name, length, energy, fill,
    // crash, own time signature and tempo, motif and the two "every so many
    // bars" choices. It reaches the session through the tab only.
    class Row : public juce::Component
    {
    public:
        Row(StructureTab& owner, int index);

        // Shows the section; force also overwrites fields being typed in.
        void refresh(const Section& section, const Song& song, bool selected, juce::Colour colour, bool force);
        // Sends the row to the session as one section edit.
        void commit();

        // Hands the row to another section, placed at its height in the
        // table; refresh() then shows that section.
        void moveTo(int sectionIndex);

        void mouseDown(const juce::MouseEvent& event) override;
        void paint(juce::Graphics& g) override;
        void resized() override;
        void focusOfChildComponentChanged(juce::Component::FocusChangeType cause) override;

        StructureTab& owner;
        int index;
        bool updating = false;
        juce::TextButton number;
        TextField name;
        TextField meter;
        TextField tempo;
        NumberField bars{1, 256, 1, {}};
        NumberField energy{0, 100, 5, " %"};
        std::array<std::unique_ptr<juce::TextButton>, 5> barButtons;
        juce::ComboBox fill;
        juce::ComboBox crash;
        juce::ComboBox motif;
        juce::ComboBox fillEvery;
        juce::ComboBox crashEvery;
        juce::Colour colour;
    };

    // The table's columns: the number button's (no header), then "Name" to
    // "Crash every". They add up to the width of a row.
    struct Column
    {
        const char* header;
        int width;
    };
    static const std::array<Column, 11>& columns();
    static constexpr int rowWidth = 1098;
    static constexpr int rowHeight = 36;
    static constexpr int buttonPitch = 116;
    // Rows built beyond each edge of the sight, so that a small scroll or a
    // Tab into the next row finds it built.
    static constexpr int rowsBeyondSight = 2;

    // Without rows until the first refresh.
    explicit StructureTab(Session& session);
    ~StructureTab() override;

    // Shows the session's song; fields being typed in keep their text.
    void refresh();
    // The table as tall as the sections, the rows in sight built and each
    // refreshed.
    void rebuildRows();
    // The built row showing a section, or nothing when it is out of sight.
    Row* rowFor(int index) const;
    // Scrolls the section's row wholly into sight (as little as it takes) and
    // returns it, built.
    Row& showRow(int index);
    // The sections shown: those of the song at the last refresh.
    int sectionCount() const { return shownSections; }
    // The song name, tempo and time signature to the session.
    void commitSongSettings();

    // The section as the row's widgets describe it, over the stored one (the
    // stored one itself when the section has no row built).
    Section sectionFromRow(int index);
    // Fills (or only selects in) a box of "—" and bar counts: 2, 4, 8 and
    // the value itself when it is another one; the item ids are the counts,
    // "—" (none) is id 1.
    static void everyBarsChoices(juce::ComboBox& box, int every);

    // The header band and, for each header, where its text is drawn.
    juce::Rectangle<int> headerBand() const;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> headerCells() const;

    // Runs a call into the session; an exception becomes "Error: {error}" on
    // the session's status line and never reaches JUCE.
    void guarded(const std::function<void()>& call);

    void paint(juce::Graphics& g) override;
    void resized() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    // The viewport of the rows, which tells the tab when its view moved.
    class RowsViewport : public juce::Viewport
    {
    public:
        std::function<void()> onMove;
        void visibleAreaChanged(const juce::Rectangle<int>& area) override;
    };

    Session& session;
    juce::Label songNameLabel;
    juce::Label tempoLabel;
    juce::Label meterLabel;
    TextField songName;
    TextField songMeter;
    NumberField songTempo{30, 300, 1, " BPM"};
    juce::TextButton addButton;
    juce::TextButton duplicateButton;
    juce::TextButton deleteButton;
    juce::TextButton moveUpButton;
    juce::TextButton moveDownButton;
    RowsViewport viewport;
    juce::Component rowsContainer;
    // The built rows, in no order: those in sight, the one holding the
    // focus, and spare ones (hidden, index -1) waiting for a scroll.
    std::vector<std::unique_ptr<Row>> rows;
    TextBox help;

private:
    int selectedIndex() const;
    // Runs add (Add, Duplicate) and, when it made a section, shows the table
    // with the new section's row in sight: a row added below the sight would
    // otherwise leave the user looking at the first rows.
    void showAdded(const std::function<void()>& add);
    void refreshSongFields();
    // Gives every section in sight a row and frees the rows out of it (but
    // the focused one); refreshes the rows handed to a section when asked.
    void placeRows(bool refreshMoved);
    // The first and last section of the rows to build (last < first: none).
    std::pair<int, int> sectionsInReach() const;
    void refreshRow(Row& row, bool force);

    int shownSections = 0;
    std::vector<juce::Colour> rowColours;
    bool placing = false;
};

} // namespace rv::ui
