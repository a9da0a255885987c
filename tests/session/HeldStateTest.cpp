// A host's state that this machine cannot take whole (its style or note map
// is not installed) is handed back to the host as it came, through every
// view change, until a command changes the song: otherwise the host's next
// save would put the current song in place of the user's.
#include "model/Json.h"
#include "player/PlaybackLog.h"
#include "plugin/Processor.h"
#include "session/files/FileNames.h"
#include "support/ProcessorState.h"
#include "support/WorkedState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>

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
    {"play and stop", [](rv::Session& s) {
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

} // namespace
