/*
 * Test helpers that build clip events, clips and host positions for driving the engine, and that
 * turn its output into comparable values. noteOn and noteOff make single ClipEvents. clipOf wraps
 * events in a Clip with one tempo point, and share freezes that clip as a const shared pointer.
 * grooveClip puts these together into a dense drum pattern. hostAt describes the host transport
 * for one block. messagesOf flattens a juce::MidiBuffer into Message values, which operator<<
 * prints when an expectation fails.
 */
#pragma once

// Small clips and host positions for driving rv::Engine block by block.

#include "model/Clip.h"
#include "player/Engine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace rv::test {

// One message that came out of a block.
struct Message
{
    int sample = 0;
    int status = 0;
    int data1 = 0;
    int data2 = 0;

    // Defaulted equality compares sample, status and both data bytes, so an expected list only
    // matches when timing and bytes agree exactly.
    bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Message& m)
{
    // The stream is switched back to decimal after the status, so the data bytes and any later
    // output are not printed in hex.
    return out << "{" << m.sample << ", 0x" << std::hex << m.status << std::dec << ", " << m.data1 << ", " << m.data2
               << "}";
}

inline std::vector<Message> messagesOf(const juce::MidiBuffer& midi)
{
    std::vector<Message> messages;
    // Missing data bytes read as 0, so a one-byte message becomes {sample, status, 0, 0}.
    for (const auto meta : midi)
        messages.push_back({meta.samplePosition, meta.data[0], meta.numBytes > 1 ? meta.data[1] : 0,
                            meta.numBytes > 2 ? meta.data[2] : 0});
    return messages;
}

// Clip messages on MIDI channel 10 (index 9), the drum channel.
inline ClipEvent noteOn(int tick, int note, int velocity = 100, int channel = 9)
{
    ClipEvent event;
    event.tick = tick;
    event.status = static_cast<std::uint8_t>(0x90 + channel);
    event.data1 = static_cast<std::uint8_t>(note);
    event.data2 = static_cast<std::uint8_t>(velocity);
    return event;
}

inline ClipEvent noteOff(int tick, int note, int channel = 9)
{
    ClipEvent event;
    event.tick = tick;
    event.status = static_cast<std::uint8_t>(0x80 + channel);
    event.data1 = static_cast<std::uint8_t>(note);
    event.data2 = 0;
    return event;
}

// At 120 BPM and 48000 Hz one tick lasts exactly 50 samples.
inline Clip clipOf(std::vector<ClipEvent> events, int lengthTicks, bool loop, double bpm = 120.0, int startTick = 0)
{
    Clip clip;
    clip.events = std::move(events);
    clip.lengthTicks = lengthTicks;
    // A single point at tick 0 keeps the tempo constant for the whole clip.
    clip.tempo = {TempoPoint{0, bpm}};
    clip.loop = loop;
    clip.startTick = startTick;
    return clip;
}

inline std::shared_ptr<const Clip> share(Clip clip)
{
    return std::make_shared<const Clip>(std::move(clip));
}

// A busy looping groove: kick, snare and sixteenth hats over `bars` bars of
// 4/4, with chance notes on the offbeat hats.
inline Clip grooveClip(int bars, bool loop, bool liveDraw)
{
    std::vector<ClipEvent> events;
    const int step = 120;
    for (int s = 0; s < bars * 16; ++s)
    {
        const int tick = s * step;
        std::vector<ClipEvent> at;
        // Kick on every fourth step, snare on steps 4 and 12 of each 8-step pair, and a hat on
        // every step, louder on the even ones.
        if (s % 4 == 0)
            at.push_back(noteOn(tick, 36, 110));
        if (s % 8 == 4)
            at.push_back(noteOn(tick, 38, 105));
        ClipEvent hat = noteOn(tick, 42, s % 2 == 0 ? 90 : 60);
        if (s % 2 == 1)
        {
            hat.chance = 0.6;
            // For example, step 17 gives 1*2048 + 256 + 1 = 2305.
            hat.drawKey = static_cast<std::int64_t>(s / 16) * 2048 + 2 * 128 + s % 16;
        }
        at.push_back(hat);
        for (const ClipEvent& on : at)
        {
            // Each note-off falls 60 ticks after its on and carries the same chance and draw key.
            ClipEvent off = noteOff(tick + 60, on.data1);
            off.chance = on.chance;
            off.drawKey = on.drawKey;
            events.push_back(off);
            events.push_back(on);
        }
    }
    // Stable sort by tick; at equal ticks note-offs go before note-ons, and otherwise the
    // insertion order is kept.
    std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return (a.status & 0xF0) == 0x80 && (b.status & 0xF0) == 0x90;
    });
    Clip clip = clipOf(std::move(events), bars * 1920, loop);
    clip.liveDraw = liveDraw;
    return clip;
}

inline juce::AudioPlayHead::PositionInfo hostAt(double ppq, double bpm, bool playing = true)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying(playing);
    info.setPpqPosition(ppq);
    info.setBpm(bpm);
    return info;
}

} // namespace rv::test
