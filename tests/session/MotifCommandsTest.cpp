// Motif slots, padlocks, lane rhythms and the step grid on a real session.
#include "support/CommandFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using rv::test::CommandFixture;

std::vector<int> motifIndices(const rv::Session& s)
{
    std::vector<int> indices;
    for (const auto& section : s.song.sections)
        indices.push_back(section.motif);
    return indices;
}

// The rendered events of one section, placed from its start.
std::vector<std::string> sectionEvents(const rv::Session& s, int index)
{
    const auto& span = s.rendered->sections.at(static_cast<std::size_t>(index));
    std::vector<std::string> events;
    for (const auto& event : s.rendered->events)
        if (event.tick >= span.startTick && event.tick < span.endTick)
            events.push_back(std::to_string(event.tick - span.startTick) + " " + event.lane + " "
                             + std::to_string(event.velocity));
    return events;
}

std::vector<bool> rhythmOf(const rv::Pattern& pattern, const std::string& lane)
{
    std::vector<bool> rhythm;
    for (const auto& step : pattern.laneSteps(lane))
        rhythm.push_back(step.has_value());
    return rhythm;
}

// A cell of the pattern turned over: a hit where there was none, else none.
rv::Pattern flippedLoud(const rv::Pattern& pattern, const std::string& lane, int step)
{
    auto steps = pattern.laneSteps(lane);
    steps.resize(static_cast<std::size_t>(pattern.meter.stepsPerBar()));
    auto& cell = steps[static_cast<std::size_t>(step)];
    cell = cell ? std::nullopt : std::optional<rv::Hit>(rv::Hit(97));
    return pattern.withLane(lane, steps);
}

// Guards: removing B moves its sections to A and C's to B.
TEST(MotifCommands, RemovingAMotifRenumbersTheSections)
{
    CommandFixture f;
    auto& s = f.s();
    s.addMotif(false);
    s.addMotif(true);
    ASSERT_EQ(s.motifCount(), 3);
    s.setSectionMotif(1, 1);
    s.setSectionMotif(2, 2);
    const auto c = s.allMotifStates()[2];
    EXPECT_EQ(s.undoNames().front(), "chorus1 on motif C");
    EXPECT_EQ(s.sectionsOnMotif(1), std::vector<int>{1});

    s.showMotif(2);
    s.removeMotif(1);
    EXPECT_EQ(s.motifCount(), 2);
    EXPECT_EQ(motifIndices(s), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s.currentMotif, 1);
    EXPECT_EQ(s.motifState(), c);
    EXPECT_EQ(s.undoNames().front(), "Remove motif B");
    EXPECT_EQ(s.rendered->sections[2].motif, 1);

    // An index past the slots counts as A.
    s.song.sections[3].motif = 2;
    EXPECT_EQ(s.sectionsOnMotif(0), (std::vector<int>{0, 1, 3, 4, 5, 6}));
}

// Guards: a copy made from a section's retouched groove keeps the section
// sounding exactly as before, now mostly from its own motif.
TEST(MotifCommands, CopyFromAnEditedGrooveKeepsTheSectionsSound)
{
    CommandFixture f;
    auto& s = f.s();
    s.selectSection(1);
    s.showGroove();
    ASSERT_EQ(s.gridPattern().mode, "section");
    s.applyGridEdit(flippedLoud(flippedLoud(s.gridPattern().pattern, "kick", 3), "snare", 4));
    ASSERT_FALSE(s.song.sections[1].edits.empty());
    EXPECT_EQ(s.undoNames().front(), "Groove edit · verse1");
    const auto before = sectionEvents(s, 1);
    f.messages.clear();

    s.addMotif(true);
    EXPECT_EQ(s.motifCount(), 2);
    EXPECT_EQ(s.song.sections[1].motif, 1);
    EXPECT_EQ(s.song.sections[3].motif, 1); // verse2 plays the same role
    EXPECT_EQ(sectionEvents(s, 1), before);
    EXPECT_TRUE(s.gridOnMotif);
    EXPECT_EQ(f.messages, std::vector<juce::String>{"Motif B made, for verse1, verse2"});
    EXPECT_EQ(s.undoNames().front(), "Motif B: a copy of A");

    f.messages.clear();
    s.addMotif(false);
    const std::string before3 = f.everything();
    s.addMotif(true);
    EXPECT_EQ(f.messages.back(), "A song has 3 motifs at most");
    EXPECT_EQ(f.everything(), before3);
}

// Guards: an edit of one fill bar replaces that bar's fill edits and no other.
TEST(MotifCommands, FillBarEditReplacesOnlyItsBar)
{
    CommandFixture f;
    auto& s = f.s();
    s.selectSection(1);
    s.showFillBar(0);
    ASSERT_EQ(s.shownFillBar(), 0);
    rv::FillEdit otherBar;
    otherBar.bar = 1;
    otherBar.edit.lane = "kick";
    otherBar.edit.step = 1;
    otherBar.edit.vel = 90;
    s.song.sections[1].fillEdits.push_back(otherBar);
    s.publishSong();

    const auto shown = s.gridPattern().pattern;
    s.applyGridEdit(flippedLoud(shown, "kick", 2));
    f.now += 5000;
    s.applyGridEdit(flippedLoud(shown, "snare", 6));
    const auto& edits = s.song.sections[1].fillEdits;
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0], otherBar);
    EXPECT_EQ(edits[1].bar, 0);
    EXPECT_EQ(edits[1].edit.lane, "snare");
    EXPECT_EQ(s.undoNames().front(), "Fill edit · verse1");
    EXPECT_EQ(s.gridPattern().editedCells, (std::set<std::pair<std::string, int>>{{"snare", 6}}));
}

// Guards: motif edits less than 1500 ms apart make one step, and the
// generated motif stays what the generator made.
TEST(MotifCommands, MotifEditsMerge)
{
    CommandFixture f;
    auto& s = f.s();
    s.showMotifGrid();
    const auto generated = s.generatedMotif;
    s.applyGridEdit(flippedLoud(*s.motif, "kick", 1));
    f.now += 1400;
    s.applyGridEdit(flippedLoud(*s.motif, "kick", 5));
    EXPECT_EQ(s.undoNames(), std::vector<juce::String>{"Motif edit"});
    f.now += 1500;
    s.applyGridEdit(flippedLoud(*s.motif, "kick", 7));
    EXPECT_EQ(s.undoNames(), (std::vector<juce::String>{"Motif edit", "Motif edit"}));
    EXPECT_EQ(s.generatedMotif, generated);
    EXPECT_NE(s.motif, generated);
}

// Guards: another rhythm is never one the lane already played, the memory
// starts again when a round finds nothing new, and a lane the style allows
// one rhythm only says so and changes nothing.
TEST(MotifCommands, AnotherLaneRhythm)
{
    CommandFixture f;
    auto& s = f.s();
    for (int round = 0; round < 14; ++round)
    {
        const auto current = rhythmOf(*s.motif, "kick");
        auto heard = s.rhythmHistory["kick"];
        if (std::find(heard.begin(), heard.end(), current) == heard.end())
            heard.push_back(current);
        const auto steps = s.undoSteps.size();
        s.anotherLaneRhythm("kick");
        ASSERT_EQ(s.undoSteps.size(), steps + 1);
        const auto now = rhythmOf(*s.motif, "kick");
        const auto& after = s.rhythmHistory["kick"];
        const bool restarted = after.size() == 2 && after[0] == current;
        if (restarted)
            EXPECT_NE(now, current);
        else
            EXPECT_EQ(std::find(heard.begin(), heard.end(), now), heard.end()) << round;
        EXPECT_EQ(after.back(), now);
    }
    EXPECT_TRUE(f.messages.back().startsWith("Kick: ")) << f.messages.back();

    // A lane whose spec plays fixed steps whatever the seed.
    const std::string fixed = rv::test::editedStyle(
        "rock_straight",
        R"("hat_open": {"prob": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0], "vel": [100, 5], "jitter": 0.015, "play": {"chance": 0.4}})",
        R"("hat_open": {"prob": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0], "vel": [100, 5]})");
    CommandFixture g(rv::test::libraryWith({{"styles", "fixed_one", fixed}}));
    auto& t = g.s();
    t.setStyle("fixed_one");
    t.undoSteps.clear();
    g.messages.clear();
    const std::string before = g.everything();
    t.anotherLaneRhythm("hat_open");
    EXPECT_EQ(g.everything(), before);
    EXPECT_EQ(g.messages, std::vector<juce::String>{"Open hi-hat: this style allows only this rhythm with these "
                                                    "controls. Raise Density or Syncopation, or click the cells."});
}

// Guards: a role's sections follow the motif of the one chosen, frozen ones
// excepted.
TEST(MotifCommands, MotifForARole)
{
    CommandFixture f;
    auto& s = f.s();
    const std::vector<std::string> names{"chorus", "chorus 1", "chorus 2", "verse", "chorus_3", "chorus 4", "choruses"};
    for (std::size_t i = 0; i < names.size(); ++i)
        s.song.sections[i].name = names[i];
    s.song.sections[5].frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100}};
    s.publishSong();
    s.addMotif(false);
    s.setSectionMotif(2, 1);
    f.messages.clear();

    s.applyMotifToRole(2);
    EXPECT_EQ(motifIndices(s), (std::vector<int>{1, 1, 1, 0, 1, 0, 0}));
    EXPECT_EQ(s.undoNames().front(), "Every chorus on motif B");
    EXPECT_EQ(f.messages, std::vector<juce::String>{"Motif B for chorus, chorus 1, chorus_3, like chorus 2"});

    const std::string before = f.everything();
    s.applyMotifToRole(0); // nothing left to move
    EXPECT_EQ(f.everything(), before);
}

// Guards: every index out of range, a locked lane or one the style lacks is
// refused without a trace; the render's closing "ending" record is no section.
TEST(MotifCommands, OutOfRangeChangesNothing)
{
    CommandFixture f;
    auto& s = f.s();
    s.addMotif(false);
    s.showMotif(0);
    s.toggleLaneLock("snare");
    EXPECT_EQ(s.undoNames().front(), "Lock Snare");
    f.messages.clear();

    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"removeMotif(0)", [&] { s.removeMotif(0); }},
        {"removeMotif(2)", [&] { s.removeMotif(2); }},
        {"showMotif(3)", [&] { s.showMotif(3); }},
        {"showMotif(-1)", [&] { s.showMotif(-1); }},
        {"setSectionMotif(7, 1)", [&] { s.setSectionMotif(7, 1); }},
        {"setSectionMotif(0, 2)", [&] { s.setSectionMotif(0, 2); }},
        {"setSectionMotif(-1, 0)", [&] { s.setSectionMotif(-1, 0); }},
        {"applyMotifToRole(-1)", [&] { s.applyMotifToRole(-1); }},
        {"applyMotifToRole(7)", [&] { s.applyMotifToRole(7); }},
        {"anotherLaneRhythm(locked)", [&] { s.anotherLaneRhythm("snare"); }},
        {"anotherLaneRhythm(ride)", [&] { s.anotherLaneRhythm("ride"); }},
        {"showFrozenBar(3)", [&] { s.showFrozenBar(3); }},
    };
    for (const auto& [name, command] : cases)
    {
        const std::string before = f.everything();
        command();
        EXPECT_EQ(f.everything(), before) << name;
        EXPECT_TRUE(f.messages.empty()) << name;
    }

    // Selected: the "ending" record past the last section.
    ASSERT_EQ(s.rendered->sections.size(), 8u);
    const auto sections = s.song.sections;
    s.selectedSection = 7;
    s.gridOnMotif = false;
    s.applyGridEdit(flippedLoud(*s.motif, "kick", 3));
    EXPECT_EQ(s.song.sections, sections);
    EXPECT_EQ(s.undoNames().front(), "Motif edit");

    s.selectedSection = 7;
    s.gridOnMotif = false;
    s.addMotif(true);
    EXPECT_EQ(s.song.sections, sections);
    EXPECT_EQ(f.messages.back(), "Motif C made: choose the sections built on it in the Structure tab (Motif column)");
}

// Guards: a command that fails halfway (the style's document broke after the
// session read it) leaves the project, every slot and both histories as they
// were, and says why.
TEST(MotifCommands, CommandFailingMidwayChangesNothing)
{
    CommandFixture f;
    auto& s = f.s();
    s.addMotif(false);
    s.setSectionMotif(1, 1);
    s.setTempo(100);
    s.undo(1); // a redo step to keep
    ASSERT_EQ(s.redoSteps.size(), 1u);
    s.selectSection(1);

    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"newMotif", [&] { s.newMotif(); }},
        {"clearMotif", [&] { s.clearMotif(); }},
        {"addMotif", [&] { s.addMotif(false); }},
        {"density", [&] { s.setControl("density", 90); }},
        {"complexity", [&] { s.setComplexity(90); }},
        {"styleDefaults", [&] { s.applyStyleDefaults(); }},
        {"tempo", [&] { s.setTempo(140); }},
        {"seed", [&] { s.setSongSeed(5); }},
        {"groove", [&] { s.applyGridEdit(flippedLoud(s.gridPattern().pattern, "kick", 3)); }},
        {"rhythm", [&] { s.anotherLaneRhythm("kick"); }},
        {"removeMotif", [&] { s.removeMotif(1); }},
        {"sectionMotif", [&] { s.setSectionMotif(2, 1); }},
        {"noteMap", [&] { s.setNoteMap("ujam_eighties"); }},
    };
    f.library.add("styles", s.styleName, "{\"lanes\": [");
    s.styleCache.clear();
    for (const auto& [name, command] : cases)
    {
        const std::string before = f.everything();
        const auto clip = s.rendered->events;
        f.messages.clear();
        command();
        EXPECT_EQ(f.everything(), before) << name;
        EXPECT_EQ(s.rendered->events, clip) << name;
        ASSERT_EQ(f.messages.size(), 1u) << name;
        EXPECT_TRUE(f.messages[0].startsWith("Error: ")) << name << ": " << f.messages[0];
    }
}

} // namespace
