// The plug-in state as the host stores it: RhyvoProcessor's two state calls
// over a real session, fresh and worked.
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "plugin/Processor.h"
#include "session/PlaybackLog.h"
#include "session/TakeTexts.h"
#include "session/files/FileNames.h"
#include "support/ProcessorState.h"
#include "support/SessionFixtures.h"
#include "support/WorkedState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using rv::test::setState;
using rv::test::stateOf;

namespace {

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
    EXPECT_EQ(keysOf(ui), (std::vector<std::string>{"selected", "grid_on_motif", "range", "loop", "cursor",
                                                    "custom_range", "follow_host", "fixed_draw", "generated_motif",
                                                    "generated_motifs", "edited_motif"}));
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

        EXPECT_EQ(first->session->saveState().dump(-1), saved); // the fast writer writes the same text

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

// Guards: a state writes the song's frozen notes again in every take; read
// back, the song and its takes share one list of each, as they did when the
// takes were kept. Fifty takes of a frozen song once held fifty copies.
TEST_F(HostStateTest, RestoredTakesShareTheSongsFrozenNotes)
{
    auto first = makeProcessor();
    rv::test::buildWorkedState(*first->session);
    auto second = makeProcessor();
    setState(*second, stateOf(*first));
    for (const auto* session : {first->session.get(), second->session.get()})
    {
        std::size_t shared = 0;
        for (const auto& take : session->takes)
            for (const auto& section : take.project.song.sections)
                for (const auto& own : session->song.sections)
                    if (section.frozen && section.frozen == own.frozen)
                    {
                        EXPECT_TRUE(section.frozen.shares(own.frozen));
                        ++shared;
                    }
        EXPECT_GT(shared, 0u);
    }
}

// The state of a worked session, as the host would store it.
const std::string& workedStateText()
{
    static const std::string text = [] {
        RhyvoProcessor processor;
        rv::test::buildWorkedState(*processor.session);
        return stateOf(processor);
    }();
    return text;
}

// A document edited in one place: the path names object members.
std::string edited(const std::string& text, const std::vector<std::string>& path, rv::Json value)
{
    rv::Json document = rv::parseJson(text);
    rv::Json* at = &document;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        at = &at->at(path[i]);
    at->set(path.back(), std::move(value));
    return document.dump(-1);
}

std::string lastLogLine()
{
    juce::StringArray lines;
    rv::tempFolder().getChildFile("playback.log").readLines(lines);
    lines.removeEmptyStrings();
    return lines.isEmpty() ? std::string() : lines[lines.size() - 1].substring(20).toStdString();
}

// What a restore must never lose: the song and the takes, when the state does
// not bring a readable project of its own.
struct Kept
{
    std::string project;
    std::size_t takes;
    std::string takesText;

    explicit Kept(RhyvoProcessor& processor)
    {
        const rv::Session& session = *processor.session;
        project = rv::writeProject(session.makeProject()).dump();
        takes = session.takes.size();
        for (const auto& take : session.takes)
            takesText += rv::writeTake(take).dump() + "\n";
    }
};

bool projectReads(const std::string& text)
{
    try
    {
        rv::readProject(rv::parseJson(text).at("project"), "rhyvo");
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Guards: whatever bytes a host or a damaged project hands back, the plug-in
// must not crash or throw, must keep the user's song and takes unless the bytes
// bring a project that reads, and must hand the host either those very bytes
// (what it did not take whole is held) or a state that reads back the same.
TEST_F(HostStateTest, GarbageNeverLosesTheSongAndTheNextStateReadsBack)
{
    const std::string worked = workedStateText();
    std::vector<std::pair<std::string, std::string>> cases{
        {"empty", ""},
        {"a lone 0xff", "\xff"},
        {"null", "null"},
        {"an array", "[]"},
        {"an empty object", "{}"},
        {"a number for the project", R"({"project":5})"},
        {"10,000 nested arrays", std::string(10000, '[')},
        {"a string cursor", edited(worked, {"ui", "cursor"}, "x")},
        {"selected the ending", edited(worked, {"ui", "selected"}, 8)},
        {"selected past the song", edited(worked, {"ui", "selected"}, 99)},
        {"an unknown range", edited(worked, {"ui", "range"}, "bogus")},
        {"a backwards custom range", edited(worked, {"ui", "custom_range"}, rv::Json(rv::Json::Array{5, 1}))},
        {"an unknown style", edited(worked, {"project", "style"}, "no_such_style")},
        {"an unknown note map", edited(worked, {"project", "mapping"}, "no_such_map")},
    };
    {
        rv::Json document = rv::parseJson(worked);
        const rv::Json take = document.at("takes").at(std::size_t{0});
        rv::Json many = rv::Json::array();
        for (int i = 0; i < 60; ++i)
            many.push(take);
        document.set("takes", std::move(many));
        cases.emplace_back("60 takes", document.dump(-1));
    }
    for (const std::size_t length : {std::size_t{1}, worked.size() / 3, worked.size() / 2, worked.size() - 1})
        cases.emplace_back("cut at " + std::to_string(length), worked.substr(0, length));
    std::mt19937 random(12);
    for (int i = 0; i < 2000; ++i)
    {
        std::string flipped = worked;
        const auto at = std::uniform_int_distribution<std::size_t>(0, flipped.size() - 1)(random);
        flipped[at] = static_cast<char>(flipped[at] ^ std::uniform_int_distribution<int>(1, 255)(random));
        cases.emplace_back("byte " + std::to_string(at) + " flipped", std::move(flipped));
    }

    auto processor = makeProcessor();
    auto reader = makeProcessor();
    setState(*processor, worked);
    ASSERT_EQ(stateOf(*processor), worked);
    const Kept before(*processor);
    const auto events = processor->session->rendered->events;
    for (const auto& [what, bytes] : cases)
    {
        SCOPED_TRACE(what);
        ASSERT_NO_THROW(setState(*processor, bytes));
        ASSERT_TRUE(processor->session->rendered.has_value());
        const std::string next = stateOf(*processor);
        if (bytes.empty())
        {
            // No state at all: nothing to take or to keep.
            EXPECT_EQ(next, worked);
            continue;
        }
        if (!projectReads(bytes))
        {
            // Refused whole: the song plays on as it was, and the host keeps its bytes.
            const Kept after(*processor);
            EXPECT_EQ(after.project, before.project);
            EXPECT_EQ(after.takesText, before.takesText);
            EXPECT_EQ(processor->session->rendered->events, events);
            EXPECT_EQ(next, bytes);
        }
        if (next != bytes)
        {
            // Taken whole: what the host gets now reads back the same.
            ASSERT_NO_THROW(setState(*reader, next));
            ASSERT_EQ(stateOf(*reader), next);
        }
        if (what == "an unknown style" || what == "an unknown note map" || what == "a string cursor")
        {
            EXPECT_EQ(next, bytes);
        }
        if (what == "60 takes")
        {
            EXPECT_EQ(processor->session->takes.size(), 50u);
        }
        setState(*processor, worked);
    }
}

// Guards: each view member is read on its own: a broken one takes its default
// and is reported, the others and the takes are still restored, and the song
// is still published and logged.
TEST(RestoreState, ABrokenViewMemberTakesItsDefault)
{
    rv::test::Fixture f;
    rv::Session& s = *f.session;
    rv::Json document = rv::parseJson(workedStateText());
    document.at("ui").set("cursor", "x");
    document.at("ui").set("fixed_draw", rv::Json::array());
    document.at("ui").set("generated_motif",
                          rv::parseJson(R"({"time_signature": [4, 4], "lanes": {"kick": {"vel": [900]}}})"));
    s.cursor = 480;
    s.restoreState(document);

    EXPECT_EQ(s.styleName, rv::test::workedStyle);
    EXPECT_EQ(s.selectedSection, 1);
    EXPECT_EQ(s.range, "custom");
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.cursor, 0);
    EXPECT_TRUE(s.fixedDraw);
    EXPECT_EQ(s.takes.size(), 3u);
    EXPECT_EQ(s.motifs.size(), 3u);
    EXPECT_EQ(s.generatedMotif, s.regeneratedMotif()); // the refused pattern left the one the project gave
    ASSERT_EQ(f.messages.size(), 4u);
    EXPECT_EQ(f.messages[0], "Error: JSON value is not a number");
    EXPECT_EQ(f.messages[1], "Error: JSON value is not a boolean");
    EXPECT_TRUE(f.messages[2].startsWith("Error: ")) << f.messages[2];
    EXPECT_EQ(f.messages[3], "Part of the state stored with the host was not loaded; it is kept unchanged until you "
                             "change the song: "
                                 + f.messages[0] + "; " + f.messages[1] + "; " + f.messages[2]);
    EXPECT_EQ(lastLogLine().rfind("state restored: range custom cursor 0 custom 480..3840 song ", 0), 0u)
        << lastLogLine();
    EXPECT_TRUE(s.undoSteps.empty());
}

// Guards: the view members only take values that fit the restored song.
TEST(RestoreState, ViewMembersMustFitTheSong)
{
    struct Case
    {
        const char* what;
        const char* key;
        rv::Json value;
        std::optional<int> selected;
        std::string range;
        std::optional<std::pair<int, int>> custom;
    };
    const std::vector<Case> cases{
        {"the ending record", "selected", 8, std::nullopt, "custom", std::pair{480, 3840}},
        {"past the song", "selected", 99, std::nullopt, "custom", std::pair{480, 3840}},
        {"a negative section", "selected", -1, std::nullopt, "custom", std::pair{480, 3840}},
        {"an unknown range", "range", "bogus", 1, "song", std::pair{480, 3840}},
        {"a backwards custom range", "custom_range", rv::Json(rv::Json::Array{5, 1}), 1, "song", std::nullopt},
        {"a custom range of three", "custom_range", rv::Json(rv::Json::Array{5, 10, 20}), 1, "song", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rv::test::Fixture f;
        rv::Session& s = *f.session;
        s.restoreState(rv::parseJson(edited(workedStateText(), {"ui", c.key}, c.value)));
        EXPECT_EQ(s.selectedSection, c.selected);
        EXPECT_EQ(s.range, c.range);
        EXPECT_EQ(s.customRange, c.custom);
        EXPECT_TRUE(f.messages.empty());
    }
}

// Guards: a document without view members restores the project with the
// defaults: whole song, no loop, cursor 0, with the host, fixed draw, slot A.
TEST(RestoreState, WithoutViewMembersTheDefaultsHold)
{
    rv::test::Fixture f;
    rv::Session& s = *f.session;
    s.range = "section";
    s.loop = true;
    s.cursor = 960;
    s.fixedDraw = false;
    f.engine.followHost.store(false);
    rv::Json document = rv::parseJson(workedStateText());
    document.erase("ui");
    s.restoreState(document);
    EXPECT_EQ(s.styleName, rv::test::workedStyle);
    EXPECT_EQ(s.range, "song");
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.cursor, 0);
    EXPECT_TRUE(s.fixedDraw);
    EXPECT_TRUE(f.engine.followsHost());
    EXPECT_EQ(s.currentMotif, 0);
}

// Guards: a state whose project cannot be read changes nothing: song, slots,
// takes and both histories stay; the error is shown and the log line written.
TEST(RestoreState, AnUnreadableProjectChangesNothing)
{
    rv::test::Fixture f;
    rv::Session& s = *f.session;
    s.clockText = [] { return juce::String("09:00:00"); };
    s.keepTake(false);
    s.pushUndo("Edit", false);
    s.songSeed = 5;
    s.publishSong();
    s.pendingComplexityStep = s.makeSnapshot("Complexity");
    const auto before = s.makeSnapshot("x");
    const auto undo = s.undoNames();
    f.messages.clear();

    s.restoreState(rv::parseJson(edited(workedStateText(), {"project", "song"}, 5)));
    const auto after = s.makeSnapshot("x");
    EXPECT_EQ(after.song, before.song);
    EXPECT_EQ(after.motifs, before.motifs);
    EXPECT_EQ(s.songSeed, 5);
    EXPECT_EQ(s.takes.size(), 1u);
    EXPECT_EQ(s.undoNames(), undo);
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0], "Error: missing JSON key 'sections'");
    EXPECT_EQ(f.messages[1], "The song stored with the host was not loaded and is kept unchanged until you change the "
                             "song: missing JSON key 'sections'");
    EXPECT_EQ(lastLogLine().rfind("state restored: ", 0), 0u);
}

// Guards: a project in a style this machine lacks keeps the session's song,
// applies none of its motif members, restores the takes whose styles are
// known and is saved back unchanged until a command changes the song.
TEST(RestoreState, AnUnknownStyleIsKeptForTheNextSave)
{
    rv::test::Fixture f;
    rv::Session& s = *f.session;
    rv::Json document = rv::parseJson(workedStateText());
    document.at("project").set("style", "no_such_style");
    document.at("ui").set("edited_motif", 2);
    document.at("takes").at(std::size_t{1}).at("project").set("style", "no_such_style");
    const auto song = s.song;
    s.controlsTouched = true;
    s.restoreState(document);

    EXPECT_EQ(s.song, song);
    EXPECT_EQ(s.styleName, "synthwave_drive");
    EXPECT_EQ(s.currentMotif, 0);
    EXPECT_EQ(s.motifs.size(), 1u);
    ASSERT_EQ(s.takes.size(), 2u); // the example song's and the new take
    EXPECT_EQ(s.takes[0].project.song.seed, 42);
    EXPECT_EQ(s.takes[1].project.song.seed,
              document.at("takes").at(std::size_t{2}).at("project").at("song").at("seed").asInt());
    EXPECT_EQ(s.range, "custom"); // the view state is still restored
    EXPECT_FALSE(s.controlsTouched);
    ASSERT_FALSE(f.messages.empty());
    EXPECT_EQ(f.messages.front(), "Style no_such_style is not installed: the song stays as it was");

    EXPECT_EQ(s.saveState(), document);
    EXPECT_EQ(s.saveState().dump(), document.dump());
    s.setTempo(s.song.bpm + 1);
    EXPECT_NE(s.saveState(), document);
    EXPECT_EQ(s.saveState().at("project").at("style").asString(), "synthwave_drive");
}

// Guards: unreadable takes are skipped one by one; the readable ones after
// them still come back.
TEST(RestoreState, UnreadableTakesAreSkipped)
{
    rv::test::Fixture f;
    rv::Session& s = *f.session;
    rv::Json document = rv::parseJson(workedStateText());
    document.at("takes").at(std::size_t{0}).set("project", "not a project");
    document.at("takes").at(std::size_t{1}).set("generated", rv::Json(rv::Json::Array{5}));
    s.restoreState(document);
    ASSERT_EQ(s.takes.size(), 2u);
    EXPECT_EQ(s.takes[0].project.song.seed, 777);
    EXPECT_EQ(s.takes[0].generated, std::vector<std::optional<rv::Pattern>>{std::nullopt});
    EXPECT_EQ(s.takes[1].project.song.seed,
              document.at("takes").at(std::size_t{2}).at("project").at("song").at("seed").asInt());
}

} // namespace
