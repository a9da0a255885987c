/*
 * Edits a session through a fixed script so every saved part of its state differs from a fresh
 * one, keeping takes before and after the edits. The seed generator is seeded first and unseeded
 * at the end, so each run gives the same state.
 */
#include "support/WorkedState.h"

#include "generator/Style.h"
#include "session/RandomSeeds.h"

#include <juce_core/juce_core.h>

namespace rv::test {

void buildWorkedState(Session& session)
{
    Session& s = session;
    seedRandomSeeds(20261214);
    // Fixes the clock text, so each kept take carries the same time.
    s.clockText = [] { return juce::String("21:07:45"); };

    s.keepTake(false); // take 1: the example song as it starts

    s.pushUndo("Worked song", false);
    s.styleName = workedStyle;
    s.setControlValues(effectiveControls(s.currentStyle(), nullptr));
    for (auto& [key, percent] : s.controlPercents)
        if (key == "density")
            percent = 70;
    s.syncComplexity();
    s.songSeed = 777;

    auto& sections = s.song.sections;
    sections[0].bars = 2;
    sections[1].name = "verse 1";
    sections[3].name = "verse 2";
    sections[1].edits.push_back(StepEdit{"kick", 2, 110});
    sections[1].edits.push_back(StepEdit{"snare", 4, 0});
    sections[2].frozen = std::vector<FrozenEvent>{{0, "kick", 100}, {240, "snare", 90}, {480, "hat_closed", 70}};
    Section breakdown;
    breakdown.name = "breakdown";
    breakdown.bars = 2;
    breakdown.energy = 0.25;
    breakdown.fill = "build";
    // Inserting at index 5 shifts later sections up by one, so index 6 below is counted after the
    // insert.
    sections.insert(sections.begin() + 5, breakdown);

    s.regenerate(false, nullptr, false);
    s.motif = s.motif->withHit("rim", 3, Hit(77));

    // Each new motif slot is appended, then selected, so that regenerate fills that slot.
    for (int slot = 1; slot <= 2; ++slot)
    {
        s.motifs.push_back(MotifState{});
        s.selectMotif(slot);
        s.regenerate(true, nullptr, false);
    }
    s.selectMotif(0);
    sections[3].motif = 1;
    sections[4].motif = 2;
    sections[6].motif = 1;
    s.publishSong();

    s.keepTake(false); // take 2: the worked song
    s.newTake();
    s.keepTake(false); // take 3: a new take of it
    s.backToTake(1);

    s.selectedSection = 1;
    s.customRange = std::pair{480, 3840};
    s.range = "custom";
    s.loop = true;
    s.cursor = 960;
    s.publishSong();
    seedRandomSeeds(std::nullopt);
}

} // namespace rv::test
