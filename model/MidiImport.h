#pragma once

#include "model/Pattern.h"
#include "model/Song.h"
#include "model/TimeSignature.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rv {

struct DrumMapping;

// A parsed Standard MIDI File.
struct MidiFile
{
    struct Event
    {
        std::int64_t tick = 0; // absolute, in the file's ticks
        // A channel message with its status byte (also where the file used
        // running status), or 0xFF, the meta type and the meta data.
        std::vector<std::uint8_t> bytes;

        bool operator==(const Event&) const = default;
    };

    int format = 1;
    int division = 480;                     // ticks per quarter note
    std::vector<std::vector<Event>> tracks; // one per "MTrk" chunk, in file order

    bool operator==(const MidiFile&) const = default;
};

// The drum events of a MIDI file, at 480 ticks per quarter.
struct MidiImport
{
    std::vector<FrozenEvent> events; // one per tick and lane, by tick then lane key
    int lengthTicks = 0;
    TimeSignature timeSignature; // the first valid one in the file, 4 steps per quarter
    bool hasTimeSignature = false;
    std::map<int, int> unmapped; // note (0..127) -> note-ons without a lane in the map

    // The number of note-ons that were left out for want of a lane.
    int ignoredNoteCount() const;

    bool operator==(const MidiImport&) const = default;
};

// Reads a Standard MIDI File. A damaged file fails with std::runtime_error:
// "not a MIDI file", "truncated MIDI file", "truncated MIDI track", "truncated
// meta event", "truncated channel event", "running status without a status
// byte", "SMPTE time division is not supported". Reads never pass the end of
// the data.
MidiFile parseMidiFile(const std::vector<std::uint8_t>& bytes);

// Note -> lane key: a note shared by several keys goes to the one first in
// lane order (keys outside the 13 lanes last, in the map's order).
std::map<int, std::string> laneByNote(const DrumMapping& mapping);

// The note-ons of every track and channel as drum events through the map:
// the loudest per tick and lane. A note-on whose note byte is 128 or more (a
// damaged file) is left out. Besides the reader's errors, a file whose
// ticks do not fit the program's tick range, or that would make a section
// longer than maxSectionBars bars, fails with "MIDI file too long".
MidiImport importMidi(const std::vector<std::uint8_t>& bytes, const DrumMapping& mapping);

// The pattern of bar `bar` (from 0) of the events in that meter: each event on
// its nearest step with the rest as offset; a second event of a lane just
// after a hit becomes one more stroke of it.
Pattern eventsToPattern(const std::vector<FrozenEvent>& events, const TimeSignature& meter, int bar);

// A copy of base frozen with the import's notes, long enough to hold them.
// When the file brings another meter, meter becomes it (keeping its steps per
// quarter) and the section gets it as its own. Fails with "MIDI file too long"
// beyond maxSectionBars bars.
Section sectionFromImport(const Section& base, const MidiImport& import, TimeSignature& meter);

} // namespace rv
