#include "model/MidiImport.h"

#include "model/MidiWriter.h"
#include "model/RenderedSongFixtures.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace rv {
namespace {

using rv::test::expectThrow;
using test::gmMapping;
using Bytes = std::vector<std::uint8_t>;

Bytes chunk(const std::string& type, const Bytes& data)
{
    Bytes out(type.begin(), type.end());
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<std::uint8_t>(size >> shift));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A file of the given track data, announcing as many tracks as given unless told otherwise.
Bytes smf(const std::vector<Bytes>& tracks, int division = 480, int announced = -1)
{
    const int count = announced < 0 ? static_cast<int>(tracks.size()) : announced;
    Bytes out = chunk("MThd", {0, 1, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count),
                               static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)});
    for (const Bytes& track : tracks)
    {
        const Bytes c = chunk("MTrk", track);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

std::string errorOf(const Bytes& bytes)
{
    try
    {
        parseMidiFile(bytes);
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

std::string importErrorOf(const Bytes& bytes)
{
    try
    {
        importMidi(bytes, gmMapping());
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

const Bytes endOfTrack{0x00, 0xFF, 0x2F, 0x00};

// Every damaged file must fail with its own clear message, never read past
// the end of the data.
TEST(MidiImport, MalformedFilesFailWithTheirMessage)
{
    struct Case
    {
        std::string what;
        Bytes bytes;
        std::string error;
    };
    const Bytes header = smf({});
    const std::vector<Case> cases{
        {"empty", {}, "truncated MIDI file"},
        {"three bytes", {'M', 'T', 'h'}, "truncated MIDI file"},
        {"other format", {'R', 'I', 'F', 'F', 0, 0, 0, 4}, "not a MIDI file"},
        {"header ends in the length", {'M', 'T', 'h', 'd', 0, 0}, "truncated MIDI file"},
        {"header ends in the division", Bytes(header.begin(), header.begin() + 13), "truncated MIDI file"},
        {"division 0", smf({endOfTrack}, 0), "SMPTE time division is not supported"},
        {"SMPTE division", smf({endOfTrack}, 0xE728), "SMPTE time division is not supported"},
        {"chunk longer than the file",
         [] {
             Bytes b = smf({endOfTrack});
             b.resize(b.size() - 1);
             return b;
         }(),
         "truncated MIDI file"},
        {"delta runs off the track", smf({{0x00, 0x90, 0x24, 0x64, 0x81}}), "truncated MIDI track"},
        {"meta without its type", smf({{0x00, 0xFF}}), "truncated MIDI track"},
        {"meta without its length", smf({{0x00, 0xFF, 0x51}}), "truncated MIDI track"},
        {"meta length cut short", smf({{0x00, 0xFF, 0x51, 0x81}}), "truncated MIDI track"},
        {"meta data runs off the track", smf({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1}}), "truncated meta event"},
        {"sysex without its length", smf({{0x00, 0xF0}}), "truncated MIDI track"},
        {"note-on cut short", smf({{0x00, 0x90, 0x24}}), "truncated channel event"},
        {"program change cut short", smf({{0x00, 0xC0}}), "truncated channel event"},
        {"running status at the start", smf({{0x00, 0x24, 0x64}}), "running status without a status byte"},
        {"running status after a meta", smf({{0x00, 0x90, 0x24, 0x64, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x24, 0x00}}),
         "running status without a status byte"},
        {"running status after a sysex", smf({{0x00, 0x90, 0x24, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x24, 0x00}}),
         "running status without a status byte"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.bytes), c.error) << c.what;
}

// The reader keeps what a well-formed file says: absolute ticks, status
// bytes restored under running status, unknown chunks skipped, fewer tracks
// than announced accepted.
TEST(MidiImport, ParsesTracksEventsAndChunks)
{
    Bytes file = smf({{0x00, 0x90, 0x24, 0x64, 0x10, 0x26, 0x50, 0x81, 0x00, 0xFF, 0x06, 0x02,
                       'h',  'i',  0x00, 0xC9, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0x2A, 0x7F}},
                     96, 3);
    const Bytes unknown = chunk("XFIH", {1, 2, 3});
    file.insert(file.begin() + 14, unknown.begin(), unknown.end());
    const Bytes second = chunk("MTrk", endOfTrack);
    file.insert(file.end(), second.begin(), second.end());

    const MidiFile parsed = parseMidiFile(file);
    EXPECT_EQ(parsed.format, 1);
    EXPECT_EQ(parsed.division, 96);
    ASSERT_EQ(parsed.tracks.size(), 2u);
    const std::int64_t longDelta = 0x0FFFFFFF; // a 4th byte ends the quantity whatever its top bit
    EXPECT_EQ(parsed.tracks[0], (std::vector<MidiFile::Event>{{0, {0x90, 0x24, 0x64}},
                                                              {16, {0x90, 0x26, 0x50}},
                                                              {144, {0xFF, 0x06, 'h', 'i'}},
                                                              {144, {0xC9, 0x05}},
                                                              {144 + longDelta, {0x99, 0x2A, 0x7F}}}));
    EXPECT_EQ(parsed.tracks[1], (std::vector<MidiFile::Event>{{0, {0xFF, 0x2F}}}));
}

// Notes come in through the map at 480 ticks per quarter: the loudest per
// tick and lane, on any channel; silent note-ons and unknown notes are left
// out, the unknown ones counted.
TEST(MidiImport, ImportsNotesThroughTheMap)
{
    const Bytes file = smf({{0x00, 0x99, 0x24, 0x40, // kick at 0
                             0x00, 0x90, 0x24, 0x60, // louder kick at 0, another channel
                             0x00, 0x24, 0x20,       // softer one under running status
                             0x18, 0x9F, 0x26, 0x50, // snare at 24 of 96 = 120
                             0x00, 0x9F, 0x2A, 0x00, // velocity 0: not a note
                             0x00, 0x99, 0x7F, 0x10, // unmapped note 127
                             0x00, 0x99, 0x7F, 0x10, 0x00, 0x99, 0x15, 0x10, 0x00, 0x89, 0x15, 0x00}},
                           96);
    const MidiImport import = importMidi(file, gmMapping());
    EXPECT_EQ(import.events, (std::vector<FrozenEvent>{{0, "kick", 0x60}, {120, "snare", 0x50}}));
    EXPECT_EQ(import.unmapped, (std::map<int, int>{{0x15, 1}, {0x7F, 2}}));
    EXPECT_EQ(import.ignoredNoteCount(), 3);
    EXPECT_FALSE(import.hasTimeSignature);
    EXPECT_EQ(import.lengthTicks, 121);
}

// A damaged file's note byte from 128 on names no note: reporting it as an
// ignored note ("246") sent users looking for a drum their map lacks.
TEST(MidiImport, NoteBytesAbove127AreNeitherPlayedNorReported)
{
    const Bytes file = smf({{0x00, 0x99, 0xF6, 0x40,    // note byte 246
                             0x00, 0x99, 0xA4, 0x40,    // 0x24 with the high bit set: no kick either
                             0x00, 0x99, 0x24, 0x40,    // a real kick
                             0x00, 0x99, 0x7F, 0x10}}); // a real unmapped note
    const MidiImport import = importMidi(file, gmMapping());
    EXPECT_EQ(import.events, (std::vector<FrozenEvent>{{0, "kick", 0x40}}));
    EXPECT_EQ(import.unmapped, (std::map<int, int>{{0x7F, 1}}));
    EXPECT_EQ(import.ignoredNoteCount(), 1);
}

// The length covers the last event of any kind, and at least one tick past
// the last note; the first time signature the model accepts is taken.
TEST(MidiImport, LengthAndTimeSignature)
{
    struct Case
    {
        std::string what;
        Bytes track;
        int length;
        std::optional<TimeSignature> meter;
    };
    const Bytes note{0x8E, 0x6C, 0x99, 0x24, 0x64}; // delta 1900
    auto plus = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases{
        {"end of track after the note", plus(note, {0x8F, 0x14, 0xFF, 0x2F, 0x00}), 3840, std::nullopt},
        {"end of track at the note", plus(note, {0x00, 0xFF, 0x2F, 0x00}), 1901, std::nullopt},
        {"5/4", plus({0x00, 0xFF, 0x58, 0x04, 0x05, 0x02, 0x18, 0x08}, note), 1901, TimeSignature(5, 4, 4)},
        {"invalid 0/4 skipped, 6/8 taken",
         plus({0x00, 0xFF, 0x58, 0x02, 0x00, 0x02, 0x00, 0xFF, 0x58, 0x02, 0x06, 0x03, 0x00, 0xFF, 0x58, 0x02, 0x03,
               0x02},
              note),
         1901, TimeSignature(6, 8, 4)},
        {"denominator power out of range", plus({0x00, 0xFF, 0x58, 0x02, 0x04, 0xFF}, note), 1901, std::nullopt},
        {"too short to be read", plus({0x00, 0xFF, 0x58, 0x01, 0x04}, note), 1901, std::nullopt},
    };
    for (const Case& c : cases)
    {
        const MidiImport import = importMidi(smf({c.track}), gmMapping());
        EXPECT_EQ(import.lengthTicks, c.length) << c.what;
        EXPECT_EQ(import.hasTimeSignature, c.meter.has_value()) << c.what;
        if (c.meter)
        {
            EXPECT_EQ(import.timeSignature, *c.meter) << c.what;
        }
    }
}

// Huge delta times must not wrap around the tick range or become a section
// so long that rendering never ends.
TEST(MidiImport, RefusesFilesTooLongForASection)
{
    const Bytes longDelta{0xFF, 0xFF, 0xFF, 0x7F};
    auto noteAfter = [&](int repeats) {
        Bytes track;
        for (int i = 0; i < repeats; ++i)
            track.insert(track.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
        track.insert(track.end(), {0x00, 0x99, 0x24, 0x64});
        return track;
    };
    EXPECT_EQ(importErrorOf(smf({noteAfter(1)}, 1)), "MIDI file too long");    // beyond the int range
    EXPECT_EQ(importErrorOf(smf({noteAfter(40)}, 480)), "MIDI file too long"); // int64 ticks, still too long
    EXPECT_EQ(importErrorOf(smf({noteAfter(1)}, 480)), "MIDI file too long");  // 139810 bars of 4/4
    // 10000 bars of 4/4 fit; one tick more does not.
    const int lastFitting = 10000 * 1920 - 1;
    auto noteAt = [](int tick) {
        Bytes track;
        appendVarLen(track, static_cast<std::uint64_t>(tick));
        track.insert(track.end(), {0x99, 0x24, 0x64});
        return track;
    };
    EXPECT_EQ(importErrorOf(smf({noteAt(lastFitting)})), "");
    EXPECT_EQ(importErrorOf(smf({noteAt(lastFitting + 1)})), "MIDI file too long");

    // A meter with shorter bars than the file's makes the section too long;
    // the caller's meter stays as it was.
    MidiImport import = importMidi(smf({noteAt(lastFitting)}), gmMapping());
    TimeSignature meter(2, 4, 4);
    expectThrow<std::runtime_error>([&] { sectionFromImport(Section{}, import, meter); }, "MIDI file too long");
    EXPECT_EQ(meter, TimeSignature(2, 4, 4));
}

// A frozen section takes the file's notes, enough bars to hold them, and the
// file's meter when it differs from the song's.
TEST(MidiImport, SectionFromImport)
{
    Section base;
    base.name = "verse";
    base.bars = 8;
    base.fill = "large";
    base.energy = 0.7;

    struct Case
    {
        std::string what;
        std::optional<TimeSignature> fileMeter;
        int lengthTicks;
        TimeSignature songMeter;
        int bars;
        std::optional<MeterPair> sectionMeter;
        TimeSignature meterAfter;
    };
    const std::vector<Case> cases{
        {"4 bars and a tick", std::nullopt, 4 * 1920 + 1, {4, 4, 4}, 5, std::nullopt, {4, 4, 4}},
        {"empty file", std::nullopt, 0, {4, 4, 4}, 1, std::nullopt, {4, 4, 4}},
        {"5/4 file in a 4/4 song at 8 steps", TimeSignature(5, 4, 4), 2 * 2400, {4, 4, 8}, 2, MeterPair{5, 4}, {5, 4, 8}},
        {"same meter", TimeSignature(4, 4, 4), 1920, {4, 4, 6}, 1, std::nullopt, {4, 4, 6}},
    };
    for (const Case& c : cases)
    {
        MidiImport import;
        import.events = {{0, "kick", 100}, { 480, "snare", 90 }};
        import.lengthTicks = c.lengthTicks;
        import.hasTimeSignature = c.fileMeter.has_value();
        if (c.fileMeter)
            import.timeSignature = *c.fileMeter;
        TimeSignature meter = c.songMeter;

        const Section section = sectionFromImport(base, import, meter);
        EXPECT_EQ(section.bars, c.bars) << c.what;
        EXPECT_EQ(section.meter, c.sectionMeter) << c.what;
        EXPECT_EQ(meter, c.meterAfter) << c.what;
        EXPECT_EQ(section.frozen, import.events) << c.what;
        EXPECT_EQ(section.fill, "none") << c.what;
        EXPECT_EQ(section.name, "verse");
        EXPECT_EQ(section.energy, 0.7);
    }
}

// Notes of one bar become steps with offsets; a quick second note of a lane
// is one more stroke of the hit before it, up to 4.
TEST(MidiImport, EventsToPatternPlacesStepsOffsetsAndStrokes)
{
    struct Cell
    {
        int step;
        int velocity;
        double offset;
        int repeat;
    };
    struct Case
    {
        std::string what;
        std::vector<FrozenEvent> events;
        int bar;
        std::vector<Cell> snare;
    };
    const std::vector<Case> cases{
        {"60 ticks apart: a stroke", {{0, "snare", 100}, {60, "snare", 90}}, 0, {{0, 100, 0.0, 2}}},
        {"70 ticks apart: a stroke", {{0, "snare", 100}, {70, "snare", 90}}, 0, {{0, 100, 0.0, 2}}},
        {"80 ticks apart: two hits", {{0, "snare", 100}, {80, "snare", 90}}, 0, {{0, 100, 0.0, 1}, {1, 90, -0.3333, 1}}},
        {"20 ticks apart: the louder", {{0, "snare", 80}, {20, "snare", 95}}, 0, {{0, 95, 0.1667, 1}}},
        {"late note", {{50, "snare", 100}}, 0, {{0, 100, 0.4167, 1}}},
        {"early note clamped", {{61, "snare", 100}}, 0, {{1, 100, -0.45, 1}}},
        {"four strokes at most",
         {{0, "snare", 100}, {30, "snare", 1}, {60, "snare", 1}, {90, "snare", 1}, {100, "snare", 1}},
         0,
         {{0, 100, 0.0, 4}}},
        {"second bar", {{1920 + 240, "snare", 100}, {100, "snare", 50}, {3840, "snare", 70}}, 1, {{2, 100, 0.0, 1}}},
        {"just before the bar lands on its first step", {{1920 - 60, "snare", 100}}, 1, {{0, 100, -0.45, 1}}},
        {"unsorted input, velocity clamped",
         {{480, "snare", 300}, {0, "snare", 0}},
         0,
         {{0, 1, 0.0, 1}, {4, 127, 0.0, 1}}},
    };
    const TimeSignature meter(4, 4, 4);
    for (const Case& c : cases)
    {
        const Pattern pattern = eventsToPattern(c.events, meter, c.bar);
        std::vector<std::tuple<int, int, double, int>> made;
        for (const PlacedHit& placed : pattern.hits())
        {
            EXPECT_EQ(placed.lane, "snare");
            EXPECT_EQ(placed.hit.chance, 1.0);
            EXPECT_TRUE(placed.hit.levels.empty());
            made.emplace_back(placed.step, placed.hit.velocity, placed.hit.offset, placed.hit.repeat);
        }
        std::vector<std::tuple<int, int, double, int>> expected;
        for (const Cell& cell : c.snare)
            expected.emplace_back(cell.step, cell.velocity, cell.offset, cell.repeat);
        EXPECT_EQ(made, expected) << c.what;
    }

    const Pattern mixed = eventsToPattern({{0, "snare", 90}, {0, "kick", 100}, {240, "cowbell", 80}}, meter, 0);
    EXPECT_EQ(mixed.laneNames(), (std::vector<std::string>{"kick", "snare", "cowbell"}));
}

// A note shared by several keys belongs to the first in lane order; keys of
// an instrument's own layout still count.
TEST(MidiImport, LaneByNoteFollowsLaneOrder)
{
    DrumMapping map;
    map.notes = {{"accent", 38}, {"rim", 40}, {"snare", 40}, {"kick", 36}, {"perc1", 57}, {"perc2", 57}};
    EXPECT_EQ(laneByNote(map), (std::map<int, std::string>{{36, "kick"}, {38, "accent"}, {40, "snare"}, {57, "perc1"}}));
}

// Damaged files of every shape must be refused or read, never read out of
// bounds or hang (this test runs under the sanitizers too).
TEST(MidiImport, DamagedFilesNeverReadOutOfBounds)
{
    RenderedSong song = test::songOf({{"intro", 2}, {"verse", 1, 7, 8}});
    for (int i = 0; i < 30; ++i)
        song.events.push_back(test::eventAt(i * 113, i % 2 ? "snare" : "hat_open", 30 + i));
    const Bytes valid = writeMidiFile(song, gmMapping());

    auto survives = [](const Bytes& bytes) {
        try
        {
            importMidi(bytes, gmMapping());
        }
        catch (const std::runtime_error&)
        {
        }
    };

    for (std::size_t size = 0; size <= valid.size(); ++size)
        survives(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size)));

    struct Corruption
    {
        std::size_t at;
        std::uint8_t value;
    };
    const std::vector<Corruption> corruptions{
        {7, 0x00},  {7, 0xFF},  {4, 0xFF},  {10, 0xFF}, {11, 0xFF}, {12, 0x80}, {13, 0x00},
        {18, 0xFF}, {19, 0xFF}, {20, 0x00}, {21, 0xFF}, {22, 0xFF}, {23, 0xFF}, {24, 0xFF},
        {26, 0x7F}, {30, 0x81}, {40, 0xF0}, {44, 0xFF}, {50, 0x24},
    };
    for (const Corruption& c : corruptions)
    {
        Bytes bytes = valid;
        bytes[c.at] = c.value;
        survives(bytes);
    }

    std::mt19937 random(12345);
    for (int round = 0; round < 4000; ++round)
    {
        Bytes bytes = valid;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i)
        {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4)
            {
            case 0: bytes[at] = static_cast<std::uint8_t>(random()); break;
            case 1: bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
            case 2: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
                break;
            }
            if (bytes.empty())
                break;
        }
        if (random() % 3 == 0 && !bytes.empty())
            bytes.resize(random() % bytes.size());
        survives(bytes);
    }
}

} // namespace
} // namespace rv
