#include "generator/FillFigures.h"

#include "FillTestSupport.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace rv {
namespace {

using rv::test::expectThrow;
using test::outputsBetween;

const std::vector<std::string> allVoices{"snare", "tom_high", "tom_mid", "tom_low", "kick"};

Json emptyObject()
{
    return Json::object();
}

std::vector<int> cellSteps(const std::vector<FillCell>& cells)
{
    std::vector<int> steps;
    for (const auto& cell : cells)
        steps.push_back(cell.step);
    return steps;
}

// A later note must not depend on humanize: every note takes two normal draws
// of twelve outputs, and building the writer takes exactly one (its shape).
TEST(FillWriter, EveryNoteTakesTwentyFourOutputsWhateverTheHumanize)
{
    const Json settings = emptyObject();
    for (const double humanize : {0.0, 0.3, 1.0})
    {
        Pcg32 stream(7, {"writer"});
        const Pcg32 start = stream;
        Writer w(stream, 16, 4, allVoices, settings, humanize, 1.0, 0.5);
        EXPECT_EQ(outputsBetween(start, stream), 1) << humanize;
        const Pcg32 beforeNotes = stream;
        w.hit("snare", 3, true);
        w.hit("kick", 3, false, 2, 0.25, 8);
        w.hit("snare", 3, false); // a replacement draws just the same
        EXPECT_EQ(outputsBetween(beforeNotes, stream), 72) << humanize;
    }
}

struct ShapeCase
{
    std::string shape;
    int step;
    bool accent;
    double intensity;
    int velocity;
};

// Guards the velocity ramp of each shape (humanize 0, so no noise): the
// "late" shape jumps to the end level only from f > 0.75, "accents" drops
// plain notes 8 below the start, and halves round to even.
TEST(FillWriter, VelocityFollowsTheShape)
{
    const std::vector<ShapeCase> cases{
        {"late", 11, false, 1.0, 69},     {"late", 11, true, 1.0, 75},       {"late", 12, false, 1.0, 120},
        {"late", 12, true, 1.0, 120},     {"accents", 3, true, 1.0, 120},    {"accents", 3, false, 1.0, 67},
        {"flat", 0, false, 1.0, 112},     {"flat", 0, true, 1.0, 116},       {"crescendo", 7, false, 1.0, 98},
        {"crescendo", 7, true, 1.0, 104}, {"crescendo", 15, true, 1.0, 126}, {"crescendo", 15, true, 1.3, 127},
        {"crescendo", 0, false, 0.7, 54},
    };
    const Json settings = emptyObject();
    for (const auto& c : cases)
    {
        Pcg32 stream(1, {"shape"});
        Writer w(stream, 16, 4, allVoices, settings, 0.0, c.intensity, 0.5);
        w.shape = c.shape;
        EXPECT_EQ(w.velocity(c.step, c.accent), c.velocity) << c.shape << " step " << c.step;
    }
}

// Guards the settings' ramp and the drop: integer and double numbers are both
// read, anything else falls back to 75..120.
TEST(FillWriter, RampComesFromTheSettingsAndDropLowersTheNote)
{
    const Json numbers = parseJson(R"({"vel_start": 60, "vel_end": 100.5})");
    const Json texts = parseJson(R"({"vel_start": "60", "vel_end": null})");
    Pcg32 stream(3, {"ramp"});
    Writer w(stream, 8, 4, allVoices, numbers, 0.0, 1.0, 0.5);
    EXPECT_EQ(w.velStart, 60.0);
    EXPECT_EQ(w.velEnd, 100.5);
    Writer fallback(stream, 8, 4, allVoices, texts, 0.0, 1.0, 0.5);
    EXPECT_EQ(fallback.velStart, 75.0);
    EXPECT_EQ(fallback.velEnd, 120.0);

    fallback.shape = "flat";
    fallback.hit("kick", 2, false, 1, 0.0, 5);
    ASSERT_EQ(fallback.placed.size(), 1u);
    EXPECT_EQ(fallback.placed[0].hit, Hit(107, 0.0, 1));
}

// A note written twice on one (lane, step) must leave one entry, in its first
// place, holding the later note; offsets are clamped for rv::Hit.
TEST(FillWriter, RepeatedNoteReplacesItsEntryInPlace)
{
    const Json settings = emptyObject();
    Pcg32 stream(5, {"replace"});
    Writer w(stream, 8, 4, allVoices, settings, 0.0, 1.0, 0.5);
    w.shape = "flat";
    w.hit("snare", 2, false);
    w.hit("tom_low", 3, false);
    w.hit("snare", 2, true, 2, 0.9);
    ASSERT_EQ(w.placed.size(), 2u);
    EXPECT_EQ(w.placed[0].lane, "snare");
    EXPECT_EQ(w.placed[0].hit, Hit(116, 0.45, 2));
    EXPECT_EQ(w.placed[1].lane, "tom_low");
}

// Guards the tom order: toms always run high to low whatever the order of the
// voices, and "down" and any other direction read them from opposite ends.
TEST(FillWriter, VoiceAtRunsOverTheTomsHighToLow)
{
    const Json settings = emptyObject();
    struct Case
    {
        std::vector<std::string> voices;
        double x;
        std::string direction;
        std::string tom;
    };
    const std::vector<Case> cases{
        {{"snare", "tom_low", "tom_high"}, 0.0, "down", "tom_high"},
        {{"snare", "tom_low", "tom_high"}, 0.0, "up", "tom_low"},
        {{"snare", "tom_low", "tom_high"}, 0.99, "down", "tom_low"},
        {{"tom_low", "tom_mid", "tom_high"}, 0.5, "down", "tom_mid"},
        {{"tom_low", "tom_mid", "tom_high"}, 1.0, "down", "tom_low"},
        {{"tom_low", "tom_mid", "tom_high"}, 0.34, "around", "tom_mid"},
        {{"tom_low", "tom_mid", "tom_high"}, 0.2, "zigzag", "tom_low"},
        {{"tom_mid"}, 0.7, "up", "tom_mid"},
    };
    for (const auto& c : cases)
    {
        Pcg32 stream(1, {"toms"});
        Writer w(stream, 8, 4, c.voices, settings, 0.0, 1.0, 0.5);
        EXPECT_EQ(w.voiceAt(c.x, c.direction), c.tom) << c.x << " " << c.direction;
    }
    EXPECT_EQ(tomsAmong({"kick", "tom_low", "clap", "tom_high"}), (std::vector<std::string>{"tom_high", "tom_low"}));
}

// Guards the grouping of a fill: consecutive steps from 0, no group of one
// step when the fill is longer than 4, the three splits of 4 steps.
TEST(FillWriter, GroupsCoverTheFillWithoutSingleSteps)
{
    const Json settings = emptyObject();
    const std::set<std::vector<int>> splitsOfFour{{4}, {2, 2}, {3, 1}};
    for (const int length : {1, 3, 4, 5, 6, 7, 9, 12, 16, 24, 48})
        for (std::uint64_t seed = 0; seed < 60; ++seed)
        {
            Pcg32 stream(seed, {"groups"});
            Writer w(stream, length, 4, allVoices, settings, 0.0, 1.0, 0.5);
            const auto groups = w.groups();
            std::vector<int> sizes;
            int next = 0;
            for (const auto& group : groups)
            {
                sizes.push_back(static_cast<int>(group.size()));
                for (const int step : group)
                    ASSERT_EQ(step, next++) << "length " << length;
            }
            ASSERT_EQ(next, length);
            if (length > 4)
                for (const int size : sizes)
                    EXPECT_TRUE(size >= 2 && size <= 4) << "length " << length << " size " << size;
            else if (length == 4)
                EXPECT_TRUE(splitsOfFour.contains(sizes));
            else
                EXPECT_EQ(sizes, std::vector<int>{length});
        }
}

// Guards the spreading of notes over a quarter: the count rounds half to
// even, is at least 1, and positions round half to even.
TEST(FillWriter, SubdivideSpreadsNotesEvenly)
{
    struct Case
    {
        int steps;
        double density;
        std::vector<int> offsets;
    };
    const std::vector<Case> cases{
        {3, 0.5, {0, 2}},    {6, 0.5, {0, 2, 4}},   {2, 0.1, {0}},     {6, 1.0, {0, 1, 2, 3, 4, 5}},
        {3, 1.0, {0, 1, 2}}, {2, 0.25, {0}},        {2, 0.75, {0, 1}}, {8, 0.3625, {0, 3, 5}},
        {6, 0.0, {0}},       {12, 0.25, {0, 4, 8}},
    };
    const Json settings = emptyObject();
    for (const auto& c : cases)
    {
        Pcg32 stream(1, {"subdivide"});
        Writer w(stream, 16, 4, allVoices, settings, 0.0, 1.0, 0.5);
        const Pcg32 before = stream;
        EXPECT_EQ(w.subdivide(c.steps, c.density), c.offsets) << c.steps << " at " << c.density;
        EXPECT_EQ(outputsBetween(before, stream), 0);
    }
}

// Guards the density cells' weights: near 3d + 1 notes weighs most, a cell
// opening on a rest weighs half. Weights at density 1 written out by hand.
TEST(FillWriter, DensityCellDrawsByClosenessToTheDensity)
{
    const std::vector<double> atFull{1 / 5.5, 0.25, 0.25, 0.5 / 5.5, 0.4, 0.4, 0.4, 0.2, 1.0};
    const std::vector<double> atZero{1.0, 0.4, 0.4, 0.5, 0.25, 0.25, 0.25, 0.125, 1 / 5.5};
    for (std::uint64_t seed = 0; seed < 200; ++seed)
    {
        Pcg32 stream(seed, {"density"});
        Pcg32 expected = stream;
        EXPECT_EQ(densityCell(stream, 1.0), densityCells[expected.weightedIndex(atFull)]);
        EXPECT_EQ(stream, expected);
        EXPECT_EQ(densityCell(stream, 0.0), densityCells[expected.weightedIndex(atZero)]);
    }
}

struct RhythmCase
{
    const char* what;
    std::string name;
    int length;
    int q;
    double energy;
    std::vector<FillCell> cells;
};

// Guards the rhythms that draw nothing (or nothing at these lengths): their
// steps, accents and groups.
TEST(FillWriter, RhythmsPlaceTheirCells)
{
    const std::vector<RhythmCase> cases{
        {"steady8 at 2 per quarter is every step",
         "steady8",
         4,
         2,
         0.5,
         {{0, true, 0}, {1, false, 0}, {2, true, 1}, {3, false, 1}}},
        {"steady8 at 3 per quarter is every step", "steady8", 3, 3, 0.5, {{0, true, 0}, {1, false, 0}, {2, false, 0}}},
        {"steady8 at 6 per quarter is every third step",
         "steady8",
         12,
         6,
         0.5,
         {{0, true, 0}, {3, false, 0}, {6, true, 1}, {9, false, 1}}},
        {"steady8 at 4 per quarter", "steady8", 8, 4, 0.5, {{0, true, 0}, {2, false, 0}, {4, true, 1}, {6, false, 1}}},
        {"steady16",
         "steady16",
         6,
         3,
         0.5,
         {{0, true, 0}, {1, false, 0}, {2, false, 0}, {3, true, 1}, {4, false, 1}, {5, false, 1}}},
        {"late over two 3-step quarters", "late", 6, 3, 0.5, {{0, true, 0}, {3, true, 1}, {4, false, 1}, {5, false, 1}}},
        {"late over one quarter plays it whole", "late", 3, 3, 0.5, {{0, true, 0}, {1, false, 0}, {2, false, 0}}},
        {"unknown names play like late", "sideways", 6, 3, 0.5, {{0, true, 0}, {3, true, 1}, {4, false, 1}, {5, false, 1}}},
        {"rise at full energy",
         "rise",
         12,
         3,
         1.0,
         {{0, true, 0},
          {3, true, 1},
          {5, false, 1},
          {6, true, 2},
          {8, false, 2},
          {9, true, 3},
          {10, false, 3},
          {11, false, 3}}},
        {"rise at no energy",
         "rise",
         12,
         3,
         0.0,
         {{0, true, 0}, {3, true, 1}, {6, true, 2}, {8, false, 2}, {9, true, 3}, {11, false, 3}}},
        {"fall",
         "fall",
         12,
         3,
         0.5,
         {{0, true, 0}, {1, false, 0}, {2, false, 0}, {3, true, 1}, {5, false, 1}, {6, true, 2}, {9, true, 3}}},
        {"groups of a 3-step fill", "groups", 3, 4, 0.5, {{0, true, 0}, {1, false, 0}, {2, false, 0}}},
        {"group ends of a 3-step fill", "groups_ends", 3, 4, 0.5, {{0, true, 0}, {2, false, 0}}},
        {"group head of a 1-step fill", "groups_head", 1, 4, 0.5, {{0, true, 0}}},
        {"group ends of a 1-step fill", "groups_ends", 1, 4, 0.5, {{0, true, 0}}},
    };
    const Json settings = emptyObject();
    for (const auto& c : cases)
    {
        Pcg32 stream(1, {"rhythm"});
        Writer w(stream, c.length, c.q, allVoices, settings, 0.0, 1.0, c.energy);
        EXPECT_EQ(w.rhythm(c.name), c.cells) << c.what;
    }
}

// Guards the drawn rhythms: "late" over two 4-step quarters takes one density
// cell for the second quarter; "accents" repeats its cells over the fill.
TEST(FillWriter, DrawnRhythmsUseTheirCells)
{
    const Json settings = emptyObject();
    for (std::uint64_t seed = 0; seed < 100; ++seed)
    {
        Pcg32 stream(seed, {"drawn"});
        Writer w(stream, 8, 4, allVoices, settings, 0.0, 1.0, 0.5);
        Pcg32 expected = stream;
        const auto late = w.rhythm("late");
        const std::string& cell = densityCell(expected, 1.0);
        std::vector<int> steps{0};
        for (int i = 0; i < 4; ++i)
            if (cell[static_cast<std::size_t>(i)] == 'x')
                steps.push_back(4 + i);
        EXPECT_EQ(cellSteps(late), steps);
        EXPECT_EQ(stream, expected);

        Writer oneQuarter(stream, 4, 4, allVoices, settings, 0.0, 1.0, 0.5);
        expected = stream;
        const auto four = oneQuarter.rhythm("accents");
        const std::string& text = accentCells4[static_cast<std::size_t>(expected.uniformInt(0, 4))];
        EXPECT_EQ(stream, expected);
        for (const auto& c : four)
            EXPECT_TRUE(text[static_cast<std::size_t>(c.step)] == 'x' && c.accent && c.group == 0);

        Writer threeQuarters(stream, 18, 6, allVoices, settings, 0.0, 1.0, 0.5);
        expected = stream;
        const auto cells = threeQuarters.rhythm("accents");
        std::string joined = accentCells8[static_cast<std::size_t>(expected.uniformInt(0, 6))];
        joined += accentCells8[static_cast<std::size_t>(expected.uniformInt(0, 6))];
        EXPECT_EQ(stream, expected);
        std::vector<FillCell> wanted;
        for (int s = 0; s < 18; ++s)
            if (joined[static_cast<std::size_t>(s % 16)] == 'x')
                wanted.push_back({s, true, s / 6});
        EXPECT_EQ(cells, wanted);
    }
}

// Guards the JSON helpers: a voice that is not a string is an error, a
// "voices" value that is not an array means no voices.
TEST(FillHelpers, ReadStringArrayAndPickWeightedName)
{
    EXPECT_EQ(readStringArray(parseJson(R"(["snare", "kick"])")), (std::vector<std::string>{"snare", "kick"}));
    EXPECT_TRUE(readStringArray(parseJson(R"({"snare": 1})")).empty());
    EXPECT_TRUE(readStringArray(parseJson("\"snare\"")).empty());
    expectThrow<JsonError>([&] { readStringArray(parseJson(R"(["snare", 3])")); }, "JSON value is not a string");

    for (std::uint64_t seed = 0; seed < 100; ++seed)
    {
        Pcg32 stream(seed, {"pick"});
        const Pcg32 before = stream;
        EXPECT_EQ(pickWeightedName(stream, {{"never", 0.0}, {"a", 0.5}, {"minus", -1.0}, {"b", 0.5}}).size(), 1u);
        EXPECT_EQ(outputsBetween(before, stream), 1);
    }
}

struct FigureRun
{
    Pcg32 before;
    Pcg32 after;
    std::vector<PlacedHit> placed;
};

FigureRun runFigure(void (*figure)(Writer&), std::uint64_t seed, int length, int q,
                    const std::vector<std::string>& voices = allVoices, double humanize = 0.0)
{
    static const Json settings = Json::object();
    Pcg32 stream(seed, {"figure"});
    Writer w(stream, length, q, voices, settings, humanize, 1.0, 0.5);
    const Pcg32 before = stream;
    figure(w);
    return {before, stream, w.placed};
}

// Guards the 32nd roll: in one quarter no doubling point is drawn and every
// note doubles; over a bar it doubles from L - q or L / 2 (or not at all).
TEST(FillFigureRules, Roll32DoublesFromItsDrawnPoint)
{
    for (std::uint64_t seed = 0; seed < 50; ++seed)
    {
        const auto small = runFigure(figRoll32, seed, 4, 4);
        EXPECT_EQ(outputsBetween(small.before, small.after), 4 * 24);
        ASSERT_EQ(small.placed.size(), 4u);
        for (const auto& n : small.placed)
            EXPECT_EQ(n.hit.repeat, 2);

        const auto large = runFigure(figRoll32, seed, 16, 4);
        ASSERT_EQ(large.placed.size(), 16u);
        int firstDouble = 16;
        for (const auto& n : large.placed)
            if (n.hit.repeat == 2)
                firstDouble = std::min(firstDouble, n.step);
        for (const auto& n : large.placed)
            EXPECT_EQ(n.hit.repeat, n.step < firstDouble ? 1 : 2);
        EXPECT_TRUE(firstDouble == 0 || firstDouble == 8 || firstDouble == 12) << firstDouble;
        const int draws = outputsBetween(large.before, large.after) - 16 * 24;
        EXPECT_EQ(draws, firstDouble == 0 ? 1 : 2);
    }
}

// Guards the kick/snare cells: a one-quarter fill never turns into a snare
// roll, a 6-step quarter reads cell characters 0, 0, 1, 2, 2, 3, and each
// quarter takes one cell draw plus 24 outputs per note.
TEST(FillFigureRules, KickSnareReadsOneCellPerQuarter)
{
    std::set<std::string> cells(kickSnareCells.begin(), kickSnareCells.end());
    for (std::uint64_t seed = 0; seed < 100; ++seed)
    {
        const auto run = runFigure(figKickSnare, seed, 4, 4);
        std::string text = "....";
        for (const auto& n : run.placed)
            text[static_cast<std::size_t>(n.step)] = n.lane == "kick" ? 'K' : 'S';
        EXPECT_TRUE(cells.contains(text)) << text;
        EXPECT_EQ(outputsBetween(run.before, run.after), 2 + 24 * static_cast<int>(run.placed.size()));

        const auto six = runFigure(figKickSnare, seed, 6, 6);
        std::string spread(6, '.');
        for (const auto& n : six.placed)
            spread[static_cast<std::size_t>(n.step)] = n.lane == "kick" ? 'K' : 'S';
        const std::string cell{spread[0], spread[2], spread[3], spread[5]};
        EXPECT_TRUE(cells.contains(cell)) << spread;
        EXPECT_EQ(spread[1], spread[0]);
        EXPECT_EQ(spread[4], spread[3]);
    }
}

// Guards the pickup's zone: one 4-step cell in a small fill, and in a bar-long
// fill only the last one or two quarters.
TEST(FillFigureRules, PickupStaysInItsLastQuarters)
{
    std::set<std::string> cells(pickupCells.begin(), pickupCells.end());
    std::set<int> firstSteps;
    for (std::uint64_t seed = 0; seed < 100; ++seed)
    {
        const auto small = runFigure(figPickup, seed, 4, 4, {"snare", "kick"});
        std::string text = "....";
        for (const auto& n : small.placed)
            text[static_cast<std::size_t>(n.step)] = 'x';
        EXPECT_TRUE(cells.contains(text)) << text;

        const auto large = runFigure(figPickup, seed, 16, 4);
        int first = 16;
        for (const auto& n : large.placed)
            first = std::min(first, n.step);
        EXPECT_GE(first, 8);
        firstSteps.insert(first < 12 ? 8 : 12);
    }
    EXPECT_EQ(firstSteps, (std::set<int>{8, 12}));
}

// Guards the triplet figure: at 4 steps per quarter every quarter plays steps
// 0, 1 and 3 with the second a third of a step late and the third a third early.
TEST(FillFigureRules, TripletPlaysThreeNotesPerQuarter)
{
    for (std::uint64_t seed = 0; seed < 30; ++seed)
    {
        const auto run = runFigure(figTriplet, seed, 8, 4);
        std::map<int, double> offsets;
        for (const auto& n : run.placed)
            offsets[n.step] = n.hit.offset;
        EXPECT_EQ(offsets,
                  (std::map<int, double>{{0, 0.0}, {1, 0.3333}, {3, -0.3333}, {4, 0.0}, {5, 0.3333}, {7, -0.3333}}));
    }
}

// Guards the alternation: every step has one note, the snare on one parity and
// toms on the other, with 2 draws before the notes.
TEST(FillFigureRules, AlternateSwapsSnareAndToms)
{
    for (std::uint64_t seed = 0; seed < 30; ++seed)
    {
        const auto run = runFigure(figAlternate, seed, 8, 4);
        ASSERT_EQ(run.placed.size(), 8u);
        EXPECT_EQ(outputsBetween(run.before, run.after), 2 + 8 * 24);
        const int parity = run.placed[0].lane == "snare" ? 0 : 1;
        for (const auto& n : run.placed)
            EXPECT_EQ(n.lane == "snare", n.step % 2 == parity) << n.step;
    }
}

// Guards the unison: every note of the rhythm is a snare, a tom and a kick
// together, all accented; without a kick voice, no kick.
TEST(FillFigureRules, UnisonStacksSnareTomAndKick)
{
    for (std::uint64_t seed = 0; seed < 30; ++seed)
    {
        const auto run = runFigure(figUnison, seed, 4, 4);
        std::map<int, std::set<std::string>> byStep;
        for (const auto& n : run.placed)
        {
            byStep[n.step].insert(n.lane.substr(0, 3) == "tom" ? "tom" : n.lane);
        }
        for (const auto& [step, lanes] : byStep)
            EXPECT_EQ(lanes, (std::set<std::string>{"kick", "snare", "tom"})) << step;

        const auto noKick = runFigure(figUnison, seed, 4, 4, {"snare", "tom_low"});
        for (const auto& n : noKick.placed)
            EXPECT_NE(n.lane, "kick");
    }
}

struct DrawCountCase
{
    const char* what;
    void (*figure)(Writer&);
    int length;
    int q;
    std::vector<std::string> voices;
    int choiceOutputs; // every output besides the 24 of each note written
};

// Guards the figures' choices that are drawn even when their result is not
// used (the kick chance without a kick voice, the accents' closing snares in a
// fill of 3 steps or less) and those drawn only when they can matter (the clap
// chance, the pickup's second quarter and toms mode): a change in either moves
// every later draw of the fill. The fills here are short enough that their
// rhythms draw nothing of their own, except where counted.
TEST(FillFigureRules, ChoiceDrawsDoNotDependOnTheOutcome)
{
    const std::vector<DrawCountCase> cases{
        // rhythm, kick chance
        {"snare roll without kick or clap", figSnareRoll, 1, 1, {"snare"}, 1 + 1},
        // rhythm, clap chance, kick chance
        {"snare roll with a clap", figSnareRoll, 1, 1, {"snare", "clap"}, 1 + 1 + 1},
        // rhythm, direction, lead, kick chance
        {"tom run", figTomRun, 1, 1, {"tom_low"}, 1 + 1 + 1 + 1},
        // rhythm, lane order, kick chance
        {"groups", figGroups, 3, 4, {"snare"}, 1 + 1 + 1},
        // accent cell, closing snares (not written: L <= 3)
        {"accents in 3 steps", figAccents, 3, 4, {"snare"}, 1 + 1},
        {"accents in 1 step", figAccents, 1, 1, {"snare"}, 1 + 1},
        // voice, direction; no draw besides the notes in the quarters
        {"triplet", figTriplet, 8, 4, {"tom_mid"}, 1 + 1},
        // one pickup cell; no second quarter and no toms mode to draw
        {"pickup in one quarter without toms", figPickup, 4, 4, {"snare"}, 1},
        // toms mode, one pickup cell
        {"pickup in one quarter with toms", figPickup, 4, 4, {"tom_high"}, 1 + 1},
    };
    for (const auto& c : cases)
        for (std::uint64_t seed = 0; seed < 40; ++seed)
        {
            const auto run = runFigure(c.figure, seed, c.length, c.q, c.voices);
            const int notes = static_cast<int>(run.placed.size());
            EXPECT_EQ(outputsBetween(run.before, run.after), c.choiceOutputs + 24 * notes) << c.what << " seed " << seed;
        }
}

} // namespace
} // namespace rv
