/*
 * Reshapes one-bar patterns: energy rules that thin hats or move them to a cymbal, and a weighted
 * table of random variations. Every function returns a new Pattern built with withHit, withLane or
 * clearedLane and leaves its input untouched. applyVariations draws a count, then picks a
 * variation by weight and applies it to the running result, so each one sees the changes of those
 * before it. All randomness comes from the one Pcg32 stream passed in, and each transform draws in
 * a fixed order. Steps are classed by offbeatWeight: 0 is treated as a beat and 0.5 as a half
 * beat.
 */
#include "generator/Variations.h"

#include "generator/MotifGenerator.h"
#include "model/Rounding.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace rv {

namespace {

using Steps = std::vector<std::optional<Hit>>;

const std::string kick = "kick";
const std::string snare = "snare";
const std::string perc = "perc";
const std::string hatClosed = "hat_closed";
const std::string hatOpen = "hat_open";
const std::string ride = "ride";
const std::string ghostsVariation = "ghosts";

// The hit of a step that may lie outside the bar: none there.
std::optional<Hit> hitInBar(const Pattern& pattern, const std::string& lane, int step)
{
    // Steps before 0 or at or past stepsPerBar read as empty, so callers can probe step - 1 and
    // step + 1 at the bar edges without checking bounds.
    if (step < 0 || step >= pattern.meter.stepsPerBar())
        return std::nullopt;
    return pattern.hit(lane, step);
}

// One element of a non-empty list, drawn uniformly with one output.
int pickStep(Pcg32& stream, const std::vector<int>& steps)
{
    // The upper bound is size - 1, inclusive, so every element can be drawn; callers return early
    // on an empty list before calling.
    const auto index = stream.uniformInt(0, static_cast<std::int64_t>(steps.size()) - 1);
    return steps[static_cast<std::size_t>(index)];
}

// A lane key drawn uniformly from a fixed list with one output.
template <std::size_t N>
const std::string& pickLane(Pcg32& stream, const std::array<const std::string*, N>& keys)
{
    const auto index = stream.uniformInt(0, static_cast<std::int64_t>(N) - 1);
    return *keys[static_cast<std::size_t>(index)];
}

// The lane spec's probability at a step; a step the list does not cover counts as 0.
double probAt(const LaneSpec& spec, int step)
{
    // An empty prob list means "none", so every step reads 0: movableSteps then treats every hit
    // as movable, and varMoveKick finds no target.
    if (step < 0 || static_cast<std::size_t>(step) >= spec.prob.size())
        return 0.0;
    return spec.prob[static_cast<std::size_t>(step)];
}

} // namespace

Hit plainHit(int velocity, double offset)
{
    return Hit(velocity, offset, 1, 1.0, 1, 1, {});
}

const std::vector<Variation>& variationTable()
{
    // Weights are relative: without style weights they sum to 7.0, so move_kick takes about 2/7 of
    // the picks. The candidate list follows this order, so reordering rows changes which variation
    // a given draw selects.
    static const std::vector<Variation> table{
        {"move_kick", 2.0, varMoveKick}, {"double_kick", 1.0, varDoubleKick}, {"shift", 1.0, varShift},
        {"remove", 0.8, varRemove},      {"open_hat", 1.5, varOpenHat},       {"ghosts", 0.7, varGhosts},
    };
    return table;
}

Pattern applyEnergy(const Pattern& pattern, double energy, const Json& energySettings)
{
    // Both bounds are read before either is compared, so a bad "high" is
    // reported even for a quiet section.
    const double low = energySettings.at("low").asDouble();
    const double high = energySettings.at("high").asDouble();
    // With low 0.4: energy 0.15 (below 0.2) keeps only beats, energy 0.3 keeps beats and half
    // beats. These early returns mean the high branch is reached only at or above low.
    if (energy < low * 0.5)
        return thinHats(pattern, 2);
    if (energy < low)
        return thinHats(pattern, 1);
    if (energy >= high)
    {
        // An absent "high_cymbal" means the ride; any value other than the two handled leaves the
        // pattern unchanged.
        const std::string cymbal = energySettings.get("high_cymbal", Json("ride")).asString();
        if (cymbal == "ride")
            return hatsToRide(pattern);
        if (cymbal == "hat_open_offbeats")
            return openHatOffbeats(pattern);
    }
    return pattern;
}

Pattern thinHats(const Pattern& pattern, int level)
{
    const TimeSignature& meter = pattern.meter;
    const LaneSteps closed = pattern.stepsOf(hatClosed);
    const LaneSteps open = pattern.stepsOf(hatOpen);
    // The limit is compared with <: limit 0.5 keeps only weight-0 steps (beats), limit 1.0 keeps
    // beats and half beats.
    const double limit = level > 1 ? 0.5 : 1.0;
    Steps kept(closed.size());
    for (std::size_t j = 0; j < closed.size(); ++j)
    {
        std::optional<Hit> source = closed[j];
        // An open hat fills in only where there is no closed hat; the open lane is read with the
        // closed lane's indices, so both must have the same length.
        if (!source && open[j])
            source = plainHit(velocityFromDouble(open[j]->velocity - 8.0), open[j]->offset);
        if (source && offbeatWeight(meter, static_cast<int>(j)) < limit)
            kept[j] = source;
    }
    // Clearing the open lane after the merge drops every open hat, including those on steps that
    // thinning removed.
    return pattern.withLane(hatClosed, kept).clearedLane(hatOpen);
}

Pattern hatsToRide(const Pattern& pattern)
{
    const TimeSignature& meter = pattern.meter;
    Steps rideSteps = pattern.laneSteps(ride);
    // Closed hats first, so an open hat on the same step wins.
    for (const std::string* lane : {&hatClosed, &hatOpen})
    {
        const LaneSteps hats = pattern.stepsOf(*lane);
        for (std::size_t i = 0; i < hats.size(); ++i)
        {
            if (!hats[i])
                continue;
            const double weight = offbeatWeight(meter, static_cast<int>(i));
            if (weight >= 1.0)
                continue;
            // Beats gain 12 and half beats 4: a hat at 90 on a beat becomes a ride at 102. A ride
            // hit already on that step is overwritten; ride hits on other steps stay.
            const double lift = weight == 0.0 ? 12.0 : 4.0;
            rideSteps[i] = plainHit(velocityFromDouble(hats[i]->velocity + lift), hats[i]->offset);
        }
    }
    return pattern.clearedLane(hatClosed).clearedLane(hatOpen).withLane(ride, rideSteps);
}

Pattern openHatOffbeats(const Pattern& pattern)
{
    const TimeSignature& meter = pattern.meter;
    Steps closed = pattern.laneSteps(hatClosed);
    Steps open = pattern.laneSteps(hatOpen);
    for (std::size_t i = 0; i < closed.size(); ++i)
    {
        if (offbeatWeight(meter, static_cast<int>(i)) != 0.5)
            continue;
        // The hat on the step decides velocity and offset, closed before open; with neither, 85 is
        // used, giving 93 after the lift below.
        const Hit source = closed[i] ? *closed[i] : open[i] ? *open[i] : plainHit(85);
        closed[i].reset();
        // Only half-beat steps change; hats on every other step stay as they were.
        open[i] = plainHit(velocityFromDouble(source.velocity + 8.0), source.offset);
    }
    return pattern.withLane(hatClosed, closed).withLane(hatOpen, open);
}

TransformResult applyVariations(Pattern pattern, Pcg32& stream, double amount, const LaneSpecs& lanes,
                                const StyleWeights* weights, const Controls* controls)
{
    // Like the motif's ghost notes, the variation's sound only while Ghost
    // notes is above 0.
    const bool ghostsSilent = controls != nullptr && !(controlValue(*controls, "ghosts") > 0.0);

    const double u = stream.uniform();
    // u 0.4 and amount 0.5 give 1.9, so one variation; amount 0 gives u alone and none unless u
    // reaches 1; amount 1 gives 3.4, so three.
    const double wanted = u + 3.0 * amount;
    // Truncated toward zero; an amount outside the controls' range (or not a
    // number) must not turn into an undefined conversion.
    int count = 0;
    // A NaN fails both comparisons and leaves the count at 0.
    if (wanted >= static_cast<double>(INT_MAX))
        count = INT_MAX;
    else if (wanted >= 1.0)
        count = static_cast<int>(wanted);

    const bool useStyle = weights != nullptr && !weights->empty();
    std::vector<const Variation*> candidates;
    std::vector<double> candidateWeights;
    for (const Variation& row : variationTable())
    {
        // A listed style weight multiplies the table weight, e.g. "remove" 2.5 gives 0.8 × 2.5 =
        // 2.0; a listed 0 or negative weight drops the row from the draw.
        double w = row.weight;
        if (useStyle)
            if (const double* styleWeight = lookupValue(*weights, row.name))
                w = *styleWeight * w;
        if (w > 0.0)
        {
            candidates.push_back(&row);
            candidateWeights.push_back(w);
        }
    }

    TransformResult result{std::move(pattern), {}};
    // With every row dropped, no variation draws happen; only the count draw was used.
    if (candidates.empty())
        return result;
    for (int n = 0; n < count; ++n)
    {
        const Variation& chosen = *candidates[stream.weightedIndex(candidateWeights)];
        // The transform runs before the ghosts check, so a silenced "ghosts" still uses up its
        // stream draws and the following variations draw unchanged.
        Pattern changed = chosen.transform(result.pattern, stream, lanes);
        if (ghostsSilent && chosen.name == ghostsVariation)
            continue;
        result.pattern = std::move(changed);
        result.names.push_back(chosen.name);
    }
    return result;
}

Pattern varMoveKick(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)
{
    const std::vector<int> movable = movableSteps(pattern, lanes, kick);
    const LaneSpec* spec = findLaneSpec(lanes, kick);
    if (movable.empty() || spec == nullptr)
        return pattern;
    const int from = pickStep(stream, movable);
    // Two quarters either way: at 4 steps per quarter, a kick may move at most 8 steps.
    const int reach = 2 * pattern.meter.stepsPerQuarter;
    const LaneSteps kicks = pattern.stepsOf(kick);
    std::vector<int> targets;
    std::vector<double> targetWeights;
    for (int t = 0; t < static_cast<int>(kicks.size()); ++t)
    {
        if (kicks[static_cast<std::size_t>(t)] || probAt(*spec, t) <= 0.0 || std::abs(from - t) > reach)
            continue;
        targets.push_back(t);
        // The 0.05 keeps rarely played steps possible: a step at 0.3 weighs 0.35 against 0.95 for
        // one at 0.9. Steps at 0 were already skipped.
        targetWeights.push_back(probAt(*spec, t) + 0.05);
    }
    if (targets.empty())
        return pattern;
    const int to = targets[stream.weightedIndex(targetWeights)];
    const Hit moved = *kicks[static_cast<std::size_t>(from)];
    // The hit is cleared before it is placed; to always differs from from, because only empty
    // steps become targets.
    return pattern.withHit(kick, from, std::nullopt).withHit(kick, to, moved);
}

Pattern varDoubleKick(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    const std::vector<int> kicks = laneHitSteps(pattern, kick);
    if (kicks.empty())
        return pattern;
    // The copy is at 0.8 of the velocity, e.g. 100 gives 80, on the free neighbour found by
    // addNeighbourHit.
    return addNeighbourHit(pattern, kick, pickStep(stream, kicks), 0.8);
}

Pattern varShift(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)
{
    static const std::array<const std::string*, 3> choices{&kick, &snare, &perc};
    // The lane is drawn before movability is checked, so an empty lane still uses that draw and
    // leaves the pattern unchanged.
    const std::string& lane = pickLane(stream, choices);
    const std::vector<int> movable = movableSteps(pattern, lanes, lane);
    if (movable.empty())
        return pattern;
    const int step = pickStep(stream, movable);
    // The direction is drawn even when shiftHit then refuses (edge of the bar or occupied target),
    // so the draws are spent with no change.
    const int delta = stream.uniformInt(0, 1) == 0 ? -1 : 1;
    return shiftHit(pattern, lane, step, delta);
}

Pattern varRemove(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)
{
    static const std::array<const std::string*, 3> choices{&kick, &hatClosed, &perc};
    const std::string& lane = pickLane(stream, choices);
    const std::vector<int> movable = movableSteps(pattern, lanes, lane);
    if (movable.empty())
        return pattern;
    return pattern.withHit(lane, pickStep(stream, movable), std::nullopt);
}

Pattern varOpenHat(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    const TimeSignature& meter = pattern.meter;
    const LaneSteps closed = pattern.stepsOf(hatClosed);
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(closed.size()); ++i)
        if (closed[static_cast<std::size_t>(i)] && offbeatWeight(meter, i) == 0.5)
            candidates.push_back(i);
    if (candidates.empty())
        return pattern;
    // The last half beat of the bar opens most often: it leads into the next bar.
    const int step = stream.uniform() < 0.6 ? candidates.back() : pickStep(stream, candidates);
    return openHatAt(pattern, step);
}

Pattern varGhosts(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)
{
    const auto [mean, sd] = snareGhostVelocity(lanes);
    // Amount 0.5 gives each eligible step a 0.175 chance of a ghost note.
    return addGhostNotes(pattern, stream, 0.5, mean, sd, snare);
}

std::vector<int> laneHitSteps(const Pattern& pattern, const std::string& lane)
{
    const LaneSteps steps = pattern.stepsOf(lane);
    std::vector<int> result;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i])
            result.push_back(static_cast<int>(i));
    return result;
}

std::vector<int> movableSteps(const Pattern& pattern, const LaneSpecs& lanes, const std::string& lane)
{
    const LaneSpec* spec = findLaneSpec(lanes, lane);
    std::vector<int> result;
    for (int step : laneHitSteps(pattern, lane))
        // Hits the style almost always plays are part of the groove's identity.
        if (spec == nullptr || probAt(*spec, step) < 0.9)
            result.push_back(step);
    return result;
}

Pattern addNeighbourHit(const Pattern& pattern, const std::string& lane, int step, double factor)
{
    const std::optional<Hit> hit = hitInBar(pattern, lane, step);
    if (!hit)
        return pattern;
    const int bar = pattern.meter.stepsPerBar();
    for (int target : {step + 1, step - 1})
        if (target >= 0 && target < bar && !pattern.hit(lane, target))
            return pattern.withHit(lane, target, plainHit(velocityFromDouble(hit->velocity * factor), hit->offset));
    return pattern;
}

Pattern shiftHit(const Pattern& pattern, const std::string& lane, int step, int delta)
{
    const std::optional<Hit> hit = hitInBar(pattern, lane, step);
    const int target = step + delta;
    if (!hit || target < 0 || target >= pattern.meter.stepsPerBar() || pattern.hit(lane, target))
        return pattern;
    // The hit keeps its velocity and offset; only its step changes.
    return pattern.withHit(lane, step, std::nullopt).withHit(lane, target, *hit);
}

Pattern openHatAt(const Pattern& pattern, int step)
{
    const std::optional<Hit> closed = hitInBar(pattern, hatClosed, step);
    if (!closed)
        return pattern;
    // Velocity and offset carry over, with 8 added: a closed hat at 70 opens at 78.
    return pattern.withHit(hatClosed, step, std::nullopt)
        .withHit(hatOpen, step, plainHit(velocityFromDouble(closed->velocity + 8.0), closed->offset));
}

Pattern addGhostNotes(const Pattern& pattern, Pcg32& stream, double amount, double mean, double sd,
                      const std::string& lane)
{
    const TimeSignature& meter = pattern.meter;
    Steps steps = pattern.laneSteps(lane);
    const int n = static_cast<int>(steps.size());
    const auto loudAt = [&](int i) {
        // The index wraps: i = -1 reads step n - 1 and i = n reads step 0. With n = 0 the loop
        // never runs, so the modulo is never reached.
        const std::optional<Hit>& neighbour = steps[static_cast<std::size_t>(((i % n) + n) % n)];
        return neighbour && neighbour->velocity >= 60;
    };
    for (int i = 0; i < n; ++i)
    {
        // Both draws happen on every step so that one step's outcome never
        // shifts the numbers the later steps see.
        const double c = stream.uniform();
        const double g = stream.gaussian(mean, sd);
        if (steps[static_cast<std::size_t>(i)] || offbeatWeight(meter, i) == 0.0)
            continue;
        if (loudAt(i - 1) || loudAt(i + 1))
            continue;
        // Written as !(c < ...), so an amount that is not a number adds no ghosts.
        if (!(c < amount * 0.35))
            continue;
        // Capped at 49 before conversion: a draw of 55 gives 49. Since new ghosts stay below 60,
        // they never block later steps through loudAt.
        steps[static_cast<std::size_t>(i)] = plainHit(velocityFromDouble(std::min(g, 49.0)));
    }
    return pattern.withLane(lane, steps);
}

std::pair<double, double> snareGhostVelocity(const LaneSpecs& lanes)
{
    if (const LaneSpec* spec = findLaneSpec(lanes, snare))
        return {spec->ghostVelMean, spec->ghostVelSd};
    // Used when the lane specs have no snare entry.
    return {34.0, 5.0};
}

} // namespace rv
