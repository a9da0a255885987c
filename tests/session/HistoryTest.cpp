// The undo and redo histories, and the rule every command follows: one that
// fails changes nothing.
#include "model/ProjectDocument.h"
#include "session/RandomSeeds.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

using rv::Session;
using rv::test::Fixture;

// A session with a clock the test moves.
struct SteppedFixture : Fixture
{
    std::uint32_t now = 100000;

    SteppedFixture()
    {
        session->milliseconds = [this] { return now; };
    }

    // One user edit: the step, then the change, as a command makes them.
    void edit(const juce::String& name, bool merge, std::int64_t seed)
    {
        session->pushUndo(name, merge);
        session->songSeed = seed;
    }
};

// Guards: a dragged knob makes one step while its calls follow within 1.5 s;
// slower calls, another action or no merge make steps of their own.
TEST(UndoHistory, MergesOnlyQuickRepeatsOfOneAction)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<const char*, bool, std::uint32_t>> calls; // name, merge, ms since the previous call
        std::size_t steps;
    };
    const std::vector<Case> cases{
        {"600 ms apart", {{"Density", true, 0}, {"Density", true, 600}, {"Density", true, 600}}, 1},
        {"1600 ms apart", {{"Density", true, 0}, {"Density", true, 1600}, {"Density", true, 1600}}, 3},
        {"another name between", {{"Density", true, 0}, {"Swing", true, 100}, {"Density", true, 100}}, 3},
        {"merge off", {{"Density", false, 0}, {"Density", false, 100}, {"Density", false, 100}}, 3},
        {"a gesture that goes on keeps merging",
         {{"Density", true, 0}, {"Density", true, 1400}, {"Density", true, 1400}},
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SteppedFixture f;
        std::int64_t seed = 1;
        for (const auto& [name, merge, gap] : c.calls)
        {
            f.now += gap;
            f.edit(name, merge, ++seed);
        }
        EXPECT_EQ(f.session->undoSteps.size(), c.steps);
        // The merged step keeps the state from before the whole gesture.
        EXPECT_EQ(f.session->undoSteps.front().songSeed, 42);
    }
}

// Guards: the 201st step drops the oldest; undoing past the start stops at
// the oldest kept state and names the last step undone.
TEST(UndoHistory, KeepsTwoHundredStepsAndStopsAtTheEnd)
{
    SteppedFixture f;
    Session& s = *f.session;
    for (int i = 1; i <= 201; ++i)
    {
        f.now += 2000;
        f.edit("Edit " + juce::String(i), false, 1000 + i);
    }
    ASSERT_EQ(s.undoSteps.size(), 200u);
    EXPECT_EQ(s.undoNames().front(), "Edit 201");
    EXPECT_EQ(s.undoNames().back(), "Edit 2");

    s.undo(500);
    EXPECT_EQ(s.songSeed, 1001); // the state before "Edit 2": the oldest still kept
    EXPECT_TRUE(s.undoSteps.empty());
    EXPECT_EQ(s.redoSteps.size(), 200u);
    ASSERT_FALSE(f.messages.empty());
    EXPECT_EQ(f.messages.back(), "Undone: Edit 2");
}

// Guards: undo then redo brings back exactly the state before the undo, under
// the same action name; a new step empties the redo history.
TEST(UndoHistory, RedoBringsBackTheStateBeforeUndo)
{
    SteppedFixture f;
    Session& s = *f.session;
    f.edit("First", false, 500);
    f.now += 5000;
    s.pushUndo("Second", false);
    s.song.sections.pop_back();
    s.motif = s.motif->withHit("kick", 1, rv::Hit(99));
    s.controlPercents[0].second = 12;
    s.publishSong();
    const auto before = s.makeSnapshot("x");
    const auto events = s.rendered->events;

    s.undo(1);
    EXPECT_EQ(s.redoNames(), std::vector<juce::String>{"Second"});
    EXPECT_NE(s.song, before.song);
    s.redo(1);
    EXPECT_EQ(f.messages.back(), "Redone: Second");
    const auto after = s.makeSnapshot("x");
    EXPECT_EQ(after.song, before.song);
    EXPECT_EQ(after.motifs, before.motifs);
    EXPECT_EQ(after.controlPercents, before.controlPercents);
    EXPECT_EQ(after.songSeed, before.songSeed);
    EXPECT_EQ(s.rendered->events, events);
    EXPECT_EQ(s.undoNames(), (std::vector<juce::String>{"Second", "First"}));

    s.undo(1);
    f.edit("Third", false, 900);
    EXPECT_TRUE(s.redoSteps.empty());
}

// Guards: a command that fails midway (here its style's document breaks in the
// store after the cache lets go of it) must leave the project, every motif
// slot and both histories as they were, and say why.
TEST(CommandRule, AFailedCommandChangesNothing)
{
    SteppedFixture f;
    Session& s = *f.session;
    s.motifs.push_back(rv::MotifState{});
    s.selectMotif(1);
    s.regenerate(true, nullptr, false);
    s.selectMotif(0);
    f.edit("Earlier", false, 4242);
    f.now += 5000;
    f.edit("Later", false, 4343);
    s.undo(1);
    s.publishSong();

    const auto projectBefore = rv::writeProject(s.makeProject()).dump();
    const auto slotsBefore = s.allMotifStates();
    const auto undoBefore = s.undoNames();
    const auto redoBefore = s.redoNames();
    const auto eventsBefore = s.rendered->events;
    const auto clipBefore = [&] {
        const juce::SpinLock::ScopedLockType hold(f.engine.lock);
        return f.engine.songClip;
    }();

    f.library.add("styles", s.styleName, "{ broken");
    s.styleCache.clear();
    f.messages.clear();
    s.newTake();

    EXPECT_EQ(rv::writeProject(s.makeProject()).dump(), projectBefore);
    EXPECT_EQ(s.allMotifStates(), slotsBefore);
    EXPECT_EQ(s.undoNames(), undoBefore);
    EXPECT_EQ(s.redoNames(), redoBefore);
    EXPECT_EQ(s.rendered->events, eventsBefore);
    {
        const juce::SpinLock::ScopedLockType hold(f.engine.lock);
        EXPECT_EQ(f.engine.songClip, clipBefore);
    }
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_TRUE(f.messages[0].startsWith("Error: ")) << f.messages[0];
}

// Guards: a song that cannot be rendered (a section meter the renderer
// refuses) fails the command that made it, undo included.
TEST(CommandRule, UndoIntoASongThatDoesNotRenderIsRefused)
{
    SteppedFixture f;
    Session& s = *f.session;
    s.pushUndo("Broken meter", false);
    const auto good = s.song;
    s.song.sections[0].meter = rv::MeterPair{0, 4};
    // The broken song is the current one only inside the undo step's state.
    std::swap(s.undoSteps.back().song, s.song);
    ASSERT_EQ(s.song, good);

    s.undo(1);
    EXPECT_EQ(s.song, good);
    EXPECT_EQ(s.undoSteps.size(), 1u);
    EXPECT_TRUE(s.redoSteps.empty());
    EXPECT_TRUE(f.messages.back().startsWith("Error: ")) << f.messages.back();
}

// Guards: a number that is not finite would be saved into a document that does
// not read back: a project holding one is refused before anything changes.
// The check walks the project's numbers instead of writing it out, so each
// place the project document writes a number is tried here, and the written
// document shows that the place is one a reader would refuse.
TEST(CommandRule, NonFiniteNumbersAreRefused)
{
    using Place = std::function<void(rv::Project&, double)>;
    // Changes the motif's first hit (lanes share their steps until written).
    const auto changeFirstHit = [](rv::Pattern& pattern, const std::function<void(rv::Hit&)>& change) {
        for (rv::Lane& lane : pattern.lanes)
            for (std::size_t i = 0; i < lane.steps.size(); ++i)
                if (lane.steps[i])
                {
                    rv::Hit hit = *lane.steps[i];
                    change(hit);
                    lane.steps.set(i, hit);
                    return;
                }
        throw std::logic_error("the motif has no hit");
    };
    const auto edit = [](const char* lane, double offset, double chance) {
        rv::StepEdit e;
        e.lane = lane;
        e.vel = 90;
        e.offset = offset;
        e.chance = chance;
        return e;
    };
    const std::vector<std::pair<const char*, Place>> places = {
        {"song tempo", [](rv::Project& p, double v) { p.song.bpm = v; }},
        {"song control", [](rv::Project& p, double v) { p.song.params.emplace_back("swing", v); }},
        {"section energy", [](rv::Project& p, double v) { p.song.sections[0].energy = v; }},
        {"section tempo", [](rv::Project& p, double v) { p.song.sections[0].bpm = v; }},
        {"section control", [](rv::Project& p, double v) { p.song.sections[0].params.emplace_back("swing", v); }},
        {"edit offset", [&](rv::Project& p, double v) { p.song.sections[0].edits.push_back(edit("kick", v, 1.0)); }},
        {"edit chance", [&](rv::Project& p, double v) { p.song.sections[0].edits.push_back(edit("kick", 0.0, v)); }},
        {"fill edit offset",
         [&](rv::Project& p, double v) {
             p.song.sections[0].fillEdits.push_back({0, edit("snare", v, 1.0)});
         }},
        {"fill edit chance",
         [&](rv::Project& p, double v) {
             p.song.sections[0].fillEdits.push_back({0, edit("snare", 0.0, v)});
         }},
        {"project control", [](rv::Project& p, double v) { p.params.emplace_back("swing", v); }},
        {"motif A offset",
         [&](rv::Project& p, double v) { changeFirstHit(*p.pattern, [v](rv::Hit& h) { h.offset = v; }); }},
        {"motif A chance",
         [&](rv::Project& p, double v) { changeFirstHit(*p.pattern, [v](rv::Hit& h) { h.chance = v; }); }},
        {"motif B offset",
         [&](rv::Project& p, double v) {
             p.motifs.push_back({*p.pattern, {}, {}});
             changeFirstHit(p.motifs.back().pattern, [v](rv::Hit& h) { h.offset = v; });
         }},
        {"motif B chance",
         [&](rv::Project& p, double v) {
             p.motifs.push_back({*p.pattern, {}, {}});
             changeFirstHit(p.motifs.back().pattern, [v](rv::Hit& h) { h.chance = v; });
         }},
    };
    for (const auto& [where, place] : places)
        for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()})
        {
            SCOPED_TRACE(std::string(where) + " " + std::to_string(bad));
            Fixture f;
            Session& s = *f.session;
            auto project = s.makeProject();
            ASSERT_TRUE(project.pattern.has_value());
            ASSERT_FALSE(project.song.sections.empty());
            place(project, bad);
            EXPECT_THROW(rv::parseJson(rv::writeProject(project).dump(-1)), std::exception)
                << "the document does not write this number";

            const auto before = rv::writeProject(s.makeProject()).dump();
            s.takes.push_back(rv::Take{"10:00:00", project, false, {}});
            s.backToTake(0);
            EXPECT_EQ(rv::writeProject(s.makeProject()).dump(), before);
            EXPECT_TRUE(s.undoSteps.empty());
            EXPECT_EQ(s.takes.size(), 1u); // the state was not kept on the way
            ASSERT_FALSE(f.messages.empty());
            EXPECT_EQ(f.messages.back(), "Error: every number must be a finite number");
        }
}

// Guards: undo, redo and takes must compose: after any seeded mix of them the
// project document reads back and the host state restores into a fresh
// session as the same bytes; undone to the start the first song plays again,
// redone the last.
TEST(UndoHistory, MixedRunComesBackToBothEnds)
{
    SteppedFixture f;
    Session& s = *f.session;
    s.clockText = [] { return juce::String("12:00:00"); };
    rv::seedRandomSeeds(3);
    std::mt19937 random(3);
    const auto firstEvents = s.rendered->events;

    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        const rv::Json written = rv::writeProject(s.makeProject());
        ASSERT_NO_THROW(EXPECT_EQ(rv::writeProject(rv::readProject(written, "rhyvo")), written));
        const std::string state = s.saveState().dump(-1);
        Fixture fresh;
        fresh.session->restoreState(rv::parseJson(state));
        EXPECT_EQ(fresh.session->saveState().dump(-1), state);
    };

    for (int i = 0; i < 40; ++i)
    {
        f.now += std::uniform_int_distribution<std::uint32_t>(100, 3000)(random);
        // newTake, keepTake, backToTake, forgetTakes, undo, redo, an edit
        const int pick = std::discrete_distribution<int>({3, 2, 2, 1, 2, 1, 4})(random);
        const int count = std::uniform_int_distribution<int>(1, 3)(random);
        std::string step = std::to_string(i) + ": ";
        switch (pick)
        {
        case 0:
            step += "newTake";
            s.newTake();
            break;
        case 1:
            step += "keepTake";
            s.keepTake(false);
            break;
        case 2:
            step += "backToTake";
            s.backToTake(std::uniform_int_distribution<int>(0, std::max<int>(0, static_cast<int>(s.takes.size())
                                                                                    - 1))(random));
            break;
        case 3:
            step += "forgetTakes";
            if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
                s.forgetTakes();
            break;
        case 4:
            step += "undo";
            s.undo(count);
            break;
        case 5:
            step += "redo";
            s.redo(count);
            break;
        default:
        {
            step += "edit";
            s.pushUndo("Energy", count == 1);
            auto& section = s.song.sections[static_cast<std::size_t>(i) % s.song.sections.size()];
            section.energy = std::uniform_int_distribution<int>(0, 20)(random) / 20.0;
            s.publishSong();
            break;
        }
        }
        check(step);
    }
    rv::seedRandomSeeds(std::nullopt);

    const auto lastEvents = s.rendered->events;
    const int depth = static_cast<int>(s.undoSteps.size());
    ASSERT_GT(depth, 3);
    s.undo(1000);
    EXPECT_TRUE(s.undoSteps.empty());
    EXPECT_EQ(s.rendered->events, firstEvents);
    s.redo(depth);
    EXPECT_EQ(s.rendered->events, lastEvents);
}

} // namespace
