#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/PlaybackLog.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using rv::Session;

juce::File transportFolder()
{
    auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getChildFile("tembrio-transport-test-" + juce::String(::getpid()));
    folder.createDirectory();
    return folder;
}

juce::File logFile()
{
    return rv::tempFolder().getChildFile("playback.log");
}

// A session over the built-in documents, with a clock the test moves and the
// status lines it receives. The engine is driven by hand: a block is run
// where the audio thread would run one.
struct Transport : ::testing::Test
{
    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<Session> session;
    std::vector<juce::String> messages;
    std::uint32_t now = 100000;

    void SetUp() override
    {
        rv::addBuiltinDocuments(library);
        engine.prepare(48000.0);
        session = std::make_unique<Session>(library, engine, transportFolder());
        session->onMessage = [this](const juce::String& text) { messages.push_back(text); };
        session->milliseconds = [this] { return now; };
        logFile().deleteFile();
    }

    juce::MidiBuffer block(std::optional<juce::AudioPlayHead::PositionInfo> position = std::nullopt)
    {
        juce::MidiBuffer midi;
        engine.process(midi, 512, position);
        return midi;
    }

    static juce::AudioPlayHead::PositionInfo rolling(double ppq, double bpm = 120.0)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setIsPlaying(true);
        position.setBpm(bpm);
        position.setPpqPosition(ppq);
        return position;
    }

    int length() const { return session->rendered->lengthTicks; }

    std::pair<rv::Engine::Command, std::shared_ptr<const rv::Clip>> mailbox()
    {
        const juce::SpinLock::ScopedLockType lock(engine.lock);
        return {engine.command, engine.commandClip};
    }

    juce::StringArray logLines() { return juce::StringArray::fromLines(logFile().loadFileAsString().trimEnd()); }
};

// Guards: Play posts the song from the cursor and the engine plays it; Stop
// posts a stop and the engine falls silent; both are logged.
TEST_F(Transport, PlayAndStop)
{
    Session& s = *session;
    s.play("song");
    EXPECT_EQ(s.playTarget, "song");
    EXPECT_EQ(engine.serialCounter.load(), 1);
    auto [command, clip] = mailbox();
    ASSERT_EQ(command, rv::Engine::Command::play);
    EXPECT_EQ(clip->lengthTicks, length());
    EXPECT_FALSE(clip->loop);

    block();
    EXPECT_EQ(engine.playState.load(), 1);
    EXPECT_EQ(engine.handledSerial.load(), 1);

    s.stop();
    EXPECT_EQ(s.playTarget, "");
    EXPECT_EQ(engine.serialCounter.load(), 2);
    block();
    EXPECT_EQ(engine.playState.load(), 0);

    const auto lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    const juce::String play = lines[0].substring(20);
    EXPECT_EQ(play, "play song range song [0, " + juce::String(length()) + ") cursor 0 selected - clip "
                        + juce::String(length()) + " ticks, " + juce::String(static_cast<int>(clip->events.size()))
                        + " messages, from 0 | engine stopped, position -1, blocks 0, notes 0, "
                          "host stopped, follow host, host jumps 0, drift max 0.00 ticks");
    EXPECT_TRUE(lines[1].substring(20).startsWith("stop | engine playing, position "));
}

// Guards: while the followed host rolls, Play, Space, and moving the playhead
// only show the host-control message; Stop posts nothing to the engine.
TEST_F(Transport, HostHasControl)
{
    Session& s = *session;
    block(rolling(0.0));
    ASSERT_EQ(engine.playState.load(), 2);

    s.play("song");
    s.togglePlay();
    s.setPlayhead(960);
    ASSERT_EQ(messages.size(), 3u);
    for (const auto& message : messages)
        EXPECT_EQ(message, s.hostControlMessage());
    EXPECT_EQ(engine.serialCounter.load(), 0);
    EXPECT_EQ(s.playTarget, "");

    s.playTarget = "song";
    s.stop();
    EXPECT_EQ(engine.serialCounter.load(), 0);
    EXPECT_EQ(s.playTarget, "");
}

// Guards: Space plays when everything is idle and stops otherwise, also while
// a request is still pending.
TEST_F(Transport, TogglePlay)
{
    Session& s = *session;
    s.togglePlay();
    EXPECT_EQ(s.playTarget, "song");
    EXPECT_EQ(mailbox().first, rv::Engine::Command::play);
    s.togglePlay(); // the play is still pending: this stops
    EXPECT_EQ(s.playTarget, "");
    EXPECT_EQ(mailbox().first, rv::Engine::Command::stop);
    block();
    s.togglePlay();
    EXPECT_EQ(s.playTarget, "song");
}

// Guards: the range rules: "custom" needs a stored range, "fill" turns the
// loop on and keeps it on, a section without a fill says so.
TEST_F(Transport, RangesAndLoop)
{
    Session& s = *session;
    s.setRange("custom");
    EXPECT_EQ(s.range, "song");
    EXPECT_FALSE(s.loopRange().has_value());

    s.setRange("fill");
    EXPECT_EQ(s.range, "fill");
    EXPECT_TRUE(s.loop);
    s.setLoop(false);
    EXPECT_TRUE(s.loop);

    s.setRange("section");
    EXPECT_TRUE(s.loop);
    const auto& first = s.rendered->sections.front();
    EXPECT_EQ(s.playRange(), (std::pair{first.startTick, first.endTick}));
    EXPECT_EQ(s.loopRange(), s.playRange());
    s.setLoop(false);
    EXPECT_FALSE(s.loop);

    // One section without a fill.
    s.song.sections.resize(1);
    s.song.sections[0].fill = "none";
    s.publishSong();
    messages.clear();
    s.setRange("fill");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "This section has no fill: the whole section is played");
    const auto& only = s.rendered->sections.front();
    EXPECT_EQ(s.playRange(), (std::pair{only.startTick, only.endTick}));
}

// Guards: the playhead and range-end commands build the custom range; a
// playhead at or past the end makes the range run to the song's end.
TEST_F(Transport, PlayheadAndRangeEnd)
{
    Session& s = *session;
    const int L = length();
    struct Case
    {
        const char* what;
        std::optional<std::pair<int, int>> custom;
        std::string range;
        int tick;
        std::pair<int, int> want;
    };
    const std::vector<Case> cases{
        {"no custom range", std::nullopt, "song", 1000, {1000, L}},
        {"inside the custom range", std::pair{0, 4000}, "custom", 500, {500, 4000}},
        {"at the custom end", std::pair{0, 4000}, "custom", 4000, {4000, L}},
        {"custom kept but range not custom", std::pair{0, 4000}, "song", 500, {500, L}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s.customRange = c.custom;
        s.range = c.range;
        s.setPlayhead(c.tick);
        EXPECT_EQ(s.cursor, c.tick);
        EXPECT_EQ(s.customRange, c.want);
        EXPECT_EQ(s.range, "custom");
    }
    EXPECT_TRUE(logLines().contains(logLines()[0].substring(0, 20) + "playhead set at 1000"));

    s.range = "song";
    s.customRange.reset();
    s.cursor = 0;
    s.setRangeEnd(4000);
    EXPECT_EQ(s.customRange, (std::pair{0, 4000}));
    s.cursor = 3500;
    s.customRange = std::pair{3000, 4000};
    s.setRangeEnd(100); // before the start: the range starts at 0
    EXPECT_EQ(s.customRange, (std::pair{0, 100}));
    EXPECT_EQ(s.cursor, 0);
    EXPECT_EQ(s.range, "custom");
}

// Guards: Play of an empty custom range (playhead set at the song's end) falls
// back to the whole song and starts at tick 0.
TEST_F(Transport, PlayheadAtTheEndPlaysTheWholeSong)
{
    Session& s = *session;
    s.setPlayhead(length());
    s.play("song");
    EXPECT_EQ(s.range, "song");
    EXPECT_FALSE(s.customRange.has_value());
    const juce::SpinLock::ScopedLockType lock(engine.lock);
    ASSERT_EQ(engine.command, rv::Engine::Command::play);
    EXPECT_EQ(engine.commandTick, 0);
    EXPECT_EQ(engine.commandClip->lengthTicks, length());
}

// Guards: jumping goes to section starts, back to the current start from
// inside a section, never onto the "ending", and stays at the ends of the list.
TEST_F(Transport, JumpSection)
{
    Session& s = *session;
    const auto& spans = s.rendered->sections;
    int last = -1;
    for (int i = 0; i < static_cast<int>(spans.size()); ++i)
        if (spans[static_cast<std::size_t>(i)].name != "ending")
            last = i;
    ASSERT_GE(last, 2);
    const auto start = [&](int i) { return spans[static_cast<std::size_t>(i)].startTick; };

    struct Case
    {
        const char* what;
        int cursor;
        int delta;
        int want;
    };
    const std::vector<Case> cases{
        {"back from inside", start(1) + 10, -1, 1},
        {"back from a start", start(1), -1, 0},
        {"forward", start(1) + 10, 1, 2},
        {"forward from the last", start(last) + 10, 1, last},
        {"back from the first", start(0), -1, 0},
        {"far forward clamps", start(0), 100, last},
        {"past the song counts as the first", length() + 5, 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s.cursor = c.cursor;
        s.jumpSection(c.delta);
        EXPECT_EQ(s.selectedSection, c.want);
        EXPECT_EQ(s.cursor, start(c.want));
    }
}

// Guards: the host passing the end of the song is reported once, with the
// bar under the playhead, and cleared when it comes back.
TEST_F(Transport, HostPastTheEnd)
{
    Session& s = *session;
    const int bars = static_cast<int>(s.rendered->bars.size());
    const int perBar = 1920; // the example song ends in 4/4
    ASSERT_EQ(s.rendered->bars.back().numerator, 4);
    const auto pastMessage = [&](int bar) {
        return "The host plays at bar " + juce::String(bar) + ", after the end of the song (" + juce::String(bars)
               + " bars): Tembrio is silent. Move the host's playhead into the song, or turn off “With host”.";
    };

    for (const auto& [ticksPast, bar] : std::vector<std::pair<int, int>>{{0, bars + 1}, {3 * perBar, bars + 4}})
    {
        SCOPED_TRACE(ticksPast);
        messages.clear();
        s.hostPastEnd = false;
        engine.playState = 2;
        engine.playhead = length() + ticksPast;
        s.pollHost();
        s.pollHost();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], pastMessage(bar));
        EXPECT_TRUE(s.hostPastEnd);

        engine.playhead = 100.0;
        s.pollHost();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], "");
        EXPECT_FALSE(s.hostPastEnd);
    }
}

// Guards: with "With host" on, Play plays at the host's tempo, and a tempo
// change seen by the poll is logged once and swaps the playing clip.
TEST_F(Transport, PlaysAtTheHostTempo)
{
    Session& s = *session;
    engine.hostTempo = 93.0;
    s.play("song");
    ASSERT_EQ(mailbox().second->tempo, (std::vector<rv::TempoPoint>{{0, 93.0}}));
    block();
    ASSERT_EQ(engine.playState.load(), 1);

    s.pollHost();
    EXPECT_EQ(s.hostTempo, 93.0);
    auto [command, clip] = mailbox();
    EXPECT_EQ(command, rv::Engine::Command::swap);
    EXPECT_EQ(clip->tempo, (std::vector<rv::TempoPoint>{{0, 93.0}}));

    engine.hostTempo = 100.5;
    s.pollHost();
    s.pollHost();
    int tempoLines = 0;
    for (const auto& line : logLines())
        if (line.substring(20).startsWith("tempo of the host "))
            ++tempoLines;
    EXPECT_EQ(tempoLines, 2);
    EXPECT_TRUE(logLines().joinIntoString("\n").contains("tempo of the host 100.50 | "));

    engine.followHost = false;
    s.pollHost();
    EXPECT_EQ(s.hostTempo, 0.0);
    EXPECT_TRUE(logLines().joinIntoString("\n").contains("tempo of the song | "));
}

// Guards: a play that the audio thread never takes warns once after 1500 ms,
// and the first-second line is written once.
TEST_F(Transport, PendingPlayWarnsOnce)
{
    Session& s = *session;
    s.play("song");
    now += 1000;
    s.pollHost();
    EXPECT_TRUE(messages.empty());
    now += 501;
    s.pollHost();
    now += 1000;
    s.pollHost();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The host is not running Tembrio's audio: check that its track is active (not frozen, "
                           "not disabled), or start the host's transport once");
    int firstSecond = 0;
    for (const auto& line : logLines())
        if (line.substring(20).startsWith("1 s after play: 0 blocks, 0 notes sent | engine stopped (request pending)"))
            ++firstSecond;
    EXPECT_EQ(firstSecond, 1);
}

// Guards: the play target is dropped once the engine has left the own
// transport (here: the host started rolling), and following is logged.
TEST_F(Transport, PollNoticesTheHostTakingOver)
{
    Session& s = *session;
    s.play("song");
    block();
    s.pollHost();
    EXPECT_EQ(s.playTarget, "song");

    block(rolling(0.0));
    ASSERT_EQ(engine.playState.load(), 2);
    s.pollHost();
    EXPECT_EQ(s.playTarget, "");
    EXPECT_TRUE(s.followingHost);
    EXPECT_TRUE(logLines().joinIntoString("\n").contains("following the host | engine host"));
}

// Guards: the status line of the engine, word for word.
TEST_F(Transport, EngineStatusText)
{
    Session& s = *session;
    EXPECT_EQ(s.engineStatus(), "engine stopped, position -1, blocks 0, notes 0, host stopped, follow host, host "
                                "jumps 0, drift max 0.00 ticks");
    engine.playState = 1;
    engine.serialCounter = 3;
    engine.playhead = 1920.0;
    engine.blockCount = 12;
    engine.noteCount = 7;
    engine.hostPlaying = true;
    engine.followHost = false;
    engine.hostTempo = 93.456;
    engine.hostJumps = 2;
    engine.hostDriftMax = 1.005;
    EXPECT_EQ(s.engineStatus(), "engine playing (request pending), position 1920, blocks 12, notes 7, host rolling, "
                                "host tempo 93.46, host jumps 2, drift max 1.00 ticks");
    engine.playState = 2;
    engine.serialCounter = 0;
    engine.playhead = 1234567.0;
    EXPECT_TRUE(s.engineStatus().startsWith("engine host, position 1.23457e+06, "));
}

// Guards: the grid's play marker follows the motif clip, and stays off while
// the grid shows a section other than the one playing.
TEST_F(Transport, PlayingStep)
{
    Session& s = *session;
    s.play("motif");
    block();
    ASSERT_EQ(engine.playState.load(), 1);
    const int ticksPerStep = s.gridPattern().pattern.meter.ticksPerStep();
    const int stepsPerBar = s.gridPattern().pattern.meter.stepsPerBar();
    engine.playhead = ticksPerStep * (stepsPerBar + 3) + 1.0;
    EXPECT_EQ(s.playingStep(), 3);

    s.stop();
    block();
    // The host plays section 0 while the grid shows section 1.
    block(rolling(1.0));
    ASSERT_EQ(engine.playState.load(), 2);
    s.selectedSection = 1;
    EXPECT_FALSE(s.playingStep().has_value());
    s.selectedSection = 0;
    s.fillBar.reset();
    EXPECT_EQ(s.playingStep(), 480 / ticksPerStep);
}

// Guards: no exception leaves a command into JUCE or the host, even when a
// view's callback throws; the error shows on the status line instead.
TEST_F(Transport, CommandsNeverThrow)
{
    Session& s = *session;
    s.onChange = [] { throw std::runtime_error("view failed"); };
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"publishSong", [&] { s.publishSong(); }},
        {"play", [&] { s.play("song"); }},
        {"stop", [&] { s.stop(); }},
        {"togglePlay", [&] { s.togglePlay(); }},
        {"setRange", [&] { s.setRange("section"); }},
        {"setLoop", [&] { s.setLoop(true); }},
        {"setPlayhead", [&] { s.setPlayhead(960); }},
        {"setRangeEnd", [&] { s.setRangeEnd(3840); }},
        {"jumpSection", [&] { s.jumpSection(1); }},
        {"selectSection", [&] { s.selectSection(1); }},
        {"pollHost",
         [&] {
             engine.hostTempo = engine.hostTempo.load() + 1.0;
             s.pollHost();
         }},
    };
    for (const auto& [name, command] : commands)
    {
        SCOPED_TRACE(name);
        messages.clear();
        EXPECT_NO_THROW(command());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "Error: view failed");
    }
}

// Guards: a clip that cannot be built (a note map without the song's lanes)
// is reported; the render stays, nothing new is played.
TEST_F(Transport, ClipErrorsAreReported)
{
    Session& s = *session;
    const auto render = s.rendered;
    rv::DrumMapping empty;
    empty.name = "empty";
    s.noteMap = empty;

    s.publishSong();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Error: mapping 'empty' has no note for lane")) << messages[0];
    EXPECT_EQ(s.rendered, render);

    messages.clear();
    s.play("song");
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].startsWith("Cannot play: mapping 'empty' has no note for lane")) << messages[0];
    EXPECT_EQ(s.playTarget, "");
    EXPECT_NE(mailbox().first, rv::Engine::Command::play);
}

} // namespace
