#pragma once

#include "generator/Random.h"
#include "generator/Style.h"
#include "generator/Variations.h"
#include "model/Controls.h"
#include "model/Pattern.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rv {

// One row of the character table: a colour a section can take on top of its
// groove. A section takes at most one character of each group.
struct Character
{
    std::string name;
    std::string group;
    double weight = 0.0;
    PatternTransform transform;
};

// The twelve characters, in the order their weights are drawn in. Built once.
const std::vector<Character>& characterTable();

// The control that decides whether the hits a character adds stay, or null
// when its hits always stay.
const std::string* characterKeepControl(const std::string& characterName);

// Two or three characters (three when a first draw falls below `variation`),
// each drawn by weight from the characters not yet tried whose group is still
// free. A character that changes nothing is dropped and leaves its group free.
// Hits a counted character adds may be thinned by `controls` (keep draws from
// streams of `seed`). `excluded` names characters that may not be drawn.
TransformResult applyCharacters(Pattern pattern, Pcg32& stream, const LaneSpecs& lanes, double variation,
                                const std::vector<std::string>& excluded, const Controls* controls, std::int64_t seed,
                                const StyleWeights* weights);

// `after` with each hit the character added (a step `before` did not hold)
// kept with probability min(2 × control, 1), one keep stream per hit. When hits
// were added and none stayed, `before` comes back whole.
Pattern keepCharacterHits(const Pattern& before, Pattern after, const Character& character, const Controls* controls,
                          std::int64_t seed);

// Closed hats on every step whose offbeat weight satisfies `onStep` and that has
// no open hat, velocity around m0 on beats, m1 on half beats, m2 elsewhere (one
// gaussian per written hat); every other closed hat and the ride are cleared.
Pattern hatFigure(const Pattern& pattern, Pcg32& stream, const std::function<bool(double)>& onStep, double m0,
                  double m1, double m2);

// The twelve character transforms.
Pattern charHats16(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charHats8(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charHatsUpbeat(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charRide(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charPedal(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charKickPush(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charGhosts(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charClap(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charTambourine(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charTomAccent(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charSnarePickup(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);
Pattern charOpenLift(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes);

} // namespace rv
