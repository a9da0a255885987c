/*
 * Keeps the controls, the Complexity knob, tempo, song seed and note map in step with the rendered
 * song, each change inside runCommand with a callback given to onFailure that puts back what the
 * change touched. While a knob is dragged, setControl and setComplexity change values and publish
 * without making the motif follow. On release, commitControl or commitComplexity makes it follow
 * through followControls. controlsTouched and pendingComplexityStep carry state from the drag
 * calls to the release call, so the set call must come before its commit.
 */
#include "session/Session.h"

#include "model/NoteMap.h"
#include "model/Rounding.h"
#include "session/SessionCommand.h"
#include "session/SessionSupport.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rv {

namespace {

// The controls the motif follows when a knob is let go; the others only shape the render.
constexpr std::array<const char*, 5> followedControls{"density", "syncopation", "ghosts", "humanize", "movement"};

bool followsMotif(const std::string& key)
{
    return std::find(followedControls.begin(), followedControls.end(), key) != followedControls.end();
}

// Duplicate hits on one lane and step count as one cell, and velocities are ignored.
std::set<std::pair<std::string, int>> cellsOf(const Pattern& pattern)
{
    std::set<std::pair<std::string, int>> cells;
    for (const auto& placed : pattern.hits())
        cells.emplace(placed.lane, placed.step);
    return cells;
}

// For example, with before {(kick,0),(snare,4)} and after {(kick,0),(kick,8)}, countMissing(after,
// before) gives 1 added and countMissing(before, after) gives 1 removed.
std::size_t countMissing(const std::set<std::pair<std::string, int>>& from,
                         const std::set<std::pair<std::string, int>>& in)
{
    return static_cast<std::size_t>(std::count_if(from.begin(), from.end(),
                                                  [&](const auto& cell) { return in.count(cell) == 0; }));
}

constexpr std::int64_t maxSongSeed = 2000000000;

} // namespace

// An unknown key, or a clamped value equal to the stored one (130 against a stored 100), returns
// before any undo step is made.
void Session::setControl(const std::string& key, int percent)
{
    runCommand([&] {
        const auto entry = std::find_if(controlPercents.begin(), controlPercents.end(),
                                        [&](const auto& e) { return e.first == key; });
        const int value = std::clamp(percent, 0, 100);
        if (entry == controlPercents.end() || entry->second == value)
            return;
        pushUndo(controlDisplayName(key), true);
        // The callback puts back the flag as it was before this move, so a failing move does not
        // leave a release thinking the control changed.
        onFailure([this, touched = controlsTouched] { controlsTouched = touched; });
        // Looked up again: the undo step may have put the controls back.
        for (auto& [name, stored] : controlPercents)
            if (name == key)
                stored = value;
        controlsTouched = true;
        publishSong();
    });
}

void Session::commitControl(const std::string& key)
{
    runCommand([&] {
        const bool touched = controlsTouched;
        // The flag is cleared before the checks below, so a release without a move since the last
        // release makes nothing follow.
        controlsTouched = false;
        onFailure([this, touched] { controlsTouched = touched; });
        if (!touched || !motif || !followsMotif(key))
            return;

        const auto before = cellsOf(*motif);
        followControls();
        // The motif is checked again after following; without one, every earlier cell counts as
        // removed.
        const auto after = motif ? cellsOf(*motif) : std::set<std::pair<std::string, int>>{};
        const std::size_t added = countMissing(after, before);
        const std::size_t removed = countMissing(before, after);
        const juce::String control = controlDisplayName(key);
        if (added == 0 && removed == 0)
            postMessage(trArgs("{control}: the motif keeps its notes (the steps the style always or never plays, "
                               "your edits and the padlocked rows stay)",
                               {{"control", control}}));
        else
        {
            const juce::String addedText = trArgs(added == 1 ? "{n} note added" : "{n} notes added",
                                                  {{"n", juce::String(static_cast<juce::int64>(added))}});
            const juce::String removedText = trArgs(removed == 1 ? "{n} note removed" : "{n} notes removed",
                                                    {{"n", juce::String(static_cast<juce::int64>(removed))}});
            postMessage(
                trArgs("{control}: the motif follows, {added}, {removed} (your edits and the padlocked rows stay)",
                       {{"control", control}, {"added", addedText}, {"removed", removedText}}));
        }
    });
}

// The motif states are captured before drawing so that a failure puts back every motif and the
// current one. Motifs with no hits are skipped and stay empty.
void Session::followControls()
{
    runCommand([&] {
        // Drawing changes slots that no undo step of this command holds.
        onFailure([this, states = allMotifStates(), current = currentMotif] {
            motifs = states;
            currentMotif = current;
            loadMotifState(states[static_cast<std::size_t>(current)]);
        });
        forEachMotif([this] {
            if (motif && motif->hitCount() > 0)
                regenerate(false, nullptr, true);
        });
        publishSong();
    });
}

void Session::setComplexity(int percent)
{
    runCommand([&] {
        const int value = std::clamp(percent, 0, 100);
        Controls values = controls();
        // The style's effective controls are scaled by the knob (40 becomes 0.4) and laid over the
        // current controls.
        overrideControls(values, applyComplexity(effectiveControls(currentStyle(), nullptr), value / 100.0));

        onFailure([this, pending = pendingComplexityStep, before = complexity, percents = controlPercents] {
            pendingComplexityStep = pending;
            complexity = before;
            controlPercents = percents;
        });
        // Only the first move of a drag takes the snapshot, so it holds the state from before the
        // gesture; later moves keep it.
        if (!pendingComplexityStep)
            pendingComplexityStep = makeSnapshot(tr("Complexity"));
        complexity = value;
        setControlValues(values);
        // Heard while the knob turns, as with the other controls: the motif
        // keeps its notes until the knob is let go.
        publishSong();
    });
}

void Session::commitComplexity()
{
    runCommand([&] {
        // The pending step is moved out and cleared first, so a second release finds nothing and
        // returns.
        std::optional<Snapshot> pending = std::move(pendingComplexityStep);
        pendingComplexityStep.reset();
        onFailure([this, kept = pending] { pendingComplexityStep = kept; });
        if (!pending)
            return;
        if (!motif)
            return; // the drag rendered the song already: nothing to follow

        // The step holds the state from before the gesture: it is put back for
        // a moment so that the usual recording (time, limit, redo) applies.
        const Snapshot after = makeSnapshot(pending->name);
        const int knob = complexity;
        onFailure([this, after, knob] {
            restoreSnapshot(after);
            complexity = knob;
        });
        // The order matters: the state before the drag is recorded by pushUndo, then the state
        // after it and the knob value are put back on top.
        restoreSnapshot(*pending);
        pushUndo(pending->name, false);
        restoreSnapshot(after);
        complexity = knob;
        followControls();
    });
}

void Session::applyStyleDefaults()
{
    runCommand([&] {
        const Controls defaults = effectiveControls(currentStyle(), nullptr);
        // The undo step is pushed even when the controls already equal the defaults.
        pushUndo(tr("Style defaults"), false);
        setControlValues(defaults);
        syncComplexity();
        followControls();
    });
}

void Session::setTempo(double bpm)
{
    runCommand([&] {
        // A tempo that is not a number would be saved into a project that does not read back.
        requireFinite(bpm, "the tempo");
        // The tempo is clamped to 30..300 before roundTo, so 500 becomes 300, and a result equal
        // to the current bpm makes no undo step.
        const double tempo = roundTo(std::clamp(bpm, 30.0, 300.0), 1);
        if (tempo == song.bpm)
            return;
        pushUndo(tr("Tempo"), true);
        song.bpm = tempo;
        publishSong();
    });
}

void Session::setSongSeed(std::int64_t seed)
{
    runCommand([&] {
        // Out-of-range seeds are clamped, so -5 becomes 0.
        const std::int64_t value = std::clamp<std::int64_t>(seed, 0, maxSongSeed);
        if (value == songSeed)
            return;
        pushUndo(trArgs("Song seed {seed}", {{"seed", seedText(value)}}), false);
        songSeed = value;
        // The chance notes are drawn from the new song seed again.
        song.chanceSeed.reset();
        publishSong();
    });
}

void Session::setNoteMap(const std::string& name)
{
    runCommand([&] {
        // A note map that fails to load only posts the error; the current map and name stay, and
        // no exception leaves the command.
        DrumMapping loaded;
        try
        {
            loaded = loadNoteMap(library, name);
        }
        catch (const std::exception& error)
        {
            postMessage(sessionSupport::errorMessage(error));
            return;
        }
        onFailure([this, map = noteMap, previous = noteMapName] {
            noteMap = map;
            noteMapName = previous;
        });
        noteMap = std::move(loaded);
        noteMapName = name;
        publishSong();
    });
}

} // namespace rv
