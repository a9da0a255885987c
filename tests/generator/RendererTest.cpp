#include "RendererTestSupport.h"
#include "support/ExpectThrow.h"

#include "generator/Fills.h"
#include "generator/MotifGenerator.h"
#include "generator/Random.h"
#include "generator/Renderer.h"
#include "generator/Variations.h"
#include "model/Clip.h"
#include "model/Controls.h"
#include "model/DocumentLimits.h"
#include "model/Json.h"
#include "model/Rounding.h"
#include "model/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace rv;
using namespace rv::test;

const Pattern backbeat = motif({{"kick", 0, Hit(100)},
                                {"kick", 8, Hit(100)},
                                {"snare", 4, Hit(100)},
                                {"snare", 12, Hit(100)},
                                {"hat_closed", 2, Hit(80)},
                                {"hat_closed", 6, Hit(80)}});

bool crashOnDownbeat(const Pattern& bar)
{
    return bar.hit("crash", 0).has_value();
}

// A song without sections must still carry its name and info, and no ending.
TEST(RenderSong, EmptySongHasNoRecords)
{
    Song song;
    song.title = "blank";
    song.seed = 99;
    const RenderedSong out = render(song, plainStyle(), &backbeat);
    EXPECT_TRUE(out.events.empty());
    EXPECT_TRUE(out.alternatives.empty());
    EXPECT_TRUE(out.bars.empty());
    EXPECT_TRUE(out.sections.empty());
    EXPECT_TRUE(out.fills.empty());
    EXPECT_EQ(out.lengthTicks, 0);
    EXPECT_EQ(out.name, "blank");
    ASSERT_EQ(out.info.asObject().size(), 2u);
    EXPECT_EQ(out.info.asObject()[0].first, "style");
    EXPECT_EQ(out.info.at("style").asString(), "plain");
    EXPECT_EQ(out.info.asObject()[1].first, "seed");
    EXPECT_EQ(out.info.at("seed").kind(), Json::Kind::Integer);
    EXPECT_EQ(out.info.at("seed").asInt(), 99);
}

// The crash that opens a section follows energy, the fill before it and the
// section's crash mode; a wrong rule silently moves crashes around a song.
TEST(RenderSong, CrashFlagFollowsEnergyPreviousFillAndMode)
{
    struct Case
    {
        const char* what;
        double firstEnergy;
        const char* firstFill;
        double secondEnergy;
        const char* secondCrash;
        bool firstCrash;
        bool secondCrashExpected;
    };
    const std::vector<Case> cases{
        {"first below 0.7", 0.69, "none", 0.4, "auto", false, false},
        {"first at 0.7", 0.7, "none", 0.4, "auto", true, false},
        {"later from 0.5 after no fill", 0.3, "none", 0.5, "auto", false, true},
        {"later below 0.5 after no fill", 0.3, "none", 0.49, "auto", false, false},
        {"later after any fill", 0.3, "small", 0.0, "auto", false, true},
        {"on forces it", 0.3, "none", 0.0, "on", false, true},
        {"off suppresses it", 0.3, "small", 1.0, "off", false, false},
        {"other text suppresses it", 0.3, "small", 1.0, "loud", false, false},
    };
    for (const Case& c : cases)
    {
        const Song song = plainSong({section("a", 2, c.firstEnergy, c.firstFill, "auto"),
                                     section("b", 2, c.secondEnergy, "none", c.secondCrash)});
        const RenderedSong out = render(song, plainStyle(), &backbeat);
        ASSERT_EQ(out.sections.size(), 2u) << c.what;
        EXPECT_EQ(out.sections[0].crash, c.firstCrash) << c.what;
        EXPECT_EQ(out.sections[1].crash, c.secondCrashExpected) << c.what;
        EXPECT_EQ(crashOnDownbeat(out.bars[0].pattern), c.firstCrash) << c.what;
        EXPECT_EQ(crashOnDownbeat(out.bars[2].pattern), c.secondCrashExpected) << c.what;
    }
}

// Phrase fills, the end fill and the crash cadence must land on the right bars
// of a section; an off-by-one shifts every fill of a song.
TEST(RenderSong, PhraseFillsEndFillsAndCrashCadenceLandOnTheirBars)
{
    struct Case
    {
        const char* fill;
        std::vector<std::string> barFills; // per bar
        std::size_t fillRecords;
    };
    const std::vector<Case> cases{
        {"none", {"none", "none", "none", "small", "none", "none", "none", "small"}, 0},
        {"small", {"none", "none", "none", "small", "none", "none", "none", "small"}, 1},
        {"build", {"none", "none", "none", "small", "none", "none", "build", "build"}, 1},
    };
    for (const Case& c : cases)
    {
        Section s = section("verse", 8, 0.5, c.fill, "off");
        s.fillEvery = 4;
        s.crashEvery = 4;
        const RenderedSong out = render(plainSong({s}), plainStyle(), &backbeat);
        ASSERT_GE(out.bars.size(), c.barFills.size()) << c.fill;
        for (std::size_t b = 0; b < c.barFills.size(); ++b)
        {
            const SongBar& bar = out.bars[b];
            EXPECT_EQ(bar.fill, c.barFills[b]) << c.fill << " bar " << b;
            EXPECT_EQ(bar.fillStartStep.has_value(), c.barFills[b] != "none") << c.fill << " bar " << b;
            EXPECT_EQ(crashOnDownbeat(bar.pattern), b == 4) << c.fill << " bar " << b;
        }
        ASSERT_EQ(out.fills.size(), c.fillRecords) << c.fill;
        if (c.fillRecords == 1)
        {
            const int firstFill = std::string(c.fill) == "build" ? 6 : 7;
            const SongBar& bar = out.bars[static_cast<std::size_t>(firstFill)];
            const FillSpan& fill = out.fills[0];
            EXPECT_EQ(fill.type, c.fill);
            EXPECT_EQ(fill.startStep, *bar.fillStartStep);
            EXPECT_EQ(fill.startTick, bar.tick + fill.startStep * 120);
            EXPECT_EQ(fill.endTick, out.sections[0].endTick);
            EXPECT_EQ(fill.pattern, bar.pattern);
        }
    }
}

// A one-bar section with an end fill: no phrase fill or bar variation, but the
// crash flag still applies to it, after the fill.
TEST(RenderSong, OneBarFillSectionStillTakesItsCrash)
{
    Section s = section("hit", 1, 0.5, "small", "on");
    s.fillEvery = 2;
    const RenderedSong out = render(plainSong({s}), plainStyle(), &backbeat);
    ASSERT_EQ(out.fills.size(), 1u);
    EXPECT_EQ(out.bars[0].fill, "small");
    EXPECT_TRUE(crashOnDownbeat(out.bars[0].pattern));
    EXPECT_TRUE(out.sections[0].crash);
    ASSERT_EQ(out.sections[0].fillPatterns.size(), 1u);
    EXPECT_TRUE(crashOnDownbeat(out.sections[0].fillPatterns[0]));
}

// Both bars of a build share one plan stream and take their notes from a stream
// labelled with their bar within the fill; wrong labels make a build that does
// not match what the fill editor shows after a re-render.
TEST(RenderSong, BuildBarsUseTheirOwnFillStreamsAndOnePlan)
{
    const Song song = plainSong({section("lift", 4, 0.5, "build", "off")});
    const RenderedSong out = render(song, plainStyle(), &backbeat);
    ASSERT_EQ(out.sections[0].fillPatterns.size(), 2u);

    const Style style = plainStyle();
    const std::set<std::string> noKeys;
    for (int k = 0; k < 2; ++k)
    {
        Pcg32 fillStream(7, {"fill", 0, "lift", k});
        Pcg32 plan(7, {"fill plan", 0, "lift"});
        FillRequest request;
        request.settings = &style.fill;
        request.humanize = 0.5;
        request.intensity = 1.0;
        request.avoid = &noKeys;
        request.barIndex = k;
        request.barCount = 2;
        request.energy = 0.5;
        request.planStream = &plan;
        const auto expected = renderFill(backbeat, "build", fillStream, request);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(out.sections[0].fillPatterns[static_cast<std::size_t>(k)], expected->pattern) << "fill bar " << k;
        EXPECT_EQ(out.bars[static_cast<std::size_t>(2 + k)].fill, "build");
    }
    // A one-bar section takes a one-bar build.
    const RenderedSong shortOne = render(plainSong({section("lift", 1, 0.5, "build", "off")}), style, &backbeat);
    EXPECT_EQ(shortOne.sections[0].fillPatterns.size(), 1u);
}

// Step edits change the groove (the record keeps the groove before them); fill
// edits reach only their bar of the fill (the record keeps it before them).
TEST(RenderSong, StepAndFillEditsReachTheirBars)
{
    Section s = section("verse", 4, 0.5, "build", "off");
    s.edits = {cellEdit("perc", 3, 90), cellEdit("snare", 12, 0)};
    const StepEdit fillEdit = cellEdit("clap", 5, 77);
    s.fillEdits = {FillEdit{1, fillEdit}};
    const RenderedSong out = render(plainSong({s}), plainStyle(), &backbeat);
    const SectionSpan& span = out.sections[0];
    ASSERT_TRUE(span.unedited.has_value());
    EXPECT_EQ(*span.unedited, backbeat);
    EXPECT_EQ(span.pattern, applyEdits(backbeat, s.edits));
    EXPECT_EQ(out.bars[0].pattern.hit("perc", 3)->velocity, 90);
    EXPECT_FALSE(out.bars[0].pattern.hit("snare", 12).has_value());

    ASSERT_EQ(span.fillPatterns.size(), 2u);
    EXPECT_FALSE(span.fillPatterns[1].hit("clap", 5).has_value());
    EXPECT_EQ(out.bars[3].pattern, applyEdits(span.fillPatterns[1], {fillEdit}));
    EXPECT_EQ(out.bars[2].pattern, span.fillPatterns[0]);
}

// A cycling hit plays only on its turn; on other bars it is neither a note nor
// an alternative (else the clip would offer it as a chance note).
TEST(RenderSong, CycleHitsPlayOnlyOnTheirTurn)
{
    const Pattern groove = motif({{"kick", 0, Hit(100)}, {"snare", 4, Hit(100, 0.0, 1, 1.0, 2, 2)}});
    const RenderedSong out = render(plainSong({section("verse", 6)}), plainStyle(), &groove);
    EXPECT_EQ(ticksOf(laneEvents(out.events, "snare", 0)), (std::vector<int>{1920 + 480, 5760 + 480, 9600 + 480}));
    EXPECT_TRUE(laneEvents(out.alternatives, "snare", 0).empty());
}

// An open hat whose chance draw succeeds chokes the closed hat of its step; a
// failed draw leaves the closed hat playing and the open hat as an alternative.
TEST(RenderSong, ConditionalOpenHatChokesTheClosedHatOnlyWhenDrawn)
{
    const Pattern groove = motif({{"kick", 0, Hit(100)},
                                  {"hat_closed", 2, Hit(80)},
                                  {"hat_open", 2, Hit(90, 0.0, 1, 0.5)}});
    const RenderedSong out = render(plainSong({section("verse", 16)}), plainStyle(), &groove);
    int drawnBars = 0;
    int failedBars = 0;
    for (int b = 0; b < 16; ++b)
    {
        const int tick = b * 1920 + 240;
        const auto at = [&](const std::vector<Event>& events, const char* lane) {
            return std::count_if(events.begin(), events.end(),
                                 [&](const Event& e) { return e.tick == tick && e.lane == lane; });
        };
        const bool drawn = at(out.events, "hat_open") == 1;
        EXPECT_EQ(at(out.alternatives, "hat_open"), drawn ? 0 : 1) << "bar " << b;
        EXPECT_EQ(at(out.events, "hat_closed"), drawn ? 0 : 1) << "bar " << b;
        EXPECT_EQ(at(out.alternatives, "hat_closed"), 0) << "bar " << b;
        (drawn ? drawnBars : failedBars) += 1;
    }
    EXPECT_GT(drawnBars, 0);
    EXPECT_GT(failedBars, 0);
    for (const std::vector<Event>* list : {&out.events, &out.alternatives})
        for (const Event& e : *list)
            if (e.lane == "hat_open")
            {
                EXPECT_EQ(e.chance, 0.5);
                EXPECT_EQ(e.drawKey, hitKey(e.tick / 1920, "hat_open", 2));
            }
            else
                EXPECT_EQ(e.drawKey, -1);
}

// A note pushed early never starts before its section, but in later bars it
// starts before its bar as written.
TEST(RenderSong, EarlyNoteIsHeldAtTheSectionStartOnlyInItsFirstBar)
{
    const Pattern groove = motif({{"snare", 0, Hit(100, -0.25)}});
    const RenderedSong out = render(plainSong({section("intro", 1), section("verse", 2)}), plainStyle(), &groove);
    EXPECT_EQ(ticksOf(laneEvents(out.events, "snare", 0)), (std::vector<int>{
                                                               0,
                                                           }));
    EXPECT_EQ(ticksOf(laneEvents(out.events, "snare", 1)), (std::vector<int>{1920, 3840 - 30}));
}

// Swing delays odd steps of even grids only, rounding halves to even.
TEST(SwingTicks, DelaysOddStepsOfEvenGrids)
{
    struct Case
    {
        int stepsPerQuarter;
        int step;
        double swing;
        int ticks;
    };
    const std::vector<Case> cases{
        {4, 1, 0.5, 20},
        {4, 2, 0.5, 0},
        {4, 3, 1.0, 40},
        {3, 1, 0.5, 0},
        {2, 1, 0.5, 40},
        {6, 1, 0.5, 13},
        {4, 1, 0.0625, 2}, // 2.5 rounds to 2
        {4, 1, 0.1875, 8}, // 7.5 rounds to 8
        {4, 1, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swingTicks(TimeSignature(4, 4, c.stepsPerQuarter), c.step, c.swing), c.ticks)
            << c.stepsPerQuarter << " per quarter, step " << c.step << ", swing " << c.swing;

    // In a render the delay is the base of the note's strokes.
    Song song = plainSong({section("verse", 1)});
    song.params.emplace_back("swing", 0.5);
    const Pattern groove = motif({{"hat_closed", 1, Hit(80)}, {"hat_closed", 2, Hit(80)}});
    const RenderedSong out = render(song, plainStyle(), &groove);
    EXPECT_EQ(ticksOf(laneEvents(out.events, "hat_closed", 0)), (std::vector<int>{140, 240}));
}

// The crash that opens a bar: hats and ride of step 0 go, the kick keeps the
// louder velocity but loses its old offset, strokes and chance.
TEST(CrashDownbeat, SetsCrashAndKickByIntensity)
{
    struct Case
    {
        double factor;
        std::optional<Hit> oldKick;
        int crash;
        int kick;
    };
    const std::vector<Case> cases{
        {1.0, std::nullopt, 112, 110},
        {1.0, Hit(120, 0.2, 2, 0.5, 1, 1), 112, 120},
        {1.3, Hit(60), 127, 127},
        {0.7, std::nullopt, 78, 77},
    };
    for (const Case& c : cases)
    {
        Pattern bar = motif({{"hat_closed", 0, Hit(80)},
                             {"hat_pedal", 0, Hit(80)},
                             {"hat_open", 0, Hit(80)},
                             {"ride", 0, Hit(80)},
                             {"hat_closed", 2, Hit(80)}});
        bar = bar.withHit("kick", 0, c.oldKick);
        const Pattern result = crashDownbeat(bar, c.factor);
        EXPECT_EQ(result.hit("crash", 0), Hit(c.crash)) << c.factor;
        EXPECT_EQ(result.hit("kick", 0), Hit(c.kick)) << c.factor;
        for (const char* lane : {"hat_closed", "hat_pedal", "hat_open", "ride"})
            EXPECT_FALSE(result.hit(lane, 0).has_value()) << lane;
        EXPECT_TRUE(result.hit("hat_closed", 2).has_value());
    }
}

// Section controls: the section's values win over the given ones, which win
// over the song's; energy then moves density and intensity within 0..1.
TEST(SectionControls, LayersValuesAndMovesThemWithEnergy)
{
    const Style style = parseStyle(parseJson(R"({"name": "s", "lanes": {}, "defaults": {"density": 0.5, "intensity": 0.8},
        "energy": {"density_swing": 0.6, "intensity_swing": 1.0}})"));
    Song song;
    song.params = {{"ghosts", 0.1}, {"swing", 0.2}, {"humanize", 0.3}};
    const Controls given{{"swing", 0.4}, {"humanize", 0.6}};
    Section s;
    s.params = {{"humanize", 0.9}};

    struct Case
    {
        double energy;
        double density;
        double intensity;
    };
    const std::vector<Case> cases{{0.5, 0.5, 0.8}, {1.0, 0.8, 1.0}, {0.0, 0.2, 0.3}, {-3.0, 0.0, 0.0}};
    for (const Case& c : cases)
    {
        s.energy = c.energy;
        const Controls controls = sectionControls(style, song, s, &given);
        EXPECT_EQ(controlValue(controls, "ghosts"), 0.1);
        EXPECT_EQ(controlValue(controls, "swing"), 0.4);
        EXPECT_EQ(controlValue(controls, "humanize"), 0.9);
        EXPECT_DOUBLE_EQ(controlValue(controls, "density"), c.density) << c.energy;
        EXPECT_DOUBLE_EQ(controlValue(controls, "intensity"), c.intensity) << c.energy;
    }
    // At energy 0.5 the section's controls are the effective controls.
    s.energy = 0.5;
    Controls laid = song.params;
    overrideControls(laid, s.params);
    EXPECT_EQ(sectionControls(style, song, s, nullptr), effectiveControls(style, &laid));
}

// A motif fitted to a louder section keeps every one of its hits and gains
// only hits the section's energy adds over a neutral section.
TEST(AdaptMotif, KeepsTheMotifAndAddsOnlyWhatEnergyAdds)
{
    const Style style = loadStyle(builtinLibrary(), "funk_16ths");
    const Pattern groove = motif({{"kick", 0, Hit(90, 0.1)}, {"snare", 4, Hit(101)}, {"hat_closed", 1, Hit(33)}});
    Song song;
    Section loud;
    loud.energy = 1.0;
    Section neutralSection;
    const Controls controls = sectionControls(style, song, loud, nullptr);
    const Controls neutral = sectionControls(style, song, neutralSection, nullptr);
    const TimeSignature meter;
    const Pattern adapted = adaptMotif(groove, style, 5, controls, neutral, meter, nullptr);

    const auto scaled = [&groove](const Controls& by) {
        const double ratio = intensityFactor(controlValue(by, "intensity")) / intensityFactor(0.5);
        Pattern result = groove;
        for (const PlacedHit& placed : groove.hits())
        {
            Hit hit = placed.hit;
            hit.velocity = velocityFromDouble(placed.hit.velocity * ratio);
            result = result.withHit(placed.lane, placed.step, hit);
        }
        return result;
    };
    const Pattern louder = scaled(controls);
    EXPECT_NE(louder, groove);
    for (const PlacedHit& placed : louder.hits())
        EXPECT_EQ(adapted.hit(placed.lane, placed.step), placed.hit) << placed.lane << " " << placed.step;
    GenerateOptions options;
    options.controls = &controls;
    const Pattern lifted = generatePattern(style, 5, options);
    options.controls = &neutral;
    const Pattern level = generatePattern(style, 5, options);
    int added = 0;
    for (const PlacedHit& placed : adapted.hits())
    {
        if (groove.hit(placed.lane, placed.step))
            continue;
        ++added;
        EXPECT_EQ(lifted.hit(placed.lane, placed.step), placed.hit) << placed.lane << " " << placed.step;
        EXPECT_FALSE(level.hit(placed.lane, placed.step).has_value()) << placed.lane << " " << placed.step;
    }
    EXPECT_GT(added, 0);
    // Equal controls add nothing.
    EXPECT_EQ(adaptMotif(groove, style, 5, neutral, neutral, meter, nullptr), chokeHats(scaled(neutral)));
}

// Guards: a render that draws a groove once for many sections handing one
// section another's draw (other controls, another meter, a zero of the other
// sign), or a draw that differs from the motif generator's own.
TEST(GrooveDraws, EachDrawIsTheGeneratorsOwn)
{
    const Style style = loadStyle(builtinLibrary(), "funk_16ths");
    const LaneSeeds laneSeeds{{"kick", 9}, {"snare", 12}};
    GrooveDraws draws(style, 5, &laneSeeds);
    std::vector<std::pair<Controls, TimeSignature>> keys;
    for (const TimeSignature& meter : {TimeSignature(4, 4, 4), TimeSignature(7, 8, 4), TimeSignature(4, 4, 16)})
        for (double density : {0.0, -0.0, 0.3, 0.7, 1.0})
            for (double ghosts : {0.1, 0.9})
            {
                Controls controls = effectiveControls(style, nullptr);
                setControl(controls, "density", density);
                setControl(controls, "ghosts", ghosts);
                keys.emplace_back(controls, meter);
            }
    // Twice through, more keys than are kept: the second round is drawn again.
    for (int round = 0; round < 2; ++round)
        for (const auto& [controls, meter] : keys)
        {
            GenerateOptions options;
            options.controls = &controls;
            options.meter = meter;
            options.laneSeeds = &laneSeeds;
            EXPECT_EQ(draws.draw(controls, meter), generatePattern(style, 5, options)) << meter.toString();
            EXPECT_EQ(*draws.lanesFor(meter), style.lanesFor(meter)) << meter.toString();
        }
}

// The motif a section names falls back to A when no motif stands behind the
// letter, and to a generated groove (recorded as -1) when there is no A either.
TEST(RenderSong, MotifChoiceFallsBackToMotifAOrAGeneratedGroove)
{
    const Pattern motifB = motif({{"clap", 4, Hit(99)}});
    struct Case
    {
        int motif;
        bool hasA;
        int furtherCount;
        int recorded;
    };
    const std::vector<Case> cases{
        {0, true, 1, 0},   {1, true, 1, 1},  {2, true, 1, 0}, {-1, true, 1, 0},
        {2, false, 1, -1}, {1, false, 1, 1}, {1, true, 0, 0},
    };
    const std::vector<Pattern> further{motifB};
    for (const Case& c : cases)
    {
        Section s = section("verse", 1);
        s.motif = c.motif;
        const RenderedSong out = render(plainSong({s}), plainStyle(), c.hasA ? &backbeat : nullptr,
                                        c.furtherCount != 0 ? &further : nullptr);
        EXPECT_EQ(out.sections[0].motif, c.recorded) << c.motif;
        const Pattern& played = out.sections[0].pattern;
        if (c.recorded == 0)
            EXPECT_EQ(played, backbeat) << c.motif;
        else if (c.recorded == 1)
            EXPECT_EQ(played, motifB) << c.motif;
        else
            EXPECT_EQ(played.laneNames(), (std::vector<std::string>{"kick", "snare"})) << c.motif;
    }
}

// Sections of one role share their role variations; a repeat adds variations
// from its own occurrence stream on top, and only the repeat does.
TEST(RenderSong, RepeatedRoleSharesRoleVariationsAndAddsOccurrenceVariations)
{
    const Style style = loadStyle(builtinLibrary(), "rock_straight");
    Song song;
    song.seed = 11;
    song.params = {{"variation", 1.0}};
    song.sections = {section("verse 1", 2), section("verse 2", 2)};
    const RenderedSong both = renderSong(song, style, nullptr, &backbeat, nullptr, nullptr);

    Song alone = song;
    alone.sections = {section("verse 2", 2)};
    const RenderedSong single = renderSong(alone, style, nullptr, &backbeat, nullptr, nullptr);
    EXPECT_EQ(single.sections[0].pattern, both.sections[0].pattern);

    const Controls controls = sectionControls(style, song, song.sections[1], nullptr);
    Pcg32 occurrence(11, {"occurrence", "verse 2", 1});
    const TransformResult expected = applyVariations(both.sections[0].pattern, occurrence,
                                                     controlValue(controls, "variation") * 0.3,
                                                     style.lanesFor(TimeSignature()), &style.variations);
    EXPECT_EQ(both.sections[1].pattern, expected.pattern);
}

// A frozen section plays its stored notes only (clamped to MIDI velocities and
// cut at the section's end), and the sections after it render exactly as if it
// were not frozen.
TEST(RenderSong, FrozenSectionPlaysItsNotesAndLeavesLaterSectionsAlone)
{
    const Style style = loadStyle(builtinLibrary(), "rock_straight");
    Song song;
    song.seed = 3;
    song.sections = {section("intro", 2, 0.5, "small", "auto"), section("verse", 2, 0.8, "medium", "auto"),
                     section("chorus", 2, 0.9, "large", "auto")};
    const RenderedSong open = renderSong(song, style, nullptr, &backbeat, nullptr, nullptr);

    song.sections[1].frozen = std::vector<FrozenEvent>{{0, "kick", 100}, {480, "snare", 0},  {960, "snare", 200},
                                                       {-5, "kick", 90}, {3840, "kick", 90}, {3839, "perc", 64}};
    const RenderedSong frozen = renderSong(song, style, nullptr, &backbeat, nullptr, nullptr);

    const SectionSpan& span = frozen.sections[1];
    EXPECT_TRUE(span.frozen);
    EXPECT_EQ(span.fill, "none");
    EXPECT_FALSE(span.crash);
    EXPECT_EQ(span.motif, 0);
    EXPECT_TRUE(span.characters.empty());
    EXPECT_FALSE(span.unedited.has_value());
    EXPECT_TRUE(span.fillPatterns.empty());
    EXPECT_EQ(span.startTick, 3840);
    EXPECT_EQ(span.endTick, 7680);
    EXPECT_EQ(span.firstBar, 2);

    std::vector<Event> own;
    for (const Event& e : frozen.events)
        if (e.section == 1)
            own.push_back(e);
    const std::vector<Event> expected{
        {3840, "kick", 100, 7680, 1, 1.0, -1, true},
        {3840 + 480, "snare", 1, 7680, 1, 1.0, -1, true},
        {3840 + 960, "snare", 127, 7680, 1, 1.0, -1, true},
        {3840 + 3839, "perc", 64, 7680, 1, 1.0, -1, true},
    };
    EXPECT_EQ(own, expected);
    EXPECT_TRUE(std::none_of(frozen.alternatives.begin(), frozen.alternatives.end(),
                             [](const Event& e) { return e.section == 1; }));
    EXPECT_TRUE(std::none_of(frozen.fills.begin(), frozen.fills.end(),
                             [&](const FillSpan& f) { return fillBelongsTo(f, span); }));

    ASSERT_EQ(frozen.bars.size(), open.bars.size());
    EXPECT_EQ(frozen.bars[2].pattern, span.pattern);
    EXPECT_EQ(frozen.bars[2].pattern.hit("kick", 0), Hit(100));
    EXPECT_EQ(frozen.bars[3].bar, 3);
    EXPECT_EQ(frozen.bars[3].fill, "none");

    for (int section : {0, 2})
    {
        const auto of = [section](const std::vector<Event>& events) {
            std::vector<Event> found;
            std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                         [section](const Event& e) { return e.section == section; });
            return found;
        };
        EXPECT_EQ(of(frozen.events), of(open.events)) << section;
        EXPECT_EQ(of(frozen.alternatives), of(open.alternatives)) << section;
        EXPECT_EQ(frozen.sections[static_cast<std::size_t>(section)], open.sections[static_cast<std::size_t>(section)]);
    }
    EXPECT_EQ(frozen.fills.back(), open.fills.back());
}

// The song's events and alternatives come in tick order, then lane names in
// byte order, with notes of a frozen section whose lanes no groove names
// (before and after every other name), chance hits, pushed and swung notes
// across bar lines, odd meters and the closing bar among them.
TEST(RenderSong, EventsComeByTickThenLaneNameWithFrozenAndChanceNotes)
{
    const Style style = loadStyle(builtinLibrary(), "rock_straight");
    Pattern chancy = backbeat.withHit("tom_low", 3, Hit(90, -0.4, 1, 0.5))
                         .withHit("hat_open", 7, Hit(70, 0.3, 2, 0.6))
                         .withHit("clap", 0, Hit(60, -0.5));
    Song song;
    song.seed = 21;
    song.sections = {section("intro", 2, 0.5, "small", "auto"), section("verse", 3, 0.8, "medium", "auto"),
                     section("bridge", 2, 0.6, "large", "auto"), section("chorus", 3, 0.9, "build", "auto")};
    song.sections[2].meter = MeterPair{7, 8};
    song.sections[1].frozen = std::vector<FrozenEvent>{{0, "zz_last", 90}, {0, "AA_first", 80}, {0, "kick", 100},
                                                       {480, "snare", 70}, {480, "Zed", 60},    {5759, "perc", 64}};
    Controls controls = effectiveControls(style, nullptr);
    setControl(controls, "swing", 0.7);
    setControl(controls, "humanize", 0.9);
    const RenderedSong out = renderSong(song, style, &controls, &chancy, nullptr, nullptr);

    const auto inOrder = [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.lane < b.lane;
    };
    ASSERT_FALSE(out.alternatives.empty());
    EXPECT_TRUE(std::is_sorted(out.events.begin(), out.events.end(), inOrder));
    EXPECT_TRUE(std::is_sorted(out.alternatives.begin(), out.alternatives.end(), inOrder));
    EXPECT_EQ(out.sections.back().name, "ending");
    const auto has = [&](const std::string& lane) {
        return std::any_of(out.events.begin(), out.events.end(), [&](const Event& e) { return e.lane == lane; });
    };
    for (const std::string lane : {"zz_last", "AA_first", "Zed", "perc"})
        EXPECT_TRUE(has(lane)) << lane;
    std::vector<std::string> atVerseStart;
    for (const Event& e : out.events)
        if (e.tick == out.sections[1].startTick && e.section == 1)
            atVerseStart.push_back(e.lane);
    EXPECT_EQ(atVerseStart, (std::vector<std::string>{"AA_first", "kick", "zz_last"}));
}

// A render stops at its largest count of notes, in whichever bar of the song
// reaches it; a song just under it renders whole.
TEST(RenderSong, NotesStopAtTheLargestCountOfARender)
{
    std::vector<Cell> cells;
    for (int step = 0; step < 16; ++step)
        for (const char* lane : {"kick", "snare"})
            cells.push_back(Cell{lane, step, Hit(100, 0.0, 4)});
    const Pattern busy = motif(cells); // 128 notes a bar
    Song song = plainSong({});
    for (int s = 0; s < 4; ++s)
        song.sections.push_back(section("part " + std::to_string(s + 1), 1000));
    expectThrow<LimitError>([&] { render(song, plainStyle(), &busy); },
                            "song: notes 500001 is above the largest, 500000");

    song.sections.back().bars = 906;
    const RenderedSong whole = render(song, plainStyle(), &busy);
    EXPECT_EQ(whole.events.size(), std::size_t{128} * 3906);
    EXPECT_TRUE(whole.alternatives.empty());
}

// A song that ends with a fill closes with one "ending" bar in the last
// section's meter and tempo: a crash and a kick on its first tick.
TEST(RenderSong, EndingBarFollowsTheLastFill)
{
    Section last = section("outro", 2, 0.5, "small", "off");
    last.meter = MeterPair{3, 4};
    last.bpm = 90.0;
    const RenderedSong closed = render(plainSong({section("verse", 1), last}), plainStyle(), &backbeat);
    ASSERT_EQ(closed.sections.size(), 3u);
    const SectionSpan& ending = closed.sections[2];
    EXPECT_EQ(ending.name, "ending");
    EXPECT_EQ(ending.startTick, 1920 + 2 * 1440);
    EXPECT_EQ(ending.endTick, ending.startTick + 1440);
    EXPECT_EQ(ending.firstBar, 3);
    EXPECT_EQ(ending.bars, 1);
    EXPECT_TRUE(ending.crash);
    EXPECT_EQ(ending.numerator, 3);
    EXPECT_EQ(ending.bpm, 90.0);
    EXPECT_EQ(closed.lengthTicks, ending.endTick);
    const SongBar& bar = closed.bars.back();
    EXPECT_EQ(bar.section, "ending");
    EXPECT_EQ(bar.tick, ending.startTick);
    EXPECT_EQ(bar.bpm, 90.0);
    EXPECT_EQ(bar.pattern, ending.pattern);
    std::vector<Event> tail;
    for (const Event& e : closed.events)
        if (e.section == 2)
            tail.push_back(e);
    const std::vector<Event> expected{{ending.startTick, "crash", 112, std::nullopt, 2, 1.0, -1, true},
                                      {ending.startTick, "kick", 110, std::nullopt, 2, 1.0, -1, true}};
    EXPECT_EQ(tail, expected);

    last.fill = "none";
    const RenderedSong open = render(plainSong({section("verse", 1), last}), plainStyle(), &backbeat);
    EXPECT_EQ(open.sections.size(), 2u);
    EXPECT_EQ(open.lengthTicks, 1920 + 2 * 1440);
    EXPECT_NE(open.bars.back().section, "ending");
}

// Ticks are 32-bit everywhere downstream: a song that does not fit must be
// refused before rendering rather than wrap its tick cursor.
TEST(RenderSong, RefusesSongsBeyondTheStepLimit)
{
    // Bars of 1/4 hold 4 steps: 65536 of them are exactly the limit. The
    // check comes before any bar is rendered.
    const auto longSong = [](int bars, const char* lastFill) {
        Song song = plainSong({});
        song.numerator = 1;
        song.denominator = 4;
        for (int i = 0; i < 6; ++i)
            song.sections.push_back(section("part", 10000));
        song.sections.push_back(section("last", bars - 60000, 0.5, lastFill));
        return song;
    };
    struct Case
    {
        const char* what;
        int bars;
        const char* lastFill;
        const char* message;
    };
    const std::vector<Case> cases{
        {"one bar too many", 65537, "none", "song: steps 262148 is above the largest, 262144"},
        {"no room for the ending", 65536, "small", "song: steps 262148 is above the largest, 262144"},
    };
    for (const Case& c : cases)
    {
        try
        {
            render(longSong(c.bars, c.lastFill), plainStyle(), &backbeat);
            ADD_FAILURE() << c.what << ": no error";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_STREQ(error.what(), c.message) << c.what;
        }
    }
    const RenderedSong atTheLimit = render(longSong(65535, "small"), plainStyle(), &backbeat);
    EXPECT_EQ(atTheLimit.bars.size(), 65536u);
}

// Two sections of one name are told apart by their ticks: each fill belongs to
// its own section and the song of each section holds exactly its own fill.
TEST(RenderSong, FillsOfDuplicatedSectionsMatchTheirSectionByTicks)
{
    const RenderedSong out = render(plainSong({section("chorus", 2, 0.5, "small"), section("chorus", 2, 0.5, "medium")}),
                                    plainStyle(), &backbeat);
    ASSERT_EQ(out.fills.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(fillBelongsTo(out.fills[i], out.sections[i]));
        EXPECT_FALSE(fillBelongsTo(out.fills[i], out.sections[1 - i]));
        const RenderedSong one = out.sectionSong(static_cast<int>(i));
        ASSERT_EQ(one.fills.size(), 1u);
        EXPECT_EQ(one.fills[0].type, out.fills[i].type);
    }
}

// Errors of what the renderer calls reach its caller unchanged.
TEST(RenderSong, PassesErrorsThrough)
{
    struct Case
    {
        const char* what;
        Section section;
        const char* message;
    };
    Section badFill = section("verse", 2, 0.5, "huge");
    Section badMeter = section("verse", 2);
    badMeter.meter = MeterPair{5, 3};
    Section badEdit = section("verse", 2);
    badEdit.edits = {cellEdit("kick", 0, 200)};
    const std::vector<Case> cases{
        {"fill", badFill, "unknown fill type 'huge'"},
        {"meter", badMeter, "invalid time signature 5/3"},
        {"edit", badEdit, "velocity out of range: 200"},
    };
    for (const Case& c : cases)
    {
        try
        {
            render(plainSong({section("intro", 1), c.section}), plainStyle(), &backbeat);
            ADD_FAILURE() << c.what << ": no error";
        }
        catch (const std::invalid_argument& error)
        {
            EXPECT_STREQ(error.what(), c.message) << c.what;
        }
    }
}

// The chance draw of a hit comes from its own stream: the section's chance
// seed (else the song's, else the song seed) with the labels "chance", the
// section name, the bar, the lane and the step. Any other seed or label moves
// which bars play a chance note.
TEST(RenderStreams, ChanceDrawsUseTheirSeedAndLabels)
{
    struct Case
    {
        const char* what;
        std::optional<std::int64_t> songChance;
        std::optional<std::int64_t> sectionChance;
        std::int64_t expectedSeed;
    };
    const std::vector<Case> cases{
        {"song seed", std::nullopt, std::nullopt, 7},
        {"song chance seed", 77, std::nullopt, 77},
        {"section chance seed wins", 77, -5, -5},
    };
    const Pattern groove = motif({{"kick", 0, Hit(100)}, {"hat_open", 2, Hit(90, 0.0, 1, 0.5)}});
    for (const Case& c : cases)
    {
        Section s = section("verse 1", 16);
        s.chanceSeed = c.sectionChance;
        Song song = plainSong({section("intro", 1), s});
        song.chanceSeed = c.songChance;
        const RenderedSong out = render(song, plainStyle(), &groove);
        int played = 0;
        for (int b = 0; b < 16; ++b)
        {
            Pcg32 stream(static_cast<std::uint64_t>(c.expectedSeed), {"chance", "verse 1", b, "hat_open", 2});
            const bool drawn = stream.uniform() < 0.5;
            const int tick = 1920 + b * 1920 + 240;
            const auto at = [tick](const std::vector<Event>& events) {
                return std::count_if(events.begin(), events.end(),
                                     [tick](const Event& e) { return e.tick == tick && e.lane == "hat_open"; });
            };
            EXPECT_EQ(at(out.events), drawn ? 1 : 0) << c.what << " bar " << b;
            EXPECT_EQ(at(out.alternatives), drawn ? 0 : 1) << c.what << " bar " << b;
            played += drawn ? 1 : 0;
        }
        EXPECT_GT(played, 0) << c.what;
        EXPECT_LT(played, 16) << c.what;
    }
}

// A phrase fill draws from the fill seed's streams labelled "phrase fill" and
// "phrase plan" with the section index, the section name and the bar, and
// avoids the phrase fills the section already played.
TEST(RenderStreams, PhraseFillsUseTheirSeedAndLabels)
{
    const Style style = plainStyle();
    Section verse = section("verse", 4);
    verse.fillEvery = 2;
    verse.fillSeed = 31;
    const Song song = plainSong({section("intro", 1), verse});
    const RenderedSong out = render(song, style, &backbeat);
    const double humanize = controlValue(sectionControls(style, song, song.sections[1], nullptr), "humanize");

    std::set<std::string> played;
    for (int b : {1, 3})
    {
        Pcg32 fillStream(31, {"phrase fill", 1, "verse", b});
        Pcg32 plan(31, {"phrase plan", 1, "verse", b});
        FillRequest request;
        request.settings = &style.fill;
        request.humanize = humanize;
        request.avoid = &played;
        request.planStream = &plan;
        const auto expected = renderFill(backbeat, "small", fillStream, request);
        ASSERT_TRUE(expected.has_value());
        const SongBar& bar = out.bars[static_cast<std::size_t>(1 + b)];
        EXPECT_EQ(bar.pattern, expected->pattern) << "bar " << b;
        EXPECT_EQ(bar.fillStartStep, expected->startStep) << "bar " << b;
        played.insert(expected->key);
    }
}

// Role variations draw from the variation seed's "role" stream named by the
// role (the name without its number); per-bar variations from the "bar"
// stream named by the section and bar: one or two chance draws, then at most
// one variation call on the same stream.
TEST(RenderStreams, RoleAndBarVariationsUseTheirLabels)
{
    const Style style = loadStyle(builtinLibrary(), "rock_straight");
    Song song;
    song.seed = 11;
    song.params = {{"variation", 0.0}};
    song.sections = {section("verse 1", 8)};
    // Without variation the section plays the groove the variations start from.
    const Pattern base = renderSong(song, style, nullptr, &backbeat, nullptr, nullptr).sections[0].pattern;

    song.params = {{"variation", 1.0}};
    const RenderedSong out = renderSong(song, style, nullptr, &backbeat, nullptr, nullptr);
    const LaneSpecs lanes = style.lanesFor(TimeSignature());
    const double v = controlValue(sectionControls(style, song, song.sections[0], nullptr), "variation");

    Pcg32 role(11, {"role", "verse"});
    const Pattern groove = applyVariations(base, role, v * 0.5, lanes, &style.variations).pattern;
    EXPECT_NE(groove, base);
    EXPECT_EQ(out.sections[0].pattern, groove);

    int varied = 0;
    for (int b = 0; b < 8; ++b)
    {
        Pcg32 stream(11, {"bar", "verse 1", b});
        Pattern expected = groove;
        bool done = false;
        if (b % 4 == 3 && stream.chance(v * 0.5 + 0.4))
        {
            expected = applyVariations(expected, stream, v * 0.6, lanes, &style.variations).pattern;
            done = true;
        }
        if (!done && b % 2 == 1 && stream.chance(v * 0.6))
            expected = applyVariations(expected, stream, v * 0.35, lanes, &style.variations).pattern;
        EXPECT_EQ(out.bars[static_cast<std::size_t>(b)].pattern, expected) << "bar " << b;
        varied += expected != groove ? 1 : 0;
    }
    EXPECT_GT(varied, 0);
}

} // namespace
