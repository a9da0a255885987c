// The plug-in state as the host stores it: RhyvoProcessor's two state calls
// over a real session, fresh and worked.
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "session/PlaybackLog.h"
#include "session/Processor.h"
#include "support/WorkedState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string stateOf(RhyvoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return std::string(static_cast<const char*>(block.getData()), block.getSize());
}

void setState(RhyvoProcessor& processor, const std::string& bytes)
{
    processor.setStateInformation(bytes.data(), static_cast<int>(bytes.size()));
}

std::vector<std::string> keysOf(const rv::Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.asObject())
        keys.push_back(key);
    return keys;
}

class HostStateTest : public ::testing::Test
{
protected:
    void SetUp() override { rv::appDataFolder().deleteRecursively(); }
    void TearDown() override { rv::appDataFolder().deleteRecursively(); }

    std::unique_ptr<RhyvoProcessor> makeProcessor()
    {
        auto processor = std::make_unique<RhyvoProcessor>();
        EXPECT_NE(processor->session, nullptr);
        return processor;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
};

// Guards: a host that stores a fresh plug-in must get every member, in the
// written order, with the fresh session's values; nothing left out as "unset".
TEST_F(HostStateTest, FreshStateHoldsEveryMemberInOrder)
{
    auto processor = makeProcessor();
    const std::string text = stateOf(*processor);
    ASSERT_FALSE(text.empty());
    ASSERT_NE(text.back(), '\0');
    const rv::Json state = rv::parseJson(text);
    EXPECT_EQ(text, state.dump(-1)); // compact, as written by the JSON writer

    EXPECT_EQ(keysOf(state), (std::vector<std::string>{"project", "ui", "takes"}));
    auto& session = *processor->session;
    EXPECT_EQ(state.at("project").dump(), rv::writeProject(session.makeProject()).dump());

    const rv::Json& ui = state.at("ui");
    EXPECT_EQ(keysOf(ui), (std::vector<std::string>{"selected", "grid_on_motif", "range", "loop", "cursor", "custom_range",
                                                     "follow_host", "fixed_draw", "generated_motif", "generated_motifs",
                                                     "edited_motif"}));
    const std::string expectedUi = std::string(R"({"selected": null, "grid_on_motif": false, "range": "song", )")
                                   + R"("loop": false, "cursor": 0, "custom_range": null, "follow_host": true, )"
                                   + R"("fixed_draw": true, "generated_motif": )"
                                   + rv::writePattern(*session.generatedMotif).dump()
                                   + R"(, "generated_motifs": [], "edited_motif": 0})";
    EXPECT_EQ(ui.dump(), expectedUi);
    EXPECT_EQ(state.at("takes").dump(), "[]");
}

// Guards: what the host stores must come back exactly, into the same plug-in
// and into a new one, for a fresh session and a worked one: the same bytes,
// the same song, and no undo history reaching back before the restore.
TEST_F(HostStateTest, StateComesBackByteForByte)
{
    for (const bool worked : {false, true})
    {
        SCOPED_TRACE(worked ? "worked" : "fresh");
        auto first = makeProcessor();
        if (worked)
            rv::test::buildWorkedState(*first->session);
        const std::string saved = stateOf(*first);
        const auto events = first->session->rendered->events;
        if (worked)
        {
            const rv::Json state = rv::parseJson(saved);
            EXPECT_EQ(state.at("project").at("style").asString(), rv::test::workedStyle);
            EXPECT_EQ(state.at("takes").size(), 3u);
            EXPECT_EQ(state.at("project").at("motifs").size(), 2u);
        }

        setState(*first, saved);
        EXPECT_EQ(stateOf(*first), saved);
        EXPECT_TRUE(first->session->undoSteps.empty());
        EXPECT_TRUE(first->session->redoSteps.empty());
        EXPECT_EQ(first->session->rendered->events, events);

        auto second = makeProcessor();
        setState(*second, saved);
        EXPECT_EQ(stateOf(*second), saved);
        EXPECT_TRUE(second->session->undoSteps.empty());
        EXPECT_EQ(second->session->rendered->events, events);
        EXPECT_EQ(second->session->takes.size(), first->session->takes.size());
    }
}

} // namespace
