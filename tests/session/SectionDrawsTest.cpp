// Section draws, versions, freezing, role colours and clearing edits on a
// real session over the example song.
#include "SongEditFixture.h"

#include "session/SessionSections.h"

#include <functional>
#include <set>

namespace {

using songEdit::footprintOf;
using songEdit::SongEdit;

std::vector<rv::Event> eventsOf(const rv::RenderedSong& render, int section)
{
    std::vector<rv::Event> events;
    for (const auto& event : render.events)
        if (event.section == section)
            events.push_back(event);
    return events;
}

// Guards: a whole-song draw is recorded even when nothing has a chance, and
// then says so; a song with chance notes draws without a word.
TEST_F(SongEdit, AnotherDrawOfTheSong)
{
    s().selectSection(1);
    s().anotherSectionDraw();
    ASSERT_TRUE(s().song.sections[1].chanceSeed);
    EXPECT_EQ(s().undoNames().front(), juce::String::fromUTF8("Another draw \xc2\xb7 verse1"));
    ASSERT_TRUE(s().hasChanceNotes());
    messages.clear();
    s().anotherDraw();
    EXPECT_TRUE(s().song.chanceSeed);
    EXPECT_FALSE(s().song.sections[1].chanceSeed);
    EXPECT_TRUE(messages.empty());

    // Frozen notes never have a chance.
    s().newSong("");
    rv::Section frozen = s().song.sections[0];
    frozen.frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100}, {960, "snare", 90}};
    s().editSection(0, frozen);
    ASSERT_FALSE(s().hasChanceNotes());
    const auto before = s().song.chanceSeed;
    s().anotherDraw();
    EXPECT_NE(s().song.chanceSeed, before);
    EXPECT_TRUE(s().song.chanceSeed);
    EXPECT_EQ(s().undoNames().front(), "Another draw");
    EXPECT_EQ(lastMessage(), "No note of the song has a chance: give some in the grid, or turn Movement up");
}

// Guards: the draw mode changes without an undo step, and asking for the mode
// in force does nothing at all.
TEST_F(SongEdit, FixedAndLiveDraw)
{
    const auto before = footprintOf(s());
    s().setFixedDraw(true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(footprintOf(s()), before);
    s().setFixedDraw(false);
    EXPECT_FALSE(s().fixedDraw);
    EXPECT_EQ(lastMessage(), "Live draw: the notes with a chance are drawn again at every pass (the MIDI files keep "
                             "the fixed draw)");
    EXPECT_TRUE(s().undoNames().empty());
    s().setFixedDraw(true);
    EXPECT_TRUE(lastMessage().startsWith("Fixed draw: the song plays the draw of the MIDI files"));
}

// Guards: the commands on the selected section never reach past the song's
// sections: nothing selected, or the render's closing record, changes nothing.
TEST_F(SongEdit, SelectedSectionCommandsNeedASongSection)
{
    const std::vector<std::pair<const char*, std::function<void(rv::Session&)>>> commands{
        {"anotherSectionDraw", [](rv::Session& s) { s.anotherSectionDraw(); }},
        {"followSongSeed", [](rv::Session& s) { s.followSongSeed(); }},
        {"anotherVersion", [](rv::Session& s) { s.anotherVersion("variation_seed"); }},
        {"freezeSection", [](rv::Session& s) { s.freezeSection(); }},
        {"unfreezeSection", [](rv::Session& s) { s.unfreezeSection(); }},
        {"toggleFreeze", [](rv::Session& s) { s.toggleFreeze(); }},
        {"clearEdits", [](rv::Session& s) { s.clearEdits("all"); }},
    };
    const int ending = static_cast<int>(sectionCount());
    ASSERT_EQ(s().rendered->sections[static_cast<std::size_t>(ending)].name, "ending");
    for (const std::optional<int> selected : {std::optional<int>(), std::optional<int>(ending), std::optional<int>(-1)})
    {
        for (const auto& [name, command] : commands)
        {
            SCOPED_TRACE(name);
            s().selectedSection = selected;
            const auto before = footprintOf(s());
            command(s());
            EXPECT_EQ(footprintOf(s()), before);
        }
    }
    s().selectedSection.reset();
    s().selectSection(ending);
    EXPECT_FALSE(s().selectedSection);
}

// Guards: following the song seed drops the section's own seeds, as one step.
TEST_F(SongEdit, FollowTheSongSeed)
{
    rv::Section seeded = s().song.sections[2];
    seeded.variationSeed = 5;
    seeded.fillSeed = 6;
    seeded.chanceSeed = 7;
    s().editSection(2, seeded);
    s().followSongSeed();
    EXPECT_FALSE(s().song.sections[2].variationSeed);
    EXPECT_FALSE(s().song.sections[2].fillSeed);
    EXPECT_FALSE(s().song.sections[2].chanceSeed);
    EXPECT_EQ(s().undoNames().front(), juce::String::fromUTF8("Follow the song seed \xc2\xb7 chorus1"));
}

// Guards: another version changes only what the selected section plays, is
// one step, and is remembered so that the next one sounds different again.
TEST_F(SongEdit, AnotherVersionLeavesTheOtherSectionsAlone)
{
    for (const std::string kind : {"variation_seed", "fill_seed"})
    {
        SCOPED_TRACE(kind);
        restart();
        rv::Section edited = s().song.sections[1];
        edited.fillEdits.push_back(rv::FillEdit{0, rv::StepEdit{"snare", 2, 90}});
        s().editSection(1, edited);
        const rv::RenderedSong before = *s().rendered;
        s().anotherVersion(kind);

        const rv::Section& section = s().song.sections[1];
        EXPECT_TRUE(kind == "fill_seed" ? section.fillSeed.has_value() : section.variationSeed.has_value());
        EXPECT_EQ(section.fillEdits.empty(), kind == "fill_seed");
        EXPECT_EQ(s().undoNames().front(),
                  juce::String::fromUTF8(kind == "fill_seed" ? "Another fill \xc2\xb7 verse1"
                                                             : "Another variation \xc2\xb7 verse1"));
        for (int i = 0; i < static_cast<int>(before.sections.size()); ++i)
            if (i != 1)
            {
                EXPECT_EQ(rv::sectionHash(*s().rendered, i), rv::sectionHash(before, i)) << "section " << i;
            }
        const auto& history = s().versionHistory.at({"verse1", kind});
        ASSERT_EQ(history.size(), 2u);
        EXPECT_EQ(history.front(), rv::versionFingerprint(before, 1, kind));
        EXPECT_EQ(history.back(), rv::versionFingerprint(*s().rendered, 1, kind));

        s().undo(1);
        EXPECT_EQ(s().song.sections[1], edited);
    }
}

// Guards: without a fill every fill version is as far as any other, so the
// search takes its first attempt once the 600 ms are spent, or after 40
// attempts on a clock that stands still.
TEST_F(SongEdit, FillVersionWithoutAFillTakesTheFirstAttempt)
{
    for (const double tick : {100.0, 0.0})
    {
        SCOPED_TRACE(tick);
        restart();
        rv::Section plain = s().song.sections[0];
        plain.fill = "none";
        s().editSection(0, plain);
        ASSERT_EQ(rv::versionFingerprint(*s().rendered, 0, "fill_seed"), rv::VersionFingerprint{});
        s().selectSection(0);
        session->highResMilliseconds = [this, tick] { return hiRes += tick; };

        rv::seedRandomSeeds(99);
        std::vector<std::int64_t> seeds;
        for (int i = 0; i < 41; ++i)
            seeds.push_back(rv::randomSeed());
        rv::seedRandomSeeds(99);
        s().anotherVersion("fill_seed");

        EXPECT_EQ(s().song.sections[0].fillSeed, seeds[0]);
        // 100 ms a reading: the deadline is read at 100, attempts start at 200
        // .. 700, the one at 800 is past it: seven attempts.
        const std::size_t attempts = tick > 0.0 ? 7 : 40;
        EXPECT_EQ(rv::randomSeed(), seeds[attempts]);
    }
}

// Guards: a search that finds nothing (here every attempt's render fails: the
// style's document breaks in the store once the search has begun, and is
// mended by the time the search gives up) puts the section's seeds and fill
// edits back, records no step and says so; the song is published again.
TEST_F(SongEdit, VersionSearchThatFindsNothingChangesNothing)
{
    for (const std::string kind : {"fill_seed", "variation_seed"})
    {
        SCOPED_TRACE(kind);
        restart();
        rv::Section edited = s().song.sections[1];
        edited.variationSeed = 11;
        edited.fillSeed = 12;
        edited.fillEdits.push_back(rv::FillEdit{0, rv::StepEdit{"snare", 2, 90}});
        s().editSection(1, edited);
        s().selectSection(1);
        const auto before = footprintOf(s());
        const auto events = s().rendered->events;

        const std::string style = s().styleName;
        const std::string shipped = *library.find("styles", style);
        bool broken = false;
        session->highResMilliseconds = [&] {
            if (!broken)
            {
                library.add("styles", style, "{ broken");
                s().styleCache.clear();
                broken = true;
            }
            return hiRes;
        };
        session->onMessage = [&](const juce::String& text) {
            messages.push_back(text);
            library.add("styles", style, shipped);
        };
        messages.clear();
        s().anotherVersion(kind);

        ASSERT_TRUE(broken);
        EXPECT_EQ(messages, std::vector<juce::String>{"No other version possible for this section"});
        EXPECT_EQ(s().song.sections[1], edited);
        EXPECT_EQ(footprintOf(s()).project, before.project);
        EXPECT_EQ(s().undoNames(), before.undo);
        EXPECT_EQ(s().redoNames(), before.redo);
        EXPECT_EQ(s().rendered->events, events);
    }
}

// Guards: a frozen section holds what the current draw plays, and nothing that
// the draw left out; unfrozen, it is generated again.
TEST_F(SongEdit, FreezeKeepsTheCurrentDraw)
{
    const int index = 2;
    const rv::RenderedSong before = *s().rendered;
    const auto played = eventsOf(before, index);
    const auto start = before.sections[index].startTick;
    std::set<std::pair<int, std::string>> leftOut;
    for (const auto& event : before.alternatives)
        if (event.section == index)
            leftOut.emplace(event.tick - start, event.lane);
    ASSERT_FALSE(leftOut.empty());

    s().selectSection(index);
    s().toggleFreeze();
    ASSERT_TRUE(s().song.sections[index].frozen);
    const auto& frozen = *s().song.sections[index].frozen;
    ASSERT_EQ(frozen.size(), played.size());
    for (std::size_t i = 0; i < frozen.size(); ++i)
    {
        EXPECT_EQ(frozen[i].tick, played[i].tick - start);
        EXPECT_EQ(frozen[i].lane, played[i].lane);
        EXPECT_EQ(frozen[i].velocity, played[i].velocity);
    }
    EXPECT_TRUE(std::is_sorted(frozen.begin(), frozen.end()));
    EXPECT_EQ(s().undoNames().front(), "Freeze chorus1");
    EXPECT_EQ(lastMessage(), "Section chorus1 frozen: its notes no longer change");
    EXPECT_TRUE(eventsOf(*s().rendered, index).size() == played.size());

    s().toggleFreeze();
    EXPECT_FALSE(s().song.sections[index].frozen);
    EXPECT_EQ(s().undoNames().front(), "Unfreeze chorus1");
    EXPECT_EQ(lastMessage(), "Section chorus1 unfrozen: generated again");
    EXPECT_EQ(s().rendered->events, before.events);
}

// Guards: a role colour reaches every section of the role and no other, and
// an empty colour takes it away again.
TEST_F(SongEdit, RoleColours)
{
    s().setRoleColour(1, 0x3366ff);
    std::vector<std::optional<std::int32_t>> colours;
    for (const auto& section : s().song.sections)
        colours.push_back(section.color);
    const std::optional<std::int32_t> none;
    EXPECT_EQ(colours, (std::vector<std::optional<std::int32_t>>{none, 0x3366ff, none, 0x3366ff, none, none, none}));
    EXPECT_EQ(s().undoNames().front(), juce::String::fromUTF8("Colour of the \xe2\x80\x9cverse\xe2\x80\x9d sections"));
    s().setRoleColour(3, std::nullopt);
    for (const auto& section : s().song.sections)
        EXPECT_FALSE(section.color);
    const auto before = footprintOf(s());
    s().setRoleColour(7, 1);
    EXPECT_EQ(footprintOf(s()), before);
}

// Guards: each scope clears its own edits, and a scope with nothing to clear
// records nothing.
TEST_F(SongEdit, ClearEditsByScope)
{
    struct Case
    {
        const char* scope;
        bool grooveKept;
        bool fillKept;
    };
    for (const auto& c :
         {Case{"groove", false, true}, Case{"fill", true, false}, Case{"all", false, false}, Case{"bogus", true, true}})
    {
        SCOPED_TRACE(c.scope);
        restart();
        rv::Section edited = s().song.sections[1];
        edited.edits.push_back(rv::StepEdit{"kick", 1, 100});
        edited.fillEdits.push_back(rv::FillEdit{0, rv::StepEdit{"snare", 3, 90}});
        s().editSection(1, edited);
        const auto steps = s().undoSteps.size();
        s().clearEdits(c.scope);
        EXPECT_EQ(s().song.sections[1].edits.empty(), !c.grooveKept);
        EXPECT_EQ(s().song.sections[1].fillEdits.empty(), !c.fillKept);
        EXPECT_EQ(s().undoSteps.size(), steps + (c.grooveKept && c.fillKept ? 0 : 1));
        const auto before = footprintOf(s());
        s().clearEdits(c.scope);
        EXPECT_EQ(footprintOf(s()), before);
    }
}

} // namespace
