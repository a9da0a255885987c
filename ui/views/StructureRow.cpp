/*
 * Builds and syncs one row of the structure table per section, with widgets for its name, bars,
 * energy, fill, crash, meter, tempo, motif and every-N-bars fills and crashes. refresh copies a
 * section into the widgets while the updating flag is set, so their change callbacks do not
 * commit. A user edit calls commit, which builds a Section from the widgets through
 * sectionFromRow, stores it through the session, and refreshes the row with what was stored. Combo
 * box ids are list positions plus one, except in the every-N-bars boxes, whose ids are the bar
 * counts.
 */
#include "ui/views/StructureTab.h"

#include "model/Rounding.h"
#include "session/Session.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace rv::ui {
namespace {

constexpr int widgetY = 4;
constexpr int widgetHeight = 28;
// The preset bar counts; each becomes a button that sets the bars field and commits.
constexpr std::array<int, 5> barChoices{1, 2, 4, 8, 16};
constexpr double minTempo = 30.0;
constexpr double maxTempo = 300.0;

juce::String frozenText()
{
    return tr("Frozen section: its notes are played as they are (❄ Unfreeze in the Song tab, or its right-click menu)");
}

juce::String motifHelp()
{
    return tr("The motif the section is built on (A, B…: the letters above the grid; + makes another one)");
}

juce::String meterText(int numerator, int denominator)
{
    return juce::String(numerator) + "/" + juce::String(denominator);
}

// The id (position + 1) of a key in a list of keys; 0, which no item has,
// for an unknown one.
int idOf(const std::vector<std::string>& keys, const std::string& key)
{
    const auto at = std::find(keys.begin(), keys.end(), key);
    // Example: key "b" in {"a", "b"} gives 2; a missing key gives 0, which leaves a combo box with
    // nothing selected.
    return at == keys.end() ? 0 : static_cast<int>(at - keys.begin()) + 1;
}

// The leading decimal number of a tempo text ("97.5", "120 bpm"); nothing
// when it does not start with one.
std::optional<double> leadingNumber(const juce::String& text)
{
    const auto utf8 = text.toStdString();
    double number = 0.0;
    // from_chars stops at the first character that cannot continue the number, so "120 bpm" gives
    // 120, while a text starting with a letter fails.
    const auto [end, error] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), number);
    if (error != std::errc() || end == utf8.data() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

StructureTab::Row::Row(StructureTab& ownerTab, int rowIndex) : owner(ownerTab), index(rowIndex)
{
    for (std::size_t i = 0; i < barButtons.size(); ++i)
        barButtons[i] = std::make_unique<juce::TextButton>(juce::String(barChoices[i]));

    for (std::size_t i = 0; i < fillTypes.size(); ++i)
        fill.addItem(fillDisplayName(fillTypes[i]), static_cast<int>(i) + 1);
    for (std::size_t i = 0; i < crashModes.size(); ++i)
        crash.addItem(crashModeName(crashModes[i]), static_cast<int>(i) + 1);

    for (CommittingField* field : {static_cast<CommittingField*>(&name), static_cast<CommittingField*>(&bars),
                                   static_cast<CommittingField*>(&energy), static_cast<CommittingField*>(&meter),
                                   static_cast<CommittingField*>(&tempo)})
        applyFieldStyle(*field);

    juce::Component* const children[] = {&number, &name,  &bars,  &energy,    &fill,      &crash,
                                         &meter,  &tempo, &motif, &fillEvery, &crashEvery};
    for (auto* child : children)
        addAndMakeVisible(*child);
    for (auto& button : barButtons)
        addAndMakeVisible(*button);
    // A click anywhere on the row selects its section.
    for (auto* child : getChildren())
        child->addMouseListener(this, true);

    energy.setTooltip(energyHelpText());
    crash.setTooltip(crashHelpText());
    motif.setTooltip(motifHelp());
    fillEvery.setTooltip(tr("A short fill (the last beat) at the end of every 2, 4 or 8 bars, the section's own "
                            "fill aside. Each one is drawn from the section's fill seed, different from the others "
                            "of the section."));
    crashEvery.setTooltip(tr("A crash on the downbeat of every 2, 4 or 8 bars, after the first one (which follows "
                             "the Crash column), not in the bars of the section's fill."));

    // Return, a field's own commit, a new box choice or a changed number all commit the whole row.
    const auto commitRow = [this] { commit(); };
    for (auto* field : {&name, &meter, &tempo})
    {
        field->onReturnKey = commitRow;
        field->onCommit = commitRow;
    }
    bars.onChange = [this](int) { commit(); };
    energy.onChange = [this](int) { commit(); };
    for (auto* box : {&fill, &crash, &motif, &fillEvery, &crashEvery})
        box->onChange = commitRow;
    for (std::size_t i = 0; i < barButtons.size(); ++i)
    {
        barButtons[i]->setTooltip(barsText(barChoices[i]));
        // A preset button writes its count into the bars field and commits, and the commit then
        // shows what was stored.
        barButtons[i]->onClick = [this, n = barChoices[i]] {
            bars.setValue(n);
            commit();
        };
    }
    number.onClick = [this] { owner.guarded([this] { owner.session.selectSection(index); }); };
}

void StructureTab::Row::refresh(const Section& section, const Song& song, bool selected, juce::Colour rowColour,
                                bool force)
{
    // Setting the widgets below can fire their onChange callbacks; the flag makes commit ignore
    // them and is restored when refresh returns.
    const juce::ScopedValueSetter<bool> flag(updating, true);
    if (rowColour != colour)
    {
        colour = rowColour;
        repaint();
    }
    number.setButtonText(juce::String(index + 1));
    number.setToggleState(selected, juce::dontSendNotification);

    // A field the user is still editing keeps its text unless force is set, as it is after a
    // commit.
    if (force || !name.hasPendingEdit())
        name.setCommittedUtf8(section.name);
    if (force || !bars.hasPendingEdit())
        bars.setValue(section.bars);
    if (force || !energy.hasPendingEdit())
        energy.setValue(static_cast<int>(std::clamp(roundHalfEven(section.energy * 100.0), 0.0, 100.0)));

    fill.setSelectedId(idOf(fillTypes, section.fill), juce::dontSendNotification);
    fill.setTooltip(fillHelpText(section.fill));
    crash.setSelectedId(idOf(crashModes, section.crash), juce::dontSendNotification);

    const auto songMeter = meterText(song.numerator, song.denominator);
    if (force || !meter.hasPendingEdit())
        meter.setCommittedText(section.meter ? meterText(section.meter->numerator, section.meter->denominator)
                                             : juce::String());
    // An empty meter or tempo field stands for the song's value, which is shown greyed in its
    // place.
    meter.setTextToShowWhenEmpty(songMeter, themeColour("muted"));
    meter.setTooltip(trArgs("The time signature of the section; empty: the song's, {value}", {{"value", songMeter}}));

    const auto songTempo = formatTempo(song.bpm);
    if (force || !tempo.hasPendingEdit())
        tempo.setCommittedText(section.bpm ? formatTempo(*section.bpm) : juce::String());
    tempo.setTextToShowWhenEmpty(songTempo, themeColour("muted"));
    tempo.setTooltip(trArgs("The tempo of the section; empty: the song's, {value}", {{"value", songTempo}}));

    const int motifs = owner.session.motifCount();
    // The box is rebuilt only when the motif count changes, and it never offers more than the
    // letters A to C.
    if (motif.getNumItems() != motifs)
    {
        motif.clear(juce::dontSendNotification);
        const juce::String letters("ABC");
        for (int i = 0; i < std::min(motifs, letters.length()); ++i)
            motif.addItem(letters.substring(i, i + 1), i + 1);
    }
    // Motif 0, and any index outside the session's count, selects the first item.
    motif.setSelectedId(section.motif > 0 && section.motif < motifs ? section.motif + 1 : 1, juce::dontSendNotification);

    everyBarsChoices(fillEvery, section.fillEvery);
    everyBarsChoices(crashEvery, section.crashEvery);

    const bool frozen = section.frozen.has_value();
    // A frozen section's fill, crash, motif and every-bar boxes are disabled, while its name,
    // bars, energy, meter and tempo stay editable.
    for (auto* box : {&fill, &crash, &motif, &fillEvery, &crashEvery})
        box->setEnabled(!frozen);
    const auto nameColour = themeColour(frozen ? "frozen" : "text");
    name.setColour(juce::TextEditor::textColourId, nameColour);
    name.setMark(frozen ? juce::String::fromUTF8("❄") : juce::String(), "frozen");
    if (frozen)
        fill.setTooltip(frozenText());
    name.setTooltip(frozen ? frozenText() : juce::String());
}

void StructureTab::Row::commit()
{
    // Changes made by refresh itself are not user edits and are dropped here.
    if (updating)
        return;
    owner.guarded([this] {
        auto& session = owner.session;
        // The index may no longer name a section, so it is checked before use.
        if (index < 0 || index >= static_cast<int>(session.song.sections.size()))
            return;
        // If this row is deleted while the section is stored, the SafePointer reads null and the
        // refresh below is skipped.
        const juce::Component::SafePointer<Row> self(this);
        session.editSection(index, owner.sectionFromRow(index));
        // Shows exactly what was stored, also where the typed text was not
        // readable and the stored value stayed.
        if (self == nullptr || index < 0 || index >= static_cast<int>(session.song.sections.size()))
            return;
        refresh(session.song.sections[static_cast<std::size_t>(index)], session.song, session.selectedSection == index,
                colour, true);
    });
}

void StructureTab::Row::mouseDown(const juce::MouseEvent&)
{
    owner.guarded([this] {
        if (index >= 0 && owner.session.selectedSection != index)
            owner.session.selectSection(index);
    });
}

void StructureTab::Row::paint(juce::Graphics& g)
{
    g.setColour(colour);
    g.fillRoundedRectangle(0.0f, 6.0f, 4.0f, 24.0f, 2.0f);
}

void StructureTab::Row::resized()
{
    const auto at = [](juce::Component& c, int x, int width) { c.setBounds(x, widgetY, width, widgetHeight); };
    at(number, 8, 26);
    at(name, 40, 114);
    at(bars, 160, 44);
    for (std::size_t i = 0; i < barButtons.size(); ++i)
        at(*barButtons[i], 206 + 26 * static_cast<int>(i), 24);
    at(energy, 340, 70);
    at(fill, 416, 154);
    at(crash, 576, 84);
    at(meter, 666, 70);
    at(tempo, 742, 70);
    at(motif, 818, 54);
    at(fillEvery, 878, 104);
    at(crashEvery, 988, 104);
}

Section StructureTab::sectionFromRow(int index)
{
    // The section starts as the stored one, so fields the row does not show keep their values;
    // at() throws for an index outside the list.
    auto section = session.song.sections.at(static_cast<std::size_t>(index));
    const auto* shown = rowFor(index);
    if (shown == nullptr)
        return section;
    const auto& row = *shown;

    const auto typedName = row.name.fieldText().trim();
    // An empty name becomes "section" plus the row number: index 2 gives "section3".
    section.name = typedName.isEmpty() ? "section" + std::to_string(index + 1) : typedName.toStdString();
    section.bars = row.bars.value();
    section.energy = row.energy.value() / 100.0;

    const auto fromBox = [](const juce::ComboBox& box, const std::vector<std::string>& keys, std::string& key) {
        const int id = box.getSelectedId();
        // An id outside 1 to the list size leaves the stored key in place.
        if (id > 0 && id <= static_cast<int>(keys.size()))
            key = keys[static_cast<std::size_t>(id - 1)];
    };
    fromBox(row.fill, fillTypes, section.fill);
    fromBox(row.crash, crashModes, section.crash);
    if (row.motif.getSelectedId() > 0)
        section.motif = row.motif.getSelectedId() - 1;
    // Id 1 is the "—" item meaning none; the other ids are the bar counts themselves, as
    // everyBarsChoices sets them.
    section.fillEvery = row.fillEvery.getSelectedId() > 1 ? row.fillEvery.getSelectedId() : 0;
    section.crashEvery = row.crashEvery.getSelectedId() > 1 ? row.crashEvery.getSelectedId() : 0;

    const auto typedMeter = row.meter.getText().trim();
    if (typedMeter.isEmpty())
        section.meter.reset();
    else if (const auto parsed = parseMeterText(typedMeter))
        section.meter = MeterPair{parsed->first, parsed->second};

    // A decimal comma is read as a point, so "97,5" gives 97.5.
    const auto typedTempo = row.tempo.getText().trim().replaceCharacter(',', '.');
    if (typedTempo.isEmpty())
        section.bpm.reset();
    else if (const auto bpm = leadingNumber(typedTempo); bpm && *bpm > 0.0)
        section.bpm = std::clamp(*bpm, minTempo, maxTempo);
    return section;
}

void StructureTab::everyBarsChoices(juce::ComboBox& box, int every)
{
    const int id = every == 0 ? 1 : every;
    // The box is reused when it already holds the wanted count, or when none is wanted; otherwise
    // it is rebuilt.
    if (box.getNumItems() > 0 && (every == 0 || box.indexOfItemId(every) >= 0))
    {
        box.setSelectedId(id, juce::dontSendNotification);
        return;
    }
    box.clear(juce::dontSendNotification);
    box.addItem(juce::String::fromUTF8("—"), 1);
    std::vector<int> counts{2, 4, 8};
    // A count other than 2, 4 or 8 gets its own item so the stored value can be shown: 6 gives —,
    // 2, 4, 6, 8.
    if (every != 0 && std::find(counts.begin(), counts.end(), every) == counts.end())
        counts.push_back(every);
    std::sort(counts.begin(), counts.end());
    for (const int n : counts)
        box.addItem(juce::String(n), n);
    box.setSelectedId(id, juce::dontSendNotification);
}

} // namespace rv::ui
