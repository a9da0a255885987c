/*
 * Checks the reader, the writer, the shortest number form, equality and the accessors of Json
 * against tables of cases, each failure naming the text or case that caused it. Reading tests go
 * through parseJson, and parseError turns a refused text into its message so an expected reason
 * can be compared as a string. nested builds deeply nested texts for the depth limit, and
 * sampleDocument gives the writing tests one document built member by member. The expected strings
 * are byte-exact, because the writer's output is the stored form of documents.
 */
#include "model/Json.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::expectThrow;
using rv::Json;
using rv::JsonError;
using rv::parseJson;

// Returns the message of a JsonError, or "(no error)" when the text is accepted, so a text that
// wrongly parses fails the comparison instead of escaping the test; exceptions of other types
// still propagate.
std::string parseError(const std::string& text)
{
    try
    {
        parseJson(text);
    }
    catch (const JsonError& error)
    {
        return error.what();
    }
    return "(no error)";
}

// Writes open depth times, then inner, then close depth times: nested(2, "[", "0", "]") gives
// "[[0]]", and with "{\"k\":" and "}" it gives {"k":{"k":0}}.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Broken documents must be refused with the exact reason users and logs see,
// and never half-read.
TEST(JsonParse, RefusesBrokenTextsWithTheirReason)
{
    // Four hundred digits is far past the largest double (about 1.8e308), so reading it as a
    // number must overflow and report a bad float.
    const std::string tooLong(400, '9');
    struct Case
    {
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "unexpected end"},
        {"  \n \n ", "unexpected end"},
        {"\xEF\xBB\xBF", "unexpected end"},
        {"[", "unexpected end"},
        {"[1, ", "unexpected end"},
        {"nulll", "trailing characters"},
        {"truex", "trailing characters"},
        {"1 2", "trailing characters"},
        {"1.5.2", "trailing characters"},
        {"tru", "bad number"},
        {"nul", "bad number"},
        {"[1,]", "bad number"},
        {"-", "bad number"},
        {"-x", "bad number"},
        {"+1", "bad number"},
        {".5", "bad number"},
        {"{\"a\":}", "bad number"},
        {"{\"a\":1,}", "expected a string"},
        {"{", "expected a string"},
        {"{1: 2}", "expected a string"},
        {"{\"a\" 1}", "expected ':'"},
        {"{\"a\"", "expected ':'"},
        {"{\"a\": 1 \"b\": 2}", "expected ',' or '}'"},
        {"{\"a\": 1", "expected ',' or '}'"},
        {"{\"a\": truex}", "expected ',' or '}'"},
        {"[1 2]", "expected ',' or ']'"},
        {"[1", "expected ',' or ']'"},
        {"[truex]", "expected ',' or ']'"},
        {"\"abc", "unterminated string"},
        {"\"abc\\", "unterminated escape"},
        {"\"\\x\"", "bad escape"},
        {"\"\\U0041\"", "bad escape"},
        {"\"\\u12\"", "short \\u escape"},
        {"\"\\u12G4\"", "bad \\u escape"},
        // A second escape that cannot complete a pair is read on its own.
        {"\"\\ud83d\\ude0", "short \\u escape"},
        {"\"\\ud83d\\ude0\"", "bad \\u escape"},
        {"1e999", "bad float"},
        {"-1e999", "bad float"},
        {"1e-400", "bad float"},
        {tooLong, "bad float"},
    };
    // Every reason is expected with the same "invalid JSON: " prefix.
    for (const auto& c : cases)
        EXPECT_EQ(parseError(c.text), "invalid JSON: " + c.reason) << "text: " << c.text;
}

// The error must be catchable as the library's exception and as a runtime_error.
TEST(JsonParse, ErrorIsARuntimeError)
{
    EXPECT_THROW(parseJson("[1,"), JsonError);
    // Both checks together require JsonError to derive from std::runtime_error.
    EXPECT_THROW(parseJson("[1,"), std::runtime_error);
}

// Numbers pick the right kind and print back in the writer's form; a wrong
// boundary would turn integers into doubles or lose range.
TEST(JsonParse, NumbersReadAsIntegerOrDouble)
{
    struct Case
    {
        std::string text;
        Json::Kind kind;
        std::string dumped;
    };
    // The int64 limits stay Integer, and one past either limit becomes a Double. "-0" is an
    // Integer printed as 0, while "-0.0" keeps its sign. A bare exponent or point ("1e", "1e-",
    // "1.") is accepted as a Double, and "0e999999" reads as zero although "1e999" is refused.
    const std::vector<Case> cases = {
        {"9223372036854775807", Json::Kind::Integer, "9223372036854775807"},
        {"-9223372036854775808", Json::Kind::Integer, "-9223372036854775808"},
        {"9223372036854775808", Json::Kind::Double, "9.223372036854776e+18"},
        {"-9223372036854775809", Json::Kind::Double, "-9.223372036854776e+18"},
        {"0", Json::Kind::Integer, "0"},
        {"-0", Json::Kind::Integer, "0"},
        {"007", Json::Kind::Integer, "7"},
        {"-12", Json::Kind::Integer, "-12"},
        {"1.0", Json::Kind::Double, "1.0"},
        {"1e2", Json::Kind::Double, "100.0"},
        {"1E+2", Json::Kind::Double, "100.0"},
        {"25e-1", Json::Kind::Double, "2.5"},
        {"-0.0", Json::Kind::Double, "-0.0"},
        {"1e", Json::Kind::Double, "1.0"},
        {"1e-", Json::Kind::Double, "1.0"},
        {"1.", Json::Kind::Double, "1.0"},
        {"1.e1", Json::Kind::Double, "10.0"},
        {"0.1", Json::Kind::Double, "0.1"},
        {"0e999999", Json::Kind::Double, "0.0"},
        {"4.9e-324", Json::Kind::Double, "5e-324"},
        {"1.7976931348623157e308", Json::Kind::Double, "1.7976931348623157e+308"},
        {" \t\r\n 42 \t\r\n ", Json::Kind::Integer, "42"},
    };
    for (const auto& c : cases)
    {
        const Json value = parseJson(c.text);
        EXPECT_EQ(value.kind(), c.kind) << "text: " << c.text;
        // dump(-1) is the compact form, with ", " between elements.
        EXPECT_EQ(value.dump(-1), c.dumped) << "text: " << c.text;
    }
    // "-0.0" is equal to 0.0 under ==, so the sign of the stored double is checked directly.
    EXPECT_TRUE(std::signbit(parseJson("-0.0").asDouble()));
}

// Escapes and surrogate pairs must decode to the right UTF-8 bytes; raw bytes
// (control characters, non-ASCII) pass through untouched.
TEST(JsonParse, StringEscapesAndSurrogates)
{
    struct Case
    {
        std::string text;
        std::string bytes;
    };
    // Lone surrogates are not refused: each is written as its own three-byte sequence. A high
    // surrogate followed by a non-surrogate escape is written alone, then the following character,
    // and of two high surrogates only the second joins the low one into a four-byte sequence.
    const std::vector<Case> cases = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uD83D\uDE00!")", "\xF0\x9F\x98\x80!"},
        {R"("\ud83dx")", "\xED\xA0\xBDx"},
        {R"("\ud83d\u0041")", "\xED\xA0\xBD"
                              "A"},
        {R"("\ud83d\ud83d\ude00")", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        {R"("\ude00")", "\xED\xB8\x80"},
        {"\"tab\there\x01\xFF\"", "tab\there\x01\xFF"},
        {R"("")", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(parseJson(c.text).asString(), c.bytes) << "text: " << c.text;
    }

    // The expected string is built with an explicit length of 3 so that the NUL byte is compared
    // instead of ending the literal.
    const std::string zero = parseJson(R"("a\u0000b")").asString();
    EXPECT_EQ(zero, std::string("a\0b", 3));
}

// A repeated key must not add a second pair: it keeps its first place and
// takes the last value, also in objects large enough to be indexed.
TEST(JsonParse, RepeatedKeysReplaceInPlace)
{
    const Json small = parseJson(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(small.dump(), R"({"a": 3, "b": 2})");

    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    // Forty members k0 to k39, then repeats of k5 and k30 and a new k40, so 41 members are
    // expected: the repeats stay at indexes 5 and 30 with the new values, and k40 is appended at
    // index 40.
    text += R"("k5": "five", "k30": "thirty", "k40": 40})";
    const Json large = parseJson(text);
    ASSERT_EQ(large.size(), 41u);
    EXPECT_EQ(large.asObject()[5].first, "k5");
    EXPECT_EQ(large.asObject()[5].second.asString(), "five");
    EXPECT_EQ(large.asObject()[30].second.asString(), "thirty");
    EXPECT_EQ(large.asObject()[40].first, "k40");
}

// A byte-order mark written by editors must not make a document unreadable.
TEST(JsonParse, SkipsByteOrderMark)
{
    const std::string body = R"({"a": [1, "x"]})";
    EXPECT_EQ(parseJson("\xEF\xBB\xBF" + body), parseJson(body));
    EXPECT_EQ(parseJson("\xEF\xBB\xBF"
                        "7")
                  .asInt(),
              7);
    // Only a leading mark is skipped.
    EXPECT_EQ(parseError(" \xEF\xBB\xBF"
                         "7"),
              "invalid JSON: bad number");
}

// Deep nesting is refused one level past the limit instead of exhausting the stack.
TEST(JsonParse, NestingLimit)
{
    // Two hundred levels are accepted and two hundred and one refused, for arrays and objects
    // alike. A depth of 100000 must be refused with the same message instead of running out of
    // stack.
    EXPECT_NO_THROW(parseJson(nested(200, "[", "0", "]")));
    EXPECT_EQ(parseError(nested(201, "[", "0", "]")), "invalid JSON: nested too deeply");
    EXPECT_NO_THROW(parseJson(nested(200, "{\"k\":", "0", "}")));
    EXPECT_EQ(parseError(nested(201, "{\"k\":", "0", "}")), "invalid JSON: nested too deeply");
    EXPECT_NO_THROW(parseJson(nested(200, "[", "", "]")));
    EXPECT_EQ(parseError(nested(100000, "[", "", "]")), "invalid JSON: nested too deeply");
}

// Starting from a null value, doc["name"] makes it an object (LookupsAndEdits shows the same on a
// null). Members keep the order they were assigned in, which the expected dumps depend on.
Json sampleDocument()
{
    Json doc;
    doc["name"] = "Groove";
    doc["bars"] = 4;
    doc["swing"] = 0.5;
    doc["on"] = true;
    doc["none"] = Json();
    doc["empty_list"] = Json::array();
    doc["empty_map"] = Json::object();
    Json steps = Json::array();
    steps.push(1);
    steps.push(Json(std::vector<Json>{Json(2.25), Json("x")}));
    doc["steps"] = std::move(steps);
    return doc;
}

// The writer's bytes are the stored form of every document: separators, line
// breaks and indentation must match exactly.
TEST(JsonDump, CompactAndIndentedForms)
{
    Json inner = Json::array();
    inner.push(true);
    inner.push(Json());
    Json example = Json::array();
    example.push(1);
    example.push(std::move(inner));
    example.push(Json::object());
    EXPECT_EQ(example.dump(-1), "[1, [true, null], {}]");

    const Json twoThree = parseJson("[1, [2, 3]]");
    // With indent n each element goes on its own line, n spaces deeper per level, and the closing
    // bracket sits back at the parent's level; indent 0 keeps the line breaks with no indentation.
    EXPECT_EQ(twoThree.dump(1), "[\n 1,\n [\n  2,\n  3\n ]\n]");
    EXPECT_EQ(twoThree.dump(2), "[\n  1,\n  [\n    2,\n    3\n  ]\n]");
    EXPECT_EQ(twoThree.dump(0), "[\n1,\n[\n2,\n3\n]\n]");

    const Json doc = sampleDocument();
    EXPECT_EQ(doc.dump(-1), R"({"name": "Groove", "bars": 4, "swing": 0.5, "on": true, "none": null, )"
                            R"("empty_list": [], "empty_map": {}, "steps": [1, [2.25, "x"]]})");
    EXPECT_EQ(doc.dump(1), "{\n"
                           " \"name\": \"Groove\",\n"
                           " \"bars\": 4,\n"
                           " \"swing\": 0.5,\n"
                           " \"on\": true,\n"
                           " \"none\": null,\n"
                           " \"empty_list\": [],\n"
                           " \"empty_map\": {},\n"
                           " \"steps\": [\n"
                           "  1,\n"
                           "  [\n"
                           "   2.25,\n"
                           "   \"x\"\n"
                           "  ]\n"
                           " ]\n"
                           "}");
    // An empty container is written as "[]" or "{}" on one line even inside an indented form.
    EXPECT_EQ(parseJson(R"({"a": {"b": []}})").dump(2), "{\n  \"a\": {\n    \"b\": []\n  }\n}");

    for (const Json& empty : {Json::object(), Json::array()})
        for (int indent : {-1, 0, 1, 2})
            EXPECT_EQ(empty.dump(indent), empty.kind() == Json::Kind::Object ? "{}" : "[]");
}

// String bytes must be escaped exactly as stored documents expect, keys too.
TEST(JsonDump, StringEscapes)
{
    struct Case
    {
        std::string bytes;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"\x1F", R"("\u001f")"},
        {"\x0B", R"("\u000b")"},
        {"\x01", R"("\u0001")"},
        {std::string(1, '\0'), R"("\u0000")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"a/b", R"("a/b")"},
        {"\x7F\x80\xC3\xA9\xFF", "\"\x7F\x80\xC3\xA9\xFF\""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Json(c.bytes).dump(), c.written);
        Json object;
        // Keys go through the same escaping as string values.
        object[c.bytes] = 1;
        EXPECT_EQ(object.dump(), "{" + c.written + ": 1}");
        EXPECT_EQ(parseJson(c.written).asString(), c.bytes);
    }
}

// Writing then reading must give back an equal value in every form.
TEST(JsonDump, RoundTrips)
{
    Json doc = sampleDocument();
    doc["text"] = std::string("line\nwith \"quotes\" \xE2\x82\xAC \x02");
    // The int64 minimum and 1e-300 push the round trip to the edges of integer range and double
    // precision.
    doc["big"] = std::numeric_limits<std::int64_t>::min();
    doc["tiny"] = 1e-300;
    for (int indent : {-1, 0, 1, 2})
    {
        const std::string text = doc.dump(indent);
        const Json back = parseJson(text);
        EXPECT_EQ(back, doc) << text;
        // Writing the value read back must reproduce the same bytes, so the writer's output stays
        // stable through repeated saves.
        EXPECT_EQ(back.dump(indent), text);
    }
}

// The number form is part of every stored document; wrong switch points
// between plain and exponent forms would change files.
TEST(JsonFormat, ShortestForms)
{
    struct Case
    {
        double value;
        std::string text;
    };
    // The shortest digits that read back to the same double. Plain form holds from 0.0001 up to
    // just below 1e16, and outside it the exponent form is used, with a sign and at least two
    // digits. Whole values get ".0", so they read back as Double rather than Integer.
    const std::vector<Case> cases = {
        {0.1, "0.1"},
        {0.3, "0.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1234.5, "1234.5"},
        {0.001234, "0.001234"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {0.000012345, "1.2345e-05"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {123456789012345.6, "123456789012345.6"},
        {1e100, "1e+100"},
        {1e-100, "1e-100"},
        {5e-324, "5e-324"},
        {-2.0, "-2.0"},
        {2.0, "2.0"},
        {100.0, "100.0"},
        {-0.5, "-0.5"},
        {-1e-7, "-1e-07"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(rv::formatShortest(c.value), c.text);
        if (std::isfinite(c.value))
        {
            const double back = parseJson(c.text).asDouble();
            // Bits are compared with memcmp so that -0.0 must come back negative, which == cannot
            // tell from 0.0; only finite values are read back, since the non-finite words are
            // refused.
            EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.text << " does not read back";
        }
    }
    // The words for non-finite numbers are not JSON.
    EXPECT_EQ(parseError("NaN"), "invalid JSON: bad number");
    EXPECT_EQ(parseError("Infinity"), "invalid JSON: bad number");
}

// Equality compares numbers by value, never booleans with numbers, and
// objects regardless of key order.
TEST(JsonEquality, Rules)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        Json a;
        Json b;
        bool equal;
    };
    // An integer equals a double of the same value, but a boolean never equals a number and NaN
    // never equals itself. The int64 maximum and the maximum minus one round to the same double,
    // so telling them apart requires comparing integers as integers.
    const std::vector<Case> cases = {
        {Json(1), Json(1.0), true},
        {Json(1), Json(1.5), false},
        {Json(true), Json(1), false},
        {Json(false), Json(0.0), false},
        {Json(nan), Json(nan), false},
        {Json(), Json(), true},
        {Json(), Json::object(), false},
        {Json::array(), Json::object(), false},
        {Json("a"), Json("a"), true},
        {Json("a"), Json("b"), false},
        {Json(std::numeric_limits<std::int64_t>::max()), Json(std::numeric_limits<std::int64_t>::max() - 1), false},
        {parseJson(R"({"a": 1, "b": 2})"), parseJson(R"({"b": 2, "a": 1})"), true},
        {parseJson(R"({"a": 1, "b": 2})"), parseJson(R"({"a": 1})"), false},
        {parseJson(R"({"a": 1, "b": 2})"), parseJson(R"({"a": 1, "c": 2})"), false},
        {parseJson(R"({"a": [1, 2.0]})"), parseJson(R"({"a": [1.0, 2]})"), true},
        {parseJson("[1, 2]"), parseJson("[2, 1]"), false},
        {parseJson("[1, 2]"), parseJson("[1, 2, 3]"), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
        // Both orders are checked, and for these cases the results must agree.
        EXPECT_EQ(cases[i].b == cases[i].a, cases[i].equal) << "case " << i << " reversed";
    }
}

// Big objects are compared through an index of keys; that must give the very
// results of the member-by-member search small objects use, including for
// objects built by hand with a key twice (each member of the left side is
// compared with the first member of that key on the right).
TEST(JsonEquality, BigObjectsFollowTheSmallObjectRules)
{
    // `fillers` members k0, k1, ... in the given order, then the tail members.
    const auto object = [](int fillers, bool reversed, std::vector<std::pair<std::string, Json>> tail) {
        Json value = Json::object();
        for (int i = 0; i < fillers; ++i)
        {
            const int k = reversed ? fillers - 1 - i : i;
            value.asObject().emplace_back("k" + std::to_string(k), Json(k));
        }
        for (auto& member : tail)
            value.asObject().push_back(std::move(member));
        return value;
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, Json>> a;
        std::vector<std::pair<std::string, Json>> b;
        bool aEqualsB;
        bool bEqualsA;
    };
    // For "left repeats a key", a == b holds because the sizes match and each of a's members finds
    // an equal first match in b, while b == a fails because e is not in a. For "right repeats a
    // key", b == a fails because b's d: 2 is compared with a's first d, whose value is 1.
    const std::vector<Case> cases = {
        {"same tail", {{"x", Json(1)}}, {{"x", Json(1.0)}}, true, true},
        {"value differs", {{"x", Json(1)}}, {{"x", Json(2)}}, false, false},
        {"key differs", {{"x", Json(1)}}, {{"y", Json(1)}}, false, false},
        {"nested differs", {{"x", parseJson(R"({"a": [1]})")}}, {{"x", parseJson(R"({"a": [2]})")}}, false, false},
        {"one more member", {{"x", Json(1)}}, {{"x", Json(1)}, {"y", Json(2)}}, false, false},
        {"left repeats a key", {{"d", Json(1)}, {"d", Json(1)}}, {{"d", Json(1)}, {"e", Json(5)}}, true, false},
        {"right repeats a key", {{"d", Json(1)}, {"d", Json(1)}}, {{"d", Json(1)}, {"d", Json(2)}}, true, false},
    };
    // The same cases run with 0, 3 and 40 filler keys, so the results must not change between
    // small objects and objects large enough to be compared through an index.
    for (const int fillers : {0, 3, 40})
        for (const auto& c : cases)
        {
            const Json a = object(fillers, false, c.a);
            const Json b = object(fillers, true, c.b);
            EXPECT_EQ(a == b, c.aEqualsB) << c.what << ", " << fillers << " more keys";
            EXPECT_EQ(b == a, c.bEqualsA) << c.what << ", " << fillers << " more keys, reversed";
        }
}

// Accessors convert only the kinds they accept and name the mismatch otherwise.
TEST(JsonAccess, ConversionsAndKindErrors)
{
    // asBool accepts integers (nonzero is true), and asInt and asDouble accept booleans as 1 and
    // 0; the cases below show asBool refuses a double, even 1.0.
    EXPECT_TRUE(Json(3).asBool());
    EXPECT_FALSE(Json(0).asBool());
    EXPECT_EQ(Json(true).asInt(), 1);
    EXPECT_EQ(Json(-7).asInt(), -7);
    EXPECT_EQ(Json(true).asDouble(), 1.0);
    EXPECT_EQ(Json(std::int64_t{5}).asDouble(), 5.0);
    EXPECT_EQ(Json(-5).kind(), Json::Kind::Integer);
    EXPECT_EQ(Json(-5).asInt(), -5);

    struct Case
    {
        Json value;
        std::string message;
        void (*access)(const Json&);
    };
    // at(key) on a value that is not an object reports a missing key rather than a wrong kind.
    const std::vector<Case> cases = {
        {Json(1.0), "JSON value is not a boolean", [](const Json& j) { j.asBool(); }},
        {Json("1"), "JSON value is not a boolean", [](const Json& j) { j.asBool(); }},
        {Json("1"), "JSON value is not a number", [](const Json& j) { j.asInt(); }},
        {Json(), "JSON value is not a number", [](const Json& j) { j.asDouble(); }},
        {Json(1), "JSON value is not a string", [](const Json& j) { j.asString(); }},
        {Json::object(), "JSON value is not an array", [](const Json& j) { j.asArray(); }},
        {Json::array(), "JSON value is not an object", [](const Json& j) { j.asObject(); }},
        {Json(), "JSON value is not an array", [](const Json& j) { j.at(std::size_t{0}); }},
        {parseJson(R"({"a": 1})"), "missing JSON key 'b'", [](const Json& j) { j.at("b"); }},
        {Json(1), "missing JSON key 'b'", [](const Json& j) { j.at("b"); }},
    };
    for (const auto& c : cases)
    {
        // expectThrow requires both the exception type and the exact message.
        expectThrow<JsonError>([&] { c.access(c.value); }, c.message);
    }
}

// A double outside the 64-bit range must saturate (NaN reads as 0) rather than
// be undefined behaviour.
TEST(JsonAccess, AsIntTruncatesAndSaturates)
{
    constexpr auto maxInt = std::numeric_limits<std::int64_t>::max();
    constexpr auto minInt = std::numeric_limits<std::int64_t>::min();
    struct Case
    {
        double value;
        std::int64_t expected;
    };
    // Truncation is toward zero. 9223372036854774784 is the largest double below 2^63, so it
    // converts exactly; 2^63 saturates to the maximum. -2^63 is exactly the minimum, and
    // -9223372036854777856, the next double below it, saturates to the minimum.
    const std::vector<Case> cases = {
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {9223372036854774784.0, 9223372036854774784},
        {9223372036854775808.0, maxInt},
        {-9223372036854775808.0, minInt},
        {-9223372036854777856.0, minInt},
        {1e300, maxInt},
        {-1e300, minInt},
        {std::numeric_limits<double>::infinity(), maxInt},
        {-std::numeric_limits<double>::infinity(), minInt},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Json(c.value).asInt(), c.expected) << rv::formatShortest(c.value);
}

// Object edits keep pair order and never duplicate a key; lookups take the
// first match and tolerate non-objects.
TEST(JsonObject, LookupsAndEdits)
{
    Json doc;
    // operator[] on a null value makes it an object and adds the missing key with a null value.
    doc["k"];
    EXPECT_EQ(doc.dump(), R"({"k": null})");

    doc.set("a", 1);
    doc.set("b", 2);
    // Setting an existing key replaces its value in its first place, so "k" stays ahead of "a" and
    // "b".
    doc.set("k", "first");
    EXPECT_EQ(doc.dump(), R"({"k": "first", "a": 1, "b": 2})");
    doc["a"] = 10;
    EXPECT_EQ(doc.size(), 3u);
    doc.erase("a");
    // Erasing a key that is not there leaves the object as it was.
    doc.erase("absent");
    EXPECT_EQ(doc.dump(), R"({"k": "first", "b": 2})");

    EXPECT_TRUE(doc.has("b"));
    EXPECT_FALSE(doc.has("a"));
    EXPECT_EQ(doc.at("b").asInt(), 2);
    EXPECT_EQ(doc.get("b", 5).asInt(), 2);
    EXPECT_EQ(doc.get("missing", 5).asInt(), 5);
    // find on a non-object gives nullptr, and get then falls back to its default, as on a missing
    // key.
    EXPECT_EQ(Json(3).find("b"), nullptr);
    EXPECT_EQ(Json(3).get("b", "x").asString(), "x");

    // Pairs built directly may repeat a key; lookups see the first one.
    Json built(Json::Object{{"x", Json(1)}, {"x", Json(2)}});
    EXPECT_EQ(built.at("x").asInt(), 1);

    Json number(4);
    EXPECT_THROW(number["k"], JsonError);
    EXPECT_THROW(number.set("k", 1), JsonError);
    EXPECT_THROW(number.erase("k"), JsonError);
    // The throwing calls on the number must leave it unchanged, not turned into an object.
    EXPECT_EQ(number, Json(4));
}

// Array reads out of range must throw a catchable error, never read past the end.
TEST(JsonArray, IndexingAndPush)
{
    Json list = parseJson("[4]");
    EXPECT_EQ(list.at(std::size_t{0}).asInt(), 4);
    // The test requires std::out_of_range with exactly this message for an index past the end.
    expectThrow<std::out_of_range>([&] { list.at(std::size_t{1}); }, "invalid vector subscript");
    const Json& constList = list;
    EXPECT_THROW(constList.at(std::size_t{7}), std::out_of_range);

    list.push("x");
    // at(index) gives a reference, so assigning through it replaces the element in place.
    list.at(std::size_t{0}) = 5;
    EXPECT_EQ(list.dump(), R"([5, "x"])");
    EXPECT_EQ(list.size(), 2u);

    Json null;
    // Unlike operator[], push does not turn a null value into a container: it throws and the value
    // stays Null.
    expectThrow<JsonError>([&] { null.push(1); }, "JSON value is not an array");
    EXPECT_EQ(null.kind(), Json::Kind::Null);

    // A string's size counts bytes, so the two-character "hé" is 3, and scalars that are not
    // strings have size 0.
    EXPECT_EQ(Json("h\xC3\xA9").size(), 3u);
    EXPECT_EQ(Json(1).size(), 0u);
    EXPECT_EQ(Json().size(), 0u);
}

// Copies are deep: editing a copy never shows through in the original.
TEST(JsonValue, CopiesAreDeep)
{
    Json original = parseJson(R"({"list": [1, {"a": 2}]})");
    Json copy = original;
    // Both edits go through operator[] and at() on the copy, a level apart, and the original must
    // still show its first text.
    copy["list"].at(std::size_t{1})["a"] = 3;
    copy["list"].push(4);
    EXPECT_EQ(original.dump(), R"({"list": [1, {"a": 2}]})");
    EXPECT_EQ(copy.dump(), R"({"list": [1, {"a": 3}, 4]})");
}

} // namespace
