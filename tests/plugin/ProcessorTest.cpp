// RhyvoProcessor driven the way a host drives it: prepareToPlay, then blocks
// through processBlock with a fake play head (or none, for the own transport).
#include "plugin/Processor.h"
#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int ticksPerQuarter = 480;

// A host transport: a sample counter turned into a ppq position at a tempo.
// Some hosts also report the sample position, exactly but never below zero,
// and round the ppq position they report (to 1/1920 beat).
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!present)
            return {};
        PositionInfo info;
        info.setIsPlaying(playing);
        info.setBpm(bpm);
        info.setPpqPosition(ppqRounding > 0.0 ? std::round(ppq / ppqRounding) * ppqRounding : ppq);
        if (samples.has_value())
            info.setTimeInSamples(std::max<std::int64_t>(*samples, 0));
        return info;
    }

    // Moves on by one block of n samples at the current tempo.
    void advance(int n, double sampleRate)
    {
        ppq += n * bpm / (60.0 * sampleRate);
        if (samples.has_value())
            *samples += n;
    }
    double ticks() const { return ppq * ticksPerQuarter; }

    bool present = true;
    bool playing = true;
    double bpm = 120.0;
    double ppq = 0.0;
    std::optional<std::int64_t> samples;
    double ppqRounding = 0.0; // beats; 0 reports the position as it is
};

struct Message
{
    int sample;
    int status;
    int data1;
    int data2;
};

std::vector<Message> messagesOf(const juce::MidiBuffer& midi)
{
    std::vector<Message> result;
    for (const auto metadata : midi)
    {
        const auto* raw = metadata.data;
        result.push_back({metadata.samplePosition, raw[0], metadata.numBytes > 1 ? raw[1] : 0,
                          metadata.numBytes > 2 ? raw[2] : 0});
    }
    return result;
}

std::vector<Message> noteOns(const std::vector<Message>& messages)
{
    std::vector<Message> result;
    std::copy_if(messages.begin(), messages.end(), std::back_inserter(result),
                 [](const Message& m) { return (m.status & 0xF0) == 0x90 && m.data2 > 0; });
    return result;
}

juce::File userFolder()
{
    return rv::appDataFolder();
}

void writeUserDocument(const std::string& category, const std::string& name, const std::string& text)
{
    const auto file = userFolder().getChildFile(category).getChildFile(juce::String(name) + ".json");
    ASSERT_TRUE(file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE(file.replaceWithText(juce::String::fromUTF8(text.c_str())));
}

std::vector<std::string> logLines()
{
    std::vector<std::string> lines;
    juce::StringArray raw;
    rv::tempFolder().getChildFile("playback.log").readLines(raw);
    for (const auto& line : raw)
        if (line.isNotEmpty())
            lines.push_back(line.substring(20).toStdString()); // after "YYYY-MM-DD HH:MM:SS "
    return lines;
}

bool anySounding(const rv::Engine& engine)
{
    for (const auto& channel : engine.sounding)
        for (auto flag : channel)
            if (flag != 0)
                return true;
    return false;
}

class ProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        userFolder().deleteRecursively();
        rv::tempFolder().getChildFile("playback.log").deleteFile();
    }

    void TearDown() override
    {
        processor.reset();
        userFolder().deleteRecursively();
        rv::setLanguage(rv::Library{}, "en");
    }

    void start(double sampleRate = 44100.0, int blockSize = 512)
    {
        processor = std::make_unique<RhyvoProcessor>();
        rate = sampleRate;
        block = blockSize;
        processor->setRateAndBufferSizeDetails(rate, block);
        processor->prepareToPlay(rate, block);
    }

    // One block; the output audio must come back silent whatever it held.
    std::vector<Message> run(const juce::MidiBuffer& input = {})
    {
        juce::AudioBuffer<float> audio(2, block);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill(audio.getWritePointer(channel), 0.25f, block);
        juce::MidiBuffer midi(input);
        processor->processBlock(audio, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block; ++i)
                EXPECT_EQ(audio.getSample(channel, i), 0.0f) << "channel " << channel << " sample " << i;
        return messagesOf(midi);
    }

    // One block with the fake host, which then moves on by the block.
    std::vector<Message> runHost()
    {
        processor->setPlayHead(&host);
        auto messages = run();
        if (host.playing)
            host.advance(block, rate);
        return messages;
    }

    rv::Engine& engine() { return processor->engine; }
    rv::Session& session() { return *processor->session; }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    std::unique_ptr<RhyvoProcessor> processor;
    FakePlayHead host;
    double rate = 44100.0;
    int block = 512;
};

// What the host sees of the plug-in: its name, one stereo output bus, MIDI both ways, no parameters, one program.
TEST_F(ProcessorTest, PresentsItselfToTheHost)
{
    start();
    EXPECT_EQ(processor->getName(), "Tembrio");
    EXPECT_EQ(processor->getBusCount(true), 0);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getBus(false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE(processor->getBus(false, 0)->isEnabledByDefault());
    EXPECT_TRUE(processor->acceptsMidi());
    EXPECT_TRUE(processor->producesMidi());
    EXPECT_FALSE(processor->isMidiEffect());
    EXPECT_TRUE(processor->getParameters().isEmpty());
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(processor->getProgramName(0), "");
    EXPECT_EQ(processor->getTailLengthSeconds(), 0.0);
    // The window itself is tried in the interface tests, which run JUCE's GUI side.
    EXPECT_TRUE(processor->hasEditor());
    // The clip-releasing timer runs from the start, once a second.
    EXPECT_TRUE(processor->isTimerRunning());
    EXPECT_EQ(processor->getTimerInterval(), 1000);
}

// Only "no input, mono or stereo output" may be accepted: an input bus or a surround output is refused.
TEST_F(ProcessorTest, BusLayouts)
{
    start();
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input;
        Set output;
        bool supported;
    };
    const std::vector<Case> cases{
        {Set::disabled(), Set::stereo(), true},
        {Set::disabled(), Set::mono(), true},
        {Set::mono(), Set::stereo(), false},
        {Set::stereo(), Set::stereo(), false},
        {Set::disabled(), Set::create5point1(), false},
        {Set::disabled(), Set::quadraphonic(), false},
        {Set::disabled(), Set::disabled(), false},
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        EXPECT_EQ(processor->isBusesLayoutSupported(layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

// prepareToPlay sets the player's rate (0 counts as 44100), reserves its note-off list and logs the rate as given.
TEST_F(ProcessorTest, PrepareSetsTheRateAndLogsIt)
{
    struct Case
    {
        double rate;
        int block;
        double expectedRate;
        std::string line;
    };
    const std::vector<Case> cases{
        {44100.0, 512, 44100.0, "prepare 44100 Hz, 512 samples"},
        {48000.0, 64, 48000.0, "prepare 48000 Hz, 64 samples"},
        {0.0, 256, 44100.0, "prepare 0 Hz, 256 samples"},
        {-1.0, 128, 44100.0, "prepare -1 Hz, 128 samples"},
        {88200.25, 1024, 88200.25, "prepare 88200.2 Hz, 1024 samples"},
        {1000000.0, 32, 1000000.0, "prepare 1e+06 Hz, 32 samples"},
    };
    processor = std::make_unique<RhyvoProcessor>();
    for (const auto& c : cases)
    {
        processor->prepareToPlay(c.rate, c.block);
        EXPECT_EQ(engine().sampleRate, c.expectedRate) << c.line;
        EXPECT_GE(engine().pendingNoteOffs.capacity(), 256u);
        const auto lines = logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
}

// Following the host: the example song's notes come out on the note map's channel (10), at the host's tempo and position.
TEST_F(ProcessorTest, FollowsTheHostTransport)
{
    start(48000.0, 480);
    host.bpm = 120.0;
    std::vector<Message> heard;
    std::int64_t firstSample = 0;
    for (int i = 0; i < 400; ++i) // 4 s: eight bars at 120 BPM
    {
        for (auto m : noteOns(runHost()))
        {
            m.sample += static_cast<int>(firstSample);
            heard.push_back(m);
        }
        firstSample += block;
        EXPECT_EQ(engine().playState.load(), 2);
    }
    ASSERT_NE(engine().hostClip, nullptr);
    const auto& clip = *engine().hostClip;
    EXPECT_EQ(clip.channel, 9);

    // What the song clip says should sound in these 4 s, on pass 0 of its fixed draw.
    const double ticksPerSample = 120.0 * ticksPerQuarter / (48000.0 * 60.0);
    std::vector<Message> expected;
    for (const auto& event : clip.events)
        if ((event.status & 0xF0) == 0x90 && event.drawn && event.tick < host.ticks())
            expected.push_back({static_cast<int>(event.tick / ticksPerSample), event.status, event.data1, event.data2});
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
    {
        EXPECT_EQ(heard[i].status, 0x99) << i;
        EXPECT_EQ(heard[i].data1, expected[i].data1) << i;
        EXPECT_EQ(heard[i].data2, std::min(expected[i].data2, 127)) << i;
        EXPECT_NEAR(heard[i].sample, expected[i].sample, 1) << i;
    }
    EXPECT_NEAR(engine().playhead.load(), host.ticks() - block * ticksPerSample, 1e-6);
    EXPECT_EQ(engine().hostJumps.load(), 0);
    EXPECT_EQ(engine().hostTempo.load(), 120.0);
}

// A host move of at most 60 ticks is drift; beyond that it re-seeks, and a move back counts a new pass.
// (The host's position and the player's expectation are sums of doubles, so the cases keep clear of 60 itself.)
TEST_F(ProcessorTest, HostJumpsPastTheThresholdReseek)
{
    struct Case
    {
        double moveTicks;
        std::int64_t jumps;
        int loopTurn;
    };
    const std::vector<Case> cases{
        {59.9, 0, 0}, {-59.9, 0, 0}, {61.0, 1, 0}, {1920.0, 1, 0}, {-61.0, 1, 1}, {-3840.0, 1, 1},
    };
    for (const auto& c : cases)
    {
        start();
        host = FakePlayHead{};
        host.ppq = 16.0; // bar 5
        for (int i = 0; i < 20; ++i)
            runHost();
        ASSERT_EQ(engine().hostJumps.load(), 0);
        host.ppq += c.moveTicks / ticksPerQuarter;
        runHost();
        EXPECT_EQ(engine().hostJumps.load(), c.jumps) << c.moveTicks;
        EXPECT_EQ(engine().hostLoopTurn, c.loopTurn) << c.moveTicks;
        if (c.jumps == 0)
        {
            EXPECT_NEAR(engine().hostDriftMax.load(), std::abs(c.moveTicks), 1e-6);
        }
        EXPECT_EQ(engine().playState.load(), 2);
    }
}

// Recording from the host's start lost the notes on the start beat: a host that
// runs a pre-roll block before its start, rounds its ppq position to 1/1920
// beat (-750 samples for -752 at 120 BPM) and reports sample 0 for positions
// below zero got them 2 samples before the start, where nothing is recorded,
// and the next block did not send them again. Every note on the start beat
// lands at sample 0 of the first block at or after it, and every later note on
// its own sample.
TEST_F(ProcessorTest, RollingFromTheHostsStartKeepsTheStartBeat)
{
    // The host starts on the sample of its beat, rounded down as hosts turn
    // musical time into samples; one that starts on the sample after the beat
    // (without a pre-roll) still plays the beat's notes.
    struct Case
    {
        int bpm;
        int startBeat;
        int rate;
        int block;
        int preRollBlocks;
        bool startAfterTheBeat;
    };
    const std::vector<Case> cases{
        {120, 0, 48000, 752, 1, false},  {118, 0, 48000, 752, 1, false}, {118, 0, 48000, 272, 3, false},
        {120, 4, 48000, 752, 1, false},  {118, 4, 48000, 752, 1, false}, {120, 4, 44100, 512, 1, false},
        {118, 4, 44100, 1024, 1, false}, {118, 8, 96000, 64, 2, false},  {118, 4, 44100, 1024, 0, false},
        {118, 4, 48000, 752, 0, true},   {118, 8, 96000, 64, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bpm << " BPM from beat " << c.startBeat << " at " << c.rate
                                        << " Hz, blocks of " << c.block << ", " << c.preRollBlocks << " pre-roll blocks"
                                        << (c.startAfterTheBeat ? ", starting after the beat" : ""));
        start(c.rate, c.block);
        // A tick lasts 60 * rate / (bpm * 480) samples: whole-number arithmetic
        // gives every sample below exactly.
        const std::int64_t perTickNumerator = 60LL * c.rate;
        const std::int64_t perTickDenominator = static_cast<std::int64_t>(c.bpm) * ticksPerQuarter;
        const std::int64_t startTick = static_cast<std::int64_t>(c.startBeat) * ticksPerQuarter;
        const std::int64_t beatNumerator = startTick * perTickNumerator;
        std::int64_t startSample = beatNumerator / perTickDenominator;
        if (c.startAfterTheBeat && beatNumerator % perTickDenominator != 0)
            ++startSample;

        host = FakePlayHead{};
        host.bpm = c.bpm;
        host.ppqRounding = 1.0 / 1920.0;
        host.samples = startSample - c.preRollBlocks * c.block;
        host.ppq = static_cast<double>(*host.samples) * c.bpm / (60.0 * c.rate);
        std::vector<Message> heard;
        const std::int64_t endTick = startTick + 2 * 1920;
        while (*host.samples * perTickDenominator < endTick * perTickNumerator)
        {
            const std::int64_t blockStart = *host.samples;
            for (auto m : noteOns(runHost()))
            {
                m.sample += static_cast<int>(blockStart);
                heard.push_back(m);
            }
        }
        const std::int64_t heardUpTo = *host.samples;

        ASSERT_NE(engine().hostClip, nullptr);
        std::vector<Message> expected;
        int onTheStartBeat = 0;
        for (const auto& event : engine().hostClip->events)
        {
            if ((event.status & 0xF0) != 0x90 || !event.drawn || event.tick < startTick)
                continue;
            const std::int64_t sample = std::max(event.tick * perTickNumerator / perTickDenominator, startSample);
            if (sample >= heardUpTo)
                break;
            onTheStartBeat += event.tick == startTick ? 1 : 0;
            expected.push_back({static_cast<int>(sample), event.status, event.data1, std::min<int>(event.data2, 127)});
        }
        ASSERT_GT(onTheStartBeat, 0);
        ASSERT_EQ(heard.size(), expected.size());
        for (std::size_t i = 0; i < heard.size(); ++i)
        {
            EXPECT_EQ(heard[i].sample, expected[i].sample) << i;
            EXPECT_EQ(heard[i].status, expected[i].status) << i;
            EXPECT_EQ(heard[i].data1, expected[i].data1) << i;
            EXPECT_EQ(heard[i].data2, expected[i].data2) << i;
        }
        EXPECT_EQ(engine().hostJumps.load(), 0);
    }
}

// The sample position places the messages only while it tells of the same
// place as the ppq position, within the host's rounding of a 1/1920 beat; once
// a tempo change has parted them, the messages follow the ppq position exactly
// as from a host that reports no sample position at all.
TEST_F(ProcessorTest, SamplePositionCountsOnlyWhileItAgreesWithThePpq)
{
    struct Case
    {
        double ppqAheadTicks; // how far the reported ppq lies ahead of the sample position
        bool followsSamples;
    };
    const std::vector<Case> cases{
        {0.0, true}, {0.24, true}, {-0.24, true}, {0.26, false}, {-0.26, false}, {37.0, false}, {-1920.0, false},
    };
    constexpr double bpm = 118.0;
    constexpr int rateHz = 44100;
    const auto record = [this](FakePlayHead head) {
        start(rateHz, 300);
        host = head;
        std::vector<Message> heard;
        for (int i = 0; i < 700; ++i) // some 4.8 s, over two bars
        {
            const auto blockStart = i * block;
            for (auto m : noteOns(runHost()))
            {
                m.sample += blockStart;
                heard.push_back(m);
            }
        }
        EXPECT_EQ(engine().hostJumps.load(), 0);
        return heard;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ppq ahead by " << c.ppqAheadTicks << " ticks");
        // Blocks start between ticks (4281.5), so how far a seek reaches back does not matter here.
        const std::int64_t samples = 200015;
        const double ppqOfSamples = samples * bpm / (60.0 * rateHz);
        FakePlayHead both;
        both.bpm = bpm;
        both.samples = samples;
        both.ppq = ppqOfSamples + c.ppqAheadTicks / ticksPerQuarter;
        FakePlayHead ppqOnly = both;
        ppqOnly.samples.reset();
        if (c.followsSamples)
            ppqOnly.ppq = ppqOfSamples;
        const auto heard = record(both);
        ASSERT_FALSE(heard.empty());
        const auto reference = record(ppqOnly);
        ASSERT_EQ(heard.size(), reference.size());
        for (std::size_t i = 0; i < heard.size(); ++i)
        {
            EXPECT_EQ(heard[i].sample, reference[i].sample) << i;
            EXPECT_EQ(heard[i].data1, reference[i].data1) << i;
        }
    }
}

// A tempo change of the host changes how fast the song advances, without a jump.
TEST_F(ProcessorTest, HostTempoChangesAreFollowed)
{
    start(44100.0, 441);
    host.bpm = 120.0;
    for (int i = 0; i < 50; ++i)
        runHost();
    for (double bpm : {90.0, 174.0, 60.5})
    {
        host.bpm = bpm;
        const double x = host.ticks();
        runHost();
        EXPECT_EQ(engine().hostTempo.load(), bpm);
        EXPECT_NEAR(engine().hostPosition, x + 441 * bpm * ticksPerQuarter / (44100.0 * 60.0), 1e-6);
        EXPECT_NEAR(engine().playhead.load(), x, 1e-6);
    }
    EXPECT_EQ(engine().hostJumps.load(), 0);
}

// When the host stops, the notes still sounding are released with controller 123 on their channel.
TEST_F(ProcessorTest, HostStopReleasesWithAllNotesOff)
{
    start(44100.0, 32);
    int blocks = 0;
    while (!anySounding(engine()) && blocks++ < 100000)
        runHost();
    ASSERT_TRUE(anySounding(engine()));
    std::vector<int> sounding;
    for (int note = 0; note < 128; ++note)
        if (engine().sounding[9][static_cast<std::size_t>(note)] != 0)
            sounding.push_back(note);

    host.playing = false;
    const auto messages = runHost();
    std::vector<int> released;
    bool allNotesOff = false;
    for (const auto& m : messages)
    {
        EXPECT_EQ(m.sample, 0);
        if (m.status == 0x89)
            released.push_back(m.data1);
        if (m.status == 0xB9 && m.data1 == 123 && m.data2 == 0)
            allNotesOff = true;
        EXPECT_NE(m.status & 0xF0, 0x90);
    }
    EXPECT_EQ(released, sounding);
    EXPECT_TRUE(allNotesOff);
    EXPECT_FALSE(anySounding(engine()));
    EXPECT_EQ(engine().playState.load(), 0);
    EXPECT_EQ(engine().playhead.load(), -1.0);
    EXPECT_TRUE(run().empty()); // nothing more while stopped
}

// Play on the own transport (no play head) sends the song clip's notes at the song's tempo; Stop releases them.
TEST_F(ProcessorTest, OwnTransportPlaysAndStops)
{
    start();
    processor->setPlayHead(nullptr);
    session().play("song");
    const int serial = engine().serialCounter.load();
    std::vector<Message> heard;
    std::int64_t firstSample = 0;
    for (int i = 0; i < 200; ++i)
    {
        for (auto m : noteOns(run()))
        {
            m.sample += static_cast<int>(firstSample);
            heard.push_back(m);
        }
        firstSample += block;
        ASSERT_EQ(engine().playState.load(), 1);
    }
    EXPECT_EQ(engine().handledSerial.load(), serial);
    ASSERT_NE(engine().playingClip, nullptr);
    const auto& clip = *engine().playingClip;
    const double seconds = firstSample / rate;
    std::vector<Message> expected;
    for (const auto& event : clip.events)
        if ((event.status & 0xF0) == 0x90 && event.drawn && clip.ticksToSeconds(event.tick) < seconds)
            expected.push_back({static_cast<int>(clip.ticksToSeconds(event.tick) * rate), event.status, event.data1,
                                event.data2});
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
    {
        EXPECT_EQ(heard[i].status, 0x99) << i;
        EXPECT_EQ(heard[i].data1, expected[i].data1) << i;
        EXPECT_NEAR(heard[i].sample, expected[i].sample, 1) << i;
    }
    EXPECT_NEAR(engine().playhead.load(), clip.secondsToTicks(seconds), 1e-6);

    while (!anySounding(engine()))
        run();
    session().stop();
    const auto messages = run();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [](const Message& m) { return m.status == 0xB9 && m.data1 == 123; }));
    EXPECT_FALSE(anySounding(engine()));
    EXPECT_EQ(engine().playState.load(), 0);
    EXPECT_EQ(engine().playhead.load(), -1.0);
    EXPECT_EQ(engine().handledSerial.load(), engine().serialCounter.load());
    EXPECT_EQ(engine().playingClip, nullptr);

    // The playback log tells the story: prepared, played from the start, stopped while playing.
    const auto lines = logLines();
    const auto startsWith = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(startsWith("prepare 44100 Hz, 512 samples"));
    EXPECT_TRUE(startsWith("play song range song [0, " + std::to_string(session().rendered->lengthTicks)
                           + ") cursor 0 selected - clip "));
    EXPECT_TRUE(startsWith("stop | engine playing, position "));
}

// The playback range decides the clip the own transport plays: the song, one section, or a custom stretch.
TEST_F(ProcessorTest, RangesChooseWhatPlays)
{
    struct Case
    {
        std::string name;
        std::function<void(rv::Session&)> choose;
        int start;
        int length;
    };
    const std::vector<Case> cases{
        {"song", [](rv::Session& s) { s.setRange("song"); }, 0, -1},
        {"first section", [](rv::Session& s) { s.setRange("section"); }, 0, 4 * 1920},
        {"custom",
         [](rv::Session& s) {
             s.setPlayhead(3840);
             s.setRangeEnd(7680);
         },
         3840, 3840},
    };
    for (const auto& c : cases)
    {
        start();
        processor->setPlayHead(nullptr);
        c.choose(session());
        session().play("song");
        run();
        ASSERT_NE(engine().playingClip, nullptr) << c.name;
        EXPECT_EQ(engine().playingClip->startTick, c.start) << c.name;
        const int length = c.length < 0 ? session().rendered->lengthTicks : c.length;
        EXPECT_EQ(engine().playingClip->lengthTicks, length) << c.name;
        EXPECT_GE(engine().playhead.load(), c.start) << c.name;
    }
}

// A looping range plays on past its end, its playhead staying inside; without the loop it stops at the end.
TEST_F(ProcessorTest, LoopingRangeWrapsAndPlainRangeEnds)
{
    for (const bool loop : {true, false})
    {
        start(44100.0, 256);
        processor->setPlayHead(nullptr);
        session().setPlayhead(1920);
        session().setRangeEnd(3840); // bar 2
        session().setLoop(loop);
        session().play("song");
        run();
        ASSERT_NE(engine().playingClip, nullptr);
        const double barSeconds = engine().playingClip->ticksToSeconds(1920);
        const int blocks = static_cast<int>(2.5 * barSeconds * rate / block);
        bool wrapped = false;
        double last = -1.0;
        int notesAfterBar = 0;
        for (int i = 0; i < blocks; ++i)
        {
            const auto messages = run();
            const double playhead = engine().playhead.load();
            if (engine().playState.load() != 1)
                break;
            EXPECT_GE(playhead, 1920.0);
            EXPECT_LT(playhead, 3840.0);
            wrapped = wrapped || playhead < last;
            last = playhead;
            if (i * block > barSeconds * rate * 1.1)
                notesAfterBar += static_cast<int>(noteOns(messages).size());
        }
        if (loop)
        {
            EXPECT_TRUE(wrapped);
            EXPECT_EQ(engine().playState.load(), 1);
            EXPECT_GE(engine().loopTurn, 2);
            EXPECT_GT(notesAfterBar, 0);
        }
        else
        {
            EXPECT_EQ(engine().playState.load(), 0);
            EXPECT_EQ(engine().playhead.load(), -1.0);
            EXPECT_EQ(notesAfterBar, 0);
            EXPECT_FALSE(anySounding(engine()));
        }
    }
}

// Moving the playhead while the song plays restarts it at the new place.
TEST_F(ProcessorTest, SettingThePlayheadRestartsThere)
{
    start();
    processor->setPlayHead(nullptr);
    session().play("song");
    for (int i = 0; i < 10; ++i)
        run();
    ASSERT_LT(engine().playhead.load(), 1920.0);
    session().setPlayhead(9600);
    run();
    EXPECT_EQ(engine().playState.load(), 1);
    EXPECT_GE(engine().playhead.load(), 9600.0);
    EXPECT_LT(engine().playhead.load(), 9600.0 + 60.0);
}

// While the own transport plays, the host starting to roll takes over the song.
TEST_F(ProcessorTest, HostRollingTakesOverFromTheOwnTransport)
{
    start();
    processor->setPlayHead(nullptr);
    session().play("song");
    run();
    ASSERT_EQ(engine().playState.load(), 1);
    runHost();
    EXPECT_EQ(engine().playState.load(), 2);
    EXPECT_EQ(engine().playingClip, nullptr);
}

// Audition notes go out at once and stop 120 ms later; nothing else is touched.
TEST_F(ProcessorTest, PreviewNotesFromTheFifo)
{
    start(48000.0, 512);
    processor->setPlayHead(nullptr);
    engine().previewNote(10, 38);
    auto first = run();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].sample, 0);
    EXPECT_EQ(first[0].status, 0x99);
    EXPECT_EQ(first[0].data1, 38);
    EXPECT_EQ(first[0].data2, 100);
    for (int i = 1; i < 12; ++i)
        EXPECT_TRUE(run().empty()) << i;
    const auto off = run(); // 5760 samples after the start of the block after the note-on
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].sample, 128);
    EXPECT_EQ(off[0].status, 0x89);
    EXPECT_EQ(off[0].data1, 38);
    EXPECT_EQ(engine().noteCount.load(), 0);
}

// Incoming MIDI goes out unchanged; while learning, note-ons with a velocity reach the learn FIFO.
TEST_F(ProcessorTest, IncomingMidiPassesAndIsLearned)
{
    start();
    processor->setPlayHead(nullptr);
    juce::MidiBuffer input;
    input.addEvent(juce::MidiMessage::noteOn(1, 40, static_cast<juce::uint8>(100)), 3);
    input.addEvent(juce::MidiMessage::noteOn(5, 41, static_cast<juce::uint8>(0)), 10); // a note-off in disguise
    input.addEvent(juce::MidiMessage::noteOff(1, 40), 20);
    input.addEvent(juce::MidiMessage::controllerEvent(1, 7, 90), 30);
    input.addEvent(juce::MidiMessage::noteOn(16, 77, static_cast<juce::uint8>(1)), 40);
    const auto incoming = messagesOf(input);

    for (const bool learning : {false, true})
    {
        engine().learning = learning;
        const auto out = run(input);
        ASSERT_EQ(out.size(), incoming.size());
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_EQ(out[i].sample, incoming[i].sample);
            EXPECT_EQ(out[i].status, incoming[i].status);
            EXPECT_EQ(out[i].data1, incoming[i].data1);
            EXPECT_EQ(out[i].data2, incoming[i].data2);
        }
        std::vector<int> learned;
        int note = 0;
        while (engine().popLearnedNote(note))
            learned.push_back(note);
        const std::vector<int> expected = learning ? std::vector<int>{40, 77} : std::vector<int>{};
        EXPECT_EQ(learned, expected) << learning;
    }
}

// The 1000 ms timer lets go of the clips only the player's list still holds, never one in use.
TEST_F(ProcessorTest, TimerReleasesUnusedClips)
{
    start();
    processor->setPlayHead(nullptr);
    for (int i = 0; i < 4; ++i)
    {
        session().play("song");
        run();
        session().stop();
        run();
    }
    session().play("song");
    run();
    const auto before = engine().retained.size();
    processor->timerCallback();
    EXPECT_LT(engine().retained.size(), before);
    for (const auto& clip : engine().retained)
        EXPECT_GT(clip.use_count(), 1);
    EXPECT_TRUE(std::any_of(engine().retained.begin(), engine().retained.end(),
                            [&](const auto& clip) { return clip == engine().playingClip; }));
    run();
    EXPECT_EQ(engine().playState.load(), 1);
}

// The settings file is the user folder's "Tembrio.settings"; its "language" picks the translation at start.
TEST_F(ProcessorTest, SettingsFileAndLanguage)
{
    writeUserDocument("i18n", "xx", R"json({"code": "xx", "strings": {"Tempo": "Tempo (xx)"}})json");
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Tembrio";
        options.filenameSuffix = ".settings";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile written(rv::settingsFile(), options);
        written.setValue("language", "xx");
        ASSERT_TRUE(written.saveIfNeeded());
    }
    const auto expected = juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                              .getChildFile(".config/Tembrio/Tembrio.settings");
    EXPECT_EQ(rv::settingsFile(), expected);

    start();
    EXPECT_EQ(processor->settings->getFile(), expected);
    EXPECT_EQ(rv::tr("Tempo"), "Tempo (xx)");

    processor->settings->setValue("zoom", 1.25);
    processor.reset(); // writes pending changes
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile reread(expected, options);
    EXPECT_EQ(reread.getValue("zoom"), "1.25");
    EXPECT_EQ(reread.getValue("language"), "xx");
    // Stored as XML, keys case-sensitive: "Zoom" is not "zoom".
    EXPECT_TRUE(expected.loadFileAsString().contains("<PROPERTIES>"));
    start();
    EXPECT_EQ(processor->settings->getValue("zoom"), "1.25");
    EXPECT_FALSE(processor->settings->containsKey("Zoom"));
}

// A document written into the user folder after the start (a note map just saved) is found once the store is rescanned.
TEST_F(ProcessorTest, RescanFindsDocumentsWrittenSinceTheStart)
{
    start();
    ASSERT_FALSE(processor->library.find("mappings", "user_pads").has_value());
    const std::string text = R"({"name": "user_pads", "channel": 3, "notes": {"kick": 36}})";
    writeUserDocument("mappings", "user_pads", text);
    writeUserDocument("mappings", "gm", text);
    processor->rescanLibrary();
    EXPECT_EQ(processor->library.find("mappings", "user_pads"), text);
    EXPECT_EQ(processor->library.find("mappings", "gm"), text); // a user file replaces the built-in one
    EXPECT_TRUE(processor->library.find("styles", "synthwave_drive").has_value()); // the rest stays
}

// A user note map named like a built-in one replaces it from the start: the notes go out on its channel.
TEST_F(ProcessorTest, UserNoteMapReplacesTheBuiltinOne)
{
    writeUserDocument("mappings", "gm", R"({"name": "gm", "channel": 5, "notes": {"kick": 35, "snare": 40,
        "rim": 37, "clap": 39, "hat_closed": 42, "hat_pedal": 44, "hat_open": 46, "tom_low": 45,
        "tom_mid": 47, "tom_high": 50, "crash": 57, "ride": 51, "perc": 54}})");
    start();
    std::vector<Message> heard;
    for (int i = 0; i < 200; ++i)
        for (const auto& m : noteOns(runHost()))
            heard.push_back(m);
    ASSERT_FALSE(heard.empty());
    for (const auto& m : heard)
        EXPECT_EQ(m.status, 0x94);
}

// A broken user style, note map or song never stops the plug-in: the built-in one of that name plays instead.
TEST_F(ProcessorTest, SurvivesBrokenUserDocuments)
{
    struct Case
    {
        std::string category;
        std::string name;
        std::string text;
    };
    const std::vector<Case> cases{
        {"mappings", "gm", "{broken"},
        {"mappings", "gm", R"({"name": "gm", "channel": "ten"})"},
        {"styles", "synthwave_drive", "not json at all"},
        {"styles", "synthwave_drive", R"({"lanes": 12})"},
        {"songs", "example_song", "[1, 2"},
        {"songs", "example_song", R"({"sections": "none"})"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category + "/" + c.name + ": " + c.text);
        userFolder().deleteRecursively();
        writeUserDocument(c.category, c.name, c.text);
        ASSERT_NO_THROW(start());
        ASSERT_NE(processor->session, nullptr);
        ASSERT_TRUE(session().rendered.has_value());
        std::vector<Message> heard;
        host = FakePlayHead{};
        for (int i = 0; i < 200; ++i)
            for (const auto& m : noteOns(runHost()))
                heard.push_back(m);
        ASSERT_FALSE(heard.empty());
        for (const auto& m : heard)
            EXPECT_EQ(m.status, 0x99);
        processor.reset();
    }
}

// Gives the process's files to an unprivileged user and becomes that user, so
// that file permissions bind it (they do not bind the super-user). Only for a
// child process that is about to end: the files stay with that user.
bool dropRootKeepingTheTestFolders()
{
    constexpr uid_t nobody = 65534;
    const char* root = std::getenv("TEMBRIO_TEST_ROOT");
    if (root == nullptr)
        return false;
    std::error_code error;
    if (::lchown(root, nobody, nobody) != 0)
        return false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        if (::lchown(entry.path().c_str(), nobody, nobody) != 0)
            return false;
    return !error && ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0
           && ::geteuid() == nobody;
}

// A user file that cannot be read stops the scan of the user folder, not the plug-in; the log says why.
TEST_F(ProcessorTest, SurvivesAnUnreadableUserFile)
{
    // The check runs in a child process of its own (a fresh start of this
    // program, with its own test folders), which gives up root first when the
    // tests run as root: a forked copy of this process could inherit JUCE's
    // timer thread mid-lock.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeUserDocument("styles", "locked", "{}");
    const auto locked = userFolder().getChildFile("styles/locked.json");
    ASSERT_EQ(::chmod(locked.getFullPathName().toRawUTF8(), 0), 0);
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && !dropRootKeepingTheTestFolders())
                std::_Exit(3);
            if (locked.loadFileAsString().isNotEmpty() || !locked.existsAsFile())
                std::_Exit(4); // the file must exist and be unreadable, or the check proves nothing
            try
            {
                start();
            }
            catch (...)
            {
                std::_Exit(5);
            }
            const auto lines = logLines();
            const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                return line.rfind("user folder not fully read: ", 0) == 0;
            });
            const bool started = processor->session != nullptr && processor->session->rendered.has_value();
            runHost();
            const bool following = engine().playState.load() == 2;
            // The child's own test folders: its exit skips their removal.
            std::error_code ignored;
            std::filesystem::remove_all(std::getenv("TEMBRIO_TEST_ROOT"), ignored);
            std::_Exit(logged && started && following ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(locked.getFullPathName().toRawUTF8(), 0600);
}

} // namespace
