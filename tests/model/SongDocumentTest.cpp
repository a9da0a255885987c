/*
 * Tests how sections, step edits and songs are read from and written to JSON, and checks the
 * built-in song templates. Most tests parse a text with parseJson, read it with readSection,
 * readEdit or readSong, and compare the result with a value built by hand. Others write a value
 * with writeSection, writeEdit or writeSong and compare the dump text or the order of its keys.
 * Failures are compared with outcomeOf strings of the form "kind: message", which pins both the
 * exception type and its text. fullEdit and fullSection set every optional field and feed the
 * round-trip tests and fullSong.
 */
#include "model/BuiltinDocuments.h"
#include "model/SongDocument.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::outcomeOf;
using rv::Json;
using rv::parseJson;

// Every field is moved off its default, including a conditional cycle (every 4, on 3), a chance
// below 1 and two levels, so the writer must emit its cycle keys and levels. RoundTripsEveryField
// checks that exact dump inside fill_edits.
rv::StepEdit fullEdit()
{
    rv::StepEdit edit;
    edit.lane = "hat_open";
    edit.step = 14;
    edit.vel = 77;
    edit.offset = -0.125;
    edit.repeat = 3;
    edit.chance = 0.35;
    edit.every = 4;
    edit.on = 3;
    edit.levels = {90, 45};
    return edit;
}

// The values are chosen to stress the writer: a fractional bpm, a variation seed wider than 32
// bits, a negative fill seed, a frozen note with a negative tick, and two edits where the second
// keeps its defaults.
rv::Section fullSection()
{
    rv::Section section;
    section.name = "chorus 2";
    section.bars = 16;
    section.energy = 0.85;
    section.fill = "drop";
    section.meter = rv::MeterPair{7, 8};
    section.bpm = 132.25;
    // Equality compares params pairs in order (see the Equality test in the song tests), so the
    // round trip also shows the writer keeps this order.
    section.params = {{"density", 0.75}, {"swing", 0.0}, {"custom", 3.5}};
    section.variationSeed = 123456789012345;
    section.fillSeed = -42;
    // The list is not sorted by tick (the -15 note comes last), and the frozen dump check expects
    // this same order, so the writer keeps the notes as stored.
    section.frozen = std::vector<rv::FrozenEvent>{{0, "kick", 120}, {240, "hat_closed", 60}, {-15, "perc", 1}};
    rv::StepEdit plain;
    plain.lane = "kick";
    plain.step = 3;
    plain.vel = 0;
    // plain keeps the default offset, repeat, chance and cycle, so it is written in the short
    // form; its vel 0 is stored as given.
    section.edits = {fullEdit(), plain};
    section.crash = "on";
    // The bars are given in descending order, 1 then 0, and the fill_edits dump check expects the
    // bar-1 edit first.
    section.fillEdits = {rv::FillEdit{1, fullEdit()}, rv::FillEdit{0, plain}};
    section.chanceSeed = 9;
    section.fillEvery = 4;
    section.crashEvery = 16;
    section.motif = 2;
    section.color = 0x33aaff;
    return section;
}

// Guards the short form of a default section and the defaults a minimal document gets.
TEST(SectionDocument, MinimalSectionReadsAndWritesFourKeys)
{
    // Only the two required keys are given, so every other member the reader fills in must equal a
    // default Section's value.
    const rv::Section section = rv::readSection(parseJson(R"({"name": "verse", "bars": 8})"));
    rv::Section expected;
    expected.name = "verse";
    expected.bars = 8;
    EXPECT_EQ(section, expected);
    // energy and fill_at_end are written even at their defaults (0.5 and "none"), while unset
    // optional members are left out.
    EXPECT_EQ(rv::writeSection(section).dump(), R"({"name": "verse", "bars": 8, "energy": 0.5, "fill_at_end": "none"})");
}

// Guards every section error text and the order of the checks, which decides what a bad document reports.
TEST(SectionDocument, ErrorsInCheckOrder)
{
    // Each case pairs a document text with the expected "kind: message" outcome.
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // The cases pin the reader's priority. fill is checked first, then energy, then bars: bars 0
    // with energy -0.01 and fill 'huge' reports the fill. The fill check also runs before name is
    // required, so a nameless document prints 'section null'. A non-string name is printed as its
    // JSON text. bars 4294967296 is 2^32, whose low 32 bits are 0, so it fails '>= 1' rather than
    // '<= 10000'. crash is checked before fill_every, and fill_every before crash_every.
    const std::vector<Case> cases{
        {R"({"name": "verse", "bars": 0})", "invalid_argument: section verse: bars must be >= 1"},
        {R"({"name": "verse", "bars": -3, "energy": 1.5})",
         "invalid_argument: section verse: energy must be within [0, 1]"},
        {R"({"name": "verse", "bars": 0, "energy": -0.01, "fill_at_end": "huge"})",
         "invalid_argument: section verse: unknown fill 'huge'"},
        {R"({"bars": 8, "fill_at_end": "x"})", "invalid_argument: section null: unknown fill 'x'"},
        {R"({"bars": 8})", "JsonError: missing JSON key 'name'"},
        {R"({"name": "verse"})", "JsonError: missing JSON key 'bars'"},
        {R"({"name": 7, "bars": 0})", "invalid_argument: section 7: bars must be >= 1"},
        {R"({"name": 1.5, "bars": 0})", "invalid_argument: section 1.5: bars must be >= 1"},
        {R"({"name": [1, true], "bars": 0})", "invalid_argument: section [1, true]: bars must be >= 1"},
        {R"({"name": "verse", "bars": 10001})", "invalid_argument: section verse: bars must be <= 10000"},
        {R"({"name": "verse", "bars": 4294967296})", "invalid_argument: section verse: bars must be >= 1"},
        {R"({"name": "verse", "bars": 8, "crash": "sometimes", "fill_every": 1})",
         "invalid_argument: section verse: unknown crash 'sometimes'"},
        {R"({"name": "verse", "bars": 8, "fill_every": 1})",
         "invalid_argument: section verse: fill_every must be 0 or within [2, 16]"},
        {R"({"name": "verse", "bars": 8, "fill_every": 3, "crash_every": 17})",
         "invalid_argument: section verse: crash_every must be 0 or within [2, 16]"},
        {R"({"name": "verse", "bars": 8, "fill_every": -2})",
         "invalid_argument: section verse: fill_every must be 0 or within [2, 16]"},
        {R"({"name": "verse", "bars": 8, "bpm": 0})", "invalid_argument: section verse: bpm must be positive"},
        {R"({"name": "verse", "bars": 8, "bpm": -120.0})", "invalid_argument: section verse: bpm must be positive"},
        {R"({"name": "verse", "bars": 8, "bpm": null})", "JsonError: JSON value is not a number"},
        {R"({"name": "verse", "bars": "8"})", "JsonError: JSON value is not a number"},
        {R"({"name": "verse", "bars": 8, "fill_at_end": 5})", "JsonError: JSON value is not a string"},
        {R"({"name": "verse", "bars": 8, "frozen": {}})", "JsonError: missing JSON key 'events'"},
        {R"({"name": "verse", "bars": 8, "frozen": {"events": [[0, "kick"]]}})",
         "out_of_range: invalid vector subscript"},
        {R"({"name": "verse", "bars": 8, "frozen": {"events": {}}})", "JsonError: JSON value is not an array"},
        {R"({"name": "verse", "bars": 8, "time_signature": [3]})", "out_of_range: invalid vector subscript"},
        {R"({"name": "verse", "bars": 8, "edits": [{"lane": "kick", "step": 1}]})",
         "JsonError: missing JSON key 'vel'"},
        {R"({"name": "verse", "bars": 8, "fill_edits": [{"bar": 1, "step": 1, "vel": 9}]})",
         "JsonError: missing JSON key 'lane'"},
        {R"({"name": "verse", "bars": 8, "edits": [{"levels": 5}]})", "JsonError: JSON value is not an array"},
        {R"({"name": "verse", "bars": 8, "variation_seed": "1"})", "JsonError: JSON value is not a number"},
    };
    // A short array, such as a two-member note or a one-member time_signature, fails by position
    // with out_of_range rather than a JsonError. A wrong JSON type, including the numeric string
    // "8" for bars, is refused rather than converted. The text is streamed so a mismatch names its
    // case.
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf([&] { rv::readSection(parseJson(c.text)); }), c.expected) << c.text;
}

// Guards the lenient side of the section reader: accepted bounds, ignored shapes, truncated numbers.
TEST(SectionDocument, AcceptedValues)
{
    // The members are spliced in after bars, so each must start with a comma; an empty string
    // gives the bare two-key document.
    const auto read = [](const std::string& members) {
        return rv::readSection(parseJson(R"({"name": "verse", "bars": 8)" + members + "}"));
    };
    // 0, 2 and 16 are the accepted edges of both cycle fields; ErrorsInCheckOrder shows 1, -2 and
    // 17 refused.
    for (int every : {0, 2, 16})
    {
        const auto section = read(", \"fill_every\": " + std::to_string(every)
                                  + ", \"crash_every\": " + std::to_string(every));
        EXPECT_EQ(section.fillEvery, every);
        EXPECT_EQ(section.crashEvery, every);
    }
    // The fraction is dropped before the range check, so 2.9 becomes 2 and lands inside [2, 16].
    EXPECT_EQ(read(R"(, "fill_every": 2.9)").fillEvery, 2);
    // A color of the wrong type is ignored and left unset, unlike fill_at_end, which throws on a
    // non-string; a numeric color keeps its whole part, 255.7 giving 255.
    EXPECT_EQ(read(R"(, "color": "red")").color, std::nullopt);
    EXPECT_EQ(read(R"(, "color": 255.7)").color, 255);
    // A non-array or empty time_signature is ignored and the meter stays unset, while a one-member
    // array throws (see ErrorsInCheckOrder). Members past the second are ignored.
    EXPECT_EQ(read(R"(, "time_signature": "7/8")").meter, std::nullopt);
    EXPECT_EQ(read(R"(, "time_signature": [])").meter, std::nullopt);
    EXPECT_EQ(read(R"(, "time_signature": [7, 8, 1])").meter, (rv::MeterPair{7, 8}));
    // Neither motif nor section bpm has an upper bound here; 9 and 2000 are kept as given.
    EXPECT_EQ(read(R"(, "motif": 9)").motif, 9);
    EXPECT_EQ(read(R"(, "bpm": 2000)").bpm, 2000.0);
    // An unknown key changes nothing: the section equals one read without it.
    EXPECT_EQ(read(R"(, "unknown": {"x": 1})"), read(""));
    // A numeric name is stored as its text, and bars 10000 is the accepted upper edge.
    EXPECT_EQ(rv::readSection(parseJson(R"({"name": 7, "bars": 10000})")).name, "7");
    EXPECT_EQ(rv::readSection(parseJson(R"({"name": "long", "bars": 10000})")).bars, 10000);
    // A 32-bit field keeps the low bits of the document's 64-bit number.
    EXPECT_EQ(read(R"(, "motif": 4294967298)").motif, 2);
}

// Guards frozen sections: a set but empty list stays frozen, extra members of a note are ignored.
TEST(SectionDocument, FrozenNotes)
{
    // An empty events list gives a set but empty frozen list, which is distinct from unset (see
    // Equality in the song tests). The writer keeps it as an empty events array rather than
    // dropping the key.
    const rv::Section empty = rv::readSection(parseJson(R"({"name": "v", "bars": 2, "frozen": {"events": []}})"));
    ASSERT_TRUE(empty.frozen.has_value());
    EXPECT_TRUE(empty.frozen->empty());
    EXPECT_EQ(rv::writeSection(empty).at("frozen").dump(), R"({"events": []})");

    // Members past the third are ignored, the numeric lane 5 is read as the text "5", and the
    // velocity 100.7 is cut to 100.
    const rv::Section notes = rv::readSection(
        parseJson(R"({"name": "v", "bars": 2, "frozen": {"events": [[960, "snare", 90, "x"], [0, 5, 100.7]]}})"));
    EXPECT_EQ(notes.frozen, (std::vector<rv::FrozenEvent>{{960, "snare", 90}, {0, "5", 100}}));
}

// Guards the pool a host state's many copies of one song are read through:
// the same notes read twice are one list; notes that differ in anything are
// lists of their own, and any form the reader takes reads as it always does.
TEST(SectionDocument, FrozenNotesReadThroughAPoolAreShared)
{
    // The pool outlives every read below. readSection takes it by pointer, so reads of equal note
    // lists can return one stored list, which shares() detects.
    rv::FrozenNotesPool pool;
    const auto read = [&](const char* events) {
        return rv::readSection(parseJson(std::string(R"({"name": "v", "bars": 2, "frozen": {"events": )") + events
                                         + "}}"),
                               &pool)
            .frozen;
    };
    // These are two separate parses of identical text; they must come back as one shared list, not
    // merely as equal ones.
    const rv::FrozenNotes first = read(R"([[0, "kick", 100], [480, "snare", 90]])");
    const rv::FrozenNotes again = read(R"([[0, "kick", 100], [480, "snare", 90]])");
    EXPECT_TRUE(again.shares(first));

    // Each variant differs from first in one way: one velocity, one lane byte, or its length. Each
    // must get a list of its own and still read its notes correctly.
    const struct
    {
        const char* what;
        const char* events;
        std::vector<rv::FrozenEvent> notes;
    } others[] = {
        {"another velocity", R"([[0, "kick", 100], [480, "snare", 91]])", {{0, "kick", 100}, {480, "snare", 91}}},
        {"another lane", R"([[0, "kick", 100], [480, "snarf", 90]])", {{0, "kick", 100}, {480, "snarf", 90}}},
        {"one note fewer", R"([[0, "kick", 100]])", {{0, "kick", 100}}},
    };
    for (const auto& other : others)
    {
        const rv::FrozenNotes notes = read(other.events);
        EXPECT_FALSE(notes.shares(first)) << other.what;
        EXPECT_EQ(notes, other.notes) << other.what;
    }
    // The tick 0.9 is cut to 0, so the notes equal first's. Only the values are compared here,
    // through *first; sharing is not checked.
    EXPECT_EQ(read(R"([[0.9, "kick", 100], [480, "snare", 90]])"), *first); // another form, read as always
    // A note missing its velocity still throws out_of_range when read through the pool.
    EXPECT_THROW(read(R"([[0, "kick", 100], [480, 5]])"), std::out_of_range);
}

// Guards the step edit's short form: the cycle keys only when the hit is conditional, defaults on reading.
TEST(EditDocument, WriterConditionsAndReaderDefaults)
{
    // chance, every and levels vary between cases; dump is the exact text the writer must produce.
    struct Case
    {
        double chance;
        int every;
        std::vector<std::int32_t> levels;
        const char* dump;
    };
    // The cycle keys chance, every and on are written together when chance is not 1.0 or every is
    // not 1: chance 1.0 with every 2 writes all three, and defaults in both write none. levels
    // appear only when non-empty, while offset and repeat are always written.
    const std::vector<Case> cases{
        {1.0, 1, {}, R"({"lane": "kick", "step": 2, "vel": 90, "offset": 0.0, "repeat": 1})"},
        {1.0,
         2,
         {},
         R"({"lane": "kick", "step": 2, "vel": 90, "offset": 0.0, "repeat": 1, "chance": 1.0, "every": 2, "on": 1})"},
        {0.5,
         1,
         {},
         R"({"lane": "kick", "step": 2, "vel": 90, "offset": 0.0, "repeat": 1, "chance": 0.5, "every": 1, "on": 1})"},
        {1.0, 1, {70}, R"({"lane": "kick", "step": 2, "vel": 90, "offset": 0.0, "repeat": 1, "levels": [70]})"},
    };
    for (const auto& c : cases)
    {
        rv::StepEdit edit;
        edit.lane = "kick";
        edit.step = 2;
        edit.vel = 90;
        edit.chance = c.chance;
        edit.every = c.every;
        edit.levels = c.levels;
        const Json written = rv::writeEdit(edit);
        EXPECT_EQ(written.dump(), c.dump);
        // Each written form reads back to the same edit, so the short form loses nothing.
        EXPECT_EQ(rv::readEdit(parseJson(written.dump())), edit) << c.dump;
    }
    // The reader does not range-check a step of -4 or a vel of 300. Hit limits are enforced only
    // when edits are applied, as InvalidHitThrows in the song tests shows for velocity 200.
    rv::StepEdit expected;
    expected.lane = "snare";
    expected.step = -4;
    expected.vel = 300;
    EXPECT_EQ(rv::readEdit(parseJson(R"({"lane": "snare", "step": -4, "vel": 300})")), expected);
}

// Guards that every field of a section, its edits, fill edits and frozen notes survive writing and reading.
TEST(SectionDocument, RoundTripsEveryField)
{
    // The third section pairs a set but empty frozen list with energy at its lower bound, 0.0, and
    // a bpm of 2000.
    const std::vector<rv::Section> sections{fullSection(), rv::Section{}, [] {
                                                rv::Section s;
                                                s.name = "x";
                                                s.frozen = std::vector<rv::FrozenEvent>{};
                                                s.energy = 0.0;
                                                s.bpm = 2000.0;
                                                return s;
                                            }()};
    for (const auto& section : sections)
    {
        const Json written = rv::writeSection(section);
        // dump(1) gives the indented layout, so the reader is also checked on the form the
        // built-in templates are stored in.
        EXPECT_EQ(rv::readSection(parseJson(written.dump(1))), section) << written.dump();
    }
    const Json written = rv::writeSection(fullSection());
    std::vector<std::string> keys;
    // asObject yields keys in stored order, so the list below fixes the writer's key order for a
    // fully set section.
    for (const auto& [key, value] : written.asObject())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "bars", "energy", "fill_at_end", "crash", "time_signature", "bpm",
                                              "params", "variation_seed", "fill_seed", "frozen", "edits", "fill_edits",
                                              "chance_seed", "fill_every", "crash_every", "motif", "color"}));
    // A fill edit is written as its bar followed by the edit's own keys, in the same order
    // writeEdit uses.
    EXPECT_EQ(written.at("fill_edits").at(std::size_t{0}).dump(),
              R"({"bar": 1, "lane": "hat_open", "step": 14, "vel": 77, "offset": -0.125, "repeat": 3, )"
              R"("chance": 0.35, "every": 4, "on": 3, "levels": [90, 45]})");
    // Frozen notes are written as [tick, lane, vel] triples under "events", in stored order.
    EXPECT_EQ(written.at("frozen").dump(),
              R"({"events": [[0, "kick", 120], [240, "hat_closed", 60], [-15, "perc", 1]]})");
}

// The seed -9007199254740993 has a magnitude of 2^53 + 1, which a double cannot hold exactly, so
// the round trip passes only if the seed survives without passing through a double. The title's
// quotes check escaping.
rv::Song fullSong()
{
    rv::Song song;
    song.sections = {fullSection(), rv::Section{}};
    song.sections[1].name = "outro";
    song.bpm = 97.5;
    song.numerator = 6;
    song.denominator = 8;
    song.stepsPerQuarter = 6;
    song.style = "funk_pocket";
    song.seed = -9007199254740993;
    song.params = {{"humanize", 0.25}};
    song.title = "My \"tune\"";
    song.chanceSeed = 31;
    return song;
}

// Guards the song document: every field survives, keys come in the writer's order.
TEST(SongDocument, RoundTripsEveryField)
{
    const rv::Song song = fullSong();
    const Json written = rv::writeSong(song);
    // The second argument is only a fallback title; "other" must not replace the title stored in
    // the document.
    EXPECT_EQ(rv::readSong(parseJson(written.dump(1)), "other"), song);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.asObject())
        keys.push_back(key);
    // Every optional song key is set here, so the list fixes the complete writer order.
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "bpm", "time_signature", "steps_per_quarter", "style", "seed",
                                              "chance_seed", "params", "sections"}));

    // With only one default section, title, bpm, time_signature and seed are still written.
    // steps_per_quarter, style, chance_seed and params are left out.
    rv::Song bare;
    bare.sections = {rv::Section{}};
    EXPECT_EQ(rv::writeSong(bare).dump(),
              R"({"title": "Tembrio", "bpm": 120.0, "time_signature": [4, 4], "seed": 0, "sections": [)"
              R"({"name": "", "bars": 4, "energy": 0.5, "fill_at_end": "none"}]})");
    // The written bare form carries its own title, so the fallback "ignored" is not used and the
    // song reads back equal.
    EXPECT_EQ(rv::readSong(rv::writeSong(bare), "ignored"), bare);

    // Unset-like values are left out rather than written as 0 or "".
    bare.stepsPerQuarter = 0;
    bare.style = "";
    EXPECT_EQ(rv::writeSong(bare).has("steps_per_quarter"), false);
    EXPECT_EQ(rv::writeSong(bare).has("style"), false);
}

// Guards the song reader's defaults and lenient keys.
TEST(SongDocument, ReaderDefaults)
{
    const std::string sections = R"("sections": [{"name": "a", "bars": 1}])";
    // With only sections given, the title comes from the fallback argument and the rest take the
    // defaults checked below.
    const rv::Song plain = rv::readSong(parseJson("{" + sections + "}"), "Demo");
    EXPECT_EQ(plain.title, "Demo");
    EXPECT_EQ(plain.bpm, 120.0);
    EXPECT_EQ(plain.numerator, 4);
    EXPECT_EQ(plain.denominator, 4);
    EXPECT_EQ(plain.stepsPerQuarter, std::nullopt);
    EXPECT_EQ(plain.style, std::nullopt);
    EXPECT_EQ(plain.seed, 0);

    // The members are spliced in before the sections key, so each call needs a valid sections list
    // to succeed.
    const auto read = [&](const std::string& members) {
        return rv::readSong(parseJson("{" + members + ", " + sections + "}"), "Demo");
    };
    // null counts as absent. 8.7 is cut to 8, and 4294967297 is 2^32 + 1, whose low 32 bits give
    // 1; that is positive, so it is accepted.
    EXPECT_EQ(read(R"("steps_per_quarter": null)").stepsPerQuarter, std::nullopt);
    EXPECT_EQ(read(R"("steps_per_quarter": 8.7)").stepsPerQuarter, 8);
    EXPECT_EQ(read(R"("steps_per_quarter": 1)").stepsPerQuarter, 1);
    EXPECT_EQ(read(R"("steps_per_quarter": 4294967297)").stepsPerQuarter, 1);
    // A non-string style is ignored and left unset, while an empty string is kept as an empty, set
    // style.
    EXPECT_EQ(read(R"("style": 5)").style, std::nullopt);
    EXPECT_EQ(read(R"("style": "")").style, std::string());
    // The song bpm has no upper bound, and any positive value, however small, is accepted.
    EXPECT_EQ(read(R"("bpm": 2000)").bpm, 2000.0);
    EXPECT_EQ(read(R"("bpm": 0.01)").bpm, 0.01);
    // The song reader leaves the meter to whoever builds a TimeSignature from it.
    const rv::Song odd = read(R"("time_signature": [5, 3, 99])");
    EXPECT_EQ(odd.numerator, 5);
    EXPECT_EQ(odd.denominator, 3);
    // params that are not an object give empty controls rather than an error.
    EXPECT_EQ(read(R"("params": [1, 2])").params, rv::Controls{});
}

// Guards the song errors, including that a section error is reported before a song-level one.
TEST(SongDocument, Errors)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // An empty sections list is reported even with bpm 0, and a section error comes before the
    // song's bpm error. time_signature [4] and section errors come before the steps_per_quarter
    // check, which in turn comes before the type checks of title, style and seed. A top-level
    // array reports a missing 'sections'. A later section's error names that section, here 'b'.
    const std::vector<Case> cases{
        {R"({"sections": []})", "invalid_argument: a song needs at least one section"},
        {R"({"bpm": 0, "sections": []})", "invalid_argument: a song needs at least one section"},
        {R"({"title": "x"})", "JsonError: missing JSON key 'sections'"},
        {R"({"sections": {}})", "JsonError: JSON value is not an array"},
        {R"({"bpm": 0, "sections": [{"name": "a", "bars": 0}]})", "invalid_argument: section a: bars must be >= 1"},
        {R"({"bpm": 0, "sections": [{"name": "a", "bars": 1}]})", "invalid_argument: song: bpm must be positive"},
        {R"({"bpm": -1, "sections": [{"name": "a", "bars": 1}]})", "invalid_argument: song: bpm must be positive"},
        {R"({"bpm": null, "sections": [{"name": "a", "bars": 1}]})", "JsonError: JSON value is not a number"},
        {R"({"chance_seed": null, "sections": [{"name": "a", "bars": 1}]})", "JsonError: JSON value is not a number"},
        {R"({"time_signature": "4/4", "sections": [{"name": "a", "bars": 1}]})",
         "JsonError: JSON value is not an array"},
        {R"({"time_signature": [4], "sections": [{"name": "a", "bars": 1}]})",
         "out_of_range: invalid vector subscript"},
        {R"({"title": 3, "sections": [{"name": "a", "bars": 1}]})", "JsonError: JSON value is not a string"},
        {R"({"sections": [{"name": "a", "bars": 1}, {"name": "b", "bars": 20000}]})",
         "invalid_argument: section b: bars must be <= 10000"},
        {R"([1])", "JsonError: missing JSON key 'sections'"},
        {R"({"steps_per_quarter": "4", "sections": [{"name": "a", "bars": 1}]})",
         "JsonError: JSON value is not a number"},
        {R"({"steps_per_quarter": 0, "sections": [{"name": "a", "bars": 0}]})",
         "invalid_argument: section a: bars must be >= 1"},
        {R"({"steps_per_quarter": 0, "time_signature": [4], "sections": [{"name": "a", "bars": 1}]})",
         "out_of_range: invalid vector subscript"},
        {R"({"steps_per_quarter": 0, "title": 3, "style": 5, "seed": "x", "sections": [{"name": "a", "bars": 1}]})",
         "invalid_argument: song: steps_per_quarter must be positive"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf([&] { rv::readSong(parseJson(c.text), "t"); }), c.expected) << c.text;

    // No render could use such a grid, and a 0 would not be written back: refused when read.
    for (const std::string steps : {"0", "4294967296", "0.9", "-4"})
        EXPECT_EQ(outcomeOf([&] {
                      // 0.9 is cut to 0 and 4294967296 keeps low bits of 0, so all four values
                      // reach the same refusal as 0 and -4.
                      rv::readSong(parseJson(R"({"steps_per_quarter": )" + steps
                                             + R"(, "sections": [{"name": "a", "bars": 1}]})"),
                                   "t");
                  }),
                  "invalid_argument: song: steps_per_quarter must be positive")
            << steps;
}

// Searches the built-in documents in order for category "songs" and a matching name; it returns
// nullptr when none matches, which the test asserts against before use.
const rv::BuiltinDocument* builtinSong(const std::string& name)
{
    for (const auto& document : rv::builtinDocuments())
        if (std::string(document.category) == "songs" && document.name == name)
            return &document;
    return nullptr;
}

// Guards the built-in song templates: their arrangement, and that they are stored in the writer's own form.
TEST(BuiltinSongs, ReadAsDescribed)
{
    struct Row
    {
        const char* name;
        double energy;
        const char* fill;
        int bars;
    };
    struct Case
    {
        const char* document;
        // basic_song has no style, so the expected style must stay unset rather than empty.
        std::optional<std::string> style;
        std::int64_t seed;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases{
        {"example_song",
         "synthwave_drive",
         42,
         {{"intro", 0.3, "small", 4},
          {"verse1", 0.5, "build", 8},
          {"chorus1", 0.85, "large", 8},
          {"verse2", 0.55, "medium", 8},
          {"bridge", 0.4, "stop", 4},
          {"chorus2", 0.9, "drop", 8},
          {"outro", 0.6, "large", 4}}},
        {"basic_song",
         std::nullopt,
         1,
         {{"intro", 0.35, "small", 4},
          {"verse1", 0.5, "medium", 8},
          {"chorus1", 0.8, "large", 8},
          {"verse2", 0.55, "build", 8},
          {"chorus2", 0.85, "large", 8},
          {"outro", 0.6, "small", 4}}},
    };
    for (const auto& c : cases)
    {
        const rv::BuiltinDocument* document = builtinSong(c.document);
        ASSERT_NE(document, nullptr) << c.document;
        // The text is built from the pointer and length, so it does not rely on a terminator.
        const std::string text(document->text, document->length);
        const rv::Song song = rv::readSong(parseJson(text), c.document);

        rv::Song expected;
        // writeSong always writes a title, and the text comparison below must match byte for byte,
        // so each template stores a title equal to its name.
        expected.title = c.document;
        // Both templates use 118 bpm and the default 4/4 song meter; only the bridge section
        // carries its own 7/8 meter.
        expected.bpm = 118.0;
        expected.style = c.style;
        expected.seed = c.seed;
        for (const auto& row : c.rows)
        {
            rv::Section section;
            section.name = row.name;
            section.bars = row.bars;
            section.energy = row.energy;
            section.fill = row.fill;
            if (section.name == "bridge")
                section.meter = rv::MeterPair{7, 8};
            expected.sections.push_back(section);
        }
        EXPECT_EQ(song, expected) << c.document;
        // The writer's indented dump plus one trailing newline must equal the stored text exactly,
        // so the templates are kept in the writer's key order and layout.
        EXPECT_EQ(rv::writeSong(song).dump(1) + "\n", text) << c.document;
    }
}

} // namespace
