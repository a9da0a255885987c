/*
 * Tests the song model's operations: applyEdits and diffEdits between Patterns, a section's base
 * name and meter, section equality, songStructure, and the order of frozen notes. Patterns are
 * built immutably with withHit and clearedLane, so each case compares a returned Pattern with one
 * derived from groove(). The edit helper makes a StepEdit with only lane, step and velocity set.
 */
#include "model/Song.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::expectThrow;
using rv::Hit;
using rv::Pattern;
using rv::StepEdit;

StepEdit edit(const std::string& lane, int step, int vel)
{
    StepEdit e;
    e.lane = lane;
    e.step = step;
    e.vel = vel;
    return e;
}

// The snare's only hit carries non-default fields, so clearing it checks that a whole lane is
// dropped. The Hit arguments run vel, offset, repeat, chance, every, on, levels, as the "all
// fields" case shows.
Pattern groove()
{
    return Pattern()
        .withHit("kick", 0, Hit(110))
        .withHit("kick", 8, Hit(100))
        .withHit("snare", 4, Hit(96, 0.1, 2, 1.0, 1, 1, {50}));
}

// Guards applyEdits: skipped cells, clearing, quantised offsets and the last edit of a cell winning.
TEST(SongApplyEdits, CasesChangeOnlyWhatTheyShould)
{
    struct Case
    {
        const char* what;
        std::vector<StepEdit> edits;
        Pattern expected;
    };
    StepEdit wide = edit("hat_closed", 2, 80);
    wide.offset = 0.7;
    StepEdit full = edit("perc", 3, 70);
    full.offset = 0.123456;
    full.repeat = 3;
    full.chance = 0.333;
    full.every = 4;
    full.on = 2;
    full.levels = {80, 60};
    // A vel of 0 on an empty cell changes nothing, and a negative vel clears like 0. Steps -1 and
    // 16 fall outside groove's bar and are skipped. offset 0.7 is clamped to 0.45, and 0.123456 is
    // rounded to four decimals, 0.1235. chance is kept as given, and of two edits to one cell the
    // later wins.
    const std::vector<Case> cases{
        {"no edits", {}, groove()},
        {"vel 0 on an empty cell", {edit("kick", 3, 0)}, groove()},
        {"step -1", {edit("kick", -1, 90)}, groove()},
        {"step 16", {edit("kick", 16, 90)}, groove()},
        {"clearing", {edit("kick", 8, -5)}, groove().withHit("kick", 8, std::nullopt)},
        {"clearing the only hit drops the lane", {edit("snare", 4, 0)}, groove().clearedLane("snare")},
        {"offset clamped", {wide}, groove().withHit("hat_closed", 2, Hit(80, 0.45))},
        {"all fields, chance as given", {full}, groove().withHit("perc", 3, Hit(70, 0.1235, 3, 0.333, 4, 2, {80, 60}))},
        {"later edit wins", {edit("rim", 5, 50), edit("rim", 5, 60)}, groove().withHit("rim", 5, Hit(60))},
        {"unknown lane is added", {edit("cowbell", 1, 64)}, groove().withHit("cowbell", 1, Hit(64))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rv::applyEdits(groove(), c.edits), c.expected) << c.what;
}

// Guards that an edit breaking the hit limits is reported, not stored.
TEST(SongApplyEdits, InvalidHitThrows)
{
    struct Case
    {
        StepEdit edit;
        const char* message;
    };
    // vel 200, cycle on 3 of every 2 (reported as on:every, "3:2") and chance 0.01 each break a
    // hit limit. Each bad edit follows a valid snare edit, so checking runs past earlier edits.
    StepEdit loud = edit("kick", 2, 200);
    StepEdit cycle = edit("kick", 2, 100);
    cycle.every = 2;
    cycle.on = 3;
    StepEdit rare = edit("kick", 2, 100);
    rare.chance = 0.01;
    const std::vector<Case> cases{
        {loud, "velocity out of range: 200"},
        {cycle, "cycle out of range: 3:2"},
        {rare, "chance out of range: 0.010000"},
    };
    for (const auto& c : cases)
    {
        expectThrow<std::invalid_argument>(
            [&] {
                rv::applyEdits(groove(), {edit("snare", 0, 90), c.edit});
            },
            c.message);
    }
}

// Guards diffEdits: empty for equal patterns, byte-ordered lanes, clearing edits, and an exact round trip.
TEST(SongDiffEdits, TurnsBaseIntoTarget)
{
    // Equal patterns give no edits.
    EXPECT_TRUE(rv::diffEdits(groove(), groove()).empty());

    // The target clears kick 8, adds a conditional hat hit and two new lanes, and adds clap 12
    // before clap 4.
    const Pattern target = groove()
                               .withHit("kick", 8, std::nullopt)
                               .withHit("hat_closed", 6, Hit(70, -0.25, 1, 0.5, 2, 2))
                               .withHit("crash", 0, Hit(120))
                               .withHit("clap", 12, Hit(90, 0.0, 3, 1.0, 1, 1, {70, 40}))
                               .withHit("clap", 4, Hit(88));
    const std::vector<StepEdit> edits = rv::diffEdits(groove(), target);
    std::vector<std::pair<std::string, int>> cells;
    for (const auto& e : edits)
        cells.emplace_back(e.lane, e.step);
    // The edits come sorted by lane bytes and then step, not in the order the hits were added, so
    // clap 4 precedes clap 12 and the kick clearing comes last.
    EXPECT_EQ(cells, (std::vector<std::pair<std::string, int>>{{"clap", 4},
                                                               {"clap", 12},
                                                               {"crash", 0},
                                                               {"hat_closed", 6},
                                                               {"kick", 8}}));

    StepEdit clearing = edit("kick", 8, 0);
    // A cleared cell is expressed as vel 0 with every other field at its default.
    EXPECT_EQ(edits.back(), clearing);
    EXPECT_EQ(edits[1].levels, (std::vector<std::int32_t>{70, 40}));
    // Applying the diff gives the target, and the diff in the other direction restores groove
    // exactly.
    EXPECT_EQ(rv::applyEdits(groove(), edits), target);
    EXPECT_EQ(rv::applyEdits(target, rv::diffEdits(target, groove())), groove());
}

// Guards that a target with a shorter bar fails instead of reading past it.
TEST(SongDiffEdits, ShorterTargetThrows)
{
    // TimeSignature(3, 4, 4) gives a bar shorter than groove's, whose hits at step 8 lie beyond
    // it.
    const Pattern short_ = Pattern(rv::TimeSignature(3, 4, 4)).withHit("kick", 0, Hit(100));
    EXPECT_THROW(rv::diffEdits(groove(), short_), std::out_of_range);
}

// Guards the role name: trailing numbering goes, a name of numbering only stays whole.
TEST(SongSection, BaseName)
{
    // Trailing digits, spaces, underscores and hyphens are stripped together ("verse 1 - 2_" gives
    // "verse"), but only at the end ("A1B2" gives "A1B"). A name that would be stripped to nothing
    // is kept whole.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"verse 2", "verse"},
        {"chorus_10", "chorus"},
        {"pre-chorus-", "pre-chorus"},
        {"A1B2", "A1B"},
        {"2", "2"},
        {"--", "--"},
        {"", ""},
        {"outro", "outro"},
        {"verse 1 - 2_", "verse"},
    };
    for (const auto& [name, role] : cases)
    {
        rv::Section section;
        section.name = name;
        EXPECT_EQ(section.baseName(), role) << name;
    }
}

// Guards which meter a section plays in and that an invalid one is refused.
TEST(SongSection, SectionMeter)
{
    rv::Song song;
    song.numerator = 3;
    song.denominator = 4;
    rv::Section plain;
    // With no meter of its own, a section uses the song's numerator and denominator and the steps
    // argument, since the song's stepsPerQuarter is unset.
    EXPECT_EQ(song.sectionMeter(plain, 4), rv::TimeSignature(3, 4, 4));

    rv::Section odd;
    odd.meter = rv::MeterPair{7, 8};
    song.stepsPerQuarter = 8;
    // A set song stepsPerQuarter of 8 takes precedence over the argument 4.
    EXPECT_EQ(song.sectionMeter(odd, 4), rv::TimeSignature(7, 8, 8));

    odd.meter = rv::MeterPair{5, 3};
    // A denominator of 3 is refused with invalid_argument.
    EXPECT_THROW(song.sectionMeter(odd, 4), std::invalid_argument);
}

// Guards the all-field equality of sections: unset versus empty, pair order, and NaN.
TEST(SongSection, Equality)
{
    rv::Section a;
    a.name = "verse";
    rv::Section b = a;
    EXPECT_EQ(a, b);

    b.frozen = std::vector<rv::FrozenEvent>{};
    // An unset frozen list and a set but empty one are unequal.
    EXPECT_NE(a, b);

    rv::Section c = a, d = a;
    c.params = {{"density", 0.5}, {"swing", 0.1}};
    d.params = {{"swing", 0.1}, {"density", 0.5}};
    // params pairs are compared in order, so the same pairs in another order are unequal.
    EXPECT_NE(c, d);

    rv::Section e = a;
    e.energy = std::numeric_limits<double>::quiet_NaN();
    // A NaN energy makes a section unequal to itself.
    EXPECT_NE(e, e);

    rv::Section f = a, g = a;
    f.fillEdits = {rv::FillEdit{0, edit("kick", 1, 90)}};
    g.fillEdits = {rv::FillEdit{1, edit("kick", 1, 90)}};
    // Fill edits differing only in bar are unequal.
    EXPECT_NE(f, g);
}

// Guards the structure copy: arrangement kept, seeds, edits and frozen notes dropped.
TEST(SongStructure, KeepsArrangementDropsTheRest)
{
    rv::Song song;
    song.title = "tune";
    song.bpm = 96.5;
    song.numerator = 6;
    song.denominator = 8;
    song.stepsPerQuarter = 6;
    song.style = "funk";
    song.seed = 77;
    song.params = {{"density", 0.3}};
    song.chanceSeed = 5;
    rv::Section section;
    section.name = "verse 1";
    section.bars = 12;
    section.energy = 0.8;
    section.fill = "build";
    section.crash = "off";
    section.meter = rv::MeterPair{7, 8};
    section.bpm = 140.0;
    section.params = {{"swing", 0.2}};
    section.fillEvery = 4;
    section.crashEvery = 8;
    section.motif = 2;
    section.color = 0xff8800;
    // kept is copied before the seeds, frozen notes, edits and fill edits are set, so it is
    // exactly the section songStructure should return.
    rv::Section kept = section;
    section.variationSeed = 1;
    section.fillSeed = 2;
    section.chanceSeed = 3;
    section.frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100}};
    section.edits = {edit("kick", 0, 90)};
    section.fillEdits = {rv::FillEdit{1, edit("snare", 2, 80)}};
    song.sections = {section, section};

    const rv::Song structure = rv::songStructure(song);
    rv::Song expected = song;
    expected.style.reset();
    expected.seed = 0;
    expected.params.clear();
    expected.chanceSeed.reset();
    // The song drops style, seed, params and chanceSeed, while each section keeps its own params,
    // bpm, meter, cycles, motif and color.
    expected.sections = {kept, kept};
    EXPECT_EQ(structure, expected);
}

// Guards the strict order of frozen notes: tick, then lane bytewise, then velocity.
TEST(SongFrozen, Order)
{
    std::vector<rv::FrozenEvent> events{{480, "snare", 90}, {0, "snare", 100}, {0, "kick", 100}, {0, "kick", 80}};
    // Ties on tick and lane fall to velocity, so the two kick notes at tick 0 order as 80 before
    // 100.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events,
              (std::vector<rv::FrozenEvent>{{0, "kick", 80}, {0, "kick", 100}, {0, "snare", 100}, {480, "snare", 90}}));
    // Lanes compare by bytes, so uppercase "Z" sorts before lowercase "a".
    EXPECT_TRUE((rv::FrozenEvent{0, "Z", 1} < rv::FrozenEvent{0, "a", 1}));
    EXPECT_TRUE((rv::FrozenEvent{0, "z", 1} < rv::FrozenEvent{0, "\xc3\xa9", 1})); // bytes above 7F sort last
}

} // namespace
