#include "model/MidiWriter.h"

#include "model/MidiImport.h"
#include "model/RenderedSongFixtures.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace rv {
namespace {

using rv::test::expectThrow;
using test::eventAt;
using test::gmMapping;
using test::songOf;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The (absolute tick, bytes) of every event of one track of a written file.
std::vector<MidiFile::Event> trackOf(const Bytes& file, std::size_t track)
{
    return parseMidiFile(file).tracks.at(track);
}

std::vector<Bytes> metasOfType(const Bytes& file, std::uint8_t type)
{
    std::vector<Bytes> found;
    for (const auto& event : trackOf(file, 0))
        if (event.bytes.size() >= 2 && event.bytes[0] == 0xFF && event.bytes[1] == type)
            found.emplace_back(event.bytes.begin() + 2, event.bytes.end());
    return found;
}

// A DAW reads the file byte by byte: the smallest song must come out exactly
// as the format says (header, conductor track, drum track, running status).
TEST(MidiWriter, OneBarOneKickIsWrittenByteForByte)
{
    RenderedSong song = songOf({{"intro", 1}});
    song.events = {eventAt(0, "kick", 100)};

    const Bytes expected{// header: format 1, two tracks, 480 ticks per quarter
                         0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x01, 0xE0,
                         // conductor track
                         0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x25, 0x00, 0xFF, 0x03, 0x04, 's', 'o', 'n', 'g',
                         0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00,
                         0xFF, 0x06, 0x05, 'i', 'n', 't', 'r', 'o', 0x8F, 0x00, 0xFF, 0x2F, 0x00,
                         // drum track
                         0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x16, 0x00, 0xFF, 0x03, 0x05, 'D', 'r', 'u', 'm',
                         's', 0x00, 0x99, 0x24, 0x64, 0x30, 0x89, 0x24, 0x00, 0x8E, 0x50, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(writeMidiFile(song, gmMapping()), expected);
}

// Messages that share a status byte must use running status, and any meta
// event or new status must write the status again.
TEST(MidiWriter, DrumTrackUsesRunningStatus)
{
    const std::vector<SmfEvent> events{{48, 0, {0x89, 0x24, 0x00}},      {0, 1, {0x99, 0x24, 0x64}},
                                       {0, 1, {0x99, 0x26, 0x50}},       {48, 0, {0x89, 0x26, 0x00}},
                                       {60, 0, {0xFF, 0x06, 0x01, 'x'}}, {60, 1, {0x99, 0x2A, 0x40}}};
    const Bytes data{0x00, 0xFF, 0x03, 0x01, 'd',  0x00, 0x99, 0x24,
                     0x64, 0x00, 0x26, 0x50,                          // second note-on without its status
                     0x30, 0x89, 0x24, 0x00, 0x00, 0x26, 0x00,        // note-offs: new status once
                     0x0C, 0xFF, 0x06, 0x01, 'x',                     // meta clears running status
                     0x00, 0x99, 0x2A, 0x40, 0x00, 0xFF, 0x2F, 0x00}; // end tick before the last event: delta 0
    Bytes chunk{'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(data.size())};
    chunk.insert(chunk.end(), data.begin(), data.end());
    EXPECT_EQ(midiTrackChunk(events, "d", 10), chunk);
}

// Tempo, meter and marker meta events carry exactly the values a DAW reads;
// an absurd tempo must stay inside the three bytes and never be 0.
TEST(MidiWriter, ConductorMetaEvents)
{
    struct Case
    {
        double bpm;
        Bytes tempo;
    };
    const std::vector<Case> cases{
        {120.0, {0x07, 0xA1, 0x20}}, {90.0, {0x0A, 0x2C, 0x2B}}, // 666666.67 rounds to 666667
        {1.0, {0xFF, 0xFF, 0xFF}},   {0.0, {0xFF, 0xFF, 0xFF}},          {-5.0, {0x00, 0x00, 0x01}},
        {1e9, {0x00, 0x00, 0x01}},   {std::nan(""), {0x07, 0xA1, 0x20}},
    };
    for (const Case& c : cases)
    {
        const Bytes file = writeMidiFile(songOf({{"a", 1, 4, 4, 4, c.bpm}}), gmMapping());
        EXPECT_EQ(metasOfType(file, 0x51), std::vector<Bytes>{c.tempo}) << c.bpm;
    }

    const RenderedSong song = songOf({{"intro", 1}, {"Café", 1, 7, 8}, {"Дом", 1, 1, 1, 4}, {"x", 1, 3, 32, 8}});
    EXPECT_EQ(metasOfType(writeMidiFile(song, gmMapping()), 0x58),
              (std::vector<Bytes>{{4, 2, 0x18, 8}, {7, 3, 0x18, 8}, {1, 0, 0x18, 8}, {3, 5, 0x18, 8}}));
    EXPECT_EQ(metasOfType(writeMidiFile(song, gmMapping()), 0x06),
              (std::vector<Bytes>{bytesOf("intro"), {'C', 'a', 'f', 0xE9}, bytesOf("???"), bytesOf("x")}));
}

// One note per tick and pitch, the best event wins, and every note rings
// only until it is cut: by its own next onset, by a closing hi-hat, or by
// its end tick.
TEST(MidiWriter, RenderNotesKeepTheBestEventAndCutLengths)
{
    auto with = [](Event event, auto change) {
        change(event);
        return event;
    };
    struct Case
    {
        std::string what;
        std::vector<Event> events;
        std::vector<std::tuple<int, int, int>> notes; // start, length, velocity
    };
    const std::vector<Case> cases{
        {"drawn beats not drawn",
         {with(eventAt(0, "kick", 100), [](Event& e) { e.drawn = false; }), eventAt(0, "kick", 60)},
         {{0, 48, 60}}},
        {"higher chance wins",
         {with(eventAt(0, "kick", 100), [](Event& e) { e.chance = 0.5; }), eventAt(0, "kick", 60)},
         {{0, 48, 60}}},
        {"louder wins at equal chance", {eventAt(0, "kick", 60), eventAt(0, "kick", 61)}, {{0, 48, 61}}},
        {"open hat cut by a closed hat",
         {eventAt(0, "hat_open", 90), eventAt(120, "hat_closed", 80)},
         {{0, 120, 90}, {120, 48, 80}}},
        {"open hat cut by a pedal hat",
         {eventAt(0, "hat_open", 90), eventAt(200, "hat_pedal", 80)},
         {{0, 200, 90}, {200, 48, 80}}},
        {"open hat alone", {eventAt(0, "hat_open", 90)}, {{0, 240, 90}}},
        {"closed hat at the same tick does not cut",
         {eventAt(0, "hat_closed", 80), eventAt(0, "hat_open", 90)},
         {{0, 48, 80}, {0, 240, 90}}},
        {"repeat cuts", {eventAt(0, "kick", 100), eventAt(30, "kick", 90)}, {{0, 30, 100}, {30, 48, 90}}},
        {"end tick cuts", {with(eventAt(0, "snare", 100), [](Event& e) { e.endTick = 10; })}, {{0, 10, 100}}},
        {"end tick before start", {with(eventAt(50, "snare", 100), [](Event& e) { e.endTick = 40; })}, {{50, 1, 100}}},
        {"negative tick starts at 0", {eventAt(-20, "snare", 100)}, {{0, 48, 100}}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::tuple<int, int, int>> made;
        for (const Note& note : renderNotes(c.events, gmMapping()))
            made.emplace_back(note.start, note.length, note.velocity);
        EXPECT_EQ(made, c.notes) << c.what;
    }

    Event first = eventAt(0, "kick", 60);
    first.drawKey = 1;
    const auto tie = renderNotes({first, eventAt(0, "kick", 60)}, gmMapping());
    ASSERT_EQ(tie.size(), 1u);
    EXPECT_EQ(tie[0].drawKey, 1) << "on a full tie the first event stays";
}

// A note that rings past the song moves the end of both tracks; a frozen
// velocity of 0 or above 127 must still be a valid note-on.
TEST(MidiWriter, EndOfTracksAndVelocityBytes)
{
    RenderedSong song = songOf({{"a", 1}});
    song.events = {eventAt(1900, "kick", 0), eventAt(1910, "snare", 300)};
    const Bytes file = writeMidiFile(song, gmMapping());

    for (std::size_t track : {0u, 1u})
    {
        const auto events = trackOf(file, track);
        EXPECT_EQ(events.back().bytes, (Bytes{0xFF, 0x2F}));
        EXPECT_EQ(events.back().tick, 1958) << track;
    }
    std::vector<int> velocities;
    for (const auto& event : trackOf(file, 1))
        if (event.bytes[0] == 0x99)
            velocities.push_back(event.bytes[2]);
    EXPECT_EQ(velocities, (std::vector<int>{1, 127}));
}

// A song that uses a lane the map lacks must fail as a whole, with the map's
// message, instead of writing a file with notes missing.
TEST(MidiWriter, MissingLaneFailsTheWholeExport)
{
    RenderedSong song = songOf({{"a", 1}});
    song.events = {eventAt(0, "kick", 100), eventAt(0, "cowbell", 100)};
    expectThrow<std::out_of_range>([&] { writeMidiFile(song, gmMapping()); },
                                   "mapping 'gm' has no note for lane 'cowbell'");
    // The first missing lane as the events are given names the failure, also
    // when a later one plays earlier.
    song.events = {eventAt(960, "cowbell", 100), eventAt(0, "gong", 100)};
    expectThrow<std::out_of_range>([&] { writeMidiFile(song, gmMapping()); },
                                   "mapping 'gm' has no note for lane 'cowbell'");
}

// The building blocks: variable-length quantities and Latin-1 text.
TEST(MidiWriter, VarLenAndLatin1)
{
    const std::vector<std::pair<std::uint64_t, Bytes>> quantities{{0, {0x00}},
                                                                  {127, {0x7F}},
                                                                  {128, {0x81, 0x00}},
                                                                  {1872, {0x8E, 0x50}},
                                                                  {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const auto& [value, expected] : quantities)
    {
        Bytes out{0xAA}; // appends to what is there
        appendVarLen(out, value);
        Bytes whole{0xAA};
        whole.insert(whole.end(), expected.begin(), expected.end());
        EXPECT_EQ(out, whole) << value;
    }

    const std::vector<std::pair<std::string, Bytes>> texts{
        {"Café", {'C', 'a', 'f', 0xE9}},
        {"Дом", bytesOf("???")},
        {"a\xF0\x9F\x98\x80z", bytesOf("a?z")}, // four-byte sequence
        {"\x80"
         "abc",
         bytesOf("?")},         // a stray continuation byte leads a 4-byte sequence
        {"x\xC3", {'x', 0x03}}, // a sequence cut short by the end of the text
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(toLatin1(text), expected) << text;

    EXPECT_EQ(metaEvent(0x03, bytesOf("ab")), (Bytes{0xFF, 0x03, 0x02, 'a', 'b'}));
}

// Exported section files are named so that they sort in song order and are
// safe on every file system.
TEST(MidiWriter, ExportFileNames)
{
    std::vector<test::SectionSpec> specs;
    for (int i = 0; i < 5; ++i)
        specs.push_back({"x", 2});
    specs.push_back({"verse 2", 1});
    specs.push_back({"Café/ä:b-c", 1});
    const RenderedSong song = songOf(specs);
    EXPECT_EQ(midiExportFileName(song, 0), "01_x_m1.mid");
    EXPECT_EQ(midiExportFileName(song, 5), "06_verse_2_m11.mid");
    EXPECT_EQ(midiExportFileName(song, 6), "07_Caf\xC3\xA9_\xC3\xA4_b-c_m12.mid");

    std::vector<test::SectionSpec> many(100, {"s", 1});
    EXPECT_EQ(midiExportFileName(songOf(many), 99), "100_s_m100.mid");
}

RenderedSong richSong()
{
    RenderedSong song = songOf({{"intro", 2, 4, 4, 4, 120.0}, {"Café", 1, 7, 8, 4, 90.0}, {"ending", 1}}, "Demo");
    const std::vector<std::string> lanes{"kick", "snare", "rim", "hat_closed", "hat_open", "ride", "perc"};
    for (int i = 0; i < 40; ++i)
    {
        Event event = eventAt(i * 143, lanes[static_cast<std::size_t>(i) % lanes.size()], 20 + i * 2, 0);
        song.events.push_back(event);
    }
    std::stable_sort(song.events.begin(), song.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.lane < b.lane;
    });
    song.alternatives = {eventAt(5, "clap", 50)}; // never written
    return song;
}

// What the writer writes, the import reads back note for note.
TEST(MidiWriter, WrittenFileImportsToTheSameNotes)
{
    const RenderedSong song = richSong();
    const MidiImport back = importMidi(writeMidiFile(song, gmMapping()), gmMapping());

    std::vector<FrozenEvent> expected;
    for (const Event& event : song.events)
        expected.push_back({event.tick, event.lane, event.velocity});
    EXPECT_EQ(back.events, expected);
    EXPECT_TRUE(back.unmapped.empty());
    EXPECT_TRUE(back.hasTimeSignature);
    EXPECT_EQ(back.timeSignature, TimeSignature(4, 4, 4));
    EXPECT_EQ(back.lengthTicks, song.lengthTicks);
}

std::string python()
{
    for (const char* candidate : {"/usr/bin/python3", "python3"})
    {
        const std::string probe = std::string(candidate) + " -c \"import mido\" >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return candidate;
    }
    return {};
}

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// An independent Standard MIDI File reader must see the same notes, tempos,
// meters and markers as we meant to write.
TEST(MidiWriter, IndependentReaderAgrees)
{
    const std::string interpreter = python();
    if (interpreter.empty())
        GTEST_SKIP() << "python3 with mido is not installed";

    const RenderedSong song = richSong();
    const auto path = std::filesystem::temp_directory_path()
                      / ("midi_writer_test_" + std::to_string(::getpid()) + ".mid");
    {
        const Bytes file = writeMidiFile(song, gmMapping());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    const std::string
        script = "import mido, sys\n"
                 "f = mido.MidiFile(sys.argv[1])\n"
                 "print('file', f.type, f.ticks_per_beat, len(f.tracks))\n"
                 "for track in f.tracks:\n"
                 "    t = 0\n"
                 "    for m in track:\n"
                 "        t += m.time\n"
                 "        if m.type == 'note_on' and m.velocity > 0: print('on', t, m.channel, m.note, m.velocity)\n"
                 "        elif m.type == 'set_tempo': print('tempo', t, m.tempo)\n"
                 "        elif m.type == 'time_signature': print('meter', t, m.numerator, m.denominator)\n"
                 "        elif m.type == 'marker': print('marker', t, ascii(m.text))\n"
                 "        elif m.type == 'track_name': print('name', ascii(m.name))\n"
                 "        elif m.type == 'end_of_track': print('end', t)\n";
    const auto scriptPath = path.string() + ".py";
    std::ofstream(scriptPath) << script;
    const std::string output = run(interpreter + " " + scriptPath + " " + path.string() + " 2>&1");
    std::filesystem::remove(scriptPath);
    std::filesystem::remove(path);

    std::ostringstream expected;
    expected << "file 1 480 2\n"
             << "name 'Demo'\n"
             << "tempo 0 500000\nmeter 0 4 4\nmarker 0 'intro'\n"
             << "tempo 3840 666667\nmeter 3840 7 8\nmarker 3840 'Caf\\xe9'\n"
             << "tempo 5520 500000\nmeter 5520 4 4\nmarker 5520 'ending'\n";
    const auto notes = renderNotes(song.events, gmMapping());
    const int end = std::max(song.lengthTicks, notes.back().start + notes.back().length);
    expected << "end " << end << "\n"
             << "name 'Drums'\n";
    for (const Note& note : notes)
        expected << "on " << note.start << " 9 " << note.note << " " << note.velocity << "\n";
    expected << "end " << end << "\n";
    EXPECT_EQ(output, expected.str());
}

} // namespace
} // namespace rv
