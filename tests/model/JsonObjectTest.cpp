// An object's members are kept in a vector of our own whose keys live in
// place when short, and the reader puts the members of small objects in its
// own memory. Faults this guards against: a key cut, merged or misread at the
// border between a key kept in place and one kept apart; members read from
// the reader's memory after the document that owned it was let go (a member
// moved or copied out, an object grown past its room); a repeated key that
// loses its first position or its last value; order lost by an edit.
#include "model/Json.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using rv::Json;
using rv::JsonKey;
using rv::parseJson;

// Keys around the size kept in place, written in a text and as bytes.
struct KeyCase
{
    const char* text; // as written in JSON, between the quotes
    std::string bytes;
};

const std::vector<KeyCase>& keyCases()
{
    static const std::vector<KeyCase> all = {
        {"", ""},
        {"a", "a"},
        {"fourteen_bytes", "fourteen_bytes"},
        {"fifteen__bytes_", "fifteen__bytes_"},
        {"sixteen___bytes_", "sixteen___bytes_"},
        {"a key of far more than sixteen bytes, kept apart", "a key of far more than sixteen bytes, kept apart"},
        {R"(nul\u0000inside)", std::string("nul\0inside", 10)},
        {R"(escaped \"quote\" \u00e9)", "escaped \"quote\" \xC3\xA9"},
        {R"(fifteen bytes\u00e9)", "fifteen bytes\xC3\xA9"},
    };
    return all;
}

// Every key case in one object, each with its index as value.
std::string objectOfAllKeys()
{
    std::string text = "{";
    for (std::size_t i = 0; i < keyCases().size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + std::string(keyCases()[i].text) + "\": " + std::to_string(i);
    return text + "}";
}

TEST(JsonObject, KeysOfEverySizeAreReadFoundWrittenAndCopiedWhole)
{
    const Json read = parseJson(objectOfAllKeys());
    ASSERT_EQ(read.size(), keyCases().size());
    for (std::size_t i = 0; i < keyCases().size(); ++i)
    {
        const std::string& bytes = keyCases()[i].bytes;
        SCOPED_TRACE(keyCases()[i].text);
        const auto& member = read.asObject()[i];
        EXPECT_EQ(member.first.size(), bytes.size());
        EXPECT_EQ(std::string(member.first), bytes);
        EXPECT_EQ(member.first, bytes);
        ASSERT_NE(read.find(bytes), nullptr);
        EXPECT_EQ(read.find(bytes)->asInt(), static_cast<std::int64_t>(i));
        EXPECT_EQ(read.at(bytes).asInt(), static_cast<std::int64_t>(i));

        // Copies and moves of a key keep its bytes, in place or apart.
        JsonKey copy = member.first;
        JsonKey moved = std::move(copy);
        EXPECT_EQ(moved, bytes);
        EXPECT_TRUE(copy.empty());
        copy = moved;
        EXPECT_EQ(copy, moved);
    }
    // Written back byte for byte, and a key one byte off is not found.
    EXPECT_EQ(parseJson(read.dump()), read);
    EXPECT_EQ(read.dump(), parseJson(objectOfAllKeys()).dump());
    EXPECT_EQ(read.find("fifteen__bytes"), nullptr);
    EXPECT_EQ(read.find("sixteen___bytes"), nullptr);
    EXPECT_EQ(read.find("sixteen___bytes__"), nullptr);
}

// The reader makes a short key from one read of 16 bytes where that many
// follow it in the text, and from its own bytes near the text's end. Each key
// size up to past the border, followed by fewer and more bytes than that,
// reads as exactly its bytes: nothing of what follows it in the text is kept.
TEST(JsonObject, ShortKeysAreReadWholeWhereverTheTextEnds)
{
    for (std::size_t size = 0; size <= 17; ++size)
        for (std::size_t after = 0; after <= 18; after += 3)
        {
            std::string key;
            for (std::size_t i = 0; i < size; ++i)
                key += static_cast<char>('a' + i);
            const std::string text = "{\"" + key + "\":\"" + std::string(after, 'z') + "\"}";
            SCOPED_TRACE(text);
            const Json read = parseJson(text);
            const auto& member = read.asObject().front();
            EXPECT_EQ(member.first.size(), size);
            EXPECT_EQ(member.first, key);
            EXPECT_EQ(JsonKey(member.first), JsonKey(key));
            EXPECT_EQ(read.at(key).asString(), std::string(after, 'z'));
            EXPECT_EQ(read.dump(), "{\"" + key + "\": \"" + std::string(after, 'z') + "\"}");
        }
}

// A small text whose first block is one object of many members: its members
// need more room than a small text's first slab has. In a checked build a
// member written past the slab is caught.
TEST(JsonObject, AnObjectOfUpToTheMembersKeptBesideItFitsTheFirstSlab)
{
    for (const int members : {1, 30, 31, 40, 63, 64, 65})
        for (const char* gap : {"", "\n  "})
        {
            std::string text = "{";
            for (int i = 0; i < members; ++i)
                text += (i > 0 ? "," : "") + std::string(gap) + "\"k" + std::to_string(i) + "\":" + std::to_string(i);
            text += "}";
            SCOPED_TRACE(text.substr(0, 40));
            const Json read = parseJson(text);
            ASSERT_EQ(read.asObject().size(), static_cast<std::size_t>(members));
            for (int i = 0; i < members; ++i)
                EXPECT_EQ(read.at("k" + std::to_string(i)).asInt(), i);
            // The same object inside another, after a string made first.
            const Json nested = parseJson("{\"name\":\"a name longer than fifteen\",\"values\":" + text + "}");
            EXPECT_EQ(nested.at("values"), read);
        }
}

// A small document holds memory in proportion to its text, whatever its
// shape: a text whose blocks outgrow its first slab gets a little more room,
// not a slab as large as a large text's (a song of a few kilobytes held a
// quarter of a megabyte while it lived).
TEST(JsonObject, ASmallTextHoldsMemoryInProportionToIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the checked build's allocator does not report what is held";
#else
    const auto join = [](int count, const std::function<std::string(int)>& item) {
        std::string text = "[";
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? ", " : "") + item(i);
        return text + "]";
    };
    const std::vector<std::pair<const char*, std::string>> texts = {
        {"a song's sections", "{\"title\": \"a song\", \"sections\": "
                                  + join(40,
                                         [](int i) {
                                             return "{\"name\": \"verse " + std::to_string(i)
                                                    + "\", \"bars\": 8, \"energy\": 0.5, \"fill_at_end\": \"build\"}";
                                         })
                                  + "}"},
        {"small objects", join(40, [](int i) { return "{\"lane\": \"kick\", \"step\": " + std::to_string(i) + "}"; })},
        {"small numbers", join(600, [](int i) { return std::to_string(i % 10); })},
        {"arrays of one number", join(400, [](int) { return std::string("[1]"); })},
    };
    const auto held = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    for (const auto& [name, text] : texts)
    {
        SCOPED_TRACE(name);
        const std::size_t before = held();
        const Json read = parseJson(text);
        const std::size_t holds = held() - before;
        EXPECT_LE(holds, 32 * text.size()) << text.size() << " bytes of text";
        EXPECT_EQ(read.dump(), text);
    }
#endif
}

TEST(JsonObject, ARepeatedKeyKeepsItsFirstPlaceAndTakesTheLastValue)
{
    struct Case
    {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": 2, "a": 3})", R"({"a": 3, "b": 2})"},
        {R"({"long key past sixteen bytes": 1, "b": 2, "long key past sixteen bytes": [3]})",
         R"({"long key past sixteen bytes": [3], "b": 2})"},
        {R"({"x": {"y": 1}, "x": {"y": 2, "y": 3}})", R"({"x": {"y": 3}})"},
        // Past the size from which the reader indexes an object's keys.
        {R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,)"
         R"("k13":13,"k14":14,"k15":15,"k16":16,"k17":17,"k3":"three","k17":"seventeen"})",
         R"({"k0": 0, "k1": 1, "k2": 2, "k3": "three", "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8, "k9": 9, )"
         R"("k10": 10, "k11": 11, "k12": 12, "k13": 13, "k14": 14, "k15": 15, "k16": 16, "k17": "seventeen"})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseJson(c.text).dump(), c.written);
    }

    // Built from members, a repeated key stays as it was given; look-ups
    // take the first.
    const Json built(Json::Object{{"x", 1}, {"y", 2}, {"x", 3}});
    EXPECT_EQ(built.size(), 3u);
    EXPECT_EQ(built.at("x").asInt(), 1);
    EXPECT_EQ(built.dump(), R"({"x": 1, "y": 2, "x": 3})");
}

// An object built from a moved vector of (key, value) pairs takes them in
// their order, and like a text read or set() key by key never holds a key
// twice: a repeated key keeps its first place and takes the last value. Faults
// this guards against: the form refused once objects kept their own member
// type; pairs reordered; a repeated key kept twice or losing its place or its
// last value, in small objects and in those found through an index; values
// copied instead of taken, or lost on the way.
TEST(JsonObject, BuiltFromPairsTakesThemInOrderAndEachKeyOnce)
{
    using Pairs = std::vector<std::pair<std::string, Json>>;
    // Many pairs, every tenth key given again at the end with a new value.
    const auto many = [] {
        Pairs pairs;
        for (int i = 0; i < 20'000; ++i)
            pairs.emplace_back("key " + std::to_string(i), Json(i));
        for (int i = 0; i < 20'000; i += 10)
            pairs.emplace_back("key " + std::to_string(i), Json("again " + std::to_string(i)));
        return pairs;
    };
    const auto manyWritten = [] {
        std::string text = "{";
        for (int i = 0; i < 20'000; ++i)
            text += (i > 0 ? ", \"key " : "\"key ") + std::to_string(i)
                    + "\": " + (i % 10 == 0 ? "\"again " + std::to_string(i) + "\"" : std::to_string(i));
        return text + "}";
    };
    const std::string longKey = "a key of far more than sixteen bytes";
    struct Case
    {
        const char* name;
        std::function<Pairs()> pairs;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return Pairs{}; }, "{}"},
        {"order kept",
         [&longKey] {
             return Pairs{{"zeta", Json(1)}, {"alpha", Json(2)}, {longKey, Json(3)}, {"", Json(4)}, {"mid", Json()}};
         },
         R"({"zeta": 1, "alpha": 2, "a key of far more than sixteen bytes": 3, "": 4, "mid": null})"},
        {"repeated key",
         [&longKey] {
             return Pairs{{"a", Json(1)}, {longKey, Json(2)}, {"b", Json(3)}, {"a", Json(4)}, {longKey, Json("x")}};
         },
         R"({"a": 4, "a key of far more than sixteen bytes": "x", "b": 3})"},
        {"nested values",
         [] {
             Pairs inner{{"lane", Json("kick")}, {"step", Json(3)}, {"lane", Json("snare")}};
             return Pairs{{"list", Json(Json::Array{Json(1), Json(Json::Array{Json(true), Json()}), Json::object()})},
                          {"inner", Json(std::move(inner))},
                          {"read", parseJson(R"({"x": [1.5, "y"]})")}};
         },
         R"({"list": [1, [true, null], {}], "inner": {"lane": "snare", "step": 3}, "read": {"x": [1.5, "y"]}})"},
        {"repeated key past the indexed size",
         [] {
             Pairs pairs;
             for (int i = 0; i < 20; ++i)
                 pairs.emplace_back("k" + std::to_string(i), Json(i));
             pairs.emplace_back("k3", Json("three"));
             pairs.emplace_back("k19", Json("nineteen"));
             return pairs;
         },
         R"({"k0": 0, "k1": 1, "k2": 2, "k3": "three", "k4": 4, "k5": 5, "k6": 6, "k7": 7, "k8": 8, "k9": 9, )"
         R"("k10": 10, "k11": 11, "k12": 12, "k13": 13, "k14": 14, "k15": 15, "k16": 16, "k17": 17, "k18": 18, )"
         R"("k19": "nineteen"})"},
        {"big vector", many, manyWritten()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Pairs pairs = c.pairs();
        const Json built(std::move(pairs));
        EXPECT_TRUE(pairs.empty());
        ASSERT_EQ(built.kind(), Json::Kind::Object);
        EXPECT_EQ(built.dump(), c.written);
        // The same as the text read, and as the pairs set one by one (each
        // set() searches the object: the few first only).
        EXPECT_EQ(built.dump(), parseJson(c.written).dump());
        Json set = Json::object();
        for (auto& [key, value] : c.pairs())
            if (set.size() < 100)
                set.set(key, std::move(value));
        if (built.size() < 100)
        {
            EXPECT_EQ(built.dump(), set.dump());
        }
    }

    // The values are taken, not copied: a value the caller still holds is
    // not changed through the object, nor the object through it.
    Json shared = parseJson(R"({"notes": [1, 2, 3]})");
    Pairs pairs{{"song", shared}, {"taken", Json(Json::Array{Json(5)})}};
    Json built(std::move(pairs));
    built["song"]["notes"].push(Json(4));
    shared["notes"].push(Json(9));
    EXPECT_EQ(built.dump(), R"({"song": {"notes": [1, 2, 3, 4]}, "taken": [5]})");
    EXPECT_EQ(shared.dump(), R"({"notes": [1, 2, 3, 9]})");
}

TEST(JsonObject, EditsKeepTheOrderMembersWereSetIn)
{
    Json value = parseJson(R"({"c": 1, "a": 2, "b": 3})");
    value.set("a", Json(20));
    value.set("d", Json(4));
    value["a long key that is kept apart"] = Json(5);
    value.erase("c");
    EXPECT_EQ(value.dump(), R"({"a": 20, "b": 3, "d": 4, "a long key that is kept apart": 5})");

    Json::Object& members = value.asObject();
    members.insert(members.begin() + 1, {"first of b", Json(6)});
    members.erase(members.begin());
    std::reverse(members.begin(), members.end());
    std::vector<std::string> keys;
    for (const auto& [key, member] : value.asObject())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"a long key that is kept apart", "d", "b", "first of b"}));
    // Objects compare regardless of order.
    EXPECT_EQ(value, parseJson(R"({"first of b": 6, "b": 3, "d": 4, "a long key that is kept apart": 5})"));
}

TEST(JsonObject, MembersTakenOutOfAReadDocumentOutliveIt)
{
    // Small objects keep their members in the reader's memory; each of these
    // ways out must leave members that stand alone once the document goes.
    const std::string text = R"({"a": {"short": "one", "a key of far more than sixteen bytes": [1, 2]}})";
    const std::string inner = R"({"short": "one", "a key of far more than sixteen bytes": [1, 2]})";
    std::vector<Json::Object> taken;
    {
        Json read = parseJson(text);
        taken.push_back(read.at("a").asObject());
    }
    {
        Json read = parseJson(text);
        taken.push_back(std::move(read.at("a").asObject()));
        EXPECT_TRUE(read.at("a").asObject().empty());
    }
    {
        Json read = parseJson(text);
        Json::Object members;
        members = std::move(read.at("a").asObject());
        taken.push_back(std::move(members));
    }
    {
        // Grown past the room the reader gave it, then moved out.
        Json read = parseJson(text);
        Json::Object& members = read.at("a").asObject();
        for (int i = 0; i < 20; ++i)
            members.emplace_back("extra" + std::to_string(i), Json(i));
        for (int i = 0; i < 20; ++i)
            members.pop_back();
        taken.push_back(std::move(members));
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Json(Json::Object(taken[i])).dump(), inner);
    }

    // A value copied out of a document, and a copy of the whole, stay
    // whole after the document goes, and do not see each other's edits.
    Json kept;
    Json copy;
    {
        const Json read = parseJson(text);
        kept = read.at("a");
        copy = read;
    }
    copy["a"]["short"] = Json("two");
    EXPECT_EQ(Json(Json::Object(kept.asObject())).dump(), inner);
    EXPECT_EQ(copy.at("a").at("short").asString(), "two");
    EXPECT_EQ(kept.at("short").asString(), "one");
}

TEST(JsonObject, KeysCompareAndJoinAsText)
{
    const JsonKey shortKey("lane");
    const JsonKey longKey("a key of far more than sixteen bytes");
    EXPECT_EQ(shortKey, "lane");
    EXPECT_EQ(shortKey, std::string("lane"));
    EXPECT_NE(shortKey, longKey);
    EXPECT_LT(longKey, shortKey);
    EXPECT_EQ("'" + shortKey + "'", "'lane'");
    const std::string asText = longKey;
    EXPECT_EQ(asText, "a key of far more than sixteen bytes");
    EXPECT_EQ(sizeof(Json::Member), 32u);
}

} // namespace
