// Play with no audio thread taking it: in the standalone program that means no
// audio device is running, and the status line says where to choose one; in
// a host it means the host is not running the plug-in's audio. Fault guarded:
// the standalone program speaking of a host's track the user does not have.
#include "plugin/Processor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The status lines of a processor made as the given wrapper makes it, after
// Play was pressed and no block ran for two seconds.
std::vector<juce::String> playWithoutAudio(juce::AudioProcessor::WrapperType wrapper)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::AudioProcessor::setTypeOfNextNewPlugin(wrapper);
    const auto processor = std::make_unique<RhyvoProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);

    rv::Session& session = *processor->session;
    std::vector<juce::String> messages;
    std::uint32_t now = 100000;
    session.onMessage = [&messages](const juce::String& text) { messages.push_back(text); };
    session.milliseconds = [&now] { return now; };
    processor->engine.followHost = false;
    session.play("song");
    messages.clear();
    for (int poll = 0; poll < 4; ++poll)
    {
        now += 500;
        session.pollHost();
    }
    session.milliseconds = [] { return juce::Time::getMillisecondCounter(); };
    session.onMessage = nullptr;
    return messages;
}

TEST(StandaloneAudio, PlayWithoutAnAudioDeviceSaysWhereToChooseOne)
{
    EXPECT_EQ(playWithoutAudio(juce::AudioProcessor::wrapperType_Standalone),
              (std::vector<juce::String>{"No audio device is running, so Tembrio cannot play: choose one in the "
                                         "window's Options, Audio/MIDI Settings"}));
    EXPECT_EQ(playWithoutAudio(juce::AudioProcessor::wrapperType_VST3),
              (std::vector<juce::String>{"The host is not running Tembrio's audio: check that its track is active (not "
                                         "frozen, not disabled), or start the host's transport once"}));
}

} // namespace
