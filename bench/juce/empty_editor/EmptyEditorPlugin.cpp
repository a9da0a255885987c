// The yardstick of vst3_host_measure: a VST3 instrument that does nothing,
// with an empty editor of Tembrio's size. What a JUCE plug-in costs a host
// with this editor open is JUCE's own floor; what Tembrio costs above it is
// ours. Built for the measurement only, never installed.
#include <juce_audio_processors/juce_audio_processors.h>

namespace {

// Tembrio's editor at its first size, at 100 %.
constexpr int editorWidth = 1500;
constexpr int editorHeight = 900;

class EmptyEditor final : public juce::AudioProcessorEditor
{
public:
    explicit EmptyEditor(juce::AudioProcessor& processor) : juce::AudioProcessorEditor(processor)
    {
        // Resizable by a corner as Tembrio's editor is.
        setResizable(true, true);
        setSize(editorWidth, editorHeight);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
};

class EmptyProcessor final : public juce::AudioProcessor
{
public:
    EmptyProcessor()
        : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return JucePlugin_Name; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        buffer.clear();
        midi.clear();
    }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new EmptyEditor(*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};

} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyProcessor();
}
