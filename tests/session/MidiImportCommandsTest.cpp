// MIDI files brought into the song: a section frozen with a file's notes, a
// file's first bar as the motif; files written by the program's own MIDI
// writer and by hand.
#include "SongEditFixture.h"

#include "model/MidiImport.h"
#include "model/MidiWriter.h"
#include "session/SessionSections.h"
#include "support/MidiFiles.h"

#include <tuple>

namespace {

using songEdit::footprintOf;
using songEdit::SongEdit;

using Note = std::tuple<int, int, int>; // tick at 480 per quarter, note, velocity

// A format 0 file with one note-on (and its note-off 60 ticks later) per note,
// on channel 10.
std::vector<std::uint8_t> handWritten(std::vector<Note> notes)
{
    std::vector<std::tuple<int, int, int>> events; // tick, note, velocity (0: off)
    for (const auto& [tick, note, velocity] : notes)
    {
        events.emplace_back(tick, note, velocity);
        events.emplace_back(tick + 60, note, 0);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    std::vector<std::uint8_t> track;
    int last = 0;
    for (const auto& [tick, note, velocity] : events)
    {
        rv::appendVarLen(track, static_cast<std::uint64_t>(tick - last));
        last = tick;
        track.insert(track.end(), {0x99, static_cast<std::uint8_t>(note), static_cast<std::uint8_t>(velocity)});
    }
    return rv::test::formatZeroFile(track);
}

juce::File written(const juce::String& name, const std::vector<std::uint8_t>& bytes)
{
    const auto file = songEdit::scratchFolder("midi").getSiblingFile("midi-files").getChildFile(name);
    file.getParentDirectory().createDirectory();
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// Guards: files that cannot be used say why, return false and change nothing.
TEST_F(SongEdit, ImportsThatFailChangeNothing)
{
    const auto missing = songEdit::scratchFolder("none").getChildFile("missing.mid");
    const auto unknown = written("unknown.mid", handWritten({{0, 60, 100}, {480, 61, 90}, {960, 60, 80}}));
    const auto secondBar = written("second.mid", handWritten({{1920, 36, 100}, {2400, 38, 100}}));
    const auto damaged = written("damaged.mid", {'M', 'T', 'h', 'd', 0, 0});
    struct Case
    {
        const char* name;
        std::function<bool(rv::Session&)> import;
        juce::String message;
    };
    const std::vector<Case> cases{
        {"missing section", [&](rv::Session& s) { return s.freezeWithMidi(1, missing.getFullPathName()); },
         "Import failed: Cannot read missing.mid: No such file or directory"},
        {"missing motif", [&](rv::Session& s) { return s.importMotifMidi(missing.getFullPathName()); },
         "Import failed: Cannot read missing.mid: No such file or directory"},
        {"damaged", [&](rv::Session& s) { return s.freezeWithMidi(1, damaged.getFullPathName()); },
         "Import failed: truncated MIDI file"},
        {"unknown notes", [&](rv::Session& s) { return s.freezeWithMidi(1, unknown.getFullPathName()); },
         juce::String::fromUTF8("No known note \xe2\x80\x94 3 notes ignored, not in the mapping: 60, 61")},
        {"unknown motif notes", [&](rv::Session& s) { return s.importMotifMidi(unknown.getFullPathName()); },
         juce::String::fromUTF8(
             "No known note in the first bar \xe2\x80\x94 3 notes ignored, not in the mapping: 60, 61")},
        {"nothing in the first bar", [&](rv::Session& s) { return s.importMotifMidi(secondBar.getFullPathName()); },
         "No known note in the first bar"},
        {"no such section", [&](rv::Session& s) { return s.freezeWithMidi(7, secondBar.getFullPathName()); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        const auto before = footprintOf(s());
        EXPECT_FALSE(c.import(s()));
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(footprintOf(s()), before);
    }
}

// Guards: the notes a map lacks are counted and listed once each, ascending.
TEST_F(SongEdit, IgnoredNotesAreListed)
{
    rv::DrumMapping withoutCrash = s().noteMap;
    std::erase_if(withoutCrash.notes, [](const auto& entry) { return entry.second == 49; });
    const auto file = written("crashes.mid",
                              handWritten({{0, 57, 100}, {0, 36, 100}, {480, 49, 90}, {960, 49, 90}, {1440, 49, 80}}));
    juce::String error;
    const auto import = rv::readMidiForImport(file, withoutCrash, error);
    ASSERT_TRUE(import) << error;
    EXPECT_EQ(rv::ignoredNotesMessage(*import),
              juce::String::fromUTF8(" \xe2\x80\x94 4 notes ignored, not in the mapping: 49, 57"));
    const auto all = rv::readMidiForImport(file, s().noteMap, error);
    ASSERT_TRUE(all);
    // 57 has no lane in the shipped map either.
    EXPECT_EQ(rv::ignoredNotesMessage(*all),
              juce::String::fromUTF8(" \xe2\x80\x94 1 note ignored, not in the mapping: 57"));
}

// Guards: a section frozen with a file plays the file's notes, is selected,
// and the status line counts notes and bars.
TEST_F(SongEdit, FreezeWithAFile)
{
    const auto file = written("chorus.mid", rv::writeMidiFile(s().rendered->sectionSong(2), s().noteMap));
    juce::String error;
    const auto import = rv::readMidiForImport(file, s().noteMap, error);
    ASSERT_TRUE(import) << error;

    EXPECT_TRUE(s().freezeWithMidi(4, file.getFullPathName()));
    const rv::Section& bridge = s().song.sections[4];
    ASSERT_TRUE(bridge.frozen);
    EXPECT_EQ(*bridge.frozen, import->events);
    EXPECT_EQ(s().selectedSection, 4);
    EXPECT_EQ(s().undoNames().front(), "Freeze bridge with chorus.mid");
    EXPECT_EQ(lastMessage(),
              "Section bridge frozen with chorus.mid: " + juce::String(static_cast<int>(import->events.size()))
                  + " notes, " + juce::String(bridge.bars) + " bars");
    EXPECT_EQ(bridge.bars, 8);
    int played = 0;
    for (const auto& event : s().rendered->events)
        played += event.section == 4 ? 1 : 0;
    EXPECT_EQ(played, static_cast<int>(import->events.size()));

    s().undo(1);
    EXPECT_FALSE(s().song.sections[4].frozen);
}

// Guards: a file's first bar becomes the motif, and the notes the seeds do not
// draw count as the user's edits.
TEST_F(SongEdit, MotifFromAFile)
{
    const auto file = written(
        "groove.mid",
        handWritten({{0, 36, 110}, {480, 38, 100}, {960, 36, 100}, {1440, 38, 100}, {240, 42, 80}, {2000, 36, 100}}));
    EXPECT_TRUE(s().importMotifMidi(file.getFullPathName()));
    ASSERT_TRUE(s().motif);
    EXPECT_EQ(s().motif->hitCount(), 5);
    EXPECT_TRUE(s().motif->laneSteps("kick")[0].has_value());
    EXPECT_TRUE(s().motif->laneSteps("hat_closed")[2].has_value());
    EXPECT_EQ(*s().generatedMotif, s().regeneratedMotif());
    EXPECT_EQ(s().undoNames().front(), "Import motif");
    EXPECT_EQ(lastMessage(), "Motif imported from groove.mid: 5 notes");
}

// Guards: a file of one note is counted as "1 note", not "1 notes", in both
// imports.
TEST_F(SongEdit, OneNoteIsCountedInTheSingular)
{
    const auto file = written("one.mid", handWritten({{0, 36, 110}}));
    EXPECT_TRUE(s().importMotifMidi(file.getFullPathName()));
    EXPECT_EQ(lastMessage(), "Motif imported from one.mid: 1 note");
    EXPECT_TRUE(s().freezeWithMidi(4, file.getFullPathName()));
    EXPECT_EQ(lastMessage(), "Section bridge frozen with one.mid: 1 note, 1 bar");
}

} // namespace
