#include "player/Engine.h"

#include "player/EngineFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace rv {
namespace {

using test::clipOf;
using test::hostAt;
using test::Message;
using test::messagesOf;
using test::noteOff;
using test::noteOn;
using test::share;

using Position = std::optional<juce::AudioPlayHead::PositionInfo>;

// At 128 BPM and 65536 Hz a tick lasts 1/1024 s, 64 samples: block ends and
// tick times are exact binary fractions, so "exactly on a tick" means exactly.
constexpr double exactRate = 65536.0;
constexpr double exactBpm = 128.0;
constexpr int exactBlock = 640; // 10 ticks

// Aborts the test program when a block does not return in time: a loop
// without end on the audio thread must fail the run, not hang it.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread([this, limit] {
              std::unique_lock<std::mutex> held(mutex);
              if (!done.wait_for(held, limit, [this] { return finished; }))
              {
                  std::fputs("Engine::process did not return: aborting\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> held(mutex);
            finished = true;
        }
        done.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

std::vector<Message> block(Engine& engine, int numSamples = 512, Position position = std::nullopt)
{
    juce::MidiBuffer midi;
    engine.process(midi, numSamples, position);
    return messagesOf(midi);
}

// Blocks without a host; messages carry their sample from the first block.
std::vector<Message> run(Engine& engine, int blocks, int numSamples)
{
    std::vector<Message> all;
    for (int b = 0; b < blocks; ++b)
        for (Message m : block(engine, numSamples))
        {
            m.sample += b * numSamples;
            all.push_back(m);
        }
    return all;
}

std::vector<Message> noteOnsOf(const std::vector<Message>& messages)
{
    std::vector<Message> ons;
    for (const Message& m : messages)
        if ((m.status & 0xF0) == 0x90)
            ons.push_back(m);
    return ons;
}

// A second Play before the audio thread ran must win, and only its serial may
// count as handled, or the session would think the first is still pending.
TEST(Engine, SecondPlayBeforeABlockReplacesTheFirst)
{
    Engine engine;
    engine.prepare(48000.0);
    const auto first = share(clipOf({noteOn(0, 36), noteOff(100, 36)}, 1920, false));
    const auto second = share(clipOf({noteOn(0, 38), noteOff(100, 38)}, 1920, false));

    const int firstSerial = engine.requestPlay(first, 0);
    const int secondSerial = engine.requestPlay(second, 0);
    EXPECT_EQ(secondSerial, firstSerial + 1);
    EXPECT_EQ(engine.handledSerial.load(), 0);

    EXPECT_EQ(block(engine), (std::vector<Message>{{0, 0x99, 38, 100}}));
    EXPECT_EQ(engine.handledSerial.load(), secondSerial);
    EXPECT_EQ(engine.playState.load(), 1);
    EXPECT_EQ(engine.playingClip, second);
}

// An edit while a play waits must reach that play, and an edit must never undo
// a stop the user already pressed.
TEST(Engine, ReplaceClipFoldsIntoThePendingCommand)
{
    const auto a = share(clipOf({noteOn(0, 36)}, 1920, true));
    const auto b = share(clipOf({noteOn(480, 38)}, 1920, true));
    struct Case
    {
        const char* name;
        std::function<int(Engine&)> pending; // returns the serial it posted
        Engine::Command command;
        std::shared_ptr<const Clip> clip;
        int tick;
        bool keepsSerial;
    };
    const std::vector<Case> cases{
        {"play pending", [&](Engine& e) { return e.requestPlay(a, 480); }, Engine::Command::play, b, 480, true},
        {"stop pending",
         [](Engine& e) {
             e.requestStop();
             return e.serialCounter.load();
         },
         Engine::Command::stop, nullptr, 0, true},
        {"swap pending",
         [&](Engine& e) {
             e.replaceClip(a);
             return 0;
         },
         Engine::Command::swap, b, 0, false},
        {"nothing pending", [](Engine&) { return 0; }, Engine::Command::swap, b, 0, false},
    };
    for (const Case& c : cases)
    {
        Engine engine;
        const int serial = c.pending(engine);
        engine.replaceClip(b);
        EXPECT_EQ(engine.command, c.command) << c.name;
        EXPECT_EQ(engine.commandClip, c.clip) << c.name;
        EXPECT_EQ(engine.commandTick, c.tick) << c.name;
        EXPECT_EQ(engine.commandSerial, c.keepsSerial ? serial : 0) << c.name;
        EXPECT_NE(std::find(engine.retained.begin(), engine.retained.end(), b), engine.retained.end()) << c.name;
    }

    // The pending play then starts the new clip at the play's tick.
    Engine engine;
    engine.prepare(48000.0);
    const int serial = engine.requestPlay(a, 480);
    engine.replaceClip(b);
    EXPECT_EQ(block(engine), (std::vector<Message>{{0, 0x99, 38, 100}}));
    EXPECT_EQ(engine.playingClip, b);
    EXPECT_EQ(engine.handledSerial.load(), serial);
}

// A swap must go on at the same musical position: a message exactly at the
// position that the old clip had not sent yet plays once in the new clip, one
// it already sent is not played again, and a longer loop does not wrap early.
TEST(Engine, SwapKeepsTheMusicalPosition)
{
    const auto oneBar = share(clipOf({noteOn(0, 36), noteOff(60, 36), noteOn(1800, 37), noteOff(1860, 37)}, 1920, true,
                                     exactBpm));
    const auto twoBars = share(clipOf({noteOn(0, 40), noteOff(60, 40), noteOn(1800, 38), noteOff(1815, 38),
                                       noteOn(1815, 39), noteOff(1830, 39), noteOn(2000, 41), noteOff(2060, 41)},
                                      3840, true, exactBpm));
    struct Case
    {
        const char* name;
        int blocksBeforeSwap; // from tick 1700, 10 ticks each
        std::vector<Message> swapBlock;
        std::vector<int> notesAfter;
    };
    const std::vector<Case> cases{
        // The old clip stopped right before its message at 1800: the new one plays its own.
        {"position exactly on tick 1800", 10, {{0, 0x99, 38, 100}}, {39, 41}},
        // The old clip sent 1800 and is at 1810: its note is released, nothing at 1800 is replayed.
        {"position past tick 1800", 11, {{0, 0x89, 37, 0}, {320, 0x99, 39, 100}}, {41}},
    };
    for (const Case& c : cases)
    {
        Engine engine;
        engine.prepare(exactRate);
        engine.requestPlay(oneBar, 1700);
        const std::vector<Message> before = run(engine, c.blocksBeforeSwap, exactBlock);
        EXPECT_EQ(noteOnsOf(before).size(), c.blocksBeforeSwap > 10 ? 1u : 0u) << c.name;

        engine.replaceClip(twoBars);
        EXPECT_EQ(block(engine, exactBlock), c.swapBlock) << c.name;
        EXPECT_EQ(engine.playingClip, twoBars) << c.name;

        // 30 more blocks reach tick 2100+: the two-bar clip plays its second bar.
        const std::vector<Message> after = run(engine, 30, exactBlock);
        std::vector<int> notes;
        for (const Message& m : noteOnsOf(after))
            notes.push_back(m.data1);
        EXPECT_EQ(notes, c.notesAfter) << c.name;
        EXPECT_GT(engine.playhead.load(), 1920.0) << c.name;
    }
}

// A swap onto a clip whose song range begins later must not skip that clip's
// first messages: its start lies ahead of the position.
TEST(Engine, SwapOntoALaterClipPlaysItsFirstTick)
{
    Engine engine;
    engine.prepare(exactRate);
    engine.requestPlay(share(clipOf({noteOn(0, 36), noteOff(20, 36)}, 1920, false, exactBpm)), 0);
    run(engine, 3, exactBlock); // at tick 30
    engine.replaceClip(share(clipOf({noteOn(0, 38), noteOff(20, 38)}, 960, false, exactBpm, 960)));
    EXPECT_EQ(block(engine, exactBlock), (std::vector<Message>{{0, 0x99, 38, 100}}));
}

// Drift of up to 60 ticks must not cut notes; more is a jump that re-seeks, and
// a jump back (the host's loop) starts a new pass of the draws.
TEST(Engine, HostJumpsBeyondSixtyTicksReseek)
{
    // 61440 Hz at 120 BPM: 1/64 tick per sample, blocks of 480 samples cover 7.5 ticks.
    constexpr double rate = 61440.0;
    constexpr int n = 480;
    const auto song = share(clipOf({noteOn(960, 36), noteOff(3000, 36)}, 3840, false));
    struct Case
    {
        double delta;
        bool jump;
        int loopTurn;
    };
    const std::vector<Case> cases{{60.0, false, 0}, {61.0, true, 0}, {-60.0, false, 0}, {-61.0, true, 1}};
    for (const Case& c : cases)
    {
        Engine engine;
        engine.prepare(rate);
        engine.setSongClip(song);
        ASSERT_EQ(block(engine, n, hostAt(2.0, 120.0)), (std::vector<Message>{{0, 0x99, 36, 100}}));
        const std::vector<Message> out = block(engine, n, hostAt((967.5 + c.delta) / 480.0, 120.0));
        EXPECT_EQ(out, (c.jump ? std::vector<Message>{{0, 0x89, 36, 0}} : std::vector<Message>{})) << c.delta;
        EXPECT_EQ(engine.hostJumps.load(), c.jump ? 1 : 0) << c.delta;
        EXPECT_EQ(engine.hostLoopTurn, c.loopTurn) << c.delta;
        EXPECT_EQ(engine.hostDriftMax.load(), c.jump ? 0.0 : std::abs(c.delta)) << c.delta;
        EXPECT_EQ(engine.playState.load(), 2) << c.delta;
    }
}

// While the host has control, Play must change nothing and Stop must silence
// following until the host stops; with following off the own transport plays
// beside the rolling host until the host starts again.
TEST(Engine, PlayAndStopWhileTheHostRolls)
{
    Engine engine;
    engine.prepare(48000.0);
    const auto song = share(clipOf({noteOn(0, 36), noteOff(1900, 36)}, 1920, false));
    const auto own = share(clipOf({noteOn(0, 50), noteOff(1000, 50)}, 1920, true));
    engine.setSongClip(song);

    double ppq = 0.0;
    const auto roll = [&](bool playing = true) {
        const auto position = hostAt(ppq, 120.0, playing);
        ppq += 512.0 * 0.02 / 480.0;
        return block(engine, 512, position);
    };
    const std::vector<Message> none;

    EXPECT_EQ(roll(), (std::vector<Message>{{0, 0x99, 36, 100}}));
    EXPECT_EQ(engine.playState.load(), 2);

    // Play while followed: ignored, the followed note rings on.
    const int playSerial = engine.requestPlay(own, 0);
    EXPECT_EQ(roll(), none);
    EXPECT_EQ(engine.playState.load(), 2);
    EXPECT_EQ(engine.handledSerial.load(), playSerial);
    EXPECT_EQ(engine.playingClip, nullptr);

    // Stop while followed: the host's notes end with All Notes Off, then silence.
    engine.requestStop();
    EXPECT_EQ(roll(), (std::vector<Message>{{0, 0x89, 36, 0}, {0, 0xB9, 123, 0}}));
    EXPECT_EQ(engine.playState.load(), 0);
    EXPECT_EQ(roll(), none);
    EXPECT_EQ(engine.playState.load(), 0);

    // The host stops and starts again: following resumes from its position.
    EXPECT_EQ(roll(false), none);
    ppq = 0.0;
    EXPECT_EQ(roll(), (std::vector<Message>{{0, 0x99, 36, 100}}));
    EXPECT_EQ(engine.playState.load(), 2);

    // Following off: Play plays the own clip although the host rolls.
    engine.followHost = false;
    engine.requestPlay(own, 0);
    EXPECT_EQ(roll(), (std::vector<Message>{{0, 0x89, 36, 0}, {0, 0x99, 50, 100}}));
    EXPECT_EQ(engine.playState.load(), 1);
    EXPECT_EQ(roll(), none);
    EXPECT_EQ(roll(false), none);
    EXPECT_EQ(engine.playState.load(), 1);

    // The next start of the host ends the own transport, without All Notes Off.
    EXPECT_EQ(roll(), (std::vector<Message>{{0, 0x89, 50, 0}}));
    EXPECT_EQ(engine.playState.load(), 0);
    EXPECT_EQ(engine.playingClip, nullptr);
}

// Following must release the own transport's notes once, when it takes over,
// and never cut its own notes at the start of each block.
TEST(Engine, FollowingKeepsItsNotesAcrossBlocks)
{
    Engine engine;
    engine.prepare(48000.0);
    engine.followHost = false;
    engine.setSongClip(share(clipOf({noteOn(100, 36), noteOff(1900, 36)}, 1920, false)));
    engine.requestPlay(share(clipOf({noteOn(0, 50), noteOff(1000, 50)}, 1920, true)), 0);

    double ppq = 0.0;
    const auto roll = [&] {
        const auto position = hostAt(ppq, 120.0);
        ppq += 512.0 * 0.02 / 480.0;
        return block(engine, 512, position);
    };
    EXPECT_EQ(roll(), (std::vector<Message>{{0, 0x99, 50, 100}}));

    engine.followHost = true;
    std::vector<std::pair<int, int>> all; // status, note
    for (int b = 0; b < 150; ++b)         // to about tick 1536: the followed note still rings
        for (const Message& m : roll())
            all.emplace_back(m.status, m.data1);
    EXPECT_EQ(all, (std::vector<std::pair<int, int>>{{0x89, 50}, {0x99, 36}}));
    EXPECT_EQ(engine.playState.load(), 2);
}

// The draw of a fixed-draw clip must be reproducible: the first pass is the
// render's own draw, every later pass draws from the clip's seed and the pass
// number, the same at every start, whatever the live seed.
TEST(Engine, FixedDrawPlaysTheRenderThenDrawsFromTheClipSeed)
{
    constexpr std::uint64_t seed = 0xC0FFEE;
    Clip clip;
    std::vector<ClipEvent> events;
    for (int i = 0; i < 32; ++i)
    {
        ClipEvent on = noteOn(i * 60, 42);
        on.chance = 0.5;
        on.drawKey = i;
        on.drawn = i % 3 != 0;
        ClipEvent off = noteOff(i * 60 + 30, 42);
        off.chance = 0.5;
        off.drawKey = i;
        off.drawn = on.drawn;
        events.push_back(on);
        events.push_back(off);
    }
    clip = clipOf(events, 1920, true);
    clip.fixedDraw = true;
    clip.drawSeed = seed;
    const auto shared = share(clip);

    // SplitMix64's finaliser, written out here so that a change of the draw,
    // which would change how saved songs play, shows.
    const auto mix = [](std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    const std::uint64_t passSeed = mix(seed + 1 * 0x9E3779B97F4A7C15ULL);
    std::set<int> render, secondPass;
    for (int i = 0; i < 32; ++i)
    {
        if (i % 3 != 0)
            render.insert(i);
        const double u = static_cast<double>(mix(passSeed ^ (static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL))
                                             >> 11)
                         * 0x1.0p-53;
        if (0.5 > u)
            secondPass.insert(i);
    }
    ASSERT_NE(render, secondPass);

    for (int start = 0; start < 2; ++start)
    {
        Engine engine;
        engine.prepare(48000.0);
        engine.requestPlay(shared, 0);
        std::set<int> passes[2];
        // 1920 ticks at 50 samples = 96000 samples per pass.
        for (const Message& m : noteOnsOf(run(engine, 380, 512)))
        {
            const int pass = m.sample / 96000;
            if (pass < 2)
                passes[pass].insert((m.sample % 96000 + 25) / 50 / 60);
        }
        EXPECT_EQ(passes[0], render) << "start " << start;
        EXPECT_EQ(passes[1], secondPass) << "start " << start;
    }
}

// A note struck again while it sounds must be released first at the same
// sample, and a note-off for a silent note must send nothing.
TEST(Engine, ReStruckNoteIsReleasedFirst)
{
    Engine engine;
    engine.prepare(48000.0);
    engine.requestPlay(share(clipOf({noteOn(0, 36), noteOff(5, 40), noteOn(10, 36), noteOff(20, 36)}, 1920, false)), 0);
    EXPECT_EQ(block(engine), (std::vector<Message>{{0, 0x99, 36, 100}, {500, 0x89, 36, 0}, {500, 0x99, 36, 100}}));
    EXPECT_EQ(engine.noteCount.load(), 2);
}

// An audition note must end after its length counted from the block after it
// started, and the queues must drop what does not fit instead of growing.
TEST(Engine, PreviewNotesEndAfterTheirLength)
{
    Engine engine;
    engine.prepare(48000.0);
    engine.previewNote(10, 38);
    EXPECT_EQ(block(engine), (std::vector<Message>{{0, 0x99, 38, 100}}));
    for (int b = 1; b <= 11; ++b)
        EXPECT_EQ(block(engine), std::vector<Message>{}) << b;
    EXPECT_EQ(block(engine), (std::vector<Message>{{128, 0x89, 38, 0}}));
    EXPECT_TRUE(engine.pendingNoteOffs.empty());
    EXPECT_EQ(engine.noteCount.load(), 0);

    // 70 at once: what does not fit in the queue is dropped. (A FIFO of 64
    // holds 63 entries at a time.)
    const auto fits = static_cast<std::size_t>(engine.previewFifo.getFreeSpace());
    EXPECT_EQ(fits, 63u);
    for (int i = 0; i < 70; ++i)
        engine.previewNote(1, i);
    EXPECT_EQ(block(engine).size(), fits);
}

// The list of scheduled note-offs must never grow on the audio thread: beyond
// 256 the notes still sound but get no note-off.
TEST(Engine, PreviewNoteOffsStayWithinTheirCapacity)
{
    Engine engine;
    engine.prepare(48000.0);
    std::size_t ons = 0, offs = 0;
    for (int b = 0; b < 20; ++b)
    {
        if (b < 5)
            for (int i = 0; i < 60; ++i)
                engine.previewNote(16, i);
        for (const Message& m : block(engine))
            ((m.status & 0xF0) == 0x90 ? ons : offs) += 1;
        EXPECT_LE(engine.pendingNoteOffs.size(), 256u);
    }
    EXPECT_EQ(ons, 300u);
    EXPECT_EQ(offs, 256u);
    EXPECT_EQ(engine.pendingNoteOffs.capacity(), 256u);
}

// A song clip that ends inside a block must release what still sounds at the
// very sample where it ends, with All Notes Off, and stop.
TEST(Engine, ClipEndingInsideABlockReleasesItsNotes)
{
    Engine engine;
    engine.prepare(48000.0);
    // 100 ticks = 5000 samples: the clip ends at sample 392 of block 9.
    engine.requestPlay(share(clipOf({noteOn(0, 36), noteOn(50, 38), noteOn(90, 42), noteOff(100, 38)}, 100, false)), 0);
    run(engine, 9, 512);
    EXPECT_EQ(engine.playState.load(), 1);
    EXPECT_EQ(block(engine),
              (std::vector<Message>{{392, 0x89, 38, 0}, {392, 0x89, 36, 0}, {392, 0x89, 42, 0}, {392, 0xB9, 123, 0}}));
    EXPECT_EQ(engine.playState.load(), 0);
    EXPECT_EQ(engine.playhead.load(), -1.0);
    EXPECT_EQ(engine.playingClip, nullptr);
}

// A clip whose end falls exactly on a block's end must still send the
// note-offs at its last tick, looping or not.
TEST(Engine, ClipEndingOnABlockBoundarySendsItsNoteOffs)
{
    for (const bool loop : {true, false})
    {
        Engine engine;
        engine.prepare(exactRate);
        // 100 ticks: exactly 10 blocks.
        engine.requestPlay(share(clipOf({noteOn(0, 36), noteOff(20, 36), noteOn(50, 42), noteOff(100, 42)}, 100, loop,
                                        exactBpm)),
                           0);
        run(engine, 9, exactBlock);
        EXPECT_EQ(block(engine, exactBlock), (std::vector<Message>{{639, 0x89, 42, 0}})) << loop;
        EXPECT_EQ(block(engine, exactBlock), (loop ? std::vector<Message>{{0, 0x99, 36, 100}} : std::vector<Message>{}))
            << loop;
        EXPECT_EQ(engine.playState.load(), loop ? 1 : 0) << loop;
        EXPECT_EQ(engine.loopTurn, loop ? 1 : 0) << loop;
    }
}

// Nonsense from the host or in a tempo map (NaN, infinities, huge or negative
// values) must never hang the audio thread or put a message outside the block.
TEST(Engine, AbsurdHostValuesAndTempoMapsEndEveryBlock)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> ppqs{nan, inf, -inf, 1e300, -1e300, -5.0, 0.0, 3.7e306};
    const std::vector<double> tempos{nan, inf, 1e300, 1.7e308, -120.0, 0.0, 1e-300, 120.0};
    const std::vector<double> rates{44100.0, nan, 1e-310, 1e300};
    const std::vector<double> clipTempos{120.0, 1e300, inf, nan, -120.0, 0.0, 1e-300};

    const auto check = [](const std::vector<Message>& out, int n, const Engine& engine, const std::string& what) {
        for (const Message& m : out)
            ASSERT_TRUE(m.sample >= 0 && m.sample < n) << what;
        const double playhead = engine.playhead.load();
        EXPECT_TRUE(playhead == -1.0 || (playhead >= 0.0 && playhead <= 2147483647.0)) << what << " " << playhead;
    };

    const Watchdog watchdog(std::chrono::seconds(60));
    for (const double clipBpm : clipTempos)
        for (const double rate : rates)
        {
            Engine engine;
            engine.prepare(rate);
            engine.setSongClip(share(test::grooveClip(2, false, true)));
            auto own = test::grooveClip(1, true, false);
            own.tempo = {TempoPoint{0, clipBpm}, TempoPoint{960, clipBpm}};
            engine.requestPlay(share(own), 0);
            for (const double ppq : ppqs)
                for (const double bpm : tempos)
                {
                    const std::string what = "clip bpm " + std::to_string(clipBpm) + ", rate " + std::to_string(rate)
                                             + ", ppq " + std::to_string(ppq) + ", bpm " + std::to_string(bpm);
                    engine.followHost = true;
                    check(block(engine, 512, hostAt(ppq, bpm)), 512, engine, what);
                    engine.followHost = false;
                    engine.requestPlay(share(own), 0);
                    check(block(engine, 512, hostAt(ppq, bpm)), 512, engine, what + " own");
                    check(block(engine, 1, hostAt(ppq, bpm, false)), 1, engine, what + " stopped");
                }
        }
}

// Learning must report only incoming note-ons with a velocity, on any channel,
// and leave the incoming messages in the buffer.
TEST(Engine, LearningReportsIncomingNoteOns)
{
    Engine engine;
    engine.prepare(48000.0);
    const auto incoming = [] {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100)), 0);
        midi.addEvent(juce::MidiMessage::noteOn(10, 61, static_cast<juce::uint8>(0)), 5);
        midi.addEvent(juce::MidiMessage::noteOff(10, 62), 6);
        midi.addEvent(juce::MidiMessage::controllerEvent(2, 7, 100), 6);
        midi.addEvent(juce::MidiMessage::noteOn(16, 63, static_cast<juce::uint8>(1)), 7);
        return midi;
    };
    for (const bool learning : {false, true})
    {
        engine.learning = learning;
        juce::MidiBuffer midi = incoming();
        engine.process(midi, 512, std::nullopt);
        EXPECT_EQ(messagesOf(midi), messagesOf(incoming())) << learning;
        std::vector<int> learned;
        int note = 0;
        while (engine.popLearnedNote(note))
            learned.push_back(note);
        EXPECT_EQ(learned, (learning ? std::vector<int>{60, 63} : std::vector<int>{})) << learning;
    }

    juce::MidiBuffer many;
    for (int i = 0; i < 70; ++i)
        many.addEvent(juce::MidiMessage::noteOn(1, i, static_cast<juce::uint8>(90)), i);
    engine.process(many, 512, std::nullopt);
    int count = 0, note = 0;
    while (engine.popLearnedNote(note))
        ++count;
    EXPECT_EQ(count, engine.learnFifo.getTotalSize() - 1);
}

// A clip may be let go only when nothing but the retained list holds it: not
// while it plays, waits in the mailbox, or is the song clip in use.
TEST(Engine, ReleaseClipsKeepsEveryClipStillInUse)
{
    Engine engine;
    engine.prepare(48000.0);
    auto songA = share(clipOf({noteOn(0, 36)}, 1920, false));
    auto songB = share(clipOf({noteOn(0, 38)}, 1920, false));
    auto own = share(clipOf({noteOn(0, 40)}, 1920, true));
    const std::weak_ptr<const Clip> watchA = songA, watchB = songB, watchOwn = own;

    engine.setSongClip(songA);
    engine.setSongClip(songA);   // handed over twice, kept once
    engine.replaceClip(nullptr); // no clip: nothing to keep
    engine.requestPlay(own, 0);
    songA.reset();
    own.reset();
    EXPECT_EQ(engine.retained.size(), 2u);
    EXPECT_EQ(engine.collectGarbage(), 0); // both wait in the mailbox

    block(engine);
    EXPECT_EQ(engine.collectGarbage(), 0); // one plays, one is the host clip

    engine.setSongClip(songB);
    songB.reset();
    EXPECT_EQ(engine.collectGarbage(), 0); // A is still the host clip, B waits
    block(engine);
    EXPECT_EQ(engine.collectGarbage(), 1); // A is gone from the audio thread
    EXPECT_TRUE(watchA.expired());

    engine.requestStop();
    block(engine);
    EXPECT_EQ(engine.collectGarbage(), 1);
    EXPECT_TRUE(watchOwn.expired());
    EXPECT_FALSE(watchB.expired());
}

// A clip kept by hand must stay until nothing else holds it and then go:
// kept twice it would hold itself in the list and never go, and a null kept
// would sit in the list for ever.
TEST(Engine, RetainClipKeepsAClipOnceUntilOnlyTheListHoldsIt)
{
    Engine engine;
    auto kept = share(clipOf({noteOn(0, 36)}, 1920, false));
    const std::weak_ptr<const Clip> watch = kept;
    {
        const juce::SpinLock::ScopedLockType held(engine.lock);
        engine.retainClip(nullptr);
        engine.retainClip(kept);
        engine.retainClip(kept);
    }
    ASSERT_EQ(engine.retained.size(), 1u);
    EXPECT_EQ(engine.retained.front(), kept);

    EXPECT_EQ(engine.collectGarbage(), 0); // still held here
    EXPECT_FALSE(watch.expired());
    kept.reset();
    EXPECT_EQ(engine.collectGarbage(), 1);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(engine.retained.empty());
}

// A clip handed over in place of another lets the other go at once when
// nothing but the retained list holds it: a knob turned on a long song makes a
// clip of megabytes each step, far more often than the collection runs. One
// the audio thread still holds is kept until a later hand-over finds it free.
TEST(Engine, AHandOverLetsGoOfTheClipsItReplaced)
{
    Engine engine;
    engine.prepare(48000.0);
    auto songA = share(clipOf({noteOn(0, 36)}, 1920, false));
    auto ownA = share(clipOf({noteOn(0, 40)}, 1920, true));
    const std::weak_ptr<const Clip> watchSongA = songA, watchOwnA = ownA;
    engine.setSongClip(std::exchange(songA, nullptr));
    engine.requestPlay(std::exchange(ownA, nullptr), 0);

    // Neither reached the audio thread: both go at their replacement.
    engine.setSongClip(share(clipOf({noteOn(0, 38)}, 1920, false)));
    EXPECT_TRUE(watchSongA.expired());
    engine.replaceClip(share(clipOf({noteOn(0, 42)}, 1920, true)));
    EXPECT_TRUE(watchOwnA.expired());
    EXPECT_EQ(engine.retained.size(), 2u);

    // Taken by the audio thread, they outlive the next hand-over and go at
    // the one after the audio thread let them go.
    const std::weak_ptr<const Clip> watchSongB = engine.songClip, watchOwnB = engine.commandClip;
    block(engine);
    engine.setSongClip(share(clipOf({noteOn(0, 36)}, 1920, false)));
    engine.replaceClip(share(clipOf({noteOn(0, 40)}, 1920, true)));
    EXPECT_FALSE(watchSongB.expired());
    EXPECT_FALSE(watchOwnB.expired());
    block(engine);
    engine.setSongClip(share(clipOf({noteOn(0, 38)}, 1920, false)));
    EXPECT_TRUE(watchSongB.expired());
    EXPECT_TRUE(watchOwnB.expired());
    EXPECT_EQ(engine.collectGarbage(), 0);
    EXPECT_EQ(engine.retained.size(), 3u); // the host clip, the one playing and the new song clip
}

// Play must start at the given tick, clamped into the clip, at the clip's song
// position; the playhead reports song ticks.
TEST(Engine, PlayStartsAtTheClampedTick)
{
    struct Case
    {
        int tick;
        double playhead;
    };
    const std::vector<Case> cases{{480, 960.0 + 480.0}, {5000, 960.0 + 1919.0}, {-20, 960.0}};
    for (const Case& c : cases)
    {
        Engine engine;
        engine.prepare(48000.0);
        engine.requestPlay(share(clipOf({noteOn(0, 36)}, 1920, false, 120.0, 960)), c.tick);
        block(engine, 1);
        EXPECT_NEAR(engine.playhead.load(), c.playhead + 0.02, 1e-6) << c.tick;
    }
}

} // namespace
} // namespace rv
