#pragma once

#include "generator/Random.h"
#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/Pattern.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

// A change of a one-bar groove: every variation and every character has this
// shape. `lanes` are the style's lane specs fitted to the pattern's meter; a
// transform that does not need them ignores them. Each one draws from `stream`
// only, in a fixed order, so the same stream state always gives the same bar.
using PatternTransform = std::function<Pattern(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)>;

// The style's weights for variations and characters, by name.
using StyleWeights = std::vector<std::pair<std::string, double>>;

// One row of the variation table.
struct Variation
{
    std::string name;
    double weight = 0.0;
    PatternTransform transform;
};

// The six variations, in the order their weights are drawn in. Built once.
const std::vector<Variation>& variationTable();

// A changed pattern and the names of what changed it, in order of application
// (a name may repeat).
struct TransformResult
{
    Pattern pattern;
    std::vector<std::string> names;

    bool operator==(const TransformResult&) const = default;
};

// A new hit as the transforms make them: one stroke, always played, every bar.
Hit plainHit(int velocity, double offset = 0.0);

// Energy: a section below the style's "low" loses hats (below half of it, all
// but the beats), one at or above "high" gets the cymbal of "high_cymbal".
// Throws JsonError for a missing or mistyped member of `energySettings`.
Pattern applyEnergy(const Pattern& pattern, double energy, const Json& energySettings);

// Closed hats kept on the beats (level 2) or on beats and half beats (level 1);
// open hats become closed hats 8 softer first. The pedal is untouched.
Pattern thinHats(const Pattern& pattern, int level);

// Hats on beats and half beats move to the ride (12 or 4 louder); the rest go.
Pattern hatsToRide(const Pattern& pattern);

// Every half beat gets an open hat 8 louder than the hat it replaces (93 where
// there was none); only meters with even steps per quarter have half beats.
Pattern openHatOffbeats(const Pattern& pattern);

// Draws how many variations `amount` (0..1) asks for, then picks each by table
// weight (scaled by the style's weight of its name when `weights` lists it) and
// applies it. Always one draw for the count, even when nothing is applied.
// With `controls` at Ghost notes 0 (or below), a "ghosts" drawn still makes
// all its draws, so that the variations after it draw as they would, but adds
// no note and is not named.
TransformResult applyVariations(Pattern pattern, Pcg32& stream, double amount, const LaneSpecs& lanes,
                                const StyleWeights* weights, const Controls* controls = nullptr);

// The six variation transforms.
Pattern varMoveKick(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern varDoubleKick(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern varShift(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern varRemove(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern varOpenHat(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern varGhosts(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);

// The steps of a lane that hold a hit, ascending.
std::vector<int> laneHitSteps(const Pattern& pattern, const std::string& lane);

// The hit steps of a lane that a variation may move or remove: all of them,
// except where the lane's style spec plays the step with probability 0.9 or more.
std::vector<int> movableSteps(const Pattern& pattern, const LaneSpecs& lanes, const std::string& lane);

// A copy of the hit at `step`, scaled by `factor`, on the next free step after
// it, else the one before it; unchanged when neither is free or no hit is there.
Pattern addNeighbourHit(const Pattern& pattern, const std::string& lane, int step, double factor);

// Moves the hit at `step` by `delta` steps when the target lies in the bar and
// is free; unchanged otherwise.
Pattern shiftHit(const Pattern& pattern, const std::string& lane, int step, int delta);

// The closed hat at `step` becomes an open hat 8 louder; unchanged without one.
Pattern openHatAt(const Pattern& pattern, int step);

// Ghost notes on free off-beat steps of `lane`, each with probability
// amount × 0.35, never beside a hit of velocity 60 or more (the bar wraps), at
// most 49 loud. Every step draws one uniform and one gaussian (13 outputs),
// whether or not it gets a ghost.
Pattern addGhostNotes(const Pattern& pattern, Pcg32& stream, double amount, double mean, double sd,
                      const std::string& lane);

// The snare spec's ghost velocity (mean, sd); (34, 5) without a snare spec.
std::pair<double, double> snareGhostVelocity(const LaneSpecs& lanes);

} // namespace rv
