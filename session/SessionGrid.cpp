/*
 * Routes grid edits to the motif, to the selected section's groove, or to one of its fill bars,
 * depending on gridOnMotif, selectedSection and fillBar, which the show methods set. Edits to a
 * section are stored as differences from that section's generated pattern. Lane locks and
 * anotherLaneRhythm work per lane. anotherLaneRhythm draws candidate rhythms under fresh seeds and
 * uses rhythmHistory so that rhythms already heard are not offered again.
 */
#include "session/Session.h"

#include "generator/MotifGenerator.h"
#include "model/DocumentLimits.h"
#include "session/RandomSeeds.h"
#include "session/SessionSupport.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <algorithm>

namespace rv {

namespace {

using Rhythm = std::vector<bool>;

// The lane's onsets, one flag per step; velocities do not count.
Rhythm rhythmOf(const Pattern& pattern, const std::string& lane)
{
    // For example, steps [hit, empty, hit] give {true, false, true}.
    Rhythm rhythm;
    for (const auto& step : pattern.laneSteps(lane))
        rhythm.push_back(step.has_value());
    return rhythm;
}

bool holds(const std::vector<Rhythm>& list, const Rhythm& rhythm)
{
    return std::find(list.begin(), list.end(), rhythm) != list.end();
}

// The number of seeds tried per request; only distinct rhythms are kept, so there are at most this
// many candidates.
constexpr int rhythmDraws = 60;

} // namespace

const SectionSpan* Session::gridSection() const
{
    // This is null on the motif grid and also when no live section is selected; applyGridEdit
    // treats both as a motif edit.
    return gridOnMotif ? nullptr : selectedLiveSection();
}

void Session::applyGridEdit(const Pattern& pattern)
{
    runCommand([&] {
        // Edits are ignored while a frozen section is selected.
        if (selectedFrozenSection() != nullptr)
            return;
        const SectionSpan* span = gridSection();
        if (span == nullptr)
        {
            // The motif itself: the difference from the generated motif is the user's edit.
            pushUndo(tr("Motif edit"), true);
            motif = pattern;
            publishSong();
            return;
        }

        // selectedLiveSection only answers for an index of a song section.
        const auto index = static_cast<std::size_t>(*selectedSection);
        const std::optional<int> fill = shownFillBar();
        // The base is the shown fill bar's pattern, else the section's unedited pattern when it
        // has one, else its pattern.
        const Pattern& base = fill ? span->fillPatterns[static_cast<std::size_t>(*fill)]
                                   : (span->unedited ? *span->unedited : span->pattern);
        std::vector<StepEdit> edits = diffEdits(base, pattern);

        const juce::String name = sessionSupport::utf8(song.sections[index].name);
        pushUndo(trArgs(fill ? "Fill edit · {name}" : "Groove edit · {name}", {{"name", name}}), true);
        Section& section = song.sections[index];
        if (fill)
        {
            // This bar's earlier fill edits are replaced as a whole; other bars keep theirs.
            std::erase_if(section.fillEdits, [&](const FillEdit& e) { return e.bar == *fill; });
            for (auto& edit : edits)
                section.fillEdits.push_back(FillEdit{*fill, std::move(edit)});
        }
        else
        {
            section.edits = std::move(edits);
        }
        publishSong();
    });
}

// A view change pushes no undo step.
void Session::showFillBar(int bar)
{
    runCommand([&] {
        fillBar = bar;
        gridOnMotif = false;
        refreshPlayback();
        notifyChange();
    });
}

void Session::showGroove()
{
    runCommand([&] {
        gridOnMotif = false;
        fillBar.reset();
        refreshPlayback();
        notifyChange();
    });
}

void Session::showMotifGrid()
{
    runCommand([&] {
        gridOnMotif = true;
        fillBar.reset();
        selectedSection.reset();
        refreshPlayback();
        notifyChange();
    });
}

void Session::showFrozenBar(int bar)
{
    runCommand([&] {
        const SectionSpan* span = selectedFrozenSection();
        if (span == nullptr)
            return;
        // The bar is kept inside the span: with 4 bars, 7 becomes 3; with 0 bars, max(-1, 0) gives
        // 0.
        frozenBar = std::clamp(bar, 0, std::max(span->bars - 1, 0));
        refreshPlayback();
        notifyChange();
    });
}

void Session::toggleLaneLock(const std::string& lane)
{
    runCommand([&] {
        const bool locked = lockedLanes.count(lane) != 0;
        // Nothing is published after a lock: the saved lists are checked here.
        if (!locked)
        {
            limits::requireLaneNameWithinLimits("locked", lane);
            limits::requireLanes("locked", lockedLanes.size() + 1);
        }
        const juce::String display = laneDisplayName(lane);
        pushUndo(trArgs(locked ? "Unlock {lane}" : "Lock {lane}", {{"lane", display}}), false);
        if (locked)
            lockedLanes.erase(lane);
        else
            lockedLanes.insert(lane);
        notifyChange();
    });
}

void Session::anotherLaneRhythm(const std::string& lane)
{
    runCommand([&] {
        // A locked lane, a missing motif or a lane the style lacks leaves everything as it was.
        if (lockedLanes.count(lane) != 0 || !motif)
            return;
        const Style& style = currentStyle();
        if (findLaneSpec(style.lanes, lane) == nullptr)
            return;
        // rhythmHistory is changed before the undo step, so its own copy is put back on failure.
        onFailure([this, history = rhythmHistory] { rhythmHistory = history; });

        const Pattern base = motif->toMeter(style.meter);
        Controls generationControls = controls();
        rv::setControl(generationControls, "intensity", 0.5);
        const std::vector<std::string> lanes{lane};
        // The draws work on a copy of the seeds; a lane without one starts from the song seed,
        // which the first draw then overwrites.
        LaneSeeds seeds = laneSeeds;
        auto entry = std::find_if(seeds.begin(), seeds.end(), [&](const auto& e) { return e.first == lane; });
        if (entry == seeds.end())
        {
            seeds.emplace_back(lane, songSeed);
            entry = seeds.end() - 1;
        }
        GenerateOptions options;
        options.controls = &generationControls;
        options.lanes = &lanes;
        options.base = &base;
        options.laneSeeds = &seeds;

        std::vector<std::pair<Rhythm, std::int64_t>> candidates;
        for (int draw = 0; draw < rhythmDraws; ++draw)
        {
            entry->second = randomSeed();
            Rhythm rhythm = rhythmOf(generatePattern(style, songSeed, options), lane);
            const bool known = std::any_of(candidates.begin(), candidates.end(),
                                           [&](const auto& candidate) { return candidate.first == rhythm; });
            if (!known)
                candidates.emplace_back(std::move(rhythm), entry->second);
        }

        const Rhythm current = rhythmOf(*motif, lane);
        // The rhythm playing now counts as heard, so it is never offered as new.
        auto& heard = rhythmHistory[lane];
        if (!holds(heard, current))
            heard.push_back(current);

        std::vector<const std::pair<Rhythm, std::int64_t>*> fresh;
        for (const auto& candidate : candidates)
            if (!holds(heard, candidate.first))
                fresh.push_back(&candidate);
        if (fresh.empty())
        {
            // Every rhythm was heard: the round starts again from the one playing.
            heard = {current};
            for (const auto& candidate : candidates)
                if (candidate.first != current)
                    fresh.push_back(&candidate);
        }

        const juce::String display = laneDisplayName(lane);
        // This is reached only when every candidate equals the rhythm playing now.
        if (fresh.empty())
        {
            postMessage(trArgs("{lane}: this style allows only this rhythm with these controls. Raise Density or "
                               "Syncopation, or click the cells.",
                               {{"lane", display}}));
            return;
        }

        const auto& [rhythm, seed] = *fresh[static_cast<std::size_t>(randomIndex(static_cast<int>(fresh.size())))];
        pushUndo(trArgs("Another rhythm for {lane}", {{"lane", display}}), false);
        // The chosen draw's seed goes into the session's own seeds, and only this lane is
        // regenerated from it.
        const auto own = std::find_if(laneSeeds.begin(), laneSeeds.end(),
                                      [&](const auto& e) { return e.first == lane; });
        if (own != laneSeeds.end())
            own->second = seed;
        else
            laneSeeds.emplace_back(lane, seed);
        regenerate(false, &lanes, true);
        rhythmHistory[lane].push_back(rhythm);
        publishSong();

        const auto n = static_cast<juce::int64>(candidates.size());
        // For example, 7 candidates report "a new rhythm (7 possible)", while 3 report "3
        // different rhythms" with the hint to raise Density or Syncopation.
        if (n > 4)
            postMessage(trArgs("{lane}: a new rhythm ({n} possible with these controls)",
                               {{"lane", display}, {"n", juce::String(n)}}));
        else
            postMessage(trArgs(n == 1
                                   ? "{lane}: {n} different rhythm with this style and these controls. Raise Density "
                                     "or Syncopation for more."
                                   : "{lane}: {n} different rhythms with this style and these controls. Raise Density "
                                     "or Syncopation for more.",
                               {{"lane", display}, {"n", juce::String(n)}}));
    });
}

} // namespace rv
