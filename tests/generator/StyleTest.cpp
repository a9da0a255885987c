/*
 * Tests the reader that turns a style document into an rv::Style: parseStyle fills in defaults,
 * reads the meter and each lane into a LaneSpec, merges the energy, fill and control defaults, and
 * checks variations and per-meter lanes. Around it, parseMeter, LaneSpec::tieKey, Style::lanesFor,
 * effectiveControls and loadStyle are each exercised. Every input is JSON text sent through
 * parseJson, so a syntax error is a JsonError before any style rule runs. Failures are compared as
 * the single string outcomeOf returns: "ok" when nothing is thrown, otherwise the exception kind,
 * a colon and its message, so the wording of each message is part of what is guarded.
 */
#include "generator/Style.h"

#include "model/Json.h"
#include "model/Library.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::outcomeOf;
using rv::Json;
using rv::LaneSpec;
using rv::Style;

// Parses the text first and reads the style second, so malformed JSON never reaches parseStyle.
Style parse(const std::string& text)
{
    return rv::parseStyle(rv::parseJson(text));
}

// A style of one lane in 4/4 whose lane object is `lane`.
std::string oneLane(const std::string& lane, int steps = 16)
{
    // Puts 1.0 on every fourth step and 0.25 elsewhere; with 16 steps that is 1.0 at steps 0, 4, 8
    // and 12. Only when `lane` is non-empty are its members appended after the prob array, behind
    // a comma, so oneLane("") yields a kick lane with nothing but "prob".
    std::string probs;
    for (int i = 0; i < steps; ++i)
        probs += (i == 0 ? "" : ", ") + std::string(i % 4 == 0 ? "1.0" : "0.25");
    return R"({"name": "t", "lanes": {"kick": {"prob": [)" + probs + "]" + (lane.empty() ? "" : ", " + lane) + "}}}";
}

std::vector<double> repeat(double value, int count)
{
    // Builds the per-step vector a single number is expected to expand into, such as 16 copies of
    // 0.5.
    return std::vector<double>(static_cast<std::size_t>(count), value);
}

// Guards the defaults that every style without optional keys relies on.
TEST(StyleTest, MinimalDocumentTakesEveryDefault)
{
    // Absent a meter, 4/4 at 4 steps per quarter applies, hence 16 steps per bar; the label falls
    // back to the name and the category stays empty.
    const Style style = parse(R"({"name": "x", "lanes": {}})");
    EXPECT_EQ(style.name, "x");
    EXPECT_EQ(style.meter, rv::TimeSignature(4, 4, 4));
    EXPECT_EQ(style.meter.stepsPerBar(), 16);
    EXPECT_TRUE(style.lanes.empty());
    EXPECT_EQ(style.bpmLow, 90.0);
    EXPECT_EQ(style.bpmHigh, 140.0);
    EXPECT_EQ(style.label, "x");
    EXPECT_EQ(style.category, "");
    EXPECT_EQ(style.description, "");
    EXPECT_EQ(style.defaults, rv::controlDefaults);
    // dump() also compares key order, so the order of the default keys is part of what this test
    // guards.
    EXPECT_EQ(style.energy.dump(), R"({"low": 0.35, "high": 0.75, "high_cymbal": "ride", "density_swing": 0.6, )"
                                   R"("intensity_swing": 0.6})");
    EXPECT_EQ(style.fill.dump(),
              R"({"voices": ["snare", "tom_high", "tom_mid", "tom_low", "kick"], "figures": {"snare_roll": 1.0, )"
              R"("tom_run": 1.0, "unison": 0.5, "kick_snare": 0.7, "roll32": 0.5, "triplet": 0.4, "alternate": 0.5, )"
              R"("groups": 0.6, "accents": 0.6, "pickup": 0.6}, "vel_start": 75, "vel_end": 120})");
    EXPECT_TRUE(style.variations.empty());
    EXPECT_TRUE(style.meters.empty());
}

// Guards the meter rules in their order, and that a denominator of 0 (or a
// numerator whose default step count overflows) is refused before any arithmetic.
TEST(StyleTest, MeterFromTimeSignatureAndStepCounts)
{
    struct Case
    {
        std::string members;
        // Success is written as "N/D@Q S": the signature, the steps per quarter, then the steps
        // per bar.
        std::string expected; // "N/D@Q" or the error
    };
    // Worked derivations: 7/8 is 3.5 quarters, times 4 steps gives 14; steps_per_bar 12 in 4/4
    // gives 12 / 4 = 3 per quarter; 21 in 7/8 gives 21 / 3.5 = 6; 10 in 4/4 would give 2.5 and is
    // refused. Once steps_per_quarter is given, steps_per_bar is ignored (6 gives 24, not 99).
    // With [4, 3], the error depends on whether steps_per_quarter is given: given, the signature
    // check fails; absent, the step-count check fails first.
    const std::vector<Case> cases = {
        {R"("time_signature": [3, 4])", "3/4@4 12"},
        {R"("time_signature": [7, 8])", "7/8@4 14"},
        {R"("time_signature": [6, 8])", "6/8@4 12"},
        {R"("steps_per_bar": 12)", "4/4@3 12"},
        {R"("steps_per_bar": 32)", "4/4@8 32"},
        {R"("steps_per_quarter": 6, "steps_per_bar": 99)", "4/4@6 24"},
        {R"("time_signature": [7, 8], "steps_per_bar": 21)", "7/8@6 21"},
        {R"("steps_per_bar": 10)", "invalid_argument: steps_per_bar 10 does not fit 4/4"},
        {R"("time_signature": [3, 8], "steps_per_bar": 4)", "invalid_argument: steps_per_bar 4 does not fit 3/8"},
        {R"("time_signature": [4, 0])", "invalid_argument: invalid time signature 4/0"},
        {R"("time_signature": [4, 0], "steps_per_bar": 16)", "invalid_argument: invalid time signature 4/0"},
        // Other broken meters meet the step-count test first: 0 * 4 gives no whole
        // step count, 64 / 3 is floored to 21 and 80 / -3 to -27 (not -26).
        {R"("time_signature": [0, 4])", "invalid_argument: steps_per_bar 0 does not fit 0/4"},
        {R"("time_signature": [0, 4], "steps_per_bar": 12)", "invalid_argument: steps_per_bar 12 does not fit 0/4"},
        {R"("time_signature": [4, 3])", "invalid_argument: steps_per_bar 21 does not fit 4/3"},
        {R"("time_signature": [5, -3])", "invalid_argument: steps_per_bar -27 does not fit 5/-3"},
        {R"("time_signature": [-4, 4])", "invalid_argument: invalid time signature -4/4"},
        {R"("time_signature": [4, 3], "steps_per_quarter": 4)", "invalid_argument: invalid time signature 4/3"},
        {R"("time_signature": [4611686018427387904, 4])",
         "invalid_argument: invalid time signature 4611686018427387904/4"},
        {R"("steps_per_bar": 0)", "invalid_argument: steps_per_quarter must be positive"},
        {R"("steps_per_quarter": 0)", "invalid_argument: steps_per_quarter must be positive"},
        {R"("time_signature": [3, 32], "steps_per_quarter": 4)",
         "invalid_argument: 3/32 cannot be divided into steps of 1/4 quarter"},
        {R"("time_signature": [4])", "out_of_range: invalid vector subscript"},
        {R"("time_signature": "4/4")", "JsonError: JSON value is not an array"},
    };
    for (const auto& c : cases)
    {
        std::string actual;
        // The lambda writes `actual` only if parseMeter and the step count succeed, so `actual` is
        // read only when the outcome is "ok".
        const std::string result = outcomeOf([&] {
            const auto meter = rv::parseMeter(rv::parseJson("{" + c.members + "}"));
            actual = meter.toString() + "@" + std::to_string(meter.stepsPerQuarter) + " "
                     + std::to_string(meter.stepsPerBar());
        });
        // An error string is compared directly with `expected`, while a successful run is compared
        // through its formatted meter.
        EXPECT_EQ(result == "ok" ? actual : result, c.expected) << c.members;
    }
    // The style itself fails the same way, before its lanes are read.
    EXPECT_EQ(outcomeOf([] { parse(R"({"name": "z", "time_signature": [4, 0], "lanes": {}})"); }),
              "invalid_argument: invalid time signature 4/0");
}

// Guards every check of a lane object and its exact message.
TEST(StyleTest, LaneChecksAndMessages)
{
    struct Case
    {
        std::string lane;
        std::string expected;
    };
    // Some non-object values pass silently: a ghost of 3 or a play of "x" is ignored instead of
    // refused. vel needs at least a mean and a deviation, and any third entry is ignored. An empty
    // accent array is accepted, while any other length must match the bar. A single chance or
    // ratchet number is expanded per step, and the bound of 0.45 on push is inclusive, since -0.45
    // passes.
    const std::vector<Case> cases = {
        {"", "ok"},
        {R"("vel": [90, 4, 7])", "ok"},
        {R"("vel": [90])", "out_of_range: invalid vector subscript"},
        {R"("vel": 90)", "JsonError: JSON value is not an array"},
        {R"("accent": [])", "ok"},
        {R"("accent": [1, 2])", "invalid_argument: lane kick: accent must have 16 values"},
        {R"("ghost": {"prob": [0.5]})", "invalid_argument: lane kick: ghost.prob must have 16 values"},
        {R"("ghost": {"vel": [30]})", "out_of_range: invalid vector subscript"},
        {R"("ghost": 3)", "ok"},
        {R"("ghost": {"chance": [0.5]})",
         "invalid_argument: lane kick: ghost.chance must have 16 values within [0, 1]"},
        {R"("ghost": {"chance": 1.5})", "invalid_argument: lane kick: ghost.chance must have 16 values within [0, 1]"},
        {R"("play": {"chance": 0.5})", "ok"},
        {R"("play": {"chance": -0.1})", "invalid_argument: lane kick: play.chance must have 16 values within [0, 1]"},
        {R"("play": {"ratchet": [0.5]})",
         "invalid_argument: lane kick: play.ratchet must have 16 values within [0, 1]"},
        {R"("play": "x")", "ok"},
        {R"("play": {"strokes": []})", "invalid_argument: lane kick: play.strokes must be within [2, 4]"},
        {R"("play": {"strokes": [2, 3]})", "ok"},
        {R"("play": {"strokes": [5]})", "invalid_argument: lane kick: play.strokes must be within [2, 4]"},
        {R"("play": {"strokes": [1]})", "invalid_argument: lane kick: play.strokes must be within [2, 4]"},
        {R"("play": {"cycles": [{"step": 3, "every": 2, "on": 1, "prob": 0.5}, {"step": 3, "every": 4, "on": 2, "prob": 1}]})",
         "invalid_argument: lane kick: two cycles on step 3"},
        {R"("play": {"cycles": [{"step": 3, "every": 1, "on": 1, "prob": 0.5}]})",
         "invalid_argument: lane kick: invalid cycle on step 3"},
        {R"("play": {"cycles": [{"step": 3, "every": 2, "on": 0, "prob": 0.5}]})",
         "invalid_argument: lane kick: invalid cycle on step 3"},
        {R"("play": {"cycles": [{"step": 3, "every": 2, "on": 3, "prob": 0.5}]})",
         "invalid_argument: lane kick: invalid cycle on step 3"},
        {R"("play": {"cycles": [{"step": 16, "every": 2, "on": 1, "prob": 0.5}]})",
         "invalid_argument: lane kick: invalid cycle on step 16"},
        {R"("play": {"cycles": [{"step": 2, "every": 9, "on": 1, "prob": 0.5}]})",
         "invalid_argument: lane kick: invalid cycle on step 2"},
        {R"("play": {"cycles": [{"step": 2, "every": 2, "on": 1, "prob": 1.5}]})",
         "invalid_argument: lane kick: invalid cycle on step 2"},
        {R"("play": {"cycles": [{"step": 2, "every": 2, "on": 1}]})", "JsonError: missing JSON key 'prob'"},
        {R"("push": 0.5)", "invalid_argument: lane kick: push must have 16 values within +-0.450000"},
        {R"("push": -0.45)", "ok"},
        {R"("push": [0.1, 0.2])", "invalid_argument: lane kick: push must have 16 values within +-0.450000"},
        {R"("ties": [[6, 18], [], [3]])", "ok"},
        {R"("ties": [6])", "JsonError: JSON value is not an array"},
        {R"("jitter": "x")", "JsonError: JSON value is not a number"},
    };
    // Each lane object is placed in the same one-lane 4/4 style, so only the lane's own members
    // decide the outcome.
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf([&] { parse(oneLane(c.lane)); }), c.expected) << c.lane;

    // Probabilities: the count first (naming both numbers), then the range.
    const std::vector<Case> probCases = {
        {R"({"name": "t", "lanes": {"snare": {"prob": [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5]}}})",
         "invalid_argument: lane snare: 17 probabilities, expected 16"},
        {R"({"name": "t", "lanes": {"snare": {"prob": [0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5]}}})",
         "invalid_argument: lane snare: 15 probabilities, expected 16"},
        {R"({"name": "t", "lanes": {"snare": {"prob": [1.2, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5]}}})",
         "invalid_argument: lane snare: probabilities must be within [0, 1]"},
        {R"({"name": "t", "lanes": {"snare": {}}})", "JsonError: missing JSON key 'prob'"},
        {R"({"name": "t", "lanes": []})", "JsonError: JSON value is not an object"},
        {R"({"name": "t"})", "JsonError: missing JSON key 'lanes'"},
        // Lane errors come before a missing name.
        {R"({"lanes": {"snare": {"prob": [1]}}})", "invalid_argument: lane snare: 1 probabilities, expected 16"},
        {R"({"lanes": {}})", "JsonError: missing JSON key 'name'"},
    };
    // These cases are whole documents, not lane members, so they are parsed as given.
    for (const auto& c : probCases)
        EXPECT_EQ(outcomeOf([&] { parse(c.lane); }), c.expected) << c.lane;
}

// Guards what the lane reader stores: per-step expansion of single numbers,
// defaults, sorted cycles and tie groups.
TEST(StyleTest, LaneValuesAreReadIntoTheSpec)
{
    // Cycles are deliberately listed with step 9 before step 2, to show that they come out sorted.
    const Style style = parse(oneLane(
        R"("vel": [90, 4], "jitter": 0.05, "ghost": {"prob": [0.1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2], "vel": [30, 2], "chance": 0.5},)"
        R"( "ties": [[6, 18], [3]], "push": -0.45,)"
        R"( "play": {"chance": 0.5, "ratchet": 0.25, "strokes": [3, 4], "cycles": [{"step": 9, "every": 4, "on": 4, "prob": 0.3}, {"step": 2, "every": 2, "on": 1, "prob": 1}]})"));
    ASSERT_EQ(style.lanes.size(), 1u);
    // Lanes are stored as name and spec pairs; this style has only the kick.
    const LaneSpec& spec = style.lanes[0].second;
    EXPECT_EQ(spec.velMean, 90.0);
    EXPECT_EQ(spec.velSd, 4.0);
    EXPECT_EQ(spec.jitter, 0.05);
    EXPECT_EQ(spec.ghostVelMean, 30.0);
    EXPECT_EQ(spec.ghostVelSd, 2.0);
    // The ghost probabilities are kept as the full 16 values given, not expanded from one number.
    EXPECT_EQ(spec.ghostProb.size(), 16u);
    EXPECT_EQ(spec.ghostChance, repeat(0.5, 16));
    EXPECT_EQ(spec.playChance, repeat(0.5, 16));
    EXPECT_EQ(spec.playRatchet, repeat(0.25, 16));
    EXPECT_EQ(spec.push, repeat(-0.45, 16));
    EXPECT_EQ(spec.strokes, (std::vector<int>{3, 4}));
    EXPECT_EQ(spec.ties, (std::vector<std::vector<int>>{{6, 18}, {3}}));
    // The reader sorts cycles by step: step 2 lands at index 0 even though it was written second.
    ASSERT_EQ(spec.cycles.size(), 2u);
    EXPECT_EQ(spec.cycles[0], (rv::CycleSpec{2, 2, 1, 1.0}));
    EXPECT_EQ(spec.cycles[1], (rv::CycleSpec{9, 4, 4, 0.3}));
    // cycleAt returns a pointer into the cycles vector for a step that has a cycle, and nullptr
    // for any other step.
    EXPECT_EQ(spec.cycleAt(9), &spec.cycles[1]);
    EXPECT_EQ(spec.cycleAt(3), nullptr);

    // A lane with only prob takes vel 100 with deviation 8, jitter 0.02 and strokes {2}. Its
    // optional per-step vectors stay empty instead of being filled with a default per step.
    const LaneSpec bare = parse(oneLane("")).lanes[0].second;
    EXPECT_EQ(bare.velMean, 100.0);
    EXPECT_EQ(bare.velSd, 8.0);
    EXPECT_EQ(bare.jitter, 0.02);
    EXPECT_EQ(bare.strokes, std::vector<int>{2});
    EXPECT_TRUE(bare.playChance.empty());
    EXPECT_TRUE(bare.ghostChance.empty());
    EXPECT_TRUE(bare.playRatchet.empty());
    EXPECT_TRUE(bare.push.empty());
}

// Guards the tie key: groups give ~index of the first group holding the step.
TEST(StyleTest, TieKeys)
{
    LaneSpec spec;
    // Step 6 is in groups 0 and 2, and step 3 in groups 1 and 2, so these cases check that the
    // first group holding a step decides its key.
    spec.ties = {{6, 18}, {3}, {6, 3}};
    // Group g gives ~g: group 0 gives -1 and group 1 gives -2. A step in no group keeps its own
    // index as its key, so keys of tied steps, which are negative, never collide with those of
    // untied steps.
    const std::vector<std::pair<int, int>> cases = {{6, -1}, {18, -1}, {3, -2}, {0, 0}, {5, 5}, {17, 17}};
    for (const auto& [step, key] : cases)
        EXPECT_EQ(spec.tieKey(step), key) << step;

    // A tie step beyond the int range never wraps onto a real step (2^32 + 3 is not 3).
    const LaneSpec read = parse(oneLane(R"("ties": [[4294967299, 5]])")).lanes[0].second;
    // The out-of-range tie member leaves step 3 untied, while 5, in the same group, still gets key
    // -1.
    EXPECT_EQ(read.tieKey(3), 3);
    EXPECT_EQ(read.tieKey(5), -1);
}

// Guards the style-level members: merging, controls, tempo range and weights.
TEST(StyleTest, StyleMembersMergeAndCheck)
{
    // bpm_range [150, 100] is stored as written, not reordered. Inside "fill", the "figures"
    // object replaces the default figures wholesale, while the other keys merge one by one. A
    // non-number default ("swing": "x") is skipped, and keys the reader does not know, such as
    // "unknown", are ignored.
    const Style style = parse(
        R"({"name": "n", "label": "Nice", "category": "Rock", "description": "d", "bpm_range": [150, 100],)"
        R"( "energy": {"low": 0.2, "extra": [1]}, "fill": {"figures": {"pickup": 2}, "vel_end": 110},)"
        R"( "defaults": {"density": 0.8, "swing": "x", "custom": 1}, "variations": {"ghosts": 0, "ride": 1.5},)"
        R"( "lanes": {}, "unknown": true})");
    EXPECT_EQ(style.label, "Nice");
    EXPECT_EQ(style.category, "Rock");
    EXPECT_EQ(style.description, "d");
    EXPECT_EQ(style.bpmLow, 150.0);
    EXPECT_EQ(style.bpmHigh, 100.0);
    // Merging overwrites "low" where it already stands and appends the unknown key "extra" at the
    // end.
    EXPECT_EQ(style.energy.dump(), R"({"low": 0.2, "high": 0.75, "high_cymbal": "ride", "density_swing": 0.6, )"
                                   R"("intensity_swing": 0.6, "extra": [1]})");
    EXPECT_EQ(style.fill.dump(), R"({"voices": ["snare", "tom_high", "tom_mid", "tom_low", "kick"], )"
                                 R"("figures": {"pickup": 2}, "vel_start": 75, "vel_end": 110})");
    rv::Controls expectedDefaults = rv::controlDefaults;
    // Index 0 of controlDefaults is density, which the document sets to 0.8; the extra "custom"
    // control is appended after the built-in ones.
    expectedDefaults[0].second = 0.8;
    expectedDefaults.emplace_back("custom", 1.0);
    EXPECT_EQ(style.defaults, expectedDefaults);
    EXPECT_EQ(style.variations, (std::vector<std::pair<std::string, double>>{{"ghosts", 0.0}, {"ride", 1.5}}));
    // lookupValue finds a variation weight by name, returning a pointer to the value or nullptr
    // when the name is absent.
    ASSERT_NE(rv::lookupValue(style.variations, "ride"), nullptr);
    EXPECT_EQ(*rv::lookupValue(style.variations, "ride"), 1.5);
    EXPECT_EQ(rv::lookupValue(style.variations, "none"), nullptr);

    // When energy, fill or defaults have the wrong JSON type, they are ignored and the built-in
    // defaults stay; a wrongly typed variations member, by contrast, throws.
    const Style ignored = parse(R"({"name": "i", "energy": 5, "fill": "x", "defaults": [1], "lanes": {}})");
    EXPECT_EQ(ignored.energy, rv::energyDefaults());
    EXPECT_EQ(ignored.fill, rv::fillDefaults());
    EXPECT_EQ(ignored.defaults, rv::controlDefaults);

    // Variation weights may be zero but not negative. bpm_range needs two entries, and name must
    // be a string.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {R"({"name": "v", "lanes": {}, "variations": {"ghosts": -0.1}})",
         "invalid_argument: style v: variation weights must be >= 0"},
        {R"({"name": "v", "lanes": {}, "variations": []})", "JsonError: JSON value is not an object"},
        {R"({"name": "v", "lanes": {}, "bpm_range": [100]})", "out_of_range: invalid vector subscript"},
        {R"({"name": 5, "lanes": {}})", "JsonError: JSON value is not a string"},
    };
    for (const auto& [text, expected] : failures)
        EXPECT_EQ(outcomeOf([&] { parse(text); }), expected) << text;
}

// Guards that objects of many keys merge by the rule of small ones: a key
// already there keeps its place and takes the new value, new keys follow in
// document order, and the defaults skip what is not a number.
TEST(StyleTest, ManyKeysMergeAsFewDo)
{
    // Builds objects of 40 keys to show that merging follows the same rules at any size as it does
    // for the few keys above.
    Json document = rv::parseJson(R"({"name": "big", "lanes": {}})");
    Json energy = Json::object();
    Json fill = Json::object();
    Json defaults = Json::object();
    Json expectedEnergy = rv::energyDefaults();
    Json expectedFill = rv::fillDefaults();
    rv::Controls expectedDefaults = rv::controlDefaults;
    for (int i = 0; i < 40; ++i)
    {
        // The ordering under test is the output order: low, vel_end and movement are set after
        // k20, yet they must come out in their built-in positions.
        const std::string key = std::string("k") + std::to_string(i);
        energy.set(key, i);
        fill.set(key, std::string("f") + std::to_string(i));
        // Every key whose index is a multiple of 3 (k0, k3, ...) gets a string, and the defaults
        // must drop it.
        defaults.set(key, i % 3 == 0 ? Json("skipped") : Json(i));
        expectedEnergy.asObject().emplace_back(key, Json(i));
        expectedFill.asObject().emplace_back(key, Json(std::string("f") + std::to_string(i)));
        if (i % 3 != 0)
            expectedDefaults.emplace_back(key, static_cast<double>(i));
        // When i is 20, keys that already exist in the built-in defaults are written in the middle
        // of the document.
        if (i == 20)
        {
            energy.set("low", 0.1);
            fill.set("vel_end", 99);
            defaults.set("movement", 0.9);
        }
    }
    // Index 0 of the energy defaults is "low". In the fill defaults (voices, figures, vel_start,
    // vel_end), index 3 is vel_end, and index 7 of controlDefaults is "movement"; each is
    // overwritten there, not appended.
    expectedEnergy.asObject()[0].second = Json(0.1);
    expectedFill.asObject()[3].second = Json(99);
    expectedDefaults[7].second = 0.9;
    document.set("energy", std::move(energy));
    document.set("fill", std::move(fill));
    document.set("defaults", std::move(defaults));

    const Style style = rv::parseStyle(document);
    EXPECT_EQ(style.energy.dump(), expectedEnergy.dump());
    EXPECT_EQ(style.fill.dump(), expectedFill.dump());
    EXPECT_EQ(style.defaults, expectedDefaults);
}

// Guards the controls in force: defaults < style < given, the eight keys first.
TEST(StyleTest, EffectiveControlsLayerDefaultsStyleAndGiven)
{
    const Style plain = parse(R"({"name": "x", "lanes": {}})");
    // With no given controls, the result is exactly controlDefaults.
    EXPECT_EQ(rv::effectiveControls(plain, nullptr), rv::controlDefaults);

    const rv::Controls given{{"variation", 0.9}, {"foo", 0.3}};
    rv::Controls expected = rv::controlDefaults;
    // Index 6 is variation, which the given value overwrites; "foo", which is unknown, is
    // appended.
    expected[6].second = 0.9;
    expected.emplace_back("foo", 0.3);
    EXPECT_EQ(rv::effectiveControls(plain, &given), expected);

    // Layering order is on test here: the style sets swing to 0.6 and the given controls set it to
    // 0.2, and the given value wins. Among appended keys, the style's "bar" comes before the given
    // "foo".
    const Style styled = parse(R"({"name": "x", "lanes": {}, "defaults": {"bar": 0.1, "swing": 0.6}})");
    const rv::Controls over{{"swing", 0.2}, {"foo", 0.3}};
    rv::Controls layered = rv::controlDefaults;
    // Index 3 of controlDefaults is swing.
    layered[3].second = 0.2;
    layered.emplace_back("bar", 0.1);
    layered.emplace_back("foo", 0.3);
    EXPECT_EQ(rv::effectiveControls(styled, &over), layered);
}

// Guards fitting lanes to another meter through the pattern step maps, and that
// a repeated target step never gets a hit, ghost, ratchet or cycle of its own.
TEST(StyleTest, LanesForFollowsTheStepMaps)
{
    std::string probs;
    std::string accents;
    for (int i = 0; i < 16; ++i)
    {
        // Every step gets a distinct value, (i + 1) / 100 for prob and i for accent, so that each
        // target step shows which source step it took.
        probs += (i ? ", " : "") + std::to_string(i + 1) + "e-2";
        accents += (i ? ", " : "") + std::to_string(i);
    }
    const std::string lane =
        R"({"prob": [)" + probs + R"(], "accent": [)" + accents + R"(], "ghost": {"prob": [)" + probs
        + R"(]}, "play": {"ratchet": [)" + probs + R"(], "chance": [)" + probs
        + R"(], "cycles": [{"step": 3, "every": 2, "on": 2, "prob": 0.5}, {"step": 13, "every": 4, "on": 1, "prob": 0.25}]},)"
        + R"( "ties": [[1, 14], [9], [4, 5]], "push": 0.1})";
    // Snare and kick share one lane object. The test then shows that lanes keep document order
    // (snare first) and are not sorted by name.
    const Style style = parse(R"({"name": "s", "lanes": {"snare": )" + lane + R"(, "kick": )" + lane + "}}");
    const LaneSpec& source = style.lanes[0].second;

    // When the meter matches the style's own, the lanes are returned unchanged.
    EXPECT_EQ(style.lanesFor(rv::TimeSignature(4, 4, 4)), style.lanes);

    // 4/4 -> 3/4: source steps 0-7, then 12-15.
    {
        const auto lanes = style.lanesFor(rv::TimeSignature(3, 4, 4));
        ASSERT_EQ(lanes.size(), 2u);
        EXPECT_EQ(lanes[0].first, "snare");
        EXPECT_EQ(lanes[1].first, "kick");
        const LaneSpec& spec = lanes[0].second;
        // Target step i reads from source step map[i], so source steps 8-11 are dropped.
        const std::vector<int> map = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15};
        ASSERT_EQ(spec.prob.size(), 12u);
        for (std::size_t i = 0; i < map.size(); ++i)
        {
            EXPECT_EQ(spec.prob[i], source.prob[static_cast<std::size_t>(map[i])]) << i;
            EXPECT_EQ(spec.accent[i], source.accent[static_cast<std::size_t>(map[i])]) << i;
        }
        // Tie steps are renumbered through the map: 14 becomes 10. Group [9] disappears because
        // its only step was dropped, while [4, 5] keeps its positions.
        EXPECT_EQ(spec.ties, (std::vector<std::vector<int>>{{1, 10}, {4, 5}}));
        ASSERT_EQ(spec.cycles.size(), 2u);
        // Cycle steps follow the same map: 3 stays 3 and 13 becomes 9.
        EXPECT_EQ(spec.cycles[0], (rv::CycleSpec{3, 2, 2, 0.5}));
        EXPECT_EQ(spec.cycles[1], (rv::CycleSpec{9, 4, 1, 0.25}));
        EXPECT_EQ(spec.velMean, source.velMean);
        EXPECT_EQ(spec.strokes, source.strokes);
    }

    // 3/4 -> 4/4: steps 12-15 take source steps 8-11, none repeats its neighbour.
    {
        // A 3/4 style has 12 steps, and 4/4 needs 16. The extra steps 12-15 reuse source steps
        // 8-11, and because none of them takes the same source step as its left neighbour, none is
        // zeroed.
        const Style waltz = parse(R"({"name": "w", "time_signature": [3, 4], "lanes": {"kick": {"prob": [)"
                                  R"(0.0, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.11]}}})");
        const auto lanes = waltz.lanesFor(rv::TimeSignature(4, 4, 4));
        const std::vector<double> expected = {0.0,  0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07,
                                              0.08, 0.09, 0.1,  0.11, 0.08, 0.09, 0.1,  0.11};
        EXPECT_EQ(lanes[0].second.prob, expected);
    }

    // 4/4 -> 4/4 at 8 per quarter: step i takes i / 2; odd steps repeat and are zeroed.
    {
        // At 8 per quarter, the bar has 32 steps, and step i reads source step i / 2, so step 5
        // reads source step 2.
        const auto lanes = style.lanesFor(rv::TimeSignature(4, 4, 8));
        const LaneSpec& spec = lanes[0].second;
        ASSERT_EQ(spec.prob.size(), 32u);
        for (std::size_t i = 0; i < 32; ++i)
        {
            const double value = source.prob[i / 2];
            const bool odd = i % 2 == 1;
            // Odd steps repeat the source step of the step before them, so their hit, ghost and
            // ratchet chances are zeroed. Their play chance, accent and push are copied as they
            // are.
            EXPECT_EQ(spec.prob[i], odd ? 0.0 : value) << i;
            EXPECT_EQ(spec.ghostProb[i], odd ? 0.0 : value) << i;
            EXPECT_EQ(spec.playRatchet[i], odd ? 0.0 : value) << i;
            EXPECT_EQ(spec.playChance[i], value) << i;
            EXPECT_EQ(spec.accent[i], source.accent[i / 2]) << i;
            EXPECT_EQ(spec.push[i], 0.1) << i;
        }
        // A cycle moves to the first target step of its source step: 3 becomes 6 and 13 becomes
        // 26. Ties expand instead to both target steps: [1, 14] becomes {2, 3, 28, 29}.
        EXPECT_EQ(spec.cycles, (std::vector<rv::CycleSpec>{{6, 2, 2, 0.5}, {26, 4, 1, 0.25}}));
        EXPECT_EQ(spec.ties, (std::vector<std::vector<int>>{{2, 3, 28, 29}, {18, 19}, {8, 9, 10, 11}}));
    }
}

// Guards explicit per-meter lanes: chosen by N/D, checked against the target's
// step count, and parsed with the style's steps per quarter.
TEST(StyleTest, MetersEntriesOverrideFitting)
{
    // An explicit "3/4" entry replaces fitting: at 3/4 only its snare lane is used, and the kick
    // is not fitted.
    const Style style = parse(
        R"({"name": "m", "lanes": {"kick": {"prob": [1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0]}},)"
        R"( "meters": {"3/4": {"lanes": {"snare": {"prob": [0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0]}}}}})");
    ASSERT_EQ(style.meters.size(), 1u);
    EXPECT_EQ(style.meters[0].first, "3/4");
    const auto lanes = style.lanesFor(rv::TimeSignature(3, 4, 4));
    ASSERT_EQ(lanes.size(), 1u);
    EXPECT_EQ(lanes[0].first, "snare");
    // Although written for 4 per quarter, the 3/4 lanes do not fail when parsed. They fail only
    // when lanesFor asks for 3/4 at 8 per quarter, which needs 24 steps instead of 12.
    EXPECT_EQ(outcomeOf([&] { style.lanesFor(rv::TimeSignature(3, 4, 8)); }),
              "invalid_argument: style m, meter 3/4, lane snare: wrong number of steps");

    // Entry lanes are parsed with the style's 4 steps per quarter, so a 3/4 entry needs 12
    // probabilities. A key that reads as a signature but is invalid (4/0) fails with the meter
    // error, without the "meters:" prefix, while a key that does not parse fails with the prefix,
    // including overflowing numbers. The later entries are checked even when an earlier entry is
    // valid.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {R"({"3/4": {"lanes": {"snare": {"prob": [1]}}}})",
         "invalid_argument: lane snare: 1 probabilities, expected 12"},
        {R"({"4/0": {"lanes": {}}})", "invalid_argument: invalid time signature 4/0"},
        {R"({"x/4": {"lanes": {}}})", "invalid_argument: meters: invalid time signature x/4"},
        {R"({"4/": {"lanes": {}}})", "invalid_argument: meters: invalid time signature 4/"},
        {R"({"/4": {"lanes": {}}})", "invalid_argument: meters: invalid time signature /4"},
        {R"({"": {"lanes": {}}})", "invalid_argument: meters: invalid time signature "},
        {R"({"99999999999/4": {"lanes": {}}})", "invalid_argument: meters: invalid time signature 99999999999/4"},
        {R"({"3/4": {"lanes": {}}, "x/4": {}})", "invalid_argument: meters: invalid time signature x/4"},
        {R"({"3/4": {}})", "JsonError: missing JSON key 'lanes'"},
        {R"([])", "JsonError: JSON value is not an object"},
    };
    for (const auto& [meters, expected] : failures)
        EXPECT_EQ(outcomeOf([&] { parse(R"({"name": "m", "lanes": {}, "meters": )" + meters + "}"); }), expected)
            << meters;
}

// Guards loading by name from the store, user documents included.
TEST(StyleTest, LoadStyleFromTheStore)
{
    // Library documents are raw text, stored by kind and name; they are parsed only when loaded.
    rv::Library library;
    library.add("styles", "mine", R"({"name": "mine", "lanes": {}})");
    library.add("styles", "broken", R"({"name": )");
    EXPECT_EQ(rv::loadStyle(library, "mine").name, "mine");
    // When the name is unknown, a runtime_error names it. A stored document that fails to parse
    // throws the JSON reader's error unchanged.
    EXPECT_EQ(outcomeOf([&] { rv::loadStyle(library, "absent"); }), "runtime_error: unknown style 'absent'");
    EXPECT_EQ(outcomeOf([&] { rv::loadStyle(library, "broken"); }), "JsonError: invalid JSON: unexpected end");
}

} // namespace
