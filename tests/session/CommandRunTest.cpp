// A long seeded run of mixed commands on a real session: every state it passes
// saves and reads back, and undo and redo walk the whole run.
#include "support/CommandFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using rv::test::CommandFixture;

rv::Pattern flipped(const rv::Pattern& pattern, const std::string& lane, int step)
{
    auto steps = pattern.laneSteps(lane);
    steps.resize(static_cast<std::size_t>(pattern.meter.stepsPerBar()));
    auto& cell = steps[static_cast<std::size_t>(step % pattern.meter.stepsPerBar())];
    cell = cell ? std::nullopt : std::optional<rv::Hit>(rv::Hit(88));
    return pattern.withLane(lane, steps);
}

// Guards: no command leaves a state that the project document or the host
// state cannot carry, and the histories take the song back and forth exactly.
TEST(CommandRun, MixedRunSavesReadsBackAndUndoesToTheStart)
{
    CommandFixture f;
    auto& s = f.s();
    const auto firstEvents = s.rendered->events;
    juce::Random pick(20261214);
    const std::vector<std::string> lanes{"kick", "snare", "clap", "hat_closed", "hat_open", "ride"};
    const std::vector<std::string> controlKeys{"density", "syncopation", "ghosts", "swing", "intensity", "movement"};
    const std::vector<std::string> styles{"funk_16ths", "bossa_nova", "techno", "jazz_waltz", "synthwave_drive"};
    const auto lane = [&] { return lanes[static_cast<std::size_t>(pick.nextInt(static_cast<int>(lanes.size())))]; };

    const std::vector<std::function<void()>> commands{
        [&] {
            const auto& key = controlKeys[static_cast<std::size_t>(pick.nextInt(static_cast<int>(controlKeys.size())))];
            for (int i = 0; i < 3; ++i)
            {
                // Each pass moves the fixture's clock 200 ms before setting the knob, so the three
                // calls act as one drag, and the commit below closes it.
                f.now += 200;
                s.setControl(key, pick.nextInt(101));
            }
            s.commitControl(key);
        },
        [&] {
            // Two moves then one commit: a Complexity drag that the session records at the
            // release.
            s.setComplexity(pick.nextInt(101));
            s.setComplexity(pick.nextInt(101));
            s.commitComplexity();
        },
        [&] { s.setStyle(styles[static_cast<std::size_t>(pick.nextInt(static_cast<int>(styles.size())))]); },
        [&] { s.setTempo(60.0 + pick.nextInt(2000) / 10.0); },
        [&] { s.setSongSeed(pick.nextInt(100000)); },
        [&] { s.setNoteMap(pick.nextBool() ? "gm" : "ujam_eighties"); },
        [&] {
            s.showMotifGrid();
            // The step drawn runs 0..15 whatever the meter; `flipped` wraps it into the bar.
            s.applyGridEdit(flipped(s.gridPattern().pattern, lane(), pick.nextInt(16)));
        },
        [&] {
            s.selectSection(pick.nextInt(static_cast<int>(s.song.sections.size())));
            s.showGroove();
            s.applyGridEdit(flipped(s.gridPattern().pattern, lane(), pick.nextInt(16)));
        },
        [&] {
            s.selectSection(pick.nextInt(static_cast<int>(s.song.sections.size())));
            s.showFillBar(0);
            s.applyGridEdit(flipped(s.gridPattern().pattern, lane(), pick.nextInt(16)));
        },
        [&] { s.anotherLaneRhythm(lane()); },
        [&] { s.toggleLaneLock(lane()); },
        [&] { s.newMotif(); },
        [&] { s.clearMotif(); },
        [&] {
            if (pick.nextBool())
                s.selectSection(pick.nextInt(static_cast<int>(s.song.sections.size())));
            s.addMotif(pick.nextBool());
        },
        [&] { s.removeMotif(1 + pick.nextInt(2)); },
        [&] { s.applyMotifToRole(pick.nextInt(static_cast<int>(s.song.sections.size()))); },
        [&] { s.setSectionMotif(pick.nextInt(static_cast<int>(s.song.sections.size())), pick.nextInt(3)); },
        [&] { s.showMotif(pick.nextInt(3)); },
    };

    // Each round moves the clock 2 s before its command, so no round's changes run into the last
    // one's.
    for (int round = 0; round < 60; ++round)
    {
        f.now += 2000;
        // The fixed seed of `pick` gives the same 60 commands on every run, and the trace names
        // round and index, so a failing round can be found again.
        const int which = pick.nextInt(static_cast<int>(commands.size()));
        SCOPED_TRACE("round " + std::to_string(round) + ", command " + std::to_string(which));
        commands[static_cast<std::size_t>(which)]();

        // The project is written, parsed back and written again; the second text must equal the
        // first, so each command leaves a project the document format can carry.
        const rv::Json written = rv::writeProject(s.makeProject());
        const rv::Project readBack = rv::readProject(rv::parseJson(written.dump()), "rhyvo");
        ASSERT_EQ(rv::writeProject(readBack).dump(), written.dump());

        // The host state is checked through a fresh session with its own engine, so nothing read
        // back can come from `s`'s own objects.
        const std::string state = s.saveState().dump(-1);
        rv::Engine engine;
        rv::Session fresh(f.library, engine, juce::File());
        fresh.restoreState(rv::parseJson(state));
        ASSERT_EQ(fresh.saveState().dump(-1), state);
    }

    const auto lastEvents = s.rendered->events;
    // The count is taken before undoing. It must pass 20 because a command can leave the song as
    // it was and record no step. Undoing that many must empty the history and give back the render
    // taken before the first command.
    const int steps = static_cast<int>(s.undoSteps.size());
    ASSERT_GT(steps, 20);
    s.undo(steps);
    EXPECT_TRUE(s.undoSteps.empty());
    EXPECT_EQ(s.rendered->events, firstEvents);
    // Redoing the same count must walk forward to the render the 60th round left.
    s.redo(steps);
    EXPECT_EQ(s.rendered->events, lastEvents);
}

} // namespace
