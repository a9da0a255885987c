// Structure editing on a real session: the section list, the song's settings,
// a new song and the selection walking from section to section.
#include "SongEditFixture.h"

#include "model/SongDocument.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using songEdit::footprintOf;
using songEdit::SongEdit;

// Returns the section names in song order.
std::vector<std::string> namesOf(const rv::Song& song)
{
    std::vector<std::string> names;
    for (const auto& section : song.sections)
        names.push_back(section.name);
    return names;
}

// The text a refused song meter must produce; for "5/3" it is: invalid time signature "5/3"
// (expected for example 4/4 or 7/8).
juce::String meterRefusal(const juce::String& text)
{
    return "invalid time signature \"" + text + "\" (expected for example 4/4 or 7/8)";
}

// A named case that receives the fixture itself, so it can reach the session, sectionCount,
// lastMessage and the engine.
struct StructureCase
{
    const char* name;
    std::function<void(SongEdit&)> run; // acts and checks
};

// Guards: every structure command's edge: the ends of the list, what gets
// selected, what a copy keeps, what is refused and what records nothing.
TEST_F(SongEdit, StructureEdgeCases)
{
    const std::vector<StructureCase> cases{
        {"add to four sections",
         [](SongEdit& t) {
             auto& s = t.s();
             // The song is cut to its first four sections with no selection and no name, and that
             // records an undo step named "Structure".
             const std::vector<rv::Section> four(s.song.sections.begin(), s.song.sections.begin() + 4);
             s.commitStructure(four, std::nullopt, {});
             EXPECT_EQ(s.undoNames().front(), "Structure");
             // Here the appended section is named section5, one past the four. It takes the
             // default bars, energy, fill and crash, is selected and is already rendered.
             s.addSection();
             ASSERT_EQ(t.sectionCount(), 5u);
             const rv::Section& added = s.song.sections.back();
             EXPECT_EQ(added.name, "section5");
             EXPECT_EQ(added.bars, 4);
             EXPECT_EQ(added.energy, 0.5);
             EXPECT_EQ(added.fill, "small");
             EXPECT_EQ(added.crash, "auto");
             EXPECT_EQ(s.selectedSection, 4);
             EXPECT_EQ(s.undoNames().front(), "Add a section");
             EXPECT_EQ(s.rendered->sections[4].name, "section5");
         }},
        {"moves past either end do nothing",
         [](SongEdit& t) {
             auto& s = t.s();
             // Moves from the first section backwards, from the last forwards, from index -1 and
             // by 40 must all leave the footprint unchanged, with no undo entry either.
             const auto before = footprintOf(s);
             s.moveSection(0, -1);
             s.moveSection(static_cast<int>(t.sectionCount()) - 1, 1);
             s.moveSection(-1, 1);
             s.moveSection(2, 40);
             EXPECT_EQ(footprintOf(s), before);
             // Moving intro forward swaps it with verse1. The selection follows the moved section,
             // and the undo step is named after it.
             s.moveSection(0, 1);
             EXPECT_EQ(namesOf(s.song)[0], "verse1");
             EXPECT_EQ(namesOf(s.song)[1], "intro");
             EXPECT_EQ(s.selectedSection, 1);
             EXPECT_EQ(s.undoNames().front(), "Move intro");
         }},
        {"deleting the selected last section selects the new last",
         [](SongEdit& t) {
             auto& s = t.s();
             // The starting song has seven sections. Deleting the selected last one leaves six,
             // selects the new last, and names the step after "outro".
             const int last = static_cast<int>(t.sectionCount()) - 1;
             s.selectSection(last);
             s.deleteSection(last);
             EXPECT_EQ(t.sectionCount(), 6u);
             EXPECT_EQ(s.selectedSection, last - 1);
             EXPECT_EQ(s.undoNames().front(), "Delete outro");
         }},
        {"the last section is never deleted",
         [](SongEdit& t) {
             auto& s = t.s();
             // With a single section left, deleting it and committing an empty structure are both
             // refused without a trace.
             s.commitStructure({s.song.sections.front()}, 0, {});
             const auto before = footprintOf(s);
             s.deleteSection(0);
             s.commitStructure({}, std::nullopt, "Empty");
             EXPECT_EQ(footprintOf(s), before);
         }},
        {"a duplicate without its variation and fill seeds",
         [](SongEdit& t) {
             auto& s = t.s();
             // Section 1 gets variation, fill and chance seeds and a colour, so the copy shows
             // which of them it keeps: the chance seed and the colour stay, and the other two
             // seeds are dropped.
             rv::Section seeded = s.song.sections[1];
             seeded.variationSeed = 11;
             seeded.fillSeed = 12;
             seeded.chanceSeed = 13;
             seeded.color = 0xff3366;
             s.editSection(1, seeded);
             s.duplicateSection(1);
             ASSERT_EQ(t.sectionCount(), 8u);
             rv::Section expected = seeded;
             expected.variationSeed.reset();
             expected.fillSeed.reset();
             EXPECT_EQ(s.song.sections[1], seeded);
             EXPECT_EQ(s.song.sections[2], expected);
             // The copy goes in directly after its source, pushing chorus1 to index 3, and the
             // copy is selected.
             EXPECT_EQ(s.song.sections[3].name, "chorus1");
             EXPECT_EQ(s.selectedSection, 2);
             EXPECT_EQ(s.undoNames().front(), "Duplicate verse1");
         }},
        {"an unchanged edit records nothing",
         [](SongEdit& t) {
             auto& s = t.s();
             const auto before = footprintOf(s);
             // An edit identical to the section and an edit at the missing index 9 both record
             // nothing.
             s.editSection(1, s.song.sections[1]);
             s.editSection(9, s.song.sections[1]);
             EXPECT_EQ(footprintOf(s), before);
             rv::Section longer = s.song.sections[1];
             longer.bars = 12;
             s.editSection(1, longer);
             EXPECT_EQ(s.song.sections[1].bars, 12);
             EXPECT_EQ(s.undoNames().front(), "Edit verse1");
             EXPECT_EQ(s.selectedSection, 1);
         }},
        {"meters 7/0, 0/4 and 5/3 are refused",
         [](SongEdit& t) {
             auto& s = t.s();
             const auto before = footprintOf(s);
             // Each song meter here is refused with meterRefusal's text for it.
             for (const auto& [numerator, denominator, text] :
                  std::vector<std::tuple<int, int, const char*>>{{7, 0, "7/0"}, {0, 4, "0/4"}, {5, 3, "5/3"}})
             {
                 s.setSongSettings("Meter", 120.0, numerator, denominator);
                 EXPECT_EQ(t.lastMessage(), meterRefusal(text));
             }
             EXPECT_EQ(footprintOf(s), before);
         }},
        {"an empty title and a tempo of 500",
         [](SongEdit& t) {
             auto& s = t.s();
             // An empty title becomes "Tembrio". The tempo is held within 30 to 300 (500 gives
             // 300, 12 gives 30), and 97.46 is stored as 97.5.
             s.setSongSettings("", 500.0, 7, 8);
             EXPECT_EQ(s.song.title, "Tembrio");
             EXPECT_EQ(s.song.bpm, 300.0);
             EXPECT_EQ(s.song.numerator, 7);
             EXPECT_EQ(s.song.denominator, 8);
             EXPECT_EQ(s.undoNames().front(), "Song name, tempo and time signature");
             s.setSongSettings("Slow", 12.0, 4, 4);
             EXPECT_EQ(s.song.bpm, 30.0);
             s.setSongSettings("Odd", 97.46, 4, 4);
             EXPECT_EQ(s.song.title, "Odd");
             EXPECT_EQ(s.song.bpm, 97.5);
         }},
        {"a new song from an unknown template changes nothing",
         [](SongEdit& t) {
             auto& s = t.s();
             const auto before = footprintOf(s);
             // An unknown template is refused with an error naming it, and nothing changes.
             s.newSong("no_such_song");
             EXPECT_EQ(footprintOf(s), before);
             EXPECT_EQ(t.lastMessage(), "Error: unknown song 'no_such_song'");
         }},
        {"an empty template builds one verse with motif A only",
         [](SongEdit& t) {
             auto& s = t.s();
             // A second motif, a selection and the range "custom" are set first, so the test can
             // see that newSong resets each of them.
             s.motifs.push_back(s.motifState()); // a motif B
             s.selectSection(2);
             s.setRange("custom");
             const auto seed = s.songSeed;
             const auto title = s.song.title;
             s.newSong("");
             ASSERT_EQ(t.sectionCount(), 1u);
             const rv::Section& verse = s.song.sections[0];
             EXPECT_EQ(verse.name, "verse");
             EXPECT_EQ(verse.bars, 8);
             EXPECT_EQ(verse.fill, "small");
             // newSong("") draws a new song seed but keeps the title; undoing it brings back both
             // the seven sections and the two motifs.
             EXPECT_NE(s.songSeed, seed);
             EXPECT_EQ(s.song.title, title);
             EXPECT_EQ(s.motifs.size(), 1u);
             EXPECT_EQ(s.currentMotif, 0);
             EXPECT_FALSE(s.selectedSection);
             EXPECT_EQ(s.range, "song");
             EXPECT_EQ(s.cursor, 0);
             EXPECT_EQ(s.undoNames().front(), "New song");
             EXPECT_EQ(t.lastMessage(), "New song: a new motif and song seed; Ctrl+Z goes back");
             s.undo(1);
             EXPECT_EQ(t.sectionCount(), 7u);
             EXPECT_EQ(s.motifs.size(), 2u);
         }},
        {"a new song from a template takes its sections",
         [](SongEdit& t) {
             auto& s = t.s();
             s.newSong("basic_song");
             // The template's sections must equal those read straight from the "basic_song"
             // document in the library.
             const rv::Song basic = rv::readSong(rv::parseJson(*t.library.find("songs", "basic_song")), "basic_song");
             EXPECT_EQ(s.song.sections, basic.sections);
         }},
        {"selecting while the own transport plays restarts there",
         [](SongEdit& t) {
             auto& s = t.s();
             s.play("song");
             // While the session's own transport plays, selecting a section moves the cursor to
             // its start tick and sends exactly one play command to the engine at that tick; the
             // engine's lock is held while its command fields are read.
             const int serial = t.engine().serialCounter.load();
             s.selectSection(2);
             EXPECT_EQ(s.cursor, s.rendered->sections[2].startTick);
             EXPECT_EQ(s.playTarget, "song");
             EXPECT_EQ(t.engine().serialCounter.load(), serial + 1);
             const juce::SpinLock::ScopedLockType lock(t.engine().lock);
             EXPECT_EQ(t.engine().command, rv::Engine::Command::play);
             EXPECT_EQ(t.engine().commandTick, s.rendered->sections[2].startTick);
         }},
        {"selecting while the host rolls only tells who has control",
         [](SongEdit& t) {
             auto& s = t.s();
             // One processed block with the host playing. After it, selecting still records the
             // selection but only posts hostControlMessage and sends the engine nothing.
             t.hostRolls();
             const int serial = t.engine().serialCounter.load();
             s.selectSection(3);
             EXPECT_EQ(s.selectedSection, 3);
             EXPECT_EQ(t.lastMessage(), s.hostControlMessage());
             EXPECT_EQ(t.engine().serialCounter.load(), serial);
         }},
        {"stepping past the last real section does nothing",
         [](SongEdit& t) {
             auto& s = t.s();
             // The render must end with "ending". Stepping from the start lands on section 6, and
             // stepping forward from there stays at 6, so the stepping never reaches "ending".
             ASSERT_EQ(s.rendered->sections.back().name, "ending");
             s.stepSection(-1);
             EXPECT_EQ(s.selectedSection, 6);
             s.stepSection(1);
             EXPECT_EQ(s.selectedSection, 6);
             s.stepSection(-1);
             EXPECT_EQ(s.selectedSection, 5);
             // Stepping back from 0 stays at 0, and stepping forward from -1 gives 0. No step
             // records an undo entry.
             s.selectSection(0);
             s.stepSection(-1);
             EXPECT_EQ(s.selectedSection, 0);
             s.selectSection(-1);
             s.stepSection(1);
             EXPECT_EQ(s.selectedSection, 0);
             EXPECT_TRUE(s.undoNames().empty());
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case runs on a fresh session, so no case depends on the one before it.
        restart();
        c.run(*this);
    }
}

// A refused action and the exact last message it must leave.
struct Refusal
{
    const char* name;
    std::function<void(rv::Session&)> act;
    juce::String message;
};

// Returns an edited copy of section 1; the session's own section is not touched.
rv::Section verseWith(const rv::Session& s, const std::function<void(rv::Section&)>& change)
{
    rv::Section section = s.song.sections[1];
    change(section);
    return section;
}

// Guards: a section or song setting that would be saved into a project that
// no longer opens, or that no render can play, is refused with the reader's
// or the meter's own text, and nothing of it stays.
TEST_F(SongEdit, RefusedEditsChangeNothing)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Refusal> refusals{
        {"bars 0", [](rv::Session& s) { s.editSection(1, verseWith(s, [](rv::Section& v) { v.bars = 0; })); },
         "Error: section verse1: bars must be >= 1"},
        {"energy 2", [](rv::Session& s) { s.editSection(1, verseWith(s, [](rv::Section& v) { v.energy = 2.0; })); },
         "Error: section verse1: energy must be within [0, 1]"},
        {"fill bogus", [](rv::Session& s) { s.editSection(1, verseWith(s, [](rv::Section& v) { v.fill = "bogus"; })); },
         "Error: section verse1: unknown fill 'bogus'"},
        {"meter 7/0",
         [](rv::Session& s) { s.editSection(1, verseWith(s, [](rv::Section& v) {
                                                v.meter = rv::MeterPair{7, 0};
                                            })); },
         "Error: invalid time signature 7/0"},
        {"bpm NaN", [nan](rv::Session& s) { s.editSection(1, verseWith(s, [nan](rv::Section& v) { v.bpm = nan; })); },
         "Error: bpm must be a finite number"},
        {"a structure with a bpm NaN",
         [nan](rv::Session& s) {
             s.commitStructure({s.song.sections[0], verseWith(s, [nan](rv::Section& v) { v.bpm = nan; })}, 1, {});
         },
         "Error: bpm must be a finite number"},
        // Meters and songs that pass the section reader but would hold the
        // message thread: more beats than a bar may have, more steps than a
        // render may take (10,000 bars of 64/1 at three steps per quarter).
        {"128 beats",
         [](rv::Session& s) {
             // The section reader accepts 128/1, and the beat limit of 64 refuses it.
             s.editSection(1, verseWith(s, [](rv::Section& v) { v.meter = rv::MeterPair{128, 1}; }));
         },
         "A bar of 128/1 would have 128 beats; Tembrio allows at most 64"},
        {"too many steps",
         [](rv::Session& s) {
             // The largest allowed bar count in 64/1 passes the reader, but the message quotes the
             // step limit of the grid.
             s.editSection(1, verseWith(s, [](rv::Section& v) {
                               v.bars = rv::maxSectionBars;
                               v.meter = rv::MeterPair{64, 1};
                           }));
         },
         "The song would be longer than Tembrio can play: more than 262,144 steps of the grid"},
        {"tempo NaN", [nan](rv::Session& s) { s.setSongSettings("t", nan, 4, 4); },
         "Error: tempo must be a finite number"},
        {"tempo inf", [](rv::Session& s) { s.setSongSettings("t", std::numeric_limits<double>::infinity(), 4, 4); },
         "Error: tempo must be a finite number"},
        {"7/8 in the song's own three steps per quarter", [](rv::Session& s) { s.setSongSettings("t", 120.0, 7, 8); },
         meterRefusal("7/8")},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        restart();
        // One verse in 4/4, cut into three steps per quarter: 7/8 has no whole
        // number of such steps, under any style.
        s().newSong("");
        // newSong("") gives one verse, which is doubled and renamed so that messages name verse1.
        // The steps per quarter are written straight into the song and rendered by publishSong,
        // and the undo steps are cleared so that only the refusal could add one.
        s().commitStructure({s().song.sections[0], s().song.sections[0]}, std::nullopt, {});
        s().song.sections[1].name = "verse1";
        s().song.stepsPerQuarter = 3;
        s().publishSong();
        s().undoSteps.clear();
        // Confirms the render uses three steps per quarter, which the 7/8 case depends on.
        ASSERT_EQ(s().rendered->bars.front().stepsPerQuarter, 3);
        const auto before = footprintOf(s());
        // A render that fails lets go of the last one first; the song put
        // back renders again, exactly as it was.
        const rv::RenderedSong rendered = *s().rendered;
        refusal.act(s());
        EXPECT_EQ(lastMessage(), refusal.message);
        EXPECT_EQ(footprintOf(s()), before);
        // A render must exist again and equal the copy taken before.
        ASSERT_TRUE(s().rendered.has_value());
        EXPECT_EQ(*s().rendered, rendered);
    }
}

} // namespace
