/*
 * Builds three kinds of fill bar from a drawn bar. A build raises note density and velocity across
 * several bars by a weighted schedule, a drop thins the groove and may add an ending, and a stop
 * clears the end of the bar for a break with a stop hit and a pickup. Every choice and velocity
 * comes from Pcg32 streams: buildFill takes its choices from planStream and its note noise from
 * fillStream, and the other two draw everything from fillStream, so the order of draws fixes the
 * result for a seed. Each returns a FillResult with the kind, the pattern, the step where the fill
 * starts and a key from fillKey.
 */
#include "generator/BuildFills.h"

#include "model/Rounding.h"

#include <algorithm>
#include <stdexcept>

namespace rv {

// Lanes emptied over the whole bar before the build writes its notes; hats and ride are left to
// the hats choice on the last bar.
const std::vector<std::string> buildClearLanes{"snare", "clap", "rim", "perc", "tom_high", "tom_mid", "tom_low"};
const std::vector<std::string> hatRideLanes{"hat_closed", "hat_pedal", "hat_open", "ride"};

// Each stage is {position, level}: a quarter takes the level of the first stage whose position
// exceeds the quarter's place in the build, or the last stage's level. Level -1 is triplets and
// level 3 doubles the strokes.
const std::vector<BuildSchedule> buildVariants{
    {"doubling", {{0.25, 0}, {0.5, 1}, {0.75, 2}, {1.0, 3}}},
    {"eighths", {{0.5, 1}, {0.75, 2}, {1.0, 3}}},
    {"late", {{0.5, 0}, {0.75, 1}, {0.875, 2}, {1.0, 3}}},
    {"triplets", {{0.25, 0}, {0.5, 1}, {0.75, -1}, {0.875, 2}, {1.0, 3}}},
};
// Names must match buildVariants, or buildFill throws; triplets is removed when a quarter is not 4
// steps.
const WeightedNames buildVariantWeights{{"doubling", 0.4}, {"eighths", 0.25}, {"late", 0.15}, {"triplets", 0.2}};

namespace {

// Backbeat keeps snare, clap, rim and toms; hats-only clears every lane listed next and keeps hats
// and ride.
const std::vector<std::string> backbeatDropLanes{"kick", "perc", "ride", "hat_closed", "hat_pedal", "hat_open"};
const std::vector<std::string> hatsOnlyDropLanes{"kick", "snare",    "clap",    "rim",
                                                 "perc", "tom_high", "tom_mid", "tom_low"};

// A fill note: chance 1, every bar, no stroke levels.
Hit fillHit(int velocity, double offset = 0.0, int strokes = 1)
{
    return Hit(velocity, offset, strokes, 1.0, 1, 1, {});
}

// Hi-hats and ride kept on the quarter notes only.
Pattern hatsOnQuarters(Pattern pattern, int stepsPerQuarter)
{
    for (const auto& lane : hatRideLanes)
    {
        LaneSteps steps = pattern.stepsOf(lane);
        bool changed = false;
        // With 4 steps a quarter, steps 0, 4, 8 and 12 keep their hits and every other hit is
        // removed.
        for (std::size_t step = 0; step < steps.size(); ++step)
            if (step % static_cast<std::size_t>(stepsPerQuarter) != 0 && steps[step])
            {
                steps.set(step, std::nullopt);
                changed = true;
            }
        // A lane is rebuilt only when a hit was removed.
        if (changed)
            pattern = pattern.withLane(lane, std::move(steps));
    }
    return pattern;
}

// Empty when the settings have no "voices", which gives every tom choice zero weight.
std::vector<std::string> fillToms(const Json& settings)
{
    const Json* voices = settings.find("voices");
    return voices == nullptr ? std::vector<std::string>{} : tomsAmong(readStringArray(*voices));
}

struct BuildNote
{
    int offset;        // step within the quarter
    double timeOffset; // fraction of a step
    int strokes;
};

// Notes of one quarter at the given level; length can be shorter than stepsPerQuarter for the last
// quarter of an odd bar, and the loop stops there.
std::vector<BuildNote> buildNotes(int level, int quarterLength, int stepsPerQuarter)
{
    // Steps 0, 1 + 1/3 and 3 - 1/3 put notes at 0, 4/3 and 8/3 steps, a third of the quarter
    // apart.
    if (level == -1 && quarterLength == 4)
        return {{0, 0.0, 1}, {1, 1.0 / 3.0, 1}, {3, -1.0 / 3.0, 1}};
    // Levels 0..2 halve the spacing each time; level 3 (and triplets in a
    // quarter that is not 4 steps long) plays every fourth of a quarter.
    const int shift = level >= 0 && level < 3 ? level : 2;
    // With 4 steps a quarter: level 0 gives spacing 4 (one note), level 1 gives 2, levels 2 and 3
    // give 1.
    const int spacing = std::max(stepsPerQuarter >> shift, 1);
    const int strokes = level == 3 ? 2 : 1;
    std::vector<BuildNote> notes;
    for (int offset = 0; offset < quarterLength; offset += spacing)
        notes.push_back({offset, 0.0, strokes});
    return notes;
}

} // namespace

// Linear from vel_start (75) at x = 0 to vel_end (120) at x = 1, plus add, then scaled by
// intensity: x = 0.5 with no noise gives 97.5. Each call draws one gaussian, so every call moves
// the stream.
int rampVelocity(double x, const Json& settings, Pcg32& stream, double humanize, double intensity, double add)
{
    const double velStart = settingNumber(settings, "vel_start", 75.0);
    const double velEnd = settingNumber(settings, "vel_end", 120.0);
    const double noise = stream.gaussian(0.0, 8.0 * humanize);
    return velocityFromDouble((noise + (velEnd - velStart) * x + velStart + add) * intensity);
}

// Clears the bar's snare-like lanes, applies the plan's hats and kick choices, then writes the
// notes of each quarter at the schedule's level with velocity ramping across the whole build.
FillResult buildFill(const Pattern& bar, int barIndex, int barCount, Pcg32& fillStream, Pcg32& planStream,
                     const Json& settings, double humanize, double intensity)
{
    const int n = bar.meter.stepsPerBar();
    const int q = bar.meter.stepsPerQuarter;
    const Json* voiceList = settings.find("voices");
    const std::vector<std::string> voices = voiceList != nullptr ? readStringArray(*voiceList)
                                                                 : std::vector<std::string>{"snare", "kick"};
    const std::vector<std::string> toms = tomsAmong(voices);
    const bool hasKick = contains(voices, "kick");

    // The plan: every draw from the plan stream, in this order.
    WeightedNames schedules = buildVariantWeights;
    // Level -1 makes triplets only in a 4-step quarter.
    if (q != 4)
        std::erase_if(schedules, [](const auto& entry) { return entry.first == "triplets"; });
    const std::string schedule = pickWeightedName(planStream, schedules);
    const std::string voice = pickWeightedName(planStream, {{"snare", 0.5},
                                                            {"snare_clap", contains(voices, "clap") ? 0.2 : 0.0},
                                                            {"toms_end", toms.empty() ? 0.0 : 0.2},
                                                            {"kick_double", hasKick ? 0.15 : 0.0}});
    const std::string kick = pickWeightedName(planStream, {{"keep", 0.65}, {"four", hasKick ? 0.35 : 0.0}});
    const std::string hats = pickWeightedName(planStream, {{"cut", 0.6}, {"keep", 0.2}, {"quarters", 0.2}});
    const std::string tail = pickWeightedName(planStream, {{"none", 0.6}, {"eighth", 0.25}, {"quarter", 0.15}});
    // A start velocity shared by the whole build, drawn last in the plan.
    const double velStart = settingNumber(settings, "build_vel_start", 50.0) + planStream.gaussian(0.0, 6.0);
    const double velEnd = settingNumber(settings, "vel_end", 120.0);

    const auto found = std::find_if(buildVariants.begin(), buildVariants.end(),
                                    [&](const BuildSchedule& entry) { return entry.name == schedule; });
    // Only reached when buildVariantWeights names a schedule that buildVariants lacks.
    if (found == buildVariants.end())
        throw std::logic_error("unknown build schedule");
    const std::vector<BuildStage>& stages = found->stages;

    const bool lastBar = barIndex == barCount - 1;
    Pattern pattern = bar.clearedSteps(0, n, buildClearLanes);
    if (lastBar && hats == "cut")
        pattern = pattern.clearedSteps(0, n, hatRideLanes);
    else if (lastBar && hats == "quarters")
        pattern = hatsOnQuarters(pattern, q);
    // Four-on-the-floor: kick lane replaced by one hit at the start of each quarter, velocity 105
    // times intensity.
    if (kick == "four")
    {
        pattern = pattern.clearedLane("kick");
        std::vector<CellWrite> kicks;
        for (int step = 0; step < n; step += q)
            kicks.push_back(CellWrite{"kick", step, fillHit(velocityFromDouble(105.0 * intensity))});
        pattern = pattern.withHits(kicks);
    }

    // Steps left silent at the end of the last bar only: an eighth with 4 steps a quarter is 2,
    // skipping steps 14 and 15 of 16.
    int tailSteps = 0;
    if (tail == "eighth")
        tailSteps = q / 2 >= 2 ? q / 2 : 1;
    else if (tail == "quarter")
        tailSteps = q;
    if (!lastBar)
        tailSteps = 0;

    // Rounded up, so a partial last quarter still counts.
    const int quartersPerBar = (n + q - 1) / q;
    const int totalQuarters = quartersPerBar * barCount;
    std::vector<CellWrite> writes;
    for (int k = 0; k < quartersPerBar; ++k)
    {
        const int start = k * q;
        const int length = std::min(n - start, q);
        const int global = barIndex * quartersPerBar + k;
        const double place = static_cast<double>(global) / totalQuarters;
        // Doubling over 2 bars of 4 quarters: global quarters 0–1 (place 0, 0.125) take level 0,
        // 2–3 level 1, 4–5 level 2, 6–7 level 3.
        int level = stages.back().level;
        for (const auto& stage : stages)
            if (stage.position > place)
            {
                level = stage.level;
                break;
            }

        for (const auto& note : buildNotes(level, length, q))
        {
            const int step = start + note.offset;
            if (step >= n - tailSteps)
                continue;
            // Noise of the velocity, then of the timing, from the bar's own stream.
            const double noise = fillStream.gaussian(0.0, 6.0 * humanize);
            // The ramp follows the note's exact place in the build, step offset included; quarter
            // downbeats get 6 more.
            double loudness = noise
                              + (velEnd - velStart) * ((static_cast<double>(note.offset) / q + global) / totalQuarters)
                              + velStart;
            if (note.offset == 0)
                loudness = loudness + 6.0;
            const int velocity = velocityFromDouble(loudness * intensity);
            // Timing noise is added to the triplet shift before quantising; skipped tail notes
            // draw nothing from the stream.
            const double offset = quantiseOffset(fillStream.gaussian(0.0, 0.03 * humanize) + note.timeOffset);

            std::string lane = "snare";
            if (voice == "toms_end" && lastBar && start >= n - q)
            {
                // High to low across the last quarter.
                const int count = static_cast<int>(toms.size());
                // Three toms over a 4-step quarter: offsets 0, 1, 2, 3 give tom indexes 0, 0, 1,
                // 2.
                lane = toms[static_cast<std::size_t>(std::min(count * note.offset / length, count - 1))];
            }
            writes.push_back(CellWrite{lane, step, fillHit(velocity, offset, note.strokes)});
            if (voice == "snare_clap" && note.offset == 0)
                writes.push_back(CellWrite{"clap", step, fillHit(velocity, offset)});
            // Kick doubles every note of the last bar, 8 softer.
            if (voice == "kick_double" && lastBar)
                writes.push_back(CellWrite{"kick", step, fillHit(velocityFromDouble(velocity - 8), offset)});
        }
    }
    pattern = pattern.withHits(writes);
    // Start step 0: the build covers the whole bar.
    std::string key = fillKey(pattern, 0, "build");
    return FillResult{"build", std::move(pattern), 0, std::move(key)};
}

// Picks a thinning of the bar, then an ending rising along rampVelocity over its last steps.
FillResult dropFill(const Pattern& bar, Pcg32& fillStream, const Json& settings, double humanize, double intensity)
{
    const int n = bar.meter.stepsPerBar();
    const int q = bar.meter.stepsPerQuarter;
    const std::vector<std::string> toms = fillToms(settings);
    const auto ramp = [&](double x) { return rampVelocity(x, settings, fillStream, humanize, intensity); };

    const std::string variant = pickWeightedName(
        fillStream, {{"backbeat", 0.4}, {"no_kick", 0.25}, {"hats_only", 0.15}, {"half_time", 0.2}});
    Pattern pattern = bar;
    if (variant == "backbeat")
        pattern = pattern.clearedSteps(0, n, backbeatDropLanes);
    else if (variant == "no_kick")
        pattern = pattern.clearedLane("kick");
    else
    {
        pattern = pattern.clearedSteps(0, n, hatsOnlyDropLanes);
        if (variant == "half_time")
        {
            // The snare step: 8 in a 16-step bar of 4-step quarters, 4 in a 12-step bar.
            pattern = hatsOnQuarters(pattern, q);
            // The snare on the quarter at or before the middle of the bar.
            const int half = n / 2 - (n / 2) % q;
            // Kick's ramp draw comes before the snare's.
            const int kickVelocity = ramp(0.9);
            pattern = pattern.withHit("kick", 0, fillHit(kickVelocity));
            const int snareVelocity = ramp(0.9);
            pattern = pattern.withHit("snare", half, fillHit(snareVelocity));
        }
    }

    // Roll needs more than one step a quarter; toms need toms among the voices.
    const std::string ending = pickWeightedName(fillStream, {{"none", 0.35},
                                                             {"snare", 0.3},
                                                             {"roll", q > 1 ? 0.15 : 0.0},
                                                             {"toms", toms.empty() ? 0.0 : 0.1},
                                                             {"kick", 0.1}});
    if (ending == "snare")
    {
        // One hit on the last step, or two on the last two at ramp 0.5 then 1.0.
        const int count = static_cast<int>(fillStream.uniformInt(1, 2));
        for (int j = 1; j <= count; ++j)
        {
            const int velocity = ramp(static_cast<double>(j) / count);
            pattern = pattern.withHit("snare", n - count - 1 + j, fillHit(velocity));
        }
    }
    else if (ending != "none")
    {
        // Rising to the full ramp on the last step.
        const int count = std::min(n, q);
        const int tomCount = static_cast<int>(toms.size());
        for (int j = 1; j <= count; ++j)
        {
            // With 4 steps a quarter: ramp 0.625, 0.75, 0.875, 1.0 on the last four steps.
            const int velocity = ramp(0.5 + 0.5 * j / count);
            // Toms spread from first to last: two toms over four steps give indexes 0, 0, 1, 1.
            std::string lane = ending == "roll" ? "snare" : "kick";
            if (ending == "toms")
                lane = toms[static_cast<std::size_t>(std::min((j - 1) * tomCount / count, tomCount - 1))];
            pattern = pattern.withHit(lane, n - count - 1 + j, fillHit(velocity));
        }
    }
    std::string key = fillKey(pattern, 0, "drop");
    return FillResult{"drop", std::move(pattern), 0, std::move(key)};
}

// Clears the bar from the break's first step to its end, places a stop hit on that step and a
// pickup just before the bar ends.
FillResult stopFill(const Pattern& bar, Pcg32& fillStream, const Json& settings, double humanize, double intensity)
{
    const int n = bar.meter.stepsPerBar();
    const int q = bar.meter.stepsPerQuarter;
    const std::vector<std::string> toms = fillToms(settings);
    const auto ramp = [&](double x, double add = 0.0) {
        return rampVelocity(x, settings, fillStream, humanize, intensity, add);
    };

    const std::string breakLength = pickWeightedName(fillStream, {{"eighth", q >= 2 ? 0.15 : 0.0},
                                                                  {"quarter", 0.5},
                                                                  {"half", 0.35}});
    // Half a quarter, one or two quarters: a half break in a 16-step bar of 4-step quarters is 8
    // steps, starting at step 8.
    int length = breakLength == "eighth" ? q / 2 : breakLength == "quarter" ? q : 2 * q;
    // The downbeat always stays.
    length = std::min(length, n - 1);
    const int first = n - length;

    Pattern pattern = bar;
    // One time in four the hats and ride keep playing through the break; the draw is made either
    // way.
    if (fillStream.uniform() < 0.25)
    {
        std::vector<std::string> silenced;
        for (const auto& lane : bar.laneNames())
            if (!contains(hatRideLanes, lane))
                silenced.push_back(lane);
        pattern = pattern.clearedSteps(first, n, silenced);
    }
    else
        pattern = pattern.clearedSteps(first, n);

    const std::string stopHit = pickWeightedName(
        fillStream, {{"kick_snare", 0.45}, {"with_tom", toms.empty() ? 0.0 : 0.15}, {"kick", 0.1}, {"none", 0.3}});
    // Drawn whatever the stop hit is, so the pickup's draws never depend on it.
    const int stopVelocity = ramp(1.0, 4.0);
    // A bar of one step has no room for a break: its only step stays as it was.
    if (first < n && stopHit != "none")
    {
        // Every stop hit but none has a kick.
        pattern = pattern.withHit("kick", first, fillHit(stopVelocity));
        if (stopHit == "kick_snare" || stopHit == "with_tom")
            pattern = pattern.withHit("snare", first, fillHit(stopVelocity));
        if (stopHit == "with_tom")
            pattern = pattern.withHit(toms.back(), first, fillHit(stopVelocity));
    }

    // Weights keep each pickup inside the break: two or three hits need at least 4 break steps.
    const std::string pickup = pickWeightedName(fillStream, {{"none", 0.35},
                                                             {"snare", 0.25},
                                                             {"snare2", length >= 4 ? 0.15 : 0.0},
                                                             {"toms", !toms.empty() && length >= 4 ? 0.15 : 0.0},
                                                             {"eighth", length >= q && q >= 2 ? 0.1 : 0.0}});
    // With a one-step break, step n - 1 holds the stop hit, so no pickup is written and no ramp is
    // drawn.
    if (pickup == "snare" && length > 1)
        pattern = pattern.withHit("snare", n - 1, fillHit(ramp(0.8)));
    else if (pickup == "snare2")
    {
        const int before = ramp(0.7);
        pattern = pattern.withHit("snare", n - 2, fillHit(before));
        const int last = ramp(0.85);
        pattern = pattern.withHit("snare", n - 1, fillHit(last));
    }
    else if (pickup == "toms")
    {
        const int tomCount = static_cast<int>(toms.size());
        for (int i = 0; i < 3; ++i)
        {
            const int velocity = ramp(0.6 + 0.15 * i);
            // Three hits across the toms: two toms give indexes 0, 0, 1.
            const auto& tom = toms[static_cast<std::size_t>(std::min(i * tomCount / 3, tomCount - 1))];
            pattern = pattern.withHit(tom, n - 3 + i, fillHit(velocity));
        }
    }
    else if (pickup == "eighth")
    {
        const int velocity = ramp(0.9);
        // Half a quarter before the bar's end: step 14 of 16 with 4 steps a quarter.
        const int back = q / 2 >= 2 ? q / 2 : 1;
        pattern = pattern.withHit("kick", n - back, fillHit(velocity));
        pattern = pattern.withHit("snare", n - back, fillHit(velocity));
    }
    // The key and the result carry the break's first step as the fill's start.
    std::string key = fillKey(pattern, first, "stop");
    return FillResult{"stop", std::move(pattern), first, std::move(key)};
}

} // namespace rv
