// The hand-off between the message side and the audio thread, run for real on
// three threads: an audio thread playing blocks, the message thread posting
// commands, song clips and audition notes and letting clips go, and a second
// message-side thread (a host's own thread next to JUCE's message thread)
// handing over song clips and collecting garbage at the same time.
//
// It passes in a normal build; built with -fsanitize=thread (scripts/test.sh
// does) ThreadSanitizer checks that every shared field is touched under the
// lock or through an atomic.
#include "player/Engine.h"
#include "player/EngineFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace rv {
namespace {

using test::grooveClip;
using test::hostAt;

std::atomic<std::thread::id> audioThread{};
std::atomic<int> clipsAlive{0};
std::atomic<int> freedOnAudioThread{0};

// A clip that notes where it is freed: never on the audio thread.
std::shared_ptr<const Clip> watched(Clip clip)
{
    clipsAlive.fetch_add(1);
    return std::shared_ptr<const Clip>(new Clip(std::move(clip)), [](const Clip* p) {
        if (std::this_thread::get_id() == audioThread.load())
            freedOnAudioThread.fetch_add(1);
        clipsAlive.fetch_sub(1);
        delete p;
    });
}

// Clips must move between threads without a data race, never be freed on the
// audio thread, and all be let go once nothing uses them.
TEST(EngineHandoff, ThreadsShareOnlyThroughTheLockAndAtomics)
{
    constexpr int messageRounds = 3000;
    constexpr int minimumBlocks = 20000;
    Engine engine;
    engine.prepare(48000.0);
    std::atomic<bool> messagesDone{false};

    std::thread audio([&] {
        audioThread.store(std::this_thread::get_id());
        juce::MidiBuffer midi;
        midi.ensureSize(64 * 1024);
        double ppq = 0.0;
        for (int b = 0; b < minimumBlocks || !messagesDone.load(); ++b)
        {
            const int phase = (b / 500) % 4; // own transport, host rolling, host stopped, no host
            std::optional<juce::AudioPlayHead::PositionInfo> position;
            if (phase == 1)
            {
                position = hostAt(ppq, 120.0);
                ppq = b % 200 == 0 ? 0.0 : ppq + 512 * 120.0 / (60.0 * 48000.0);
            }
            else if (phase == 2)
            {
                position = hostAt(ppq, 120.0, false);
            }
            midi.clear();
            if (b % 13 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 40 + b % 20, static_cast<juce::uint8>(80)), 0);
            engine.process(midi, 512, position);
        }
    });

    std::thread hostThread([&] {
        for (int i = 0; !messagesDone.load(); ++i)
        {
            engine.setSongClip(watched(grooveClip(1 + i % 3, false, i % 2 == 0)));
            {
                // A clip the engine keeps though no command carries it any more.
                const juce::SpinLock::ScopedLockType held(engine.lock);
                engine.retainClip(watched(grooveClip(1, true, false)));
            }
            engine.collectGarbage();
            std::this_thread::yield();
        }
    });

    // The message thread.
    for (int i = 0; i < messageRounds; ++i)
    {
        switch (i % 6)
        {
        case 0: engine.requestPlay(watched(grooveClip(1 + i % 2, true, i % 3 == 0)), i % 1920); break;
        case 1: engine.replaceClip(watched(grooveClip(2, true, false))); break;
        case 2: engine.setSongClip(watched(grooveClip(4, false, true))); break;
        case 3: engine.requestStop(); break;
        case 4: engine.collectGarbage(); break;
        case 5:
            engine.followHost = i % 4 != 1;
            engine.learning = i % 3 == 0;
            break;
        }
        engine.previewNote(10, 36 + i % 12);
        int note = 0;
        while (engine.popLearnedNote(note))
        {
        }
        // What the views read every 33 ms.
        (void)engine.playState.load();
        (void)engine.playhead.load();
        (void)(engine.serialCounter.load() == engine.handledSerial.load());
        (void)engine.hostTempo.load();
        (void)engine.noteCount.load();
        (void)engine.hostDriftMax.load();
        std::this_thread::yield();
    }
    messagesDone.store(true);
    audio.join();
    hostThread.join();

    // Everything stops and is let go: no clip may outlive its use.
    engine.requestStop();
    engine.setSongClip(nullptr);
    juce::MidiBuffer midi;
    engine.process(midi, 512, std::nullopt);
    engine.collectGarbage();
    EXPECT_TRUE(engine.retained.empty());
    EXPECT_EQ(clipsAlive.load(), 0);
    EXPECT_EQ(freedOnAudioThread.load(), 0);
    EXPECT_GT(engine.blockCount.load(), minimumBlocks);
    EXPECT_GT(engine.noteCount.load(), 0);
}

} // namespace
} // namespace rv
