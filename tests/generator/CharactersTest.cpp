#include "generator/Characters.h"

#include "PatternFixtures.h"
#include "generator/Random.h"
#include "generator/Style.h"
#include "generator/Variations.h"
#include "model/Controls.h"
#include "model/Pattern.h"
#include "model/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::Hit;
using rv::LaneSpecs;
using rv::Pattern;
using rv::Pcg32;
using rv::TimeSignature;
using rv::test::advanced;
using rv::test::bar;
using rv::test::Note;
using rv::test::velocities;

Pcg32 streamFor(std::uint64_t seed)
{
    return Pcg32(seed, {"characters test"});
}

const rv::Character& character(const std::string& name)
{
    for (const rv::Character& row : rv::characterTable())
        if (row.name == name)
            return row;
    throw std::logic_error("no character " + name);
}

rv::Controls controlsSetting(const std::string& name, double value)
{
    rv::Controls controls = rv::controlDefaults;
    rv::setControl(controls, name, value);
    return controls;
}

// A groove on which every character changes something whatever it draws:
// kick on the downbeat only, loud snares on the backbeats, closed hats on
// every eighth, no pedal, clap, perc or toms.
Pattern fullGroove()
{
    return bar({{"kick", 0, 110},
                {"snare", 4, 100},
                {"snare", 12, 100},
                {"hat_closed", 0, 80},
                {"hat_closed", 2, 70},
                {"hat_closed", 4, 80},
                {"hat_closed", 6, 70},
                {"hat_closed", 8, 80},
                {"hat_closed", 10, 70},
                {"hat_closed", 12, 80},
                {"hat_closed", 14, 70}});
}

// Style weights that leave only the named characters (each at its table weight
// times the given factor) among the candidates.
std::vector<std::pair<std::string, double>> only(const std::vector<std::pair<std::string, double>>& kept)
{
    std::vector<std::pair<std::string, double>> weights = kept;
    for (const rv::Character& row : rv::characterTable())
        if (std::none_of(kept.begin(), kept.end(), [&](const auto& pair) { return pair.first == row.name; }))
            weights.emplace_back(row.name, 0.0);
    return weights;
}

// Guards the character table and the keep table: names, groups, weights and
// order decide every draw.
TEST(Characters, TablesInOrder)
{
    struct Row
    {
        std::string name;
        std::string group;
        double weight;
        std::string keep;
    };
    const std::vector<Row> expected{
        {"hats_16", "hats", 1.0, "density"},     {"hats_8", "hats", 0.8, ""},
        {"hats_upbeat", "hats", 1.0, ""},        {"ride", "hats", 0.6, ""},
        {"pedal", "pedal", 0.6, "density"},      {"kick_push", "kick", 1.2, "syncopation"},
        {"ghosts", "snare", 0.9, "ghosts"},      {"clap", "clap", 0.7, "density"},
        {"tambourine", "perc", 1.0, "density"},  {"tom_accent", "end", 0.7, "density"},
        {"snare_pickup", "end", 0.7, "density"}, {"open_lift", "end", 0.6, ""},
    };
    const auto& table = rv::characterTable();
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].group, expected[i].group);
        EXPECT_EQ(table[i].weight, expected[i].weight);
        EXPECT_TRUE(table[i].transform);
        const std::string* keep = rv::characterKeepControl(table[i].name);
        EXPECT_EQ(keep ? *keep : std::string(), expected[i].keep) << table[i].name;
    }
}

// Guards the number of characters and the one-per-group rule over many seeds.
TEST(Characters, TwoOrThreeNeverTwoOfAGroup)
{
    const rv::Controls controls = rv::controlDefaults;
    for (double variation : {0.0, 0.5, 1.0})
        for (std::int64_t seed = 1; seed <= 150; ++seed)
        {
            Pcg32 stream = streamFor(static_cast<std::uint64_t>(seed));
            const double u = streamFor(static_cast<std::uint64_t>(seed)).uniform();
            const auto result = rv::applyCharacters(fullGroove(), stream, {}, variation, {}, &controls, seed, nullptr);
            EXPECT_EQ(result.names.size(), u < variation ? 3u : 2u) << variation << " " << seed;
            std::vector<std::string> groups;
            for (const std::string& name : result.names)
                groups.push_back(character(name).group);
            std::sort(groups.begin(), groups.end());
            EXPECT_EQ(std::adjacent_find(groups.begin(), groups.end()), groups.end()) << seed;
        }
}

// Guards the draw order of the loop: one uniform for the target, then per
// character one weighted pick followed by that character's own draws.
TEST(Characters, DrawOrderOfTheLoop)
{
    // clap and hats_8 draw nothing, so the loop's draws are all there is.
    const auto weights = only({{"clap", 1.0}, {"hats_8", 1.0}});
    const Pattern groove = fullGroove().withHit("hat_closed", 1, Hit(60));
    for (std::uint64_t seed = 1; seed <= 30; ++seed)
    {
        Pcg32 stream = streamFor(seed);
        const auto result = rv::applyCharacters(groove, stream, {}, 0.0, {}, nullptr, 1, &weights);
        EXPECT_EQ(result.names.size(), 2u);
        EXPECT_EQ(stream, advanced(streamFor(seed), 3));
    }
}

// Guards the interleaving of draws with characters that draw: each one's own
// draws follow its pick at once, and the next pick sees the changed bar.
TEST(Characters, TransformDrawsFollowTheirPick)
{
    // Candidates in table order: pedal, kick_push, tambourine; the groove has
    // no pedal or perc, so all three always change something.
    const auto weights = only({{"pedal", 1.0}, {"kick_push", 1.0}, {"tambourine", 1.0}});
    const std::vector<const rv::Character*> rows{&character("pedal"), &character("kick_push"), &character("tambourine")};
    for (double variation : {0.0, 1.0})
        for (std::int64_t seed = 1; seed <= 40; ++seed)
        {
            Pcg32 reference = streamFor(static_cast<std::uint64_t>(seed));
            const std::size_t target = reference.uniform() < variation ? 3 : 2;
            std::vector<const rv::Character*> left = rows;
            rv::TransformResult expected{fullGroove(), {}};
            while (expected.names.size() < target)
            {
                std::vector<double> w;
                for (const rv::Character* row : left)
                    w.push_back(row->weight);
                const std::size_t pick = reference.weightedIndex(w);
                const rv::Character& chosen = *left[pick];
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
                expected.pattern = chosen.transform(expected.pattern, reference, {});
                expected.names.push_back(chosen.name);
            }
            Pcg32 stream = streamFor(static_cast<std::uint64_t>(seed));
            EXPECT_EQ(rv::applyCharacters(fullGroove(), stream, {}, variation, {}, nullptr, seed, &weights), expected)
                << seed;
            EXPECT_EQ(stream, reference) << seed;
        }
}

// Guards style weights multiplying table weights by name; a name missing from
// the list keeps its table weight; weight 0 removes a character.
TEST(Characters, StyleWeightsScaleTableWeights)
{
    struct Case
    {
        std::vector<std::pair<std::string, double>> styleWeights;
        std::vector<double> clapThenTambourine;
    };
    std::vector<std::pair<std::string, double>> withoutClap = only({{"tambourine", 1.0}});
    withoutClap.erase(std::find_if(withoutClap.begin(), withoutClap.end(),
                                   [](const auto& pair) { return pair.first == "clap"; }));
    const std::vector<Case> cases{
        {only({{"clap", 2.0}, {"tambourine", 1.0}}), {1.4, 1.0}},
        {withoutClap, {0.7, 1.0}},
    };
    for (const Case& c : cases)
        for (std::int64_t seed = 1; seed <= 60; ++seed)
        {
            Pcg32 reference = streamFor(static_cast<std::uint64_t>(seed));
            reference.uniform();
            const std::string first = reference.weightedIndex(c.clapThenTambourine) == 0 ? "clap" : "tambourine";
            Pcg32 stream = streamFor(static_cast<std::uint64_t>(seed));
            const auto result = rv::applyCharacters(fullGroove(), stream, {}, 0.0, {}, nullptr, seed, &c.styleWeights);
            ASSERT_FALSE(result.names.empty());
            EXPECT_EQ(result.names[0], first) << seed;
        }

    const auto noClap = only({{"clap", 0.0}, {"tambourine", 1.0}, {"pedal", 1.0}});
    const std::vector<std::string> noHats16{"hats_16"};
    for (std::int64_t seed = 1; seed <= 100; ++seed)
    {
        Pcg32 stream = streamFor(static_cast<std::uint64_t>(seed));
        const auto result = rv::applyCharacters(fullGroove(), stream, {}, 1.0, {}, nullptr, seed, &noClap);
        EXPECT_EQ(result.names.size(), 2u);
        EXPECT_FALSE(rv::contains(result.names, "clap"));

        Pcg32 all = streamFor(static_cast<std::uint64_t>(seed));
        const auto excluded = rv::applyCharacters(fullGroove(), all, {}, 1.0, noHats16, nullptr, seed, nullptr);
        EXPECT_FALSE(rv::contains(excluded.names, "hats_16"));
    }
}

// Guards that a character with nothing to do is dropped without using a turn
// or its group: "ride" or "hats_8" on a groove without hats lets "hats_16" in.
TEST(Characters, NoOpCharacterLeavesItsGroupFree)
{
    const Pattern noHats = bar({{"kick", 0, 110}, {"snare", 4, 100}, {"snare", 12, 100}});
    const auto weights = only({{"ride", 5.0}, {"hats_8", 5.0}, {"hats_16", 1.0}, {"clap", 1.0}});
    int noOpDrawnFirst = 0;
    for (std::int64_t seed = 1; seed <= 60; ++seed)
    {
        // Candidates in table order: hats_16, hats_8, ride, clap.
        Pcg32 reference = streamFor(static_cast<std::uint64_t>(seed));
        reference.uniform();
        const std::size_t first = reference.weightedIndex({1.0, 4.0, 3.0, 0.7});
        if (first == 1 || first == 2)
            ++noOpDrawnFirst;
        Pcg32 stream = streamFor(static_cast<std::uint64_t>(seed));
        const auto result = rv::applyCharacters(noHats, stream, {}, 0.0, {}, nullptr, seed, &weights);
        std::vector<std::string> names = result.names;
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"clap", "hats_16"})) << seed;
    }
    EXPECT_GT(noOpDrawnFirst, 0);
}

// Guards keep draws: each added hit has its own stream; hits on steps that
// sounded before are not questioned; when none stays the old bar comes back.
TEST(Characters, KeepDrawsThinAddedHits)
{
    const Pattern before = bar({{"hat_closed", 0, 80}, {"hat_closed", 8, 80}, {"ride", 4, 90}});
    const Pattern after = bar({{"hat_closed", 0, 91},
                               {"hat_closed", 3, 60},
                               {"hat_closed", 5, 60},
                               {"hat_closed", 8, 88},
                               {"hat_closed", 11, 60}});
    const rv::Controls sparse = controlsSetting("density", 0.2);
    int restored = 0;
    int thinned = 0;
    for (std::int64_t seed = 1; seed <= 400; ++seed)
    {
        std::vector<int> expectedSteps{0, 8};
        for (int step : {3, 5, 11})
            if (Pcg32(static_cast<std::uint64_t>(seed), {"keep", "hats_16", "hat_closed", step}).uniform() < 0.4)
                expectedSteps.push_back(step);
        std::sort(expectedSteps.begin(), expectedSteps.end());
        const Pattern kept = rv::keepCharacterHits(before, after, character("hats_16"), &sparse, seed);
        if (expectedSteps.size() == 2)
        {
            EXPECT_EQ(kept, before) << seed;
            ++restored;
            continue;
        }
        ++thinned;
        EXPECT_EQ(rv::laneHitSteps(kept, "hat_closed"), expectedSteps) << seed;
        EXPECT_EQ(kept.hit("hat_closed", 0), Hit(91));
        EXPECT_FALSE(kept.hasHits("ride"));
    }
    EXPECT_GT(restored, 0);
    EXPECT_GT(thinned, 0);

    // No thinning: controls at 0.5 or more, no controls, or a character whose
    // hits always stay.
    const rv::Controls full = controlsSetting("density", 0.5);
    const rv::Controls none = controlsSetting("density", 0.0);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("hats_16"), &full, 7), after);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("hats_16"), nullptr, 7), after);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("hats_8"), &none, 7), after);
    // The control each character answers to: with syncopation 0 and density
    // 0.5 the kick push loses its added hits, the sixteenth hats keep theirs.
    rv::Controls straight = controlsSetting("syncopation", 0.0);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("kick_push"), &straight, 7), before);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("hats_16"), &straight, 7), after);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("ghosts"), &sparse, 7), after);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("ghosts"), &straight, 7), after);
    EXPECT_EQ(rv::keepCharacterHits(before, after, character("ghosts"), &(straight = controlsSetting("ghosts", 0.0)), 7),
              before);
    // Nothing added: nothing to draw, the change stays.
    const Pattern louder = before.withHit("hat_closed", 0, Hit(100));
    EXPECT_EQ(rv::keepCharacterHits(before, louder, character("hats_16"), &none, 7), louder);

    rv::Controls missing = {{"syncopation", 0.1}};
    try
    {
        rv::keepCharacterHits(before, after, character("clap"), &missing, 7);
        ADD_FAILURE() << "no error for a missing control";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_EQ(std::string(error.what()), "missing parameter density");
    }
}

// Guards that a counted character whose added hits all fell away still takes
// its name and group, leaving the bar as it was.
TEST(Characters, CharacterCountsWhenNothingStays)
{
    const Pattern evenHats = bar({{"kick", 0, 110}, {"hat_closed", 0, 80}, {"hat_closed", 2, 80}});
    const auto weights = only({{"hats_16", 1.0}, {"hats_8", 1.0}});
    const rv::Controls none = controlsSetting("density", 0.0);
    for (std::int64_t seed = 1; seed <= 40; ++seed)
    {
        Pcg32 stream = streamFor(static_cast<std::uint64_t>(seed));
        const auto result = rv::applyCharacters(evenHats, stream, {}, 1.0, {}, &none, seed, &weights);
        EXPECT_EQ(result.names, std::vector<std::string>{"hats_16"}) << seed;
        EXPECT_EQ(result.pattern, evenHats);
    }
}

// Guards the hat figures: where hats go, their velocities from one gaussian
// per written step, the ride cleared.
TEST(Characters, HatFigures)
{
    const Pattern groove = bar({{"hat_closed", 1, 50}, {"hat_open", 6, 90}, {"ride", 0, 100}, {"kick", 0, 110}});
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        Pcg32 reference = streamFor(seed);
        std::vector<int> expected(16, 0);
        for (int step = 0; step < 16; ++step)
            if (step != 6)
                expected[static_cast<std::size_t>(step)] = rv::velocityFromDouble(reference.gaussian(step % 4 == 0 ? 90.0
                                                                                                     : step % 4 == 2
                                                                                                         ? 76.0
                                                                                                         : 58.0,
                                                                                                     4.0));
        Pcg32 stream = streamFor(seed);
        const Pattern sixteenths = rv::charHats16(groove, stream, {});
        EXPECT_EQ(velocities(sixteenths, "hat_closed"), expected);
        EXPECT_EQ(stream, reference);
        EXPECT_FALSE(sixteenths.hasHits("ride"));
        EXPECT_EQ(sixteenths.hit("hat_open", 6), Hit(90));

        Pcg32 upbeatStream = streamFor(seed);
        const Pattern upbeat = rv::charHatsUpbeat(groove, upbeatStream, {});
        EXPECT_FALSE(upbeat.hasHits("ride"));
        if (streamFor(seed).uniform() < 0.5)
        {
            EXPECT_EQ(upbeatStream, advanced(streamFor(seed), 1));
            EXPECT_FALSE(upbeat.hasHits("hat_closed"));
            EXPECT_EQ(velocities(upbeat, "hat_open"),
                      (std::vector<int>{0, 0, 93, 0, 0, 0, 98, 0, 0, 0, 93, 0, 0, 0, 93, 0}));
        }
        else
        {
            // The open hat goes first, so step 6 gets a closed hat too.
            EXPECT_EQ(upbeatStream, advanced(streamFor(seed), 1 + 4 * 12));
            EXPECT_FALSE(upbeat.hasHits("hat_open"));
            EXPECT_EQ(rv::laneHitSteps(upbeat, "hat_closed"), (std::vector<int>{2, 6, 10, 14}));
        }
    }

    Pcg32 stream = streamFor(1);
    EXPECT_EQ(rv::charHats8(groove, stream, {}), rv::thinHats(groove, 1).clearedLane("ride"));
    EXPECT_EQ(stream, streamFor(1));
}

// Guards the characters that draw nothing or do nothing on some grooves.
TEST(Characters, FixedCharactersAndNoOps)
{
    const Pattern noHats = bar({{"kick", 0, 110}, {"snare", 4, 100, 0.1}, {"snare", 7, 59}, {"snare", 12, 67}});
    const Pattern hats = noHats.withHit("hat_closed", 2, Hit(80)).withHit("hat_closed", 1, Hit(80));
    const Pattern triplets = bar({{"kick", 0, 110}}, TimeSignature(4, 4, 3));
    struct Case
    {
        std::string what;
        rv::PatternTransform transform;
        Pattern input;
        Pattern expected;
    };
    const std::vector<Case> cases{
        {"ride without hats", rv::charRide, noHats, noHats},
        {"ride with hats", rv::charRide, hats, rv::hatsToRide(hats)},
        {"open_lift without closed hats", rv::charOpenLift, noHats.withHit("hat_open", 2, Hit(90)),
         noHats.withHit("hat_open", 2, Hit(90))},
        {"clap from loud snares", rv::charClap, noHats, noHats.withHit("clap", 4, Hit(92)).withHit("clap", 12, Hit(59))},
        {"clap takes claps away", rv::charClap, noHats.withHit("clap", 9, Hit(70)), noHats},
        {"pedal takes the pedal away", rv::charPedal, noHats.withHit("hat_pedal", 2, Hit(60)), noHats},
        {"kick_push without a second beat", rv::charKickPush, bar({{"kick", 0, 100}}, TimeSignature(1, 4, 4)),
         bar({{"kick", 0, 100}}, TimeSignature(1, 4, 4))},
    };
    for (const Case& c : cases)
    {
        Pcg32 stream = streamFor(5);
        EXPECT_EQ(c.transform(c.input, stream, {}), c.expected) << c.what;
        EXPECT_EQ(stream, streamFor(5)) << c.what;
    }

    // Pedal on the half beats of a triplet meter changes nothing.
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        Pcg32 stream = streamFor(seed);
        const Pattern pedal = rv::charPedal(triplets, stream, {});
        if (streamFor(seed).uniform() >= 0.5)
            EXPECT_EQ(pedal, triplets);
        else
            EXPECT_EQ(rv::laneHitSteps(pedal, "hat_pedal"), (std::vector<int>{0, 3, 6, 9}));
    }
}

// Guards the pedal: beats or half beats, skipping open hats, one gaussian each.
TEST(Characters, PedalOnBeatsOrHalfBeats)
{
    const Pattern groove = bar({{"hat_open", 4, 90}, {"hat_open", 6, 90}});
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        Pcg32 stream = streamFor(seed);
        const Pattern pedal = rv::charPedal(groove, stream, {});
        EXPECT_EQ(stream, advanced(streamFor(seed), 1 + 3 * 12));
        const bool beats = streamFor(seed).uniform() < 0.5;
        const std::vector<int> expected = beats ? std::vector<int>{0, 8, 12} : std::vector<int>{2, 10, 14};
        EXPECT_EQ(rv::laneHitSteps(pedal, "hat_pedal"), expected);
    }
}

// Guards pushed kicks: one step or half a beat before a beat, never on a kick
// or right after one, and the draw count of each outcome.
TEST(Characters, KickPushLandsBeforeABeat)
{
    struct Case
    {
        Pattern groove;
        int q;
    };
    const std::vector<Case> cases{
        {bar({{"kick", 0, 110}, {"kick", 10, 100}}), 4},
        {bar({{"kick", 0, 110}}, TimeSignature(3, 4, 2)), 2},
        {bar({{"kick", 0, 110}, {"kick", 17, 90}}, TimeSignature(4, 4, 6)), 6},
    };
    for (const Case& c : cases)
        for (std::uint64_t seed = 1; seed <= 100; ++seed)
        {
            Pcg32 reference = streamFor(seed);
            Pattern expected = c.groove;
            const int n = c.groove.meter.stepsPerBar();
            const int pushes = reference.uniform() < 0.5 ? 2 : 1;
            for (int push = 0; push < pushes; ++push)
            {
                const int beat = c.q * static_cast<int>(1 + reference.uniformInt(0, n / c.q - 2));
                const double draw = reference.uniform();
                const int t = draw < 0.6 || c.q < 4 ? beat - 1 : beat - c.q / 2;
                if (!expected.hit("kick", t) && !expected.hit("kick", (t - 1 + n) % n))
                    expected = expected.withHit("kick", t, Hit(rv::velocityFromDouble(reference.gaussian(92, 4))));
            }
            Pcg32 stream = streamFor(seed);
            const Pattern pushed = rv::charKickPush(c.groove, stream, {});
            EXPECT_EQ(pushed, expected) << seed;
            EXPECT_EQ(stream, reference) << seed;
            for (int step : rv::laneHitSteps(pushed, "kick"))
                if (!c.groove.hit("kick", step))
                {
                    EXPECT_FALSE(c.groove.hit("kick", step - 1 < 0 ? n - 1 : step - 1));
                    const int toBeat = c.q - step % c.q;
                    EXPECT_TRUE(toBeat == 1 || (c.q >= 4 && toBeat == c.q / 2)) << step;
                }
        }
}

// Guards the tambourine modes: backbeat copies loud snares only; off-beats and
// sixteenths fill the steps their weight names; one gaussian per written hit.
TEST(Characters, TambourineModes)
{
    const Pattern groove = bar(
        {{"snare", 4, 100}, {"snare", 7, 30}, {"snare", 12, 100}, {"perc", 1, 70}, {"perc", 4, 70}});
    std::vector<bool> seen(3, false);
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
    {
        const std::size_t mode = streamFor(seed).weightedIndex({1.0, 0.8, 0.6});
        seen[mode] = true;
        const std::vector<std::vector<int>> steps{
            {2, 6, 10, 14},
            {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15},
            {4, 12},
        };
        Pcg32 stream = streamFor(seed);
        const Pattern tambourine = rv::charTambourine(groove, stream, {});
        EXPECT_EQ(rv::laneHitSteps(tambourine, "perc"), steps[mode]) << seed;
        EXPECT_EQ(stream, advanced(streamFor(seed), 1 + 12 * static_cast<int>(steps[mode].size())));
        EXPECT_EQ(tambourine.laneSteps("snare"), groove.laneSteps("snare"));
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true));
}

// Guards the ending touches: where the toms and the pickup snares land.
TEST(Characters, EndingTouches)
{
    struct TomCase
    {
        TimeSignature meter;
        int low;
    };
    const std::vector<TomCase> toms{
        {TimeSignature(), 14},
        {TimeSignature(4, 4, 6), 21},
        {TimeSignature(4, 4, 2), 7},
        {TimeSignature(7, 8, 4), 12},
    };
    for (const TomCase& c : toms)
        for (std::uint64_t seed = 1; seed <= 20; ++seed)
        {
            const Pattern groove = bar({{"hat_closed", c.low, 80}, {"hat_open", c.low, 90}, {"kick", 0, 110}}, c.meter);
            Pcg32 reference = streamFor(seed);
            const Hit low(rv::velocityFromDouble(reference.gaussian(98, 4)));
            Pattern expected = groove.clearedLane("hat_closed").clearedLane("hat_open").withHit("tom_low", c.low, low);
            if (reference.uniform() < 0.5)
                expected = expected.withHit("tom_mid", c.low - 1,
                                            Hit(rv::velocityFromDouble(reference.gaussian(90, 4))));
            Pcg32 stream = streamFor(seed);
            EXPECT_EQ(rv::charTomAccent(groove, stream, {}), expected) << c.low;
            EXPECT_EQ(stream, reference);
        }

    for (const bool stepBeforeHasSnare : {false, true})
        for (std::uint64_t seed = 1; seed <= 20; ++seed)
        {
            const Pattern groove = stepBeforeHasSnare ? bar({{"snare", 14, 100}, {"snare", 15, 40}})
                                                      : bar({{"snare", 4, 100}, {"snare", 15, 40}});
            Pcg32 reference = streamFor(seed);
            Pattern expected = groove.withHit("snare", 15, Hit(rv::velocityFromDouble(reference.gaussian(72, 4))));
            if (reference.uniform() < 0.5 && !stepBeforeHasSnare)
                expected = expected.withHit("snare", 14, Hit(rv::velocityFromDouble(reference.gaussian(58, 4))));
            Pcg32 stream = streamFor(seed);
            EXPECT_EQ(rv::charSnarePickup(groove, stream, {}), expected);
            EXPECT_EQ(stream, reference);
        }
}

// Guards ghost notes as a character: probability 0.35 on eligible steps, 13
// outputs per step, velocities from the snare spec.
TEST(Characters, GhostsAtFullAmount)
{
    const Pattern groove = bar({{"snare", 4, 100}, {"snare", 12, 100}});
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
    {
        Pcg32 reference = streamFor(seed);
        const Pattern expected = rv::addGhostNotes(groove, reference, 1.0, 34.0, 5.0, "snare");
        Pcg32 stream = streamFor(seed);
        EXPECT_EQ(rv::charGhosts(groove, stream, {}), expected);
        EXPECT_EQ(stream, advanced(streamFor(seed), 16 * 13));
    }
}

} // namespace
