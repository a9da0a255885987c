/*
 * Tests how project, structure and song documents are read from and written to JSON. The tests
 * cover recognising a document's kind, the project reader's errors and the order of its checks,
 * its lenient defaults, the writer's key order and left-out keys, repeated names, output pinned by
 * hash, round trips, and cutting a song down to its arrangement. The shared fixtures come from
 * `keysOf`, `minimalSong`, `motif` and `fullProject`. Most tests write a project, dump it to text,
 * parse it back and read it, so writer and reader are checked against each other.
 */
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "model/SongDocument.h"

#include "support/ExpectThrow.h"
#include "support/TextHash.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::outcomeOf;
using rv::Json;
using rv::parseJson;

// Gives the keys in the order the object iterates them; the writer tests below expect a fixed,
// non-alphabetical order, so that order is the order the keys were written.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.asObject())
        keys.push_back(key);
    return keys;
}

// The smallest song the reader takes: one section with at least one bar, since no sections or zero
// bars are refused in ReaderErrors.
const std::string minimalSong = R"({"sections": [{"name": "verse", "bars": 8}]})";

// Starts from the default 4/4 pattern. The snare hit is conditional, with a second stroke and a
// level, and the hat has a negative offset, so a round trip must carry every hit field. The kick
// velocity lets two motifs differ.
rv::Pattern motif(int kickVelocity)
{
    return rv::Pattern()
        .withHit("kick", 0, rv::Hit(kickVelocity))
        .withHit("snare", 4, rv::Hit(100, 0.05, 2, 0.5, 2, 1, {60}))
        .withHit("hat_closed", 2, rv::Hit(70, -0.1));
}

// Fills nearly every field so that each write and read branch runs. The seed 8589934592 is above
// the 32-bit range and -5 is negative, so both must survive a round trip unchanged.
rv::Project fullProject()
{
    rv::Project project;
    rv::Section verse;
    verse.name = "verse 1";
    verse.bars = 8;
    verse.variationSeed = 11;
    verse.frozen = std::vector<rv::FrozenEvent>{{0, "kick", 110}, {480, "snare", 95}};
    rv::StepEdit edit;
    edit.lane = "rim";
    edit.step = 5;
    edit.vel = 64;
    verse.edits = {edit};
    verse.fillEdits = {rv::FillEdit{1, edit}};
    rv::Section bridge;
    bridge.name = "bridge";
    // Only the bridge sets its own meter, bpm and motif, so the structure test can expect those
    // keys on that section alone.
    bridge.meter = rv::MeterPair{7, 8};
    bridge.bpm = 90.0;
    bridge.motif = 1;
    project.song.sections = {verse, bridge};
    project.song.bpm = 101.5;
    project.song.seed = 4242;
    project.song.chanceSeed = 7;
    project.song.params = {{"density", 0.6}};
    project.song.title = "Song";
    project.song.style = "funk_pocket";
    // Equal to the song's style, so the writer keeps the song's "style" key; WriterKeys and
    // RoundTrip change one of the two to see what happens.
    project.style = "funk_pocket";
    project.mapping = "addictive";
    project.params = {{"density", 0.6}, {"swing", 0.15}, {"extra", 1.0}};
    project.pattern = motif(110);
    project.laneSeeds = {{"kick", 9001}, {"snare", -5}, {"perc", 8589934592}};
    project.locked = {"snare", "kick"};
    // The second motif is an empty 7/8 pattern with no seeds or locks, so the writer must still
    // emit all three motif keys for it.
    project.motifs = {rv::ProjectMotif{motif(90), {{"hat_closed", 3}}, {"hat_closed"}},
                      rv::ProjectMotif{rv::Pattern(rv::TimeSignature(7, 8, 4)), {}, {}}};
    return project;
}

// Guards how an opened file is told apart: project before structure before motif.
TEST(ProjectDocument, DocumentKind)
{
    struct Case
    {
        const char* text;
        std::optional<std::string> kind;
    };
    // A format of exactly "rhyvo-project" wins. Otherwise any "sections" key, even null, means a
    // structure, and then "lanes" means a motif. A wrong format string does not stop the later
    // checks, but a near-miss format with neither key gives no kind, and so does anything that is
    // not an object.
    const std::vector<Case> cases{
        {R"({"format": "rhyvo-project"})", "project"},
        {R"({"format": "rhyvo-project", "sections": [], "lanes": {}})", "project"},
        {R"({"format": "other", "sections": []})", "structure"},
        {R"({"format": 1, "lanes": {}})", "motif"},
        {R"({"sections": [], "lanes": {}})", "structure"},
        {R"({"sections": null})", "structure"},
        {R"({"lanes": {}})", "motif"},
        {R"({})", std::nullopt},
        {R"({"format": "rhyvo-projects"})", std::nullopt},
        {R"([{"format": "rhyvo-project"}])", std::nullopt},
        {R"("sections")", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rv::documentKind(parseJson(c.text)), c.kind) << c.text;
}

// Guards the project reader's errors and the order of its checks.
TEST(ProjectDocument, ReaderErrors)
{
    // `song` is a member ready to splice, and `head` opens a project object, so each case only
    // adds members between them.
    const std::string song = R"("song": )" + minimalSong;
    const std::string head = R"({"format": "rhyvo-project", )";
    struct Case
    {
        std::string text;
        const char* expected;
    };
    // The order of the cases shows the order of the checks: the object and format tag come first,
    // then the version, then the song, then the other members. Version 2 is refused even with an
    // empty song, so the version is checked before the song's contents. A string version is a type
    // error even though a boolean is accepted later. The last case reaches the pattern
    // constructor's own length check.
    const std::vector<Case> cases{
        {"[1, 2]", "invalid_argument: not a rhyvo project file"},
        {R"({"format": "other", "sections": []})", "invalid_argument: not a rhyvo project file"},
        {"{" + song + "}", "invalid_argument: not a rhyvo project file"},
        {R"({"format": null, )" + song + "}", "invalid_argument: not a rhyvo project file"},
        {head + R"("version": 2, )" + song + "}", "invalid_argument: project version 2 is newer than this program (1)"},
        {head + R"("version": 2, "song": {}})", "invalid_argument: project version 2 is newer than this program (1)"},
        {head + R"("version": "1", )" + song + "}", "JsonError: JSON value is not a number"},
        {head + R"("version": 1})", "JsonError: missing JSON key 'song'"},
        {head + R"("song": {"sections": []}})", "invalid_argument: a song needs at least one section"},
        {head + R"("song": {"sections": [{"name": "v", "bars": 0}]}})",
         "invalid_argument: section v: bars must be >= 1"},
        {head + R"("song": {"steps_per_quarter": 0, "sections": [{"name": "v", "bars": 1}]}})",
         "invalid_argument: song: steps_per_quarter must be positive"},
        {head + R"("mapping": 5, )" + song + "}", "JsonError: JSON value is not a string"},
        {head + R"("lane_seeds": [], )" + song + "}", "JsonError: JSON value is not an object"},
        {head + R"("lane_seeds": {"kick": "x"}, )" + song + "}", "JsonError: JSON value is not a number"},
        {head + R"("locked": {}, )" + song + "}", "JsonError: JSON value is not an array"},
        {head + R"("locked": [5], )" + song + "}", "JsonError: JSON value is not a string"},
        {head + R"("motifs": {}, )" + song + "}", "JsonError: JSON value is not an array"},
        {head + R"("motifs": [{"lane_seeds": {}}], )" + song + "}", "JsonError: missing JSON key 'pattern'"},
        {head + R"("pattern": {"lanes": {"kick": {"vel": [1]}}}, )" + song + "}",
         "invalid_argument: lane kick: 1 steps, expected 16"},
    };
    // `outcomeOf` reports the thrown exception's kind and message as one string, or "ok", so a
    // single expectation covers both the type and the text.
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf([&] { rv::readProject(parseJson(c.text), "t"); }), c.expected) << c.text;
}

// Guards the lenient project reads: old or odd versions, empty first motif, style taken from the song.
TEST(ProjectDocument, ReaderDefaults)
{
    // The members go before the song. "File" becomes the song title when the song has none, as
    // `plain` shows.
    const auto read = [](const std::string& members) {
        return rv::readProject(parseJson(R"({"format": "rhyvo-project", )" + members + R"("song": )" + minimalSong
                                         + "}"),
                               "File");
    };
    // A missing, fractional, negative or boolean version is read without complaint; only the
    // higher number and the string seen in ReaderErrors are refused.
    for (const char* version : {"", R"("version": 1.9, )", R"("version": -3, )", R"("version": true, )"})
        EXPECT_EQ(outcomeOf([&] { read(version); }), "ok") << version;

    const rv::Project plain = read("");
    EXPECT_EQ(plain.style, "");
    EXPECT_EQ(plain.mapping, "gm");
    EXPECT_EQ(plain.song.title, "File");
    EXPECT_EQ(plain.pattern, std::nullopt);
    EXPECT_TRUE(plain.laneSeeds.empty());
    EXPECT_TRUE(plain.motifs.empty());

    // An empty object, null or an array means no pattern. An object with any member, here only
    // `steps_per_quarter`, gives the default pattern.
    EXPECT_EQ(read(R"("pattern": {}, )").pattern, std::nullopt);
    EXPECT_EQ(read(R"("pattern": null, )").pattern, std::nullopt);
    EXPECT_EQ(read(R"("pattern": [1], )").pattern, std::nullopt);
    EXPECT_EQ(read(R"("pattern": {"steps_per_quarter": 4}, )").pattern, rv::Pattern());

    struct StyleCase
    {
        std::string documentStyle;
        std::string songStyle;
        std::string expected;
    };
    // The document's style is used when it is a non-empty string. An empty, non-string or absent
    // style falls back to the song's style, and with neither the result is "".
    const std::vector<StyleCase> styles{
        {R"("style": "", )", R"("style": "funk")", "funk"}, {R"("style": "rock", )", R"("style": "funk")", "rock"},
        {R"("style": 3, )", R"("style": "funk")", "funk"},  {"", R"("style": "funk")", "funk"},
        {R"("style": "", )", R"("title": "x")", ""},
    };
    for (const auto& c : styles)
    {
        const std::string text = R"({"format": "rhyvo-project", )" + c.documentStyle + R"("song": {)" + c.songStyle
                                 + R"(, "sections": [{"name": "v", "bars": 1}]}})";
        EXPECT_EQ(rv::readProject(parseJson(text), "t").style, c.expected) << text;
    }

    // File order is kept, with snare first. The 1.9 reads as 1 and true reads as 1.
    const rv::Project seeds = read(R"("lane_seeds": {"snare": 2, "kick": 1.9, "perc": true}, "locked": ["ride"], )");
    EXPECT_EQ(seeds.laneSeeds, (rv::LaneSeeds{{"snare", 2}, {"kick", 1}, {"perc", 1}}));
    EXPECT_EQ(seeds.locked, (std::vector<std::string>{"ride"}));
}

// Guards the writer's fixed keys: always present even when empty, "motifs" only when there are some.
TEST(ProjectDocument, WriterKeys)
{
    rv::Project empty;
    // The song gets one default section and nothing else is set, so every key below shows its
    // empty form.
    empty.song.sections = {rv::Section{}};
    const Json written = rv::writeProject(empty);
    // "motifs" is absent here because there are none. "pattern" is written as null rather than
    // left out.
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"format", "version", "style", "mapping", "params", "pattern",
                                                         "lane_seeds", "locked", "song"}));
    EXPECT_EQ(written.at("format").dump(), "\"rhyvo-project\"");
    // The version must be written as an integer, not a double, or the pinned bytes would change.
    EXPECT_EQ(written.at("version").kind(), Json::Kind::Integer);
    EXPECT_EQ(written.at("version").asInt(), 1);
    EXPECT_EQ(written.at("style").dump(), "\"\"");
    EXPECT_EQ(written.at("params").dump(), "{}");
    EXPECT_EQ(written.at("pattern").kind(), Json::Kind::Null);
    EXPECT_EQ(written.at("lane_seeds").dump(), "{}");
    EXPECT_EQ(written.at("locked").dump(), "[]");
    // With both styles empty the song carries no "style" key.
    EXPECT_FALSE(written.at("song").has("style"));

    const Json full = rv::writeProject(fullProject());
    EXPECT_EQ(keysOf(full).back(), "motifs");
    ASSERT_EQ(full.at("motifs").size(), 2u);
    for (const Json& motif : full.at("motifs").asArray())
        EXPECT_EQ(keysOf(motif), (std::vector<std::string>{"pattern", "lane_seeds", "locked"}));
    EXPECT_EQ(full.at("song").at("style").asString(), "funk_pocket");

    // A song style that differs from the project's is replaced by the project's.
    rv::Project other = fullProject();
    // The song's "rock" is not written; with the project's style empty, the song's key is left out
    // altogether.
    other.song.style = "rock";
    other.style = "";
    EXPECT_FALSE(rv::writeProject(other).at("song").has("style"));
}

// Guards that a lane listed twice is written once, at its first place, with its later seed.
TEST(ProjectDocument, LaneSeedsAndLists)
{
    // The repeated "kick" keeps its first slot but takes its last seed, 3. String lists keep
    // repeats as they are. One `readLaneSeeds` call reads both "lane_seeds" and "locked" from the
    // same object.
    EXPECT_EQ(rv::writeLaneSeeds({{"kick", 1}, {"snare", 2}, {"kick", 3}}).dump(), R"({"kick": 3, "snare": 2})");
    EXPECT_EQ(rv::writeStringList({"b", "a", "b"}).dump(), R"(["b", "a", "b"])");
    const rv::LaneSeedsAndLocks read = rv::readLaneSeeds(parseJson(R"({"locked": ["x"], "lane_seeds": {"z": 5}})"));
    EXPECT_EQ(read.laneSeeds, (rv::LaneSeeds{{"z", 5}}));
    EXPECT_EQ(read.locked, (std::vector<std::string>{"x"}));
}

// Guards the bytes a save writes: a project file, the plug-in state and a
// structure file must come out exactly as they always have.
TEST(ProjectDocument, WrittenTextIsPinned)
{
    const rv::Project project = fullProject();
    // Any change in key order, number format, spacing or indentation changes a hash and fails.
    // Both the indented and the compact project text are pinned, as well as the indented
    // structure.
    EXPECT_EQ(rv::test::textHash(rv::writeProject(project).dump(1)), 12571055165280183171ULL);
    EXPECT_EQ(rv::test::textHash(rv::writeProject(project).dump()), 7985437368918838847ULL);
    EXPECT_EQ(rv::test::textHash(rv::writeStructure(project.song).dump(1)), 7138393665914377212ULL);
}

// Guards that objects of many keys are written by the rule of small ones: a
// name listed twice is written once, at its first place, with its later value.
TEST(ProjectDocument, ManyKeysAreWrittenByTheSameRule)
{
    rv::Project project = fullProject();
    std::string expectedParams = R"({"density": 0.6, "swing": 0.15, "extra": 1.0)";
    std::string expectedSeeds = R"({"kick": 9001, "snare": -5, "perc": 8589934592)";
    // Forty extra names push each object well past the fixture's size.
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = "k" + std::to_string(i);
        project.params.emplace_back(name, i);
        project.laneSeeds.emplace_back(name, i);
        project.song.sections[1].params.emplace_back(name, i);
        // Whole-number params are written with ".0", for example 3 becomes "3.0". `k0` expects
        // 0.25 because a later entry of `k0` overrides it at its first slot.
        expectedParams += ", \"" + name + "\": " + (i == 0 ? "0.25" : std::to_string(i) + ".0");
        // `k7` expects 70 for the same reason: a later seed wins but keeps the earlier position.
        expectedSeeds += ", \"" + name + "\": " + std::to_string(i == 7 ? 70 : i);
    }
    project.params.emplace_back("k0", 0.25);
    project.laneSeeds.emplace_back("k7", 70);
    project.params.emplace_back("swing", 0.5);
    // "swing" stays in second place with its later value 0.5.
    expectedParams.replace(expectedParams.find("0.15"), 4, "0.5");
    expectedParams += "}";
    expectedSeeds += "}";

    const Json written = rv::writeProject(project);
    EXPECT_EQ(written.at("params").dump(), expectedParams);
    EXPECT_EQ(written.at("lane_seeds").dump(), expectedSeeds);
    // The bridge had no params before, so its forty distinct names are all written.
    EXPECT_EQ(written.at("song").at("sections").at(std::size_t{1}).at("params").size(), 40u);
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"format", "version", "style", "mapping", "params", "pattern",
                                                         "lane_seeds", "locked", "song", "motifs"}));
}

// Guards the round trip of a whole project, through the text form a file holds.
TEST(ProjectDocument, RoundTrip)
{
    struct Case
    {
        const char* what;
        rv::Project project;
    };
    rv::Project noStyle = fullProject();
    noStyle.style = "";
    noStyle.song.style.reset();
    noStyle.pattern.reset();
    noStyle.motifs.clear();
    rv::Project emptyLists = noStyle;
    emptyLists.laneSeeds.clear();
    emptyLists.locked.clear();
    emptyLists.params.clear();
    const std::vector<Case> cases{{"full", fullProject()}, {"no style", noStyle}, {"empty lists", emptyLists}};
    for (const auto& c : cases)
    {
        // The round trip goes through the indented text a file would hold, not only through the
        // Json value.
        const std::string text = rv::writeProject(c.project).dump(1);
        EXPECT_EQ(rv::readProject(parseJson(text), "Song"), c.project) << c.what;
        EXPECT_EQ(rv::documentKind(parseJson(text)), "project");
    }

    // The song's own style gives way to the project's.
    rv::Project differs = fullProject();
    differs.song.style = "rock";
    rv::Project expected = differs;
    expected.song.style = differs.style;
    // A song style that differs from the project's is read back as the project's. With the project
    // style empty, it is read back as absent.
    EXPECT_EQ(rv::readProject(rv::writeProject(differs), "Song"), expected);
    differs.style = "";
    expected = differs;
    expected.song.style.reset();
    EXPECT_EQ(rv::readProject(rv::writeProject(differs), "Song"), expected);
}

// Guards the structure file: only the arrangement is written, and a file with more is reduced when read.
TEST(StructureDocument, WritesAndReadsArrangementOnly)
{
    // Sets fields that a structure keeps (steps per quarter, params, color) and fields it drops
    // (the chance and fill seeds).
    rv::Song song = fullProject().song;
    song.stepsPerQuarter = 8;
    song.sections[0].params = {{"swing", 0.3}};
    song.sections[0].color = 12;
    song.sections[0].chanceSeed = 99;
    song.sections[0].fillSeed = 98;
    const Json written = rv::writeStructure(song);
    // The optional section keys appear only when set: params and color on the first section, and
    // meter, bpm and motif on the bridge.
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"title", "bpm", "time_signature", "steps_per_quarter", "sections"}));
    EXPECT_EQ(keysOf(written.at("sections").at(std::size_t{0})),
              (std::vector<std::string>{"name", "bars", "energy", "fill_at_end", "params", "color"}));
    EXPECT_EQ(keysOf(written.at("sections").at(std::size_t{1})),
              (std::vector<std::string>{"name", "bars", "energy", "fill_at_end", "time_signature", "bpm", "motif"}));
    EXPECT_EQ(rv::documentKind(written), "structure");
    // Comparison is against `songStructure(song)`, the cut-down form, not the full song.
    EXPECT_EQ(rv::readStructure(parseJson(written.dump(1)), "x"), rv::songStructure(song));

    // A full song document read as a structure loses seeds, edits, frozen notes, style and controls.
    const rv::Song fromFull = rv::readStructure(rv::writeSong(song), "x");
    EXPECT_EQ(fromFull, rv::songStructure(song));
    EXPECT_EQ(fromFull.seed, 0);
    EXPECT_FALSE(fromFull.sections[0].frozen.has_value());
    EXPECT_TRUE(fromFull.sections[0].edits.empty());

    // A grid no render can use is refused here as in a song.
    EXPECT_EQ(outcomeOf([] {
                  // A steps-per-quarter value beyond the int range gets the same refusal that zero
                  // gets in ReaderErrors.
                  rv::readStructure(
                      parseJson(R"({"steps_per_quarter": 4294967296, "sections": [{"name": "a", "bars": 1}]})"), "x");
              }),
              "invalid_argument: song: steps_per_quarter must be positive");

    // What is dropped must still be well formed.
    EXPECT_EQ(outcomeOf([] {
                  // A dropped key is still type-checked: a string seed, or a frozen object without
                  // "events", fails the read.
                  rv::readStructure(parseJson(R"({"seed": "x", "sections": [{"name": "a", "bars": 1}]})"), "x");
              }),
              "JsonError: JSON value is not a number");
    EXPECT_EQ(outcomeOf([] {
                  rv::readStructure(parseJson(R"({"sections": [{"name": "a", "bars": 1, "frozen": {}}]})"), "x");
              }),
              "JsonError: missing JSON key 'events'");
}

} // namespace
