/*
 * Turns a rendered song into a format-1 Standard MIDI File. renderNotes streams the song's events
 * through the lane table into Notes with lengths. writeMidiFile builds a conductor list of tempo,
 * meter and marker meta events and a drum list of note-off and note-on pairs. midiTrackChunk then
 * sorts each list by tick and order and encodes it with delta times and running status.
 * appendVarLen, metaEvent and toLatin1 are the byte-level helpers both tracks share, and
 * midiExportFileName names per-section exports.
 */
#include "model/MidiWriter.h"

#include "model/NoteMap.h"
#include "model/NoteStream.h"
#include "model/Rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace rv {

namespace {

// Writes the lowest count bytes of value, most significant first; 500000 with count 3 gives 0x07
// 0xA1 0x20.
void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A note-on of velocity 0 would be read as a note-off, and a byte from 128 on
// as a status byte: the velocity that reaches a file is always 1..127.
std::uint8_t velocityByte(int velocity)
{
    return static_cast<std::uint8_t>(std::clamp(velocity, 1, 127));
}

// Microseconds per quarter note, kept inside what three bytes can say and
// never 0. A tempo that is not a number falls back to the file format's
// default of 500000 (120 BPM).
std::uint32_t microsecondsPerQuarter(double bpm)
{
    if (std::isnan(bpm))
        return 500000;
    // 120 BPM gives 500000; a negative tempo gives a negative result, which the next check turns
    // into 1, and a very high tempo that rounds to 0 also becomes 1.
    const double micros = roundHalfEven(60000000.0 / bpm);
    if (!(micros >= 1.0))
        return 1;
    if (micros >= 16777215.0)
        return 0xFFFFFF;
    return static_cast<std::uint32_t>(micros);
}

// The smallest k with 2^k >= denominator.
std::uint8_t denominatorPower(int denominator)
{
    std::uint8_t k = 0;
    // Denominator 4 gives 2 and 8 gives 3; one that is not a power of two rounds up, so 6 gives 3,
    // and 1 or less gives 0. Stopping at 31 keeps the shift inside 64 bits.
    while (k < 31 && (std::int64_t{1} << k) < denominator)
        ++k;
    return k;
}

} // namespace

std::vector<Note> renderNotes(const std::vector<Event>& events, const DrumMapping& mapping)
{
    // Each note's length arrives through the second callback after its start was recorded, and is
    // written to the entry at made.index in notes.
    LaneTable lanes(mapping);
    std::vector<Note> notes;
    streamNotes(
        noteInputs(events, lanes), lanes, false,
        [&](const NoteStart& made) {
            const NoteInput& input = *made.source;
            Note& note = notes.emplace_back();
            note.start = made.start;
            note.note = made.note;
            note.velocity = input.velocity;
            note.lane = lanes.name(input.lane);
            note.chance = input.chance;
            note.drawKey = input.drawKey;
            note.drawn = input.drawn;
        },
        [&](const NoteStart& made, int length) { notes[made.index].length = length; });
    return notes;
}

std::vector<std::uint8_t> writeMidiFile(const RenderedSong& song, const DrumMapping& mapping)
{
    // Channels 1..16 become the low nibble 0..15 of the status byte, so channel 10 makes note-ons
    // 0x99 and note-offs 0x89.
    const std::uint8_t channel = static_cast<std::uint8_t>(std::clamp(mapping.channel, 1, 16) - 1);

    std::vector<SmfEvent> conductor;
    for (const TempoPoint& point : song.tempoChanges())
    {
        std::vector<std::uint8_t> data;
        appendBigEndian(data, microsecondsPerQuarter(point.bpm), 3);
        conductor.push_back({point.tick, 0, metaEvent(0x51, data)});
    }
    for (const MeterChange& change : song.meterChanges())
    {
        // Numerator and power of two of the denominator, then the standard 24 MIDI clocks per
        // click and 8 thirty-seconds per quarter.
        const auto numerator = static_cast<std::uint8_t>(std::clamp(change.numerator, 1, 255));
        conductor.push_back({change.tick,
                             1,
                             {0xFF, 0x58, 0x04, numerator, denominatorPower(change.denominator), 0x18, 0x08}});
    }
    for (const SectionMarker& marker : song.sectionMarkers())
        conductor.push_back({marker.tick, 2, metaEvent(0x06, toLatin1(marker.name))});

    std::vector<SmfEvent> drums;
    std::int64_t endTick = song.lengthTicks;
    for (const Note& note : renderNotes(song.events, mapping))
    {
        const auto pitch = static_cast<std::uint8_t>(note.note);
        // The note-off has order 0, so at a shared tick an earlier note of the same pitch ends
        // before the new one starts rather than cutting it. endTick grows so that the end of the
        // track never comes before the last note-off.
        const std::int64_t off = std::int64_t{note.start} + note.length;
        drums.push_back({off, 0, {static_cast<std::uint8_t>(0x80 + channel), pitch, 0}});
        drums.push_back({note.start, 1, {static_cast<std::uint8_t>(0x90 + channel), pitch, velocityByte(note.velocity)}});
        endTick = std::max(endTick, off);
    }

    // "MThd", header length 6, format 1, two tracks, division 0x01E0 = 480 ticks per quarter.
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    const auto conductorTrack = midiTrackChunk(std::move(conductor), song.name, endTick);
    const auto drumTrack = midiTrackChunk(std::move(drums), "Drums", endTick);
    file.insert(file.end(), conductorTrack.begin(), conductorTrack.end());
    file.insert(file.end(), drumTrack.begin(), drumTrack.end());
    return file;
}

std::string midiExportFileName(const RenderedSong& song, int sectionIndex)
{
    const SectionSpan& span = song.sections.at(static_cast<std::size_t>(sectionIndex));
    char digits[16];
    // The section number is padded to two digits: index 0 gives "01" and index 11 gives "12".
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, sectionIndex + 1);
    std::string number(digits, end);
    if (number.size() < 2)
        number.insert(0, 1, '0');

    std::string name;
    for (const char c : span.name)
    {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 on are kept, so UTF-8 names pass whole. Any other ASCII besides digits,
        // letters and '-' becomes '_', so "Verse 2" gives "Verse_2".
        const bool keep = byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
                          || (byte >= 'a' && byte <= 'z') || byte == '-';
        name.push_back(keep ? c : '_');
    }
    auto [barEnd, barError] = std::to_chars(digits, digits + sizeof digits, span.firstBar + 1);
    return number + "_" + name + "_m" + std::string(digits, barEnd) + ".mid";
}

std::vector<std::uint8_t> midiTrackChunk(std::vector<SmfEvent> events, std::string name, std::int64_t endTick)
{
    // Being stable, the sort keeps events with equal tick and order in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](const SmfEvent& a, const SmfEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    // The leading 0 is the delta time of the track-name event at tick 0.
    std::vector<std::uint8_t> data{0};
    const auto title = metaEvent(0x03, toLatin1(name));
    data.insert(data.end(), title.begin(), title.end());

    std::int64_t previous = 0;
    int runningStatus = -1; // the track name clears it
    for (const SmfEvent& event : events)
    {
        if (event.bytes.empty())
            continue;
        // previous only grows and deltas are clamped at 0, so events at 0, 480, 480 give deltas 0,
        // 480, 0. A negative tick gets delta 0.
        appendVarLen(data, static_cast<std::uint64_t>(std::max<std::int64_t>(event.tick - previous, 0)));
        previous = std::max(previous, event.tick);
        const std::uint8_t status = event.bytes.front();
        // Meta and system events clear running status. A channel message whose status equals the
        // last one drops its status byte, so consecutive note-ons on channel 10 write 0x99 once.
        if (status >= 0xF0)
        {
            runningStatus = -1;
            data.insert(data.end(), event.bytes.begin(), event.bytes.end());
        }
        else if (status == runningStatus)
        {
            data.insert(data.end(), event.bytes.begin() + 1, event.bytes.end());
        }
        else
        {
            runningStatus = status;
            data.insert(data.end(), event.bytes.begin(), event.bytes.end());
        }
    }
    // If the last event lies beyond endTick, the end-of-track comes at delta 0.
    appendVarLen(data, static_cast<std::uint64_t>(std::max<std::int64_t>(endTick - previous, 0)));
    data.insert(data.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
    appendBigEndian(chunk, static_cast<std::uint32_t>(data.size()), 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    return chunk;
}

std::vector<std::uint8_t> metaEvent(int type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{0xFF, static_cast<std::uint8_t>(type)};
    appendVarLen(bytes, data.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

void appendVarLen(std::vector<std::uint8_t>& bytes, std::uint64_t value)
{
    std::uint8_t groups[10];
    int count = 0;
    do
    {
        // The 7-bit groups are gathered least significant first and written in reverse; 10 groups
        // cover 64 bits. 480 gives the groups 0x60 and 0x03, written as 0x83 0x60.
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        bytes.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    bytes.push_back(groups[0]);
}

std::vector<std::uint8_t> toLatin1(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80)
        {
            bytes.push_back(lead);
            continue;
        }
        // Following bytes are taken as they come, without checking them.
        int following = 3;
        std::uint32_t codePoint = lead & 0x07;
        if (lead >= 0xC0 && lead <= 0xDF)
        {
            following = 1;
            codePoint = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            following = 2;
            codePoint = lead & 0x0F;
        }
        for (; following > 0 && i < text.size(); --following)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
        bytes.push_back(codePoint < 256 ? static_cast<std::uint8_t>(codePoint) : '?');
    }
    return bytes;
}

} // namespace rv
