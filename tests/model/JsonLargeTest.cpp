// Large documents: what the reader does differently from a megabyte on (room
// kept from one text to the next that grows with what it holds, one huge
// array taking the reader's storage over, repeats read once and held once)
// and what values that hold one block together must still behave like: deep
// copies, each changed on its own.
#include "model/Json.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

using rv::Json;
using rv::parseJson;

// A value is its payload word and its kind: a document of numbers costs 16
// bytes a number.
static_assert(sizeof(Json) == 16);

std::string refusalOf(const std::string& text)
{
    try
    {
        parseJson(text);
    }
    catch (const rv::JsonError& error)
    {
        return error.what();
    }
    return "(no error)";
}

// A song of `sections` sections, each holding `notes` frozen notes, as the
// writer lays it out.
Json frozenSong(int sections, int notes, int seed)
{
    const char* const lanes[] = {"kick", "snare", "hat_closed", "hat_open", "clap"};
    Json song = Json::object();
    song.set("title", Json("long song"));
    song.set("seed", Json(seed));
    Json::Array list;
    for (int s = 0; s < sections; ++s)
    {
        Json::Array events;
        for (int n = 0; n < notes; ++n)
            events.push_back(Json(Json::Array{Json(n * 120), Json(lanes[(n + s) % 5]), Json(60 + (n * 7 + s) % 67)}));
        Json frozen = Json::object();
        frozen.set("events", Json(std::move(events)));
        Json section = Json::object();
        section.set("name", Json("part " + std::to_string(s)));
        section.set("bars", Json(4));
        section.set("energy", Json(0.25 + 0.5 * (s % 2)));
        section.set("frozen", std::move(frozen));
        list.push_back(std::move(section));
    }
    song.set("sections", Json(std::move(list)));
    return song;
}

// A host state of a frozen song kept again in each of `takes` takes, most at
// other seeds: well over a megabyte, most of it repeated.
std::string stateText(int takes)
{
    Json state = Json::object();
    state.set("project", frozenSong(40, 300, 1));
    Json::Array list;
    for (int t = 0; t < takes; ++t)
    {
        Json take = Json::object();
        take.set("time", Json("12:00:0" + std::to_string(t % 10)));
        take.set("project", frozenSong(40, 300, t % 3 == 0 ? 1 : 100 + t));
        list.push_back(std::move(take));
    }
    state.set("takes", Json(std::move(list)));
    std::string text = state.dump(-1);
    // Large enough to be read looking for repeats.
    EXPECT_GT(text.size(), std::size_t{1} << 20);
    return text;
}

// Every reading of a large text gives back its bytes: numbers, strings and
// containers of every size, also those read only once for their repeats.
TEST(JsonLarge, RepeatedDocumentsReadBackByteForByte)
{
    const std::string compact = stateText(6);
    const Json state = parseJson(compact);
    EXPECT_EQ(state.dump(-1), compact);
    EXPECT_EQ(state.at("takes").at(std::size_t{3}).at("project"), state.at("project"));
    EXPECT_FALSE(state.at("takes").at(std::size_t{1}).at("project") == state.at("project"));

    // The indented form has other whitespace at every depth: the same value.
    const Json indented = parseJson(state.dump(1));
    EXPECT_EQ(indented.dump(-1), compact);
}

// A song kept again in the takes is held once: the takes' notes are the
// project's, not a copy of them.
TEST(JsonLarge, RepeatsAreHeldOnce)
{
    const Json state = parseJson(stateText(6));
    const Json& project = state.at("project");
    const Json& sameSeed = state.at("takes").at(std::size_t{3}).at("project");
    const Json& otherSeed = state.at("takes").at(std::size_t{1}).at("project");
    EXPECT_EQ(&sameSeed.asObject(), &project.asObject());
    // Another seed makes another song object, but its sections are the same.
    EXPECT_NE(&otherSeed.asObject(), &project.asObject());
    EXPECT_EQ(&otherSeed.at("sections").asArray(), &project.at("sections").asArray());
}

// Values that hold one block are still deep copies of each other: a change
// through any of them, at any depth, shows in that one only.
TEST(JsonLarge, ChangesToRepeatsStayApart)
{
    const std::string text = stateText(4);
    Json state = parseJson(text);
    const Json before = parseJson(text);

    Json& take = state.at("takes").at(std::size_t{3});
    take.at("project").at("sections").at(std::size_t{0}).at("frozen").at("events").at(std::size_t{0}).at(std::size_t{2}) =
        Json(1);
    take.at("project").at("sections").at(std::size_t{1}).set("bars", Json(8));
    take.at("project").at("sections").push(Json("extra"));

    EXPECT_EQ(state.at("project"), before.at("project"));
    for (const std::size_t other : {0, 1, 2})
        EXPECT_EQ(state.at("takes").at(other), before.at("takes").at(other)) << "take " << other;
    const Json& changed = state.at("takes").at(std::size_t{3}).at("project").at("sections");
    EXPECT_EQ(changed.at(std::size_t{0}).at("frozen").at("events").at(std::size_t{0}).dump(), "[0, \"kick\", 1]");
    EXPECT_EQ(changed.at(std::size_t{1}).at("bars").asInt(), 8);
    EXPECT_EQ(changed.size(), 41u);
    // The first section's other notes are untouched.
    EXPECT_EQ(changed.at(std::size_t{0}).at("frozen").at("events").at(std::size_t{1}),
              before.at("project").at("sections").at(std::size_t{0}).at("frozen").at("events").at(std::size_t{1}));
}

// Copies and moves of nested values, including into and out of the value
// that holds them.
TEST(JsonLarge, CopiesAndMovesOfNestedValues)
{
    const Json state = parseJson(stateText(4));
    const std::string project = state.at("project").dump();

    Json copy = state;
    Json moved = std::move(copy);
    EXPECT_EQ(copy.kind(), Json::Kind::Null);
    EXPECT_EQ(moved.at("project").dump(), project);

    // A value takes its own member, copied and moved.
    Json a = state;
    a = a.at("project");
    EXPECT_EQ(a.dump(), project);
    Json b = state;
    b = std::move(b.at("project"));
    EXPECT_EQ(b.dump(), project);
    Json c = state;
    c = c; // assigning a value to itself keeps it
    EXPECT_EQ(c, state);

    // An element moved out of a copy leaves the original whole.
    Json d = state;
    Json sections = std::move(d.at("project").at("sections"));
    EXPECT_EQ(d.at("project").at("sections").kind(), Json::Kind::Null);
    EXPECT_EQ(sections, state.at("project").at("sections"));
    EXPECT_EQ(state.at("project").dump(), project);
}

// Threads that copy, change and let go of values holding one document's
// blocks leave each other's values, and the document, as they were.
TEST(JsonLarge, ThreadsShareAParsedDocument)
{
    const Json state = parseJson(stateText(4));
    const std::string original = state.dump();
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&state, &results, t] {
            for (int round = 0; round < 20; ++round)
            {
                Json mine = state;
                Json take = mine.at("takes").at(static_cast<std::size_t>(t));
                take.at("project").set("seed", Json(t * 1000 + round));
                mine.at("takes").at(static_cast<std::size_t>(t)) = std::move(take);
                results[static_cast<std::size_t>(t)] =
                    mine.at("takes").at(static_cast<std::size_t>(t)).at("project").at("seed").dump();
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[static_cast<std::size_t>(t)], std::to_string(t * 1000 + 19));
    EXPECT_EQ(state.dump(), original);
}

// Parts of one parsed document let go of by several threads at once, while
// this one lets go of the rest: the memory the reader made them in goes once,
// whichever thread lets go of it last, and each part reads as it was.
TEST(JsonLarge, ThreadsLetGoOfPartsOfOneDocument)
{
    const std::string text = stateText(4);
    std::vector<std::string> expected;
    {
        const Json state = parseJson(text);
        for (std::size_t t = 0; t < 4; ++t)
            expected.push_back(state.at("takes").at(t).dump());
    }
    for (int round = 0; round < 10; ++round)
    {
        Json state = parseJson(text);
        std::vector<Json> parts;
        for (std::size_t t = 0; t < 4; ++t)
            parts.push_back(std::move(state.at("takes").at(t)));
        std::vector<std::string> results(4);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < 4; ++t)
            threads.emplace_back([&parts, &results, t] {
                results[t] = parts[t].dump();
                parts[t] = Json();
            });
        state = Json();
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(results, expected);
    }
}

// A text of several megabytes has its values made in memory taken from the
// system two megabytes at a time. Parts of it kept past the document (an
// object, short and long strings) are copied, changed and let go of on other
// threads, and read as they were until the last of them goes with its memory.
TEST(JsonLarge, PartsOfATextOfSeveralMegabytesOutliveItOnOtherThreads)
{
    const auto edit = [](int i) {
        return "{\"lane\": \"kick\", \"step\": " + std::to_string(i % 64) + ", \"name\": \"edit " + std::to_string(i)
               + "\", \"note\": \"a note longer than a short string, number " + std::to_string(i) + "\"}";
    };
    std::string text = "[";
    for (int i = 0; i < 60'000; ++i)
        text += edit(i) + ", ";
    text += "{}]";
    ASSERT_GE(text.size(), std::size_t{4} << 20);

    std::vector<Json> kept;
    {
        const Json edits = parseJson(text);
        ASSERT_EQ(edits.size(), 60'001u);
        EXPECT_EQ(edits.dump(), text);
        for (const std::size_t i : {std::size_t{0}, std::size_t{31'000}, std::size_t{59'999}})
        {
            kept.push_back(edits.at(i));
            kept.push_back(edits.at(i).at("name"));
            kept.push_back(edits.at(i).at("note"));
        }
    }
    std::vector<std::string> seen(kept.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < kept.size(); ++k)
        threads.emplace_back([&kept, &seen, k] {
            Json copy = kept[k];
            if (copy.kind() == Json::Kind::Object)
            {
                copy.erase("lane");
                copy.set("added", Json("a member past the room read"));
                EXPECT_FALSE(copy == kept[k]);
                EXPECT_EQ(copy.at("name"), kept[k].at("name"));
            }
            else
            {
                EXPECT_EQ(copy, kept[k]);
            }
            seen[k] = kept[k].dump();
            kept[k] = Json();
        });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0, k = 0; i < 3; ++i, k += 3)
    {
        const int at = i == 0 ? 0 : i == 1 ? 31'000 : 59'999;
        EXPECT_EQ(seen[k], edit(at));
        EXPECT_EQ(seen[k + 1], "\"edit " + std::to_string(at) + "\"");
        EXPECT_EQ(seen[k + 2], "\"a note longer than a short string, number " + std::to_string(at) + "\"");
    }
}

// The memory of a large document that went serves the next one read, while a
// value kept from it keeps its own: texts read one after another each read
// back whole, and a value kept across them keeps its bytes.
TEST(JsonLarge, ADocumentReadAfterAnotherWentLeavesWhatWasKeptOfItAlone)
{
    const auto text = [](const std::string& name) {
        std::string text = "[";
        for (int i = 0; i < 140'000; ++i)
            text += "{\"lane\": \"snare\", \"name\": \"" + name + " " + std::to_string(i) + "\", \"at\": ["
                    + std::to_string(i) + ", " + std::to_string(i % 7) + "]}, ";
        text += "{}]";
        EXPECT_GE(text.size(), std::size_t{8} << 20);
        return text;
    };
    const std::string first = text("first"), second = text("second");
    Json kept;
    for (int round = 0; round < 3; ++round)
    {
        {
            const Json document = parseJson(round == 1 ? second : first);
            EXPECT_EQ(document.dump(), round == 1 ? second : first);
            if (round == 0)
                kept = document.at(80'000);
        }
        EXPECT_EQ(kept.dump(), "{\"lane\": \"snare\", \"name\": \"first 80000\", \"at\": [80000, 4]}");
    }
}

// One array of millions of small numbers (the reader's stack becomes the
// array) and one of many small objects, each read back exactly.
TEST(JsonLarge, HugeArrays)
{
    std::string numbers = "[";
    for (int i = 0; i < 500'000; ++i)
        numbers += std::to_string(i % 10) + ", ";
    numbers += "-1]";
    const Json read = parseJson(numbers);
    ASSERT_EQ(read.size(), 500'001u);
    EXPECT_EQ(read.at(std::size_t{123'457}).asInt(), 7);
    EXPECT_EQ(read.at(std::size_t{500'000}).asInt(), -1);
    EXPECT_EQ(read.dump(), numbers);

    // The same array at the end of an object and inside another array.
    const Json nested = parseJson("{\"a\": [1, 2], \"b\": [[" + numbers + "]]}");
    EXPECT_EQ(nested.at("b").at(std::size_t{0}).at(std::size_t{0}), read);
    EXPECT_EQ(nested.at("a").dump(), "[1, 2]");

    std::string objects = "[";
    for (int i = 0; i < 30'000; ++i)
        objects += "{\"lane\": \"kick\", \"step\": " + std::to_string(i % 64)
                   + ", \"vel\": " + std::to_string(1 + i % 127) + ", \"offset\": 0.0125, \"name\": \"edit "
                   + std::to_string(i) + "\"}, ";
    objects += "{}]";
    const Json edits = parseJson(objects);
    ASSERT_EQ(edits.size(), 30'001u);
    EXPECT_EQ(edits.at(std::size_t{29'999}).at("name").asString(), "edit 29999");
    EXPECT_EQ(edits.dump(), objects);
}

// A large text's elements wait in room kept from one reading to the next
// until it fills, then in a vector: the elements of every array still open
// move with them, readings on two threads at once each read their own text
// back, and a text refused midway lets go of everything that waited.
TEST(JsonLarge, ElementsOfOpenArraysOutlastTheMoveOutOfTheKeptRoom)
{
    // More elements than the kept room holds (262,144), strings among them.
    std::string many;
    for (int i = 0; i < 300'000; ++i)
        many += (i % 3 == 0 ? "\"s" + std::to_string(i % 1000) + "\"" : std::to_string(i % 10)) + ", ";
    many += "0";
    const std::vector<std::string> texts = {
        "[1, \"two\", [" + many + "], [3]]",
        "{\"a\": [\"x\", {\"b\": [" + many + "]}, 4], \"c\": [5]}",
        "[[[" + many + "], 6], 7]",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(parseJson(text).dump(), text);

    std::vector<std::string> readBack(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < readBack.size(); ++t)
        threads.emplace_back([&texts, &readBack, t] { readBack[t] = parseJson(texts[t % 2]).dump(); });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < readBack.size(); ++t)
        EXPECT_TRUE(readBack[t] == texts[t % 2]) << "thread " << t;

    EXPECT_EQ(refusalOf("[\"open\", [" + many + ", ]]"), "invalid JSON: bad number");
    EXPECT_EQ(refusalOf("[[\"open\", " + many + "]"), "invalid JSON: expected ',' or ']'");
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The address space this process has mapped, in bytes.
std::size_t mappedBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// How reading `text` ends in a child process whose address space may grow by
// `more` bytes at most: "read" when it reads and `check` passes, else the
// reason (std::bad_alloc where the limit refused the memory).
std::string readWithinMore(const std::string& text, std::size_t more, const std::function<bool(const Json&)>& check)
{
    const pid_t child = fork();
    if (child == 0)
    {
        int code = 3;
        try
        {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = mappedBytes() + more;
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(4);
            const Json read = parseJson(text);
            code = check(read) ? 0 : 2;
        }
        catch (const std::bad_alloc&)
        {
            code = 1;
        }
        catch (...)
        {
            code = 3;
        }
        _exit(code);
    }
    if (child < 0)
        return "no child process";
    int status = 0;
    waitpid(child, &status, 0);
    const char* const outcomes[] = {"read", "std::bad_alloc", "read wrong", "another error", "no limit set"};
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 4)
        return "ended by signal or unknown code";
    return outcomes[WEXITSTATUS(status)];
}
#endif

// The elements of the arrays being read wait in room that grows with what it
// holds. The fault this guards against: room for all the elements the rest of
// the text could hold was reserved at once when a long array filled the first
// room, eight times the rest of the text in address space (7 GB for a state of
// 881 MiB), so that a host with a limit on its virtual memory was refused a
// text that fitted. A long array followed by many more bytes of few elements
// is read where the address space may grow by twice the text and 48 MiB.
TEST(JsonLarge, ALongArrayEarlyInATextTakesRoomForWhatItHoldsOnly)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a checked build maps terabytes of shadow memory: no limit on address space fits it";
#elif !defined(__linux__)
    GTEST_SKIP() << "reads the mapped size from /proc";
#else
    // More elements than the first room holds (262,144), then 24 MiB of text.
    std::string numbers;
    for (int i = 0; i < 300'000; ++i)
        numbers += std::to_string(i % 10) + ",";
    numbers += "0";
    const std::size_t tail = std::size_t{24} << 20;
    const std::string longName(4000, 'n');
    std::string sections;
    for (std::size_t i = 0; sections.size() < tail; ++i)
        sections += (i > 0 ? ", {\"name\": \"" : "{\"name\": \"") + std::to_string(i) + longName + "\"}";
    struct Case
    {
        const char* name;
        std::string text;
        std::function<bool(const Json&)> check;
    };
    const std::vector<Case> cases = {
        {"a long string after it", "[[" + numbers + "], \"" + std::string(tail, 's') + "\"]",
         [tail](const Json& read) {
             return read.size() == 2 && read.at(std::size_t{0}).size() == 300'001
                    && read.at(std::size_t{0}).at(std::size_t{299'999}).asInt() == 9
                    && read.at(std::size_t{1}).size() == tail;
         }},
        {"sections of long names after it, as in a song",
         "{\"events\": [" + numbers + "], \"sections\": [" + sections + "]}",
         [&longName](const Json& read) {
             const Json& list = read.at("sections");
             return read.at("events").size() == 300'001 && list.size() > 6000
                    && list.at(list.size() - 1).at("name").asString() == std::to_string(list.size() - 1) + longName;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWithinMore(c.text, 2 * c.text.size() + (std::size_t{48} << 20), c.check), "read");
    }
#endif
}

// In large texts too a repeated key keeps its first place and its last value,
// in small objects and in ones with an index of keys, also when the value it
// replaces is one the text repeats elsewhere.
TEST(JsonLarge, RepeatedKeysInLargeObjects)
{
    const std::string song = frozenSong(4, 300, 1).dump();
    std::string text = "{\"song\": " + song + ", \"copy\": " + song;
    for (int i = 0; i < 5000; ++i)
        text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
    text += ", \"song\": 7, \"k4000\": \"four thousand\", \"k2\": " + song + ", \"filler\": \""
            + std::string(1 << 20, 'x') + "\"}";
    const Json read = parseJson(text);
    ASSERT_EQ(read.size(), 5003u);
    EXPECT_EQ(read.asObject()[0].first, "song");
    EXPECT_EQ(read.at("song").asInt(), 7);
    EXPECT_EQ(read.asObject()[4002].first, "k4000");
    EXPECT_EQ(read.at("k4000").asString(), "four thousand");
    EXPECT_EQ(read.at("k2").dump(), song);
    EXPECT_EQ(read.at("copy").dump(), song);
    EXPECT_EQ(read.at("filler").size(), std::size_t{1} << 20);
}

// A large text is refused for the same reasons and with the same words as a
// small one, wherever the fault lies, and the nesting limit holds in it.
TEST(JsonLarge, ErrorsAndDepthInLargeTexts)
{
    const std::string large = stateText(4);
    const std::string body = large.substr(0, large.size() - 1); // without the closing brace
    const std::vector<std::pair<std::string, std::string>> cases = {
        {large + " x", "invalid JSON: trailing characters"},
        {body, "invalid JSON: expected ',' or '}'"},
        {body + ", \"tail\": [1, 2,]}", "invalid JSON: bad number"},
        {body + ", \"tail\": \"open}", "invalid JSON: unterminated string"},
        {body + ", \"tail\": 1e999}", "invalid JSON: bad float"},
        {body + ", \"tail\": " + std::string(201, '[') + "0" + std::string(201, ']') + "}",
         "invalid JSON: nested too deeply"},
    };
    for (const auto& [text, reason] : cases)
        EXPECT_EQ(refusalOf(text), reason);
    // 200 containers deep (the tail's 199 below the state's own) is accepted.
    EXPECT_NO_THROW(parseJson(body + ", \"tail\": " + std::string(199, '[') + "0" + std::string(199, ']') + "}"));
}

} // namespace
