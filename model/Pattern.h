#pragma once

#include "model/TimeSignature.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rv {

// The 13 drum lanes. The position of a key is its lane index: it orders the
// lanes of every pattern and enters draw keys elsewhere, so it never changes.
inline const std::vector<std::string> laneKeys{
    "kick",    "snare",   "rim",      "clap",  "hat_closed", "hat_pedal", "hat_open",
    "tom_low", "tom_mid", "tom_high", "crash", "ride",       "perc",
};

// Position of key in laneKeys, or 13 (laneKeys.size()) when it is not a lane key.
int laneIndex(std::string_view key);

// Whether list holds text (byte-equal).
bool contains(const std::vector<std::string>& list, std::string_view text);

// The strings of the lists, in order: concat({a, b}) or concat(a, b, c).
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> lists);
template <typename... Lists>
std::vector<std::string> concat(const std::vector<std::string>& first, const Lists&... rest)
{
    return concat({first, rest...});
}

// One played note of one step.
struct Hit
{
    int velocity;             // 1..127, the first stroke
    double offset = 0.0;      // fraction of a step, negative = early; not validated
    int repeat = 1;           // strokes 1..4; 2..4 is a ratchet spread over the step
    double chance = 1.0;      // 0.05..1, probability of playing in a pass
    int every = 1;            // cycle length in bars, 1..8
    int on = 1;               // bar of the cycle that plays, 1..every
    std::vector<int> levels;  // empty, or repeat - 1 levels in 1..400 (% of velocity)

    // Validates, in this order: "velocity out of range: V", "repeat out of
    // range: R", "chance out of range: C" (C as "%f"; NaN is out of range),
    // "cycle out of range: ON:EVERY", "stroke levels out of range for R
    // strokes". Throws std::invalid_argument. The offset is not checked.
    Hit(int velocity, double offset, int repeat = 1, double chance = 1.0, int every = 1, int on = 1,
        std::vector<int> levels = {});
    // A plain note; explicit so that a bare number never turns into a hit.
    explicit Hit(int velocity);

    // chance < 1 or every > 1.
    bool isConditional() const;

    // Velocity of stroke i (0-based). Stroke 0 is velocity; later strokes are
    // max(velocity - 8, 1) without levels, else levels[i - 1] percent of velocity
    // (halves to even) clamped to 1..127. A stroke beyond the levels uses the last level.
    int strokeVelocity(int i) const;

    // A copy with repeat = n (not validated). n <= 1 drops the levels; a hit
    // with levels gets exactly n - 1 (cut from the end, or the last repeated);
    // a hit without levels keeps none.
    Hit withRepeat(int n) const;

    bool operator==(const Hit&) const = default;
};

// The validating constructor for values as a document holds them (64-bit
// integers): values outside the int range are refused with the constructor's
// texts and numbers instead of being wrapped into range.
Hit checkedHit(std::int64_t velocity, double offset, std::int64_t repeat, double chance, std::int64_t every,
               std::int64_t on, const std::vector<std::int64_t>& levels);

// One drum lane of a bar: one optional hit per step.
struct Lane
{
    std::string name;
    std::vector<std::optional<Hit>> steps;

    bool operator==(const Lane&) const = default;
};

// One entry of Pattern::hits.
struct PlacedHit
{
    std::string lane;
    int step = 0;
    Hit hit;

    bool operator==(const PlacedHit&) const = default;
};

// One cell to set (a hit) or clear (none), for Pattern::withHits.
struct CellWrite
{
    std::string lane;
    int step = 0;
    std::optional<Hit> hit;
};

// A one-bar step grid. Every pattern built with lanes is normalised: lanes in
// lane order (known keys by index, then unknown names in byte order; equal
// keys keep their order), each exactly stepsPerBar long and holding at least
// one hit. Operations never change a pattern; they return normalised copies.
class Pattern
{
public:
    TimeSignature meter;
    std::vector<Lane> lanes;

    // 4/4 at 4 steps per quarter, no lanes.
    Pattern() = default;
    // That meter (not validated), no lanes.
    explicit Pattern(const TimeSignature& meter);
    // Sorts the lanes, checks every lane's length ("lane NAME: N steps,
    // expected M", std::invalid_argument; empty lanes too) and drops lanes
    // without a hit. The meter is not validated.
    Pattern(const TimeSignature& meter, std::vector<Lane>&& lanes);

    // Same meter fields and, lane by lane, the same name and the same steps.
    bool operator==(const Pattern&) const = default;

    // The hit at a step of the first lane with that name; a negative step counts
    // from the end of the bar. std::out_of_range "step out of range" unless
    // -stepsPerBar <= step < stepsPerBar (checked before the lane is looked up).
    std::optional<Hit> hit(const std::string& lane, int step) const;
    // The first lane with that name exists and holds a hit.
    bool hasHits(const std::string& lane) const;
    int hitCount() const;
    // Lane by lane in lane order, each lane in step order.
    std::vector<PlacedHit> hits() const;
    // A copy of the lane's steps, or stepsPerBar empty steps when it is absent.
    std::vector<std::optional<Hit>> laneSteps(const std::string& lane) const;
    std::vector<std::string> laneNames() const;

    // One step set or cleared; the step wraps modulo stepsPerBar (floor
    // modulo: -1 is the last step, stepsPerBar is step 0).
    Pattern withHit(const std::string& lane, int step, std::optional<Hit> hit) const;
    // The pattern withHit gives for each write in order, made in one copy, so
    // that filling a bar takes time in proportion to the bar and the writes
    // rather than to their product.
    Pattern withHits(const std::vector<CellWrite>& writes) const;
    // Every lane of that name gets the steps (a new lane is added when none
    // has it); "lane length mismatch" (std::invalid_argument) unless the
    // steps are stepsPerBar long.
    Pattern withLane(const std::string& lane, std::vector<std::optional<Hit>> steps) const;
    // Without that lane.
    Pattern clearedLane(const std::string& lane) const;
    // Steps from <= s < to emptied in every lane, or in the listed lanes only;
    // from below 0 counts as 0, to above stepsPerBar as stepsPerBar.
    Pattern clearedSteps(int from, int to) const;
    Pattern clearedSteps(int from, int to, const std::vector<std::string>& lanes) const;

    // The step of this pattern that plays at targetStep of a bar in the target
    // meter: the last quarter notes of both bars line up, the rest of the
    // target bar repeats this bar from its start.
    int sourceStep(const TimeSignature& target, int targetStep) const;
    // A copy in the target meter through the sourceStep map; a target step
    // that takes the same source step as the one before stays empty. The same
    // meter gives an unchanged copy.
    Pattern toMeter(const TimeSignature& target) const;

    // The number of bars after which the cycling hits repeat: the least common
    // multiple of their cycle lengths when below 25, else the longest cycle.
    // Defined with the clip builders (model/Clip.cpp).
    int loopBars() const;
};

// The strokes of a hit placed at a step of the pattern's bar: one (tick,
// velocity) pair per stroke, stroke i at baseTick + step * ticksPerStep +
// round(ticksPerStep * offset) + ticksPerStep * i / repeat. Throws "PPQ must
// be divisible by steps_per_quarter" when the meter's steps are not whole ticks.
std::vector<std::pair<int, int>> expandHit(const Pattern& pattern, int step, const Hit& hit, int baseTick);

} // namespace rv
