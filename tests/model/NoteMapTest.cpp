/*
 * Tests loading drum note maps from a library of JSON documents: built-in maps, maps that extend
 * other maps, user files scanned from disk, and the exact error each bad document causes. Most
 * tests start from the built-in documents, add more "mappings" documents by key, then call
 * loadNoteMap or parseNoteMap and compare notes, pads, channel, reservation and labels against
 * literal tables. Errors are compared as the single string outcomeOf returns, the exception kind
 * followed by its message, or "ok" on success. This pins down both the wording and which fault
 * wins when a document holds several. The UserMaps fixture adds a per-process temporary folder for
 * tests that go through Library::scan.
 */
#include "model/NoteMap.h"

#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/KeyedEntries.h"
#include "model/Library.h"
#include "model/Pattern.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using rv::test::outcomeOf;
using Notes = std::vector<std::pair<std::string, int>>;
using Pads = std::vector<std::pair<std::string, std::string>>;

// Each call returns a fresh library holding only the built-in documents, so documents added or
// scanned by one test never leak into another.
rv::Library builtins()
{
    rv::Library library;
    rv::addBuiltinDocuments(library);
    return library;
}

// Expected layout shared by the Beatmaker map and each kit that extends it. Order matters because
// notes compare as an ordered vector of pairs. All sixteen notes are white keys, which the
// black_keys reservation demands.
const Notes beatmakerNotes{
    {"kick", 36},      {"accent", 38},   {"snare", 40},   {"rim", 41},     {"clap", 43},     {"hat_closed", 45},
    {"hat_pedal", 47}, {"hat_open", 48}, {"tom_low", 50}, {"tom_mid", 52}, {"tom_high", 53}, {"perc", 55},
    {"perc1", 57},     {"perc2", 59},    {"crash", 60},   {"ride", 62},
};
// Pad captions keyed by the same lanes, in the same order as beatmakerNotes.
const Pads beatmakerPads{
    {"kick", "Kck"},      {"accent", "Acc"},      {"snare", "Sn 1"},     {"rim", "Sn 2"},
    {"clap", "Clap"},     {"hat_closed", "HH 1"}, {"hat_pedal", "HH 2"}, {"hat_open", "HH O"},
    {"tom_low", "Tom L"}, {"tom_mid", "Tom M"},   {"tom_high", "Tom H"}, {"perc", "Tamb"},
    {"perc1", "Perc 1"},  {"perc2", "Perc 2"},    {"crash", "Cym 1"},    {"ride", "Cym 2"},
};

} // namespace

TEST(NoteMap, GeneralMidiCoversEveryLaneOnChannelTen)
{
    // A wrong or missing built-in note would send every song's lane to the wrong drum.
    const auto library = builtins();
    const auto gm = rv::loadNoteMap(library, "gm");
    // Listed in the document's own order, not sorted. For example, rim (37) comes after snare
    // (38).
    const Notes expected{
        {"kick", 36},      {"snare", 38},    {"rim", 37},     {"clap", 39},    {"hat_closed", 42},
        {"hat_pedal", 44}, {"hat_open", 46}, {"tom_low", 45}, {"tom_mid", 47}, {"tom_high", 50},
        {"crash", 49},     {"ride", 51},     {"perc", 54},
    };
    EXPECT_EQ(gm.notes, expected);
    // findNote(...).value() throws std::bad_optional_access on an empty result, so this loop also
    // proves that every lane in rv::laneKeys has a note in gm.
    for (const auto& lane : rv::laneKeys)
        EXPECT_EQ(gm.noteForLane(lane), gm.findNote(lane).value()) << lane;
    EXPECT_EQ(gm.name, "gm");
    EXPECT_EQ(gm.channel, 10);
    EXPECT_TRUE(gm.verified);
    EXPECT_EQ(gm.description, "General MIDI percussion map (channel 10).");
    EXPECT_TRUE(gm.pads.empty());
    // reserved behaves as an optional string: empty here, "black_keys" for the Beatmaker maps.
    EXPECT_FALSE(gm.reserved);
    // The label is its own document field, distinct from both the key "gm" and the description.
    EXPECT_EQ(rv::noteMapLabel(library, "gm"), "General MIDI");
}

TEST(NoteMap, BeatmakerKitsInheritTheWholeLayout)
{
    // A kit map that lost its base's reservation would step on the pattern-switch keys.
    const auto library = builtins();
    const auto beatmaker = rv::loadNoteMap(library, "ujam_beatmaker");
    EXPECT_EQ(beatmaker.notes, beatmakerNotes);
    EXPECT_EQ(beatmaker.pads, beatmakerPads);
    EXPECT_EQ(beatmaker.channel, 10);
    EXPECT_EQ(beatmaker.reserved, "black_keys");
    EXPECT_EQ(rv::noteMapLabel(library, "ujam_beatmaker"), "UJAM Beatmaker");
    for (const auto& lane : rv::laneKeys)
        EXPECT_TRUE(beatmaker.findNote(lane)) << lane;

    // Each kit must inherit notes, pads, channel and reservation unchanged while carrying its own
    // name, description and label.
    for (const std::string kit : {"ujam_eighties", "ujam_retro_analog"})
    {
        SCOPED_TRACE(kit);
        const auto map = rv::loadNoteMap(library, kit);
        EXPECT_EQ(map.name, kit);
        EXPECT_EQ(map.notes, beatmakerNotes);
        EXPECT_EQ(map.pads, beatmakerPads);
        EXPECT_EQ(map.channel, 10);
        EXPECT_EQ(map.reserved, "black_keys");
        EXPECT_TRUE(map.verified);
        EXPECT_FALSE(map.description.empty());
        EXPECT_NE(map.description, beatmaker.description);
        EXPECT_NE(rv::noteMapLabel(library, kit), kit);
    }

    // Passing true keeps only listed maps, which hides the two kits; passing false returns every
    // mapping key.
    EXPECT_EQ(rv::listNoteMaps(library, true), (std::vector<std::string>{"gm", "ujam_beatmaker"}));
    EXPECT_EQ(rv::listNoteMaps(library, false),
              (std::vector<std::string>{"gm", "ujam_beatmaker", "ujam_eighties", "ujam_retro_analog"}));
}

TEST(NoteMap, ExtendingMapSetsOverItsBase)
{
    // Inheritance must change values in place, keep the base's order and take only what is inherited.
    auto library = builtins();
    // Base sets every inheritable field, so the assertions below show which ones reach a map that
    // extends it.
    library.add("mappings", "base", R"({"name": "Base", "description": "d", "verified": false, "channel": 5,
                                        "notes": {"a": 1, "b": 2}, "pads": {"a": "A"}})");
    // Overrides a and adds c in notes; in pads, b is written before a to test whether order
    // follows the base or the override.
    library.add("mappings", "mine", R"({"extends": "base", "notes": {"c": 3, "a": 7}, "pads": {"b": "B", "a": "A2"}})");
    library.add("mappings", "louder", R"({"extends": "gm", "notes": {"snare": 40}})");

    const auto mine = rv::loadNoteMap(library, "mine");
    EXPECT_EQ(mine.name, "mine");
    // a keeps its base position but takes the new value 7, b comes from the base, and the new key
    // c is appended at the end.
    EXPECT_EQ(mine.notes, (Notes{{"a", 7}, {"b", 2}, {"c", 3}}));
    // Pad a is replaced in place, and b is appended after it even though mine writes b first,
    // because the base's order comes first.
    EXPECT_EQ(mine.pads, (Pads{{"a", "A2"}, {"b", "B"}}));
    // channel 5 is inherited, but verified, description and name are not. mine gets verified true
    // despite the base's false, an empty description, and its key as its name.
    EXPECT_EQ(mine.channel, 5);
    EXPECT_TRUE(mine.verified);
    EXPECT_EQ(mine.description, "");
    EXPECT_FALSE(mine.reserved);

    // Expected value built from gm itself, so only name, description and the snare note may
    // differ.
    auto expected = rv::loadNoteMap(library, "gm");
    expected.name = "louder";
    expected.description = "";
    // setEntry replaces the value for an existing key in place rather than appending a new pair.
    rv::setEntry<int>(expected.notes, "snare", 40);
    EXPECT_EQ(rv::loadNoteMap(library, "louder"), expected);
    // snare stays at index 1, where gm lists it, proving the override did not move it to the end.
    EXPECT_EQ(expected.notes[1], (std::pair<std::string, int>{"snare", 40}));
    // The label is not inherited either, so louder falls back to its key.
    EXPECT_EQ(rv::noteMapLabel(library, "louder"), "louder");
}

TEST(NoteMap, ReservationIsInheritedAndCanBeLifted)
{
    // The black-key check must follow the reservation through "extends", and null must lift it.
    auto library = builtins();
    // An explicit null lifts the inherited reservation, which makes the black key 37 legal for
    // kick.
    library.add("mappings", "free", R"({"extends": "ujam_beatmaker", "reserved": null, "notes": {"kick": 37}})");
    library.add("mappings", "kept", R"({"extends": "ujam_beatmaker", "notes": {"kick": 37}})");
    // Re-imposes the reservation on top of free, so kick's inherited 37 becomes illegal again.
    library.add("mappings", "again", R"({"extends": "free", "reserved": "black_keys"})");

    const auto free = rv::loadNoteMap(library, "free");
    EXPECT_FALSE(free.reserved);
    EXPECT_EQ(free.noteForLane("kick"), 37);
    // The error names the document being loaded (kept), not the base the reservation came from.
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "kept"); }),
              "invalid_argument: mapping kept: note 37 for kick is a black key, reserved for pattern switching");
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "again"); }),
              "invalid_argument: mapping again: note 37 for kick is a black key, reserved for pattern switching");
}

TEST(NoteMap, DocumentErrorsGiveExactMessagesInOrder)
{
    // Every error a user's file can cause must name the document and the value, and the first fault must win.
    struct Case
    {
        const char* why;
        const char* text;
        std::string expected;
    };
    // Checks run in a fixed order: reservation first, then channel, then notes entry by entry,
    // each note tested for range and black key before the next. "note beyond int" is 2^32 + 36, so
    // a value cut to 32 bits would read as a valid 36. It must instead be reported whole. Messages
    // use the document key m, never its "name" field.
    const std::vector<Case> cases{
        {"other reservation", R"({"reserved": "white_keys"})",
         "invalid_argument: mapping m: unknown reservation 'white_keys'"},
        {"empty reservation", R"({"reserved": ""})", "invalid_argument: mapping m: unknown reservation ''"},
        {"note above", R"({"notes": {"kick": 128}})", "invalid_argument: mapping m: note 128 for kick out of range"},
        {"note below", R"({"notes": {"kick": -1}})", "invalid_argument: mapping m: note -1 for kick out of range"},
        {"note beyond int", R"({"notes": {"kick": 4294967332}})",
         "invalid_argument: mapping m: note 4294967332 for kick out of range"},
        {"black key", R"({"reserved": "black_keys", "notes": {"kick": 36, "rim": 37}})",
         "invalid_argument: mapping m: note 37 for rim is a black key, reserved for pattern switching"},
        {"white keys pass", R"({"reserved": "black_keys", "notes": {"kick": 36, "x": 127}})", "ok"},
        {"first entry decides", R"({"reserved": "black_keys", "notes": {"a": 61, "b": 200}})",
         "invalid_argument: mapping m: note 61 for a is a black key, reserved for pattern switching"},
        {"message uses document name", R"({"name": "Pretty", "notes": {"kick": 300}})",
         "invalid_argument: mapping m: note 300 for kick out of range"},
        {"reservation before notes", R"({"reserved": "x", "notes": {"kick": 300}})",
         "invalid_argument: mapping m: unknown reservation 'x'"},
        {"channel zero", R"({"channel": 0})", "invalid_argument: mapping m: channel 0 out of range"},
        {"channel 17", R"({"channel": 17})", "invalid_argument: mapping m: channel 17 out of range"},
        {"channel before notes", R"({"channel": -3, "notes": {"kick": 300}})",
         "invalid_argument: mapping m: channel -3 out of range"},
        {"channel bounds pass", R"({"channel": 16, "notes": {"kick": 0, "snare": 127}})", "ok"},
        {"unknown base", R"({"extends": "nowhere"})", "runtime_error: unknown note map 'nowhere'"},
        {"base with bad note", R"({"extends": "broken"})",
         "invalid_argument: mapping broken: note 999 for kick out of range"},
        {"base not JSON", R"({"extends": "garbage"})", "JsonError: invalid JSON: expected ',' or '}'"},
        {"not an object", "[]", "JsonError: JSON value is not an object"},
        {"notes not an object", R"({"notes": [36]})", "JsonError: JSON value is not an object"},
        {"note not a number", R"({"notes": {"kick": "36"}})", "JsonError: JSON value is not a number"},
        {"pad not a string", R"({"pads": {"kick": 1}})", "JsonError: JSON value is not a string"},
        {"reserved not a string", R"({"reserved": true})", "JsonError: JSON value is not a string"},
        {"extends not a string", R"({"extends": null})", "JsonError: JSON value is not a string"},
        {"channel not a number", R"({"channel": "10"})", "JsonError: JSON value is not a number"},
        {"verified not a boolean", R"({"verified": "yes"})", "JsonError: JSON value is not a boolean"},
        {"name not a string", R"({"name": 3})", "JsonError: JSON value is not a string"},
    };
    auto library = builtins();
    // A base that is valid JSON but fails validation, so the error must come from the base with
    // the base's key.
    library.add("mappings", "broken", R"({"notes": {"kick": 999}})");
    // A base whose JSON does not parse, so the parse error reaches the extending draft unchanged.
    library.add("mappings", "garbage", R"({"notes": {} "x"})");
    // Every case is parsed as a draft keyed m against the same library.
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf([&] { rv::parseNoteMap(rv::parseJson(c.text), "m", library); }), c.expected) << c.why;
}

TEST(NoteMap, ManyKeysMergeAsFewDo)
{
    // A document of many keys (a draft may even hold one key twice) must merge
    // over its base with the same rule as a small one, and report the same first fault.
    auto library = builtins();
    // The base gives a and b, so merged output must start with them in base order.
    library.add("mappings", "base", R"({"notes": {"a": 1, "b": 2}, "pads": {"b": "B"}})");
    // Builds a draft with forty notes n0..n39 and matching pads, a pad b placed last, and any
    // extra note pairs appended after the forty. This allows duplicate keys, which written JSON
    // text would not easily show.
    const auto draft = [](const std::vector<std::pair<std::string, rv::Json>>& extra) {
        rv::Json notes = rv::Json::object();
        rv::Json pads = rv::Json::object();
        for (int i = 0; i < 40; ++i)
        {
            notes.asObject().emplace_back(std::string("n") + std::to_string(i), rv::Json(i));
            pads.asObject().emplace_back(std::string("n") + std::to_string(i),
                                         rv::Json(std::string("pad ") + std::to_string(i)));
        }
        pads.asObject().emplace_back("b", rv::Json("B2"));
        for (const auto& member : extra)
            notes.asObject().push_back(member);
        rv::Json document = rv::Json::object();
        document.set("extends", "base");
        document.set("notes", std::move(notes));
        document.set("pads", std::move(pads));
        return document;
    };

    // Extra entries override b from the base and give n5 twice; the later n5 value, 78, must win.
    const auto mapping = rv::parseNoteMap(draft({{"b", rv::Json(9)}, {"n5", rv::Json(77)}, {"n5", rv::Json(78)}}), "m",
                                          library);
    // b keeps its base position with the draft's 9. n5 stays at its first position with 78.
    Notes expectedNotes{{"a", 1}, {"b", 9}};
    // Pad b leads with B2 even though the draft added it after the forty numbered pads.
    Pads expectedPads{{"b", "B2"}};
    for (int i = 0; i < 40; ++i)
    {
        expectedNotes.emplace_back(std::string("n") + std::to_string(i), i == 5 ? 78 : i);
        expectedPads.emplace_back(std::string("n") + std::to_string(i), std::string("pad ") + std::to_string(i));
    }
    EXPECT_EQ(mapping.notes, expectedNotes);
    EXPECT_EQ(mapping.pads, expectedPads);

    struct Case
    {
        const char* why;
        std::vector<std::pair<std::string, rv::Json>> extra;
        const char* expected;
    };
    // First case: n30=300 is appended before n10=200, yet n10 is reported, because range checks
    // run over merged entries in merged order, where n10 sits before n30. Second case: the
    // duplicate n7 collapses to 7 before any range check. Third case: the kind error on z beats
    // n3's range error, so every value is converted before any range check runs.
    const std::vector<Case> cases{
        {"first bad note in document order",
         {{"n30", rv::Json(300)}, {"n10", rv::Json(200)}},
         "invalid_argument: mapping m: note 200 for n10 out of range"},
        {"a later value replaces a bad one", {{"n7", rv::Json(300)}, {"n7", rv::Json(7)}}, "ok"},
        {"kind error before range errors",
         {{"n3", rv::Json(500)}, {"z", rv::Json("x")}},
         "JsonError: JSON value is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf([&] { rv::parseNoteMap(draft(c.extra), "m", library); }), c.expected) << c.why;
}

TEST(NoteMap, ExtendsLoopEndsWithAnError)
{
    // A chain of "extends" that comes back round must fail cleanly, never recurse until the stack runs out.
    auto library = builtins();
    library.add("mappings", "self", R"({"extends": "self"})");
    library.add("mappings", "a", R"({"extends": "b"})");
    library.add("mappings", "b", R"({"extends": "c"})");
    library.add("mappings", "c", R"({"extends": "a"})");
    library.add("mappings", "tail", R"({"extends": "a"})");

    // A document extending itself is caught at once rather than recursing.
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "self"); }),
              "invalid_argument: mapping self: extends 'self', which is already being read");
    // In the loop a→b→c→a, the error is raised by c, the document whose extends closes the loop.
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "a"); }),
              "invalid_argument: mapping c: extends 'a', which is already being read");
    // tail only leads into the loop, so it gets the same message as a.
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "tail"); }),
              "invalid_argument: mapping c: extends 'a', which is already being read");
    // The draft is not itself in the chain; the store map self fails on its own, and that error
    // names self.
    EXPECT_EQ(outcomeOf([&] { rv::parseNoteMap(rv::parseJson(R"({"extends": "self"})"), "draft", library); }),
              "invalid_argument: mapping self: extends 'self', which is already being read");

    // A draft named like a store map may still extend that map: it is not the map being read.
    const auto draft = rv::parseNoteMap(rv::parseJson(R"({"extends": "gm", "notes": {"kick": 35}})"), "gm", library);
    // kick is the draft's own 35, while snare still comes from the store map gm.
    EXPECT_EQ(draft.noteForLane("kick"), 35);
    EXPECT_EQ(draft.noteForLane("snare"), 38);
}

TEST(NoteMap, LookupOfALaneWithoutANote)
{
    // An export of a lane the map lacks must fail naming the map's own name and the lane.
    auto library = builtins();
    // The name field differs from the key so the lookup error below shows which one it uses.
    library.add("mappings", "tiny", R"({"name": "Tiny kit", "notes": {"kick": 36}})");
    const auto tiny = rv::loadNoteMap(library, "tiny");
    EXPECT_EQ(tiny.findNote("kick"), 36);
    EXPECT_EQ(tiny.findNote("snare"), std::nullopt);
    // Unlike parse errors, which use the key, this message quotes the map's name field.
    EXPECT_EQ(outcomeOf([&] { tiny.noteForLane("snare"); }),
              "out_of_range: mapping 'Tiny kit' has no note for lane 'snare'");
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "missing"); }), "runtime_error: unknown note map 'missing'");
    EXPECT_EQ(outcomeOf([&] { rv::noteMapDocument(library, "missing"); }), "runtime_error: unknown note map 'missing'");
}

TEST(NoteMap, BlackKeys)
{
    // A wrong black-key test either refuses valid pads or lets notes switch patterns.
    const std::vector<std::pair<int, bool>> cases{
        {61, true},   {70, true},  {1, true},   {3, true},  {6, true},   {8, true},    {10, true},
        {127, false}, {60, false}, {64, false}, {0, false}, {-1, false}, {-11, false}, {-2, false},
    };
    // Expected values mark the pitch classes 1, 3, 6, 8 and 10 of each octave as black (61 = 60 +
    // 1, 70 = 60 + 10). Every negative note counts as white, including -2 and -11, which would
    // wrap to 10 and 1.
    for (const auto& [note, black] : cases)
        EXPECT_EQ(rv::isBlackKey(note), black) << note;
}

TEST(NoteMap, ListAndLabelsSurviveBrokenDocuments)
{
    // One unreadable user map must neither take the list down nor break its label.
    rv::Library library;
    // An empty label falls back to the key.
    library.add("mappings", "acme", R"({"label": ""})");
    library.add("mappings", "User", R"({"label": "User kit"})");
    library.add("mappings", "gm", R"({"label": "General MIDI"})");
    // Unlisted, and its label is not a string, so the label falls back to the key.
    library.add("mappings", "hidden", R"({"listed": false, "label": 5})");
    library.add("mappings", "broken", "{not json");
    library.add("mappings", "array", "[1]");
    // A listed value that is not a boolean keeps the map out of the listed view without throwing.
    library.add("mappings", "odd", R"({"listed": "yes"})");
    library.add("mappings", "shown", R"({"listed": true})");
    // A document of another kind, which must appear in neither list.
    library.add("styles", "house", "{}");

    // gm comes first, then the rest in byte order, which puts "User" before "acme". Unreadable
    // documents and "odd" drop out of the listed view but stay in the full list.
    EXPECT_EQ(rv::listNoteMaps(library, true), (std::vector<std::string>{"gm", "User", "acme", "shown"}));
    EXPECT_EQ(rv::listNoteMaps(library, false),
              (std::vector<std::string>{"gm", "User", "acme", "array", "broken", "hidden", "odd", "shown"}));
    EXPECT_TRUE(rv::listNoteMaps(rv::Library{}, true).empty());

    // Unknown keys, including a styles document's key, return the key itself as label.
    const std::vector<std::pair<std::string, std::string>> labels{
        {"User", "User kit"}, {"gm", "General MIDI"}, {"acme", "acme"},       {"hidden", "hidden"},
        {"broken", "broken"}, {"array", "array"},     {"missing", "missing"}, {"house", "house"},
    };
    for (const auto& [name, label] : labels)
        EXPECT_EQ(rv::noteMapLabel(library, name), label) << name;
}

namespace {

// A fresh user folder under the temp directory, removed again at the end.
class UserMaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes running at the same time apart.
        // remove_all first clears anything left by an earlier run with the same id.
        root = fs::temp_directory_path() / ("tembrio-notemap-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "mappings");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& name, const std::string& text)
    {
        // Binary mode writes the text byte for byte, with no newline translation.
        std::ofstream(root / "mappings" / (name + ".json"), std::ios::binary) << text;
    }

    fs::path root;
};

TEST_F(UserMaps, UserFilesReplaceAndExtendBuiltinMaps)
{
    // A user's files must take over a built-in name and reach every map that extends it.
    write("ujam_beatmaker", R"({"label": "My pads", "channel": 3, "notes": {"kick": 24, "clap": 26}})");
    write("user_studio", "{\n  \"name\": \"Studio\",\n  \"label\": \"Studio\",\n  \"description\": \"\",\n"
                         "  \"channel\": 2,\n  \"verified\": true,\n  \"notes\": {\n    \"kick\": 35\n  }\n}");
    // Broken JSON, which must only fail when this map itself is loaded.
    write("user_broken", R"({"notes": {})");
    auto library = builtins();
    // Scanned after the built-ins, so the user's ujam_beatmaker replaces the built-in document
    // under that key.
    library.scan(root);

    // The eighties kit extends ujam_beatmaker and so now sees the user's document as a whole. It
    // gets only two notes, channel 3, no reservation and no pads, with nothing merged from the
    // replaced built-in.
    const auto eighties = rv::loadNoteMap(library, "ujam_eighties");
    EXPECT_EQ(eighties.notes, (Notes{{"kick", 24}, {"clap", 26}}));
    EXPECT_EQ(eighties.channel, 3);
    EXPECT_FALSE(eighties.reserved);
    EXPECT_TRUE(eighties.pads.empty());
    EXPECT_EQ(rv::noteMapLabel(library, "ujam_beatmaker"), "My pads");

    const auto studio = rv::loadNoteMap(library, "user_studio");
    EXPECT_EQ(studio.name, "Studio");
    EXPECT_EQ(studio.notes, (Notes{{"kick", 35}}));
    EXPECT_EQ(studio.channel, 2);

    // user_broken is missing from the listed view, but the list itself still succeeds.
    EXPECT_EQ(rv::listNoteMaps(library, true), (std::vector<std::string>{"gm", "ujam_beatmaker", "user_studio"}));
    EXPECT_EQ(outcomeOf([&] { rv::loadNoteMap(library, "user_broken"); }),
              "JsonError: invalid JSON: expected ',' or '}'");
}

} // namespace
