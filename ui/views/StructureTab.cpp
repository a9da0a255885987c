/*
 * Builds the Structure tab's fixed parts: the song row of name, tempo and time signature fields,
 * the section buttons, the viewport that scrolls the rows, and the help box. Every callback passes
 * its work to guarded(), so the edits go to the session and errors go to the session's message.
 * refresh() then reads the song back into the fields and the rows. The column table feeds both the
 * painted headers and the row width. resized() splits the height among the song row, the header
 * band, the viewport, the button band and the help box.
 */
#include "ui/views/StructureTab.h"

#include "model/Rounding.h"
#include "session/Session.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/OwnerCall.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {
namespace {

constexpr int tableMargin = 6;
constexpr int songRowHeight = 34;
constexpr int headerGap = 6;
constexpr int headerHeight = 26;
constexpr int labelMinWidth = 90;
constexpr int fieldGap = 16;
constexpr int helpMinHeight = 230;
constexpr int helpRowsAllowance = 48;
constexpr int buttonBand = 36;
constexpr int buttonWidth = 110;
constexpr int buttonHeight = 28;

// Headings are wrapped in "**". Each fill type except "none" gets one line with its display name
// and its help text, in the order of fillTypes.
juce::String helpText()
{
    const auto bold = [](const juce::String& text) { return "**" + text + "**"; };
    const auto dash = juce::String::fromUTF8(" — ");
    juce::String text = bold(tr("Energy")) + dash + energyHelpText() + "\n\n" + bold(tr("Fill")) + "\n";
    for (const auto& type : fillTypes)
        if (type != "none")
            text << bold(fillDisplayName(type)) << "   " << fillHelpText(type) << "\n";
    text << "\n"
         << bold(tr("Motif")) << dash
         << tr("The motif the section is built on (A, B…: the letters above the grid; + makes another one)") << "\n"
         << bold(tr("Fill every")) << dash
         << tr("A short fill (the last beat) at the end of every 2, 4 or 8 bars, the section's own fill aside. "
               "Each one is drawn from the section's fill seed, different from the others of the section.")
         << "\n"
         << bold(tr("Crash every")) << dash
         << tr("A crash on the downbeat of every 2, 4 or 8 bars, after the first one (which follows the Crash "
               "column), not in the bars of the section's fill.");
    return text;
}

int roundedTempo(double bpm)
{
    // The clamp to the int range comes before the cast, so a huge bpm still gives a defined value.
    return static_cast<int>(std::clamp(roundHalfEven(bpm), -2147483648.0, 2147483647.0));
}

} // namespace

const std::array<StructureTab::Column, 11>& StructureTab::columns()
{
    // Built once, on the first call. The widths add up to 40+120+180+76+160+90+76+76+60+110+110 =
    // 1098, which is rowWidth. The headers stay untranslated here and pass through tr() when
    // painted.
    static const std::array<Column, 11> table{{
        {"", 40},
        {"Name", 120},
        {"Bars", 180},
        {"Energy", 76},
        {"Fill", 160},
        {"Crash", 90},
        {"Time sig.", 76},
        {"Tempo", 76},
        {"Motif", 60},
        {"Fill every", 110},
        {"Crash every", 110},
    }};
    return table;
}

StructureTab::StructureTab(Session& s) : session(s)
{
    const auto labelFont = currentTheme().uiFont(13.0f);
    // Each pair holds a label and its translated text, so the three labels get the same font and
    // setup in one loop.
    for (auto [label, text] :
         {std::pair{&songNameLabel, tr("Song name")}, {&tempoLabel, tr("Tempo")}, {&meterLabel, tr("Time signature")}})
    {
        label->setText(text, juce::dontSendNotification);
        label->setFont(labelFont);
        addAndMakeVisible(*label);
    }
    songName.setTooltip(tr("Names the MIDI files and the track in the DAW"));
    // The three fields are cast to CommittingField* so that one initializer list can hold all of
    // them.
    for (CommittingField* field : {static_cast<CommittingField*>(&songName), static_cast<CommittingField*>(&songMeter),
                                   static_cast<CommittingField*>(&songTempo)})
    {
        applyFieldStyle(*field);
        addAndMakeVisible(*field);
    }
    // Return and commit on the name and meter fields, and any change of the tempo number, all send
    // the three song settings together. The int given by onChange is ignored, because
    // commitSongSettings reads the field itself.
    const auto commitSong = [this] { guarded([this] { commitSongSettings(); }); };
    songName.onReturnKey = commitSong;
    songName.onCommit = commitSong;
    songMeter.onReturnKey = commitSong;
    songMeter.onCommit = commitSong;
    songTempo.onChange = [commitSong](int) { commitSong(); };

    addButton.setButtonText(tr("Add"));
    duplicateButton.setButtonText(tr("Duplicate"));
    deleteButton.setButtonText(tr("Delete"));
    moveUpButton.setButtonText(tr("Move up"));
    moveDownButton.setButtonText(tr("Move down"));
    // Add and Duplicate go through showAdded, so the new section's row scrolls into sight. Delete
    // and the moves wait for the owner's refresh. selectedIndex() is -1 when no section is
    // selected.
    addButton.onClick = [this] { guarded([this] { showAdded([this] { session.addSection(); }); }); };
    duplicateButton.onClick = [this] {
        guarded([this] { showAdded([this] { session.duplicateSection(selectedIndex()); }); });
    };
    deleteButton.onClick = [this] { guarded([this] { session.deleteSection(selectedIndex()); }); };
    moveUpButton.onClick = [this] { guarded([this] { session.moveSection(selectedIndex(), -1); }); };
    moveDownButton.onClick = [this] { guarded([this] { session.moveSection(selectedIndex(), 1); }); };
    for (auto* button : {&addButton, &duplicateButton, &deleteButton, &moveUpButton, &moveDownButton})
        addAndMakeVisible(*button);

    // The viewport does not own rowsContainer, which is a member. Only the vertical scrollbar
    // shows, since every row has the fixed width. Each move of the view places the rows again and
    // refreshes the ones handed to another section.
    viewport.setViewedComponent(&rowsContainer, false);
    viewport.setScrollBarsShown(true, false);
    viewport.onMove = [this] { guarded([this] { placeRows(true); }); };
    addAndMakeVisible(viewport);

    help.setText(helpText());
    addAndMakeVisible(help);
    help.repaint();
    // The rows come with the first refresh, which the owner runs when it
    // shows the tab: a song of many sections costs a hidden tab nothing.
}

// onMove is cleared first, so a view change during teardown calls nothing.
StructureTab::~StructureTab()
{
    // The rows go before the container they sit in.
    viewport.onMove = nullptr;
    rows.clear();
}

void StructureTab::guarded(const std::function<void()>& call)
{
    callOwner(session.onMessage, call);
}

int StructureTab::selectedIndex() const
{
    return session.selectedSection.value_or(-1);
}

// A section is taken as made only if the section count grew. If add throws inside the caller's
// guarded(), the rest is skipped.
void StructureTab::showAdded(const std::function<void()>& add)
{
    const auto before = session.song.sections.size();
    add();
    if (session.song.sections.size() <= before)
        return;
    // The session selects the section it made. The table follows at once,
    // whenever the owner's refresh comes, and scrolls to its row.
    refresh();
    // The bounds check keeps showRow from throwing out_of_range when the selection lies outside
    // the shown sections.
    if (const int added = selectedIndex(); added >= 0 && added < shownSections)
        showRow(added);
}

void StructureTab::refresh()
{
    guarded([this] {
        refreshSongFields();
        const auto before = shownSections;
        rebuildRows();
        // The help and viewport heights depend on the section count, so a layout pass is needed
        // only when that count changed.
        if (shownSections != before)
            resized();
    });
}

void StructureTab::refreshSongFields()
{
    const auto& song = session.song;
    if (!songName.hasPendingEdit())
        songName.setCommittedUtf8(song.title);
    if (!songMeter.hasPendingEdit())
        songMeter.setCommittedText(juce::String(song.numerator) + "/" + juce::String(song.denominator));
    if (!songTempo.hasPendingEdit())
        songTempo.setValue(roundedTempo(song.bpm));
}

// An unparsable time signature is sent as 0 and 0 together with the name and tempo. refresh() then
// shows the song's values again.
void StructureTab::commitSongSettings()
{
    const auto meter = parseMeterText(songMeter.getText());
    const auto name = songName.fieldText().trim().toStdString();
    const auto& song = session.song;
    if (!meter)
    {
        session.setSongSettings(name, songTempo.value(), 0, 0);
        refresh();
        return;
    }
    const bool tempoKept = songTempo.value() == roundedTempo(song.bpm);
    // Nothing is sent when nothing changed, so a Return in an unchanged field makes no session
    // command.
    if (name == song.title && tempoKept && meter->first == song.numerator && meter->second == song.denominator)
        return;
    // A field still showing the rounded tempo keeps the song's own, so a
    // change of name does not turn 97.4 into 97.
    const double tempo = tempoKept ? song.bpm : static_cast<double>(songTempo.value());
    session.setSongSettings(name, tempo, meter->first, meter->second);
}

juce::Rectangle<int> StructureTab::headerBand() const
{
    // The band starts below the song row and the gap. With a height of 300, h = 288 and top = 40,
    // so the band is at y = 46 with a height of 26. It shrinks toward zero when the tab is
    // shorter.
    const int w = std::max(0, getWidth() - 2 * tableMargin);
    const int h = std::max(0, getHeight() - 2 * tableMargin);
    const int top = std::min(songRowHeight + headerGap, h);
    return {tableMargin, tableMargin + top, w, std::min(headerHeight, h - top)};
}

std::vector<std::pair<juce::String, juce::Rectangle<int>>> StructureTab::headerCells() const
{
    const auto band = headerBand();
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> cells;
    // The first column, the number button's, has no header, so the cells start after its 40
    // pixels. Each cell is inset 4 pixels on each side, so "Name" is drawn at x = 6+40+4 = 50 with
    // a width of 112.
    int x = band.getX() + columns().front().width;
    for (std::size_t i = 1; i < columns().size(); ++i)
    {
        const auto& column = columns()[i];
        cells.emplace_back(upperCase(tr(column.header)),
                           juce::Rectangle<int>(x + 4, band.getY(), column.width - 8, band.getHeight()));
        x += column.width;
    }
    return cells;
}

void StructureTab::paint(juce::Graphics& g)
{
    fillRounded(g, headerBand().toFloat(), "raised", 5.0f);
    g.setFont(currentTheme().uiFont(11.0f, juce::Font::bold));
    g.setColour(themeColour("muted"));
    // The last argument of drawText shortens a header that does not fit its cell with an ellipsis.
    for (const auto& [text, cell] : headerCells())
        g.drawText(text, cell, juce::Justification::centredLeft, true);
}

void StructureTab::resized()
{
    const int width = std::max(0, getWidth() - 2 * tableMargin);
    const int height = std::max(0, getHeight() - 2 * tableMargin);

    // The song row, left to right; each item takes at most what is left.
    const int h1 = std::min(songRowHeight, height);
    const int fieldHeight = std::max(0, h1 - 6);
    int x = tableMargin;
    int rest = width;
    // Each item gets at most the width that is left. In a narrow tab the later items get zero
    // width instead of passing the edge.
    const auto take = [&](int wanted) {
        const int w = std::max(0, std::min(wanted, rest));
        const int at = x;
        x += w;
        rest -= w;
        return std::pair{at, w};
    };
    const auto place = [&](juce::Component& c, int wanted, bool field) {
        const auto [at, w] = take(wanted);
        // Fields sit 3 pixels lower than labels and are 6 pixels shorter, which centres them in
        // the song row.
        c.setBounds(at, field ? tableMargin + 3 : tableMargin, w, field ? fieldHeight : h1);
    };
    const int textWidth = songNameLabel.getFont().getStringWidth(songNameLabel.getText());
    place(songNameLabel, std::min(std::max(labelMinWidth, textWidth + 12), width), false);
    place(songName, 300, true);
    take(fieldGap);
    place(tempoLabel, 56, false);
    place(songTempo, 100, true);
    take(fieldGap);
    place(meterLabel, 110, false);
    place(songMeter, 70, true);

    // The header band, then the room below it.
    int below = height - h1;
    // With a tab 612 tall, height is 600, below = 600-34-6-26 = 534, and y0 = 6+600-534 = 72.
    below -= std::min(headerGap, below);
    const int band = std::min(headerHeight, below);
    below = std::max(0, below - band);
    const int y0 = tableMargin + height - below;

    const int rowCount = shownSections;
    // The help box takes the room the rows do not need, less a 48-pixel allowance, but at least
    // min(230, below/2). With below = 534 and 5 sections, 534-180-48 = 306, leaving a viewport of
    // 534-306-36 = 192. With 20 sections it falls back to 230, leaving a viewport of 268.
    const int helpHeight = std::min(below, std::max(std::min(helpMinHeight, below / 2),
                                                    below - rowHeight * rowCount - helpRowsAllowance));
    help.setBounds(tableMargin, y0 + below - helpHeight + tableMargin, width, std::max(0, helpHeight - 2 * tableMargin));
    const int buttons = std::min(buttonBand, below - helpHeight);
    const int viewportHeight = below - helpHeight - buttons;
    viewport.setBounds(tableMargin, y0, width, viewportHeight);
    int i = 0;
    for (auto* button : {&addButton, &duplicateButton, &deleteButton, &moveUpButton, &moveDownButton})
        button->setBounds(tableMargin + buttonPitch * i++, y0 + viewportHeight + 4, buttonWidth, buttonHeight);
}

} // namespace rv::ui
