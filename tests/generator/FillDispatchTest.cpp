/*
 * Tests for fill dispatch: `renderFill` takes a groove bar, a fill type, a Pcg32 stream and a
 * `FillRequest`, and returns either no result or a `FillResult` holding the new pattern, its type,
 * its start step and a key built by `fillKey`. The checks cover the type check, the fixed step and
 * bar counts, the zone a figure fill empties, which figures may be drawn and at what weight,
 * retries against a set of used keys, and the ending touches. Draw order is checked by copying a
 * stream first, replaying the expected draws on the copy and then comparing stream states, which
 * is why the replays must make their draws in the same order as the code under test. The closing
 * property test sweeps every type, many meters and grids, and many seeds.
 */
#include "generator/FillDispatch.h"

#include "FillTestSupport.h"
#include "generator/Style.h"
#include "model/Song.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <set>

namespace rv {
namespace {

using rv::test::expectThrow;
using test::busyBar;
using test::outputsBetween;
using test::stepsOf;

// Builds settings that allow one figure at weight 1. For example, figuresOnly("roll32") gives
// {"figures": {"roll32": 1}, "voices": ["snare", "kick"]}.
Json figuresOnly(const std::string& figure, const char* voices = R"(["snare", "kick"])")
{
    // The voices text goes in unquoted, so callers must pass JSON text such as an array literal.
    return parseJson(std::string(R"({"figures": {")") + figure + R"(": 1}, "voices": )" + voices + "}");
}

// "none" must cost nothing: no result and no draw, even for a bar no fill could use.
TEST(RenderFill, NoneDrawsNothing)
{
    // A one-step bar has no room for a real fill, so this also shows that "none" returns before it
    // looks at the bar.
    Pcg32 stream(9, {"fill"});
    const Pcg32 before = stream;
    EXPECT_FALSE(renderFill(Pattern(TimeSignature(1, 4, 1)), "none", stream, FillRequest{}).has_value());
    // Pcg32 state equality is how these tests prove that no outputs were consumed.
    EXPECT_EQ(stream, before);
}

// Guards the type check: exact and case-sensitive, with the type in the message.
TEST(RenderFill, UnknownTypesAreRefused)
{
    // Each string is near a real type (wrong case, trailing space, empty) or is not a type, and
    // each must be refused.
    for (const std::string type : {"Small", "", "none ", "fill", "roll"})
    {
        // A fresh stream for each type keeps one case from shifting the next.
        Pcg32 stream(1, {"fill"});
        expectThrow<std::invalid_argument>([&] { renderFill(Pattern(), type, stream, FillRequest{}); },
                                           "unknown fill type '" + type + "'");
    }
}

// Guards the lengths of fills, at the bar's end and at a section's end.
TEST(FillLengths, StepAndBarCounts)
{
    struct StepCase
    {
        std::string type;
        int stepsPerBar, stepsPerQuarter, steps;
    };
    // The table fits small = min(q, n), medium = min(2q, n) and large, build or drop = the whole
    // bar, where q is steps per quarter and n is steps per bar. For example, 3/8 at q 4 has n 6,
    // so medium is min(8, 6) = 6.
    const std::vector<StepCase> steps{
        {"small", 16, 4, 4},  {"medium", 16, 4, 8},  {"large", 16, 4, 16},
        {"build", 16, 4, 16}, {"drop", 16, 4, 16},   {"medium", 6, 4, 6}, // 3/8: the whole bar
        {"small", 12, 4, 4},                                              // 6/8: one quarter note, not one beat
        {"small", 2, 4, 2},   {"medium", 24, 6, 12}, {"large", 14, 4, 14},
    };
    for (const auto& c : steps)
        EXPECT_EQ(fillStepCount(c.type, c.stepsPerBar, c.stepsPerQuarter), c.steps) << c.type;
    // Stop is refused here even though it is a real type, because its length is not fixed.
    for (const std::string type : {"none", "stop", "Large", "x"})
    {
        expectThrow<std::invalid_argument>([&] { fillStepCount(type, 16, 4); },
                                           "no fixed length for fill '" + type + "'");
    }

    struct BarCase
    {
        std::string type;
        int sectionBars, bars;
    };
    // Build spans the section's bar count but at most 2 bars (1→1, 2→2, 8→2); none spans 0; every
    // other name, even an unknown one, gives 1 without throwing.
    const std::vector<BarCase> bars{{"none", 8, 0},  {"small", 8, 1}, {"medium", 1, 1}, {"large", 4, 1},
                                    {"build", 1, 1}, {"build", 2, 2}, {"build", 8, 2},  {"stop", 8, 1},
                                    {"drop", 8, 1},  {"other", 8, 1}};
    for (const auto& c : bars)
        EXPECT_EQ(fillBarCount(c.type, c.sectionBars), c.bars) << c.type << " " << c.sectionBars;
    // Only build, stop and drop replace the whole bar; figure fills overwrite just their zone.
    for (const auto& type : fillTypes)
        EXPECT_EQ(fillReplacesBar(type), type == "build" || type == "stop" || type == "drop") << type;
}

// Guards the fill zone: a figure fill starts at n - L, leaves everything
// before it and empties all 13 lanes inside it before its notes go in.
TEST(FigureFill, ZoneSitsAtTheEndOfTheBar)
{
    struct Case
    {
        TimeSignature meter;
        std::string type;
        int start;
    };
    // Each start is n - L. For example, 7/8 at 6 per quarter has n = 21 and medium L = min(12, 21)
    // = 12, so the start is 9; 6/8 at 4 has n = 12 and small L = 4, so the start is 8.
    const std::vector<Case> cases{{TimeSignature(4, 4, 4), "small", 12}, {TimeSignature(4, 4, 4), "medium", 8},
                                  {TimeSignature(4, 4, 4), "large", 0},  {TimeSignature(3, 8, 4), "medium", 0},
                                  {TimeSignature(6, 8, 4), "small", 8},  {TimeSignature(7, 8, 6), "medium", 9}};
    const Json settings = figuresOnly("roll32");
    for (const auto& c : cases)
    {
        const Pattern bar = busyBar(c.meter);
        const int n = c.meter.stepsPerBar();
        Pcg32 stream(3, {"zone"});
        FillRequest request;
        request.settings = &settings;
        // This uses the request path with only settings set, so every other field takes its
        // default.
        const auto r = renderFill(bar, c.type, stream, request);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->startStep, c.start) << c.type;
        EXPECT_EQ(r->type, c.type);
        // With the zone cleared on both sides, equality means no step before the start changed.
        EXPECT_EQ(r->pattern.clearedSteps(c.start, n), bar.clearedSteps(c.start, n));
        // The 32nd roll writes only snares, so nothing else may remain in the zone.
        EXPECT_EQ(r->pattern.clearedSteps(0, c.start).laneNames(), std::vector<std::string>{"snare"});
        // The key must be rebuilt exactly from the returned pattern and start, since retries
        // compare keys.
        EXPECT_EQ(r->key, fillKey(r->pattern, c.start, c.type));
    }
}

// Guards the pickup's lighter clearing: the groove's kick, hats, cymbals and
// percussion go on under it, and they enter the fill's key.
TEST(FigureFill, PickupKeepsTheGrooveUnderIt)
{
    const Pattern bar = busyBar(TimeSignature(4, 4, 4));
    const Json settings = figuresOnly("pickup", R"(["snare"])");
    Pcg32 stream(5, {"pickup"});
    // This calls figureFill directly; the trailing arguments are humanize, intensity and energy,
    // in the same order as the FillRequest fields in the retry test.
    const FillResult r = figureFill(bar, "small", stream, settings, 0.3, 1.0, 0.5);
    // These lanes are not cleared under a pickup, so they must match the groove on every step,
    // inside the zone as well.
    for (const std::string lane : {"kick", "hat_closed", "hat_pedal", "hat_open", "crash", "ride", "perc"})
        EXPECT_EQ(r.pattern.laneSteps(lane), bar.laneSteps(lane)) << lane;
    // These lanes are emptied in the zone; with only "snare" as a voice, the pickup writes none of
    // them, so they must equal the bar with steps 12 to 15 cleared.
    for (const std::string lane : {"clap", "rim", "tom_high", "tom_mid", "tom_low"})
        EXPECT_EQ(stepsOf(r.pattern, lane), stepsOf(bar.clearedSteps(12, 16), lane)) << lane;
    // The kept groove kicks inside the zone are part of the key, so two pickups over different
    // grooves get different keys.
    EXPECT_NE(r.key.find("kick:12;kick:13;kick:14;kick:15;"), std::string::npos) << r.key;
    // The key starts with type and meter, then lane:step entries for the zone. Here crash at step
    // 12 comes first, so entries are not in lane-name order.
    EXPECT_EQ(r.key.rfind("small|4/4|crash:12;", 0), 0u) << r.key;
}

// One expected figure-weight list: a label, settings, fill length, steps per quarter, energy, and
// the weights in the order figureWeights must return them.
struct WeightsCase
{
    const char* what;
    Json settings;
    int length;
    int q;
    double energy;
    WeightedNames weights;
};

// A null voices pointer removes the key, so the loop below falls back to snare and kick. Any other
// text replaces the voices, even with a value that is not an array.
Json defaultsWith(const char* voices)
{
    Json settings = fillDefaults();
    if (voices != nullptr)
        settings.set("voices", parseJson(voices));
    else
        settings.erase("voices");
    return settings;
}

// Guards which figures a fill may draw and how much each weighs: the style's
// weights in their order, family needs, the triplet's grid, the energy factors
// (strictly below 0.4 and above 0.7) and the snare-roll fallback.
TEST(FigureWeights, FollowSettingsVoicesGridAndEnergy)
{
    const char* all = R"(["snare", "tom_high", "tom_mid", "tom_low", "kick"])";
    // Order follows the style's figure table. When nothing positive is left, the result falls back
    // to snare_roll at 1.0. Energy factors apply only strictly below 0.4 or above 0.7, so 0.4 and
    // 0.7 match mid energy. A repeated key keeps its first position and takes the later value.
    const std::vector<WeightsCase> cases{
        {"no settings", Json::object(), 16, 4, 0.5, {{"snare_roll", 1.0}}},
        {"figures not an object", parseJson(R"({"figures": [1, 2]})"), 16, 4, 0.5, {{"snare_roll", 1.0}}},
        {"defaults without voices: snare and kick",
         defaultsWith(nullptr),
         16,
         4,
         0.5,
         {{"snare_roll", 1.0}, {"kick_snare", 0.7}, {"roll32", 0.5}, {"groups", 0.6}, {"accents", 0.6}, {"pickup", 0.6}}},
        {"voices not an array: no voices",
         defaultsWith("\"snare\""),
         16,
         4,
         0.5,
         {{"snare_roll", 1.0}, {"roll32", 0.5}, {"groups", 0.6}, {"accents", 0.6}, {"pickup", 0.6}}},
        {"all voices, mid energy",
         defaultsWith(all),
         16,
         4,
         0.5,
         {{"snare_roll", 1.0},
          {"tom_run", 1.0},
          {"unison", 0.5},
          {"kick_snare", 0.7},
          {"roll32", 0.5},
          {"triplet", 0.4},
          {"alternate", 0.5},
          {"groups", 0.6},
          {"accents", 0.6},
          {"pickup", 0.6}}},
        {"energy exactly 0.4",
         defaultsWith(all),
         16,
         4,
         0.4,
         {{"snare_roll", 1.0},
          {"tom_run", 1.0},
          {"unison", 0.5},
          {"kick_snare", 0.7},
          {"roll32", 0.5},
          {"triplet", 0.4},
          {"alternate", 0.5},
          {"groups", 0.6},
          {"accents", 0.6},
          {"pickup", 0.6}}},
        {"energy exactly 0.7",
         defaultsWith(all),
         16,
         4,
         0.7,
         {{"snare_roll", 1.0},
          {"tom_run", 1.0},
          {"unison", 0.5},
          {"kick_snare", 0.7},
          {"roll32", 0.5},
          {"triplet", 0.4},
          {"alternate", 0.5},
          {"groups", 0.6},
          {"accents", 0.6},
          {"pickup", 0.6}}},
        {"low energy",
         defaultsWith(all),
         16,
         4,
         0.3,
         {{"snare_roll", 1.0 * 1.1},
          {"tom_run", 1.0 * 0.8},
          {"unison", 0.5 * 0.7},
          {"kick_snare", 0.7},
          {"roll32", 0.5 * 0.3},
          {"triplet", 0.4},
          {"alternate", 0.5 * 0.6},
          {"groups", 0.6 * 0.8},
          {"accents", 0.6 * 1.6},
          {"pickup", 0.6 * 2.5}}},
        {"high energy",
         defaultsWith(all),
         16,
         4,
         0.8,
         {{"snare_roll", 1.0},
          {"tom_run", 1.0 * 1.2},
          {"unison", 0.5 * 1.2},
          {"kick_snare", 0.7},
          {"roll32", 0.5 * 1.4},
          {"triplet", 0.4},
          {"alternate", 0.5},
          {"groups", 0.6 * 1.2},
          {"accents", 0.6 * 0.8},
          {"pickup", 0.6 * 0.3}}},
        {"no triplet at 6 per quarter",
         parseJson(R"({"figures": {"triplet": 1, "groups": 1}, "voices": ["tom_low"]})"),
         24,
         6,
         0.5,
         {{"groups", 1.0}}},
        {"no triplet in a 2-step small fill",
         parseJson(R"({"figures": {"triplet": 1, "groups": 1}, "voices": ["tom_low"]})"),
         2,
         2,
         0.5,
         {{"groups", 1.0}}},
        {"triplet in a 4-step small fill",
         parseJson(R"({"figures": {"triplet": 1}, "voices": ["tom_low"]})"),
         4,
         4,
         0.5,
         {{"triplet", 1.0}}},
        {"zero and negative weights drop out",
         parseJson(R"({"figures": {"pickup": 0, "groups": -1}})"),
         16,
         4,
         0.5,
         {{"snare_roll", 1.0}}},
        {"unknown keys are ignored, even when not numbers",
         parseJson(R"({"figures": {"zzz": "x", "groups": 2}})"),
         16,
         4,
         0.5,
         {{"groups", 2.0}}},
        {"a repeated key updates its first entry",
         Json(Json::Object{{"figures", Json(Json::Object{{"groups", 1}, {"pickup", 1}, {"groups", 3}})}}),
         16,
         4,
         0.5,
         {{"groups", 3.0}, {"pickup", 1.0}}},
    };
    for (const auto& c : cases)
    {
        Pcg32 stream(1, {"weights"});
        const auto voicesJson = c.settings.find("voices");
        // This mirrors how voices reach the Writer: read from settings when the key is present,
        // otherwise snare and kick.
        const auto voices = voicesJson ? readStringArray(*voicesJson) : std::vector<std::string>{"snare", "kick"};
        // The Writer is needed because the family checks (voices, grid, length) come from it. The
        // stream is only there to construct it.
        const Writer writer(stream, c.length, c.q, voices, c.settings, 0.3, 1.0, c.energy);
        EXPECT_EQ(figureWeights(c.settings, writer, c.energy), c.weights) << c.what;
    }

    Pcg32 stream(1, {"weights"});
    // A known figure with a non-number weight throws, while an unknown key with a string value is
    // skipped.
    const Json bad = parseJson(R"({"figures": {"groups": "heavy"}})");
    const Writer writer(stream, 16, 4, {"snare"}, bad, 0.3, 1.0, 0.5);
    expectThrow<JsonError>([&] { figureWeights(bad, writer, 0.5); }, "JSON value is not a number");
}

// Guards the attempts: without an avoid set exactly one figure fill is drawn;
// a key already used draws again from the same stream; when every key is
// used, `tries` attempts are made and the last is returned; no tries, no fill.
TEST(RenderFill, RetriesAvoidUsedKeys)
{
    const Pattern bar = busyBar(TimeSignature(4, 4, 4));
    const Json settings = fillDefaults();
    // Takes the stream by value and runs figureFill count times back to back, recording each
    // result and the stream state after it. seq[i] is then the (i+1)-th attempt from the start.
    const auto attempts = [&](Pcg32 stream, int count) {
        std::vector<std::pair<FillResult, Pcg32>> out;
        for (int i = 0; i < count; ++i)
        {
            FillResult r = figureFill(bar, "medium", stream, settings, 0.4, 1.1, 0.6);
            out.emplace_back(std::move(r), stream);
        }
        return out;
    };
    for (std::uint64_t seed = 0; seed < 20; ++seed)
    {
        const Pcg32 start(seed, {"retry"});
        const auto seq = attempts(start, 12);
        FillRequest request;
        request.settings = &settings;
        request.humanize = 0.4;
        request.intensity = 1.1;
        request.energy = 0.6;

        Pcg32 stream = start;
        auto r = renderFill(bar, "medium", stream, request);
        // With no avoid set, renderFill must equal exactly one attempt and leave the stream where
        // that attempt left it.
        EXPECT_EQ(*r, seq[0].first);
        EXPECT_EQ(stream, seq[0].second);

        std::set<std::string> used{seq[0].first.key};
        request.avoid = &used;
        stream = start;
        r = renderFill(bar, "medium", stream, request);
        std::size_t expected = 0;
        // Later attempts can repeat a used key, so this skips every used one. The cap of 11
        // matches the full-exhaustion case below.
        while (expected < 11 && used.contains(seq[expected].first.key))
            ++expected;
        EXPECT_EQ(*r, seq[expected].first);
        EXPECT_EQ(stream, seq[expected].second);

        for (const auto& attempt : seq)
            used.insert(attempt.first.key);
        stream = start;
        r = renderFill(bar, "medium", stream, request);
        // With every key used, the result is the twelfth attempt, so the default is 12 tries, the
        // last of which is returned.
        EXPECT_EQ(*r, seq[11].first);
        EXPECT_EQ(stream, seq[11].second);

        request.tries = 3;
        stream = start;
        r = renderFill(bar, "medium", stream, request);
        // Three tries leave the third attempt and its stream state.
        EXPECT_EQ(*r, seq[2].first);
        EXPECT_EQ(stream, seq[2].second);

        for (const int tries : {0, -2})
        {
            request.tries = tries;
            stream = start;
            // Zero or negative tries give no fill and consume no output.
            EXPECT_FALSE(renderFill(bar, "medium", stream, request).has_value());
            EXPECT_EQ(stream, start);
        }
    }
}

// Guards the order of a figure fill's draws: shape, figure, the figure's own,
// then the ending touches: a kick on the last note (u < 0.2) or, failing that,
// the last step left empty (u < 0.12) in a fill of half a bar or more.
TEST(FigureFill, EndingTouchesFollowTheFigure)
{
    // An empty bar, so the fill's pattern is just the figure's notes plus the ending touch.
    const Pattern bar(TimeSignature(4, 4, 4));
    const Json settings = figuresOnly("snare_roll");
    int kicked = 0, emptied = 0, untouched = 0;
    for (std::uint64_t seed = 0; seed < 400; ++seed)
    {
        Pcg32 stream(seed, {"ending"});
        Pcg32 replay = stream;
        // The Writer is built on the replay copy before the figure choice is replayed, in the
        // order the fill makes its draws.
        Writer w(replay, 16, 4, {"snare", "kick"}, settings, 0.3, 1.0, 0.5);
        // A single-weight list still costs a draw, which keeps the replay aligned with the fill's
        // figure pick.
        EXPECT_EQ(replay.weightedIndex({1.0}), 0u);
        figSnareRoll(w);
        int last = 0;
        std::set<int> steps;
        // last is the highest step the roll placed; steps counts distinct steps, for the emptying
        // condition below.
        for (const auto& n : w.placed)
        {
            last = std::max(last, n.step);
            steps.insert(n.step);
        }
        // Lays the writer's notes onto the bar the way the fill is expected to.
        const auto patternOf = [&](const Writer& writer) {
            Pattern p = bar;
            for (const auto& n : writer.placed)
                p = p.withHit(n.lane, n.step, n.hit);
            return p;
        };

        const FillResult r = figureFill(bar, "large", stream, settings, 0.3, 1.0, 0.5);
        // Order matters: the kick test draws first. Because of short-circuiting, the second
        // uniform is drawn only when last is 15 and more than two steps were placed, so the replay
        // must keep that exact condition.
        if (replay.uniform() < 0.2)
        {
            w.hit("kick", last, true, 1, 0.0, 5);
            EXPECT_EQ(r.pattern, patternOf(w));
            EXPECT_TRUE(r.pattern.hit("kick", last).has_value());
            ++kicked;
        }
        else if (last == 15 && steps.size() > 2 && replay.uniform() < 0.12)
        {
            EXPECT_EQ(r.pattern, patternOf(w).clearedSteps(15, 16));
            ++emptied;
        }
        else
        {
            EXPECT_EQ(r.pattern, patternOf(w));
            ++untouched;
        }
        // Equal stream states prove the fill made the same number of draws in the same order.
        EXPECT_EQ(stream, replay) << seed;
    }
    // Each of the three ending paths must occur at least once over 400 seeds, or the test would
    // not cover it.
    EXPECT_GT(kicked, 0);
    EXPECT_GT(emptied, 0);
    EXPECT_GT(untouched, 0);
}

// A random groove with conditional hits and ratchets, so a fill that leaves
// stale hits in its zone, or breaks a limit, shows.
Pattern randomGroove(const TimeSignature& meter, std::uint64_t seed)
{
    // Its own named stream, so the groove does not depend on any fill stream.
    Pcg32 stream(seed, {"groove"});
    std::vector<Lane> lanes;
    for (const auto& name : laneKeys)
    {
        std::vector<std::optional<Hit>> steps(static_cast<std::size_t>(meter.stepsPerBar()));
        for (auto& step : steps)
            if (stream.uniform() < 0.4)
            {
                const int repeat = static_cast<int>(stream.uniformInt(1, 4));
                std::vector<int> levels;
                // Half of the ratchets (repeat above 1) get repeat - 1 level entries of 60.
                if (repeat > 1 && stream.uniform() < 0.5)
                    levels.assign(static_cast<std::size_t>(repeat - 1), 60);
                const int every = static_cast<int>(stream.uniformInt(1, 3));
                // Hit arguments are velocity, offset, repeat, chance, every, on and levels. The
                // offset is a unit draw scaled into ±0.45, the bound the property test checks; a
                // chance of 0.5 is used 30% of the time.
                step = Hit(static_cast<int>(stream.uniformInt(1, 127)), stream.uniform() * 0.9 - 0.45, repeat,
                           stream.uniform() < 0.3 ? 0.5 : 1.0, every, static_cast<int>(stream.uniformInt(1, every)),
                           levels);
            }
        lanes.push_back(Lane{name, std::move(steps)});
    }
    return Pattern(meter, std::move(lanes));
}

// Across many seeds, every fill type and the meters and grids styles use:
// nothing throws, nothing changes before the fill's start, every hit stays
// within the model's limits, the key matches the pattern and the same stream
// gives the same fill.
TEST(RenderFill, PropertyEveryTypeMeterAndGrid)
{
    const std::vector<std::pair<int, int>> meters{{4, 4}, {3, 4}, {6, 8}, {7, 8}, {5, 4}, {12, 8}};
    // Settings rotate by seed: defaults with all ten figures, a null Json (no settings),
    // out-of-range velocity settings, voices as a plain string, and toms with clap but no snare.
    std::vector<Json> settingsList{fillDefaults(), Json(), parseJson(R"({"voices": ["snare", "clap", "tom_mid", "kick"],
                                                 "figures": {"snare_roll": 1, "tom_run": 1, "unison": 1, "kick_snare": 1,
                                                             "roll32": 1, "triplet": 1, "alternate": 1, "groups": 1,
                                                             "accents": 1, "pickup": 1},
                                                 "vel_start": 20, "vel_end": 140.5, "build_vel_start": 5})"),
                                   parseJson(R"({"voices": "snare", "figures": {"pickup": 1, "accents": 1}})"),
                                   parseJson(R"({"voices": ["tom_low", "tom_high", "clap"]})")};
    // fillDefaults is overwritten here so every figure can be drawn from the default settings.
    settingsList[0].set("figures", parseJson(R"({"snare_roll": 1, "tom_run": 1, "unison": 1, "kick_snare": 1,
        "roll32": 1, "triplet": 1, "alternate": 1, "groups": 1, "accents": 1, "pickup": 1})"));
    int renders = 0;
    for (const auto& [numerator, denominator] : meters)
        for (const int q : {1, 2, 3, 4, 6, 8, 12})
        {
            TimeSignature meter;
            try
            {
                // Not every grid fits every meter. The constructor throws on those, and they are
                // skipped.
                meter = TimeSignature(numerator, denominator, q);
            }
            catch (const std::invalid_argument&)
            {
                continue; // this grid does not divide the meter
            }
            const int n = meter.stepsPerBar();
            std::set<std::string> used;
            for (std::uint64_t seed = 0; seed < 14; ++seed)
            {
                const Pattern bar = randomGroove(meter, seed);
                const Json& settings = settingsList[seed % settingsList.size()];
                for (const auto& type : fillTypes)
                {
                    FillRequest request;
                    // A null Json stands for missing settings, so the request gets a null pointer.
                    request.settings = settings.kind() == Json::Kind::Null ? nullptr : &settings;
                    // humanize cycles 0, 1/3, 2/3, 1; intensity 0.7 to 1.3; energy 0 to 1 in
                    // quarters, so both energy thresholds are crossed.
                    request.humanize = static_cast<double>(seed % 4) / 3.0;
                    request.intensity = 0.7 + 0.1 * static_cast<double>(seed % 7);
                    request.energy = static_cast<double>(seed % 5) / 4.0;
                    // Even seeds share one avoid set across types and seeds within a meter, so
                    // retries run against a growing set.
                    request.avoid = seed % 2 == 0 ? &used : nullptr;
                    request.barCount = type == "build" ? 1 + static_cast<int>(seed % 2) : 1;
                    // For a two-bar build this alternates the bar index: seeds 0 and 1 give 1,
                    // seeds 2 and 3 give 0. For one bar the index is always 0.
                    request.barIndex = request.barCount - 1 - static_cast<int>(seed / 2 % 2) % request.barCount;
                    Pcg32 plan(seed, {"fill plan", type});
                    // Every third seed gives no plan stream, so renderFill must also cope without
                    // one.
                    request.planStream = seed % 3 == 0 ? nullptr : &plan;
                    const Pcg32 planStart = plan;
                    Pcg32 stream(seed, {"fill", type, meter.toString(), q});
                    const Pcg32 start = stream;
                    const auto what = type + " " + meter.toString() + " at " + std::to_string(q) + " seed "
                                      + std::to_string(seed);

                    // Saved so the rerun sees the avoid set as it was before this render added a
                    // key.
                    const std::set<std::string> usedBefore = used;
                    std::optional<FillResult> r;
                    ASSERT_NO_THROW(r = renderFill(bar, type, stream, request)) << what;
                    ++renders;
                    if (type == "none")
                    {
                        EXPECT_FALSE(r.has_value());
                        continue;
                    }
                    ASSERT_TRUE(r.has_value()) << what;
                    EXPECT_EQ(r->type, type) << what;
                    EXPECT_EQ(r->pattern.meter, meter) << what;
                    // Replacing fills pick their own start (a stop's break), so only the range is
                    // checked for them.
                    ASSERT_GE(r->startStep, 0) << what;
                    ASSERT_LE(r->startStep, n) << what;
                    if (!fillReplacesBar(type))
                    {
                        // Figure fills must start exactly n - L steps in.
                        EXPECT_EQ(r->startStep, n - fillStepCount(type, n, q)) << what;
                    }
                    // Nothing before the fill's start may change, whatever the type.
                    EXPECT_EQ(r->pattern.clearedSteps(r->startStep, n), bar.clearedSteps(r->startStep, n)) << what;
                    EXPECT_EQ(r->key, fillKey(r->pattern, r->startStep, type)) << what;
                    for (const auto& placed : r->pattern.hits())
                    {
                        const Hit& h = placed.hit;
                        // Rebuilding a Hit from its fields runs the constructor's checks on each
                        // value.
                        EXPECT_NO_THROW(Hit(h.velocity, h.offset, h.repeat, h.chance, h.every, h.on, h.levels)) << what;
                        EXPECT_LE(std::abs(h.offset), 0.45) << what;
                        // Lanes a pickup keeps from the groove are skipped, because their hits may
                        // be groove leftovers with other chances, ratchets or levels.
                        if (placed.step >= r->startStep && !fillReplacesBar(type)
                            && !(placed.lane == "kick" || placed.lane.starts_with("hat") || placed.lane == "crash"
                                 || placed.lane == "ride" || placed.lane == "perc"))
                        {
                            // A figure's own note: never a leftover of the groove.
                            EXPECT_EQ(h.chance, 1.0) << what;
                            EXPECT_TRUE(h.repeat == 1 || h.repeat == 2) << what;
                            EXPECT_TRUE(h.levels.empty()) << what;
                        }
                    }
                    // Only figure fills add their key, as renderFill's retries only concern them.
                    if (!fillReplacesBar(type))
                        used.insert(r->key);

                    // The rerun uses copies of the start states and the earlier avoid set. An
                    // equal result and an equal final stream show the fill depends only on its
                    // inputs.
                    Pcg32 again = start;
                    Pcg32 planAgain = planStart;
                    request.planStream = request.planStream == nullptr ? nullptr : &planAgain;
                    std::set<std::string> sameUsed = usedBefore;
                    request.avoid = request.avoid == nullptr ? nullptr : &sameUsed;
                    EXPECT_EQ(renderFill(bar, type, again, request), r) << what;
                    EXPECT_EQ(again, stream) << what;
                }
            }
        }
    // Guards against the grid filter or an early continue quietly skipping most of the sweep.
    EXPECT_GT(renders, 2000);
}

} // namespace
} // namespace rv
