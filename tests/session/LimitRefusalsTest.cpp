// Commands that would make a song the readers refuse: each refuses before it
// changes anything, says in the user's words what is too large, and leaves
// the song, its undo history and its takes as they were. The 1,001st section
// was once added, rendered and saved, and the song no longer opened.
#include "SongEditFixture.h"

#include "model/DocumentLimits.h"
#include "session/LimitTexts.h"
#include "support/LargestSongs.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using songEdit::footprintOf;
using songEdit::SongEdit;

struct Refusal
{
    const char* name;
    std::function<void(rv::Session&)> prepare; // made as the commands (or a user over time) would
    std::function<void(rv::Session&)> command;
    std::function<std::string(rv::Session&)> message;
};

// The notes the render plays in one section.
std::size_t playedIn(const rv::Session& s, int section)
{
    std::size_t count = 0;
    for (const auto& event : s.rendered->events)
        count += event.section == section ? 1 : 0;
    return count;
}

std::string fixed(const char* text)
{
    return text;
}

// Guards: each bound a command can reach is refused by the command, with the
// message, and nothing of the song, the history or the takes changes.
TEST_F(SongEdit, CommandsPastABoundRefuseAndChangeNothing)
{
    const juce::File pastTheNotes = rv::test::midiFileWithNotes(rv::limits::maxFrozenNotes + 1);
    const juce::File almostAllNotes = rv::test::midiFileWithNotes(rv::limits::maxFrozenNotes - 5);
    const auto thousandSections = [](rv::Session& s) {
        s.commitStructure(rv::test::sectionsOfFourBars(rv::limits::maxSections), std::nullopt, {});
    };
    const std::vector<Refusal> refusals{
        {"the 1,001st section", thousandSections, [](rv::Session& s) { s.addSection(); },
         [](rv::Session&) { return fixed("The song would have 1,001 sections; Tembrio allows at most 1,000"); }},
        {"a copy as the 1,001st section", thousandSections, [](rv::Session& s) { s.duplicateSection(0); },
         [](rv::Session&) { return fixed("The song would have 1,001 sections; Tembrio allows at most 1,000"); }},
        {"a MIDI file past the notes a song keeps",
         {},
         [&](rv::Session& s) { EXPECT_FALSE(s.freezeWithMidi(1, pastTheNotes.getFullPathName())); },
         [](rv::Session&) { return fixed("The song would have 500,001 frozen notes; Tembrio allows at most 500,000"); }},
        // The notes a section keeps past its end after it was shortened are
        // saved all the same: a freeze of another section counts them.
        {"a freeze past the notes a song keeps",
         [&](rv::Session& s) {
             s.commitStructure({s.song.sections[0]}, std::nullopt, {});
             ASSERT_TRUE(s.freezeWithMidi(0, almostAllNotes.getFullPathName()));
             rv::Section shortened = s.song.sections[0];
             shortened.bars = 1;
             s.editSection(0, shortened);
             s.addSection();
         },
         [](rv::Session& s) { s.freezeSection(); },
         [](rv::Session& s) {
             return "The song would have "
                    + rv::countText(static_cast<std::int64_t>(rv::limits::maxFrozenNotes - 5 + playedIn(s, 1)))
                          .toStdString()
                    + " frozen notes; Tembrio allows at most 500,000";
         }},
        {"a grid edit past the hand edits a song keeps",
         [](rv::Session& s) {
             // As many edits as the song keeps, in the first section.
             rv::Section edited = s.song.sections[0];
             rv::StepEdit edit;
             edit.lane = "kick";
             edit.vel = 100;
             edited.edits.assign(rv::limits::maxEdits, edit);
             s.editSection(0, edited);
             ASSERT_EQ(s.song.sections[0].edits.size(), rv::limits::maxEdits);
             s.selectSection(1);
         },
         [](rv::Session& s) {
             const rv::Pattern shown = s.gridPattern().pattern;
             s.applyGridEdit(shown.withHit("snare", 1, rv::Hit(90)));
         },
         [](rv::Session&) { return fixed("The song would have 65,537 hand edits; Tembrio allows at most 65,536"); }},
        {"a bar of 65 beats",
         {},
         [](rv::Session& s) { s.setSongSettings("t", 120.0, 65, 4); },
         [](rv::Session&) { return fixed("A bar of 65/4 would have 65 beats; Tembrio allows at most 64"); }},
        {"a title past the bytes a name takes",
         {},
         [](rv::Session& s) { s.setSongSettings(std::string(rv::limits::maxNameBytes + 1, 't'), 120.0, 4, 4); },
         [](rv::Session&) {
             return fixed("The name would be 4,097 bytes long; Tembrio allows names of at most 4,096 bytes");
         }},
        {"a padlock on a lane named past the bytes a lane name takes",
         {},
         [](rv::Session& s) { s.toggleLaneLock(std::string(rv::limits::maxLaneNameBytes + 1, 'k')); },
         [](rv::Session&) {
             return fixed("A drum lane's name would be 65 bytes long; Tembrio allows lane names of at most 64 bytes");
         }},
        {"a section of 10,001 bars",
         {},
         [](rv::Session& s) {
             rv::Section longer = s.song.sections[1];
             longer.bars = rv::maxSectionBars + 1;
             s.editSection(1, longer);
         },
         [](rv::Session&) { return fixed("Section verse1 would have 10,001 bars; Tembrio allows at most 10,000"); }},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.name);
        restart();
        s().keepTake(false);
        if (refusal.prepare)
            refusal.prepare(s());
        const auto before = footprintOf(s());
        const std::size_t takes = s().takes.size();
        const auto events = s().rendered->events.size();
        const std::string message = refusal.message(s());
        messages.clear();
        refusal.command(s());
        EXPECT_EQ(lastMessage().toStdString(), message);
        EXPECT_EQ(footprintOf(s()), before);
        EXPECT_EQ(s().takes.size(), takes);
        EXPECT_EQ(s().rendered->events.size(), events);
    }
}

} // namespace
