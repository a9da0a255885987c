/*
 * Builds the inspector that edits the step grid's selected hit: four stroke buttons, the level
 * bars, four chance buttons with a wheel on the shown value, and the two cycle boxes. Every
 * handler reads the hit afresh through selectedHit, changes that copy and passes it to
 * applyToSelectedHit, which tidies chance and the cycle before the grid's setHit stores it.
 * refresh sets every control back from the grid's current selection; in this file it runs only at
 * construction, so a change shows once it is called again.
 */
#include "ui/views/NotePanel.h"

#include "model/Rounding.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {
namespace {

// The Chance buttons' values in button order; their labels read 100 %, 75 %, 50 % and 25 %.
constexpr double chances[] = {1.0, 0.75, 0.5, 0.25};

// Each tip is given both to a caption label and to the controls beside it, so hovering either
// shows the same text.
const char* const strokesTip = "Strokes in the step (ratchet): 2 = two 32nds on a 16th grid; the velocity of each "
                               "one under Levels (by default, the strokes after the first are a little softer)";
const char* const chanceTip = "How often the note plays: drawn bar by bar (100 % = always). The wheel over the "
                              "value: ±5 %. The draw is fixed by the Draw number, or made again at every pass with "
                              "the dice off.";
const char* const cycleTip = "The note plays in one bar of every 2, 3, 4… bars of the section only, counted from its "
                             "start (4 of 4: the last bar of every 4, for a turnaround)";

// Chance as a whole percent, rounded with roundHalfEven. The labels and refresh's match of a hit
// to a button both compare these integers, so a stored 0.7500001 still lights the 75 % button.
int percent(double chance)
{
    return static_cast<int>(roundHalfEven(chance * 100.0));
}

// Sets the text without notifying listeners, drops the border so the text starts at the label's
// edge, and tags the label "muted" in its properties.
void setUpLabel(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setBorderSize({});
    label.getProperties().set("muted", true);
}

// Gives the four buttons their place in one joined row: index 0 "first", 3 "last", 1 and 2
// "middle".
void setUpSegments(std::array<juce::TextButton, 4>& row)
{
    for (std::size_t k = 0; k < row.size(); ++k)
        setSegment(row[k], k == 0 ? "first" : k + 1 == row.size() ? "last" : "middle");
}

} // namespace

NotePanel::NotePanel(StepGrid& grid_) : grid(grid_)
{
    fillsWith(*this, "panel");
    title.getProperties().set("caption", true);
    setUpLabel(strokesLabel, tr("Strokes"));
    setUpLabel(levelsLabel, tr("Levels"));
    setUpLabel(chanceLabel, tr("Chance"));
    setUpLabel(cycleLabel, tr("Cycle"));
    setUpLabel(chanceValue, {});
    chanceValue.setBorderSize(juce::BorderSize<int>(1, 5, 1, 5));
    chanceValue.setJustificationType(juce::Justification::centredRight);
    setUpLabel(ofEvery, tr("of every"));
    ofEvery.setBorderSize(juce::BorderSize<int>(1, 5, 1, 5));
    ofEvery.setJustificationType(juce::Justification::centred);
    for (std::size_t k = 0; k < 4; ++k)
    {
        strokeButtons[k].setButtonText(juce::String(static_cast<int>(k) + 1));
        chanceButtons[k].setButtonText(juce::String(percent(chances[k])) + " %");
        strokeButtons[k].setTooltip(tr(strokesTip));
        chanceButtons[k].setTooltip(tr(chanceTip));
    }
    setUpSegments(strokeButtons);
    setUpSegments(chanceButtons);
    resetLevels.setButtonText(juce::String::fromUTF8("\xe2\x86\xba"));
    resetLevels.setTooltip(tr("The usual strokes again: each a little softer than the first"));
    // Item ids equal the bar counts 1 to 8, so the selected id is the count itself; 0 means no
    // item.
    for (int n = 1; n <= 8; ++n)
        everyBox.addItem(juce::String(n), n);

    strokesLabel.setTooltip(tr(strokesTip));
    chanceLabel.setTooltip(tr(chanceTip));
    chanceValue.setTooltip(tr(chanceTip));
    cycleLabel.setTooltip(tr(cycleTip));
    onBox.setTooltip(tr(cycleTip));
    everyBox.setTooltip(tr(cycleTip));
    levelsLabel.setTooltip(bars.getTooltip());

    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&title, &strokesLabel, &levelsLabel, &bars, &resetLevels, &chanceLabel,
                                                 &cycleLabel, &ofEvery, &chanceValue, &onBox, &everyBox})
        addAndMakeVisible(child);
    for (auto& button : strokeButtons)
        addAndMakeVisible(button);
    for (auto& button : chanceButtons)
        addAndMakeVisible(button);

    wireActions();
    refresh();
}

void NotePanel::wireActions()
{
    for (int k = 0; k < 4; ++k)
    {
        // k is captured by value, so button k sets k + 1 strokes through the hit's withRepeat.
        strokeButtons[static_cast<std::size_t>(k)].onClick = [this, k] {
            withSelectedHit([k](Hit& hit) {
                hit = hit.withRepeat(k + 1);
                return true;
            });
        };
        chanceButtons[static_cast<std::size_t>(k)].onClick = [this, k] {
            withSelectedHit([k](Hit& hit) {
                hit.chance = chances[k];
                return true;
            });
        };
    }
    // Returns false when there are no levels to clear, so nothing is written back.
    resetLevels.onClick = [this] {
        withSelectedHit([](Hit& hit) {
            if (hit.levels.empty())
                return false;
            hit.levels.clear();
            return true;
        });
    };
    // Choosing a count sets both every and on to it, so the note plays in the last bar of each
    // group: 4 gives "4 of 4". Picking the count already stored writes nothing.
    everyBox.onChange = [this] {
        withSelectedHit([this](Hit& hit) {
            const int id = everyBox.getSelectedId();
            if (id <= 0 || id == hit.every)
                return false;
            hit.every = id;
            hit.on = id;
            return true;
        });
    };
    // on is capped at every, e.g. every 3 turns an id of 5 into 3; the id already stored writes
    // nothing.
    onBox.onChange = [this] {
        withSelectedHit([this](Hit& hit) {
            const int id = onBox.getSelectedId();
            if (id <= 0 || id == hit.on)
                return false;
            hit.on = std::min(hit.every, id);
            return true;
        });
    };
    // The level bars read the same selected hit and commit through applyToSelectedHit; they may
    // edit only while the grid is not frozen, and their messages go to onMessage when it is set.
    bars.getHit = [this] { return selectedHit(); };
    bars.canEdit = [this] { return !grid.isFrozen(); };
    bars.onChange = [this](const Hit& hit) { applyToSelectedHit(hit); };
    bars.onMessage = [this](const juce::String& message) {
        if (onMessage)
            onMessage(message);
    };
}

// Works on a copy from selectedHit; the grid is touched only when a hit exists and change returns
// true. The whole step runs inside callOwner with the onMessage sink.
void NotePanel::withSelectedHit(const std::function<bool(Hit&)>& change)
{
    callOwner(onMessage, [&] {
        auto hit = selectedHit();
        if (hit && change(*hit))
            applyToSelectedHit(*hit);
    });
}

// No value when no cell is selected, and also for a selected empty cell, the case refresh titles "
// · empty".
std::optional<Hit> NotePanel::selectedHit() const
{
    const auto cell = grid.selectedCell();
    if (!cell)
        return std::nullopt;
    return grid.content.pattern.hit(cell->first, cell->second);
}

void NotePanel::applyToSelectedHit(const Hit& h)
{
    const auto cell = grid.selectedCell();
    if (!cell)
        return;
    // Rebuilds the hit with its chance passed through quantiseChance and on capped at every, e.g.
    // every 3 with on 5 is stored as on 3; the other fields are kept.
    const Hit checked(h.velocity, h.offset, h.repeat, quantiseChance(h.chance), h.every, std::min(h.every, h.on),
                      h.levels);
    grid.setHit(cell->first, cell->second, checked);
}

void NotePanel::refresh()
{
    const auto cell = grid.selectedCell();
    const auto hit = selectedHit();
    const bool frozen = grid.isFrozen();
    // Controls take input only with a hit under the selection and the grid not frozen.
    const bool editable = hit && !frozen;

    juce::String heading = tr("Note: click one in the grid");
    if (cell)
    {
        heading = trArgs("Note · {lane} · step {step}",
                         {{"lane", laneDisplayName(cell->first)}, {"step", juce::String(cell->second + 1)}});
        if (!hit)
            heading += tr(" · empty");
        if (frozen)
            heading += tr(" · frozen");
    }
    title.setText(heading, juce::dontSendNotification);

    for (std::size_t k = 0; k < 4; ++k)
    {
        strokeButtons[k].setEnabled(editable);
        strokeButtons[k].setToggleState(hit && hit->repeat == static_cast<int>(k) + 1, juce::dontSendNotification);
        chanceButtons[k].setEnabled(editable);
        // Matched by whole percent, so at most one chance button is lit, and none for a chance
        // such as 0.6.
        chanceButtons[k].setToggleState(hit && percent(hit->chance) == percent(chances[k]), juce::dontSendNotification);
    }
    chanceValue.setText(hit ? juce::String(percent(hit->chance)) + " %" : juce::String(), juce::dontSendNotification);

    everyBox.setEnabled(editable);
    // With no hit both boxes show 1 (bar 1 of every 1) and stay disabled.
    everyBox.setSelectedId(hit ? hit->every : 1, juce::dontSendNotification);
    const int every = hit ? hit->every : 1;
    // With every at 1 there is only bar 1, so the on box is disabled.
    onBox.setEnabled(editable && every > 1);
    // Rebuilt each time so its items run from bar 1 to every, each id equal to its bar number.
    onBox.clear(juce::dontSendNotification);
    for (int n = 1; n <= every; ++n)
        onBox.addItem(trArgs("bar {n}", {{"n", juce::String(n)}}), n);
    onBox.setSelectedId(hit ? hit->on : 1, juce::dontSendNotification);

    // hit->levels is read only when editable is true, which implies a hit, because && stops early.
    resetLevels.setEnabled(editable && !hit->levels.empty());
    bars.repaint();
    repaint();
}

// Stacks the rows from the top: a label column lw up to 70 px wide, and d px left for controls. At
// width 300: lw 70, d 230, stroke buttons min(57, 44) = 44 px, chance value 52 px, chance buttons
// min(44, 60) = 44 px, on box 110, "of every" 80 and the every box 64.
void NotePanel::resized()
{
    auto area = getLocalBounds();
    const int w = area.getWidth();
    const int lw = std::min(w, 70);
    const int d = w - lw;
    auto row = [&](int height, int gapAfter) {
        auto taken = area.removeFromTop(height);
        area.removeFromTop(gapAfter);
        return taken;
    };

    title.setBounds(row(22, 4));

    auto strokes = row(26, 6);
    strokesLabel.setBounds(strokes.removeFromLeft(lw));
    for (auto& button : strokeButtons)
        button.setBounds(strokes.removeFromLeft(std::min(d / 4, 44)));

    auto levels = row(50, 6);
    levelsLabel.setBounds(levels.withWidth(lw).withHeight(std::min(26, levels.getHeight())));
    levels.removeFromLeft(lw);
    // The reset button takes up to 30 px at the right, at most 26 px tall; after a 6 px gap the
    // bars fill what is left.
    auto reset = levels.removeFromRight(std::min(d, 30));
    resetLevels.setBounds(reset.withHeight(std::min(26, reset.getHeight())));
    levels.removeFromRight(6);
    bars.setBounds(levels);

    auto chance = row(26, 6);
    chanceLabel.setBounds(chance.removeFromLeft(lw));
    const int v = std::min(d, 52);
    chanceValue.setBounds(chance.removeFromRight(v));
    for (auto& button : chanceButtons)
        button.setBounds(chance.removeFromLeft(std::min((d - v) / 4, 60)));

    auto cycle = row(26, 0);
    cycleLabel.setBounds(cycle.removeFromLeft(lw));
    const int e = std::min(d / 2, 110);
    onBox.setBounds(cycle.removeFromLeft(e));
    ofEvery.setBounds(cycle.removeFromLeft(std::min(d - e, 80)));
    everyBox.setBounds(cycle.removeFromLeft(64));
}

void NotePanel::paint(juce::Graphics& g)
{
    g.fillAll(themeColour("panel"));
}

void NotePanel::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    callOwner(onMessage, [&] {
        const auto position = e.getEventRelativeTo(this).position;
        // A value squeezed to nothing is under no mouse.
        if (chanceValue.getBounds().isEmpty() || !chanceValue.getBounds().expanded(4).toFloat().contains(position))
            return;
        auto hit = selectedHit();
        if (!hit)
            return;
        // Each wheel event moves the chance by one 0.05 step whatever its size: 0.75 turns up to
        // 0.80 before quantiseChance.
        hit->chance = quantiseChance(hit->chance + (wheel.deltaY > 0.0f ? 0.05 : -0.05));
        applyToSelectedHit(*hit);
    });
}

} // namespace rv::ui
