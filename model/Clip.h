#pragma once

#include "model/RenderedSong.h"
#include "model/TimeSignature.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rv {

struct DrumMapping;
class Pattern;

// One MIDI message of a clip, with the draw that decides whether it sounds.
struct ClipEvent
{
    ClipEvent() = default;
    constexpr ClipEvent(int tick, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                        std::int64_t drawKey = -1, double chance = 1.0, bool drawn = true) noexcept
        : tick(tick), status(status), data1(data1), data2(data2), drawn(drawn), drawKey(drawKey), chance(chance)
    {
    }

    // Held in 24 bytes, the flag beside the message's bytes: a long song's
    // clip holds hundreds of thousands of them.
    int tick = 0;               // from the start of the clip
    std::uint8_t status = 0x90; // 0x90 + channel (note-on) or 0x80 + channel (note-off)
    std::uint8_t data1 = 0;     // note
    std::uint8_t data2 = 0;     // velocity; 0 for a note-off
    bool drawn = true;          // false: the render's own draw did not play it
    std::int64_t drawKey = -1;  // -1: the note always plays
    double chance = 1.0;

    bool operator==(const ClipEvent&) const = default;
};
static_assert(sizeof(ClipEvent) == 24);

// What the player plays. Built on the message thread, then shared as
// std::shared_ptr<const Clip> and never changed again. Everything the audio
// thread needs is prepared here: reading a clip allocates nothing.
struct Clip
{
    // Ascending by (tick, note-off before note-on, status, note, velocity,
    // draw key, chance, drawn), so the player walks it with one index and
    // seeks with a binary search by tick.
    std::vector<ClipEvent> events;
    int lengthTicks = 0;
    // The first point lies at tick 0; a played clip has at least one point.
    std::vector<TempoPoint> tempo;
    bool loop = false;
    int channel = 9;        // from 0: the note map's channel - 1
    int startTick = 0;      // tick of the song at the clip's tick 0
    bool liveDraw = false;  // every pass draws the chances anew
    bool fixedDraw = false; // the first pass plays the render's draw, later ones draw from drawSeed
    std::uint64_t drawSeed = 0;

    // Conversions through the tempo map, exact inverses of each other up to
    // rounding. Audio thread: read only, no allocation. An empty map counts
    // as 120 BPM.
    double ticksToSeconds(double ticks) const noexcept;
    double secondsToTicks(double seconds) const noexcept;

    bool operator==(const Clip&) const = default;
};

// The looping clip of one pattern over Pattern::loopBars bars, at one tempo.
// Swing runs from 0 to 1.
Clip buildPatternClip(const Pattern& pattern, const DrumMapping& mapping, double bpm, double swing);

// The clip of the ticks [from, to) of a rendered song. With liveDraw or
// fixedDraw the render's alternatives are merged in, marked as not drawn.
Clip buildSongClip(const RenderedSong& song, const DrumMapping& mapping, int from, int to, bool loop, bool liveDraw,
                   bool fixedDraw);

// Drum events as sorted note-on and note-off messages; notes starting at or
// after length are dropped, the others end at length at the latest.
std::vector<ClipEvent> buildClipEvents(const std::vector<Event>& events, const DrumMapping& mapping, int length);

// The swing delay of a step: odd steps under an even grid, a third of a step
// at full swing.
int swingTicks(const TimeSignature& meter, int step, double swing);

// The ticks to play to hear a section's end fill: from the bar before the one
// the fill starts in to half a bar past the section's end. Empty when the
// section has no fill.
std::optional<std::pair<int, int>> fillPlayRange(const RenderedSong& song, int sectionIndex);

} // namespace rv
