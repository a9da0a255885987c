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

        void mouseDown(const juce::MouseEvent& event) override;
        void paint(juce::Graphics& g) override;
        void resized() override;

        StructureTab& owner;
        const int index;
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

    // Without rows until the first refresh.
    explicit StructureTab(Session& session);
    ~StructureTab() override;

    // Shows the session's song; fields being typed in keep their text.
    void refresh();
    // As many rows as sections, each refreshed.
    void rebuildRows();
    // The song name, tempo and time signature to the session.
    void commitSongSettings();

    // The section as the row's widgets describe it, over the stored one.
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
    juce::Viewport viewport;
    juce::Component rowsContainer;
    std::vector<std::unique_ptr<Row>> rows;
    TextBox help;

private:
    int selectedIndex() const;
    void refreshSongFields();
};

} // namespace rv::ui
