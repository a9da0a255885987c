#include "model/Pattern.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::expectThrow;
using Steps = std::vector<std::optional<rv::Hit>>;

const rv::TimeSignature fourFour(4, 4, 4);

// A lane of `count` steps with velocity-100 hits on the given steps.
rv::Lane lane(const std::string& name, std::vector<int> hitSteps, int count = 16)
{
    rv::Lane built{name, Steps(static_cast<std::size_t>(count))};
    for (int step : hitSteps)
        built.steps.set(static_cast<std::size_t>(step), rv::Hit(100));
    return built;
}

// The steps of a lane that hold a hit.
std::vector<int> hitSteps(const rv::Pattern& pattern, const std::string& name)
{
    std::vector<int> steps;
    const auto all = pattern.laneSteps(name);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i])
            steps.push_back(static_cast<int>(i));
    return steps;
}

} // namespace

TEST(LaneKeys, IndexContainsAndConcat)
{
    // The lane index orders lanes and enters draw keys: its positions must not move.
    EXPECT_EQ(13u, rv::laneKeys.size());
    EXPECT_EQ(0, rv::laneIndex("kick"));
    EXPECT_EQ(6, rv::laneIndex("hat_open"));
    EXPECT_EQ(12, rv::laneIndex("perc"));
    EXPECT_EQ(13, rv::laneIndex("cowbell"));
    EXPECT_EQ(13, rv::laneIndex("Kick"));
    EXPECT_TRUE(rv::contains(rv::laneKeys, "ride"));
    EXPECT_FALSE(rv::contains(rv::laneKeys, "rid"));
    const std::vector<std::string> a{"x", "y"}, b{"z"};
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z", "x", "y"}), rv::concat(a, b, a));
    EXPECT_EQ((std::vector<std::string>{"z", "x", "y"}), rv::concat({b, a}));
}

TEST(Hit, ValidationOrderAndMessages)
{
    // Each field is reported with its own text, and the first failing rule wins.
    struct Case
    {
        std::int64_t velocity, repeat;
        double chance;
        std::int64_t every, on;
        std::vector<std::int64_t> levels;
        std::string message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {0, 1, 1.0, 1, 1, {}, "velocity out of range: 0"},
        {128, 9, 0.0, 9, 9, {}, "velocity out of range: 128"},
        {100, 0, 0.0, 9, 9, {}, "repeat out of range: 0"},
        {100, 5, 1.0, 1, 1, {}, "repeat out of range: 5"},
        {100, 1, 0.04, 9, 9, {}, "chance out of range: 0.040000"},
        {100, 1, 1.0000001, 1, 1, {}, "chance out of range: 1.000000"},
        {100, 1, nan, 1, 1, {}, "chance out of range: nan"},
        {100, 1, 1.0, 2, 3, {}, "cycle out of range: 3:2"},
        {100, 1, 1.0, 9, 1, {}, "cycle out of range: 1:9"},
        {100, 1, 1.0, 0, 0, {}, "cycle out of range: 0:0"},
        {100, 3, 1.0, 1, 1, {50}, "stroke levels out of range for 3 strokes"},
        {100, 3, 1.0, 1, 1, {50, 401}, "stroke levels out of range for 3 strokes"},
        {100, 3, 1.0, 1, 1, {0, 50}, "stroke levels out of range for 3 strokes"},
        {100, 1, 1.0, 1, 1, {50}, "stroke levels out of range for 1 strokes"},
        // Values beyond int are judged as written, not after wrapping (2^32 + 100 is not 100).
        {4294967396LL, 1, 1.0, 1, 1, {}, "velocity out of range: 4294967396"},
        {100, 4294967297LL, 1.0, 1, 1, {}, "repeat out of range: 4294967297"},
        {100, 1, 1.0, 4294967298LL, 1, {}, "cycle out of range: 1:4294967298"},
        {100, 2, 1.0, 1, 1, {4294967346LL}, "stroke levels out of range for 2 strokes"},
    };
    for (const auto& c : cases)
    {
        expectThrow<std::invalid_argument>(
            [&] { rv::checkedHit(c.velocity, 0.0, c.repeat, c.chance, c.every, c.on, c.levels); }, c.message);
        const bool fitsInt = c.velocity < 1000 && c.repeat < 1000 && c.every < 1000
                             && (c.levels.empty() || c.levels.back() < 1000);
        if (fitsInt)
        {
            std::vector<int> levels(c.levels.begin(), c.levels.end());
            expectThrow<std::invalid_argument>(
                [&] {
                    rv::Hit(static_cast<int>(c.velocity), 0.0, static_cast<int>(c.repeat), c.chance,
                            static_cast<int>(c.every), static_cast<int>(c.on), levels);
                },
                c.message);
        }
    }
    // The offset is not the constructor's business, and the limits themselves are fine.
    EXPECT_NO_THROW(rv::Hit(1, 7.5, 4, 0.05, 8, 8, {1, 400, 200}));
    EXPECT_EQ(rv::Hit(127, -0.2, 2, 0.5, 4, 2, {70}), rv::checkedHit(127, -0.2, 2, 0.5, 4, 2, {70}));
}

TEST(Hit, ConditionalAndEquality)
{
    // A conditional hit plays only some passes; equality must see every field.
    EXPECT_FALSE(rv::Hit(100).isConditional());
    EXPECT_TRUE(rv::Hit(100, 0.0, 1, 0.99).isConditional());
    EXPECT_TRUE(rv::Hit(100, 0.0, 1, 1.0, 2, 1).isConditional());
    EXPECT_FALSE(rv::Hit(100, 0.3, 4, 1.0, 1, 1, {50, 50, 50}).isConditional());
    const rv::Hit base(100, 0.1, 3, 0.5, 2, 1, {60, 30});
    EXPECT_EQ(base, rv::Hit(100, 0.1, 3, 0.5, 2, 1, {60, 30}));
    EXPECT_NE(base, rv::Hit(100, 0.1, 3, 0.5, 2, 1, {60, 31}));
    EXPECT_NE(base, rv::Hit(100, 0.1, 3, 0.5, 2, 2, {60, 30}));
    EXPECT_NE(base, rv::Hit(100, 0.1000001, 3, 0.5, 2, 1, {60, 30}));
}

TEST(Hit, StrokeVelocity)
{
    // Later strokes fall back by 8 or follow their level, rounded half to even and kept in 1..127.
    struct Case
    {
        rv::Hit hit;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {rv::Hit(100, 0.0, 3), {100, 92, 92}},
        {rv::Hit(5, 0.0, 2), {5, 1}},
        {rv::Hit(9, 0.0, 2), {9, 1}},
        {rv::Hit(101, 0.0, 2, 1.0, 1, 1, {50}), {101, 50}}, // 50.5 rounds to even
        {rv::Hit(103, 0.0, 2, 1.0, 1, 1, {50}), {103, 52}}, // 51.5 rounds to even
        {rv::Hit(100, 0.0, 3, 1.0, 1, 1, {400, 1}), {100, 127, 1}},
        {rv::Hit(1, 0.0, 2, 1.0, 1, 1, {1}), {1, 1}},
        {rv::Hit(90, 0.0, 4, 1.0, 1, 1, {110, 75, 33}), {90, 99, 68, 30}}, // 67.5 -> 68, 29.7 -> 30
    };
    for (const auto& c : cases)
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(c.expected[i], c.hit.strokeVelocity(static_cast<int>(i))) << c.hit.velocity << " stroke " << i;
    // Strokes past the levels a caller forgot to extend take the last level rather than reading past the end.
    rv::Hit stretched(100, 0.0, 2, 1.0, 1, 1, {50});
    stretched.repeat = 4;
    EXPECT_EQ(50, stretched.strokeVelocity(3));
}

TEST(Hit, WithRepeatFitsTheLevels)
{
    // The levels must stay exactly repeat - 1 long, or the hit no longer validates.
    struct Case
    {
        std::vector<int> levels;
        int n;
        std::vector<int> expected;
    };
    const std::vector<Case> cases{
        {{60, 30}, 1, {}},           {{60, 30}, 0, {}}, {{60, 30}, 2, {60}},
        {{60, 30}, 4, {60, 30, 30}}, {{}, 4, {}},       {{80}, 3, {80, 80}},
    };
    for (const auto& c : cases)
    {
        rv::Hit hit(100, 0.25, 1, 0.5, 2, 2);
        hit.repeat = static_cast<int>(c.levels.size()) + 1;
        hit.levels = c.levels;
        const auto changed = hit.withRepeat(c.n);
        EXPECT_EQ(c.n, changed.repeat);
        EXPECT_EQ(c.expected, changed.levels) << "n = " << c.n;
        EXPECT_EQ(0.25, changed.offset);
        EXPECT_EQ(2, changed.on);
    }
}

TEST(Pattern, NormalisingConstructorOrdersChecksAndDrops)
{
    // Lanes out of order, of the wrong length, or kept while empty break every reader of a pattern.
    const rv::Pattern pattern(fourFour,
                              {lane("perc", {1}), lane("kick", {0}), lane("zeta", {2}), lane("hat_open", {3}),
                               lane("alpha", {4}), lane("snare", {}), lane("alphabet", {5}), lane("Zulu", {6})});
    EXPECT_EQ((std::vector<std::string>{"kick", "hat_open", "perc", "Zulu", "alpha", "alphabet", "zeta"}),
              pattern.laneNames());
    EXPECT_EQ(7, pattern.hitCount());

    // The same key twice keeps its relative order.
    const rv::Pattern twice(fourFour, {lane("kick", {1}), lane("snare", {2}), lane("kick", {3})});
    ASSERT_EQ(3u, twice.lanes.size());
    EXPECT_TRUE(twice.lanes[0].steps[1] && twice.lanes[1].steps[3] && twice.lanes[2].steps[2]);

    expectThrow<std::invalid_argument>([] { rv::Pattern(fourFour, {lane("kick", {0}, 15)}); },
                                       "lane kick: 15 steps, expected 16");
    // Empty lanes are checked too, and the first lane in lane order is the one reported.
    expectThrow<std::invalid_argument>(
        [] {
            rv::Pattern(fourFour, {lane("ride", {}, 20), lane("snare", {}, 3)});
        },
        "lane snare: 3 steps, expected 16");
    EXPECT_EQ(rv::Pattern().meter, fourFour);
    EXPECT_TRUE(rv::Pattern(rv::TimeSignature(7, 8, 4)).lanes.empty());
}

TEST(Pattern, HitAndWithHitIndexSteps)
{
    // hit() refuses steps outside the bar while withHit() wraps them; mixing the two up corrupts edits.
    const rv::Pattern pattern(fourFour, {lane("kick", {0, 15})});
    EXPECT_TRUE(pattern.hit("kick", -1));
    EXPECT_TRUE(pattern.hit("kick", -16));
    EXPECT_FALSE(pattern.hit("kick", 1));
    EXPECT_FALSE(pattern.hit("snare", 3));
    for (int step : {16, -17, 100})
    {
        expectThrow<std::out_of_range>([&] { pattern.hit("kick", step); }, "step out of range");
        // The range is checked before the lane is looked up.
        expectThrow<std::out_of_range>([&] { pattern.hit("snare", step); }, "step out of range");
    }

    struct Case
    {
        int step;
        int expected;
    };
    const std::vector<Case> wraps{{16, 0}, {-1, 15}, {-17, 15}, {33, 1}, {5, 5}, {-32, 0}};
    for (const auto& c : wraps)
        EXPECT_EQ(std::vector<int>{c.expected}, hitSteps(rv::Pattern().withHit("snare", c.step, rv::Hit(90)), "snare"))
            << c.step;

    // Clearing the only hit removes the lane; counts and lists follow.
    const auto withSnare = pattern.withHit("snare", 4, rv::Hit(90, 0.0, 1, 0.5));
    EXPECT_EQ((std::vector<std::string>{"kick", "snare"}), withSnare.laneNames());
    EXPECT_EQ(3, withSnare.hitCount());
    EXPECT_EQ((std::vector<rv::PlacedHit>{{"kick", 0, rv::Hit(100)},
                                          {"kick", 15, rv::Hit(100)},
                                          {"snare", 4, rv::Hit(90, 0.0, 1, 0.5)}}),
              withSnare.hits());
    const auto cleared = withSnare.withHit("snare", 4, std::nullopt);
    EXPECT_EQ(pattern, cleared);
    EXPECT_FALSE(cleared.hasHits("snare"));
    EXPECT_EQ(2, cleared.hitCount());
    EXPECT_EQ(Steps(16), cleared.laneSteps("snare"));
    // The source pattern is never changed.
    EXPECT_EQ(2, pattern.hitCount());
}

TEST(Pattern, WithLaneClearedLaneAndClearedSteps)
{
    // Replacing and clearing must respect the bar length and keep the pattern normalised.
    const rv::Pattern pattern(fourFour,
                              {lane("kick", {0, 4, 8, 12}), lane("snare", {4, 12}), lane("hat_closed", {0, 2, 4, 6})});
    expectThrow<std::invalid_argument>([&] { pattern.withLane("kick", Steps(15)); }, "lane length mismatch");
    expectThrow<std::invalid_argument>([&] { pattern.withLane("tom_low", Steps(17)); }, "lane length mismatch");

    const auto withClap = pattern.withLane("clap", lane("clap", {12}).steps);
    EXPECT_EQ((std::vector<std::string>{"kick", "snare", "clap", "hat_closed"}), withClap.laneNames());
    EXPECT_EQ((std::vector<std::string>{"kick", "hat_closed"}), pattern.withLane("snare", Steps(16)).laneNames());
    EXPECT_EQ((std::vector<std::string>{"kick", "hat_closed"}), pattern.clearedLane("snare").laneNames());
    EXPECT_EQ(pattern, pattern.clearedLane("ride"));

    struct Case
    {
        int from, to;
        std::vector<std::string> lanes; // empty: the two-argument form
        std::vector<int> kick, snare, hat;
    };
    const std::vector<Case> cases{
        {4, 8, {}, {0, 8, 12}, {12}, {0, 2}},
        {-5, 3, {}, {4, 8, 12}, {4, 12}, {4, 6}},
        {10, 99, {}, {0, 4, 8}, {4}, {0, 2, 4, 6}},
        {0, 16, {"snare", "ride"}, {0, 4, 8, 12}, {}, {0, 2, 4, 6}},
        {3, 5, {"kick", "hat_closed"}, {0, 8, 12}, {4, 12}, {0, 2, 6}},
        {8, 4, {}, {0, 4, 8, 12}, {4, 12}, {0, 2, 4, 6}},
    };
    for (const auto& c : cases)
    {
        const auto cleared = c.lanes.empty() ? pattern.clearedSteps(c.from, c.to)
                                             : pattern.clearedSteps(c.from, c.to, c.lanes);
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        EXPECT_EQ(c.kick, hitSteps(cleared, "kick"));
        EXPECT_EQ(c.snare, hitSteps(cleared, "snare"));
        EXPECT_EQ(c.hat, hitSteps(cleared, "hat_closed"));
        EXPECT_FALSE(cleared.hasHits("ride"));
        for (const auto& kept : cleared.lanes)
            EXPECT_TRUE(cleared.hasHits(kept.name)); // emptied lanes are dropped
    }
}

TEST(Pattern, ExpandHitPlacesStrokes)
{
    // Ratchet ticks must divide the step exactly and the offset must round half to even.
    struct Case
    {
        rv::TimeSignature meter;
        int step;
        rv::Hit hit;
        int base;
        std::vector<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases{
        {fourFour, 3, rv::Hit(100, 0.1, 3), 0, {{372, 100}, {412, 92}, {452, 92}}},
        {fourFour, 0, rv::Hit(80), 1920, {{1920, 80}}},
        {fourFour, 1, rv::Hit(80, -0.45), 0, {{66, 80}}},
        {fourFour, 0, rv::Hit(80, 0.0125), 0, {{2, 80}}},                // 1.5 ticks round to 2
        {fourFour, 0, rv::Hit(80, 0.0208333333333333333), 0, {{2, 80}}}, // 2.5 ticks round to 2
        {rv::TimeSignature(6, 8, 6),
         2,
         rv::Hit(100, 0.0, 4, 1.0, 1, 1, {50, 100, 25}),
         0,
         {{160, 100}, {180, 50}, {200, 100}, {220, 25}}},
        {rv::TimeSignature(4, 4, 16), 5, rv::Hit(60, 0.0, 4), 0, {{150, 60}, {157, 52}, {165, 52}, {172, 52}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, rv::expandHit(rv::Pattern(c.meter), c.step, c.hit, c.base)) << c.step;

    expectThrow<std::invalid_argument>([] { rv::expandHit(rv::Pattern(rv::TimeSignature(4, 4, 7)), 0, rv::Hit(100), 0); },
                                       "PPQ must be divisible by steps_per_quarter");
    // A document may carry any offset: a huge one saturates instead of overflowing, NaN shifts nothing.
    rv::Hit wild(100);
    wild.offset = 1e300;
    EXPECT_EQ(std::numeric_limits<int>::max(), rv::expandHit(rv::Pattern(), 0, wild, 0).front().first);
    wild.offset = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(240, rv::expandHit(rv::Pattern(), 2, wild, 0).front().first);
}

TEST(Pattern, SourceStepMaps)
{
    // The last quarter notes line up and the rest repeats the source bar; any other map reshapes grooves.
    struct Case
    {
        rv::TimeSignature from, to;
        std::vector<int> map;
    };
    const std::vector<Case> cases{
        {fourFour, rv::TimeSignature(3, 4, 4), {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15}},
        {rv::TimeSignature(3, 4, 4), fourFour, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 8, 9, 10, 11}},
        {rv::TimeSignature(7, 8, 4), fourFour, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 11, 12, 13}},
        {fourFour, rv::TimeSignature(4, 4, 8), {0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,
                                                8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15}},
        {rv::TimeSignature(4, 4, 8), fourFour, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
        // A target bar of at most a quarter note takes the end of the source bar.
        {fourFour, rv::TimeSignature(1, 8, 4), {14, 15}},
        {fourFour, rv::TimeSignature(1, 4, 4), {12, 13, 14, 15}},
        // A longer target bar repeats the source from its start before the last quarter.
        {rv::TimeSignature(2, 4, 4), rv::TimeSignature(5, 4, 4), {0, 1, 2, 3, 4, 5, 6, 7, 0, 1,
                                                                  2, 3, 4, 5, 6, 7, 4, 5, 6, 7}},
    };
    for (const auto& c : cases)
    {
        const rv::Pattern source(c.from);
        std::vector<int> map;
        for (int i = 0; i < c.to.stepsPerBar(); ++i)
            map.push_back(source.sourceStep(c.to, i));
        EXPECT_EQ(c.map, map) << c.from.toString() << "@" << c.from.stepsPerQuarter << " -> " << c.to.toString() << "@"
                              << c.to.stepsPerQuarter;
    }
}

TEST(Pattern, ToMeterCopiesHitsAlongTheMap)
{
    // A stretched source step must play once, hits must come across unchanged, and lanes that lose all hits go.
    const rv::Hit accent(120, 0.2, 2, 0.5, 2, 1, {70});
    const rv::Pattern threeFour(rv::TimeSignature(3, 4, 4),
                                {lane("kick", {0, 4}, 12),
                                 {"snare",
                                  {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, accent, std::nullopt, std::nullopt, std::nullopt}}});
    const auto converted = threeFour.toMeter(fourFour);
    EXPECT_EQ(fourFour, converted.meter);
    EXPECT_EQ((std::vector<int>{0, 4}), hitSteps(converted, "kick"));
    // The third beat plays on beats 3 and 4.
    EXPECT_EQ((std::vector<int>{8, 12}), hitSteps(converted, "snare"));
    EXPECT_EQ(accent, converted.hit("snare", 12));

    EXPECT_EQ(threeFour, threeFour.toMeter(rv::TimeSignature(3, 4, 4)));

    const rv::Pattern straight(fourFour, {lane("hat_closed", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})});
    const auto fine = straight.toMeter(rv::TimeSignature(4, 4, 8));
    EXPECT_EQ(16, fine.hitCount());
    EXPECT_FALSE(fine.hit("hat_closed", 1)); // odd target steps stay empty
    EXPECT_TRUE(fine.hit("hat_closed", 30));
    EXPECT_EQ(straight, fine.toMeter(fourFour));

    // Only the odd source steps hold hits: going down to 16 steps drops the lane.
    const rv::Pattern offbeats(rv::TimeSignature(4, 4, 8), {lane("perc", {1, 3, 31}, 32)});
    EXPECT_TRUE(offbeats.toMeter(fourFour).lanes.empty());

    // 4/4 to 3/4 keeps the first two beats and the last beat.
    const auto shorter = straight.withHit("crash", 9, rv::Hit(110)).toMeter(rv::TimeSignature(3, 4, 4));
    EXPECT_EQ(12, shorter.hitCount());
    EXPECT_FALSE(shorter.hasHits("crash"));
}
