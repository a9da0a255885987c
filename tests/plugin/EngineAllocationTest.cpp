// The audio thread must never allocate or free: every heap call made on this
// thread while a block runs is counted, through the C allocator (which JUCE's
// containers use) and through global operator new and delete (which call it).
#include "player/Engine.h"
#include "player/EngineFixtures.h"
#include "plugin/Processor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// With AddressSanitizer or ThreadSanitizer the replacements below are left out, and each counting
// test skips itself instead of reporting a zero it could not measure.
#define RV_COUNT_ALLOCATIONS 0 // the sanitizers own the allocator
#else
#define RV_COUNT_ALLOCATIONS 1
#endif

namespace {

// Thread-local, so heap calls made by other threads while a block runs are never counted; each
// thread starts with counting off and a count of zero.
thread_local bool counting = false;
thread_local long heapCalls = 0;

// Only non-null pointers count, so a failed allocation, a realloc that returns null and
// free(nullptr) add nothing.
void note(const void* pointer)
{
    if (counting && pointer != nullptr)
        ++heapCalls;
}

// Counts the heap calls of this thread made while `run` runs.
template <typename Run>
long heapCallsDuring(Run&& run)
{
    // Reset before switching counting on, so earlier calls on this thread never leak into the
    // result.
    heapCalls = 0;
    counting = true;
    run();
    counting = false;
    return heapCalls;
}

} // namespace

#if RV_COUNT_ALLOCATIONS
extern "C" {
// glibc's own entry points: the replacements forward to these rather than to themselves, which
// would recurse forever.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

// Replaces the C allocator for the whole test binary; each successful call on a counting thread
// adds one.
void* malloc(std::size_t size)
{
    void* p = __libc_malloc(size);
    note(p);
    return p;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* p = __libc_calloc(count, size);
    note(p);
    return p;
}

// One count whether the block grows in place or moves.
void* realloc(void* old, std::size_t size)
{
    void* p = __libc_realloc(old, size);
    note(p);
    return p;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    void* p = __libc_memalign(alignment, size);
    note(p);
    return p;
}

void* memalign(std::size_t alignment, std::size_t size)
{
    void* p = __libc_memalign(alignment, size);
    note(p);
    return p;
}

// Returns the error code instead of setting errno; only on success is a call counted and *out
// written.
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr)
        return 12; // ENOMEM
    note(p);
    *out = p;
    return 0;
}

// The pointer is counted before it is released.
void free(void* pointer)
{
    note(pointer);
    __libc_free(pointer);
}
}

// Goes through the replaced malloc, so each new is counted exactly once there; a zero size becomes
// 1 so even an empty new returns a distinct block and is counted.
void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

// The nothrow forms return null on failure, which note then leaves uncounted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}

// Aligned new goes through the replaced aligned_alloc, so it is counted like any other allocation.
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = aligned_alloc(static_cast<std::size_t>(alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return operator new(size, alignment);
}

// Every delete form, sized or aligned, ends in the replaced free, so each release is counted once.
void operator delete(void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept
{
    std::free(pointer);
}
#endif

namespace rv {
namespace {

using test::clipOf;
using test::grooveClip;
using test::hostAt;
using test::noteOff;
using test::noteOn;
using test::share;

// 10,000 blocks of 512 samples at 48 kHz cover 5,120,000 samples, about 107 seconds of playing.
constexpr int blocks = 10000;
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

// The counter itself must see heap calls, or a zero below would prove nothing.
TEST(EngineAllocation, CounterSeesHeapCalls)
{
#if !RV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    std::unique_ptr<int> p;
    // make_unique reaches operator new and then malloc, so at least one call must show.
    EXPECT_GE(heapCallsDuring([&] { p = std::make_unique<int>(1); }), 1);
    juce::MidiBuffer midi;
    // A MidiBuffer with no reserved storage must grow to hold its first event.
    EXPECT_GE(heapCallsDuring([&] { midi.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f), 0); }), 1);
}

// 10,000 blocks of the engine playing, swapping, stopping, following the host
// (with jumps, song changes, stops while it rolls), auditioning and learning,
// with the message side posting between blocks as it does: none of the blocks
// may touch the heap.
TEST(EngineAllocation, ProcessNeverTouchesTheHeap)
{
#if !RV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    Engine engine;
    engine.prepare(rate);
    // All clips are built and shared before the loop, outside any counted call.
    const std::shared_ptr<const Clip> clips[]{
        share(grooveClip(1, true, true)),
        share(grooveClip(2, true, false)),
        share(clipOf({noteOn(0, 36), noteOn(100, 38), noteOff(400, 36)}, 480, false)),
    };
    Clip fixed = grooveClip(2, true, false);
    fixed.fixedDraw = true;
    fixed.drawSeed = 42;
    const auto fixedClip = share(fixed);
    const auto songs = std::array{share(grooveClip(8, false, true)), share(grooveClip(8, false, false))};

    juce::MidiBuffer midi;
    // Reserves space up front so that any events written into this buffer during process fit
    // without growing it.
    midi.ensureSize(64 * 1024);
    double ppq = 0.0;
    long total = 0;
    for (int b = 0; b < blocks; ++b)
    {
        // The phase changes every 100 blocks and the cycle repeats every 1,000: block 2350 is
        // phase 3, inPhase 50.
        const int phase = (b / 100) % 10;
        const int inPhase = b % 100;
        // The message side, between blocks.
        if (inPhase == 0)
        {
            switch (phase)
            {
            case 0: engine.requestPlay(clips[0], 0); break;
            case 1: engine.replaceClip(clips[1]); break;
            case 2: engine.replaceClip(fixedClip); break;
            case 3: engine.requestStop(); break;
            case 4:
                // Alternates songs every 1,000 blocks; case 8 picks the other one, so block 1400
                // sets songs[1] and block 1800 sets songs[0].
                engine.setSongClip(songs[b / 1000 % 2]);
                ppq = 0.0;
                break;
            case 5: engine.requestPlay(clips[1], 0); break; // ignored while followed
            case 6: engine.requestStop(); break;            // mutes following
            case 7:
                engine.followHost = false;
                engine.requestPlay(clips[2], 0);
                break;
            case 8:
                engine.followHost = true;
                engine.setSongClip(songs[(b / 1000 + 1) % 2]);
                break;
            case 9: engine.requestStop(); break;
            }
        }
        if (inPhase % 10 == 5)
        {
            // At inPhase 5, 15, …, 95 this previews pitches 40 to 49 and swaps in clips[0], [1],
            // [2] in turn; inPhase 35 gives 3 % 3, so clips[0].
            engine.previewNote(10, 40 + inPhase / 10);
            engine.replaceClip(clips[inPhase / 10 % 3]);
        }
        // Runs between blocks, outside the counted call, as the message side would.
        if (inPhase % 25 == 0)
            engine.collectGarbage();
        // Learning is on in even phases; the queue is drained each block so it never fills.
        engine.learning = phase % 2 == 0;
        int learned = 0;
        while (engine.popLearnedNote(learned))
        {
        }

        midi.clear();
        if (inPhase % 7 == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60 + inPhase % 12, static_cast<juce::uint8>(100)), 3);

        std::optional<juce::AudioPlayHead::PositionInfo> position;
        // The host rolls in phases 4 to 8, except for the second half of phase 6, where it stops
        // while the engine is following.
        const bool hostRolls = phase >= 4 && phase <= 8 && !(phase == 6 && inPhase >= 50);
        if (hostRolls)
        {
            if (inPhase == 60)
                ppq = phase % 2 == 0 ? 0.0 : ppq + 8.0; // a jump back (the host's loop) or ahead
            position = hostAt(ppq, 120.0);
            // Each block advances 512 × 120 / (60 × 48000) ≈ 0.0213 quarter notes.
            ppq += blockSize * 120.0 / (60.0 * rate);
        }
        else if (phase % 2 == 1)
        {
            // Odd phases outside the rolling span report a stopped host; even ones pass no
            // position at all.
            position = hostAt(ppq, 120.0, false);
        }

        total += heapCallsDuring([&] { engine.process(midi, blockSize, position); });
    }
    EXPECT_EQ(total, 0);
    // Played notes and jumps show the engine really worked, so the zero is not the silence of an
    // idle engine.
    EXPECT_GT(engine.noteCount.load(), 200);
    EXPECT_GT(engine.hostJumps.load(), 0);
}

// The same at the host's entry point: prepareToPlay, then processBlock with a
// play head, while the session plays, edits, publishes and stops in between.
TEST(EngineAllocation, ProcessBlockNeverTouchesTheHeap)
{
#if !RV_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizers replace the allocator";
#endif
    class PlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            // An absent host yields an empty position, as if there were no play head.
            if (!present)
                return {};
            // The sample position agrees with the ppq one: messages are placed from it.
            auto info = hostAt(ppq, 120.0, playing);
            // At 120 bpm one quarter lasts 24,000 samples, so ppq 1.0 gives sample 24000.
            info.setTimeInSamples(static_cast<std::int64_t>(std::llround(ppq * 60.0 * rate / 120.0)));
            return info;
        }
        bool present = false;
        bool playing = false;
        double ppq = 0.0;
    };

    // Declared first so it outlives the processor, which is destroyed before it.
    const juce::ScopedJuceInitialiser_GUI runtime;
    auto processor = std::make_unique<RhyvoProcessor>();
    PlayHead host;
    processor->setPlayHead(&host);
    processor->prepareToPlay(rate, blockSize);
    Session& session = *processor->session;

    juce::AudioBuffer<float> audio(2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize(64 * 1024);
    long total = 0;
    for (int b = 0; b < blocks; ++b)
    {
        // Eight phases of 100 blocks, so the cycle repeats every 800 blocks.
        const int phase = (b / 100) % 8;
        const int inPhase = b % 100;
        if (inPhase == 0)
        {
            switch (phase)
            {
            case 0:
                host.present = false;
                session.play("song");
                break;
            case 1: session.setLoop(true); break;
            case 2: session.publishSong(); break; // a new song clip and a swap
            case 3: session.stop(); break;
            case 4:
                host.present = true;
                host.playing = true;
                host.ppq = 0.0;
                break;
            case 5: session.publishSong(); break;
            case 6:
                host.playing = false;
                session.play("song");
                break;
            case 7:
                session.stop();
                session.setLoop(false);
                break;
            }
        }
        if (inPhase % 25 == 0)
            processor->engine.collectGarbage();

        midi.clear();
        if (inPhase % 9 == 0)
            midi.addEvent(juce::MidiMessage::noteOn(10, 36, static_cast<juce::uint8>(90)), 7);
        total += heapCallsDuring([&] { processor->processBlock(audio, midi); });
        // The position advances only after the block, so each block is reported at the ppq where
        // it starts.
        if (host.present && host.playing)
            host.ppq += blockSize * 120.0 / (60.0 * rate);
    }
    EXPECT_EQ(total, 0);
    EXPECT_GT(processor->engine.noteCount.load(), 100);
    // The processor holds a pointer to host, which is destroyed before it, so the play head is
    // detached first.
    processor->setPlayHead(nullptr);
}

} // namespace
} // namespace rv
