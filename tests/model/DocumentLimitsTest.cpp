// The size limits of the document readers, at each limit and one past it: the
// largest document is read, one more is refused with what is too large named.
#include "model/DocumentLimits.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "model/SongDocument.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace {

using rv::Json;
using rv::test::outcomeOf;

// Builds a pattern document with the given number of lanes, each numerator × stepsPerQuarter steps
// long, in a meter over 4. For example, pattern(4, 48, 1, 4) gives one lane of 192 steps, and
// pattern(64, 4, 1, 4) gives one of 256.
Json pattern(int numerator, int stepsPerQuarter, std::size_t lanes, std::size_t nameBytes)
{
    Json laneMembers = Json::object();
    // Steps per lane follow from the meter and the grid, so a grid or meter case also sizes every
    // velocity list to match.
    const auto steps = static_cast<std::size_t>(numerator * stepsPerQuarter);
    for (std::size_t i = 0; i < lanes; ++i)
    {
        std::string name = std::to_string(i);
        // Names are padded with 'x' up to nameBytes but never cut below the decimal index. So 65
        // lanes of 4 bytes run "0xxx" to "64xx" and stay distinct, and only the named limit is
        // crossed.
        name.resize(std::max(nameBytes, name.size()), 'x');
        // Every step is 0 except the first, which is 100, so each lane holds exactly one hit and
        // is otherwise a plain valid lane.
        Json vel(Json::Array(steps, Json(0)));
        vel.at(std::size_t{0}) = Json(100);
        Json lane = Json::object();
        lane.set("vel", std::move(vel));
        // Members are appended straight to the object's list, one per lane, in index order.
        laneMembers.asObject().emplace_back(name, std::move(lane));
    }
    Json document = Json::object();
    // The denominator is fixed at 4, so the refusal text for a meter case reads "65/4".
    document.set("time_signature", Json(Json::Array{Json(numerator), Json(4)}));
    document.set("steps_per_quarter", stepsPerQuarter);
    document.set("lanes", std::move(laneMembers));
    return document;
}

// A minimal section of 4 bars; only its name varies between uses.
Json section(const std::string& name)
{
    Json object = Json::object();
    object.set("name", name);
    object.set("bars", 4);
    return object;
}

// Sections are named "part 0", "part 1" and so on. That is why the section meter refusal below
// names "section part 0".
Json song(std::size_t sections)
{
    Json list = Json::array();
    for (std::size_t i = 0; i < sections; ++i)
        list.push(section("part " + std::to_string(i)));
    Json document = Json::object();
    document.set("sections", std::move(list));
    return document;
}

// A project document with a one-section song and the given number of motifs. Each motif is a 4/4
// pattern on a grid of 4 with one lane of 4-byte name, so the motif count is the only value that
// grows.
Json project(std::size_t motifs)
{
    // project(0) serves as the baseline that withProject changes one member of.
    Json document = Json::object();
    document.set("format", "rhyvo-project");
    document.set("song", song(1));
    Json list = Json::array();
    for (std::size_t i = 0; i < motifs; ++i)
    {
        Json motif = Json::object();
        motif.set("pattern", pattern(4, 4, 1, 4));
        list.push(std::move(motif));
    }
    document.set("motifs", std::move(list));
    return document;
}

// Guards: each bound lets its largest value through and refuses the next,
// naming the member, its value and the largest.
TEST(DocumentLimits, ReadersTakeTheLargestAndRefuseOneMore)
{
    // Each reader lambda copies the document and returns a deferred call, so outcomeOf runs the
    // read itself and can record either success or the refusal. The songs and projects are read
    // under the name "t".
    const auto readPattern = [](Json document) { return [document] { rv::readPattern(document); }; };
    const auto readSong = [](Json document) { return [document] { rv::readSong(document, "t"); }; };
    const auto readProject = [](Json document) { return [document] { rv::readProject(document, "t"); }; };
    // Sets one top-level member of a song document, adding or replacing it, and returns the
    // changed copy.
    const auto withSong = [](Json document, const std::string& key, Json value) {
        document.set(key, std::move(value));
        return document;
    };
    // Changes one member of the only section of a one-section song, so a section limit is tested
    // apart from the song limits.
    const auto withSection = [](const std::string& key, Json value) {
        Json document = song(1);
        document.at("sections").at(std::size_t{0}).set(key, std::move(value));
        return document;
    };
    const auto withProject = [](const std::string& key, Json value) {
        Json document = project(0);
        document.set(key, std::move(value));
        return document;
    };
    // Builds lane_seeds (an object mapping "lane0", "lane1", … to 1) and locked (an array of the
    // same names) together. One count then drives both members, and the 64 case fills both to
    // their largest.
    const auto laneList = [](std::size_t count) {
        Json seeds = Json::object();
        Json locked = Json::array();
        for (std::size_t i = 0; i < count; ++i)
        {
            seeds.asObject().emplace_back("lane" + std::to_string(i), Json(1));
            locked.push("lane" + std::to_string(i));
        }
        return std::pair{seeds, locked};
    };
    // A one-element edit list whose lane name is nameBytes bytes of 'k'. Step and velocity are
    // kept in range so that only the name length can be refused.
    const auto edit = [](std::size_t nameBytes) {
        Json object = Json::object();
        object.set("lane", std::string(nameBytes, 'k'));
        object.set("step", 0);
        object.set("vel", 100);
        return Json(Json::Array{object});
    };
    const auto frozen = [](std::size_t nameBytes) {
        Json object = Json::object();
        // A frozen note is written as a [tick, lane, velocity] triple; the lane name here is
        // nameBytes long.
        object.set("events", Json(Json::Array{Json(Json::Array{Json(0), Json(std::string(nameBytes, 'k')), Json(90)})}));
        return object;
    };

    // The notes, or the edits, split over two sections.
    const auto frozenInTwo = [](std::size_t notes) {
        // Splitting the notes over two sections shows that the limit counts the whole song, not
        // each section.
        Json document = song(2);
        for (std::size_t i = 0; i < 2; ++i)
        {
            // The first section takes the floor of half, and the second takes the rest. So 500,001
            // splits as 250,000 and 250,001, and neither section alone exceeds half the limit.
            const std::size_t count = i == 0 ? notes / 2 : notes - notes / 2;
            Json events(Json::Array(count, Json(Json::Array{Json(0), Json("kick"), Json(90)})));
            Json frozen = Json::object();
            frozen.set("events", std::move(events));
            document.at("sections").at(i).set("frozen", std::move(frozen));
        }
        return document;
    };
    const auto editsInTwo = [](std::size_t edits) {
        Json document = song(2);
        Json edit = Json::object();
        edit.set("lane", "kick");
        edit.set("step", 0);
        edit.set("vel", 100);
        // Plain edits go to the first section and fill edits to the second, 32,768 and 32,769 for
        // 65,537. The refusal then shows the two kinds share one count.
        document.at("sections").at(std::size_t{0}).set("edits", Json(Json::Array(edits / 2, edit)));
        document.at("sections").at(std::size_t{1}).set("fill_edits", Json(Json::Array(edits - edits / 2, edit)));
        return document;
    };

    // Each case holds a label, a deferred read and the expected outcome, which is "ok" or the
    // refusal prefix followed by the reader's message.
    struct Case
    {
        std::string what;
        std::function<void()> read;
        std::string outcome;
    };
    // Every refusal in these cases is expected to carry this prefix, one kind of error for all
    // limits.
    const std::string refused = "invalid_argument: ";
    // Most bounds appear twice, at the largest value and one past it. A few name lengths, meters
    // and counts only show the refusal. The message names the document part, the member, the value
    // read and the largest allowed.
    const std::vector<Case> cases{
        {"pattern grid 48", readPattern(pattern(4, 48, 1, 4)), "ok"},
        {"pattern grid 96", readPattern(pattern(4, 96, 1, 4)),
         refused + "pattern: steps_per_quarter 96 is above the largest, 48"},
        {"pattern 64/4", readPattern(pattern(64, 4, 1, 4)), "ok"},
        {"pattern 65/4", readPattern(pattern(65, 4, 1, 4)),
         refused + "pattern: time_signature 65/4 is above the largest, 64/4"},
        {"pattern with 64 lanes", readPattern(pattern(4, 4, 64, 4)), "ok"},
        {"pattern with 65 lanes", readPattern(pattern(4, 4, 65, 4)),
         refused + "pattern: lanes 65 is above the largest, 64"},
        {"lane name of 64 bytes", readPattern(pattern(4, 4, 1, 64)), "ok"},
        {"lane name of 65 bytes", readPattern(pattern(4, 4, 1, 65)),
         refused + "pattern: lane name length 65 is above the largest, 64"},

        {"1000 sections", readSong(song(1000)), "ok"},
        {"1001 sections", readSong(song(1001)), refused + "song: sections 1001 is above the largest, 1000"},
        {"song grid 48", readSong(withSong(song(1), "steps_per_quarter", 48)), "ok"},
        {"song grid 49", readSong(withSong(song(1), "steps_per_quarter", 49)),
         refused + "song: steps_per_quarter 49 is above the largest, 48"},
        {"song 64/8", readSong(withSong(song(1), "time_signature", Json(Json::Array{64, 8}))), "ok"},
        {"song 65/8", readSong(withSong(song(1), "time_signature", Json(Json::Array{65, 8}))),
         refused + "song: time_signature 65/8 is above the largest, 64/8"},
        {"section 65/16", readSong(withSection("time_signature", Json(Json::Array{65, 16}))),
         refused + "section part 0: time_signature 65/16 is above the largest, 64/16"},
        {"title of 4096 bytes", readSong(withSong(song(1), "title", std::string(4096, 't'))), "ok"},
        {"title of 4097 bytes", readSong(withSong(song(1), "title", std::string(4097, 't'))),
         refused + "song: title length 4097 is above the largest, 4096"},
        {"section name of 4096 bytes", readSong(withSection("name", std::string(4096, 'n'))), "ok"},
        {"section name of 4097 bytes", readSong(withSection("name", std::string(4097, 'n'))),
         refused + "section: name length 4097 is above the largest, 4096"},
        {"edit lane of 65 bytes", readSong(withSection("edits", edit(65))),
         refused + "edit: lane name length 65 is above the largest, 64"},
        {"frozen lane of 65 bytes", readSong(withSection("frozen", frozen(65))),
         refused + "frozen note: lane name length 65 is above the largest, 64"},

        {"16 further motifs", readProject(project(16)), "ok"},
        {"17 further motifs", readProject(project(17)), refused + "project: motifs 17 is above the largest, 16"},
        {"64 lane seeds and locks", readProject(withProject("lane_seeds", laneList(64).first)), "ok"},
        {"65 lane seeds", readProject(withProject("lane_seeds", laneList(65).first)),
         refused + "lane_seeds: lanes 65 is above the largest, 64"},
        {"65 locked lanes", readProject(withProject("locked", laneList(65).second)),
         refused + "locked: lanes 65 is above the largest, 64"},
        {"style name of 4097 bytes", readProject(withProject("style", std::string(4097, 's'))),
         refused + "project: style length 4097 is above the largest, 4096"},
        {"note map name of 4097 bytes", readProject(withProject("mapping", std::string(4097, 'm'))),
         refused + "project: mapping length 4097 is above the largest, 4096"},

        // Built when read: copies of half a million notes would cost more than the reading.
        {"500,000 frozen notes in two sections", [=] { rv::readSong(frozenInTwo(rv::limits::maxFrozenNotes), "t"); },
         "ok"},
        {"500,001 frozen notes in two sections", [=] { rv::readSong(frozenInTwo(rv::limits::maxFrozenNotes + 1), "t"); },
         refused + "song: frozen notes 500001 is above the largest, 500000"},
        {"65,536 edits in two sections", [=] { rv::readSong(editsInTwo(rv::limits::maxEdits), "t"); }, "ok"},
        {"65,537 edits in two sections", [=] { rv::readSong(editsInTwo(rv::limits::maxEdits + 1), "t"); },
         refused + "song: edits 65537 is above the largest, 65536"},
    };
    // The label is streamed after a failed expectation, so a mismatch names the limit that went
    // wrong.
    for (const Case& c : cases)
        EXPECT_EQ(outcomeOf(c.read), c.outcome) << c.what;
}

// One value past each bound, made as a command would make it: the check the
// commands run refuses exactly what the readers refuse, with the same error,
// and takes what they take. Commands once made songs the readers refused.
TEST(DocumentLimits, CommandsCheckWhatTheReadersCheck)
{
    // A valid project: style "funk", two identical "verse" sections, and a 4/4 grid-4 pattern with
    // one kick lane of 16 hits. Every change below starts from a fresh copy of this.
    const auto base = [] {
        rv::Project project;
        project.style = "funk";
        rv::Section section;
        section.name = "verse";
        project.song.sections.assign(2, section);
        project.pattern = rv::Pattern(rv::TimeSignature(4, 4, 4),
                                      {{"kick", std::vector<std::optional<rv::Hit>>(16, rv::Hit(100))}});
        return project;
    };
    // Builds a 4/4 pattern with count lanes of 16 hits, padding names to nameBytes the same way
    // the document builder does, so lanes stay distinct.
    const auto withLanes = [](std::size_t count, std::size_t nameBytes) {
        std::vector<rv::Lane> lanes;
        for (std::size_t i = 0; i < count; ++i)
        {
            std::string name = std::to_string(i);
            name.resize(std::max(nameBytes, name.size()), 'x');
            lanes.push_back({name, std::vector<std::optional<rv::Hit>>(16, rv::Hit(100))});
        }
        return rv::Pattern(rv::TimeSignature(4, 4, 4), std::move(lanes));
    };
    // Returns seeds and locked names built from one count. std::tie can then assign both at once
    // for the case at the largest value.
    const auto laneList = [](std::size_t count) {
        rv::LaneSeeds seeds;
        std::vector<std::string> locked;
        for (std::size_t i = 0; i < count; ++i)
        {
            seeds.emplace_back("lane" + std::to_string(i), 1);
            locked.push_back("lane" + std::to_string(i));
        }
        return std::pair{seeds, locked};
    };
    using Change = std::function<void(rv::Project&)>;
    // The changes mix values at a bound, which both checks must take, with values past it, which
    // both must refuse.
    const std::vector<std::pair<std::string, Change>> changes{
        {"1000 sections", [](rv::Project& p) { p.song.sections.resize(1000, p.song.sections[0]); }},
        {"1001 sections", [](rv::Project& p) { p.song.sections.resize(1001, p.song.sections[0]); }},
        {"section of 10000 bars", [](rv::Project& p) { p.song.sections[1].bars = 10000; }},
        {"section of 10001 bars", [](rv::Project& p) { p.song.sections[1].bars = 10001; }},
        {"500000 frozen notes",
         [](rv::Project& p) {
             // 250,000 notes in each of two sections make exactly 500,000, the largest allowed.
             p.song.sections[0].frozen = std::vector<rv::FrozenEvent>(250000, {0, "kick", 100});
             p.song.sections[1].frozen = std::vector<rv::FrozenEvent>(250000, {0, "kick", 100});
         }},
        {"500001 frozen notes",
         [](rv::Project& p) {
             p.song.sections[0].frozen = std::vector<rv::FrozenEvent>(250000, {0, "kick", 100});
             // One more note in the second section makes 500,001, past the limit only when both
             // sections are counted together.
             p.song.sections[1].frozen = std::vector<rv::FrozenEvent>(250001, {0, "kick", 100});
         }},
        {"65536 edits",
         [](rv::Project& p) {
             // 65,535 plain edits plus one fill edit make 65,536, the largest. The second section
             // carries the fill edit, so the total spans sections and kinds.
             p.song.sections[0].edits.resize(65535, rv::StepEdit{"kick", 0, 100});
             p.song.sections[1].fillEdits.resize(1, rv::FillEdit{0, rv::StepEdit{"kick", 0, 100}});
         }},
        {"65537 edits",
         [](rv::Project& p) {
             p.song.sections[0].edits.resize(65535, rv::StepEdit{"kick", 0, 100});
             // Two fill edits raise the shared total to 65,537.
             p.song.sections[1].fillEdits.resize(2, rv::FillEdit{0, rv::StepEdit{"kick", 0, 100}});
         }},
        {"title of 4097 bytes", [](rv::Project& p) { p.song.title = std::string(4097, 't'); }},
        {"section name of 4097 bytes", [](rv::Project& p) { p.song.sections[1].name = std::string(4097, 'n'); }},
        {"section 65/16",
         [](rv::Project& p) {
             // Only the section's own meter is changed; the song's meter stays valid.
             p.song.sections[1].meter = rv::MeterPair{65, 16};
         }},
        {"song 64/8",
         [](rv::Project& p) {
             p.song.numerator = 64;
             p.song.denominator = 8;
         }},
        {"song 65/8",
         [](rv::Project& p) {
             p.song.numerator = 65;
             p.song.denominator = 8;
         }},
        {"song grid 48", [](rv::Project& p) { p.song.stepsPerQuarter = 48; }},
        {"song grid 96", [](rv::Project& p) { p.song.stepsPerQuarter = 96; }},
        {"frozen lane of 65 bytes",
         [](rv::Project& p) {
             p.song.sections[1].frozen = std::vector<rv::FrozenEvent>{{0, std::string(65, 'k'), 90}};
         }},
        {"edit lane of 65 bytes",
         [](rv::Project& p) {
             p.song.sections[1].edits = {rv::StepEdit{std::string(65, 'k'), 0, 90}};
         }},
        {"fill edit lane of 65 bytes",
         [](rv::Project& p) {
             p.song.sections[1].fillEdits = {rv::FillEdit{0, rv::StepEdit{std::string(65, 'k'), 0, 90}}};
         }},
        {"style name of 4097 bytes", [](rv::Project& p) { p.style = std::string(4097, 's'); }},
        {"note map name of 4097 bytes", [](rv::Project& p) { p.mapping = std::string(4097, 'm'); }},
        {"motif A with 64 lanes of 64 bytes", [&](rv::Project& p) { p.pattern = withLanes(64, 64); }},
        {"motif A with 65 lanes", [&](rv::Project& p) { p.pattern = withLanes(65, 4); }},
        {"motif A with a lane of 65 bytes", [&](rv::Project& p) { p.pattern = withLanes(1, 65); }},
        {"motif A in 65/4", [](rv::Project& p) { p.pattern->meter = rv::TimeSignature(65, 4, 4); }},
        {"16 further motifs",
         [&](rv::Project& p) {
             // Sixteen further motifs, each a copy of the project's main pattern with empty seeds
             // and locks, so only the motif count is tested.
             p.motifs.assign(16, rv::ProjectMotif{*p.pattern, {}, {}});
         }},
        {"17 further motifs",
         [&](rv::Project& p) {
             p.motifs.assign(17, rv::ProjectMotif{*p.pattern, {}, {}});
         }},
        {"a further motif with 65 lanes",
         [&](rv::Project& p) {
             // A single further motif whose pattern exceeds the lane limit shows that further
             // motifs get the same pattern checks as the main one.
             p.motifs.assign(1, rv::ProjectMotif{withLanes(65, 4), {}, {}});
         }},
        {"64 lane seeds and locks", [&](rv::Project& p) { std::tie(p.laneSeeds, p.locked) = laneList(64); }},
        {"65 lane seeds", [&](rv::Project& p) { p.laneSeeds = laneList(65).first; }},
        {"65 locked lanes", [&](rv::Project& p) { p.locked = laneList(65).second; }},
        {"65 locked lanes of a further motif",
         [&](rv::Project& p) {
             // Locked lanes of a further motif are checked like the project's own locked list.
             p.motifs.assign(1, rv::ProjectMotif{*p.pattern, {}, laneList(65).second});
         }},
    };
    for (const auto& [what, change] : changes)
    {
        // A fresh base for each change, so no earlier change leaks into the next case.
        rv::Project project = base();
        change(project);
        // The project is written out before the check runs, so the reader sees exactly what the
        // command built.
        const rv::Json written = rv::writeProject(project);
        // The two outcome strings must match: both "ok", or both refused with the same error and
        // message.
        EXPECT_EQ(outcomeOf([&] { rv::limits::checkProject(project); }),
                  outcomeOf([&] { rv::readProject(written, "t"); }))
            << what;
    }
}

} // namespace
