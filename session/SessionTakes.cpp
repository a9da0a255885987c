/*
 * Keeps a list of takes, each a snapshot of the project with the generated pattern of every motif,
 * and restores them. The commands run inside runCommand, and a step that changes the list
 * registers an onFailure handler that undoes it. keepTake adds the current project unless a take
 * with the same projectKey already exists. backToTake first keeps the current state as an
 * automatic take when it is not kept yet, then loads the chosen take through applyProject.
 * appendTake holds the list to maxTakes by dropping the oldest take that is not about to be
 * recalled.
 */
#include "session/Session.h"

#include "generator/StyleCatalogue.h"
#include "model/ProjectDocument.h"
#include "player/Standalone.h"
#include "session/RandomSeeds.h"
#include "session/SessionCommand.h"
#include "session/SessionSupport.h"
#include "session/TakeTexts.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <map>
#include <memory>

namespace rv {

using sessionSupport::maxTakes;

// Projects that differ only in their "mapping" give the same key, so findKeptTake treats them as
// one take.
Json projectKey(const Project& project)
{
    Json key = writeProject(project);
    key.erase("mapping");
    return key;
}

void Session::applyProject(const Project& project)
{
    // The check comes before any field is touched.
    requireFinite(project);
    // An unusable style keeps the current style name, and the controls below then follow that
    // style.
    if (styleUsable(project.style))
        styleName = project.style;
    songSeed = project.song.seed;
    setControlValues(effectiveControls(currentStyle(), &project.params));
    syncComplexity();
    song = project.song;

    // The motif list is reset to one empty slot. The project's main pattern fills that slot, and
    // the extra motifs are appended after it.
    motifs.assign(1, MotifState{});
    currentMotif = 0;
    lockedLanes = {project.locked.begin(), project.locked.end()};
    laneSeeds = project.laneSeeds;
    // Without a stored pattern, the motif is cleared and regenerated from the seeds set above.
    if (project.pattern)
    {
        setMotifPattern(*project.pattern);
    }
    else
    {
        motif.reset();
        generatedMotif.reset();
        regenerate(false, nullptr, false);
    }

    for (const auto& extra : project.motifs)
    {
        // At most three motifs are kept, and further extras are ignored.
        if (motifs.size() >= 3)
            break;
        MotifState state;
        state.motif = extra.pattern.toMeter(currentStyle().meter);
        state.laneSeeds = extra.laneSeeds;
        state.lockedLanes = {extra.locked.begin(), extra.locked.end()};
        motifs.push_back(std::move(state));
        // Each extra becomes the current motif before generatedMotif is assigned, so the generated
        // pattern lands in that extra's state.
        selectMotif(static_cast<int>(motifs.size()) - 1);
        generatedMotif = regeneratedMotif();
    }
    // The last extra is still current at this point. Its live state is written back to its slot
    // and the first motif is reloaded. With two extras, slot 2 gets motifState() and then slot 0
    // becomes current.
    if (currentMotif != 0)
    {
        motifs[static_cast<std::size_t>(currentMotif)] = motifState();
        currentMotif = 0;
        loadMotifState(motifs.front());
    }
    rhythmHistory.clear();
}

void Session::newTake()
{
    runCommand([this] {
        pushUndo(tr("New take"), false);
        // A new song seed is drawn, and the chance seed is reset along with it.
        songSeed = randomSeed();
        song.chanceSeed.reset();
        forEachMotif([this] { regenerate(true, nullptr, false); });

        // Sections of one role (verse 1, verse 2) share one new variation seed.
        std::map<std::string, std::int64_t> roleSeeds;
        for (auto& section : song.sections)
        {
            // Frozen sections keep their seeds and add no entry to roleSeeds.
            if (section.frozen)
                continue;
            auto role = roleSeeds.find(section.baseName());
            if (role == roleSeeds.end())
                role = roleSeeds.emplace(section.baseName(), randomSeed()).first;
            section.variationSeed = role->second;
            // A section's fill seed and its fill edits are dropped together.
            if (section.fillSeed)
            {
                section.fillSeed.reset();
                section.fillEdits.clear();
            }
        }
        publishSong();
        versionHistory.clear();
    });
}

// spare is the index of a take the caller is about to recall. It is returned shifted when a take
// before it is dropped, so it still names the same take.
std::pair<int, std::optional<int>> Session::appendTake(bool automatic, std::optional<int> spare)
{
    Take take;
    take.time = clockText();
    take.project = makeProject();
    take.automatic = automatic;
    for (const auto& state : allMotifStates())
        take.generated.push_back(state.generatedMotif);
    takes.push_back(std::move(take));

    std::shared_ptr<Take> dropped;
    std::size_t droppedAt = 0;
    if (takes.size() > maxTakes)
    {
        // The oldest take goes, unless it is the one about to be recalled.
        droppedAt = (spare && *spare == 0) ? 1 : 0;
        // The dropped take is held in a shared_ptr so the copyable failure handler can reinsert it
        // at its old index.
        dropped = std::make_shared<Take>(std::move(takes[droppedAt]));
        takes.erase(takes.begin() + static_cast<std::ptrdiff_t>(droppedAt));
        if (spare && *spare > static_cast<int>(droppedAt))
            --*spare;
    }
    // On failure the appended take is removed and the dropped one is put back, which restores the
    // list exactly.
    onFailure([this, dropped, droppedAt] {
        takes.pop_back();
        if (dropped)
            takes.insert(takes.begin() + static_cast<std::ptrdiff_t>(droppedAt), std::move(*dropped));
    });
    // The new take is always the last one, so its index is at most maxTakes - 1, which is 49.
    return {static_cast<int>(takes.size()) - 1, spare};
}

std::optional<int> Session::keepTake(bool automatic)
{
    std::optional<int> result;
    runCommand([&] {
        // If an identical take is already kept, its index is reported instead of adding a
        // duplicate.
        auto index = findKeptTake();
        if (!index)
            index = appendTake(automatic, std::nullopt).first;
        // The takes are kept with the plug-in's state: the host's project, or
        // what the standalone program keeps for its next start.
        if (!automatic)
            postMessage(trArgs(standaloneProgram() ? "Take {n} kept: Tembrio keeps it for its next start"
                                                   : "Take {n} kept: it is saved with the host's project",
                               {{"n", juce::String(*index + 1)}}));
        notifyChange();
        result = index;
    });
    return result;
}

void Session::backToTake(int index)
{
    runCommand([&] {
        if (index < 0 || index >= static_cast<int>(takes.size()))
            return;
        // The take is copied because appendTake below may push into or erase from takes, which
        // would invalidate a reference.
        const Take take = takes[static_cast<std::size_t>(index)];
        int recalled = index;
        // When the current state is not kept yet, it is saved as an automatic take first. recalled
        // is then the chosen take's index after any drop.
        if (!findKeptTake())
            recalled = *appendTake(true, index).second;
        // n is the 1-based number shown to the user.
        const juce::String n(recalled + 1);

        pushUndo(trArgs("Back to take {n}", {{"n", n}}), false);
        applyProject(take.project);
        // Slots beyond the current motif count are ignored. An empty slot keeps what applyProject
        // regenerated. The current motif's generated pattern lives in generatedMotif, while the
        // others live in their motifs entry.
        for (std::size_t slot = 0; slot < take.generated.size() && slot < motifs.size(); ++slot)
        {
            if (!take.generated[slot])
                continue;
            if (static_cast<int>(slot) == currentMotif)
                generatedMotif = take.generated[slot];
            else
                motifs[slot].generatedMotif = take.generated[slot];
        }
        // The restored song may have fewer sections, so a selection past its end is cleared.
        if (selectedSection && *selectedSection >= static_cast<int>(song.sections.size()))
            selectedSection.reset();
        publishSong();
        postMessage(trArgs("Back to take {n}", {{"n", n}}));
    });
}

juce::String Session::takeLabel(int index) const
{
    if (index < 0 || index >= static_cast<int>(takes.size()))
        return {};
    const Take& take = takes[static_cast<std::size_t>(index)];
    const Song& takeSong = take.project.song;
    const int sections = static_cast<int>(takeSong.sections.size());
    // The singular text is used only for exactly one section. The style shows its catalogue label,
    // or the key when there is none.
    auto label = trArgs(
        sections == 1 ? "{n} · {time} · {style} · seed {seed} · {sections} section"
                      : "{n} · {time} · {style} · seed {seed} · {sections} sections",
        {{"n", juce::String(index + 1)},
         {"time", take.time},
         {"style", sessionSupport::utf8(catalogueLabel(library, take.project.style).value_or(take.project.style))},
         {"seed", seedText(takeSong.seed)},
         {"sections", juce::String(sections)}});
    if (take.automatic)
        label << tr(" · kept before going back");
    return label;
}

std::optional<int> Session::findKeptTake() const
{
    // Takes are matched on the compact JSON text of the current project's key.
    const auto index = takeTexts->findKey(takes, projectKey(makeProject()).dump(-1));
    if (!index)
        return std::nullopt;
    return static_cast<int>(*index);
}

void Session::forgetTakes()
{
    // The takes are cleared without an undo step.
    takes.clear();
    notifyChange();
}

} // namespace rv
