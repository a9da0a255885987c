#include "model/MidiImport.h"

#include "model/NoteMap.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace rv {

namespace {

[[noreturn]] void fail(const char* message)
{
    throw std::runtime_error(message);
}

// A cursor over [begin, end) of the file's bytes that never reads past end.
class Cursor
{
public:
    Cursor(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
        : data(bytes.data()), position(begin), limit(end)
    {
    }

    bool atEnd() const { return position >= limit; }
    std::size_t remaining() const { return limit - position; }
    std::size_t offset() const { return position; }
    std::uint8_t peek() const { return data[position]; }

    std::uint8_t take(const char* error)
    {
        if (atEnd())
            fail(error);
        return data[position++];
    }

    std::uint32_t bigEndian(int count, const char* error)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | take(error);
        return value;
    }

    // At most 4 bytes; the 4th ends the quantity whatever its top bit.
    std::uint32_t varLen(const char* error)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
        {
            const std::uint8_t byte = take(error);
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0)
                break;
        }
        return value;
    }

    void skip(std::size_t count) { position += std::min(count, remaining()); }

    std::vector<std::uint8_t> copy(std::size_t count)
    {
        std::vector<std::uint8_t> out(data + position, data + position + count);
        position += count;
        return out;
    }

private:
    const std::uint8_t* data;
    std::size_t position;
    std::size_t limit;
};

std::vector<MidiFile::Event> readTrack(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
{
    std::vector<MidiFile::Event> events;
    Cursor track(bytes, begin, end);
    int runningStatus = -1;
    std::int64_t tick = 0;
    while (!track.atEnd())
    {
        tick += track.varLen("truncated MIDI track");
        if (track.atEnd())
            break;

        const std::uint8_t lead = track.peek();
        if (lead == 0xF0 || lead == 0xF7)
        {
            track.take("truncated MIDI track");
            const std::uint32_t length = track.varLen("truncated MIDI track");
            // System exclusive data is of no use here; one that runs past the
            // chunk simply ends the track.
            track.skip(length);
            runningStatus = -1;
            continue;
        }
        if (lead == 0xFF)
        {
            track.take("truncated MIDI track");
            const std::uint8_t type = track.take("truncated MIDI track");
            const std::uint32_t length = track.varLen("truncated MIDI track");
            if (length > track.remaining())
                fail("truncated meta event");
            MidiFile::Event event{tick, {0xFF, type}};
            const auto data = track.copy(length);
            event.bytes.insert(event.bytes.end(), data.begin(), data.end());
            events.push_back(std::move(event));
            runningStatus = -1;
            continue;
        }

        std::uint8_t status = 0;
        if (lead >= 0x80)
        {
            status = track.take("truncated MIDI track");
            runningStatus = status;
        }
        else
        {
            // The byte is the first data byte of a message that reuses the last status.
            if (runningStatus < 0)
                fail("running status without a status byte");
            status = static_cast<std::uint8_t>(runningStatus);
        }
        const std::size_t dataBytes = status >= 0xC0 && status <= 0xDF ? 1 : 2;
        if (dataBytes > track.remaining())
            fail("truncated channel event");
        MidiFile::Event event{tick, {status}};
        const auto data = track.copy(dataBytes);
        event.bytes.insert(event.bytes.end(), data.begin(), data.end());
        events.push_back(std::move(event));
    }
    return events;
}

// The file's first time signature that the model accepts, at 4 steps per quarter.
std::optional<TimeSignature> timeSignatureOf(const MidiFile::Event& event)
{
    if (event.bytes.size() < 4 || event.bytes[0] != 0xFF || event.bytes[1] != 0x58)
        return std::nullopt;
    const int power = event.bytes[3];
    if (power > 30)
        return std::nullopt;
    try
    {
        return TimeSignature(event.bytes[2], 1 << power, 4);
    }
    catch (const std::invalid_argument&)
    {
        return std::nullopt;
    }
}

[[noreturn]] void tooLong()
{
    throw std::runtime_error("MIDI file too long");
}

} // namespace

MidiFile parseMidiFile(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < 4)
        fail("truncated MIDI file");
    if (!std::equal(bytes.begin(), bytes.begin() + 4, "MThd"))
        fail("not a MIDI file");

    Cursor header(bytes, 4, bytes.size());
    const std::uint64_t headerLength = header.bigEndian(4, "truncated MIDI file");
    MidiFile file;
    file.format = static_cast<int>(header.bigEndian(2, "truncated MIDI file"));
    const std::uint32_t trackCount = header.bigEndian(2, "truncated MIDI file");
    file.division = static_cast<int>(header.bigEndian(2, "truncated MIDI file"));
    if (file.division == 0 || (file.division & 0x8000) != 0)
        fail("SMPTE time division is not supported");

    std::uint64_t position = 8 + headerLength;
    while (file.tracks.size() < trackCount && position <= bytes.size() && bytes.size() - position >= 8)
    {
        Cursor chunk(bytes, static_cast<std::size_t>(position), bytes.size());
        const std::uint32_t type = chunk.bigEndian(4, "truncated MIDI file");
        const std::uint64_t length = chunk.bigEndian(4, "truncated MIDI file");
        const std::uint64_t begin = position + 8;
        if (length > bytes.size() - begin)
            fail("truncated MIDI file");
        if (type == 0x4D54726B) // "MTrk"; any other chunk is skipped
            file.tracks.push_back(readTrack(bytes, static_cast<std::size_t>(begin),
                                            static_cast<std::size_t>(begin + length)));
        position = begin + length;
    }
    return file;
}

std::map<int, std::string> laneByNote(const DrumMapping& mapping)
{
    std::vector<std::pair<std::string, int>> entries = mapping.notes;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return laneIndex(a.first) < laneIndex(b.first); });
    std::map<int, std::string> lanes;
    for (const auto& [key, note] : entries)
        lanes.emplace(note, key); // the first key with a note keeps it
    return lanes;
}

int MidiImport::ignoredNoteCount() const
{
    int count = 0;
    for (const auto& [note, times] : unmapped)
        count += times;
    return count;
}

MidiImport importMidi(const std::vector<std::uint8_t>& bytes, const DrumMapping& mapping)
{
    const MidiFile file = parseMidiFile(bytes);
    const double scale = static_cast<double>(ticksPerQuarter) / file.division;
    const std::map<int, std::string> lanes = laneByNote(mapping);

    MidiImport import;
    // Every note-on through the map, sorted and merged once at the end: a
    // file may hold as many notes as a song keeps, half a million.
    struct Played
    {
        int tick;
        const std::string* lane;
        int velocity;
    };
    std::vector<Played> played;
    std::int64_t lastTick = 0;
    for (const auto& track : file.tracks)
        for (const MidiFile::Event& event : track)
        {
            // Ticks must stay ticks of the program: a file whose times leave
            // the int range would wrap around, or make a section without end.
            const double scaled = roundHalfEven(static_cast<double>(event.tick) * scale);
            if (!(scaled <= std::numeric_limits<std::int32_t>::max()))
                tooLong();
            const int tick = static_cast<int>(scaled);
            lastTick = std::max<std::int64_t>(lastTick, tick);

            const auto& message = event.bytes;
            // A damaged file may carry a data byte from 128 on: as a note number
            // it names no note, so it is neither played nor reported.
            if (message.size() == 3 && (message[0] & 0xF0) == 0x90 && message[2] > 0 && message[1] < 128)
            {
                auto lane = lanes.find(message[1]);
                if (lane == lanes.end())
                {
                    ++import.unmapped[message[1]];
                    continue;
                }
                // A damaged file may carry a data byte from 128 on.
                played.push_back(Played{tick, &lane->second, std::min<int>(message[2], 127)});
            }
            else if (!import.hasTimeSignature)
            {
                if (auto meter = timeSignatureOf(event))
                {
                    import.timeSignature = *meter;
                    import.hasTimeSignature = true;
                }
            }
        }

    // One event per tick and lane, the loudest, by tick then lane key.
    std::sort(played.begin(), played.end(),
              [](const Played& a, const Played& b) { return a.tick != b.tick ? a.tick < b.tick : *a.lane < *b.lane; });
    for (std::size_t i = 0; i < played.size();)
    {
        int velocity = played[i].velocity;
        std::size_t j = i + 1;
        for (; j < played.size() && played[j].tick == played[i].tick && *played[j].lane == *played[i].lane; ++j)
            velocity = std::max(velocity, played[j].velocity);
        import.events.push_back({played[i].tick, *played[i].lane, velocity});
        i = j;
    }

    std::int64_t length = lastTick;
    if (!import.events.empty())
        length = std::max<std::int64_t>(length, std::int64_t{import.events.back().tick} + 1);
    const std::int64_t longest = std::int64_t{maxSectionBars} * import.timeSignature.ticksPerBar();
    if (length > longest)
        tooLong();
    import.lengthTicks = static_cast<int>(length);
    return import;
}

Pattern eventsToPattern(const std::vector<FrozenEvent>& events, const TimeSignature& meter, int bar)
{
    const int t = meter.ticksPerStep();
    const int s = meter.stepsPerBar();
    const std::int64_t barStart = std::int64_t{bar} * s * t;

    // Only events near the bar can place or extend a hit: one that lies a
    // whole step before its start rounds to a negative step, one a step past
    // its end can neither round into it nor be a stroke of its last step.
    std::vector<const FrozenEvent*> near;
    for (const FrozenEvent& event : events)
    {
        const std::int64_t m = event.tick - barStart;
        if (m >= -t && m < std::int64_t{s} * t + t)
            near.push_back(&event);
    }
    std::stable_sort(near.begin(), near.end(), [](const FrozenEvent* a, const FrozenEvent* b) {
        return a->lane != b->lane ? a->lane < b->lane : a->tick < b->tick;
    });

    struct LaneState
    {
        std::string name;
        std::vector<std::optional<Hit>> steps;
        bool hasLast = false;
        std::int64_t lastTick = 0;
        int lastStep = 0;
    };
    std::vector<LaneState> lanes;

    for (const FrozenEvent* event : near)
    {
        if (lanes.empty() || lanes.back().name != event->lane)
            lanes.push_back({event->lane, std::vector<std::optional<Hit>>(static_cast<std::size_t>(s))});
        LaneState& lane = lanes.back();
        const std::int64_t m = event->tick - barStart;
        const double position = static_cast<double>(m) / t;

        if (lane.hasLast && lane.steps[static_cast<std::size_t>(lane.lastStep)]
            && static_cast<double>(m - lane.lastTick) <= 0.6 * t && position - lane.lastStep > 0.2
            && position - lane.lastStep < 0.9)
        {
            // A second stroke just after a hit: a ratchet, not a new note.
            std::optional<Hit>& cell = lane.steps[static_cast<std::size_t>(lane.lastStep)];
            cell = Hit(cell->velocity, cell->offset, std::min(cell->repeat + 1, 4));
            lane.lastTick = m;
            continue;
        }

        const double nearest = roundHalfEven(position);
        if (nearest < 0 || nearest >= s)
            continue;
        const int w = static_cast<int>(nearest);
        const double offset = quantiseOffset(std::clamp((m - static_cast<double>(w) * t) / t, -0.45, 0.45));
        const int velocity = std::clamp(event->velocity, 1, 127);
        std::optional<Hit>& cell = lane.steps[static_cast<std::size_t>(w)];
        if (!cell || cell->velocity < velocity)
            cell = Hit(velocity, offset);
        lane.hasLast = true;
        lane.lastTick = m;
        lane.lastStep = w;
    }

    std::vector<Lane> result;
    result.reserve(lanes.size());
    for (LaneState& lane : lanes)
        result.push_back({std::move(lane.name), std::move(lane.steps)});
    return Pattern(meter, std::move(result));
}

Section sectionFromImport(const Section& base, const MidiImport& import, TimeSignature& meter)
{
    Section section = base;
    TimeSignature played = meter;
    if (import.hasTimeSignature
        && (import.timeSignature.numerator != meter.numerator || import.timeSignature.denominator != meter.denominator))
    {
        played = TimeSignature(import.timeSignature.numerator, import.timeSignature.denominator, meter.stepsPerQuarter);
        section.meter = MeterPair{played.numerator, played.denominator};
    }

    const std::int64_t barTicks = played.ticksPerBar();
    const std::int64_t bars = std::max<std::int64_t>((std::int64_t{import.lengthTicks} + barTicks - 1) / barTicks, 1);
    if (bars > maxSectionBars)
        tooLong();

    section.frozen = import.events;
    section.bars = static_cast<std::int32_t>(bars);
    section.fill = "none";
    // The caller's meter changes only once the section is made.
    meter = played;
    return section;
}

} // namespace rv
