/*
 * Renders the stored example song and a song that uses every feature with the built-in styles, and
 * checks what each render must keep. expectConsistent walks bars, section spans, fill spans and
 * both event lists to confirm they describe one gapless timeline. Each render is run twice and
 * compared, because renders must repeat exactly. Recorded hashes pin a few renders across builds
 * and machines. A reseeded second section is checked to leave every record of the first section
 * unchanged.
 */
#include "RendererTestSupport.h"

#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/Json.h"
#include "model/RenderedSong.h"
#include "model/Song.h"
#include "model/SongDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace rv;
using namespace rv::test;

Song builtinExampleSong()
{
    // Parses the library's stored song text on each call, so every test gets its own Song that it
    // may change.
    return readSong(parseJson(*builtinLibrary().find("songs", "example_song")), "example_song");
}

// Every fill type, the meters 3/4, 6/8 and 7/8, a section tempo, a frozen
// section, step and fill edits, phrase fills, a crash cadence, a second motif
// and sections with seeds of their own.
Song everythingSong()
{
    Song song;
    song.title = "everything";
    song.seed = 2024;
    song.chanceSeed = 77;
    song.params = {{"swing", 0.3}};

    Section intro = section("intro", 2, 0.2, "none", "auto");
    Section verse1 = section("verse 1", 4, 0.5, "small", "auto");
    // Phrase fills every second bar, a section variation seed and three edits give verse 1 the
    // per-bar paths the other sections lack.
    verse1.fillEvery = 2;
    verse1.variationSeed = 101;
    verse1.edits = {cellEdit("perc", 3, 90, 0.5), cellEdit("snare", 4, 0), cellEdit("tom_low", 7, 80, 1.0, 2, 2)};
    Section verse2 = section("verse 2", 4, 0.6, "medium", "auto");
    verse2.meter = MeterPair{3, 4};
    verse2.crashEvery = 2;
    Section chorus = section("chorus", 4, 0.9, "large", "auto");
    chorus.meter = MeterPair{6, 8};
    // Names motif 1, the single pattern in furtherMotifs, so the check below expects the chorus
    // span to record 1.
    chorus.motif = 1;
    chorus.variationSeed = 5;
    chorus.fillSeed = 6;
    chorus.chanceSeed = 7;
    // Two edits on fill bar 0 of the chorus; the bridge below edits both bars of its build.
    chorus.fillEdits = {FillEdit{0, cellEdit("clap", 1, 70)}, FillEdit{0, cellEdit("kick", 0, 0)}};
    chorus.params = {{"density", 0.9}};
    Section bridge = section("bridge", 3, 0.4, "build", "on");
    bridge.meter = MeterPair{7, 8};
    // A section tempo of its own; expectConsistent checks that each bar of the span carries the
    // span's bpm.
    bridge.bpm = 100.0;
    bridge.fillEdits = {FillEdit{1, cellEdit("snare", 2, 127)}, FillEdit{0, cellEdit("ride", 0, 60)}};
    Section hold = section("hold", 2, 0.5, "medium", "auto");
    // A velocity above the MIDI range, one at the floor and a late tick test how a frozen section
    // clamps and cuts its stored notes.
    hold.frozen = std::vector<FrozenEvent>{{0, "kick", 110},
                                           {480, "snare", 96},
                                           {1440, "hat_open", 300},
                                           {4000, "kick", 1}};
    Section breakdown = section("break", 2, 0.3, "stop", "auto");
    Section drop = section("drop", 2, 0.8, "drop", "on");
    Section outro = section("outro", 2, 0.6, "small", "off");
    outro.edits = {cellEdit("crash", 0, 100)};
    // Nine sections, in the order the tests index: chorus is sections[3] and hold, the frozen one,
    // is sections[5].
    song.sections = {intro, verse1, verse2, chorus, bridge, hold, breakdown, drop, outro};
    return song;
}

// Pushed notes, chance hits and a cycling ride, so chance draws and alternatives appear in every
// style's render.
const Pattern motifA = motif({{"kick", 0, Hit(110)},
                              {"kick", 10, Hit(95, 0.1)},
                              {"snare", 4, Hit(105)},
                              {"snare", 12, Hit(105, 0.0, 2)},
                              {"hat_closed", 0, Hit(85)},
                              {"hat_closed", 2, Hit(70)},
                              {"hat_closed", 6, Hit(70, 0.0, 1, 0.6)},
                              {"hat_open", 14, Hit(90, 0.0, 1, 0.5)},
                              {"hat_closed", 14, Hit(70)},
                              {"ride", 8, Hit(80, 0.0, 1, 1.0, 4, 3)}});
const std::vector<Pattern> furtherMotifs{
    motif({{"kick", 0, Hit(120)}, {"kick", 6, Hit(100)}, {"clap", 4, Hit(110)}, {"clap", 12, Hit(110)}})};
// A negative lane seed sits beside a positive one; both reach the renderer unchanged.
const LaneSeeds laneSeeds{{"kick", 9}, {"hat_closed", -4}};

RenderedSong renderEverything(const Style& style)
{
    // Given controls sit between the song's params and each section's own params.
    const Controls given{{"ghosts", 0.7}, {"variation", 0.8}};
    return renderSong(everythingSong(), style, &given, &motifA, &laneSeeds, &furtherMotifs);
}

RenderedSong renderExample(const Style& style)
{
    // No given controls, motif A, lane seeds or further motifs, so every section plays a generated
    // groove.
    return renderSong(builtinExampleSong(), style, nullptr, nullptr, nullptr, nullptr);
}

// The records of a render must describe one gapless timeline: bars, section
// spans, fill spans, events and the closing "ending" record agree.
void expectConsistent(const RenderedSong& song, const Song& source, const std::string& what)
{
    SCOPED_TRACE(what);
    // Running sum of bar lengths; each bar must start exactly where the one before it ended,
    // counting each bar's own meter.
    int tick = 0;
    for (std::size_t i = 0; i < song.bars.size(); ++i)
    {
        const SongBar& bar = song.bars[i];
        ASSERT_EQ(bar.bar, static_cast<int>(i));
        ASSERT_EQ(bar.tick, tick);
        tick += TimeSignature(bar.numerator, bar.denominator, bar.stepsPerQuarter).ticksPerBar();
        EXPECT_EQ(bar.pattern.meter, TimeSignature(bar.numerator, bar.denominator, bar.stepsPerQuarter));
    }
    EXPECT_EQ(song.lengthTicks, tick);

    // The closing "ending" span exists only when the last section ends with a fill. An empty song
    // has no ending.
    const bool ends = !source.sections.empty() && source.sections.back().fill != "none";
    ASSERT_EQ(song.sections.size(), source.sections.size() + (ends ? 1 : 0));
    int firstBar = 0;
    int start = 0;
    std::size_t expectedFills = 0;
    for (std::size_t s = 0; s < song.sections.size(); ++s)
    {
        const SectionSpan& span = song.sections[s];
        // The one span past the source sections can only be the ending, which is always one bar
        // long.
        const bool ending = s == source.sections.size();
        EXPECT_EQ(span.name, ending ? "ending" : source.sections[s].name);
        EXPECT_EQ(span.bars, ending ? 1 : source.sections[s].bars);
        EXPECT_EQ(span.firstBar, firstBar);
        EXPECT_EQ(span.startTick, start);
        EXPECT_EQ(span.frozen, !ending && source.sections[s].frozen.has_value());
        for (int j = 0; j < span.bars; ++j)
        {
            const SongBar& bar = song.bars[static_cast<std::size_t>(firstBar + j)];
            EXPECT_EQ(bar.section, span.name);
            EXPECT_EQ(bar.barInSection, j);
            EXPECT_EQ(bar.numerator, span.numerator);
            EXPECT_EQ(bar.bpm, span.bpm);
        }
        firstBar += span.bars;
        start = span.endTick;
        // firstBar has already moved past this span, so firstBar - 1 is its last bar. The span
        // ends one bar length after that bar's tick.
        EXPECT_EQ(span.endTick,
                  song.bars[static_cast<std::size_t>(firstBar - 1)].tick
                      + TimeSignature(span.numerator, span.denominator, span.stepsPerQuarter).ticksPerBar());
        // fillBelongsTo matches a fill to its span by ticks, so duplicate section names still
        // count correctly.
        const auto fills = std::count_if(song.fills.begin(), song.fills.end(),
                                         [&](const FillSpan& fill) { return fillBelongsTo(fill, span); });
        // A frozen section plays only its stored notes and never takes a fill, whatever fill its
        // source names.
        const bool hasFill = !span.frozen && span.fill != "none";
        EXPECT_EQ(fills, hasFill ? 1 : 0) << span.name;
        expectedFills += hasFill ? 1 : 0;
        if (ending)
        {
            EXPECT_TRUE(span.crash);
            EXPECT_EQ(span.fill, "none");
            EXPECT_EQ(song.bars.back().section, "ending");
        }
    }
    EXPECT_EQ(song.fills.size(), expectedFills);
    EXPECT_EQ(song.lengthTicks, start);

    // Both lists must be ordered by tick, then lane name, and every event must lie within its own
    // section span.
    for (const std::vector<Event>* list : {&song.events, &song.alternatives})
    {
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const Event& event = (*list)[i];
            if (i > 0)
            {
                const Event& before = (*list)[i - 1];
                ASSERT_TRUE(before.tick < event.tick || (before.tick == event.tick && before.lane <= event.lane));
            }
            ASSERT_GE(event.section, 0);
            ASSERT_LT(event.section, static_cast<int>(song.sections.size()));
            const SectionSpan& span = song.sections[static_cast<std::size_t>(event.section)];
            EXPECT_GE(event.tick, span.startTick);
            EXPECT_GE(event.velocity, 1);
            EXPECT_LE(event.velocity, 127);
            if (event.endTick)
            {
                EXPECT_LE(*event.endTick, span.endTick);
            }
            // Only chance hits carry a draw key. A certain hit must keep -1, or the clip would
            // offer it as a chance note.
            EXPECT_EQ(event.drawKey >= 0, event.chance < 1.0);
        }
    }
    // Alternatives hold only the chance hits whose draw failed, so none of them can be certain.
    for (const Event& event : song.alternatives)
        EXPECT_LT(event.chance, 1.0);
}

// The example song must render with every built-in style, as one consistent
// timeline, and the same on every run.
TEST(RenderBuiltinStyles, ExampleSongRendersWithEveryStyle)
{
    const std::vector<std::string> names = builtinStyleNames();
    // The built-in library holds 40 styles; a style added or lost must change this count.
    ASSERT_EQ(names.size(), 40u);
    const Song song = builtinExampleSong();
    for (const std::string& name : names)
    {
        const Style style = loadStyle(builtinLibrary(), name);
        const RenderedSong first = renderExample(style);
        expectConsistent(first, song, name);
        EXPECT_FALSE(first.events.empty()) << name;
        // Rendering again must give an equal song. Any hidden state or unseeded draw breaks this.
        EXPECT_EQ(renderExample(style), first) << name;
    }
}

// A song with every fill type, odd meters, a frozen section and edits must
// render with every style: each style's lanes are fitted to meters it was not
// written for.
TEST(RenderBuiltinStyles, EverythingSongRendersWithEveryStyle)
{
    const Song song = everythingSong();
    for (const std::string& name : builtinStyleNames())
    {
        const Style style = loadStyle(builtinLibrary(), name);
        const RenderedSong first = renderEverything(style);
        expectConsistent(first, song, name);
        // The chorus names motif B, and B exists in furtherMotifs, so no style may fall back to A
        // there.
        EXPECT_EQ(first.sections[3].motif, 1) << name;
        EXPECT_EQ(first.sections[5].frozen, true) << name;
        EXPECT_EQ(renderEverything(style), first) << name;
    }
}

// Renders are a stored product: the same project must give the same notes in
// every build type and on every machine. These hashes pin a few renders.
TEST(RenderBuiltinStyles, RendersMatchTheirRecordedHashes)
{
    // The everything flag picks renderEverything over renderExample for that style.
    struct Case
    {
        const char* style;
        bool everything;
        std::uint64_t hash;
    };
    const std::vector<Case> cases{
        {"synthwave_drive", false, 9198278672651948736ULL}, {"jazz_waltz", false, 7184871954366288508ULL},
        {"funk_16ths", false, 1445631102292882373ULL},      {"rock_straight", true, 16687153388038963042ULL},
        {"blues_shuffle", true, 7747325543556321837ULL},
    };
    for (const Case& c : cases)
    {
        const Style style = loadStyle(builtinLibrary(), c.style);
        const RenderedSong song = c.everything ? renderEverything(style) : renderExample(style);
        // The hash covers the song's events; any change to a draw, a rounding step or the order of
        // events changes it.
        EXPECT_EQ(eventsHash(song), c.hash) << c.style << (c.everything ? " everything" : " example");
    }
}

// A section's seeds steer its own draws only: a new draw of the second section
// must leave every note of the first section where it was.
TEST(RenderBuiltinStyles, SecondSectionSeedsLeaveTheFirstSectionAlone)
{
    for (const char* name : {"synthwave_drive", "funk_16ths", "jazz_waltz", "trap"})
    {
        const Style style = loadStyle(builtinLibrary(), name);
        const Song song = builtinExampleSong();
        Song reseeded = song;
        // All three of section 1's seeds change, so its variations, fills and chance draws are all
        // drawn again.
        reseeded.sections[1].variationSeed = 123456;
        reseeded.sections[1].fillSeed = 654321;
        reseeded.sections[1].chanceSeed = 999;
        const RenderedSong before = renderSong(song, style, nullptr, nullptr, nullptr, nullptr);
        const RenderedSong after = renderSong(reseeded, style, nullptr, nullptr, nullptr, nullptr);
        // Keeps only the events whose section index is 0, in their original order.
        const auto firstSection = [](const std::vector<Event>& events) {
            std::vector<Event> found;
            std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                         [](const Event& e) { return e.section == 0; });
            return found;
        };
        EXPECT_EQ(firstSection(after.events), firstSection(before.events)) << name;
        EXPECT_EQ(firstSection(after.alternatives), firstSection(before.alternatives)) << name;
        // The first span's record must be equal too, not just its notes.
        EXPECT_EQ(after.sections[0], before.sections[0]) << name;
        // The second span must differ, or the new seeds had no effect and the test would prove
        // nothing.
        EXPECT_NE(after.sections[1], before.sections[1]) << name;
    }
}

} // namespace
