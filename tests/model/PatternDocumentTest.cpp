/*
 * Tests readPattern, which turns parsed JSON into an rv::Pattern with a meter and per-lane step
 * columns, and writePattern, which builds the JSON back. The row helper produces a fixed-length
 * JSON array with chosen positions changed, so a whole lane can be stated compactly. Error cases
 * compare the exception kind and message as one string through outcomeOf, with the Error enum
 * naming the kind. A round-trip test ties the two directions together.
 */
#include "model/PatternDocument.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// "[v, v, ..., v]" of n elements, with `at` replaced at the given positions.
std::string row(int n, const std::string& fill, std::vector<std::pair<int, std::string>> at = {})
{
    std::string text = "[";
    for (int i = 0; i < n; ++i)
    {
        std::string element = fill;
        for (const auto& [position, value] : at)
            if (position == i)
                element = value;
        // A separator goes only before elements after the first.
        text += (i ? ", " : "") + element;
    }
    return text + "]";
}

rv::Pattern read(const std::string& text)
{
    // Parsing happens first, so malformed text throws from parseJson before readPattern runs.
    return rv::readPattern(rv::parseJson(text));
}

enum class Error
{
    Json,
    Range,
    Argument
};

// The kind's name as rv::test::outcomeOf reports it.
std::string kindName(Error kind)
{
    switch (kind)
    {
    case Error::Json: return "JsonError";
    case Error::Range: return "out_of_range";
    case Error::Argument: return "invalid_argument";
    }
    // Reached only for a value outside the three enumerators.
    return "unknown";
}

} // namespace

TEST(PatternDocument, ReadsMeterLanesAndDefaults)
{
    // Defaults for absent keys, unknown lanes after known ones, empty lanes dropped.
    const auto empty = read("{}");
    EXPECT_EQ(rv::Pattern(), empty);
    EXPECT_EQ(rv::TimeSignature(4, 4, 4), empty.meter);

    // ride's steps are all -3 and it yields no lane, so negative velocities read as empty steps.
    // Keys other than the step columns ("note", "other") are ignored.
    const auto pattern = read(R"({"lanes": {"cowbell": {"vel": )" + row(16, "0", {{2, "70"}}) + R"(},
        "snare": {"vel": )" + row(16, "0", {{4, "100"}})
                              + R"(, "chance": )" + row(17, "1.0", {{4, "0.5"}}) + R"(},
        "ride": {"vel": )" + row(16, "-3")
                              + R"(},
        "kick": {"vel": )" + row(16, "0", {{0, "110"}, {8, "100.9"}})
                              + R"(, "note": "x"}}, "other": true})");
    // Known lanes come first in their fixed order (kick before snare), then unknown ones such as
    // cowbell.
    EXPECT_EQ((std::vector<std::string>{"kick", "snare", "cowbell"}), pattern.laneNames());
    EXPECT_EQ(rv::Hit(110), pattern.hit("kick", 0));
    EXPECT_EQ(rv::Hit(100), pattern.hit("kick", 8)); // a double velocity is truncated
    EXPECT_EQ(rv::Hit(100, 0.0, 1, 0.5), pattern.hit("snare", 4));
    // Two kick hits, one snare and one cowbell.
    EXPECT_EQ(4, pattern.hitCount());

    // 7/8 at 4 steps per quarter gives 14 steps: seven eighths are 3.5 quarters, and 3.5 × 4 = 14.
    // The third time_signature element, 99, is ignored.
    const auto odd = read(R"({"time_signature": [7, 8, 99], "steps_per_quarter": 4, "lanes": {"perc": {"vel": )"
                          + row(14, "0", {{13, "64"}}) + R"(, "offset": )" + row(14, "0.0", {{13, "0.9"}}) + R"(,
        "repeat": )" + row(14, "1", {{13, "3"}})
                          + R"(, "every": )" + row(14, "1", {{13, "4"}}) + R"(,
        "on": )" + row(14, "1", {{13, "3"}})
                          + R"(, "levels": )" + row(14, "[]", {{13, "[40, 20]"}}) + "}}}");
    EXPECT_EQ(rv::TimeSignature(7, 8, 4), odd.meter);
    // The offset is kept as written, without clamping.
    EXPECT_EQ(rv::Hit(64, 0.9, 3, 1.0, 4, 3, {40, 20}), odd.hit("perc", 13));
}

TEST(PatternDocument, ReadErrors)
{
    // Every damaged document must fail with its own clear text, never read as something else.
    struct Case
    {
        std::string text;
        Error kind;
        std::string message;
    };
    const std::string vel16 = row(16, "0", {{0, "100"}});
    // 4294967300 is 2^32 + 4 and 4294967396 is 2^32 + 100; both must be refused whole, not wrapped
    // to valid values. 3/32 at 4 steps per quarter is 3/8 of a quarter, that is 1.5 steps, which
    // is not whole. For "on" 2 the message shows on:every as 2:1, every having its default of 1.
    const std::vector<Case> cases{
        {"[]", Error::Json, "JSON value is not an object"},
        {"null", Error::Json, "JSON value is not an object"},
        {R"({"time_signature": [4]})", Error::Range, "invalid vector subscript"},
        {R"({"time_signature": 4})", Error::Json, "JSON value is not an array"},
        {R"({"time_signature": ["4", 4]})", Error::Json, "JSON value is not a number"},
        {R"({"time_signature": [4, 3]})", Error::Argument, "invalid time signature 4/3"},
        {R"({"steps_per_quarter": 0})", Error::Argument, "steps_per_quarter must be positive"},
        {R"({"time_signature": [3, 32]})", Error::Argument, "3/32 cannot be divided into steps of 1/4 quarter"},
        {R"({"time_signature": [4294967300, 4]})", Error::Argument, "invalid time signature 4294967300/4"},
        {R"({"time_signature": [4, 4], "steps_per_quarter": 4294967300})", Error::Argument, "4/4 has too many steps"},
        {R"({"lanes": []})", Error::Json, "JSON value is not an object"},
        {R"({"lanes": {"kick": 5}})", Error::Json, "missing JSON key 'vel'"},
        {R"({"lanes": {"kick": {"velocity": [1]}}})", Error::Json, "missing JSON key 'vel'"},
        {R"({"lanes": {"kick": {"vel": 100}}})", Error::Json, "JSON value is not an array"},
        {R"({"lanes": {"kick": {"vel": )" + row(15, "100") + "}}}", Error::Argument, "lane kick: 15 steps, expected 16"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "offset": 0}}})", Error::Argument,
         "lane kick: 0 steps, expected 16"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "chance": "0123456789abcdef"}}})", Error::Json,
         "JSON value is not an array"},
        {R"({"lanes": {"kick": {"vel": )" + row(16, "0", {{3, "null"}}) + "}}}", Error::Json,
         "JSON value is not a number"},
        {R"({"lanes": {"kick": {"vel": )" + row(16, "0", {{3, "128"}}) + "}}}", Error::Argument,
         "velocity out of range: 128"},
        {R"({"lanes": {"kick": {"vel": )" + row(16, "0", {{3, "4294967396"}}) + "}}}", Error::Argument,
         "velocity out of range: 4294967396"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "on": )" + row(16, "2") + "}}}", Error::Argument,
         "cycle out of range: 2:1"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "chance": )" + row(16, "0.01") + "}}}", Error::Argument,
         "chance out of range: 0.010000"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "repeat": )" + row(16, "3") + R"(, "levels": )"
             + row(16, "[50]") + "}}}",
         Error::Argument, "stroke levels out of range for 3 strokes"},
        // The columns of a hit are read in key order: a broken "offset" reports before a broken "on".
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "offset": "0123456789abcdef", "on": )"
             + row(16, "1", {{0, "null"}}) + "}}}",
         Error::Json, "JSON value is not an array"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "offset": )" + row(16, "0.0", {{0, "null"}})
             + R"(, "every": "0123456789abcdef"}}})",
         Error::Json, "JSON value is not a number"},
        // Levels are read on empty steps too.
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "levels": )" + row(16, "[]", {{9, "7"}}) + "}}}", Error::Json,
         "JSON value is not an array"},
        {R"({"lanes": {"kick": {"vel": )" + vel16 + R"(, "levels": )" + row(16, "[]", {{9, "[\"x\"]"}}) + "}}}",
         Error::Json, "JSON value is not a number"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The text is parsed outside outcomeOf, so every case must be valid JSON and only
        // readPattern's error is measured.
        const rv::Json document = rv::parseJson(c.text);
        EXPECT_EQ(rv::test::outcomeOf([&] { rv::readPattern(document); }), kindName(c.kind) + ": " + c.message);
    }
}

TEST(PatternDocument, WritesOnlyTheColumnsALaneNeeds)
{
    // Writers must keep the fixed key order, the per-lane conditions and the empty-step elements.
    const auto kickSnare = rv::Pattern()
                               .withHit("snare", 4, rv::Hit(100, 0.0, 1, 0.5))
                               .withHit("kick", 0, rv::Hit(110))
                               .withHit("kick", 8, rv::Hit(110));
    // kick is written before snare although snare was added first, because lanes follow the fixed
    // order. Only columns that differ from their defaults are written, here chance for snare.
    EXPECT_EQ(R"({"time_signature": [4, 4], "steps_per_quarter": 4, "lanes": {"kick": {"vel": )"
                  + row(16, "0", {{0, "110"}, {8, "110"}}) + R"(}, "snare": {"vel": )" + row(16, "0", {{4, "100"}})
                  + R"(, "chance": )" + row(16, "1.0", {{4, "0.5"}}) + "}}}",
              rv::writePattern(kickSnare).dump());

    // 3/4 at 2 steps per quarter gives 6 steps. Empty steps still get elements, such as repeat 1
    // and levels [].
    const auto ratchet = rv::Pattern(rv::TimeSignature(3, 4, 2))
                             .withHit("hat_open", 1, rv::Hit(90, 0.0, 3, 1.0, 1, 1, {60, 30}));
    EXPECT_EQ(R"({"time_signature": [3, 4], "steps_per_quarter": 2, "lanes": {"hat_open": {"vel": )"
                  + row(6, "0", {{1, "90"}}) + R"(, "repeat": )" + row(6, "1", {{1, "3"}}) + R"(, "levels": )"
                  + row(6, "[]", {{1, "[60, 30]"}}) + "}}}",
              rv::writePattern(ratchet).dump());

    // 2/4 at one step per quarter gives 2 steps. The offset 0.123456 is written rounded to 4
    // decimals as 0.1235.
    const auto cycled = rv::Pattern(rv::TimeSignature(2, 4, 1)).withHit("tom_low", 0, rv::Hit(50, 0.123456, 1, 1.0, 4, 2));
    EXPECT_EQ(R"({"time_signature": [2, 4], "steps_per_quarter": 1, "lanes": {"tom_low": {"vel": [50, 0], )"
              R"("offset": [0.1235, 0.0], "every": [4, 1], "on": [2, 1]}}})",
              rv::writePattern(cycled).dump());

    // An empty pattern still writes its meter and an empty lanes object.
    EXPECT_EQ(R"({"time_signature": [4, 4], "steps_per_quarter": 4, "lanes": {}})",
              rv::writePattern(rv::Pattern()).dump());
}

TEST(PatternDocument, RoundTripGivesAnEqualPattern)
{
    // What the writer produces must read back unchanged, except offsets at 4 decimals.
    const auto pattern = rv::Pattern(rv::TimeSignature(7, 8, 4))
                             .withHit("kick", 0, rv::Hit(127))
                             .withHit("snare", 6, rv::Hit(100, -0.25, 2, 0.05, 8, 8, {400}))
                             .withHit("snare", 13, rv::Hit(1, 0.45, 4, 0.33, 1, 1))
                             .withHit("hat_closed", 3, rv::Hit(64, 0.1, 1, 1.0, 2, 1))
                             .withHit("zz_custom", 2, rv::Hit(30))
                             .withHit("aa_custom", 2, rv::Hit(31));
    // An indent of -1 and of 1 give compact and indented text, and both must read back to the same
    // pattern.
    for (int indent : {-1, 1})
        EXPECT_EQ(pattern, read(rv::writePattern(pattern).dump(indent)));

    const auto precise = rv::Pattern().withHit("ride", 5, rv::Hit(80, 0.123456));
    // The only loss on a round trip: 0.123456 comes back as 0.1235.
    EXPECT_EQ(rv::Pattern().withHit("ride", 5, rv::Hit(80, 0.1235)), read(rv::writePattern(precise).dump()));
}
