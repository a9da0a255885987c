/*
 * Handles the session's motifs: up to three slots lettered A to C, with their states in motifs and
 * the current slot's pattern in motif and its drawn result in generatedMotif. regeneratedMotif
 * redraws the generated motif from the current motif, seeds and controls. The commands clear,
 * redraw, add and remove motifs and assign sections to them by role. The ones that edit the song
 * or the motifs take an undo step before changing anything and publish the song afterwards.
 * Removing a slot renumbers every section's motif index so it keeps pointing at the same slot.
 */
#include "session/Session.h"

#include "generator/MotifGenerator.h"
#include "generator/SectionPlan.h"
#include "model/Rounding.h"
#include "session/SessionSupport.h"
#include "text/Translation.h"

#include <algorithm>

namespace rv {

Pattern Session::regeneratedMotif()
{
    const Style& style = currentStyle();
    std::vector<std::string> lanes;
    for (const auto& [lane, spec] : style.lanes)
    {
        const bool seeded = std::any_of(laneSeeds.begin(), laneSeeds.end(),
                                        [&](const auto& e) { return e.first == lane; });
        if (seeded && lockedLanes.count(lane) == 0)
            lanes.push_back(lane);
    }
    // Without a motif the base is an empty pattern in the style's meter; with one, the motif is
    // converted to that meter.
    const Pattern base = motif ? motif->toMeter(style.meter) : Pattern(style.meter);

    // Drawn at neutral intensity, as every motif is.
    Controls generationControls = controls();
    rv::setControl(generationControls, "intensity", 0.5);

    // The options hold pointers to these locals, which live until generatePattern returns.
    GenerateOptions options;
    options.controls = &generationControls;
    options.lanes = &lanes;
    options.base = &base;
    options.laneSeeds = &laneSeeds;
    return generatePattern(style, songSeed, options);
}

void Session::setMotifPattern(const Pattern& p)
{
    motif = p;
    // The generated motif is always redrawn from the pattern just set.
    generatedMotif = regeneratedMotif();
}

} // namespace rv

namespace rv {

namespace {

juce::String letterOf(int slot)
{
    // Slots outside 0 to 2 are clamped: 0 gives "A", 1 gives "B", and 2 or more gives "C", while
    // negatives give "A".
    return juce::String::charToString(static_cast<juce::juce_wchar>("ABC"[std::clamp(slot, 0, 2)]));
}

juce::String joinNames(const std::vector<std::string>& names)
{
    juce::StringArray texts;
    for (const auto& name : names)
        texts.add(sessionSupport::utf8(name));
    return texts.joinIntoString(", ");
}

// Three slots, matching the three letters of letterOf.
constexpr int maxMotifs = 3;

} // namespace

int Session::motifCount() const
{
    return static_cast<int>(motifs.size());
}

void Session::clearMotif()
{
    runCommand([&] {
        // Both the motif and its generated form become an empty pattern in the current style's
        // meter.
        const Pattern empty(currentStyle().meter);
        pushUndo(tr("Clear motif"), false);
        motif = empty;
        generatedMotif = empty;
        publishSong();
    });
}

void Session::newMotif()
{
    runCommand([&] {
        pushUndo(tr("New motif"), false);
        regenerate(true, nullptr, false);
        publishSong();
    });
}

void Session::addMotif(bool copy)
{
    runCommand([&] {
        // count is also the slot the new motif takes: with A and B present, count is 2 and the new
        // motif is C.
        const int count = motifCount();
        if (count >= maxMotifs)
        {
            postMessage(trArgs("A song has {n} motifs at most", {{"n", juce::String(maxMotifs)}}));
            return;
        }
        const juce::String letter = letterOf(count);
        const Style& style = currentStyle();
        if (copy)
            pushUndo(trArgs("Motif {letter}: a copy of {from}", {{"letter", letter}, {"from", letterOf(currentMotif)}}),
                     false);
        else
            pushUndo(trArgs("Motif {letter}: a new draw", {{"letter", letter}}), false);

        // A copy made from a section's retouched groove takes the retouches
        // along, scaled back to the motif's neutral intensity.
        std::vector<StepEdit> carried;
        std::optional<Pattern> groove;
        const SectionSpan* span = gridSection();
        // Retouches are carried only for a copy, with a section shown in the grid, no fill bar
        // shown and a current motif.
        if (copy && span != nullptr && !shownFillBar() && motif)
        {
            const Section& section = song.sections[static_cast<std::size_t>(*selectedSection)];
            // The section's meter must match the style's meter in numerator, denominator and steps
            // per quarter.
            const bool sameMeter = style.meter.numerator == span->numerator
                                   && style.meter.denominator == span->denominator
                                   && style.meter.stepsPerQuarter == span->stepsPerQuarter;
            if (!section.edits.empty() && sameMeter)
            {
                const Controls given = controls();
                const double intensity = controlValue(sectionControls(style, song, section, &given), "intensity");
                // Each velocity is divided by the ratio of the section's intensity factor to the
                // neutral one. For example, a ratio of 1.25 turns an edit velocity of 100 into
                // velocityFromDouble(80); a velocity of 0 stays 0.
                const double factor = intensityFactor(intensity) / intensityFactor(0.5);
                for (StepEdit edit : section.edits)
                {
                    if (edit.vel > 0)
                        edit.vel = velocityFromDouble(edit.vel / factor);
                    carried.push_back(std::move(edit));
                }
                // The groove the section shows now is kept so its sound can be rebuilt below.
                groove = span->pattern;
            }
        }

        // The new slot starts as a copy of the current motif state or as an empty state, and then
        // becomes the current slot.
        motifs.push_back(copy ? motifState() : MotifState{});
        selectMotif(count);
        if (!carried.empty())
            motif = applyEdits(motif->toMeter(style.meter), carried);
        if (!copy)
        {
            // A new draw starts with no motif, seeds or locks, so regenerate draws every lane
            // afresh.
            motif.reset();
            generatedMotif.reset();
            lockedLanes.clear();
            laneSeeds.clear();
            regenerate(true, nullptr, false);
        }

        // Sections of the selected one's role move onto the new motif; the
        // render's closing record is no section.
        std::vector<std::string> assigned;
        // The selected index is range-checked because it may point past the song's sections.
        const bool sectionSelected = selectedSection && *selectedSection >= 0
                                     && *selectedSection < static_cast<int>(song.sections.size());
        if (sectionSelected)
        {
            const std::string role = song.sections[static_cast<std::size_t>(*selectedSection)].baseName();
            for (auto& section : song.sections)
                if (!section.frozen && section.baseName() == role)
                {
                    section.motif = count;
                    assigned.push_back(section.name);
                }
        }
        gridOnMotif = true;
        fillBar.reset();
        publishSong();

        if (groove && sectionSelected)
        {
            // The section keeps sounding as it did, now mostly from its motif.
            const auto index = static_cast<std::size_t>(*selectedSection);
            if (rendered && index < rendered->sections.size() && rendered->sections[index].unedited)
            {
                // diffEdits compares the section's new unedited render with the groove it had, and
                // the song is published a second time to apply those edits.
                song.sections[index].edits = diffEdits(*rendered->sections[index].unedited, *groove);
                publishSong();
            }
        }

        if (assigned.empty())
            postMessage(
                trArgs("Motif {letter} made: choose the sections built on it in the Structure tab (Motif column)",
                       {{"letter", letter}}));
        else
            postMessage(trArgs("Motif {letter} made, for {sections}",
                               {{"letter", letter}, {"sections", joinNames(assigned)}}));
    });
}

void Session::removeMotif(int pos)
{
    runCommand([&] {
        // Slot 0 (A) can never be removed; pos must be between 1 and the slot count minus 1.
        if (pos <= 0 || pos >= motifCount())
            return;
        pushUndo(trArgs("Remove motif {letter}", {{"letter", letterOf(pos)}}), false);
        // rhythmHistory is cleared below, so a failure puts back its copy.
        onFailure([this, history = rhythmHistory] { rhythmHistory = history; });
        auto states = allMotifStates();
        states.erase(states.begin() + pos);
        // Sections on the removed slot fall back to A, and those above it move down one: removing
        // B from A, B and C sends sections on B to A and those on C to B.
        for (auto& section : song.sections)
        {
            if (section.motif == pos)
                section.motif = 0;
            else if (section.motif > pos)
                --section.motif;
        }
        motifs = std::move(states);
        if (currentMotif == pos)
            currentMotif = 0;
        else if (currentMotif > pos)
            --currentMotif;
        // After the shift the current index is clamped to the slots that remain before their state
        // is loaded.
        currentMotif = std::min(currentMotif, motifCount() - 1);
        loadMotifState(motifs[static_cast<std::size_t>(currentMotif)]);
        rhythmHistory.clear();
        publishSong();
    });
}

void Session::applyMotifToRole(int index)
{
    runCommand([&] {
        if (index < 0 || index >= static_cast<int>(song.sections.size()))
            return;
        const Section& chosen = song.sections[static_cast<std::size_t>(index)];
        // A motif index out of range on the chosen section is treated as slot 0.
        const int m = chosen.motif >= 0 && chosen.motif < motifCount() ? chosen.motif : 0;
        const std::string role = chosen.baseName();
        const std::string chosenName = chosen.name;

        std::vector<std::size_t> targets;
        for (std::size_t i = 0; i < song.sections.size(); ++i)
        {
            const Section& section = song.sections[i];
            // Frozen sections and those already on the motif are skipped; when none are left, no
            // undo step is taken.
            if (!section.frozen && section.baseName() == role && section.motif != m)
                targets.push_back(i);
        }
        if (targets.empty())
            return;

        const juce::String letter = letterOf(m);
        pushUndo(trArgs("Every {role} on motif {letter}", {{"role", sessionSupport::utf8(role)}, {"letter", letter}}),
                 false);
        std::vector<std::string> names;
        for (const auto i : targets)
        {
            song.sections[i].motif = m;
            names.push_back(song.sections[i].name);
        }
        publishSong();
        postMessage(trArgs("Motif {letter} for {sections}, like {name}", {{"letter", letter},
                                                                          {"sections", joinNames(names)},
                                                                          {"name", sessionSupport::utf8(chosenName)}}));
    });
}

void Session::setSectionMotif(int index, int pos)
{
    runCommand([&] {
        if (index < 0 || index >= static_cast<int>(song.sections.size()) || pos < 0 || pos >= motifCount())
            return;
        const auto at = static_cast<std::size_t>(index);
        // Choosing the motif a section already has takes no step.
        if (song.sections[at].motif == pos)
            return;
        pushUndo(trArgs("{name} on motif {letter}",
                        {{"name", sessionSupport::utf8(song.sections[at].name)}, {"letter", letterOf(pos)}}),
                 false);
        song.sections[at].motif = pos;
        // When the changed section is the selected one, the current motif follows it.
        if (selectedSection == index)
            selectMotif(pos);
        publishSong();
    });
}

std::vector<int> Session::sectionsOnMotif(int pos) const
{
    std::vector<int> indices;
    for (std::size_t i = 0; i < song.sections.size(); ++i)
    {
        const int m = song.sections[i].motif;
        // Indices outside 1 to the slot count minus 1 count as slot 0: with two motifs, a section
        // on 5 is listed under 0.
        const int slot = m > 0 && m < motifCount() ? m : 0;
        if (slot == pos)
            indices.push_back(static_cast<int>(i));
    }
    return indices;
}

void Session::showMotif(int pos)
{
    // Only the view changes, so there is no undo step or publishSong, just refreshPlayback and
    // notifyChange.
    runCommand([&] {
        if (pos < 0 || pos >= motifCount())
            return;
        selectMotif(pos);
        gridOnMotif = true;
        fillBar.reset();
        refreshPlayback();
        notifyChange();
    });
}

} // namespace rv
