// The built Tembrio.vst3, loaded the way a host loads it: through JUCE's own
// VST3 hosting, in a process that shares no code with the plug-in.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/NoteMap.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Tembrio.vst3/Contents/x86_64-linux/Tembrio.so -> Tembrio.vst3
juce::File bundle()
{
    return juce::File(TEMBRIO_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

class HostPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(true);
        info.setBpm(bpm);
        info.setPpqPosition(ppq);
        info.setTimeInSamples(samples);
        info.setTimeInSeconds(static_cast<double>(samples) / rate);
        info.setTimeSignature(juce::AudioPlayHead::TimeSignature{4, 4});
        return info;
    }

    double bpm = 120.0;
    double rate = 48000.0;
    double ppq = 0.0;
    juce::int64 samples = 0;
};

struct Note
{
    juce::int64 sample;
    int status;
    int note;
    bool operator==(const Note&) const = default;
};

class Vst3HostingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bundle().isDirectory()) << bundle().getFullPathName();
        format.findAllTypesForFile(types, bundle().getFullPathName());
        ASSERT_EQ(types.size(), 1);
    }

    std::unique_ptr<juce::AudioPluginInstance> load(double rate, int block)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription(*types[0], rate, block, error);
        EXPECT_NE(instance, nullptr) << error;
        return instance;
    }

    // Plays `blocks` blocks with a rolling host transport from ppq 0; the note-ons heard.
    std::vector<Note> play(juce::AudioPluginInstance& plugin, int blocks, int block, double rate)
    {
        HostPlayHead head;
        head.rate = rate;
        plugin.setPlayHead(&head);
        plugin.setRateAndBufferSizeDetails(rate, block);
        plugin.prepareToPlay(rate, block);
        std::vector<Note> heard;
        juce::AudioBuffer<float> audio(2, block);
        for (int i = 0; i < blocks; ++i)
        {
            audio.clear();
            audio.setSample(0, 0, 1.0f);
            juce::MidiBuffer midi;
            plugin.processBlock(audio, midi);
            EXPECT_EQ(audio.getMagnitude(0, block), 0.0f);
            for (const auto metadata : midi)
            {
                const auto message = metadata.getMessage();
                if (message.isNoteOn())
                    heard.push_back({head.samples + metadata.samplePosition, message.getRawData()[0],
                                     message.getNoteNumber()});
            }
            head.samples += block;
            head.ppq += block * head.bpm / (60.0 * rate);
        }
        plugin.releaseResources();
        plugin.setPlayHead(nullptr);
        return heard;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};

// On Linux the module exports the VST3 entry points under their Linux names.
TEST_F(Vst3HostingTest, ModuleExportsTheLinuxEntryPoints)
{
    void* module = dlopen(TEMBRIO_VST3_BINARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* symbol : {"GetPluginFactory", "ModuleEntry", "ModuleExit"})
        EXPECT_NE(dlsym(module, symbol), nullptr) << symbol;
    dlclose(module);
}

// The host's scan shows an instrument named Tembrio, categories Instrument and Drum, MIDI in, stereo out.
TEST_F(Vst3HostingTest, DescriptionAsTheHostSeesIt)
{
    const auto& description = *types[0];
    EXPECT_EQ(description.name, "Tembrio");
    EXPECT_EQ(description.descriptiveName, "Tembrio");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_EQ(description.category, "Instrument|Drum");
    EXPECT_EQ(description.manufacturerName, "Tembrio");
    EXPECT_EQ(description.version, "1.0.0");
    EXPECT_TRUE(description.isInstrument);
    EXPECT_EQ(description.numInputChannels, 0);
    EXPECT_EQ(description.numOutputChannels, 2);
}

// The loaded instance: one stereo output, no input, MIDI both ways, and no parameter but the wrapper's bypass.
TEST_F(Vst3HostingTest, BusesMidiAndParameters)
{
    auto plugin = load(48000.0, 512);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getName(), "Tembrio");
    EXPECT_EQ(plugin->getTotalNumInputChannels(), 0);
    ASSERT_EQ(plugin->getBusCount(false), 1);
    EXPECT_EQ(plugin->getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_TRUE(plugin->producesMidi());
    EXPECT_FALSE(plugin->hasEditor());

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_EQ(parameters[0], plugin->getBypassParameter());
}

// Following a rolling host transport, the example song plays on the note map's channel (10) with the
// note map's notes, and plays the same notes at the same samples every time it is loaded.
TEST_F(Vst3HostingTest, PlaysTheExampleSongFollowingTheHost)
{
    rv::Library library;
    rv::addBuiltinDocuments(library);
    const auto gm = rv::loadNoteMap(library, "gm");
    std::set<int> mapNotes;
    for (const auto& [lane, note] : gm.notes)
        mapNotes.insert(note);

    constexpr double rate = 48000.0;
    constexpr int block = 480;
    constexpr int blocks = 800; // 8 s: sixteen bars at 120 BPM
    auto plugin = load(rate, block);
    ASSERT_NE(plugin, nullptr);
    const auto heard = play(*plugin, blocks, block, rate);
    ASSERT_GE(heard.size(), 32u);
    std::set<int> notesHeard;
    for (const auto& note : heard)
    {
        EXPECT_EQ(note.status, 0x90 + gm.channel - 1);
        EXPECT_TRUE(mapNotes.count(note.note) == 1) << note.note;
        notesHeard.insert(note.note);
    }
    EXPECT_TRUE(notesHeard.count(gm.noteForLane("kick")) == 1);
    EXPECT_TRUE(notesHeard.count(gm.noteForLane("snare")) == 1);

    // Every bar has notes: the song runs on for the whole time.
    const juce::int64 samplesPerBar = static_cast<juce::int64>(2.0 * rate);
    for (juce::int64 bar = 0; bar < blocks * block / samplesPerBar; ++bar)
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [&](const Note& n) {
            return n.sample >= bar * samplesPerBar && n.sample < (bar + 1) * samplesPerBar;
        })) << "bar " << bar + 1;

    plugin.reset();
    auto again = load(rate, block);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(play(*again, blocks, block, rate), heard);
}

} // namespace
