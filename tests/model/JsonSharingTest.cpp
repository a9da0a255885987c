// Values that share a block must still behave as deep copies of each other,
// also once a reference or pointer into one of them has been handed out: an
// edit through it after a copy was taken must show in the value it came from
// only, never in the copy, and the other way round.
#include "model/Json.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using rv::Json;
using rv::parseJson;

const std::string original = R"({"k": [1, 2], "m": {"x": 1}, "list": [{"a": 1}, [3]]})";

struct Escape
{
    const char* name;
    // Takes a reference into `value`, then lets `copy` be made, then edits
    // through the reference.
    std::function<void(Json& value, const std::function<void()>& copy)> run;
    // The value's text after the edit.
    const char* edited;
};

const std::vector<Escape>& escapes()
{
    static const std::vector<Escape> all = {
        {"asArray",
         [](Json& value, const auto& copy) {
             Json::Array& elements = value.at("k").asArray();
             copy();
             elements.push_back(Json(3));
         },
         R"({"k": [1, 2, 3], "m": {"x": 1}, "list": [{"a": 1}, [3]]})"},
        {"asObject",
         [](Json& value, const auto& copy) {
             Json::Object& members = value.asObject();
             copy();
             members.emplace_back("new", Json(true));
         },
         R"({"k": [1, 2], "m": {"x": 1}, "list": [{"a": 1}, [3]], "new": true})"},
        {"at(key)",
         [](Json& value, const auto& copy) {
             Json& member = value.at("k");
             copy();
             member = Json(7);
         },
         R"({"k": 7, "m": {"x": 1}, "list": [{"a": 1}, [3]]})"},
        {"find",
         [](Json& value, const auto& copy) {
             Json* member = value.find("m");
             copy();
             member->set("x", Json(2));
         },
         R"({"k": [1, 2], "m": {"x": 2}, "list": [{"a": 1}, [3]]})"},
        {"operator[]",
         [](Json& value, const auto& copy) {
             Json& member = value["k"];
             copy();
             member.push(Json(9));
         },
         R"({"k": [1, 2, 9], "m": {"x": 1}, "list": [{"a": 1}, [3]]})"},
        {"at(index)",
         [](Json& value, const auto& copy) {
             Json& element = value.at("list").at(std::size_t{1});
             copy();
             element = Json("was an array");
         },
         R"({"k": [1, 2], "m": {"x": 1}, "list": [{"a": 1}, "was an array"]})"},
        {"reference two levels down",
         [](Json& value, const auto& copy) {
             Json& inner = value.at("list").at(std::size_t{0}).at("a");
             copy();
             inner = Json(5);
         },
         R"({"k": [1, 2], "m": {"x": 1}, "list": [{"a": 5}, [3]]})"},
        {"reference into a copy's shared child",
         [](Json& value, const auto& copy) {
             // The child is shared with an earlier copy before the reference is taken.
             const Json earlier = value;
             Json::Object& members = value.at("m").asObject();
             copy();
             members[0].second = Json(4);
             EXPECT_EQ(earlier.dump(), original);
         },
         R"({"k": [1, 2], "m": {"x": 4}, "list": [{"a": 1}, [3]]})"},
    };
    return all;
}

// A copy made while a reference into the value is out keeps the value as it
// was, and the edit through the reference shows in the value.
TEST(JsonSharing, CopiesStayApartFromEditsThroughEscapedReferences)
{
    for (const Escape& escape : escapes())
    {
        for (const bool parsed : {true, false})
        {
            SCOPED_TRACE(std::string(escape.name) + (parsed ? ", parsed" : ", built"));
            // A parsed value and one built by the value's own operations.
            Json value = parsed ? parseJson(original) : Json();
            if (!parsed)
            {
                value.set("k", Json(Json::Array{Json(1), Json(2)}));
                value["m"].set("x", Json(1));
                Json first = Json::object();
                first.set("a", Json(1));
                value.set("list", Json(Json::Array{std::move(first), Json(Json::Array{Json(3)})}));
                ASSERT_EQ(value.dump(), original);
            }
            Json copied, assigned, fromCopy;
            escape.run(value, [&] {
                copied = value;
                assigned = Json();
                assigned = value;
                Json again(copied);
                fromCopy = again;
            });
            EXPECT_EQ(value.dump(), escape.edited);
            EXPECT_EQ(copied.dump(), original);
            EXPECT_EQ(assigned.dump(), original);
            EXPECT_EQ(fromCopy.dump(), original);

            // A copy taken after the edit is a copy of the edited value, and
            // later edits through the copy leave the value alone.
            Json later = value;
            later.set("k", Json("later"));
            EXPECT_EQ(value.dump(), escape.edited);
        }
    }
}

// Copies of a value stay apart when the reference came from the copy's side:
// the value keeps its text while the copy is edited through a reference.
TEST(JsonSharing, EditsThroughACopysReferenceLeaveTheOriginal)
{
    const Json value = parseJson(original);
    Json copy = value;
    Json::Array& elements = copy.at("k").asArray();
    Json second = copy;
    elements.clear();
    Json* member = copy.find("m");
    Json third = copy;
    member->asObject().clear();

    EXPECT_EQ(value.dump(), original);
    EXPECT_EQ(second.dump(), original);
    EXPECT_EQ(third.dump(), R"({"k": [], "m": {"x": 1}, "list": [{"a": 1}, [3]]})");
    EXPECT_EQ(copy.dump(), R"({"k": [], "m": {}, "list": [{"a": 1}, [3]]})");
}

// A large text's repeats share one block: a reference taken into one of them
// changes that one only, also when a copy of its document is taken between.
TEST(JsonSharing, EscapedReferencesIntoRepeatsOfALargeText)
{
    std::string song = "{\"sections\": [";
    for (int i = 0; i < 200; ++i)
        song += std::string(i > 0 ? ", " : "")
                + "{\"name\": \"part\", \"bars\": 4, \"notes\": [1, 2, 3, 4, 5, 6, 7, 8]}";
    song += "]}";
    std::string text = "{\"project\": " + song + ", \"takes\": [";
    for (int i = 0; i < 100; ++i)
        text += std::string(i > 0 ? ", " : "") + "{\"project\": " + song + "}";
    text += "]}";
    ASSERT_GT(text.size(), std::size_t{1} << 20);

    Json state = parseJson(text);
    const Json before = parseJson(text);
    // The takes' songs are the project's block.
    const Json& read = state;
    ASSERT_EQ(&read.at("project").asObject(), &read.at("takes").at(std::size_t{5}).at("project").asObject());

    Json::Array& notes =
        state.at("takes").at(std::size_t{5}).at("project").at("sections").at(std::size_t{3}).at("notes").asArray();
    const Json copy = state;
    notes.push_back(Json(9));
    notes[0] = Json(0);

    EXPECT_EQ(copy, before);
    EXPECT_EQ(state.at("project"), before.at("project"));
    EXPECT_EQ(state.at("takes").at(std::size_t{4}), before.at("takes").at(std::size_t{4}));
    EXPECT_EQ(state.at("takes").at(std::size_t{5}).at("project").at("sections").at(std::size_t{3}).at("notes").dump(),
              "[0, 2, 3, 4, 5, 6, 7, 8, 9]");
    EXPECT_EQ(state.at("takes").at(std::size_t{5}).at("project").at("sections").at(std::size_t{2}),
              before.at("project").at("sections").at(std::size_t{2}));
}

// A value whose blocks have handed out references is read by other threads
// that copy it and change their copies: none sees another's change, and the
// value stays as it was.
TEST(JsonSharing, ThreadsCopyAValueWithEscapedReferences)
{
    Json value = parseJson(original);
    // References taken at every level, then let go: the blocks stay marked.
    value.at("list").at(std::size_t{0}).at("a") = Json(1);
    value.find("m")->asObject();
    value["k"].asArray();
    const Json& shared = value;
    const std::string text = shared.dump();

    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&shared, &results, t] {
            for (int round = 0; round < 200; ++round)
            {
                Json mine = shared;
                mine.at("list").at(std::size_t{0}).at("a") = Json(t);
                mine["k"].asArray().push_back(Json(round));
                Json again = mine;
                again.at("m").set("x", Json(-t));
                results[static_cast<std::size_t>(t)] = mine.dump() + again.at("m").dump();
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[static_cast<std::size_t>(t)], R"({"k": [1, 2, 199], "m": {"x": 1}, "list": [{"a": )"
                                                            + std::to_string(t) + R"(}, [3]]}{"x": )"
                                                            + std::to_string(-t) + "}");
    EXPECT_EQ(shared.dump(), text);
}

} // namespace
