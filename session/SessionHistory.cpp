/*
 * Keeps the session's undo and redo history as whole-state snapshots. makeSnapshot copies the
 * song, motifs, seeds, style and controls, and restoreSnapshot writes them back. pushUndo records
 * the state before a change, merging repeated calls of one action that come within 1.5 seconds of
 * each other. It also registers with onFailure how to take that step back if the surrounding
 * command fails. undo and redo move snapshots between the two stacks inside runCommand, so a
 * failed render puts both the stacks and the state back.
 */
#include "session/Session.h"

#include "text/Translation.h"

#include <memory>

namespace rv {

namespace {

// Past this count the oldest step is dropped from the front of the undo stack; pushUndo keeps it
// so a failing command can put it back.
constexpr std::size_t maxUndoSteps = 200;
// Calls of the same action closer than this make one step (a dragged knob).
constexpr std::uint32_t mergeMilliseconds = 1500;

} // namespace

// The name labels the step in the undo and redo lists, and the time is what pushUndo compares when
// deciding to merge.
Snapshot Session::makeSnapshot(const juce::String& name) const
{
    Snapshot snapshot;
    snapshot.motif = motif;
    snapshot.generatedMotif = generatedMotif;
    snapshot.laneSeeds = laneSeeds;
    snapshot.song = song;
    snapshot.lockedLanes = lockedLanes;
    snapshot.songSeed = songSeed;
    snapshot.styleName = styleName;
    snapshot.controlPercents = controlPercents;
    snapshot.name = name;
    snapshot.time = milliseconds();
    // The motif slots are stored alongside the current motif's own fields above, and
    // restoreSnapshot writes both back.
    snapshot.motifs = allMotifStates();
    snapshot.currentMotif = currentMotif;
    return snapshot;
}

// The snapshot's name and time are not written back, since they belong to the history entry rather
// than the state.
void Session::restoreSnapshot(const Snapshot& snapshot)
{
    motifs = snapshot.motifs;
    currentMotif = snapshot.currentMotif;
    motif = snapshot.motif;
    generatedMotif = snapshot.generatedMotif;
    laneSeeds = snapshot.laneSeeds;
    song = snapshot.song;
    lockedLanes = snapshot.lockedLanes;
    songSeed = snapshot.songSeed;
    styleName = snapshot.styleName;
    controlPercents = snapshot.controlPercents;
    // A pending Complexity step was taken against the state now replaced, so it is dropped.
    pendingComplexityStep.reset();
    try
    {
        syncComplexity();
    }
    catch (const std::exception&)
    {
        // A style that no longer loads keeps the Complexity value it had; the
        // render reports the style.
    }
    // A selection past the restored song's last section is cleared: with section 5 selected and a
    // restored song of 4 sections, nothing stays selected.
    if (selectedSection && *selectedSection >= static_cast<int>(song.sections.size()))
        selectedSection.reset();
}

void Session::pushUndo(const juce::String& name, bool merge)
{
    // Without a motif nothing is recorded, and no failure handler is registered either.
    if (!motif)
        return;
    const std::uint32_t now = milliseconds();
    // Merging needs an empty redo stack, the same name on the last step and less than 1500 ms
    // since that step's time. The unsigned subtraction keeps the age right across a wrap of the
    // counter. For example, a last "Tempo" step at 10000 and now 11200 gives 1200 < 1500, so no
    // new step is made.
    if (merge && redoSteps.empty() && !undoSteps.empty() && undoSteps.back().name == name
        && static_cast<std::uint32_t>(now - undoSteps.back().time) < mergeMilliseconds)
    {
        // The merged step holds the state before the whole gesture; a failing
        // command needs the state before itself.
        onFailure([this, before = makeSnapshot(name), time = undoSteps.back().time] {
            restoreSnapshot(before);
            if (!undoSteps.empty())
                undoSteps.back().time = time;
        });
        // The step's time moves forward, so a gesture stays one step as long as each call comes
        // within 1.5 s of the one before.
        undoSteps.back().time = now;
        return;
    }

    undoSteps.push_back(makeSnapshot(name));
    std::shared_ptr<Snapshot> dropped;
    if (undoSteps.size() > maxUndoSteps)
    {
        // The oldest step is kept aside so the failure handler can insert it back at the front.
        dropped = std::make_shared<Snapshot>(std::move(undoSteps.front()));
        undoSteps.erase(undoSteps.begin());
    }
    // A new step empties the redo stack; the old redo steps are moved aside so a failure can
    // restore them.
    auto redo = std::make_shared<std::vector<Snapshot>>(std::move(redoSteps));
    redoSteps.clear();
    onFailure([this, dropped, redo] {
        // On failure the step just pushed is both the state to return to and the entry to remove.
        restoreSnapshot(undoSteps.back());
        undoSteps.pop_back();
        if (dropped)
            undoSteps.insert(undoSteps.begin(), std::move(*dropped));
        redoSteps = std::move(*redo);
    });
}

void Session::undo(int count)
{
    runCommand([&] { stepHistory(true, count); });
}

void Session::redo(int count)
{
    runCommand([&] { stepHistory(false, count); });
}

// Moves up to count snapshots from one stack to the other. Each one taken is replaced by a
// snapshot of the current state under the same name, so it can be stepped back again. For example,
// undo(3) with 2 steps stops after 2, and only the last one restored stays in effect.
void Session::stepHistory(bool back, int count)
{
    auto& from = back ? undoSteps : redoSteps;
    auto& to = back ? redoSteps : undoSteps;
    if (from.empty() || count < 1)
        return;

    // Should the song not render, the steps go back where they were.
    const std::size_t toSize = to.size();
    auto taken = std::make_shared<std::vector<Snapshot>>();
    // The first snapshot pushed onto to holds the state before this call, so it is restored; to is
    // cut back, and the taken steps return to from in their original order.
    onFailure([this, &from, &to, toSize, taken] {
        if (to.size() > toSize)
            restoreSnapshot(to[toSize]);
        to.resize(toSize);
        for (auto step = taken->rbegin(); step != taken->rend(); ++step)
            from.push_back(std::move(*step));
    });

    juce::String restored;
    for (int i = 0; i < count && !from.empty(); ++i)
    {
        taken->push_back(std::move(from.back()));
        from.pop_back();
        const Snapshot& step = taken->back();
        to.push_back(makeSnapshot(step.name));
        restoreSnapshot(step);
        restored = step.name;
    }
    // The song is published once, after the last restore, and the message names the last step
    // restored.
    publishSong();
    postMessage(trArgs(back ? "Undone: {action}" : "Redone: {action}", {{"action", restored}}));
}

// Most recent step first, the order in which undo takes them.
std::vector<juce::String> Session::undoNames() const
{
    std::vector<juce::String> names;
    for (auto step = undoSteps.rbegin(); step != undoSteps.rend(); ++step)
        names.push_back(step->name);
    return names;
}

// Most recent step first, the order in which redo takes them.
std::vector<juce::String> Session::redoNames() const
{
    std::vector<juce::String> names;
    for (auto step = redoSteps.rbegin(); step != redoSteps.rend(); ++step)
        names.push_back(step->name);
    return names;
}

} // namespace rv
