// The largest songs the commands make, each at a document bound, come back
// whole: through the host's two state calls into a new plug-in, and through a
// project file saved and opened, byte for byte. A bound the readers held
// below what the commands make once sent such a song back to the default one.
#include "model/ProjectDocument.h"
#include "plugin/Processor.h"
#include "support/LargestSongs.h"
#include "support/ProcessorState.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using rv::test::setState;
using rv::test::stateOf;

class LargestSongs : public ::testing::TestWithParam<rv::test::LargestSong>
{
protected:
    juce::ScopedJuceInitialiser_GUI juceRuntime;
};

std::string fileText(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    return bytes.toString().toStdString();
}

// Guards: each song is made by its commands without a refusal, and a new
// plug-in and a new session each take it back as it was made.
TEST_P(LargestSongs, ComeBackByteForByte)
{
    RhyvoProcessor maker;
    rv::Session& made = *maker.session;
    std::vector<juce::String> refusals;
    made.onMessage = [&](const juce::String& text) {
        if (text.startsWith("Error") || text.contains("Tembrio allows") || text.contains("Tembrio can play"))
            refusals.push_back(text);
    };
    GetParam().make(made);
    ASSERT_TRUE(refusals.empty()) << refusals.front();
    ASSERT_TRUE(made.rendered.has_value());

    const std::string state = stateOf(maker);
    RhyvoProcessor host;
    setState(host, state);
    EXPECT_TRUE(host.session->heldStateNotice().isEmpty()) << host.session->heldStateNotice();
    EXPECT_EQ(stateOf(host), state);
    EXPECT_EQ(rv::writeProject(host.session->makeProject()), rv::writeProject(made.makeProject()));
    EXPECT_EQ(host.session->takes.size(), made.takes.size());
    EXPECT_EQ(host.session->rendered->events.size(), made.rendered->events.size());

    const juce::File folder = rv::test::freshFolder("largest");
    ASSERT_TRUE(made.saveProject(folder.getChildFile("song.rhyvo.json")).isEmpty());
    const std::string saved = fileText(folder.getChildFile("song.rhyvo.json"));
    RhyvoProcessor opener;
    const juce::String error = opener.session->openProject(folder.getChildFile("song.rhyvo.json"));
    ASSERT_TRUE(error.isEmpty()) << error;
    ASSERT_TRUE(opener.session->saveProject(folder.getChildFile("again.rhyvo.json")).isEmpty());
    EXPECT_EQ(fileText(folder.getChildFile("again.rhyvo.json")), saved);
    EXPECT_EQ(rv::writeProject(opener.session->makeProject()).at("song"),
              rv::writeProject(made.makeProject()).at("song"));
}

INSTANTIATE_TEST_SUITE_P(AtTheBounds, LargestSongs, ::testing::ValuesIn(rv::test::largestSongs()),
                         [](const auto& info) { return info.param.name; });

} // namespace
