// Structure and section commands together: one failing midway puts every
// part back, and a long seeded run undoes and redoes exactly.
#include "SongEditFixture.h"

#include "model/MidiWriter.h"

#include <functional>
#include <random>

namespace {

using songEdit::footprintOf;
using songEdit::SongEdit;

using Command = std::pair<const char*, std::function<void(rv::Session&)>>;

// Writes the bytes to a file of that name inside the scratch folder "run-" plus the name, and
// returns the file for the commands that read a MIDI path.
juce::File midiFile(const juce::String& name, const std::vector<std::uint8_t>& bytes)
{
    const auto file = songEdit::scratchFolder("run-" + name).getChildFile(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// Guards: a command whose render fails halfway (the style's document broken
// in the store, the parsed copy dropped) leaves the project, every motif slot,
// the selection and both histories exactly as they were, and says why.
TEST_F(SongEdit, CommandFailingMidwayChangesNothing)
{
    // The section file is written from the first render, before the style is broken, so the file
    // itself reads back; the commands that take its path meet only the broken style.
    const auto sectionFile = midiFile("section.mid", rv::writeMidiFile(s().rendered->sectionSong(1), s().noteMap));
    // Each pair gives the SCOPED_TRACE name and the action. The two file commands capture
    // sectionFile by reference, and sectionFile outlives the loop.
    const std::vector<Command> commands{
        {"addSection", [](rv::Session& s) { s.addSection(); }},
        {"moveSection", [](rv::Session& s) { s.moveSection(1, 1); }},
        {"deleteSection", [](rv::Session& s) { s.deleteSection(2); }},
        {"duplicateSection", [](rv::Session& s) { s.duplicateSection(1); }},
        {"editSection",
         [](rv::Session& s) {
             rv::Section longer = s.song.sections[1];
             longer.bars = 16;
             s.editSection(1, longer);
         }},
        {"setSongSettings", [](rv::Session& s) { s.setSongSettings("Other", 99.0, 3, 4); }},
        {"newSong", [](rv::Session& s) { s.newSong(""); }},
        {"anotherDraw", [](rv::Session& s) { s.anotherDraw(); }},
        {"anotherSectionDraw", [](rv::Session& s) { s.anotherSectionDraw(); }},
        {"followSongSeed", [](rv::Session& s) { s.followSongSeed(); }},
        {"anotherVersion", [](rv::Session& s) { s.anotherVersion("variation_seed"); }},
        {"anotherFill", [](rv::Session& s) { s.anotherVersion("fill_seed"); }},
        {"freezeSection", [](rv::Session& s) { s.freezeSection(); }},
        {"freezeWithMidi", [&](rv::Session& s) { s.freezeWithMidi(1, sectionFile.getFullPathName()); }},
        {"importMotifMidi", [&](rv::Session& s) { s.importMotifMidi(sectionFile.getFullPathName()); }},
        {"setRoleColour", [](rv::Session& s) { s.setRoleColour(1, 0x123456); }},
        {"clearEdits", [](rv::Session& s) { s.clearEdits("all"); }},
    };
    // The style the first session names is the one broken in the store for every case; shipped
    // holds an untouched copy of its document to put back afterwards.
    const std::string style = s().styleName;
    rv::Library shipped;
    rv::addBuiltinDocuments(shipped);
    for (const auto& [name, command] : commands)
    {
        SCOPED_TRACE(name);
        // Each command gets a fresh session from the same library, so what one case leaves never
        // reaches the next.
        restart();
        // Section 1 gets a variation seed, a step edit and a fill edit, so commands such as
        // clearEdits, anotherVersion and duplicateSection have something of their own to change.
        rv::Section edited = s().song.sections[1];
        edited.variationSeed = 3;
        edited.edits.push_back(rv::StepEdit{"kick", 1, 100});
        edited.fillEdits.push_back(rv::FillEdit{0, rv::StepEdit{"snare", 3, 90}});
        s().editSection(1, edited);
        // Adding a section and undoing it leaves one redo entry, so the footprint also proves that
        // a failed command keeps the redo history.
        s().addSection();
        s().undo(1); // a redo step to keep
        s().selectSection(1);

        // The store now holds an unparsable document under the style's name, and clearing the
        // cache drops the parsed copy, so the next render that needs the style must read the
        // broken text.
        library.add("styles", style, "{ broken");
        s().styleCache.clear();
        // Both snapshots are taken after the breakage; the render still in place is the one from
        // before, and the command must leave it as it is.
        const auto before = footprintOf(s());
        const auto events = s().rendered->events;
        // Cleared so that lastMessage reports only what the command said; with no message it
        // returns an empty String, and the startsWith check fails.
        messages.clear();
        command(s());
        EXPECT_EQ(footprintOf(s()), before);
        EXPECT_EQ(s().rendered->events, events);
        EXPECT_TRUE(lastMessage().startsWith("Error: ")) << lastMessage();

        // restart builds each session from this same library, so without putting the shipped
        // document back the next case would begin with the broken style.
        library.add("styles", style, *shipped.find("styles", style));
        s().styleCache.clear();
    }
}

// Guards: any mix of these commands keeps a project that reads back and a
// host state that a fresh session takes whole; undone to the start it plays
// the first song event for event, redone the last.
TEST_F(SongEdit, SeededMixedRunUndoesAndRedoes)
{
    const auto sectionFile = midiFile("mix-section.mid", rv::writeMidiFile(s().rendered->sectionSong(2), s().noteMap));
    const auto motifFile = midiFile("mix-motif.mid", rv::writeMidiFile(s().rendered->sectionSong(0), s().noteMap));
    // From here on, every read of the high-resolution clock advances it by 50 ms, so two reads
    // within the run never return the same time.
    session->highResMilliseconds = [this] { return hiRes += 50.0; };

    // A fixed seed draws the same commands and arguments on every run, so the step number in the
    // trace reproduces a failure.
    std::mt19937 random(1214);
    // pick(count) is uniform over 0 to count - 1; count must be at least 1.
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    // The result runs from -1 to size - 1. With 7 sections, pick(8) gives 0 to 7, and minus one
    // gives -1 to 6, so the invalid index -1 is tried as often as any real section.
    const auto anySection = [&](rv::Session& s) { return pick(static_cast<int>(s.song.sections.size()) + 1) - 1; };
    const std::vector<Command> commands{
        {"add", [](rv::Session& s) { s.addSection(); }},
        {"move", [&](rv::Session& s) { s.moveSection(anySection(s), pick(3) - 1); }},
        {"delete", [&](rv::Session& s) { s.deleteSection(anySection(s)); }},
        {"duplicate", [&](rv::Session& s) { s.duplicateSection(anySection(s)); }},
        {"edit",
         [&](rv::Session& s) {
             // Edit reads the section before changing it, so -1 is clamped to 0 here.
             const int index = std::max(0, anySection(s));
             rv::Section section = s.song.sections[static_cast<std::size_t>(index)];
             // Bars 1 to 6, energy 0.0 to 1.0 in tenths, and any entry of fillTypes.
             section.bars = 1 + pick(6);
             section.energy = pick(11) / 10.0;
             section.fill = rv::fillTypes[static_cast<std::size_t>(pick(static_cast<int>(rv::fillTypes.size())))];
             // One edit in four sets the meter to 3/4, 3/8, 7/4 or 7/8.
             if (pick(4) == 0)
                 section.meter = rv::MeterPair{pick(2) == 0 ? 3 : 7, pick(2) == 0 ? 4 : 8};
             s.editSection(index, section);
         }},
        {"settings",
         [&](rv::Session& s) { s.setSongSettings("Mix " + std::to_string(pick(9)), 60.0 + pick(120), 4, 4); }},
        {"new song", [&](rv::Session& s) { s.newSong(pick(2) == 0 ? "" : "basic_song"); }},
        {"select", [&](rv::Session& s) { s.selectSection(anySection(s)); }},
        {"step", [&](rv::Session& s) { s.stepSection(pick(2) == 0 ? -1 : 1); }},
        {"draw", [](rv::Session& s) { s.anotherDraw(); }},
        {"section draw", [](rv::Session& s) { s.anotherSectionDraw(); }},
        {"fixed draw", [&](rv::Session& s) { s.setFixedDraw(pick(2) == 0); }},
        {"follow seed", [](rv::Session& s) { s.followSongSeed(); }},
        {"version", [&](rv::Session& s) { s.anotherVersion(pick(2) == 0 ? "variation_seed" : "fill_seed"); }},
        {"freeze", [](rv::Session& s) { s.toggleFreeze(); }},
        {"freeze with file", [&](rv::Session& s) { s.freezeWithMidi(anySection(s), sectionFile.getFullPathName()); }},
        {"motif from file", [&](rv::Session& s) { s.importMotifMidi(motifFile.getFullPathName()); }},
        {"colour",
         [&](rv::Session& s) {
             // The colour is either cleared or set to a number from 0 to 99998.
             s.setRoleColour(anySection(s), pick(2) == 0 ? std::nullopt : std::optional(pick(99999)));
         }},
        {"clear edits", [&](rv::Session& s) { s.clearEdits(pick(2) == 0 ? "all" : "fill"); }},
    };

    const auto firstEvents = s().rendered->events;
    for (int step = 0; step < 40; ++step)
    {
        // The command index and then its arguments come from the one generator, so the whole run
        // is fixed by the seed.
        const auto& [name, command] = commands[static_cast<std::size_t>(pick(static_cast<int>(commands.size())))];
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
        now += 2000;
        command(s());

        // The project must read back into exactly what was written.
        const rv::Json project = rv::writeProject(s().makeProject());
        EXPECT_EQ(rv::writeProject(rv::readProject(project, "rhyvo")), project);
        // A session restored from the saved state, with its own engine and scratch folder, must
        // save the same text, so restoreState loses and adds nothing.
        const std::string state = s().saveState().dump();
        rv::Engine engine;
        rv::Session fresh(library, engine, songEdit::scratchFolder("fresh"));
        fresh.restoreState(rv::parseJson(state));
        EXPECT_EQ(fresh.saveState().dump(), state);
    }

    const auto lastEvents = s().rendered->events;
    // Undoing as many steps as the history holds must return to the first render, and redoing the
    // same count must return to the last; more than 10 steps makes sure the run did record edits.
    const int steps = static_cast<int>(s().undoSteps.size());
    ASSERT_GT(steps, 10);
    s().undo(steps);
    EXPECT_EQ(s().rendered->events, firstEvents);
    s().redo(steps);
    EXPECT_EQ(s().rendered->events, lastEvents);
}

} // namespace
