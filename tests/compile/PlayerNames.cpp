// Built and linked on the player's layer alone, never run: the player's names,
// types and functions as the session, the processor, the note-map window and
// the views use them, and what the player reads of a clip.
#include "NameChecks.h"

#include "model/Clip.h"
#include "player/Engine.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using rv::Clip;
using rv::Engine;
using rv::names::is;
using ClipPointer = std::shared_ptr<const Clip>;

// The mailbox's commands.
static_assert(std::is_enum_v<Engine::Command>);
static_assert(is<int, std::underlying_type_t<Engine::Command>>);
static_assert(static_cast<int>(Engine::Command::none) == 0);
static_assert(static_cast<int>(Engine::Command::play) == 1);
static_assert(static_cast<int>(Engine::Command::swap) == 2);
static_assert(static_cast<int>(Engine::Command::stop) == 3);

// An audition note and its scheduled note-off.
static_assert(is<int, decltype(Engine::PreviewNote::channel)>);
static_assert(is<int, decltype(Engine::PreviewNote::note)>);
static_assert(is<int, decltype(Engine::PreviewNote::velocity)>);
static_assert(is<int, decltype(Engine::PreviewNote::lengthMs)>);
static_assert(is<int, decltype(Engine::PendingNoteOff::channel)>);
static_assert(is<int, decltype(Engine::PendingNoteOff::note)>);
static_assert(is<int, decltype(Engine::PendingNoteOff::samplesLeft)>);

// The members, by the thread that touches them. The message side's retained
// clips, and the lock.
static_assert(is<std::vector<ClipPointer>, decltype(Engine::retained)>);
static_assert(is<juce::SpinLock, decltype(Engine::lock)>);

// The mailbox.
static_assert(is<Engine::Command, decltype(Engine::command)>);
static_assert(is<ClipPointer, decltype(Engine::commandClip)>);
static_assert(is<int, decltype(Engine::commandTick)>);
static_assert(is<int, decltype(Engine::commandSerial)>);
static_assert(is<ClipPointer, decltype(Engine::songClip)>);
static_assert(is<bool, decltype(Engine::songClipChanged)>);

// Flags the message side writes, and what the audio thread publishes.
static_assert(is<std::atomic<bool>, decltype(Engine::followHost)>);
static_assert(is<std::atomic<bool>, decltype(Engine::learning)>);
static_assert(is<std::atomic<int>, decltype(Engine::playState)>);
static_assert(is<std::atomic<int>, decltype(Engine::serialCounter)>);
static_assert(is<std::atomic<int>, decltype(Engine::handledSerial)>);
static_assert(is<std::atomic<double>, decltype(Engine::playhead)>);
static_assert(is<std::atomic<double>, decltype(Engine::hostTempo)>);
static_assert(is<std::atomic<std::int64_t>, decltype(Engine::blockCount)>);
static_assert(is<std::atomic<std::int64_t>, decltype(Engine::noteCount)>);
static_assert(is<std::atomic<bool>, decltype(Engine::hostPlaying)>);
static_assert(is<std::atomic<std::int64_t>, decltype(Engine::hostJumps)>);
static_assert(is<std::atomic<double>, decltype(Engine::hostDriftMax)>);

// The two queues, of 64 entries each.
static_assert(Engine::fifoSize == 64);
static_assert(is<juce::AbstractFifo, decltype(Engine::previewFifo)>);
static_assert(is<std::array<Engine::PreviewNote, 64>, decltype(Engine::previewNotes)>);
static_assert(is<juce::AbstractFifo, decltype(Engine::learnFifo)>);
static_assert(is<std::array<int, 64>, decltype(Engine::learnedNotes)>);
static_assert(is<double, decltype(Engine::sampleRate)>);

// The audio thread's own state.
static_assert(is<ClipPointer, decltype(Engine::playingClip)>);
static_assert(is<ClipPointer, decltype(Engine::hostClip)>);
static_assert(is<double, decltype(Engine::positionSeconds)>);
static_assert(is<std::size_t, decltype(Engine::nextEvent)>);
static_assert(is<bool, decltype(Engine::hostActive)>);
static_assert(is<bool, decltype(Engine::hostWasRolling)>);
static_assert(is<bool, decltype(Engine::hostMuted)>);
static_assert(is<double, decltype(Engine::hostPosition)>);
static_assert(is<std::size_t, decltype(Engine::hostNextEvent)>);
static_assert(is<std::uint64_t, decltype(Engine::drawSeed)>);
static_assert(is<std::uint64_t, decltype(Engine::hostDrawSeed)>);
static_assert(is<std::uint64_t, decltype(Engine::seedCounter)>);
static_assert(is<int, decltype(Engine::loopTurn)>);
static_assert(is<int, decltype(Engine::hostLoopTurn)>);
static_assert(is<std::array<std::array<std::uint8_t, 128>, 16>, decltype(Engine::sounding)>);
static_assert(is<std::vector<Engine::PendingNoteOff>, decltype(Engine::pendingNoteOffs)>);
static_assert(Engine::noteOffCapacity == 256);

// What the player reads of a clip.
static_assert(is<std::vector<rv::ClipEvent>, decltype(Clip::events)>);
static_assert(is<bool, decltype(Clip::loop)>);
static_assert(is<int, decltype(Clip::startTick)>);
static_assert(is<bool, decltype(Clip::liveDraw)>);
static_assert(is<bool, decltype(Clip::fixedDraw)>);
static_assert(is<std::uint64_t, decltype(Clip::drawSeed)>);
static_assert(is<std::uint8_t, decltype(rv::ClipEvent::data1)>);
static_assert(is<std::uint8_t, decltype(rv::ClipEvent::data2)>);
static_assert(is<bool, decltype(rv::ClipEvent::drawn)>);
static_assert(is<std::int64_t, decltype(rv::ClipEvent::drawKey)>);
static_assert(is<double, decltype(rv::ClipEvent::chance)>);

// An engine is made by value, with its defaults, and never copied.
static_assert(std::is_default_constructible_v<Engine>);
static_assert(!std::is_copy_constructible_v<Engine>);

} // namespace

// Never called: keeps every function of the player in the program.
void keepPlayerNames();
void keepPlayerNames()
{
    using rv::names::keep;
    // Made with its defaults and destroyed with the processor.
    const Engine made;
    // The message side.
    keep<int (Engine::*)(ClipPointer, int)>(&Engine::requestPlay);
    keep<void (Engine::*)(ClipPointer)>(&Engine::replaceClip);
    keep<void (Engine::*)()>(&Engine::requestStop);
    keep<void (Engine::*)(ClipPointer)>(&Engine::setSongClip);
    keep<void (Engine::*)(ClipPointer)>(&Engine::retainClip);
    // The clips let go are handed back, to be freed once the lock is let go.
    keep<int (Engine::*)(std::vector<ClipPointer>&)>(&Engine::releaseClips);
    keep<int (Engine::*)()>(&Engine::collectGarbage);
    keep<void (Engine::*)(int, int)>(&Engine::previewNote);
    keep<bool (Engine::*)(int&)>(&Engine::popLearnedNote);
    keep<void (Engine::*)(double)>(&Engine::prepare);
    keep<bool (Engine::*)() const>(&Engine::followsHost);
    // The audio thread.
    keep<void (Engine::*)(juce::MidiBuffer&, int, std::optional<juce::AudioPlayHead::PositionInfo>) noexcept>(
        &Engine::process);
    // A clip's time.
    keep<double (Clip::*)(double) const noexcept>(&Clip::ticksToSeconds);
    keep<double (Clip::*)(double) const noexcept>(&Clip::secondsToTicks);
}
