// The built Tembrio.vst3, loaded the way a host loads it: through JUCE's own
// VST3 hosting, in a process that shares no code with the plug-in.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/NoteMap.h"

#include "TembrioVersion.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <csignal>
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>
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
        // Hosts ignore SIGPIPE: a write to a closed pipe or X connection while
        // the module unloads must end in an error code, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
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
        return playTogether({&plugin}, blocks, block, rate).front();
    }

    // Plays several instances block by block under one host transport; the note-ons each one sent.
    std::vector<std::vector<Note>> playTogether(const std::vector<juce::AudioPluginInstance*>& plugins, int blocks,
                                                int block, double rate)
    {
        HostPlayHead head;
        head.rate = rate;
        for (auto* plugin : plugins)
        {
            plugin->setPlayHead(&head);
            plugin->setRateAndBufferSizeDetails(rate, block);
            plugin->prepareToPlay(rate, block);
        }
        std::vector<std::vector<Note>> heard(plugins.size());
        juce::AudioBuffer<float> audio(2, block);
        for (int i = 0; i < blocks; ++i)
        {
            for (std::size_t p = 0; p < plugins.size(); ++p)
            {
                audio.clear();
                audio.setSample(0, 0, 1.0f);
                juce::MidiBuffer midi;
                plugins[p]->processBlock(audio, midi);
                EXPECT_EQ(audio.getMagnitude(0, block), 0.0f);
                for (const auto metadata : midi)
                {
                    const auto message = metadata.getMessage();
                    if (message.isNoteOn())
                        heard[p].push_back({head.samples + metadata.samplePosition, message.getRawData()[0],
                                            message.getNoteNumber()});
                }
            }
            head.samples += block;
            head.ppq += block * head.bpm / (60.0 * rate);
        }
        for (auto* plugin : plugins)
        {
            plugin->releaseResources();
            plugin->setPlayHead(nullptr);
        }
        return heard;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};

// The state as JUCE's hosting keeps it: XML "VST3PluginState" with the
// component's chunk in base64 under "IComponent".
juce::MemoryBlock componentChunk(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation(state);
    juce::MemoryBlock chunk;
    const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_NE(xml, nullptr);
    if (xml == nullptr)
        return chunk;
    EXPECT_EQ(xml->getTagName(), "VST3PluginState");
    const auto* component = xml->getChildByName("IComponent");
    EXPECT_NE(component, nullptr);
    if (component != nullptr)
    {
        EXPECT_TRUE(chunk.fromBase64Encoding(component->getAllSubText()));
    }
    return chunk;
}

void setComponentChunk(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& chunk)
{
    juce::XmlElement xml("VST3PluginState");
    xml.createNewChildElement("IComponent")->addTextElement(chunk.toBase64Encoding());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary(xml, state);
    plugin.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

// JUCE's VST3 wrapper follows the plug-in's own bytes with a trailer of its
// own (its bypass state) that ends with this mark.
constexpr std::size_t trailerSize = 60;
constexpr std::string_view trailerMark = "JUCEPrivateData";

bool endsWithTrailer(const juce::MemoryBlock& chunk)
{
    const std::string_view bytes(static_cast<const char*>(chunk.getData()), chunk.getSize());
    return bytes.size() >= trailerSize && bytes.substr(bytes.size() - trailerMark.size()) == trailerMark;
}

// The worked session's state, as the worked_state program writes it.
juce::MemoryBlock workedState()
{
    const juce::TemporaryFile file;
    juce::ChildProcess tool;
    juce::MemoryBlock state;
    EXPECT_TRUE(tool.start(juce::StringArray{TEMBRIO_WORKED_STATE_TOOL, file.getFile().getFullPathName()}));
    EXPECT_TRUE(tool.waitForProcessToFinish(60000));
    EXPECT_EQ(tool.getExitCode(), 0u);
    EXPECT_TRUE(file.getFile().loadFileAsData(state));
    return state;
}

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
    EXPECT_EQ(description.version, TEMBRIO_VERSION);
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
    EXPECT_TRUE(plugin->hasEditor());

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
        EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                                [&](const Note& n) {
                                    return n.sample >= bar * samplesPerBar && n.sample < (bar + 1) * samplesPerBar;
                                }))
            << "bar " << bar + 1;

    plugin.reset();
    auto again = load(rate, block);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(play(*again, blocks, block, rate), heard);
}

// The worked state set into one instance, and that instance's state XML into a
// fresh one: both play the worked song (not the example song) note for note
// under one host transport, and both keep Tembrio's bytes as they were given,
// followed by the wrapper's trailer.
TEST_F(Vst3HostingTest, WorkedStatePassesFromInstanceToInstance)
{
    const juce::MemoryBlock worked = workedState();
    ASSERT_GT(worked.getSize(), 0u);
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    auto first = load(rate, block);
    auto second = load(rate, block);
    auto example = load(rate, block);
    ASSERT_TRUE(first != nullptr && second != nullptr && example != nullptr);

    setComponentChunk(*first, worked);
    juce::MemoryBlock firstState;
    first->getStateInformation(firstState);
    second->setStateInformation(firstState.getData(), static_cast<int>(firstState.getSize()));

    const auto firstChunk = componentChunk(*first);
    const auto secondChunk = componentChunk(*second);
    EXPECT_EQ(firstChunk, secondChunk);
    ASSERT_EQ(firstChunk.getSize(), worked.getSize() + trailerSize);
    EXPECT_EQ(juce::MemoryBlock(firstChunk.getData(), worked.getSize()), worked);
    EXPECT_TRUE(endsWithTrailer(firstChunk));

    const auto heard = playTogether({first.get(), second.get(), example.get()}, 400, block, rate); // 8 bars
    ASSERT_GE(heard[0].size(), 32u);
    EXPECT_EQ(heard[1], heard[0]);
    EXPECT_NE(heard[2], heard[0]);
    ASSERT_FALSE(heard[2].empty());
}

// A chunk that is no Tembrio state leaves a fresh instance playing the example
// song, and the state it then gives reads back into another instance, which
// plays the same.
TEST_F(Vst3HostingTest, RandomComponentChunkKeepsTheExampleSong)
{
    constexpr double rate = 44100.0;
    constexpr int block = 441;
    constexpr int blocks = 300; // 3 s
    auto reference = load(rate, block);
    ASSERT_NE(reference, nullptr);
    const auto trailerBlock = componentChunk(*reference);
    ASSERT_TRUE(endsWithTrailer(trailerBlock));
    const juce::MemoryBlock trailer(static_cast<const char*>(trailerBlock.getData()) + trailerBlock.getSize()
                                        - trailerSize,
                                    trailerSize);
    const auto exampleSong = play(*reference, blocks, block, rate);
    ASSERT_FALSE(exampleSong.empty());

    juce::Random random(20261214);
    const auto randomBytes = [&random](int size) {
        juce::MemoryBlock bytes(static_cast<std::size_t>(size));
        random.fillBitsRandomly(bytes.getData(), bytes.getSize());
        return bytes;
    };
    const juce::MemoryBlock worked = workedState();
    struct Case
    {
        std::string name;
        juce::MemoryBlock chunk;
    };
    std::vector<Case> cases{
        {"random bytes", randomBytes(3000)},
        {"random bytes with the trailer", randomBytes(3000)},
        {"half of a state with the trailer", juce::MemoryBlock(worked.getData(), worked.getSize() / 2)},
        {"one byte", randomBytes(1)},
    };
    cases[1].chunk.append(trailer.getData(), trailer.getSize());
    cases[2].chunk.append(trailer.getData(), trailer.getSize());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto plugin = load(rate, block);
        ASSERT_NE(plugin, nullptr);
        setComponentChunk(*plugin, c.chunk);
        juce::MemoryBlock state;
        plugin->getStateInformation(state);
        auto readBack = load(rate, block);
        ASSERT_NE(readBack, nullptr);
        readBack->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        EXPECT_EQ(componentChunk(*readBack), componentChunk(*plugin));
        const auto heard = playTogether({plugin.get(), readBack.get()}, blocks, block, rate);
        EXPECT_EQ(heard[0], exampleSong);
        EXPECT_EQ(heard[1], exampleSong);
    }
}

} // namespace
