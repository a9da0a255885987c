#include "generator/BuildFills.h"

#include "FillTestSupport.h"
#include "model/Rounding.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace rv {
namespace {

using test::busyBar;
using test::outputsBetween;
using test::stepsOf;

// The plan of a build as its plan stream gives it, replayed choice by choice
// from the tables, so tests can pick streams with a known plan.
struct BuildPlan
{
    std::string schedule, voice, kick, hats, tail;
    double velStart = 0.0;
};

BuildPlan predictBuildPlan(Pcg32 plan, int q, const std::vector<std::string>& voices)
{
    WeightedNames schedules = buildVariantWeights;
    if (q != 4)
        schedules.pop_back(); // "triplets"
    const bool toms = !tomsAmong(voices).empty();
    const bool kick = contains(voices, "kick");
    BuildPlan p;
    p.schedule = pickWeightedName(plan, schedules);
    p.voice = pickWeightedName(plan, {{"snare", 0.5},
                                      {"snare_clap", contains(voices, "clap") ? 0.2 : 0.0},
                                      {"toms_end", toms ? 0.2 : 0.0},
                                      {"kick_double", kick ? 0.15 : 0.0}});
    p.kick = pickWeightedName(plan, {{"keep", 0.65}, {"four", kick ? 0.35 : 0.0}});
    p.hats = pickWeightedName(plan, {{"cut", 0.6}, {"keep", 0.2}, {"quarters", 0.2}});
    p.tail = pickWeightedName(plan, {{"none", 0.6}, {"eighth", 0.25}, {"quarter", 0.15}});
    p.velStart = 50.0 + plan.gaussian(0.0, 6.0);
    return p;
}

Pcg32 planStreamWhere(int q, const std::vector<std::string>& voices, const std::function<bool(const BuildPlan&)>& wanted)
{
    for (std::uint64_t seed = 0; seed < 100000; ++seed)
    {
        Pcg32 plan(seed, {"fill plan"});
        if (wanted(predictBuildPlan(plan, q, voices)))
            return plan;
    }
    throw std::runtime_error("no plan stream found");
}

const Json fullVoices = parseJson(R"({"voices": ["snare", "clap", "tom_high", "tom_mid", "tom_low", "kick"]})");
const std::vector<std::string> fullVoiceList{"snare", "clap", "tom_high", "tom_mid", "tom_low", "kick"};

std::vector<int> strokesOf(const Pattern& p, const std::string& lane)
{
    std::vector<int> strokes;
    for (const auto& step : p.laneSteps(lane))
        if (step)
            strokes.push_back(step->repeat);
    return strokes;
}

// Guards the worked one-bar "doubling" build: a quarter, eighths, sixteenths,
// doubled sixteenths; the "quarter" tail leaves the last quarter empty. Each
// note takes 24 fill-stream outputs and the plan 17 plan-stream outputs.
TEST(BuildFill, OneBarDoublingBuild)
{
    const TimeSignature meter(4, 4, 4);
    const Pattern bar = busyBar(meter);
    for (const std::string tail : {"none", "quarter"})
    {
        Pcg32 plan = planStreamWhere(4, fullVoiceList, [&](const BuildPlan& p) {
            return p.schedule == "doubling" && p.voice == "snare" && p.kick == "keep" && p.hats == "keep"
                   && p.tail == tail;
        });
        const BuildPlan expected = predictBuildPlan(plan, 4, fullVoiceList);
        Pcg32 fill(1, {"fill"});
        const Pcg32 planBefore = plan, fillBefore = fill;
        const FillResult r = buildFill(bar, 0, 1, fill, plan, fullVoices, 0.0, 1.0);

        const bool cut = tail == "quarter";
        EXPECT_EQ(stepsOf(r.pattern, "snare"), cut ? "0,4,6,8,9,10,11" : "0,4,6,8,9,10,11,12,13,14,15");
        const std::vector<int> strokes = cut ? std::vector<int>(7, 1)
                                             : std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2};
        EXPECT_EQ(strokesOf(r.pattern, "snare"), strokes);
        for (const auto& lane : buildClearLanes)
        {
            if (lane != "snare")
            {
                EXPECT_FALSE(r.pattern.hasHits(lane)) << lane;
            }
        }
        EXPECT_EQ(r.pattern.laneSteps("kick"), bar.laneSteps("kick"));
        EXPECT_EQ(r.pattern.laneSteps("hat_closed"), bar.laneSteps("hat_closed"));
        EXPECT_EQ(outputsBetween(planBefore, plan), 5 + 12);
        EXPECT_EQ(outputsBetween(fillBefore, fill), 24 * (cut ? 7 : 11));

        // The ramp from S to 120 over the build, 6 louder on each quarter's first note.
        const double s = expected.velStart;
        EXPECT_EQ(r.pattern.hit("snare", 0)->velocity, velocityFromDouble((120 - s) * 0.0 + s + 6));
        EXPECT_EQ(r.pattern.hit("snare", 6)->velocity, velocityFromDouble((120 - s) * ((2.0 / 4 + 1) / 4) + s));
        EXPECT_EQ(r.pattern.hit("snare", 8)->velocity, velocityFromDouble((120 - s) * 0.5 + s + 6));
        EXPECT_EQ(r.type, "build");
        EXPECT_EQ(r.startStep, 0);
        EXPECT_EQ(r.key, fillKey(r.pattern, 0, "build"));
    }
}

// Guards the two-bar build: levels 0,0,1,1 | 2,2,3,3 across its quarters, the
// same plan in both bars, and tail, hat cut and doubled kicks only in the last
// bar while "four" kicks and the emptied snare lanes are in both.
TEST(BuildFill, TwoBarBuildSharesItsPlan)
{
    const TimeSignature meter(4, 4, 4);
    const Pattern bar = busyBar(meter);
    const Pcg32 plan = planStreamWhere(4, fullVoiceList, [](const BuildPlan& p) {
        return p.schedule == "doubling" && p.voice == "kick_double" && p.kick == "four" && p.hats == "cut"
               && p.tail == "eighth";
    });
    Pcg32 plan0 = plan, plan1 = plan;
    Pcg32 fill0(1, {"fill", 0}), fill1(1, {"fill", 1});
    const FillResult first = buildFill(bar, 0, 2, fill0, plan0, fullVoices, 0.3, 1.0);
    const FillResult second = buildFill(bar, 1, 2, fill1, plan1, fullVoices, 0.3, 1.0);

    EXPECT_EQ(stepsOf(first.pattern, "snare"), "0,4,8,10,12,14");
    EXPECT_EQ(stepsOf(first.pattern, "kick"), "0,4,8,12");
    EXPECT_EQ(stepsOf(first.pattern, "hat_closed"), stepsOf(bar, "hat_closed"));
    EXPECT_EQ(stepsOf(second.pattern, "snare"), "0,1,2,3,4,5,6,7,8,9,10,11,12,13");
    EXPECT_EQ(strokesOf(second.pattern, "snare"), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(stepsOf(second.pattern, "kick"), "0,1,2,3,4,5,6,7,8,9,10,11,12,13");
    for (const auto& lane : hatRideLanes)
        EXPECT_FALSE(second.pattern.hasHits(lane)) << lane;
    for (const auto& p : {first.pattern, second.pattern})
        for (const std::string lane : {"clap", "rim", "perc", "tom_high", "tom_mid", "tom_low"})
            EXPECT_FALSE(p.hasHits(lane)) << lane;
    // The four-on-the-floor kicks are 105 x intensity; the doubled ones 8 below the snare.
    EXPECT_EQ(first.pattern.hit("kick", 4)->velocity, 105);
    EXPECT_EQ(second.pattern.hit("kick", 5)->velocity, velocityFromDouble(second.pattern.hit("snare", 5)->velocity - 8));
}

// Guards the schedules' tables and the triplet exclusion: the layout of the
// notes follows the schedule that the plan stream picks from the weights in
// force ("triplets" only at 4 steps per quarter).
TEST(BuildFill, ScheduleLayoutsFollowTheDrawnSchedule)
{
    struct Layout
    {
        int q;
        std::string schedule;
        std::string snare;
        std::vector<int> doubled; // steps of two strokes
    };
    const std::vector<Layout> layouts{
        {4, "doubling", "0,4,6,8,9,10,11,12,13,14,15", {12, 13, 14, 15}},
        {4, "eighths", "0,2,4,6,8,9,10,11,12,13,14,15", {12, 13, 14, 15}},
        {4, "late", "0,4,8,10,12,13,14,15", {}},
        {4, "triplets", "0,4,6,8,9,11,12,13,14,15", {}},
        {6, "doubling", "0,6,9,12,13,14,15,16,17,18,19,20,21,22,23", {18, 19, 20, 21, 22, 23}},
        {6, "eighths", "0,3,6,9,12,13,14,15,16,17,18,19,20,21,22,23", {18, 19, 20, 21, 22, 23}},
        {6, "late", "0,6,12,15,18,19,20,21,22,23", {}},
    };
    std::set<std::string> seen6;
    const std::map<int, Pattern> bars{{4, busyBar(TimeSignature(4, 4, 4))}, {6, busyBar(TimeSignature(4, 4, 6))}};
    for (std::uint64_t seed = 0; seed < 300; ++seed)
        for (const int q : {4, 6})
        {
            const Pattern& bar = bars.at(q);
            Pcg32 plan(seed, {"plan"});
            const BuildPlan p = predictBuildPlan(plan, q, fullVoiceList);
            if (p.tail != "none" || p.voice == "toms_end")
                continue;
            Pcg32 fill(seed, {"fill"});
            const FillResult r = buildFill(bar, 0, 1, fill, plan, fullVoices, 0.5, 1.0);
            if (q == 6)
                seen6.insert(p.schedule);
            bool matched = false;
            for (const auto& layout : layouts)
                if (layout.q == q && layout.schedule == p.schedule)
                {
                    matched = true;
                    EXPECT_EQ(stepsOf(r.pattern, "snare"), layout.snare) << q << " " << p.schedule;
                    for (int step = 0; step < 4 * q; ++step)
                        if (const auto hit = r.pattern.hit("snare", step))
                        {
                            const bool doubled = std::find(layout.doubled.begin(), layout.doubled.end(), step)
                                                 != layout.doubled.end();
                            EXPECT_EQ(hit->repeat, doubled ? 2 : 1) << step;
                        }
                }
            EXPECT_TRUE(matched) << q << " " << p.schedule;
        }
    EXPECT_FALSE(seen6.contains("triplets"));
    EXPECT_EQ(seen6.size(), 3u);
}

// Guards the triplet quarter's timing and the voices: the second and third
// triplet notes sit a third of a step late and early; "snare_clap" claps only
// on each quarter's first note; "toms_end" runs high to low over the last quarter.
TEST(BuildFill, TripletTimingClapsAndTomsEnd)
{
    const Pattern bar = busyBar(TimeSignature(4, 4, 4));
    Pcg32 plan = planStreamWhere(4, fullVoiceList, [](const BuildPlan& p) {
        return p.schedule == "triplets" && p.voice == "snare_clap" && p.tail == "none";
    });
    Pcg32 fill(2, {"fill"});
    FillResult r = buildFill(bar, 0, 1, fill, plan, fullVoices, 0.0, 1.0);
    EXPECT_EQ(r.pattern.hit("snare", 9)->offset, 0.3333);
    EXPECT_EQ(r.pattern.hit("snare", 11)->offset, -0.3333);
    EXPECT_EQ(stepsOf(r.pattern, "clap"), "0,4,8,12");
    for (const int step : {0, 4, 8, 12})
        EXPECT_EQ(r.pattern.hit("clap", step)->velocity, r.pattern.hit("snare", step)->velocity);

    plan = planStreamWhere(4, fullVoiceList, [](const BuildPlan& p) {
        return p.schedule == "doubling" && p.voice == "toms_end" && p.tail == "none";
    });
    r = buildFill(bar, 0, 1, fill, plan, fullVoices, 0.0, 1.0);
    EXPECT_EQ(stepsOf(r.pattern, "snare"), "0,4,6,8,9,10,11");
    EXPECT_EQ(stepsOf(r.pattern, "tom_high"), "12,13");
    EXPECT_EQ(stepsOf(r.pattern, "tom_mid"), "14");
    EXPECT_EQ(stepsOf(r.pattern, "tom_low"), "15");
}

struct RampCase
{
    const char* settings;
    double x;
    double intensity;
    double add;
    int velocity;
};

// Guards the drop's and stop's ramp: settings read as numbers, add before the
// intensity, halves to even, one normal draw even at humanize 0.
TEST(RampVelocity, RampsBetweenTheSettingsLevels)
{
    const std::vector<RampCase> cases{
        {"{}", 0.9, 1.0, 0.0, 116}, // 40.5 + 75 = 115.5 -> 116
        {"{}", 0.5, 1.0, 0.0, 98},  // 97.5 -> 98
        {"{}", 1.0, 1.0, 4.0, 124},
        {R"({"vel_start": 60, "vel_end": 100})", 0.5, 1.3, 4.0, 109}, // 84 x 1.3 = 109.2
        {R"({"vel_start": 60, "vel_end": 100})", 0.25, 1.0, 0.5, 70}, // 70.5 -> 70
        {R"({"vel_start": "x", "vel_end": 300})", 1.0, 1.0, 0.0, 127},
    };
    for (const auto& c : cases)
    {
        Pcg32 stream(4, {"ramp"});
        const Pcg32 before = stream;
        EXPECT_EQ(rampVelocity(c.x, parseJson(c.settings), stream, 0.0, c.intensity, c.add), c.velocity) << c.settings;
        EXPECT_EQ(outputsBetween(before, stream), 12);
    }
}

// The first stream (by seed) whose replayed draws the predicate accepts.
Pcg32 fillStreamWhere(const std::function<bool(Pcg32)>& wanted)
{
    for (std::uint64_t seed = 0; seed < 100000; ++seed)
    {
        Pcg32 stream(seed, {"drop"});
        if (wanted(stream))
            return stream;
    }
    throw std::runtime_error("no fill stream found");
}

const WeightedNames dropVariants{{"backbeat", 0.4}, {"no_kick", 0.25}, {"hats_only", 0.15}, {"half_time", 0.2}};

WeightedNames dropEndings(int q, bool toms)
{
    return {{"none", 0.35}, {"snare", 0.3}, {"roll", q > 1 ? 0.15 : 0.0}, {"toms", toms ? 0.1 : 0.0}, {"kick", 0.1}};
}

// Guards the drop's variants: "hats_only" keeps hi-hats, ride and crash and
// removes all else; "half_time" in 3/4 puts its snare on step 4 and keeps hats
// on the quarters; "backbeat" removes kick, percussion and the time-keepers.
TEST(DropFill, VariantsThinTheBar)
{
    const TimeSignature meter(3, 4, 4);
    const Pattern bar = busyBar(meter);
    const Json settings = Json::object();

    Pcg32 stream = fillStreamWhere([](Pcg32 s) {
        return pickWeightedName(s, dropVariants) == "hats_only" && pickWeightedName(s, dropEndings(4, false)) == "none";
    });
    FillResult r = dropFill(bar, stream, settings, 0.3, 1.0);
    EXPECT_EQ(r.pattern.laneNames(), (std::vector<std::string>{"hat_closed", "hat_pedal", "hat_open", "crash", "ride"}));
    EXPECT_EQ(r.pattern.laneSteps("ride"), bar.laneSteps("ride"));
    EXPECT_EQ(r.key, fillKey(r.pattern, 0, "drop"));

    stream = fillStreamWhere([](Pcg32 s) {
        if (pickWeightedName(s, dropVariants) != "half_time")
            return false;
        s.gaussian(0, 1);
        s.gaussian(0, 1);
        return pickWeightedName(s, dropEndings(4, false)) == "none";
    });
    const Pcg32 before = stream;
    r = dropFill(bar, stream, settings, 0.0, 1.0);
    EXPECT_EQ(outputsBetween(before, stream), 1 + 24 + 1);
    EXPECT_EQ(stepsOf(r.pattern, "snare"), "4");
    EXPECT_EQ(stepsOf(r.pattern, "kick"), "0");
    EXPECT_EQ(stepsOf(r.pattern, "hat_closed"), "0,4,8");
    EXPECT_EQ(stepsOf(r.pattern, "ride"), "0,4,8");
    EXPECT_EQ(r.pattern.hit("snare", 4)->velocity, 116);
    EXPECT_FALSE(r.pattern.hasHits("tom_low"));

    stream = fillStreamWhere([](Pcg32 s) {
        return pickWeightedName(s, dropVariants) == "backbeat" && pickWeightedName(s, dropEndings(4, false)) == "none";
    });
    r = dropFill(bar, stream, settings, 0.3, 1.0);
    EXPECT_EQ(r.pattern.laneNames(),
              (std::vector<std::string>{"snare", "rim", "clap", "tom_low", "tom_mid", "tom_high", "crash"}));
}

// Guards the drop's endings: a snare or two on the last steps, or a quarter of
// snare, kick or toms (high to low) rising to the full ramp on the last step.
TEST(DropFill, EndingsFillTheLastSteps)
{
    const TimeSignature meter(4, 4, 4);
    const Pattern bar(meter);
    const Json settings = parseJson(R"({"voices": ["snare", "tom_high", "tom_low"]})");
    std::set<std::string> seen;
    for (std::uint64_t seed = 0; seed < 400; ++seed)
    {
        Pcg32 stream(seed, {"drop ending"});
        Pcg32 replay = stream;
        const std::string variant = pickWeightedName(replay, dropVariants);
        if (variant == "half_time")
            continue;
        const std::string ending = pickWeightedName(replay, dropEndings(4, true));
        const FillResult r = dropFill(bar, stream, settings, 0.0, 1.0);
        seen.insert(ending);
        if (ending == "none")
            EXPECT_EQ(r.pattern.hitCount(), 0);
        else if (ending == "snare")
        {
            const std::string steps = stepsOf(r.pattern, "snare");
            EXPECT_TRUE(steps == "15" || steps == "14,15") << steps;
            EXPECT_EQ(r.pattern.hit("snare", 15)->velocity, 120);
        }
        else if (ending == "toms")
        {
            EXPECT_EQ(stepsOf(r.pattern, "tom_high"), "12,13");
            EXPECT_EQ(stepsOf(r.pattern, "tom_low"), "14,15");
            EXPECT_EQ(r.pattern.hit("tom_low", 15)->velocity, 120);
            EXPECT_EQ(r.pattern.hit("tom_high", 12)->velocity, velocityFromDouble(45 * (0.5 + 0.5 * 1 / 4) + 75));
        }
        else
            EXPECT_EQ(stepsOf(r.pattern, ending == "roll" ? "snare" : "kick"), "12,13,14,15") << ending;
    }
    EXPECT_EQ(seen.size(), 5u);
}

const WeightedNames stopLengths(int q)
{
    return {{"eighth", q >= 2 ? 0.15 : 0.0}, {"quarter", 0.5}, {"half", 0.35}};
}

// Guards the stop's break: the bar keeps everything before the break; in it
// only the stop hit and the pickup sound (hats and ride too when u < 0.25); the
// velocity draw is taken whatever the stop hit, so the pickup draws from the
// same place.
TEST(StopFill, BreakSilencesTheEndOfTheBar)
{
    const TimeSignature meter(4, 4, 4);
    const Pattern bar = busyBar(meter);
    const Json settings = Json::object();
    std::set<std::string> hitsSeen;
    for (std::uint64_t seed = 0; seed < 300; ++seed)
    {
        Pcg32 stream(seed, {"stop"});
        Pcg32 replay = stream;
        const std::string length = pickWeightedName(replay, stopLengths(4));
        const bool hatsPlayOn = replay.uniform() < 0.25;
        const std::string stopHit = pickWeightedName(
            replay, {{"kick_snare", 0.45}, {"with_tom", 0.0}, {"kick", 0.1}, {"none", 0.3}});
        replay.gaussian(0, 1);
        const int breakSteps = length == "eighth" ? 2 : length == "quarter" ? 4 : 8;
        const std::string pickup = pickWeightedName(replay, {{"none", 0.35},
                                                             {"snare", 0.25},
                                                             {"snare2", breakSteps >= 4 ? 0.15 : 0.0},
                                                             {"toms", 0.0},
                                                             {"eighth", breakSteps >= 4 ? 0.1 : 0.0}});
        const Pcg32 before = stream;
        const FillResult r = stopFill(bar, stream, settings, 0.0, 1.0);
        hitsSeen.insert(stopHit);
        const int first = 16 - breakSteps;
        EXPECT_EQ(r.startStep, first);
        EXPECT_EQ(r.pattern.clearedSteps(first, 16), bar.clearedSteps(first, 16));
        EXPECT_EQ(r.key, fillKey(r.pattern, first, "stop"));
        if (pickup == "none")
        {
            EXPECT_EQ(outputsBetween(before, stream), 16) << stopHit;
        }
        EXPECT_EQ(r.pattern.hasHits("kick") && r.pattern.hit("kick", first).has_value(), stopHit != "none");
        EXPECT_EQ(stepsOf(r.pattern.clearedSteps(0, first), "hat_closed"),
                  hatsPlayOn ? stepsOf(bar.clearedSteps(0, first), "hat_closed") : "");
        EXPECT_FALSE(r.pattern.clearedSteps(0, first).hasHits("crash"));
        if (stopHit == "none" && pickup == "none")
        {
            EXPECT_FALSE(r.pattern.clearedSteps(0, first).hasHits("snare"));
        }
    }
    EXPECT_EQ(hitsSeen.size(), 3u);
}

// Guards short bars: with two steps the break is one step (the downbeat
// stays) and the pickup "snare" adds nothing; a bar of one step has no room
// for a break and comes back unchanged.
TEST(StopFill, ShortBarsKeepTheirDownbeat)
{
    const Json settings = parseJson(R"({"voices": ["snare", "tom_low", "kick"]})");
    for (std::uint64_t seed = 0; seed < 100; ++seed)
    {
        const Pattern two = busyBar(TimeSignature(1, 4, 2));
        Pcg32 stream(seed, {"short"});
        Pcg32 replay = stream;
        pickWeightedName(replay, stopLengths(2));
        replay.uniform();
        const std::string stopHit = pickWeightedName(
            replay, {{"kick_snare", 0.45}, {"with_tom", 0.15}, {"kick", 0.1}, {"none", 0.3}});
        FillResult r = stopFill(two, stream, settings, 0.3, 1.0);
        EXPECT_EQ(r.startStep, 1);
        EXPECT_EQ(r.pattern.clearedSteps(1, 2), two.clearedSteps(1, 2));
        if (stopHit == "none")
        {
            EXPECT_FALSE(r.pattern.hit("snare", 1).has_value());
        }

        const Pattern one = busyBar(TimeSignature(1, 4, 1));
        r = stopFill(one, stream, settings, 0.3, 1.0);
        EXPECT_EQ(r.pattern, one);
        EXPECT_EQ(r.startStep, 1);
        EXPECT_EQ(r.key, "stop|1/4|");
    }
}

} // namespace
} // namespace rv
