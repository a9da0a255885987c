#include "player/Engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace rv {

namespace {

// Host positions within this many ticks of where the last block ended are
// clock drift, not a jump: the stream goes on without a seek.
constexpr double hostJumpTicks = 60.0;
constexpr std::uint64_t golden = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t seedMultiplier = 0x2545F4914F6CDD1DULL;
constexpr double maxPlayhead = 2147483647.0;

// SplitMix64's finaliser.
std::uint64_t mix(std::uint64_t z) noexcept
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool isNoteOn(const ClipEvent& event) noexcept
{
    return (event.status & 0xF0) == 0x90;
}

bool isNoteOff(const ClipEvent& event) noexcept
{
    return (event.status & 0xF0) == 0x80;
}

bool chanceTest(const ClipEvent& event, std::uint64_t seed) noexcept
{
    if (!isNoteOn(event) || event.drawKey < 0)
        return true;
    const std::uint64_t z = mix(seed ^ (static_cast<std::uint64_t>(event.drawKey) * golden));
    const double u = static_cast<double>(z >> 11) * 0x1.0p-53;
    return event.chance > u;
}

// Hosts count samples exactly but round the ppq position they report (to
// 1/1920 beat); this is how far the two may part while still telling of one
// place, in ticks.
constexpr double hostPpqRoundingTicks = ticksPerQuarter / 1920.0;

// Positions come from sums of seconds or products of a tempo, so a message
// that lies mathematically on a sample may arrive a hair below it: this much
// of a sample keeps it on its sample.
constexpr double sampleTolerance = 1e-6;

// A sample offset within the block from a position in samples, truncated
// toward zero (with the tolerance above). Whatever the host or a tempo map
// made of the position (NaN, infinities, huge values), the result lies in
// [0, n-1].
int sampleAt(double samples, int numSamples) noexcept
{
    samples += sampleTolerance;
    if (!(samples > 0.0))
        return 0;
    if (samples >= static_cast<double>(numSamples - 1))
        return numSamples - 1;
    return static_cast<int>(samples);
}

// x taken into [0, length) as a non-negative remainder.
double wrap(double x, double length) noexcept
{
    double r = std::fmod(x, length);
    if (r < 0.0)
        r += length;
    if (!(r < length)) // -tiny + length rounds to length; NaN lands here too
        r = 0.0;
    return r;
}

double finiteOr(double value, double fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

// Where a host block starts, in ticks, and how far before that a message may
// lie and still count as on the block's first sample when the renderer seeks.
struct HostBlockStart
{
    double ticks = 0.0;
    double seekTolerance = 0.0;
};

// While the host's sample position at its tempo agrees with its ppq position
// within the host's rounding, the tempo has held since the host's zero and
// the sample position is the exact one: messages then land on their own
// samples, and a block that ends on a beat (a pre-roll block before the
// start) ends exactly there and leaves the beat's notes to the next block.
// The host starts on a whole sample, up to one sample after its beat. Once a
// tempo change parts the two, only the ppq position says where the host is,
// as exactly as it was rounded.
//
// A host cannot count samples below its zero: a pre-roll before a start at
// zero comes with sample position 0 and a ppq position before zero. A block
// whose ppq position ends within the rounding of zero is such a pre-roll and
// ends at zero.
HostBlockStart hostBlockStart(double ppq, double ticksPerSample, int numSamples,
                              std::optional<std::int64_t> timeInSamples) noexcept
{
    const double fromPpq = ppq * ticksPerQuarter;
    if (timeInSamples.has_value())
    {
        double samples = static_cast<double>(*timeInSamples);
        const double ppqEnd = fromPpq + numSamples * ticksPerSample;
        if (*timeInSamples == 0 && fromPpq < 0.0 && std::abs(ppqEnd) <= hostPpqRoundingTicks + sampleTolerance)
            samples = -static_cast<double>(numSamples);
        const double fromSamples = samples * ticksPerSample;
        if (std::abs(fromSamples - fromPpq) <= hostPpqRoundingTicks + sampleTolerance)
            return {fromSamples, ticksPerSample};
    }
    return {fromPpq, hostPpqRoundingTicks};
}

// Index of the first message at or after a tick.
std::size_t firstAtOrAfter(const std::vector<ClipEvent>& events, double tick) noexcept
{
    const auto it = std::partition_point(events.begin(), events.end(),
                                         [tick](const ClipEvent& event) { return event.tick < tick; });
    return static_cast<std::size_t>(it - events.begin());
}

// Index of the first message after a tick.
std::size_t firstAfter(const std::vector<ClipEvent>& events, double tick) noexcept
{
    const auto it = std::partition_point(events.begin(), events.end(),
                                         [tick](const ClipEvent& event) { return event.tick <= tick; });
    return static_cast<std::size_t>(it - events.begin());
}

void addMessage(juce::MidiBuffer& midi, int status, int data1, int data2, int sample) noexcept
{
    const juce::uint8 bytes[3]{static_cast<juce::uint8>(status), static_cast<juce::uint8>(data1 & 0x7F),
                               static_cast<juce::uint8>(data2 & 0x7F)};
    midi.addEvent(bytes, 3, sample);
}

int channelIndex(int channel) noexcept
{
    return std::clamp(channel - 1, 0, 15);
}

} // namespace

bool clipMessagePlays(const Clip& clip, const ClipEvent& event, std::uint64_t seed, int pass) noexcept
{
    if (clip.liveDraw)
        return chanceTest(event, seed);
    if (!clip.fixedDraw)
        return true;
    if (pass <= 0)
        return !isNoteOn(event) || event.drawn;
    // Every later pass draws anew, the same way at every start.
    return chanceTest(event, mix(clip.drawSeed + static_cast<std::uint64_t>(pass) * golden));
}

Engine::Engine()
{
    pendingNoteOffs.reserve(noteOffCapacity);
}

Engine::~Engine() = default;

// ---- Message side ---------------------------------------------------------------

void Engine::retainClip(std::shared_ptr<const Clip> clip)
{
    // One entry per clip: a clip handed over twice (as the song clip and as the
    // own transport's clip) must still be let go once only the list holds it.
    if (clip != nullptr && std::find(retained.begin(), retained.end(), clip) == retained.end())
        retained.push_back(std::move(clip));
}

int Engine::requestPlay(std::shared_ptr<const Clip> clip, int tick)
{
    const juce::SpinLock::ScopedLockType held(lock);
    retainClip(clip); // may throw: then nothing is posted
    const int serial = serialCounter.fetch_add(1) + 1;
    command = Command::play;
    commandClip = std::move(clip);
    commandTick = tick;
    commandSerial = serial;
    return serial;
}

void Engine::replaceClip(std::shared_ptr<const Clip> clip)
{
    std::vector<std::shared_ptr<const Clip>> dropped; // freed after the lock is let go
    const juce::SpinLock::ScopedLockType held(lock);
    retainClip(clip);
    if (command == Command::play)
    {
        commandClip = std::move(clip);
    }
    else if (command != Command::stop)
    {
        command = Command::swap;
        commandClip = std::move(clip);
        commandTick = 0;
        commandSerial = 0;
    }
    // A clip replaced before the audio thread took it goes now, not at the
    // next collection: a knob turned on a long song makes a clip of megabytes
    // for each step.
    releaseClips(dropped);
}

void Engine::requestStop()
{
    const juce::SpinLock::ScopedLockType held(lock);
    command = Command::stop;
    commandClip = nullptr;
    commandTick = 0;
    commandSerial = serialCounter.fetch_add(1) + 1;
}

void Engine::setSongClip(std::shared_ptr<const Clip> clip)
{
    std::vector<std::shared_ptr<const Clip>> dropped; // freed after the lock is let go
    const juce::SpinLock::ScopedLockType held(lock);
    retainClip(clip);
    songClip = std::move(clip);
    songClipChanged = true;
    // As in replaceClip: the song clip this one replaces goes now unless the
    // audio thread still holds it.
    releaseClips(dropped);
}

int Engine::releaseClips(std::vector<std::shared_ptr<const Clip>>& dropped)
{
    // Under the lock the audio thread can take no new reference, and it takes
    // clips only from the mailbox, which is skipped: a use count of 1 here
    // stays 1, so the clip is freed on this thread and never on the audio one.
    const auto before = dropped.size();
    for (std::shared_ptr<const Clip>& clip : retained)
        if (clip.use_count() == 1 && clip != commandClip && clip != songClip)
            dropped.push_back(std::move(clip));
    std::erase(retained, nullptr);
    return static_cast<int>(dropped.size() - before);
}

int Engine::collectGarbage()
{
    std::vector<std::shared_ptr<const Clip>> dropped; // freed after the lock is let go
    const juce::SpinLock::ScopedLockType held(lock);
    return releaseClips(dropped);
}

void Engine::previewNote(int channel, int note)
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    previewFifo.prepareToWrite(1, start1, size1, start2, size2);
    if (size1 + size2 < 1)
        return; // full: the note is dropped
    previewNotes[static_cast<std::size_t>(size1 > 0 ? start1 : start2)] = PreviewNote{channel, note, 100, 120};
    previewFifo.finishedWrite(1);
}

bool Engine::popLearnedNote(int& note)
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    learnFifo.prepareToRead(1, start1, size1, start2, size2);
    if (size1 + size2 < 1)
        return false;
    note = learnedNotes[static_cast<std::size_t>(size1 > 0 ? start1 : start2)];
    learnFifo.finishedRead(1);
    return true;
}

void Engine::prepare(double newSampleRate)
{
    sampleRate = (std::isfinite(newSampleRate) && newSampleRate > 0.0) ? newSampleRate : 44100.0;
    if (pendingNoteOffs.capacity() < noteOffCapacity)
        pendingNoteOffs.reserve(noteOffCapacity);
}

bool Engine::followsHost() const
{
    return followHost.load();
}

// ---- Audio thread -----------------------------------------------------------------

void Engine::process(juce::MidiBuffer& midi, int numSamples,
                     std::optional<juce::AudioPlayHead::PositionInfo> position) noexcept
{
    if (numSamples <= 0)
        return;
    notesThisBlock = 0;

    // Host state. A position or tempo that is not a finite number counts as
    // absent: nothing below may be driven by NaN or an infinity.
    double ppq = 0.0;
    double bpm = 0.0;
    bool hasPpq = false;
    bool hasBpm = false;
    std::optional<std::int64_t> timeInSamples;
    if (position.has_value())
    {
        if (const auto t = position->getTimeInSamples(); t.hasValue())
            timeInSamples = *t;
        if (const auto p = position->getPpqPosition(); p.hasValue() && std::isfinite(*p * ticksPerQuarter))
        {
            ppq = *p;
            hasPpq = true;
        }
        if (const auto b = position->getBpm(); b.hasValue() && std::isfinite(*b * ticksPerQuarter))
        {
            bpm = *b;
            hasBpm = true;
        }
    }
    const bool rolls = position.has_value() && position->getIsPlaying() && hasPpq && hasBpm && bpm > 0.0;

    blockCount.fetch_add(1);
    if (rolls)
    {
        hostPlaying.store(true);
        if (!hostWasRolling && playingClip != nullptr)
        {
            // The host starts while the own transport plays: the host takes over.
            releaseAll(midi, 0, false);
            playingClip = nullptr;
        }
        hostWasRolling = true;
    }
    else
    {
        hostPlaying.store(false);
        hostMuted = false;
        hostWasRolling = false;
    }

    // Learning reads only what came in: the engine's own messages follow.
    if (learning.load())
    {
        for (const auto message : midi)
        {
            if (message.numBytes < 3 || (message.data[0] & 0xF0) != 0x90 || message.data[2] == 0)
                continue;
            int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
            learnFifo.prepareToWrite(1, start1, size1, start2, size2);
            if (size1 + size2 < 1)
                continue; // full: the note is lost
            learnedNotes[static_cast<std::size_t>(size1 > 0 ? start1 : start2)] = message.data[1];
            learnFifo.finishedWrite(1);
        }
    }

    // The mailbox: one attempt, never a wait.
    const bool follow = followHost.load();
    std::optional<int> takenSerial;
    if (lock.tryEnter())
    {
        takenSerial = takeMailbox(midi, rolls, follow);
        lock.exit();
    }

    const bool following = follow && rolls && !hostMuted && hostClip != nullptr;
    if (hasBpm)
        hostTempo.store(bpm);

    if (following)
    {
        // Only an own-transport clip that is still set is cut here: releasing
        // unconditionally would cut every followed note at each block start.
        if (playingClip != nullptr)
        {
            releaseAll(midi, 0, false);
            playingClip = nullptr;
        }
        renderHost(midi, numSamples, ppq, bpm, timeInSamples);
        playState.store(2);
    }
    else
    {
        if (hostActive)
        {
            releaseAll(midi, 0, true);
            hostActive = false;
        }
        if (playingClip != nullptr)
            renderOwnTransport(midi, numSamples);
        if (playingClip != nullptr)
        {
            playState.store(1);
        }
        else
        {
            playState.store(0);
            playhead.store(-1.0);
        }
    }

    renderPreviews(midi, numSamples);

    if (notesThisBlock != 0)
        noteCount.fetch_add(notesThisBlock);
    if (takenSerial.has_value())
        handledSerial.store(*takenSerial);
}

std::optional<int> Engine::takeMailbox(juce::MidiBuffer& midi, bool hostRolls, bool follow) noexcept
{
    if (songClipChanged)
    {
        // No note is released: the next block goes on at the same musical
        // position with the new song clip.
        hostClip = std::move(songClip);
        songClip = nullptr;
        songClipChanged = false;
        hostActive = hostActive && hostClip != nullptr;
        if (hostClip != nullptr)
            hostNextEvent = firstAtOrAfter(hostClip->events, hostPosition);
    }

    std::optional<int> serial;
    switch (command)
    {
    case Command::play:
        hostMuted = false;
        if (!(hostRolls && follow && hostClip != nullptr))
        {
            releaseAll(midi, 0, false);
            playingClip = std::move(commandClip);
            startPlay(commandTick);
        }
        serial = commandSerial;
        break;
    case Command::swap:
        if (playingClip != nullptr && commandClip != nullptr)
            swapTo(midi, std::move(commandClip));
        break;
    case Command::stop:
        if (playingClip != nullptr)
        {
            releaseAll(midi, 0, true);
            playingClip = nullptr;
        }
        hostMuted = hostRolls;
        serial = commandSerial;
        break;
    case Command::none: break;
    }

    command = Command::none;
    commandClip = nullptr;
    commandTick = 0;
    commandSerial = 0;
    return serial;
}

void Engine::startPlay(int tick) noexcept
{
    drawSeed = newSeed();
    loopTurn = 0;
    const Clip* clip = playingClip.get();
    int start = 0;
    if (clip != nullptr && clip->lengthTicks > 0)
        start = std::clamp(tick, 0, clip->lengthTicks - 1);
    positionSeconds = clip != nullptr ? finiteOr(clip->ticksToSeconds(start), 0.0) : 0.0;
    nextEvent = clip != nullptr ? firstAtOrAfter(clip->events, start) : 0;
}

void Engine::swapTo(juce::MidiBuffer& midi, std::shared_ptr<const Clip>&& clip) noexcept
{
    const Clip& old = *playingClip;
    const Clip& next = *clip;

    // The same song tick in the new clip's ticks.
    const double raw = finiteOr(old.secondsToTicks(positionSeconds), 0.0);
    double t = raw;
    if (old.loop && old.lengthTicks > 0)
        t = wrap(t, old.lengthTicks);
    const double e = static_cast<double>(old.startTick) + t - static_cast<double>(next.startTick);
    double f = 0.0;
    bool ahead = false; // the new clip starts after the current position
    if (next.loop && next.lengthTicks > 0)
    {
        f = wrap(e, next.lengthTicks);
    }
    else
    {
        f = std::max(e, 0.0);
        ahead = e < 0.0;
    }
    f = finiteOr(f, 0.0);

    // Messages at the tick the position falls on play in the new clip unless
    // the old clip already sent that instant: the renderer sends a message
    // only once its time lies before the position. A tolerance of a millionth
    // of a tick keeps rounding in the tempo map from moving the position past
    // an exact tick.
    const double tick = std::ceil(f - 1e-6);
    const bool alreadySent = !ahead && old.ticksToSeconds(raw + (tick - f)) < positionSeconds;

    releaseAll(midi, 0, false);
    positionSeconds = finiteOr(next.ticksToSeconds(f), 0.0);
    nextEvent = alreadySent ? firstAfter(next.events, tick) : firstAtOrAfter(next.events, tick);
    playingClip = std::move(clip); // the old clip stays retained: this is never its last reference
}

void Engine::renderOwnTransport(juce::MidiBuffer& midi, int numSamples) noexcept
{
    const double rate = sampleRate;
    int offset = 0; // samples of the block already covered
    double passStartSeconds = positionSeconds;

    // Every turn either ends the block or starts a pass at a later sample, and
    // a pass shorter than one sample ends the block: at most numSamples + 2
    // turns, whatever the tempo map holds.
    while (playingClip != nullptr)
    {
        const Clip& clip = *playingClip;
        const std::vector<ClipEvent>& events = clip.events;
        const double duration = clip.ticksToSeconds(clip.lengthTicks);
        const double end = positionSeconds + static_cast<double>(numSamples - offset) / rate;

        for (; nextEvent < events.size(); ++nextEvent)
        {
            const ClipEvent& event = events[nextEvent];
            const double at = clip.ticksToSeconds(event.tick);
            if (at >= end)
                break;
            if (clipMessagePlays(clip, event, drawSeed, loopTurn))
                send(midi, event, sampleAt(offset + (at - passStartSeconds) * rate, numSamples));
        }

        if (duration > end)
        {
            positionSeconds = end;
            break;
        }

        // The clip ends inside this block, or exactly at its end. What lies at
        // the clip's last tick (the note-offs of notes that last to the end)
        // still belongs to this pass, also when the end falls exactly on the
        // block's end and the walk above stopped short of it.
        for (; nextEvent < events.size() && events[nextEvent].tick <= clip.lengthTicks; ++nextEvent)
        {
            const ClipEvent& event = events[nextEvent];
            if (clipMessagePlays(clip, event, drawSeed, loopTurn))
            {
                const double at = clip.ticksToSeconds(event.tick);
                send(midi, event, sampleAt(offset + (at - passStartSeconds) * rate, numSamples));
            }
        }

        const int passOffset = offset;
        const bool wholePass = passStartSeconds == 0.0;
        offset = sampleAt(offset + (duration - passStartSeconds) * rate, numSamples);
        if (!clip.loop || clip.lengthTicks < 1)
        {
            releaseAll(midi, offset, true);
            playingClip = nullptr;
            break;
        }

        positionSeconds = 0.0;
        nextEvent = 0;
        drawSeed = newSeed();
        loopTurn = std::min(loopTurn + 1, maxLoopTurn);
        passStartSeconds = 0.0;
        if (offset >= numSamples - 1)
            break;
        if (wholePass && offset == passOffset)
            break; // a pass shorter than a sample: the next one starts with the next block
    }

    if (playingClip != nullptr)
    {
        const Clip& clip = *playingClip;
        double ticks = std::min(static_cast<double>(clip.lengthTicks), clip.secondsToTicks(positionSeconds));
        if (clip.loop && clip.lengthTicks > 0)
            ticks = wrap(ticks, clip.lengthTicks);
        publishPlayhead(clip.startTick + ticks);
    }
}

void Engine::renderHost(juce::MidiBuffer& midi, int numSamples, double ppq, double bpm,
                        std::optional<std::int64_t> timeInSamples) noexcept
{
    const Clip& clip = *hostClip;
    const std::vector<ClipEvent>& events = clip.events;
    const double ticksPerSample = bpm * ticksPerQuarter / (sampleRate * 60.0);
    const HostBlockStart start = hostBlockStart(ppq, ticksPerSample, numSamples, timeInSamples);
    const double x = start.ticks;
    const double delta = x - hostPosition;

    if (hostActive && std::abs(delta) <= hostJumpTicks)
    {
        if (std::abs(delta) > hostDriftMax.load())
            hostDriftMax.store(std::abs(delta));
    }
    else
    {
        if (hostActive)
        {
            hostJumps.fetch_add(1);
            if (delta < 0.0) // the host went back, for instance at its loop
                hostLoopTurn = std::min(hostLoopTurn + 1, maxLoopTurn);
        }
        else
        {
            hostLoopTurn = 0;
        }
        releaseAll(midi, 0, false);
        // A message the host started on but placed a little after, by its
        // rounding, plays on the block's first sample.
        hostNextEvent = firstAtOrAfter(events, x - start.seekTolerance);
        hostDrawSeed = newSeed();
    }

    hostPosition = x + numSamples * ticksPerSample;
    hostActive = true;

    // A message belongs to this block when its sample does: one that lies on
    // the block's end goes out at sample 0 of the next, never at the last
    // sample of this one.
    for (; hostNextEvent < events.size(); ++hostNextEvent)
    {
        const ClipEvent& event = events[hostNextEvent];
        const double offset = (event.tick - x) / ticksPerSample;
        if (!(offset + sampleTolerance < numSamples))
            break;
        if (clipMessagePlays(clip, event, hostDrawSeed, hostLoopTurn))
            send(midi, event, sampleAt(offset, numSamples));
    }

    publishPlayhead(clip.startTick + std::max(x, 0.0));
}

void Engine::renderPreviews(juce::MidiBuffer& midi, int numSamples) noexcept
{
    for (PendingNoteOff& pending : pendingNoteOffs)
    {
        if (pending.samplesLeft >= numSamples)
        {
            pending.samplesLeft -= numSamples;
        }
        else
        {
            addMessage(midi, 0x80 + channelIndex(pending.channel), pending.note, 0, std::max(pending.samplesLeft, 0));
            pending.note = -1;
        }
    }
    std::erase_if(pendingNoteOffs, [](const PendingNoteOff& pending) { return pending.note < 0; });

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    previewFifo.prepareToRead(previewFifo.getNumReady(), start1, size1, start2, size2);
    const auto play = [&](int start, int size) {
        for (int i = start; i < start + size; ++i)
        {
            const PreviewNote& preview = previewNotes[static_cast<std::size_t>(i)];
            const int note = preview.note & 0x7F;
            addMessage(midi, 0x90 + channelIndex(preview.channel), note, std::clamp(preview.velocity, 0, 127), 0);
            // Never grows here: without room the note simply gets no note-off.
            if (pendingNoteOffs.size() < pendingNoteOffs.capacity())
            {
                const double samples = std::trunc(preview.lengthMs * sampleRate / 1000.0);
                const int length = samples > 0.0 ? static_cast<int>(std::min(samples, 2147483647.0)) : 0;
                pendingNoteOffs.push_back(PendingNoteOff{preview.channel, note, length});
            }
        }
    };
    play(start1, size1);
    play(start2, size2);
    previewFifo.finishedRead(size1 + size2);
}

void Engine::send(juce::MidiBuffer& midi, const ClipEvent& event, int sample) noexcept
{
    const int channel = event.status & 0x0F;
    const int note = event.data1 & 0x7F;
    std::uint8_t& state = sounding[static_cast<std::size_t>(channel)][static_cast<std::size_t>(note)];
    if (isNoteOn(event))
    {
        if (state != 0)
            addMessage(midi, 0x80 + channel, note, 0, sample);
        state = 1;
        ++notesThisBlock;
        addMessage(midi, 0x90 + channel, note, std::min<int>(event.data2, 127), sample);
    }
    else if (isNoteOff(event) && state != 0)
    {
        state = 0;
        addMessage(midi, 0x80 + channel, note, 0, sample);
    }
}

void Engine::releaseAll(juce::MidiBuffer& midi, int sample, bool allNotesOff) noexcept
{
    for (int channel = 0; channel < 16; ++channel)
    {
        bool any = false;
        auto& notes = sounding[static_cast<std::size_t>(channel)];
        for (int note = 0; note < 128; ++note)
        {
            if (notes[static_cast<std::size_t>(note)] == 0)
                continue;
            notes[static_cast<std::size_t>(note)] = 0;
            any = true;
            addMessage(midi, 0x80 + channel, note, 0, sample);
        }
        if (any && allNotesOff)
            addMessage(midi, 0xB0 + channel, 123, 0, sample);
    }
}

std::uint64_t Engine::newSeed() noexcept
{
    ++seedCounter;
    return static_cast<std::uint64_t>(juce::Time::getHighResolutionTicks()) * seedMultiplier + seedCounter;
}

void Engine::publishPlayhead(double ticks) noexcept
{
    // The views turn the playhead into an int: keep it where that is defined.
    playhead.store(ticks > 0.0 ? std::min(ticks, maxPlayhead) : 0.0);
}

} // namespace rv
