#pragma once

#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Pattern.h"
#include "model/TimeSignature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

// What a caller fixes when it draws a motif; a default value fixes nothing.
// The pointed-to values belong to the caller and must outlive the call.
struct GenerateOptions
{
    const Controls* controls = nullptr;              // the user's controls, laid over the style's
    std::optional<TimeSignature> meter;              // else the base pattern's, else the style's
    const std::vector<std::string>* lanes = nullptr; // lanes to draw; null: every lane of the style
    const Pattern* base = nullptr;                   // lanes not drawn anew stay as they are here
    const std::vector<std::pair<std::string, std::int64_t>>*
        laneSeeds = nullptr;           // per-lane seeds; the last entry for a lane wins
    const LaneSpecs* fitted = nullptr; // the style's lanes for the meter (Style::lanesFor); null: fitted here
};

// Draws a one-bar motif lane by lane. Each lane draws from its own two streams
// ("lane"/key and "play"/key), so a lane's seed changes that lane alone. A lane
// named in options.lanes that the style lacks is cleared in the base (or skipped
// without one). Closed hats under sure open hats are removed at the end.
Pattern generatePattern(const Style& style, std::int64_t seed, const GenerateOptions& options = {});

// One lane's steps for a bar of the meter. Every step consumes the same draws
// whatever happens on it, so a change on one step never shifts the draws of the next.
std::vector<std::optional<Hit>> generateLane(const std::string& lane, const LaneSpec& spec, const TimeSignature& meter,
                                             const Controls& controls, std::int64_t seed);

// Clears closed hats on steps where an open hat plays for sure (chance 1, every bar).
Pattern chokeHats(const Pattern& pattern);

// Kick, snare, clap, rim, perc and the toms: lanes whose off-beat steps syncopation boosts.
bool isSyncopatedLane(const std::string& lane);

// Weight of a step within its quarter note: 0 on the beat, 0.5 on the half beat
// (even step counts only), 1 elsewhere.
double offbeatWeight(const TimeSignature& meter, int step);

// Replaces the steps of the first lane with that key, or appends the lane.
void putLane(std::vector<Lane>& lanes, const std::string& lane, LaneSteps steps);

} // namespace rv
