#pragma once

#include "model/Clip.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rv {

// The real-time player: the only code that runs on the audio thread. In every
// block it turns clips into MIDI, either following the host's transport with
// the song clip or on the program's own transport with the clip of the last
// Play; it also sends audition notes and reports incoming notes while the
// note-map window learns.
//
// Hand-off rules:
//  - the message side takes `lock` fully for every mailbox write; the audio
//    thread tries it once per block and otherwise keeps last block's state;
//  - every clip handed over is first kept in `retained`, so the audio thread
//    never drops the last reference of a clip and never frees memory;
//  - `retained` and the mailbox are touched only under `lock`: in a host the
//    message side may be more than one thread (the host's own and JUCE's
//    message thread), so nothing here assumes they are one;
//  - what the views read is published through atomics.
//
// The members are public because the session, the processor and the tests read
// them; the groups below say which thread may touch which.
class Engine
{
public:
    enum class Command : int
    {
        none = 0,
        play = 1, // play a clip from a tick
        swap = 2, // swap the playing clip, keeping the musical position
        stop = 3,
    };

    // An audition note of the note-map window.
    struct PreviewNote
    {
        int channel = 10; // 1..16
        int note = 0;
        int velocity = 100;
        int lengthMs = 120;
    };

    // The scheduled note-off of an audition note.
    struct PendingNoteOff
    {
        int channel = 10; // 1..16
        int note = 0;     // -1 once sent
        int samplesLeft = 0;
    };

    static constexpr int fifoSize = 64;
    static constexpr std::size_t noteOffCapacity = 256;
    static constexpr int maxLoopTurn = 1073741824; // 2^30

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Message side -------------------------------------------------------

    // Posts "play clip from tick" (the tick in the clip's own ticks); a second
    // play before the next block replaces the first. Returns the new serial.
    int requestPlay(std::shared_ptr<const Clip> clip, int tick);
    // Swaps the clip of the own transport, keeping the musical position. A
    // pending play gets the new clip instead; a pending stop wins. Lets go of
    // every clip nobody holds any more, as releaseClips does.
    void replaceClip(std::shared_ptr<const Clip> clip);
    // Posts "stop"; returns nothing, its serial is `serialCounter`.
    void requestStop();
    // The song clip for host following. Lets go of every clip nobody holds
    // any more, as releaseClips does.
    void setSongClip(std::shared_ptr<const Clip> clip);
    // With `lock` held by the caller: keeps the clip in `retained` until
    // nothing else holds it. A clip handed over again keeps its one entry (two
    // would each hold it for the other, and it would never go); null keeps
    // nothing. Every hand-off keeps its clip through here before posting it.
    void retainClip(std::shared_ptr<const Clip> clip);
    // With `lock` held by the caller: moves every retained clip that nobody
    // else holds and that is not waiting in the mailbox into `dropped`, which
    // the caller lets go of once it let go of `lock`, so that a clip of
    // megabytes is freed while the audio thread can take the mailbox.
    // Returns how many were moved.
    int releaseClips(std::vector<std::shared_ptr<const Clip>>& dropped);
    // releaseClips under `lock`.
    int collectGarbage();
    // Queues an audition note (velocity 100, 120 ms); dropped when the queue
    // is full.
    void previewNote(int channel, int note);
    // One note number learned from the incoming MIDI; false when none waits.
    bool popLearnedNote(int& note);
    // Before the first block (and whenever the host changes the rate); never
    // while a block runs.
    void prepare(double newSampleRate);
    bool followsHost() const;

    // ---- Audio thread -------------------------------------------------------

    // One block: messages go into `midi` at samples 0..numSamples-1 next to
    // what it held on entry. Never allocates (given a MIDI buffer with room),
    // frees, blocks or throws.
    void process(juce::MidiBuffer& midi, int numSamples,
                 std::optional<juce::AudioPlayHead::PositionInfo> position) noexcept;

    // ---- Message side only, under `lock` ------------------------------------
    std::vector<std::shared_ptr<const Clip>> retained;

    // ---- Both threads --------------------------------------------------------
    juce::SpinLock lock;

    // ---- Mailbox, under `lock` -----------------------------------------------
    Command command = Command::none;
    std::shared_ptr<const Clip> commandClip;
    int commandTick = 0;
    int commandSerial = 0;
    std::shared_ptr<const Clip> songClip;
    bool songClipChanged = false;

    // ---- Written by the message side, read once per block -------------------
    std::atomic<bool> followHost{true}; // "Play with the host transport"
    std::atomic<bool> learning{false};  // the note-map window learns notes

    // ---- Written by the audio thread, read by the views ---------------------
    std::atomic<int> playState{0};      // 0 stopped, 1 own transport, 2 following the host
    std::atomic<int> serialCounter{0};  // message side: one per play or stop request
    std::atomic<int> handledSerial{0};  // the last play or stop taken from the mailbox
    std::atomic<double> playhead{-1.0}; // song ticks; -1 when stopped
    std::atomic<double> hostTempo{0.0};
    std::atomic<std::int64_t> blockCount{0};
    std::atomic<std::int64_t> noteCount{0}; // note-ons sent from clips
    std::atomic<bool> hostPlaying{false};
    std::atomic<std::int64_t> hostJumps{0};
    std::atomic<double> hostDriftMax{0.0}; // ticks, largest drift not taken for a jump

    // ---- Single-producer single-consumer queues -----------------------------
    juce::AbstractFifo previewFifo{fifoSize}; // message side -> audio thread
    std::array<PreviewNote, fifoSize> previewNotes{};
    juce::AbstractFifo learnFifo{fifoSize}; // audio thread -> message side
    std::array<int, fifoSize> learnedNotes{};

    double sampleRate = 44100.0; // set by prepare

    // ---- Audio thread only ----------------------------------------------------
    std::shared_ptr<const Clip> playingClip; // the own transport's clip
    std::shared_ptr<const Clip> hostClip;    // the song clip in use for host following
    double positionSeconds = 0.0;            // own transport, within the current pass
    std::size_t nextEvent = 0;
    bool hostActive = false;     // the host-following renderer has been playing
    bool hostWasRolling = false; // the host rolled in the previous block
    bool hostMuted = false;      // a stop while the host rolled: silent until it stops
    double hostPosition = 0.0;   // host ticks at the end of the last block
    std::size_t hostNextEvent = 0;
    std::uint64_t drawSeed = 0;
    std::uint64_t hostDrawSeed = 0;
    std::uint64_t seedCounter = 0;
    int loopTurn = 0;
    int hostLoopTurn = 0;
    // 1 for every (channel, note) whose clip note-on went out and is not yet released.
    std::array<std::array<std::uint8_t, 128>, 16> sounding{};
    std::vector<PendingNoteOff> pendingNoteOffs;

private:
    // The mailbox, taken within process when the try-lock succeeds. Returns the
    // serial of a play or stop it took, else nullopt.
    std::optional<int> takeMailbox(juce::MidiBuffer& midi, bool hostRolls, bool follow) noexcept;
    void startPlay(int tick) noexcept;
    void swapTo(juce::MidiBuffer& midi, std::shared_ptr<const Clip>&& clip) noexcept;

    void renderOwnTransport(juce::MidiBuffer& midi, int numSamples) noexcept;
    void renderHost(juce::MidiBuffer& midi, int numSamples, double ppq, double bpm,
                    std::optional<std::int64_t> timeInSamples) noexcept;
    void renderPreviews(juce::MidiBuffer& midi, int numSamples) noexcept;

    // Sends one clip message, keeping `sounding` true to what went out.
    void send(juce::MidiBuffer& midi, const ClipEvent& event, int sample) noexcept;
    void releaseAll(juce::MidiBuffer& midi, int sample, bool allNotesOff) noexcept;
    std::uint64_t newSeed() noexcept;
    void publishPlayhead(double ticks) noexcept;

    std::int64_t notesThisBlock = 0;
};

// Whether one message of a clip sounds on a pass. Live draws test every chance
// with the seed; a fixed draw plays the render's own draw on pass 0 and draws
// later passes from the clip's seed. Note-offs always pass: the note-off of a
// note that did not sound finds it silent.
bool clipMessagePlays(const Clip& clip, const ClipEvent& event, std::uint64_t seed, int pass) noexcept;

} // namespace rv
