/*
 * Layers optional characters over a section's groove. Each character is a named transform of a
 * whole Pattern, grouped so that a section takes at most one per group. applyCharacters draws them
 * by weight from one stream and runs each on the pattern the earlier ones left. keepCharacterHits
 * then may thin the hits a character added, using streams keyed by seed, character, lane and step
 * rather than the shared stream. The transforms and the selection loop draw from the same stream,
 * so adding, removing or reordering a draw anywhere shifts every later choice and velocity.
 */
#include "generator/Characters.h"

#include "generator/MotifGenerator.h"
#include "model/Rounding.h"

#include <algorithm>
#include <map>
#include <optional>

namespace rv {

namespace {

using Steps = std::vector<std::optional<Hit>>;

const std::string kick = "kick";
const std::string snare = "snare";
const std::string clap = "clap";
const std::string perc = "perc";
const std::string hatClosed = "hat_closed";
const std::string hatPedal = "hat_pedal";
const std::string hatOpen = "hat_open";
const std::string ride = "ride";
const std::string tomLow = "tom_low";
const std::string tomMid = "tom_mid";

// A plain hit whose velocity is one gaussian draw.
Hit drawnHit(Pcg32& stream, double mean)
{
    // Standard deviation 4 around the mean, so a mean of 90 mostly lands within about 82..98
    // before velocityFromDouble turns it into a level.
    return plainHit(velocityFromDouble(stream.gaussian(mean, 4.0)));
}

} // namespace

const std::vector<Character>& characterTable()
{
    // Row order fixes the order candidates are weighed in, so reordering rows changes which
    // character a given draw selects. Four rows share group "hats" and three share "end", so at
    // most one of each set can be applied.
    static const std::vector<Character> table{
        {"hats_16", "hats", 1.0, charHats16},
        {"hats_8", "hats", 0.8, charHats8},
        {"hats_upbeat", "hats", 1.0, charHatsUpbeat},
        {"ride", "hats", 0.6, charRide},
        {"pedal", "pedal", 0.6, charPedal},
        {"kick_push", "kick", 1.2, charKickPush},
        {"ghosts", "snare", 0.9, charGhosts},
        {"clap", "clap", 0.7, charClap},
        {"tambourine", "perc", 1.0, charTambourine},
        {"tom_accent", "end", 0.7, charTomAccent},
        {"snare_pickup", "end", 0.7, charSnarePickup},
        {"open_lift", "end", 0.6, charOpenLift},
    };
    return table;
}

// The pointer refers into a function-local static map, so it stays valid after the call returns.
const std::string* characterKeepControl(const std::string& characterName)
{
    // Characters missing here (hats_8, hats_upbeat, ride, open_lift) only move
    // or swap what the groove already plays, so their hits always stay.
    static const std::map<std::string, std::string> keep{
        {"hats_16", "density"},    {"pedal", "density"},        {"tambourine", "density"},    {"clap", "density"},
        {"tom_accent", "density"}, {"snare_pickup", "density"}, {"kick_push", "syncopation"}, {"ghosts", "ghosts"},
    };
    const auto found = keep.find(characterName);
    return found == keep.end() ? nullptr : &found->second;
}

TransformResult applyCharacters(Pattern pattern, Pcg32& stream, const LaneSpecs& lanes, double variation,
                                const std::vector<std::string>& excluded, const Controls* controls, std::int64_t seed,
                                const StyleWeights* weights)
{
    // This draw is taken on every call, before any candidate is weighed, so the stream position of
    // the later draws does not depend on `variation`.
    const std::size_t target = stream.uniform() < variation ? 3 : 2;

    struct Candidate
    {
        const Character* character;
        double weight;
    };
    // With no style weights, or an empty set, the table weights are used unchanged.
    const bool useStyle = weights != nullptr && !weights->empty();
    std::vector<Candidate> candidates;
    for (const Character& row : characterTable())
    {
        // A style weight multiplies the table weight. For example, 0.5 × 1.2 for kick_push gives
        // 0.6; a style weight of 0 removes the character below.
        double w = row.weight;
        if (useStyle)
            if (const double* styleWeight = lookupValue(*weights, row.name))
                w = *styleWeight * w;
        if (w > 0.0 && !contains(excluded, row.name))
            candidates.push_back({&row, w});
    }

    TransformResult result{std::move(pattern), {}};
    std::vector<std::string> usedGroups;
    // Every pass erases one candidate, so the loop ends even when transforms keep changing
    // nothing.
    while (result.names.size() < target && !candidates.empty())
    {
        std::vector<std::size_t> eligible;
        std::vector<double> eligibleWeights;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (!contains(usedGroups, candidates[i].character->group))
            {
                eligible.push_back(i);
                eligibleWeights.push_back(candidates[i].weight);
            }
        if (eligible.empty())
            break;
        // weightedIndex returns a position in `eligible`, which is mapped back to the candidate's
        // position in `candidates`.
        const std::size_t picked = eligible[stream.weightedIndex(eligibleWeights)];
        const Character& chosen = *candidates[picked].character;
        // The candidate is erased before its transform runs, so a character that changed nothing
        // is never drawn again in this call.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(picked));

        // The transform sees the pattern as earlier characters left it, so for example clap copies
        // a snare lane that ghosts may already have filled.
        Pattern changed = chosen.transform(result.pattern, stream, lanes);
        // A character with nothing to change neither counts nor takes its group.
        if (changed == result.pattern)
            continue;
        // The comparison base is the pattern before this character, so only this character's
        // additions can be thinned.
        result.pattern = keepCharacterHits(result.pattern, std::move(changed), chosen, controls, seed);
        result.names.push_back(chosen.name);
        usedGroups.push_back(chosen.group);
    }
    return result;
}

Pattern keepCharacterHits(const Pattern& before, Pattern after, const Character& character, const Controls* controls,
                          std::int64_t seed)
{
    const std::string* control = characterKeepControl(character.name);
    if (control == nullptr || controls == nullptr)
        return after;
    // A control of 0.3 gives f = 0.6; any control of 0.5 or more gives f = 1 and returns every hit
    // untouched.
    const double f = std::min(2.0 * controlValue(*controls, *control), 1.0);
    if (f >= 1.0)
        return after;

    int added = 0;
    int kept = 0;
    std::vector<CellWrite> dropped;
    for (const Lane& lane : after.lanes)
    {
        const auto was = std::find_if(before.lanes.begin(), before.lanes.end(),
                                      [&](const Lane& old) { return old.name == lane.name; });
        for (std::size_t at = 0; at < lane.steps.size(); ++at)
        {
            // Hits on steps that already sounded were changed, not added.
            if (!lane.steps[at] || (was != before.lanes.end() && was->steps[at]))
                continue;
            ++added;
            // Each added hit has its own stream, so whether it stays does not
            // depend on how many other hits the character added.
            const int step = static_cast<int>(at);
            // The keep stream depends only on seed, character name, lane and step, so the same
            // seed keeps the same hits on every run.
            Pcg32 keep(static_cast<std::uint64_t>(seed), {"keep", character.name, lane.name, step});
            if (keep.uniform() < f)
                ++kept;
            else
                dropped.push_back(CellWrite{lane.name, step, std::nullopt});
        }
    }
    // Writing an empty cell removes the hit that was dropped.
    if (!dropped.empty())
        after = after.withHits(dropped);
    // A character whose additions all fell away leaves no half-done trace.
    if (added == 0 || kept > 0)
        return after;
    // Returning `before` also discards any hits the character moved or changed, not only the ones
    // it added.
    return before;
}

Pattern hatFigure(const Pattern& pattern, Pcg32& stream, const std::function<bool(double)>& onStep, double m0,
                  double m1, double m2)
{
    const TimeSignature& meter = pattern.meter;
    // The open-hat lane's length sets the figure's length, and steps with an open hat stay free of
    // closed hats.
    const LaneSteps open = pattern.stepsOf(hatOpen);
    Steps closed(open.size());
    for (std::size_t i = 0; i < open.size(); ++i)
    {
        const double w = offbeatWeight(meter, static_cast<int>(i));
        if (!onStep(w) || open[i])
            continue;
        // A gaussian draw is taken only for a written hat, so the number of draws depends on the
        // meter, onStep and the open hats.
        closed[i] = drawnHit(stream, w == 0.0 ? m0 : w == 0.5 ? m1 : m2);
    }
    // withLane replaces the whole closed-hat lane, so every closed hat the groove had is gone,
    // even on steps onStep rejects.
    return pattern.withLane(hatClosed, closed).clearedLane(ride);
}

Pattern charHats16(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    return hatFigure(
        pattern, stream, [](double) { return true; }, 90.0, 76.0, 58.0);
}

// Takes no draws from the stream.
Pattern charHats8(const Pattern& pattern, Pcg32&, const LaneSpecs&)
{
    return thinHats(pattern, 1).clearedLane(ride);
}

Pattern charHatsUpbeat(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    // Half the time the closed hats go and openHatOffbeats works on what remains; otherwise the
    // open hats go and closed hats are placed on half-beats only.
    if (stream.uniform() < 0.5)
        return openHatOffbeats(pattern.clearedLane(hatClosed)).clearedLane(ride);
    return hatFigure(
        pattern.clearedLane(hatOpen), stream, [](double w) { return w == 0.5; }, 0.0, 88.0, 0.0);
}

Pattern charRide(const Pattern& pattern, Pcg32&, const LaneSpecs&)
{
    // With neither hat lane sounding, the pattern comes back equal, and applyCharacters leaves the
    // "hats" group free.
    if (pattern.hasHits(hatClosed) || pattern.hasHits(hatOpen))
        return hatsToRide(pattern);
    return pattern;
}

Pattern charPedal(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    // Acts as a toggle: an existing pedal part is removed, which counts as a change.
    if (pattern.hasHits(hatPedal))
        return pattern.clearedLane(hatPedal);
    // Chooses beats (weight 0) or half-beats (weight 0.5) for the pedal, skipping steps with an
    // open hat.
    const double target = stream.uniform() < 0.5 ? 0.0 : 0.5;
    const TimeSignature& meter = pattern.meter;
    const LaneSteps open = pattern.stepsOf(hatOpen);
    Steps pedal(open.size());
    for (std::size_t i = 0; i < open.size(); ++i)
        if (offbeatWeight(meter, static_cast<int>(i)) == target && !open[i])
            pedal[i] = drawnHit(stream, 62.0);
    return pattern.withLane(hatPedal, pedal);
}

Pattern charKickPush(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    const int n = pattern.meter.stepsPerBar();
    const int q = pattern.meter.stepsPerQuarter;
    std::vector<int> beats;
    // Every quarter start except step 0. For 16 steps at 4 per quarter this gives 4, 8 and 12.
    for (int b = q; b < n; b += q)
        beats.push_back(b);
    if (beats.empty())
        return pattern;
    Pattern result = pattern;
    const int pushes = stream.uniform() < 0.5 ? 2 : 1;
    for (int push = 0; push < pushes; ++push)
    {
        // Two pushes may pick the same beat; the second then finds a kick already at t and adds
        // nothing.
        const int
            beat = beats[static_cast<std::size_t>(stream.uniformInt(0, static_cast<std::int64_t>(beats.size()) - 1))];
        const double c = stream.uniform();
        // With 4 steps per quarter, 60% of pushes land one step before the beat (beat 8 to step 7)
        // and the rest half a quarter before (step 6). Below 4 steps per quarter, every push lands
        // one step before.
        const int t = (c < 0.6 || q / 2 < 2) ? beat - 1 : beat - q / 2;
        // t - 1 may be -1: the bar's last step, which leads into step 0.
        if (!result.hit(kick, t) && !result.hit(kick, t - 1))
            result = result.withHit(kick, t, drawnHit(stream, 92.0));
    }
    return result;
}

Pattern charGhosts(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)
{
    const auto [mean, sd] = snareGhostVelocity(lanes);
    return addGhostNotes(pattern, stream, 1.0, mean, sd, snare);
}

Pattern charClap(const Pattern& pattern, Pcg32&, const LaneSpecs&)
{
    // Acts as a toggle: existing claps are cleared, which counts as a change.
    if (pattern.hasHits(clap))
        return pattern.clearedLane(clap);
    Steps claps = pattern.laneSteps(snare);
    for (std::optional<Hit>& step : claps)
        if (step)
            step = step->velocity >= 60 ? std::optional<Hit>(plainHit(velocityFromDouble(step->velocity - 8.0)))
                                        : std::nullopt;
    return pattern.withLane(clap, claps);
}

Pattern charTambourine(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    enum Mode
    {
        offbeats,
        sixteenths,
        backbeat
    };
    // The weights are read in enum order: offbeats 1.0, sixteenths 0.8, backbeat 0.6.
    const auto mode = static_cast<Mode>(stream.weightedIndex({1.0, 0.8, 0.6}));
    const TimeSignature& meter = pattern.meter;
    const LaneSteps snares = pattern.stepsOf(snare);
    Steps tambourine(snares.size());
    for (std::size_t i = 0; i < snares.size(); ++i)
    {
        const double w = offbeatWeight(meter, static_cast<int>(i));
        switch (mode)
        {
        case offbeats:
            if (w == 0.5)
                tambourine[i] = drawnHit(stream, 74.0);
            break;
        case sixteenths:
            if (w > 0.0)
                tambourine[i] = drawnHit(stream, w == 0.5 ? 70.0 : 52.0);
            break;
        case backbeat:
            if (snares[i] && snares[i]->velocity >= 60)
                tambourine[i] = drawnHit(stream, 80.0);
            break;
        }
    }
    // Replaces the whole perc lane, so any earlier percussion part is lost.
    return pattern.withLane(perc, tambourine);
}

Pattern charTomAccent(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    const int n = pattern.meter.stepsPerBar();
    const int q = pattern.meter.stepsPerQuarter;
    // Half a quarter before the bar's end, or the last step when a quarter has fewer than 4 steps.
    // For 16 steps at 4 per quarter, c = 14 and the mid tom may land on 13.
    const int c = n - (q / 2 < 2 ? 1 : q / 2);
    Pattern result = pattern.withHit(tomLow, c, drawnHit(stream, 98.0));
    if (stream.uniform() < 0.5 && c - 1 >= 0)
        result = result.withHit(tomMid, c - 1, drawnHit(stream, 90.0));
    // Hats are cleared at the low tom's step only, not at the mid tom's.
    return result.withHit(hatClosed, c, std::nullopt).withHit(hatOpen, c, std::nullopt);
}

Pattern charSnarePickup(const Pattern& pattern, Pcg32& stream, const LaneSpecs&)
{
    const int n = pattern.meter.stepsPerBar();
    Pattern result = pattern.withHit(snare, n - 1, drawnHit(stream, 72.0));
    // The uniform is drawn before the snare test, so it is consumed even when step n-2 already
    // holds a snare.
    if (stream.uniform() < 0.5 && !pattern.hit(snare, n - 2))
        result = result.withHit(snare, n - 2, drawnHit(stream, 58.0));
    return result;
}

Pattern charOpenLift(const Pattern& pattern, Pcg32& stream, const LaneSpecs& lanes)
{
    if (pattern.hasHits(hatClosed))
        return varOpenHat(pattern, stream, lanes);
    return pattern;
}

} // namespace rv
