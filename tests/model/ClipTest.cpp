#include "model/Clip.h"

#include "model/Pattern.h"
#include "model/RenderedSongFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <tuple>
#include <type_traits>

// Counts heap allocations while `countingAllocations` is set, so a test can
// prove that what the audio thread calls never reaches the allocator.
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocationCount{0};
} // namespace

// The replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (countingAllocations.load())
        ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (countingAllocations.load())
        ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace rv {
namespace {

using test::eventAt;
using test::fillOf;
using test::gmMapping;
using test::songOf;

// (tick, note, velocity) of every note-on of a clip.
std::vector<std::tuple<int, int, int>> noteOns(const Clip& clip)
{
    std::vector<std::tuple<int, int, int>> ons;
    for (const ClipEvent& event : clip.events)
        if ((event.status & 0xF0) == 0x90)
            ons.emplace_back(event.tick, event.data1, event.data2);
    return ons;
}

Pattern patternWith(const std::vector<std::tuple<std::string, int, Hit>>& hits, TimeSignature meter = {})
{
    Pattern pattern(meter);
    for (const auto& [lane, step, hit] : hits)
        pattern = pattern.withHit(lane, step, hit);
    return pattern;
}

// A wrong loop length makes cycling hits drift against the bar count the
// user set; long common multiples must fall back to the longest cycle.
TEST(Clip, LoopBarsFoldCycleLengths)
{
    struct Case
    {
        std::vector<int> cycles;
        int bars;
    };
    const std::vector<Case> cases{
        {{}, 1},      {{1, 1}, 1}, {{3}, 3},    {{3, 4}, 12},      {{2, 3, 4}, 12},
        {{8, 3}, 24}, {{5, 7}, 7}, {{5, 6}, 6}, {{8, 7, 5, 3}, 8},
    };
    for (const Case& c : cases)
    {
        Pattern pattern;
        int step = 0;
        for (int every : c.cycles)
            pattern = pattern.withHit("kick", step++, Hit(100, 0.0, 1, 1.0, every, every));
        EXPECT_EQ(pattern.loopBars(), c.bars) << testing::PrintToString(c.cycles);
    }
}

// A cycling hit must sound only on its turn of the loop.
TEST(Clip, PatternClipPlaysCyclingHitsOnTheirTurn)
{
    const Pattern pattern = patternWith({{"kick", 0, Hit(100)}, {"snare", 4, Hit(90, 0.0, 1, 1.0, 3, 2)}});
    const Clip clip = buildPatternClip(pattern, gmMapping(), 100.0, 0.0);

    EXPECT_EQ(clip.lengthTicks, 5760);
    EXPECT_TRUE(clip.loop);
    EXPECT_FALSE(clip.liveDraw);
    EXPECT_EQ(clip.channel, 9);
    EXPECT_EQ(clip.tempo, (std::vector<TempoPoint>{{0, 100.0}}));
    EXPECT_EQ(
        noteOns(clip),
        (std::vector<std::tuple<int, int, int>>{{0, 36, 100}, {1920, 36, 100}, {1920 + 480, 38, 90}, {3840, 36, 100}}));
}

// A cycling open hat chokes the closed hat of its step only on its own turns.
TEST(Clip, CyclingOpenHatChokesTheClosedHatOnItsTurns)
{
    const Pattern pattern = patternWith({{"hat_closed", 0, Hit(80)},
                                         {"hat_closed", 2, Hit(81)},
                                         {"hat_open", 2, Hit(90, 0.0, 1, 1.0, 2, 1)}});
    const Clip clip = buildPatternClip(pattern, gmMapping(), 120.0, 0.0);
    EXPECT_EQ(clip.lengthTicks, 3840);
    EXPECT_EQ(noteOns(clip),
              (std::vector<std::tuple<int, int, int>>{{0, 42, 80}, {240, 46, 90}, {1920, 42, 80}, {1920 + 240, 42, 81}}));
}

// Strokes pushed outside the loop must wrap into it; chance hits make the
// clip draw live with keys of (turn, lane, step).
TEST(Clip, PatternClipWrapsEarlyStrokesAndMarksChances)
{
    const Pattern pattern = patternWith({{"snare", 0, Hit(100, -0.25)}, {"kick", 5, Hit(90, 0.0, 1, 0.5)}});
    const Clip clip = buildPatternClip(pattern, gmMapping(), 120.0, 0.0);

    EXPECT_TRUE(clip.liveDraw);
    EXPECT_EQ(noteOns(clip), (std::vector<std::tuple<int, int, int>>{{600, 36, 90}, {1890, 38, 100}}));
    for (const ClipEvent& event : clip.events)
    {
        if (event.data1 == 36)
        {
            EXPECT_EQ(event.drawKey, hitKey(0, "kick", 5));
            EXPECT_EQ(event.chance, 0.5);
        }
        else
        {
            EXPECT_EQ(event.drawKey, -1);
        }
        EXPECT_LE(event.tick, clip.lengthTicks);
    }
    // The wrapped snare ends with the loop, not beyond it.
    EXPECT_EQ(clip.events.back().tick, 1920);
    EXPECT_EQ(clip.events.back().status, 0x89);
}

// Swing delays odd steps of an even grid by up to a third of a step,
// rounding halves to even.
TEST(Clip, SwingDelaysOddStepsOfEvenGrids)
{
    struct Case
    {
        int stepsPerQuarter;
        int step;
        double swing;
        int delay;
    };
    const std::vector<Case> cases{
        {4, 1, 1.0, 40}, {4, 2, 1.0, 0},  {4, 3, 0.5, 20},
        {3, 1, 1.0, 0},  {8, 1, 1.0, 20}, {4, 1, 0.0625, 2}, // 2.5 ticks: halves to even
        {4, 1, 0.3, 12}, {4, 1, 7.0, 40},                    // swing is held to 0..1
    };
    for (const Case& c : cases)
        EXPECT_EQ(swingTicks(TimeSignature(4, 4, c.stepsPerQuarter), c.step, c.swing), c.delay)
            << c.stepsPerQuarter << " " << c.step << " " << c.swing;

    const Clip clip = buildPatternClip(patternWith({{"kick", 1, Hit(100)}}), gmMapping(), 120.0, 1.0);
    EXPECT_EQ(noteOns(clip), (std::vector<std::tuple<int, int, int>>{{160, 36, 100}}));
}

// The player finds time through the tempo map: both directions must agree
// exactly at the tempo change and after it.
TEST(Clip, SongClipTempoMapConvertsTicksAndSecondsBothWays)
{
    const RenderedSong song = songOf({{"a", 1, 4, 4, 4, 120.0}, {"b", 1, 4, 4, 4, 90.0}});

    const Clip whole = buildSongClip(song, gmMapping(), 0, 3840, false, false, false);
    EXPECT_EQ(whole.tempo, (std::vector<TempoPoint>{{0, 120.0}, {1920, 90.0}}));
    struct Case
    {
        double ticks;
        double seconds;
    };
    const std::vector<Case> cases{{0.0, 0.0}, {960.0, 1.0}, {1920.0, 2.0}, {2880.0, 2.0 + 4.0 / 3.0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(whole.ticksToSeconds(c.ticks), c.seconds) << c.ticks;
        EXPECT_EQ(whole.secondsToTicks(c.seconds), c.ticks) << c.seconds;
    }
    for (double ticks = 0.0; ticks < 3840.0; ticks += 37.0)
        EXPECT_NEAR(whole.secondsToTicks(whole.ticksToSeconds(ticks)), ticks, 1e-9);

    EXPECT_EQ(buildSongClip(song, gmMapping(), 1920, 3840, false, false, false).tempo,
              (std::vector<TempoPoint>{{0, 90.0}}));
    EXPECT_EQ(buildSongClip(song, gmMapping(), 960, 3840, false, false, false).tempo,
              (std::vector<TempoPoint>{{0, 120.0}, {960, 90.0}}));
    // A clip handed over without a tempo map still converts, at 120 BPM.
    EXPECT_EQ(Clip{}.ticksToSeconds(960.0), 1.0);
    EXPECT_EQ(Clip{}.secondsToTicks(1.0), 960.0);
}

// The player converts time and reads messages on the audio thread: neither
// may allocate or throw, and a message must be plain data.
TEST(Clip, AudioThreadReadsNeitherAllocateNorThrow)
{
    static_assert(std::is_trivially_copyable_v<ClipEvent>);
    static_assert(noexcept(std::declval<const Clip&>().ticksToSeconds(0.0)));
    static_assert(noexcept(std::declval<const Clip&>().secondsToTicks(0.0)));

    std::vector<test::SectionSpec> specs;
    for (int i = 0; i < 16; ++i)
        specs.push_back({"s", 1, 4, 4, 4, 60.0 + i * 7.5});
    const Clip clip = buildSongClip(songOf(specs), gmMapping(), 0, 16 * 1920, true, false, false);
    ASSERT_EQ(clip.tempo.size(), 16u);

    double sum = 0.0;
    countingAllocations = true;
    for (double ticks = -100.0; ticks < 17 * 1920.0; ticks += 11.0)
        sum += clip.secondsToTicks(clip.ticksToSeconds(ticks));
    countingAllocations = false;
    EXPECT_EQ(allocationCount.load(), 0);
    EXPECT_TRUE(std::isfinite(sum));
}

// A song clip holds the range's notes shifted to its start; alternatives join
// only when the player draws, marked as not drawn.
TEST(Clip, SongClipTakesItsRangeAndMergesAlternativesForDraws)
{
    RenderedSong song = songOf({{"a", 2}});
    song.events = {eventAt(0, "kick", 100), eventAt(1920, "kick", 101), eventAt(2400, "snare", 90)};
    song.events[2].endTick = 2410;
    song.alternatives = {eventAt(1920, "rim", 40)};
    song.alternatives[0].chance = 0.3;
    song.alternatives[0].drawKey = hitKey(1, "rim", 0);

    struct Case
    {
        bool liveDraw;
        bool fixedDraw;
        bool withAlternative;
        bool fixedFlag;
    };
    const std::vector<Case> cases{{false, false, false, false},
                                  {true, false, true, false},
                                  {false, true, true, true},
                                  {true, true, true, false}};
    for (const Case& c : cases)
    {
        const Clip clip = buildSongClip(song, gmMapping(), 1920, 3840, true, c.liveDraw, c.fixedDraw);
        EXPECT_EQ(clip.startTick, 1920);
        EXPECT_EQ(clip.lengthTicks, 1920);
        EXPECT_TRUE(clip.loop);
        EXPECT_EQ(clip.liveDraw, c.liveDraw);
        EXPECT_EQ(clip.fixedDraw, c.fixedFlag);

        const std::int64_t rimKey = hitKey(1, "rim", 0);
        const std::vector<ClipEvent> expected = c.withAlternative
                                                    ? std::vector<ClipEvent>{{0, 0x99, 36, 101, -1, 1.0, true},
                                                                             {0, 0x99, 37, 40, rimKey, 0.3, false},
                                                                             {48, 0x89, 36, 0, -1, 1.0, true},
                                                                             {48, 0x89, 37, 0, rimKey, 0.3, false},
                                                                             {480, 0x99, 38, 90, -1, 1.0, true},
                                                                             {490, 0x89, 38, 0, -1, 1.0, true}}
                                                    : std::vector<ClipEvent>{{0, 0x99, 36, 101, -1, 1.0, true},
                                                                             {48, 0x89, 36, 0, -1, 1.0, true},
                                                                             {480, 0x99, 38, 90, -1, 1.0, true},
                                                                             {490, 0x89, 38, 0, -1, 1.0, true}};
        EXPECT_EQ(clip.events, expected) << c.liveDraw << c.fixedDraw;
    }
}

// At one tick every note-off precedes every note-on, so a repeated note is
// released before it sounds again; notes stop at the clip's end.
TEST(Clip, ClipEventsReleaseBeforeTheyStrikeAndStopAtTheEnd)
{
    std::vector<Event> events{eventAt(0, "kick", 100), eventAt(48, "kick", 0), eventAt(48, "snare", 200),
                              eventAt(950, "hat_open", 70), eventAt(960, "ride", 60)};
    const std::vector<ClipEvent> messages = buildClipEvents(events, gmMapping(), 960);

    const std::vector<ClipEvent> expected{{0, 0x99, 36, 100, -1, 1.0, true},  {48, 0x89, 36, 0, -1, 1.0, true},
                                          {48, 0x99, 36, 1, -1, 1.0, true},   // velocity 0 would be a note-off
                                          {48, 0x99, 38, 127, -1, 1.0, true}, // above 127 would corrupt the stream
                                          {96, 0x89, 36, 0, -1, 1.0, true},   {96, 0x89, 38, 0, -1, 1.0, true},
                                          {950, 0x99, 46, 70, -1, 1.0, true}, {960, 0x89, 46, 0, -1, 1.0, true}};
    EXPECT_EQ(messages, expected);

    DrumMapping channelOne = gmMapping();
    channelOne.channel = 1;
    EXPECT_EQ(buildClipEvents({eventAt(0, "kick", 100)}, channelOne, 960).front().status, 0x90);
}

// A note's end tick bounds its length wherever it lies, at the edges of the
// int range too: an end before the note's start (a hand-made list, or a clip
// that starts later) gives the shortest length, an end near the range's end
// neither wraps nor stretches the note.
TEST(Clip, EndTicksAtTheEdgesOfTheIntRange)
{
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    struct Case
    {
        const char* name;
        int tick;
        int endTick;
        int from;
        int to;
        int off; // the note-off's tick in the clip
    };
    const std::vector<Case> cases{
        {"an end at the range's start, the clip from later", 1000, least, 500, 2000, 501},
        {"an end before the note", 1000, 900, 0, 2000, 1001},
        {"an end near the range's end", most - 100, most - 60, 0, most, most - 60},
        {"an end at the range's end", most - 20, most, 0, most, most},
        {"an end past the clip's end", most - 20, most, 100, most, most - 100},
    };
    for (const Case& c : cases)
    {
        RenderedSong song = songOf({{"a", 1}});
        Event event = eventAt(c.tick, "kick", 100);
        event.endTick = c.endTick;
        song.events = {event};
        const Clip clip = buildSongClip(song, gmMapping(), c.from, c.to, false, false, false);
        ASSERT_EQ(clip.events.size(), 2u) << c.name;
        EXPECT_EQ(clip.events[0].tick, c.tick - c.from) << c.name;
        EXPECT_EQ(clip.events[1].tick, c.off) << c.name;
    }
}

// Playing a section's fill starts a bar before the fill and runs half a bar
// into what follows; a duplicated section must find its own fill.
TEST(Clip, FillPlayRangeSpansTheBarBeforeToHalfABarAfter)
{
    RenderedSong song = songOf({{"verse", 8}, {"chorus", 4}, {"chorus", 4}, {"ending", 1}});
    song.fills = {fillOf(song, 0, 7, 8), fillOf(song, 2, 15, 0)};

    struct Case
    {
        int section;
        std::optional<std::pair<int, int>> range;
    };
    const std::vector<Case> cases{
        {0, std::make_pair(11520, 16320)},
        {1, std::nullopt}, // same name as the next section, but no fill of its own
        {2, std::make_pair(14 * 1920, 16 * 1920 + 960)},
        {3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillPlayRange(song, c.section), c.range) << c.section;

    // A fill in the first bar cannot start before the song; the range never
    // runs past the song's end.
    RenderedSong shortSong = songOf({{"intro", 1}});
    shortSong.fills = {fillOf(shortSong, 0, 0, 4)};
    EXPECT_EQ(fillPlayRange(shortSong, 0), std::make_optional(std::make_pair(0, 1920)));
}

} // namespace
} // namespace rv
