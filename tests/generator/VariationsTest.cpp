#include "generator/Variations.h"

#include "PatternFixtures.h"
#include "generator/Random.h"
#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/Pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using rv::Hit;
using rv::LaneSpec;
using rv::LaneSpecs;
using rv::Pattern;
using rv::Pcg32;
using rv::TimeSignature;
using rv::test::advanced;
using rv::test::bar;
using rv::test::Note;
using rv::test::velocities;

Pcg32 variationStream(std::uint64_t seed)
{
    return Pcg32(seed, {"variations test"});
}

LaneSpec specWithProb(std::vector<double> prob)
{
    LaneSpec spec;
    spec.prob = std::move(prob);
    return spec;
}

rv::Json energySettings(const std::string& cymbal)
{
    rv::Json settings = rv::Json::object();
    settings.set("low", 0.4);
    settings.set("high", 0.8);
    settings.set("high_cymbal", cymbal);
    return settings;
}

// Closed hats on every step (velocity 80, offset 0.1) and an open hat on step 6.
Pattern hatGroove()
{
    std::vector<Note> notes;
    for (int step = 0; step < 16; ++step)
        if (step != 6)
            notes.push_back({"hat_closed", step, 80, 0.1});
    notes.push_back({"hat_open", 6, 90, -0.05});
    notes.push_back({"hat_pedal", 3, 50});
    notes.push_back({"kick", 0, 110});
    return bar(notes);
}

// Guards the thresholds of the energy rule: exactly "low" is untouched,
// exactly half of it thins at level 1, exactly "high" changes the cymbals.
TEST(Energy, ThresholdsPickTheTreatment)
{
    const Pattern groove = hatGroove();
    struct Case
    {
        double energy;
        std::string cymbal;
        Pattern expected;
    };
    const std::vector<Case> cases{
        {0.4, "ride", groove},
        {0.2, "ride", rv::thinHats(groove, 1)},
        {0.19, "ride", rv::thinHats(groove, 2)},
        {0.0, "ride", rv::thinHats(groove, 2)},
        {0.79, "ride", groove},
        {0.8, "ride", rv::hatsToRide(groove)},
        {1.0, "hat_open_offbeats", rv::openHatOffbeats(groove)},
        {1.0, "hat_closed", groove},
        {1.0, "cowbell", groove},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rv::applyEnergy(groove, c.energy, energySettings(c.cymbal)), c.expected)
            << "energy " << c.energy << " cymbal " << c.cymbal;
    EXPECT_NE(rv::thinHats(groove, 1), groove);
    EXPECT_NE(rv::thinHats(groove, 1), rv::thinHats(groove, 2));
}

// Guards open hats on the off-beats where a meter has no half beats.
TEST(Energy, OffbeatOpenHatsNeedHalfBeats)
{
    const TimeSignature triplets(4, 4, 3);
    const Pattern groove = bar({{"hat_closed", 0, 80}, {"hat_closed", 1, 80}, {"hat_closed", 2, 80}}, triplets);
    EXPECT_EQ(rv::applyEnergy(groove, 0.9, energySettings("hat_open_offbeats")), groove);
}

// Guards the errors of a damaged energy object, both bounds read before any test.
TEST(Energy, DamagedSettingsThrowJsonErrors)
{
    struct Case
    {
        std::string key;
        rv::Json value;
        double energy;
        std::string message;
    };
    const std::vector<Case> cases{
        {"low", rv::Json(), 0.5, "missing JSON key 'low'"},
        {"high", rv::Json(), 0.5, "missing JSON key 'high'"},
        {"high", rv::Json("loud"), 0.0, "JSON value is not a number"},
        {"high_cymbal", rv::Json(3), 0.9, "JSON value is not a string"},
    };
    for (const Case& c : cases)
    {
        rv::Json settings = energySettings("ride");
        if (c.value.kind() == rv::Json::Kind::Null)
            settings.erase(c.key);
        else
            settings.set(c.key, c.value);
        try
        {
            rv::applyEnergy(hatGroove(), c.energy, settings);
            ADD_FAILURE() << "no error for " << c.key;
        }
        catch (const rv::JsonError& error)
        {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // A missing cymbal falls back to the ride.
    rv::Json settings = energySettings("ride");
    settings.erase("high_cymbal");
    EXPECT_EQ(rv::applyEnergy(hatGroove(), 0.9, settings), rv::hatsToRide(hatGroove()));
}

// Guards hat thinning: which steps stay, and open hats turned into softer closed ones.
TEST(Energy, ThinHatsKeepsBeatsAndHalfBeats)
{
    const Pattern groove = hatGroove();
    const Pattern level1 = rv::thinHats(groove, 1);
    EXPECT_EQ(velocities(level1, "hat_closed"),
              (std::vector<int>{80, 0, 80, 0, 80, 0, 82, 0, 80, 0, 80, 0, 80, 0, 80, 0}));
    EXPECT_FALSE(level1.hasHits("hat_open"));
    EXPECT_EQ(level1.hit("hat_closed", 6)->offset, -0.05);
    EXPECT_EQ(level1.hit("hat_closed", 2)->offset, 0.1);
    EXPECT_EQ(level1.laneSteps("hat_pedal"), groove.laneSteps("hat_pedal"));
    EXPECT_EQ(level1.laneSteps("kick"), groove.laneSteps("kick"));

    const Pattern level2 = rv::thinHats(groove, 2);
    EXPECT_EQ(velocities(level2, "hat_closed"), (std::vector<int>{80, 0, 0, 0, 80, 0, 0, 0, 80, 0, 0, 0, 80, 0, 0, 0}));

    // The worked case: an open hat of 90 on step 4 with no closed hat there.
    const Pattern lone = rv::thinHats(bar({{"hat_open", 4, 90}}), 1);
    EXPECT_EQ(lone.hit("hat_closed", 4), Hit(82));
    EXPECT_FALSE(lone.hasHits("hat_open"));

    // A kept closed hat keeps every field; a closed hat wins over an open one.
    const Hit conditional(70, 0.2, 2, 0.5, 2, 2, {50});
    const Pattern mixed = bar({{"hat_open", 0, 100}}).withHit("hat_closed", 0, conditional);
    EXPECT_EQ(rv::thinHats(mixed, 2).hit("hat_closed", 0), conditional);
}

// Guards the hats-to-ride lifts (+12 on beats, +4 on half beats, clamped) and
// which hats disappear.
TEST(Energy, HatsToRideLiftsAndDrops)
{
    const Pattern groove = bar({{"hat_closed", 0, 100, 0.1},
                                {"hat_closed", 1, 100},
                                {"hat_closed", 2, 100},
                                {"hat_closed", 4, 120},
                                {"hat_closed", 8, 60},
                                {"hat_open", 8, 90},
                                {"ride", 5, 70},
                                {"ride", 12, 70},
                                {"hat_pedal", 3, 50}});
    const Pattern lifted = rv::hatsToRide(groove);
    EXPECT_EQ(velocities(lifted, "ride"), (std::vector<int>{112, 0, 104, 0, 127, 70, 0, 0, 102, 0, 0, 0, 70, 0, 0, 0}));
    EXPECT_EQ(lifted.hit("ride", 0)->offset, 0.1);
    EXPECT_FALSE(lifted.hasHits("hat_closed"));
    EXPECT_FALSE(lifted.hasHits("hat_open"));
    EXPECT_TRUE(lifted.hasHits("hat_pedal"));
}

// Guards the off-beat open hats: +8 over the hat they replace, 93 where none was.
TEST(Energy, OpenHatOffbeatsOpensEveryHalfBeat)
{
    const Pattern groove = bar({{"hat_closed", 0, 80},
                                {"hat_closed", 2, 70, 0.05},
                                {"hat_closed", 3, 60},
                                {"hat_open", 6, 100},
                                {"hat_closed", 14, 125}});
    const Pattern opened = rv::openHatOffbeats(groove);
    EXPECT_EQ(velocities(opened, "hat_open"), (std::vector<int>{0, 0, 78, 0, 0, 0, 108, 0, 0, 0, 93, 0, 0, 0, 127, 0}));
    EXPECT_EQ(velocities(opened, "hat_closed"), (std::vector<int>{80, 0, 0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(opened.hit("hat_open", 2)->offset, 0.05);
}

// Guards the variation table itself: its order and weights decide every draw.
TEST(Variations, TableRowsInOrder)
{
    const std::vector<std::pair<std::string, double>> expected{
        {"move_kick", 2.0}, {"double_kick", 1.0}, {"shift", 1.0}, {"remove", 0.8}, {"open_hat", 1.5}, {"ghosts", 0.7},
    };
    const auto& table = rv::variationTable();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].name, expected[i].first);
        EXPECT_EQ(table[i].weight, expected[i].second);
        EXPECT_TRUE(table[i].transform);
    }
    EXPECT_EQ(&table, &rv::variationTable());
}

// A groove every variation can act on, and specs for its lanes.
Pattern richGroove()
{
    return bar({{"kick", 0, 110},
                {"kick", 7, 95},
                {"kick", 10, 100},
                {"snare", 4, 105},
                {"snare", 12, 105},
                {"perc", 9, 70},
                {"hat_closed", 0, 80},
                {"hat_closed", 2, 70},
                {"hat_closed", 4, 80},
                {"hat_closed", 6, 70},
                {"hat_closed", 10, 70},
                {"hat_closed", 14, 70}});
}

LaneSpecs richLanes()
{
    LaneSpec kick = specWithProb({1.0, 0, 0.2, 0, 0, 0, 0.3, 0.5, 0.4, 0, 0.5, 0, 0, 0, 0.3, 0});
    LaneSpec snare = specWithProb({0, 0, 0, 0, 0.95, 0, 0, 0.1, 0, 0, 0, 0, 0.95, 0, 0, 0.1});
    snare.ghostVelMean = 40.0;
    snare.ghostVelSd = 3.0;
    return {{"kick", kick}, {"snare", snare}};
}

// Guards the count draw and the weighting: one draw even when nothing applies.
TEST(Variations, NothingToApplyStillDrawsOnce)
{
    const std::vector<std::pair<std::string, double>> allZero{
        {"move_kick", 0}, {"double_kick", 0}, {"shift", 0}, {"remove", 0}, {"open_hat", 0}, {"ghosts", 0},
    };
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        Pcg32 stream = variationStream(seed);
        const rv::TransformResult none = rv::applyVariations(richGroove(), stream, 0.0, richLanes(), nullptr);
        EXPECT_EQ(none.pattern, richGroove());
        EXPECT_TRUE(none.names.empty());
        EXPECT_EQ(stream, advanced(variationStream(seed), 1));

        Pcg32 zeroed = variationStream(seed);
        const rv::TransformResult off = rv::applyVariations(richGroove(), zeroed, 1.0, richLanes(), &allZero);
        EXPECT_EQ(off.pattern, richGroove());
        EXPECT_TRUE(off.names.empty());
        EXPECT_EQ(zeroed, advanced(variationStream(seed), 1));
    }
}

// Guards how many variations an amount gives: u + 3 × amount, truncated.
TEST(Variations, CountFollowsAmount)
{
    for (double amount : {0.5, 0.3, 0.35, 0.6})
        for (std::uint64_t seed = 1; seed <= 40; ++seed)
        {
            Pcg32 stream = variationStream(seed);
            const double u = variationStream(seed).uniform();
            const auto result = rv::applyVariations(richGroove(), stream, amount, richLanes(), nullptr);
            EXPECT_EQ(result.names.size(), static_cast<std::size_t>(u + 3.0 * amount)) << amount << " " << seed;
        }
}

// Guards style weights multiplying table weights by name, and names missing
// from the list keeping their table weight.
TEST(Variations, StyleWeightsScaleTableWeights)
{
    struct Case
    {
        std::vector<std::pair<std::string, double>> styleWeights;
        std::vector<std::string> names;
        std::vector<double> weights;
    };
    const std::vector<Case> cases{
        {{{"ghosts", 2.0}},
         {"move_kick", "double_kick", "shift", "remove", "open_hat", "ghosts"},
         {2.0, 1.0, 1.0, 0.8, 1.5, 1.4}},
        {{{"move_kick", 0.0}, {"shift", 0.0}, {"remove", 0.5}, {"remove", 9.0}},
         {"double_kick", "remove", "open_hat", "ghosts"},
         {1.0, 0.4, 1.5, 0.7}},
        {{}, {"move_kick", "double_kick", "shift", "remove", "open_hat", "ghosts"}, {2.0, 1.0, 1.0, 0.8, 1.5, 0.7}},
    };
    for (const Case& c : cases)
        for (std::uint64_t seed = 1; seed <= 60; ++seed)
        {
            // Amount 0.34 with u < 0.98 gives exactly one variation.
            Pcg32 reference = variationStream(seed);
            if (reference.uniform() + 3.0 * 0.34 >= 2.0)
                continue;
            const std::string expected = c.names[reference.weightedIndex(c.weights)];
            Pcg32 stream = variationStream(seed);
            const auto result = rv::applyVariations(richGroove(), stream, 0.34, richLanes(), &c.styleWeights);
            ASSERT_EQ(result.names.size(), 1u);
            EXPECT_EQ(result.names[0], expected) << seed;
        }
}

// Guards the interleaving of draws: the count first, then for each variation
// its pick immediately followed by its own draws, on the pattern changed so far.
TEST(Variations, EachTransformDrawsRightAfterItsPick)
{
    const auto& table = rv::variationTable();
    std::vector<double> tableWeights;
    for (const rv::Variation& row : table)
        tableWeights.push_back(row.weight);
    int repeated = 0;
    for (double amount : {0.5, 0.9})
        for (std::uint64_t seed = 1; seed <= 40; ++seed)
        {
            Pcg32 reference = variationStream(seed);
            const int count = static_cast<int>(reference.uniform() + 3.0 * amount);
            rv::TransformResult expected{richGroove(), {}};
            for (int n = 0; n < count; ++n)
            {
                const rv::Variation& row = table[reference.weightedIndex(tableWeights)];
                expected.pattern = row.transform(expected.pattern, reference, richLanes());
                expected.names.push_back(row.name);
            }
            repeated += count > 1 ? 1 : 0;
            Pcg32 stream = variationStream(seed);
            EXPECT_EQ(rv::applyVariations(richGroove(), stream, amount, richLanes(), nullptr), expected) << seed;
            EXPECT_EQ(stream, reference) << seed;
        }
    EXPECT_GT(repeated, 0);
}

// Guards the Ghost notes control over the variations: the "ghosts" variation
// added its snare ghosts whatever the control said. At 0 (or below) it adds
// none and is not named, yet makes every draw it makes at any other value, so
// the variations after it draw the same numbers; at any value above 0, and
// without controls, the variations are what they always were.
TEST(Variations, GhostsVariationIsSilentAtGhostNotesZero)
{
    const auto& table = rv::variationTable();
    const rv::Controls silent{{"ghosts", 0.0}};
    const rv::Controls below{{"ghosts", -0.2}};
    const rv::Controls faint{{"ghosts", 0.01}};
    const rv::Controls full{{"ghosts", 1.0}};
    int silenced = 0;
    for (double amount : {0.5, 0.9})
        for (std::uint64_t seed = 1; seed <= 60; ++seed)
        {
            Pcg32 plainStream = variationStream(seed);
            const rv::TransformResult plain = rv::applyVariations(richGroove(), plainStream, amount, richLanes(),
                                                                  nullptr);
            for (const rv::Controls* controls : {&faint, &full})
            {
                Pcg32 stream = variationStream(seed);
                EXPECT_EQ(rv::applyVariations(richGroove(), stream, amount, richLanes(), nullptr, controls), plain)
                    << seed;
                EXPECT_EQ(stream, plainStream) << seed;
            }

            // The same picks in the same order, each transform applied to the
            // bar as changed so far, with "ghosts" drawn but not kept.
            Pcg32 reference = variationStream(seed);
            std::vector<double> tableWeights;
            for (const rv::Variation& row : table)
                tableWeights.push_back(row.weight);
            const int count = static_cast<int>(reference.uniform() + 3.0 * amount);
            rv::TransformResult expected{richGroove(), {}};
            for (int n = 0; n < count; ++n)
            {
                const rv::Variation& row = table[reference.weightedIndex(tableWeights)];
                const Pattern changed = row.transform(expected.pattern, reference, richLanes());
                if (row.name == "ghosts")
                {
                    ++silenced;
                    continue;
                }
                expected.pattern = changed;
                expected.names.push_back(row.name);
            }
            for (const rv::Controls* controls : {&silent, &below})
            {
                Pcg32 stream = variationStream(seed);
                const rv::TransformResult quiet = rv::applyVariations(richGroove(), stream, amount, richLanes(),
                                                                      nullptr, controls);
                EXPECT_EQ(quiet, expected) << seed;
                EXPECT_EQ(stream, reference) << seed;
                EXPECT_TRUE(std::find(quiet.names.begin(), quiet.names.end(), "ghosts") == quiet.names.end());
                EXPECT_EQ(quiet.pattern.laneSteps("snare").size(), 16u);
                for (const std::optional<Hit>& step : quiet.pattern.laneSteps("snare"))
                    EXPECT_TRUE(!step || step->velocity >= 50) << seed;
            }
        }
    EXPECT_GT(silenced, 10);
}

// Guards the draws each transform makes per call; a change here changes every song.
TEST(Variations, TransformsDrawAFixedNumberOfOutputs)
{
    const LaneSpecs lanes = richLanes();
    const Pattern empty;
    struct Case
    {
        std::string what;
        rv::PatternTransform transform;
        Pattern pattern;
        LaneSpecs lanes;
        std::vector<int> allowedDraws; // by outcome
    };
    const std::vector<Case> cases{
        {"move_kick without kicks", rv::varMoveKick, empty, lanes, {0}},
        {"move_kick without a kick spec", rv::varMoveKick, richGroove(), {}, {0}},
        {"move_kick with a target", rv::varMoveKick, richGroove(), lanes, {2}},
        {"move_kick without a target",
         rv::varMoveKick,
         bar({{"kick", 2, 90}}),
         LaneSpecs{{"kick", specWithProb(std::vector<double>(16, 0.0))}},
         {1}},
        {"double_kick without kicks", rv::varDoubleKick, empty, lanes, {0}},
        {"double_kick", rv::varDoubleKick, richGroove(), lanes, {1}},
        {"shift without hits", rv::varShift, empty, lanes, {1}},
        {"shift", rv::varShift, bar({{"kick", 3, 90}, {"snare", 5, 90}, {"perc", 9, 90}}), {}, {3}},
        {"remove without hits", rv::varRemove, empty, lanes, {1}},
        {"remove", rv::varRemove, bar({{"kick", 3, 90}, {"hat_closed", 5, 90}, {"perc", 9, 90}}), {}, {2}},
        {"open_hat without half-beat hats", rv::varOpenHat, bar({{"hat_closed", 0, 90}}), lanes, {0}},
        {"open_hat", rv::varOpenHat, richGroove(), lanes, {1, 2}},
        {"ghosts", rv::varGhosts, richGroove(), lanes, {16 * 13}},
        {"ghosts in 7/8", rv::varGhosts, bar({}, TimeSignature(7, 8, 4)), lanes, {14 * 13}},
    };
    for (const Case& c : cases)
        for (std::uint64_t seed = 1; seed <= 30; ++seed)
        {
            Pcg32 stream = variationStream(seed);
            c.transform(c.pattern, stream, c.lanes);
            bool matched = false;
            for (int draws : c.allowedDraws)
                matched = matched || stream == advanced(variationStream(seed), draws);
            EXPECT_TRUE(matched) << c.what << " seed " << seed;
        }
}

// Guards move_kick: a sure kick stays, a kick never lands on a step the style
// never plays or more than two beats away, and it keeps all its fields.
TEST(Variations, MoveKickRespectsTheStyle)
{
    const LaneSpec kick = specWithProb({1.0, 0.3, 0, 0, 0.5, 0, 0.2, 0, 0, 0.4, 0, 0, 0.9, 0.5, 0.1, 0.3});
    const LaneSpecs lanes{{"kick", kick}};
    const Hit moving(96, 0.125, 2, 0.5, 2, 1, {60});
    const Pattern groove = bar({{"kick", 0, 110}, {"kick", 12, 100}}).withHit("kick", 4, moving);
    std::vector<int> landed(16, 0);
    for (std::uint64_t seed = 1; seed <= 300; ++seed)
    {
        Pcg32 stream = variationStream(seed);
        const Pattern moved = rv::varMoveKick(groove, stream, lanes);
        ASSERT_EQ(moved.hit("kick", 0), Hit(110));
        ASSERT_EQ(moved.hit("kick", 12), Hit(100));
        ASSERT_FALSE(moved.hit("kick", 4));
        const std::vector<int> steps = rv::laneHitSteps(moved, "kick");
        ASSERT_EQ(steps.size(), 3u);
        const int to = steps[1];
        EXPECT_EQ(moved.hit("kick", to), moving);
        ++landed[static_cast<std::size_t>(to)];
    }
    // Steps 1, 6 and 9 are the only targets: 2, 3, 5, 7 and 8 are never played
    // by the style, 13 to 15 lie more than two beats from step 4.
    std::vector<int> reached;
    for (int step = 0; step < 16; ++step)
        if (landed[static_cast<std::size_t>(step)] > 0)
            reached.push_back(step);
    EXPECT_EQ(reached, (std::vector<int>{1, 6, 9}));
}

// Guards the neighbour rule of double_kick: after first, else before, else nothing.
TEST(Variations, AddNeighbourHitPicksTheFreeSide)
{
    struct Case
    {
        std::vector<Note> notes;
        int step;
        double factor;
        std::optional<int> expectedStep;
        int expectedVelocity;
    };
    const std::vector<Case> cases{
        {{{"kick", 15, 100, 0.1}}, 15, 0.8, 14, 80},
        {{{"kick", 4, 101}}, 4, 0.8, 5, 81},
        {{{"kick", 4, 105}}, 4, 0.5, 5, 52}, // 52.5 rounds to even
        {{{"kick", 4, 100}, {"kick", 5, 90}}, 4, 0.8, 3, 80},
        {{{"kick", 0, 100}, {"kick", 1, 90}}, 0, 0.8, std::nullopt, 0},
        {{{"kick", 3, 90}, {"kick", 4, 100}, {"kick", 5, 90}}, 4, 0.8, std::nullopt, 0},
        {{{"kick", 3, 90}}, 4, 0.8, std::nullopt, 0},
        {{{"kick", 3, 90}}, 99, 0.8, std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        const Pattern groove = bar(c.notes);
        const Pattern doubled = rv::addNeighbourHit(groove, "kick", c.step, c.factor);
        if (!c.expectedStep)
        {
            EXPECT_EQ(doubled, groove) << c.step;
            continue;
        }
        EXPECT_EQ(doubled.hitCount(), groove.hitCount() + 1);
        const Hit source = *groove.hit("kick", c.step);
        EXPECT_EQ(doubled.hit("kick", *c.expectedStep), Hit(c.expectedVelocity, source.offset)) << c.step;
    }

    Pcg32 stream = variationStream(3);
    EXPECT_EQ(rv::varDoubleKick(bar({{"kick", 15, 100}}), stream, {}), bar({{"kick", 15, 100}, {"kick", 14, 80}}));
}

// Guards shifting: never out of the bar, never onto another hit of the lane.
TEST(Variations, ShiftStaysInTheBarAndOffOtherHits)
{
    const Hit moving(90, 0.2, 3, 0.5, 1, 1, {});
    const Pattern groove = bar({{"kick", 0, 100}, {"kick", 1, 100}, {"kick", 15, 100}}).withHit("kick", 8, moving);
    struct Case
    {
        int step;
        int delta;
        std::optional<int> to;
    };
    const std::vector<Case> cases{
        {0, -1, std::nullopt},
        {15, 1, std::nullopt},
        {0, 1, std::nullopt},
        {1, -1, std::nullopt},
        {5, 1, std::nullopt},
        {8, 1, 9},
        {8, -1, 7},
        {1, 1, 2},
        {16, -1, std::nullopt},
    };
    for (const Case& c : cases)
    {
        const Pattern shifted = rv::shiftHit(groove, "kick", c.step, c.delta);
        if (!c.to)
        {
            EXPECT_EQ(shifted, groove) << c.step << " " << c.delta;
            continue;
        }
        EXPECT_FALSE(shifted.hit("kick", c.step));
        EXPECT_EQ(shifted.hit("kick", *c.to), groove.hit("kick", c.step));
        EXPECT_EQ(shifted.hitCount(), groove.hitCount());
    }

    const Pattern edges = bar(
        {{"kick", 0, 100}, {"kick", 15, 100}, {"snare", 0, 90}, {"snare", 1, 90}, {"perc", 15, 70}});
    for (std::uint64_t seed = 1; seed <= 100; ++seed)
    {
        Pcg32 stream = variationStream(seed);
        const Pattern shifted = rv::varShift(edges, stream, {});
        for (const std::string lane : {"kick", "snare", "perc"})
            EXPECT_EQ(rv::laneHitSteps(shifted, lane).size(), rv::laneHitSteps(edges, lane).size()) << seed;
    }
}

// Guards which hits may be moved or removed: never those the style plays at 0.9 or more.
TEST(Variations, MovableStepsSkipSureHits)
{
    const Pattern groove = bar({{"kick", 0, 100}, {"kick", 4, 100}, {"kick", 8, 100}, {"snare", 4, 100}});
    const LaneSpecs lanes{{"kick", specWithProb({0.9, 0, 0, 0, 0.89, 0, 0, 0, 1.0, 0, 0, 0, 0, 0, 0, 0})}};
    EXPECT_EQ(rv::movableSteps(groove, lanes, "kick"), std::vector<int>{4});
    EXPECT_EQ(rv::movableSteps(groove, lanes, "snare"), std::vector<int>{4});
    EXPECT_EQ(rv::movableSteps(groove, {}, "kick"), (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(rv::laneHitSteps(groove, "kick"), (std::vector<int>{0, 4, 8}));
    EXPECT_TRUE(rv::laneHitSteps(groove, "perc").empty());

    const LaneSpecs sureHats{{"hat_closed", specWithProb(std::vector<double>(16, 0.95))},
                             {"kick", specWithProb(std::vector<double>(16, 0.95))}};
    const Pattern hats = bar({{"hat_closed", 2, 80}, {"kick", 0, 100}, {"perc", 5, 60}});
    for (std::uint64_t seed = 1; seed <= 60; ++seed)
    {
        Pcg32 stream = variationStream(seed);
        const Pattern removed = rv::varRemove(hats, stream, sureHats);
        EXPECT_TRUE(removed == hats || removed == hats.withHit("perc", 5, std::nullopt)) << seed;
    }
}

// Guards open_hat: only half-beat closed hats open, the last one when the first
// draw is below 0.6, and the opened hat is 8 louder with the same offset.
TEST(Variations, OpenHatOpensAHalfBeat)
{
    const Pattern groove = bar({{"hat_closed", 0, 80},
                                {"hat_closed", 2, 70, 0.03},
                                {"hat_closed", 3, 60},
                                {"hat_closed", 10, 75},
                                {"hat_closed", 14, 124}});
    const std::vector<int> candidates{2, 10, 14};
    for (std::uint64_t seed = 1; seed <= 60; ++seed)
    {
        Pcg32 reference = variationStream(seed);
        const int expected = reference.uniform() < 0.6
                                 ? 14
                                 : candidates[static_cast<std::size_t>(reference.uniformInt(0, 2))];
        Pcg32 stream = variationStream(seed);
        const Pattern opened = rv::varOpenHat(groove, stream, {});
        EXPECT_EQ(stream, reference);
        const Hit closed = *groove.hit("hat_closed", expected);
        EXPECT_EQ(opened, groove.withHit("hat_closed", expected, std::nullopt)
                              .withHit("hat_open", expected, Hit(std::min(closed.velocity + 8, 127), closed.offset)));
    }
    EXPECT_EQ(rv::openHatAt(groove, 5), groove);
    EXPECT_EQ(rv::openHatAt(groove, 40), groove);
    EXPECT_EQ(rv::openHatAt(groove, 3), groove.withHit("hat_closed", 3, std::nullopt).withHit("hat_open", 3, Hit(68)));
}

// Guards the ghost-note rules: off the beat, away from loud neighbours (the bar
// wraps), at most 49 loud, with probability amount × 0.35.
TEST(Variations, GhostNotesFollowTheirRules)
{
    // Loud snares on 0 and 7, a soft one on 10; step 15 borders step 0.
    const Pattern groove = bar({{"snare", 0, 100}, {"snare", 7, 60}, {"snare", 10, 59}});
    const std::vector<int> blocked{1, 6, 8, 15};
    std::vector<int> ghosted(16, 0);
    for (double amount : {0.5, 1.0})
        for (std::uint64_t seed = 1; seed <= 200; ++seed)
        {
            Pcg32 reference = variationStream(seed);
            Pcg32 stream = variationStream(seed);
            const Pattern ghosts = rv::addGhostNotes(groove, stream, amount, 60.0, 6.0, "snare");
            for (int step = 0; step < 16; ++step)
            {
                const double c = reference.uniform();
                reference.gaussian(0.0, 1.0);
                const auto hit = ghosts.hit("snare", step);
                if (groove.hit("snare", step))
                {
                    EXPECT_EQ(hit, groove.hit("snare", step));
                    continue;
                }
                const bool eligible = step % 4 != 0 && std::find(blocked.begin(), blocked.end(), step) == blocked.end();
                EXPECT_EQ(hit.has_value(), eligible && c < amount * 0.35) << "step " << step << " seed " << seed;
                if (hit)
                {
                    EXPECT_LE(hit->velocity, 49);
                    EXPECT_EQ(*hit, Hit(hit->velocity));
                    ++ghosted[static_cast<std::size_t>(step)];
                }
            }
            EXPECT_EQ(stream, reference);
        }
    // Step 9 and 11 border only the soft snare on step 10, so they do get ghosts.
    EXPECT_GT(ghosted[9], 0);
    EXPECT_GT(ghosted[11], 0);
}

// Guards where ghost velocities come from.
TEST(Variations, SnareGhostVelocityFromTheSpec)
{
    EXPECT_EQ(rv::snareGhostVelocity(richLanes()), std::make_pair(40.0, 3.0));
    EXPECT_EQ(rv::snareGhostVelocity(LaneSpecs{{"snare", specWithProb(std::vector<double>(16, 0.0))}}),
              std::make_pair(35.0, 6.0));
    EXPECT_EQ(rv::snareGhostVelocity(LaneSpecs{{"kick", LaneSpec()}}), std::make_pair(34.0, 5.0));
}

} // namespace
