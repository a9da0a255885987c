// A host's state that this machine cannot take whole (not JSON, a member it
// cannot read, a bound it passes, a style or note map it lacks, a take it
// cannot read) is handed back to the host byte for byte, through every view
// change, until a command changes the song: otherwise the host's next save
// would put the current song in place of the user's. A state that was not
// JSON was once dropped without a word.
#include "model/Json.h"
#include "model/ProjectDocument.h"
#include "plugin/Processor.h"
#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "support/ProcessorState.h"
#include "support/WorkedState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using rv::test::setState;
using rv::test::stateOf;

namespace {

// The worked session's state with one project member naming what this
// machine does not have.
std::string unknownState(const char* member, const char* name)
{
    RhyvoProcessor processor;
    rv::test::buildWorkedState(*processor.session);
    rv::Json document = rv::parseJson(stateOf(processor));
    document.at("project").set(member, name);
    return document.dump(-1);
}

struct ViewAction
{
    const char* name;
    std::function<void(rv::Session&)> act;
};

const ViewAction viewActions[] = {
    {"a click on the playhead", [](rv::Session& s) { s.setPlayhead(960); }},
    {"the loop toggled", [](rv::Session& s) { s.setLoop(!s.loop); }},
    {"a section selected", [](rv::Session& s) { s.selectSection(2); }},
    {"the next section", [](rv::Session& s) { s.stepSection(1); }},
    {"a jump to the previous section", [](rv::Session& s) { s.jumpSection(-1); }},
    {"the range", [](rv::Session& s) { s.setRange("section"); }},
    {"the range's end dragged", [](rv::Session& s) { s.setRangeEnd(3840); }},
    {"a fill bar shown", [](rv::Session& s) { s.showFillBar(0); }},
    {"the groove shown", [](rv::Session& s) { s.showGroove(); }},
    {"the motif grid shown", [](rv::Session& s) { s.showMotifGrid(); }},
    {"the motif tab", [](rv::Session& s) { s.showMotif(0); }},
    {"play and stop",
     [](rv::Session& s) {
         s.play("song");
         s.stop();
     }},
};

class HeldState : public ::testing::Test
{
protected:
    void SetUp() override { rv::appDataFolder().deleteRecursively(); }
    void TearDown() override { rv::appDataFolder().deleteRecursively(); }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
};

// Guards: each view action, and all of them in a row, keep the held state;
// one command on the song ends it, and the host then gets the song it hears.
TEST_F(HeldState, ViewChangesKeepItAndASongCommandEndsIt)
{
    for (const auto& [member, name] : {std::pair{"style", "no_such_style"}, std::pair{"mapping", "no_such_map"}})
    {
        SCOPED_TRACE(member);
        const std::string held = unknownState(member, name);
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        setState(processor, held);
        ASSERT_EQ(stateOf(processor), held);

        for (const auto& action : viewActions)
        {
            SCOPED_TRACE(action.name);
            action.act(s);
            EXPECT_EQ(stateOf(processor), held);
        }

        s.setTempo(s.song.bpm + 1);
        const rv::Json now = rv::parseJson(stateOf(processor));
        EXPECT_EQ(now.at("project").at("song").at("bpm").asDouble(), s.song.bpm);
        EXPECT_NE(now.at("project").at(member).asString(), name);
        EXPECT_EQ(now.dump(-1), s.saveState().dump(-1));
    }
}

// A state document edited by change, as compact text.
std::string workedStateWith(const std::function<void(rv::Json&)>& change)
{
    RhyvoProcessor processor;
    rv::test::buildWorkedState(*processor.session);
    rv::Json document = rv::parseJson(stateOf(processor));
    change(document);
    return document.dump(-1);
}

struct RefusedState
{
    const char* name;
    std::function<std::string()> bytes;
    std::string notice; // the status line; a trailing "*" matches any rest
};

const std::string
    songNotLoaded = "The song stored with the host was not loaded and is kept unchanged until you change the song: ";
const std::string partNotLoaded =
    "Part of the state stored with the host was not loaded; it is kept unchanged until you change the song: ";

// Guards: a refused state of each kind is handed back byte for byte, view
// changes keep it, the status line says so (and says it again to a window
// opened later), the song plays on as it was; a command on the song ends it.
TEST_F(HeldState, EveryRefusedStateIsHandedBackAndTold)
{
    const std::vector<RefusedState> states{
        {"not JSON", [] { return workedStateWith([](rv::Json&) {}).substr(0, 1000); }, songNotLoaded + "invalid JSON*"},
        {"a member of the wrong type",
         [] {
             return workedStateWith([](rv::Json& d) {
                 d.at("project").at("song").at("sections").at(std::size_t{0}).set("bars", "eight");
             });
         },
         songNotLoaded + "JSON value is not a number"},
        {"a bound",
         [] {
             return workedStateWith([](rv::Json& d) {
                 rv::Json& sections = d.at("project").at("song").at("sections");
                 const rv::Json first = sections.at(std::size_t{0});
                 sections = rv::Json(rv::Json::Array(1001, first));
             });
         },
         songNotLoaded + "This song has 1,001 sections; Tembrio allows at most 1,000"},
        {"a song that does not render",
         [] {
             return workedStateWith([](rv::Json& d) {
                 rv::Json& section = d.at("project").at("song").at("sections").at(std::size_t{0});
                 section.set("bars", 10000);
                 section.set("time_signature", rv::Json(rv::Json::Array{64, 4}));
             });
         },
         songNotLoaded + "This song is longer than Tembrio can play: more than 262,144 steps of the grid"},
        {"an unknown style", [] { return unknownState("style", "no_such_style"); },
         songNotLoaded + "Style no_such_style is not installed: the song stays as it was"},
        {"an unknown note map", [] { return unknownState("mapping", "no_such_map"); },
         partNotLoaded + "Note map no_such_map is not installed: the current one stays"},
        {"an unreadable take",
         [] {
             return workedStateWith([](rv::Json& d) { d.at("takes").at(std::size_t{1}).at("project").set("song", 5); });
         },
         partNotLoaded + "Take 2 cannot be read: missing JSON key 'sections'"},
    };
    for (const auto& refused : states)
    {
        SCOPED_TRACE(refused.name);
        const std::string bytes = refused.bytes();
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        std::vector<juce::String> messages;
        s.onMessage = [&](const juce::String& text) { messages.push_back(text); };
        const std::string project = rv::writeProject(s.makeProject()).dump();
        const rv::RenderedSong rendered = *s.rendered;
        setState(processor, bytes);

        ASSERT_FALSE(messages.empty());
        const std::string notice = messages.back().toStdString();
        if (refused.notice.back() == '*')
        {
            EXPECT_EQ(notice.rfind(refused.notice.substr(0, refused.notice.size() - 1), 0), 0u) << notice;
        }
        else
        {
            EXPECT_EQ(notice, refused.notice);
        }
        EXPECT_EQ(s.heldStateNotice().toStdString(), notice);
        if (refused.notice.rfind(songNotLoaded, 0) == 0)
        {
            EXPECT_EQ(rv::writeProject(s.makeProject()).dump(), project);
            ASSERT_TRUE(s.rendered.has_value());
            EXPECT_EQ(*s.rendered, rendered);
        }

        EXPECT_EQ(stateOf(processor), bytes);
        for (const auto& action : viewActions)
            action.act(s);
        EXPECT_EQ(stateOf(processor), bytes);
        EXPECT_EQ(s.heldStateNotice().toStdString(), notice);

        s.setTempo(s.song.bpm + 1);
        EXPECT_EQ(stateOf(processor), s.saveState().dump(-1));
        EXPECT_TRUE(s.heldStateNotice().isEmpty());
    }
}

// Guards: a command on the motifs or the note map ends the held state too.
TEST_F(HeldState, MotifAndNoteMapCommandsEndIt)
{
    const std::string held = unknownState("style", "no_such_style");
    const std::pair<const char*, std::function<void(rv::Session&)>> commands[] = {
        {"new motifs", [](rv::Session& s) { s.regenerate(true, nullptr, false); }},
        {"another note map",
         [](rv::Session& s) {
             for (const auto& name : s.library.list("mappings"))
                 if (name != s.noteMapName)
                 {
                     s.setNoteMap(name);
                     return;
                 }
         }},
    };
    for (const auto& [what, command] : commands)
    {
        SCOPED_TRACE(what);
        RhyvoProcessor processor;
        setState(processor, held);
        ASSERT_EQ(stateOf(processor), held);
        command(*processor.session);
        EXPECT_EQ(stateOf(processor), processor.session->saveState().dump(-1));
        EXPECT_NE(stateOf(processor), held);
    }
}

// Guards: a held state is the very text the host's bytes were kept in, not
// a copy of it: handed out as that text on every save until a command on the
// song, when a text of the song made then takes its place.
TEST_F(HeldState, TheHeldTextIsTheOneTakenNotACopy)
{
    const std::pair<const char*, std::string> refused[] = {
        {"an unknown style", unknownState("style", "no_such_style")},
        {"not JSON", unknownState("style", "no_such_style").substr(0, 100)},
    };
    for (const auto& [what, text] : refused)
    {
        SCOPED_TRACE(what);
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        const auto bytes = std::make_shared<const std::string>(text);
        s.restoreStateText(bytes);
        EXPECT_EQ(s.sharedStateText(), bytes);
        EXPECT_EQ(stateOf(processor), text);
        EXPECT_EQ(s.sharedStateText(), bytes);

        s.setTempo(s.song.bpm + 1);
        const auto now = s.sharedStateText();
        EXPECT_NE(now, bytes);
        EXPECT_EQ(*now, s.saveState().dump(-1));
    }
}

// Guards: the hold follows the takes too, not the project alone, and ends
// only on a change: the takes forgotten end it; the tempo set to what it is,
// or a take kept when one already holds the song, change nothing and keep it.
TEST_F(HeldState, ItEndsExactlyWhenTheSongOrItsTakesChange)
{
    const std::string held = unknownState("style", "no_such_style");
    const std::tuple<const char*, std::function<void(rv::Session&)>, bool> commands[] = {
        {"the tempo set to what it is", [](rv::Session& s) { s.setTempo(s.song.bpm); }, true},
        {"a take kept that is kept already", [](rv::Session& s) { s.keepTake(false); }, true},
        {"the takes forgotten", [](rv::Session& s) { s.forgetTakes(); }, false},
    };
    for (const auto& [what, command, keeps] : commands)
    {
        SCOPED_TRACE(what);
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        setState(processor, held);
        ASSERT_EQ(stateOf(processor), held);
        ASSERT_FALSE(s.heldStateNotice().isEmpty());
        const std::size_t takesBefore = s.takes.size();
        ASSERT_GT(takesBefore, 0U);
        if (what == std::string("a take kept that is kept already"))
        {
            ASSERT_TRUE(s.findKeptTake().has_value());
        }

        command(s);
        if (keeps)
        {
            EXPECT_EQ(s.takes.size(), takesBefore);
            EXPECT_EQ(stateOf(processor), held);
            EXPECT_FALSE(s.heldStateNotice().isEmpty());
            continue;
        }
        EXPECT_TRUE(s.takes.empty());
        EXPECT_TRUE(s.heldStateNotice().isEmpty());
        EXPECT_EQ(stateOf(processor), s.saveState().dump(-1));
        EXPECT_NE(stateOf(processor), held);
    }
}

} // namespace
