/*
 * Tests the motif generator by drawing patterns and single lanes from styles parsed out of JSON
 * text. One style is the five-lane fixture, parsed once and shared; the others are one-lane styles
 * built by laneStyle with 16-step probability lists from uniformProbs. Results are checked in
 * three ways: against golden document text; step by step against Pcg32 streams the test replays
 * with the same seed and keys; or against outcomes that are certain whatever the draws. The
 * helpers offbeatWeight, isSyncopatedLane, chokeHats and putLane are tested directly at the end.
 */
#include "generator/MotifGenerator.h"

#include "generator/Random.h"
#include "generator/Style.h"
#include "model/Json.h"
#include "model/PatternDocument.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::expectThrow;
using rv::GenerateOptions;
using rv::Hit;
using rv::Pattern;
using rv::Style;
using rv::TimeSignature;
using Steps = std::vector<std::optional<Hit>>;

// Five lanes that between them use every feature of a lane's settings: accents, ghost
// notes with a chance, a ratchet, ties, pushes, a chance on the open hat that
// chokes a closed hat, and cycles.
const char* const fixtureStyle =
    R"({"name": "fixture", "time_signature": [4, 4], "steps_per_quarter": 4, "lanes": {"kick": {"prob": [1, 0, 0, 0.2, 0, 0, 0.3, 0, 0.9, 0, 0.5, 0, 0, 0.1, 0, 0.4], "accent": [10, 0, 0, 0, -5, 0, 0, 0, 6, 0, 0, 0, -5, 0, 0, 0], "vel": [110, 6], "jitter": 0.01}, "snare": {"prob": [0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0.3], "ghost": {"prob": [0, 0.3, 0.2, 0.3, 0, 0.3, 0.2, 0.3, 0, 0.3, 0.2, 0.3, 0, 0.3, 0.2, 0], "vel": [30, 5], "chance": 0.7}, "play": {"ratchet": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.6], "strokes": [2, 3]}}, "hat_closed": {"prob": [0.95, 0.5, 0.8, 0.5, 0.95, 0.5, 0.8, 0.5, 0.95, 0.5, 0.8, 0.5, 0.95, 0.5, 0.8, 0.5], "ties": [[1, 3], [9, 11]], "vel": [85, 10], "push": [0, -0.05, 0, 0.1, 0, -0.05, 0, 0.1, 0, -0.05, 0, 0.1, 0, -0.05, 0, 0.1]}, "hat_open": {"prob": [0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0.5, 0], "play": {"chance": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.6, 1]}}, "perc": {"prob": [0, 0.1, 0, 0.1, 0, 0.1, 0, 0, 0, 0.1, 0, 0, 0, 0.1, 0, 0.1], "play": {"cycles": [{"step": 7, "every": 4, "on": 3, "prob": 0.8}, {"step": 11, "every": 2, "on": 2, "prob": 0.5}], "ratchet": 0.3, "strokes": [2, 3, 4], "chance": 0.5}}}})";

const Style& fixture()
{
    // A function-local static, so the JSON is parsed on the first call only and every test reads
    // the same Style through the returned reference.
    static const Style style = rv::parseStyle(rv::parseJson(fixtureStyle));
    return style;
}

std::string documentText(const Pattern& pattern)
{
    // The golden cases compare this serialized text, so field order, number formatting and which
    // fields get written are all pinned along with the draws.
    return rv::writePattern(pattern).dump();
}

// A 4/4 style of one lane, the lane object given whole.
Style laneStyle(const std::string& key, const std::string& lane)
{
    // The lane text is spliced raw into the JSON, so it must be a complete JSON object; with no
    // time signature given, the tests rely on the parsed meter having 16 steps, as the
    // DrawOrderPerStep size check asserts.
    return rv::parseStyle(rv::parseJson(R"({"name": "one", "lanes": {")" + key + R"(": )" + lane + "}}"));
}

std::string uniformProbs(const std::string& value)
{
    // Builds "[v, v, ..., v]" with 16 copies of the raw text, e.g. uniformProbs("0.5") gives
    // sixteen 0.5 entries; the value must already be valid JSON number text.
    std::string out = "[";
    for (int i = 0; i < 16; ++i)
        out += (i ? ", " : "") + value;
    return out + "]";
}

rv::Controls controlsWith(std::initializer_list<std::pair<std::string, double>> values)
{
    return rv::Controls(values);
}

// Guards that a motif is the same bytes on every run, machine and build type:
// the expected texts were computed by a separate implementation of the draw.
TEST(MotifGeneratorTest, GoldenMotifs)
{
    // Sets all six controls, so no default is used for this case.
    const rv::Controls lively = controlsWith({{"density", 0.8},
                                              {"syncopation", 0.9},
                                              {"ghosts", 0.9},
                                              {"humanize", 0.7},
                                              {"movement", 0.9},
                                              {"intensity", 0.7}});
    // Leaves ghosts and intensity unnamed, so the golden text also pins whatever generatePattern
    // does for controls a list omits.
    const rv::Controls rigid = controlsWith(
        {{"density", 0.2}, {"syncopation", 0.1}, {"humanize", 0.0}, {"movement", 0.0}});
    // A seed for the snare alone; the other lanes keep the song seed.
    const std::vector<std::pair<std::string, std::int64_t>> snareSeed = {{"snare", 99}};
    struct Case
    {
        const char* what;
        std::int64_t seed;
        GenerateOptions options;
        const char* expected;
    };
    // Each option list gives the controls, the meter and, in the second case, the lane seeds, with
    // the two pointers between them left null; the 3/4 case must come out with 12 entries per
    // array.
    const std::vector<Case> cases = {
        {"style defaults",
         20240601,
         {},
         R"({"time_signature": [4, 4], "steps_per_quarter": 4, "lanes": {"kick": {"vel": [127, 0, 0, 122, 0, 0, 101, 0, 125, 0, 109, 0, 0, 115, 0, 0], "offset": [-0.0089, 0.0, 0.0, 0.0041, 0.0, 0.0, -0.0071, 0.0, 0.0117, 0.0, 0.013, 0.0, 0.0, -0.018, 0.0, 0.0]}, "snare": {"vel": [0, 0, 0, 0, 104, 0, 0, 33, 0, 0, 0, 0, 100, 0, 0, 0], "offset": [0.0, 0.0, 0.0, 0.0, -0.0034, 0.0, 0.0, 0.0106, 0.0, 0.0, 0.0, 0.0, -0.0184, 0.0, 0.0, 0.0], "chance": [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.7, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0]}, "hat_closed": {"vel": [88, 85, 81, 90, 78, 102, 0, 85, 90, 80, 91, 90, 93, 76, 82, 96], "offset": [-0.0021, -0.0572, 0.0001, 0.109, -0.0104, -0.0655, 0.0, 0.088, 0.0222, -0.0616, 0.007, 0.0885, -0.0058, -0.0547, 0.0314, 0.0879]}, "hat_open": {"vel": [0, 0, 0, 0, 0, 0, 102, 0, 0, 0, 0, 0, 0, 0, 111, 0], "offset": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0259, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0184, 0.0], "chance": [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.6, 1.0]}}})"},
        {"lively controls in 3/4 with a snare seed",
         7,
         {&lively, TimeSignature(3, 4, 4), nullptr, nullptr, &snareSeed},
         R"({"time_signature": [3, 4], "steps_per_quarter": 4, "lanes": {"kick": {"vel": [127, 0, 0, 127, 0, 0, 126, 0, 0, 0, 0, 124], "offset": [0.0097, 0.0, 0.0, -0.0058, 0.0, 0.0, -0.0368, 0.0, 0.0, 0.0, 0.0, -0.0167]}, "snare": {"vel": [0, 0, 0, 0, 127, 34, 0, 0, 106, 43, 22, 127], "offset": [0.0, 0.0, 0.0, 0.0, -0.0285, -0.0139, 0.0, 0.0, -0.0152, 0.0223, 0.0444, 0.0134], "repeat": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2], "chance": [1.0, 1.0, 1.0, 1.0, 1.0, 0.53, 1.0, 1.0, 1.0, 0.53, 0.53, 1.0]}, "hat_closed": {"vel": [102, 89, 110, 83, 97, 94, 0, 108, 105, 101, 115, 104], "offset": [0.0256, -0.0646, 0.0454, 0.096, -0.035, -0.0215, 0.0, 0.1071, 0.0036, -0.0335, -0.0363, 0.1602]}, "hat_open": {"vel": [0, 0, 0, 0, 0, 0, 94, 0, 0, 0, 127, 0], "offset": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -0.027, 0.0, 0.0, 0.0, 0.0079, 0.0], "chance": [1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.4, 1.0]}, "perc": {"vel": [0, 113, 0, 102, 0, 98, 0, 115, 0, 0, 0, 89], "offset": [0.0, 0.0176, 0.0, 0.0032, 0.0, 0.0063, 0.0, 0.0256, 0.0, 0.0, 0.0, -0.0771], "repeat": [1, 2, 1, 1, 1, 4, 1, 3, 1, 1, 1, 2], "chance": [1.0, 0.29, 1.0, 0.29, 1.0, 0.29, 1.0, 1.0, 1.0, 1.0, 1.0, 0.29], "every": [1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1, 1], "on": [1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1]}}})"},
        {"rigid controls at 8 steps per quarter, negative seed",
         -31337,
         {&rigid, TimeSignature(4, 4, 8)},
         R"({"time_signature": [4, 4], "steps_per_quarter": 8, "lanes": {"kick": {"vel": [120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 116, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}, "snare": {"vel": [0, 0, 30, 0, 0, 0, 0, 0, 100, 0, 30, 0, 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, 30, 0, 100, 0, 0, 0, 0, 0, 0, 0]}, "hat_closed": {"vel": [85, 0, 0, 0, 0, 0, 0, 0, 85, 0, 0, 0, 0, 0, 0, 0, 85, 0, 0, 0, 85, 0, 0, 0, 85, 0, 0, 0, 0, 0, 0, 0]}, "hat_open": {"vel": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}}})"},
    };
    for (const auto& c : cases)
    {
        const Pattern first = rv::generatePattern(fixture(), c.seed, c.options);
        EXPECT_EQ(documentText(first), c.expected) << c.what;
        // Drawing again with the same seed and options must give an equal Pattern, so no state
        // carried between calls may change a result.
        EXPECT_EQ(rv::generatePattern(fixture(), c.seed, c.options), first) << c.what;
    }
}

// Guards lane independence: a lane's own seed changes that lane alone, and the
// last seed given for a lane wins.
TEST(MotifGeneratorTest, LaneSeedsChangeOnlyTheirLane)
{
    // The reference draw with default options, against which each reseeded lane is compared.
    const Pattern base = rv::generatePattern(fixture(), 5);
    for (const std::string lane : {"kick", "snare", "hat_closed"})
    {
        // The options hold only a pointer to this vector, so it must outlive the generatePattern
        // call in this iteration.
        const std::vector<std::pair<std::string, std::int64_t>> seeds = {{lane, 6}};
        GenerateOptions options;
        options.laneSeeds = &seeds;
        const Pattern reseeded = rv::generatePattern(fixture(), 5, options);
        // This needs seeds 5 and 6 to give different steps for the lane; the three lanes listed do
        // so for this fixture.
        EXPECT_NE(reseeded.laneSteps(lane), base.laneSteps(lane)) << lane;
        // Every known lane key is checked, including keys the fixture lacks, so a reseed must not
        // create or touch them either.
        for (const auto& other : rv::laneKeys)
        {
            if (other != lane)
            {
                EXPECT_EQ(reseeded.laneSteps(other), base.laneSteps(other)) << lane << " changed " << other;
            }
        }
        // The lane drawn with seed 6 is the lane of a motif drawn wholly with seed 6.
        EXPECT_EQ(reseeded.laneSteps(lane), rv::generatePattern(fixture(), 6).laneSteps(lane)) << lane;
    }

    // Kick appears twice; if the later entry wins, this list behaves as if its first kick entry
    // were absent.
    const std::vector<std::pair<std::string, std::int64_t>> twice = {{"kick", 6}, {"snare", 9}, {"kick", 8}};
    const std::vector<std::pair<std::string, std::int64_t>> last = {{"snare", 9}, {"kick", 8}};
    GenerateOptions a;
    a.laneSeeds = &twice;
    GenerateOptions b;
    b.laneSeeds = &last;
    // Equal results show that the earlier kick seed 6 has no effect at all.
    EXPECT_EQ(rv::generatePattern(fixture(), 5, a), rv::generatePattern(fixture(), 5, b));
}

// Guards how locked lanes survive (left out of the lane list, kept through the
// base) and how a named lane the style lacks is cleared or skipped.
TEST(MotifGeneratorTest, BaseAndLaneListKeepOrClearLanes)
{
    // The base holds a kick that must survive, a tom_low the fixture has no lane for, and a snare
    // hit at step 0 that the redraw must replace.
    Pattern locked = Pattern(TimeSignature(4, 4, 4))
                         .withHit("kick", 2, Hit(64))
                         .withHit("tom_low", 5, Hit(90))
                         .withHit("snare", 0, Hit(50));
    // Only these lanes are drawn; tom_low is named but absent from the style.
    const std::vector<std::string> names = {"snare", "tom_low", "hat_open"};
    GenerateOptions options;
    options.base = &locked;
    options.lanes = &names;
    const Pattern result = rv::generatePattern(fixture(), 11, options);
    const Pattern full = rv::generatePattern(fixture(), 11);

    EXPECT_EQ(result.laneSteps("kick"), locked.laneSteps("kick")) << "a lane not drawn stays as in the base";
    EXPECT_FALSE(result.hasHits("tom_low")) << "a named lane the style lacks is cleared";
    // The redrawn snare matches a draw with no base, so the base's snare hit neither survives nor
    // shifts the draws.
    EXPECT_EQ(result.laneSteps("snare"), full.laneSteps("snare"));
    EXPECT_EQ(result.laneSteps("hat_open"), full.laneSteps("hat_open"));
    EXPECT_FALSE(result.hasHits("hat_closed")) << "lanes outside the list are not drawn";
    EXPECT_EQ(result.meter, locked.meter);

    GenerateOptions withoutBase;
    withoutBase.lanes = &names;
    // Without a base, a named lane the style lacks is skipped instead of being created empty, and
    // the lanes come out in list order.
    const Pattern fresh = rv::generatePattern(fixture(), 11, withoutBase);
    EXPECT_EQ(fresh.laneNames(), (std::vector<std::string>{"snare", "hat_open"}));

    // The base's meter is used when none is set; a conflicting explicit meter fails.
    const Pattern waltz = rv::generatePattern(fixture(), 3, {nullptr, TimeSignature(3, 4, 4)});
    GenerateOptions onWaltz;
    onWaltz.base = &waltz;
    // With a base and no lane list, every lane is redrawn in the base's 3/4 meter, so drawing
    // again with the same seed reproduces the base.
    EXPECT_EQ(rv::generatePattern(fixture(), 3, onWaltz), waltz);
    const std::vector<std::string> kickOnly = {"kick"};
    onWaltz.meter = TimeSignature(4, 4, 4);
    onWaltz.lanes = &kickOnly;
    // Only kick is drawn, yet the base's 12-step snare is checked against the explicit 16-step
    // meter and the call throws.
    expectThrow<std::invalid_argument>([&] { rv::generatePattern(fixture(), 3, onWaltz); },
                                       "lane snare: 12 steps, expected 16");
}

// Guards the order of draws: every step takes 26 lane outputs and 3 play
// outputs, the hit draw first and the ratchet and stroke draws first in play.
TEST(MotifGeneratorTest, DrawOrderPerStep)
{
    // Every step has hit probability 0.5 and ratchet chance 0.5, with 2, 3 or 4 strokes.
    const Style style = laneStyle("kick", R"({"prob": )" + uniformProbs("0.5")
                                              + R"(, "play": {"ratchet": 0.5, "strokes": [2, 3, 4]}})");
    const rv::Controls controls = rv::effectiveControls(style, nullptr); // density, syncopation 0.5; movement 0.5
    for (std::int64_t seed : {1, 2, 3, -4})
    {
        const Steps steps = rv::generateLane("kick", style.lanes[0].second, style.meter, controls, seed);
        // The test replays two streams keyed by purpose and lane; the generator must draw from
        // exactly these, one for hits and one for play settings.
        rv::Pcg32 lane(static_cast<std::uint64_t>(seed), {"lane", "kick"});
        rv::Pcg32 play(static_cast<std::uint64_t>(seed), {"play", "kick"});
        ASSERT_EQ(steps.size(), 16u);
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            // The first lane output of a step is its hit draw, and 25 more are skipped, so each
            // step takes 26 outputs whether or not it sounds.
            const double u = lane.uniform();
            for (int k = 0; k < 25; ++k)
                lane.next();
            // Play takes the ratchet draw, then the stroke draw, then one unused output: 3 per
            // step, also used on steps that stay empty.
            const double ur = play.uniform();
            const double us = play.uniform();
            play.next();
            // The defaults leave the probability at 0.5, so the step sounds exactly when the
            // replayed draw is below 0.5.
            EXPECT_EQ(steps[i].has_value(), u < 0.5) << "seed " << seed << " step " << i;
            if (steps[i])
            {
                // The stroke index is floor(3 * us), capped at 2: us = 0.4 gives 1.2, so 3
                // strokes; us = 0.7 gives 2.1, so 4 strokes.
                const int expectedRepeat =
                    ur < 0.5 ? std::vector<int>{2, 3, 4}[std::min<std::size_t>(static_cast<std::size_t>(3.0 * us), 2)]
                             : 1;
                EXPECT_EQ(steps[i]->repeat, expectedRepeat) << "seed " << seed << " step " << i;
            }
        }
    }
}

// Guards the effect of each control on a step's hit, from the edge cases where
// the outcome is certain whatever the draws.
TEST(MotifGeneratorTest, ControlsShapeHits)
{
    struct Case
    {
        const char* what;
        std::string key;
        std::string lane;
        rv::Controls controls;
        // Each check gets the steps of the one lane, and it must hold for every seed the loop
        // below tries.
        std::function<void(const Steps&)> check;
    };
    const std::vector<Case> cases = {
        {"probability 1 always sounds",
         "hat_closed",
         R"({"prob": )" + uniformProbs("1") + "}",
         {{"density", 0.0}, {"syncopation", 0.0}},
         [](const Steps& s) {
             // Probability 1 sounds even with density and syncopation at their lowest.
             for (const auto& h : s)
                 EXPECT_TRUE(h.has_value());
         }},
        {"probability 0 gives ghost notes only",
         "snare",
         R"({"prob": )" + uniformProbs("0") + R"(, "ghost": {"prob": )" + uniformProbs("0.5") + R"(, "vel": [30, 0]}})",
         {{"ghosts", 1.0}, {"humanize", 0.0}},
         [](const Steps& s) {
             // At ghosts 1, a ghost probability of 0.5 sounds on every step with the mean velocity
             // of 30 exactly, and no main hit takes a step.
             for (const auto& h : s)
             {
                 ASSERT_TRUE(h.has_value());
                 EXPECT_EQ(h->velocity, 30);
             }
         }},
        {"ghosts 0 gives no ghost notes",
         "snare",
         R"({"prob": )" + uniformProbs("0") + R"(, "ghost": {"prob": )" + uniformProbs("1") + "}}",
         {{"ghosts", 0.0}},
         [](const Steps& s) {
             for (const auto& h : s)
                 EXPECT_FALSE(h.has_value());
         }},
        {"syncopation 1 makes a weight-1 kick step certain",
         "kick",
         R"({"prob": [0, 0.6, 0, 0.6, 0, 0.6, 0, 0.6, 0, 0.6, 0, 0.6, 0, 0.6, 0, 0.6]})",
         {{"syncopation", 1.0}},
         [](const Steps& s) {
             // At 4 steps per quarter the odd steps carry offbeat weight 1, so syncopation 1 lifts
             // their 0.6 to certain.
             for (std::size_t i = 1; i < s.size(); i += 2)
                 EXPECT_TRUE(s[i].has_value()) << i;
         }},
        {"humanize 0: no offsets, velocities (accent + mean) * factor",
         "kick",
         R"({"prob": )" + uniformProbs("1")
             + R"(, "vel": [100, 30], "jitter": 0.4, "push": 0.3,)"
               R"( "accent": [10, 0, 0, 0, -5, 0, 0, 0, 10, 0, 0, 0, -5, 0, 0, 0]})",
         {{"humanize", 0.0}, {"intensity", 1.0}},
         [](const Steps& s) {
             for (std::size_t i = 0; i < s.size(); ++i)
             {
                 ASSERT_TRUE(s[i].has_value());
                 // Jitter 0.4 and push 0.3 still give an offset of exactly 0 when humanize is 0.
                 EXPECT_EQ(s[i]->offset, 0.0);
                 // The factor at intensity 1 is 0.6 + 0.7, just below 1.3: 110 and 100
                 // clamp to 127, and 95 gives 123.4999... -> 123.
                 const int expected = i % 8 == 4 ? 123 : 127;
                 EXPECT_EQ(s[i]->velocity, expected) << i;
             }
         }},
        {"humanize 0 with intensity 0.5: velocities exact",
         "kick",
         R"({"prob": )" + uniformProbs("1")
             + R"(, "vel": [80, 30], "accent": [11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
         {{"humanize", 0.0}},
         [](const Steps& s) {
             // Intensity is left to effectiveControls, which the case names 0.5, and it scales by
             // exactly 1: accent 11 on mean 80 gives 91, and the other steps give the mean.
             EXPECT_EQ(s[0]->velocity, 91);
             for (std::size_t i = 1; i < s.size(); ++i)
                 EXPECT_EQ(s[i]->velocity, 80);
         }},
        {"movement 0: every chance 1, no cycle, no ratchet",
         "perc",
         R"({"prob": )" + uniformProbs("1")
             + R"(, "play": {"chance": 0, "ratchet": 1,)"
               R"( "cycles": [{"step": 3, "every": 2, "on": 1, "prob": 1}]}})",
         {{"movement", 0.0}},
         [](const Steps& s) {
             for (const auto& h : s)
             {
                 ASSERT_TRUE(h.has_value());
                 // Movement 0 overrides play chance 0, ratchet 1 and the cycle, so every hit is a
                 // plain one.
                 EXPECT_EQ(h->chance, 1.0);
                 EXPECT_EQ(h->repeat, 1);
                 EXPECT_EQ(h->every, 1);
             }
         }},
        {"movement above 0: play chance 0 plays with chance 0.05",
         "perc",
         R"({"prob": )" + uniformProbs("1") + R"(, "play": {"chance": 0}})",
         {{"movement", 0.3}},
         [](const Steps& s) {
             for (const auto& h : s)
                 EXPECT_EQ(h->chance, 0.05);
         }},
        {"movement 0.5 on play chance 0.5 gives 0.5",
         "perc",
         R"({"prob": )" + uniformProbs("1") + R"(, "play": {"chance": 0.5}})",
         {{"movement", 0.5}},
         [](const Steps& s) {
             for (const auto& h : s)
                 EXPECT_EQ(h->chance, 0.5);
         }},
        {"a certain cycle hit where no main hit sounds",
         "ride",
         R"({"prob": )" + uniformProbs("0")
             + R"(, "accent": [0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],)"
               R"( "play": {"cycles": [{"step": 3, "every": 4, "on": 2, "prob": 0.5}]}})",
         {{"movement", 1.0}, {"humanize", 0.0}},
         [](const Steps& s) {
             for (std::size_t i = 0; i < s.size(); ++i)
                 EXPECT_EQ(s[i].has_value(), i == 3) << i;
             ASSERT_TRUE(s[3].has_value());
             // The cycle hit carries every 4 and on 2 from the cycle, one stroke and chance 1, and
             // its velocity includes the step's accent of 7.
             EXPECT_EQ(*s[3], Hit(107, 0.0, 1, 1.0, 4, 2));
         }},
        {"strokes [3] with ratchet 1 at movement 0.5",
         "snare",
         R"({"prob": )" + uniformProbs("1") + R"(, "play": {"ratchet": 1, "strokes": [3]}})",
         {{"movement", 0.5}},
         [](const Steps& s) {
             for (const auto& h : s)
                 EXPECT_EQ(h->repeat, 3);
         }},
        {"probability 0 without ghosts or cycles stays empty",
         "hat_closed",
         R"({"prob": )" + uniformProbs("0") + R"(, "ties": [[6, 14]]})",
         {},
         [](const Steps& s) {
             for (const auto& h : s)
                 EXPECT_FALSE(h.has_value());
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Style style = laneStyle(c.key, c.lane);
        // effectiveControls fills every control a case leaves out, so each case names only those
        // its outcome depends on.
        const rv::Controls controls = rv::effectiveControls(style, &c.controls);
        // Twenty seeds: an outcome that held by luck of the draws would be caught.
        for (std::int64_t seed = 0; seed < 20; ++seed)
            c.check(rv::generateLane(c.key, style.lanes[0].second, style.meter, controls, seed));
    }
}

// Guards that neither density nor syncopation moves a probability of 0.9 or more.
TEST(MotifGeneratorTest, HighProbabilitiesIgnoreDensityAndSyncopation)
{
    const Style style = laneStyle("kick", R"({"prob": )" + uniformProbs("0.95") + "}");
    // Both extremes of the two controls are tried, so any shift of a high probability would show
    // in one of them.
    const rv::Controls sparse{{"density", 0.0}, {"syncopation", 0.0}};
    const rv::Controls dense{{"density", 1.0}, {"syncopation", 1.0}};
    for (std::int64_t seed = 0; seed < 20; ++seed)
    {
        const Steps a = rv::generateLane("kick", style.lanes[0].second, style.meter,
                                         rv::effectiveControls(style, &sparse), seed);
        const Steps b = rv::generateLane("kick", style.lanes[0].second, style.meter,
                                         rv::effectiveControls(style, &dense), seed);
        // The same 26-output stride as in DrawOrderPerStep; both control sets must sound exactly
        // where the raw 0.95 says.
        rv::Pcg32 lane(static_cast<std::uint64_t>(seed), {"lane", "kick"});
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            const double u = lane.uniform();
            for (int k = 0; k < 25; ++k)
                lane.next();
            EXPECT_EQ(a[i].has_value(), u < 0.95) << seed << " " << i;
            EXPECT_EQ(b[i].has_value(), u < 0.95) << seed << " " << i;
        }
    }
}

// Guards tie groups: all steps of a group share the first step's hit draw.
TEST(MotifGeneratorTest, TiedStepsSoundTogether)
{
    std::string probs = "[";
    for (int i = 0; i < 16; ++i)
        probs += std::string(i ? ", " : "") + (i == 6 || i == 14 ? "1" : i == 3 || i == 11 ? "0.5" : "0");
    probs += "]";
    const Style style = laneStyle("hat_open", R"({"prob": )" + probs + R"(, "ties": [[6, 14], [3, 11]]})");
    int together = 0;
    for (std::int64_t seed = 0; seed < 64; ++seed)
    {
        const Steps steps = rv::generateLane("hat_open", style.lanes[0].second, style.meter,
                                             rv::effectiveControls(style, nullptr), seed);
        EXPECT_TRUE(steps[6] && steps[14]) << seed;
        // Steps 3 and 11 take the draw of step 3, the group's first step, so they always sound or
        // stay empty together.
        EXPECT_EQ(steps[3].has_value(), steps[11].has_value()) << seed;
        together += steps[3] ? 1 : 0;
    }
    // Across 64 seeds the 0.5 pair must sound at least once and miss at least once, so the tie
    // does not force it either way.
    EXPECT_GT(together, 0);
    EXPECT_LT(together, 64);
}

// Guards the missing-control failure for hand-built control lists.
TEST(MotifGeneratorTest, MissingControlThrowsFirstInReadingOrder)
{
    const Style style = laneStyle("kick", R"({"prob": )" + uniformProbs("1") + "}");
    struct Case
    {
        rv::Controls controls;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{}, "missing parameter density"},
        {{{"density", 0.5}, {"syncopation", 0.5}, {"humanize", 0.5}}, "missing parameter ghosts"},
        {{{"density", 0.5}, {"syncopation", 0.5}, {"ghosts", 0.5}, {"humanize", 0.5}, {"movement", 0.5}},
         "missing parameter intensity"},
    };
    for (const auto& c : cases)
    {
        // Hand-built lists skip effectiveControls, so a missing control throws out_of_range naming
        // the first one read: density first, and ghosts before movement and intensity.
        expectThrow<std::out_of_range>(
            [&] { rv::generateLane("kick", style.lanes[0].second, style.meter, c.controls, 1); }, c.message);
    }
}

// Guards the step weights that syncopation and the energy treatments read.
TEST(MotifGeneratorTest, OffbeatWeights)
{
    struct Case
    {
        int stepsPerQuarter;
        // The first two beats of 4/4, e.g. at 4 steps per quarter: downbeat 0, eighth offbeat 0.5,
        // sixteenths 1.
        std::vector<double> weights; // steps 0 .. 2Q - 1
    };
    const std::vector<Case> cases = {
        {4, {0, 1, 0.5, 1, 0, 1, 0.5, 1}},
        {6, {0, 1, 1, 0.5, 1, 1, 0, 1, 1, 0.5, 1, 1}},
        {3, {0, 1, 1, 0, 1, 1}},
        {2, {0, 0.5, 0, 0.5}},
        {1, {0, 0}},
    };
    for (const auto& c : cases)
    {
        const TimeSignature meter(4, 4, c.stepsPerQuarter);
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_EQ(rv::offbeatWeight(meter, static_cast<int>(i)), c.weights[i]) << c.stepsPerQuarter << " " << i;
    }
    // Negative steps count back from a beat: -1 weighs like step 3 and -2 like step 2.
    EXPECT_EQ(rv::offbeatWeight(TimeSignature(4, 4, 4), -1), 1.0);
    EXPECT_EQ(rv::offbeatWeight(TimeSignature(4, 4, 4), -2), 0.5);
    TimeSignature unset;
    unset.stepsPerQuarter = 0;
    // A meter with no steps per quarter throws invalid_argument.
    EXPECT_THROW(rv::offbeatWeight(unset, 1), std::invalid_argument);
    EXPECT_TRUE(rv::isSyncopatedLane("tom_mid"));
    EXPECT_FALSE(rv::isSyncopatedLane("hat_closed"));
    EXPECT_FALSE(rv::isSyncopatedLane("Kick"));
}

// Guards hat choking: only a sure open hat (chance 1, every bar) silences a closed hat.
TEST(MotifGeneratorTest, ChokeHatsOnlyUnderSureOpenHats)
{
    struct Case
    {
        const char* what;
        Hit open;
        bool closedStays;
    };
    const std::vector<Case> cases = {
        {"sure open hat", Hit(100), false},
        {"open hat with a chance", Hit(100, 0.0, 1, 0.5), true},
        {"open hat on a cycle", Hit(100, 0.0, 1, 1.0, 2, 1), true},
        {"ratcheted sure open hat", Hit(100, 0.0, 3), false},
    };
    for (const auto& c : cases)
    {
        const Pattern pattern = Pattern(TimeSignature(4, 4, 4))
                                    .withHit("hat_closed", 2, Hit(80))
                                    .withHit("hat_closed", 4, Hit(81))
                                    .withHit("hat_open", 2, c.open);
        const Pattern choked = rv::chokeHats(pattern);
        EXPECT_EQ(choked.hit("hat_closed", 2).has_value(), c.closedStays) << c.what;
        // A closed hat with no open hat on its step is left alone.
        EXPECT_TRUE(choked.hit("hat_closed", 4).has_value()) << c.what;
        // The open hat itself comes through unchanged.
        EXPECT_EQ(choked.hit("hat_open", 2), c.open) << c.what;
    }
    const Pattern onlyClosed = Pattern(TimeSignature(4, 4, 4)).withHit("hat_closed", 2, Hit(80));
    // With no open hat lane, the pattern comes back equal.
    EXPECT_EQ(rv::chokeHats(onlyClosed), onlyClosed);
    const Pattern
        onlyOpen = Pattern(TimeSignature(4, 4, 4)).withHit("hat_closed", 2, Hit(80)).withHit("hat_open", 2, Hit(9));
    // Even a velocity-9 open hat chokes; the closed lane, now empty, is dropped from the lane
    // names.
    EXPECT_EQ(rv::chokeHats(onlyOpen).laneNames(), std::vector<std::string>{"hat_open"});
}

// Guards putLane: replaces the first lane of that key, else appends.
TEST(MotifGeneratorTest, PutLaneReplacesOrAppends)
{
    std::vector<rv::Lane> lanes = {{"kick", Steps(2)}, {"snare", Steps(2)}, {"kick", Steps(2)}};
    // Only the first kick lane is replaced; the duplicate at index 2 keeps its steps.
    rv::putLane(lanes, "kick", Steps{Hit(1), std::nullopt});
    // No perc lane exists, so it is appended at the end, making four lanes.
    rv::putLane(lanes, "perc", Steps{std::nullopt, Hit(2)});
    ASSERT_EQ(lanes.size(), 4u);
    EXPECT_EQ(lanes[0].steps, (Steps{Hit(1), std::nullopt}));
    EXPECT_EQ(lanes[2].steps, Steps(2));
    EXPECT_EQ(lanes[3].name, "perc");
}

} // namespace
