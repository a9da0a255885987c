// Oversized documents, as a damaged or hostile host project or project file
// carries them, through the plug-in's setStateInformation and the session's
// open command: read within the size limits, or refused with what is too large
// told in the user's words and the session left as it was.
#include "model/DocumentLimits.h"
#include "model/ProjectDocument.h"
#include "model/SongDocument.h"
#include "plugin/Processor.h"
#include "session/TakeTexts.h"
#include "support/OversizedProjects.h"
#include "support/ProcessorState.h"
#include "support/TestFolders.h"
#include "support/WorkedState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rv::test::setState;
using rv::test::stateOf;

// What a refusal must leave as it was: the song with its motifs and settings,
// and every kept take.
std::string songAndTakes(rv::Session& session)
{
    std::string text = rv::writeProject(session.makeProject()).dump(-1);
    for (const auto& take : session.takes)
        text += "\n" + rv::writeTake(take).dump(-1);
    return text;
}

bool anyTells(const std::vector<juce::String>& messages, const std::string& text)
{
    for (const auto& message : messages)
        if (message.contains(juce::String::fromUTF8(text.c_str())))
            return true;
    return false;
}

class OversizedStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<RhyvoProcessor>();
        rv::test::buildWorkedState(*processor->session);
        processor->session->onMessage = [this](const juce::String& text) { messages.push_back(text); };
        worked = stateOf(*processor);
    }

    // The worked state with its project changed.
    template <typename Change>
    std::string changedState(Change&& change) const
    {
        rv::Json state = rv::parseJson(worked);
        change(state.at("project"));
        return state.dump(-1);
    }

    rv::Json workedProject() const { return rv::parseJson(worked).at("project"); }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    std::unique_ptr<RhyvoProcessor> processor;
    std::vector<juce::String> messages;
    std::string worked;
};

// Guards: each size that froze a host for minutes is refused before the work
// starts, naming what is too large, with the song and takes as they were; the
// one within the limits is taken whole.
TEST_F(OversizedStateTest, HostStateIsTakenOrRefusedWithWhatIsTooLargeTold)
{
    rv::Session& session = *processor->session;
    for (const auto& change : rv::test::oversizedChanges())
    {
        SCOPED_TRACE(change.name);
        messages.clear();
        const std::string before = songAndTakes(session);
        setState(*processor, changedState(change.apply));
        if (change.accepted)
        {
            rv::Json expected = workedProject();
            change.apply(expected);
            EXPECT_EQ(session.song.sections.size(), expected.at("song").at("sections").size());
            EXPECT_EQ(session.takes.size(), 3u);
            EXPECT_TRUE(session.rendered.has_value());
            setState(*processor, worked);
            continue;
        }
        EXPECT_EQ(songAndTakes(session), before);
        EXPECT_TRUE(anyTells(messages, change.message))
            << (messages.empty() ? juce::String("no message") : messages.back());
    }
}

// Guards: a project file carrying the same sizes opens, or is refused by the
// open command, naming the file, with what is too large told and the session
// unchanged.
TEST_F(OversizedStateTest, ProjectFileIsOpenedOrRefusedWithWhatIsTooLargeTold)
{
    rv::Session& session = *processor->session;
    const juce::File file = rv::test::freshFolder("oversized").getChildFile("big.rhyvo.json");
    for (const auto& change : rv::test::oversizedChanges())
    {
        SCOPED_TRACE(change.name);
        rv::Json project = workedProject();
        change.apply(project);
        ASSERT_TRUE(file.replaceWithText(juce::String::fromUTF8(project.dump(-1).c_str())));
        const std::string before = songAndTakes(session);
        const juce::String error = session.openProject(file);
        if (change.accepted)
        {
            EXPECT_TRUE(error.isEmpty()) << error;
            EXPECT_EQ(session.song.sections.size(), project.at("song").at("sections").size());
            setState(*processor, worked);
            continue;
        }
        EXPECT_EQ(error, "Tembrio cannot open the project big.rhyvo.json\n\n"
                             + juce::String::fromUTF8(change.message.c_str()));
        EXPECT_EQ(songAndTakes(session), before);
    }
}

// Guards: a state is not refused for its size alone: the host's copy of a
// large song is read, whatever its bytes, as far as the bounds on what it
// holds allow (16 MiB was once a cap, and the user's long songs passed it).
TEST_F(OversizedStateTest, StateIsNotRefusedForItsBytes)
{
    rv::Session& session = *processor->session;
    const auto padded = [&](std::size_t size) {
        std::string text = changedState([](rv::Json& project) { project.at("song").set("title", "padded"); });
        rv::Json state = rv::parseJson(text);
        state.set("padding", std::string(size - text.size() - 15, ' '));
        text = state.dump(-1);
        EXPECT_EQ(text.size(), size);
        return text;
    };

    const std::string large = padded(16 * 1024 * 1024 + 1);
    setState(*processor, large);
    EXPECT_EQ(session.song.title, "padded");
    EXPECT_EQ(session.takes.size(), 3u);
}

// Guards: of a state with more takes than the session keeps, the newest are
// kept in their order, and the older ones are not read at all (an unreadable
// one among them changes nothing).
TEST_F(OversizedStateTest, OnlyTheNewestTakesAreRead)
{
    rv::Session& session = *processor->session;
    rv::Json state = rv::parseJson(worked);
    const rv::Json take = state.at("takes").at(std::size_t{1});
    rv::Json::Array takes;
    takes.push_back(rv::Json("not a take"));
    for (int i = 0; i < 60; ++i)
    {
        rv::Json numbered = take;
        numbered.set("time", "take " + std::to_string(i));
        takes.push_back(std::move(numbered));
    }
    state.set("takes", rv::Json(std::move(takes)));
    setState(*processor, state.dump(-1));

    ASSERT_EQ(session.takes.size(), 50u);
    EXPECT_EQ(session.takes.front().time, "take 10");
    EXPECT_EQ(session.takes.back().time, "take 59");
}

} // namespace
