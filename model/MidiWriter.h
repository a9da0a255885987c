#pragma once

#include "model/RenderedSong.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rv {

struct DrumMapping;

// One note made from rendered events: one per tick and MIDI note, with the
// length it rings. Both MIDI files and the player's clips are made of these.
struct Note
{
    int start = 0;  // never negative
    int length = 1; // at least 1
    int note = 0;
    int velocity = 100;
    std::string lane;
    double chance = 1.0;
    std::int64_t drawKey = -1;
    bool drawn = true;

    bool operator==(const Note&) const = default;
};

// One event of a track being written. `order` breaks ties at one tick: in the
// conductor track 0 tempo, 1 time signature, 2 marker; in the drum track
// 0 note-off, 1 note-on. `bytes` is a channel message with its status byte, or
// a meta event from 0xFF on.
struct SmfEvent
{
    std::int64_t tick = 0;
    int order = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const SmfEvent&) const = default;
};

// Keeps the best event per (tick, note) and gives each its length: 48 ticks,
// an open hat 240 ticks cut by the next closed or pedal hat; every note is cut
// by the next onset of its own note and by its end tick. Fails with the note
// map's error for a lane the map has no note for.
std::vector<Note> renderNotes(const std::vector<Event>& events, const DrumMapping& mapping);

// The song as a Standard MIDI File: format 1, 480 ticks per quarter, a
// conductor track named after the song (tempo, meter, section markers) and the
// track "Drums" on the map's channel. Alternatives are never written.
std::vector<std::uint8_t> writeMidiFile(const RenderedSong& song, const DrumMapping& mapping);

// "01_intro_m1.mid": the section's number, its name made safe for a file
// name, and the bar it starts at, counted from 1.
std::string midiExportFileName(const RenderedSong& song, int sectionIndex);

// One "MTrk" chunk: the events sorted stably by (tick, order), written with
// running status after a track-name meta event, ending at endTick or at the
// last event, whichever is later.
std::vector<std::uint8_t> midiTrackChunk(std::vector<SmfEvent> events, std::string name, std::int64_t endTick);

// 0xFF, type, the data's length as a variable-length quantity, the data.
std::vector<std::uint8_t> metaEvent(int type, const std::vector<std::uint8_t>& data);

// Groups of 7 bits, most significant first, the top bit set on all but the last.
void appendVarLen(std::vector<std::uint8_t>& bytes, std::uint64_t value);

// UTF-8 text as Latin-1 bytes; code points from 256 on become '?'.
std::vector<std::uint8_t> toLatin1(const std::string& text);

} // namespace rv
