#include "model/Controls.h"
#include "model/Json.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::expectThrow;
using rv::Controls;

// Guards the order of the built-in tables, which the session and the main view show as is.
TEST(ControlsTables, DefaultsFollowTheKeyOrder)
{
    ASSERT_EQ(rv::controlDefaults.size(), rv::controlKeys.size());
    for (std::size_t i = 0; i < rv::controlKeys.size(); ++i)
        EXPECT_EQ(rv::controlDefaults[i].first, rv::controlKeys[i]);
    EXPECT_EQ(rv::controlValue(rv::controlDefaults, "swing"), 0.0);
    EXPECT_EQ(rv::controlValue(rv::controlDefaults, "variation"), 0.4);
    std::vector<std::string> moved;
    for (const auto& range : rv::complexityRanges)
        moved.push_back(range.name);
    EXPECT_EQ(moved, (std::vector<std::string>{"density", "syncopation", "ghosts", "variation", "movement"}));
}

// Guards lookups against a second pair of the same name and against a silent default for a missing one.
TEST(ControlsLookup, FirstPairWinsAndMissingNameThrows)
{
    const Controls controls{{"density", 0.2}, {"density", 0.9}};
    EXPECT_EQ(rv::controlValue(controls, "density"), 0.2);
    expectThrow<std::out_of_range>([&] { rv::controlValue(controls, "ghosts"); }, "missing parameter ghosts");
}

// Guards that setting replaces in place (first pair only) and appends new names in source order.
TEST(ControlsLookup, SetAndOverrideKeepOrder)
{
    Controls target{{"swing", 0.1}, {"density", 0.2}, {"swing", 0.3}};
    rv::setControl(target, "swing", 0.5);
    EXPECT_EQ(target, (Controls{{"swing", 0.5}, {"density", 0.2}, {"swing", 0.3}}));

    rv::overrideControls(target, Controls{{"foo", 1.0}, {"density", 0.7}, {"bar", 2.0}});
    EXPECT_EQ(target, (Controls{{"swing", 0.5}, {"density", 0.7}, {"swing", 0.3}, {"foo", 1.0}, {"bar", 2.0}}));
}

// Guards the lenient reader: only numbers are taken, anything else is skipped, never an exception.
TEST(ControlsJson, ReadTakesNumbersOnly)
{
    struct Case
    {
        const char* text;
        Controls expected;
    };
    const std::vector<Case> cases{
        {R"({"density": 0.7, "muted": true, "name": "x", "swing": 1, "n": null, "a": [1], "o": {"x": 1}})",
         {{"density", 0.7}, {"swing", 1.0}}},
        {R"([0.5, 1])", {}},
        {R"(0.5)", {}},
        {R"("density")", {}},
        {R"(null)", {}},
        {R"({"density": 0.2, "density": 0.4})", {{"density", 0.4}}},
        {R"({"b": -3, "a": 2.5})", {{"b", -3.0}, {"a", 2.5}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rv::readControls(rv::parseJson(c.text)), c.expected) << c.text;
}

// Guards the writer's number form (always a double) and its handling of a repeated name.
TEST(ControlsJson, WriteUsesDoublesAndOneMemberPerName)
{
    struct Case
    {
        Controls controls;
        const char* dump;
    };
    const std::vector<Case> cases{
        {{}, "{}"},
        {{{"swing", 1.0}}, R"({"swing": 1.0})"},
        {{{"density", 0.25}, {"swing", 0.0}}, R"({"density": 0.25, "swing": 0.0})"},
        {{{"a", 0.1}, {"b", 0.2}, {"a", 0.3}}, R"({"a": 0.3, "b": 0.2})"},
    };
    for (const auto& c : cases)
    {
        const rv::Json written = rv::writeControls(c.controls);
        EXPECT_EQ(written.dump(), c.dump);
        EXPECT_EQ(written.kind(), rv::Json::Kind::Object);
    }
    const Controls all = rv::controlDefaults;
    EXPECT_EQ(rv::readControls(rv::parseJson(rv::writeControls(all).dump())), all);
}

// Guards the Complexity macro's two halves and that a base above the range top is never pulled down.
TEST(ControlsComplexity, MovesThroughLowBaseAndTop)
{
    struct Case
    {
        double density;
        double x;
        double expected;
    };
    const std::vector<Case> cases{
        {0.5, 0.0, 0.0}, {0.5, 0.25, 0.25}, {0.5, 0.5, 0.5},    {0.5, 0.75, 0.7},
        {0.5, 1.0, 0.9}, {0.95, 1.0, 0.95}, {0.95, 0.75, 0.95}, {0.2, 1.0, 0.9},
    };
    for (const auto& c : cases)
    {
        Controls base = rv::controlDefaults;
        rv::setControl(base, "density", c.density);
        const Controls result = rv::applyComplexity(base, c.x);
        ASSERT_EQ(result.size(), 5u);
        EXPECT_EQ(result[0].first, "density");
        EXPECT_DOUBLE_EQ(result[0].second, c.expected) << c.density << " at " << c.x;
    }
    const Controls result = rv::applyComplexity(rv::controlDefaults, 1.0);
    EXPECT_EQ(
        result,
        (Controls{{"density", 0.9}, {"syncopation", 0.85}, {"ghosts", 0.9}, {"variation", 0.8}, {"movement", 0.85}}));
    EXPECT_EQ(rv::applyComplexity(rv::controlDefaults, 0.5),
              (Controls{{"density", 0.5}, {"syncopation", 0.5}, {"ghosts", 0.5}, {"variation", 0.4}, {"movement", 0.5}}));
}

// Guards that a base lacking a moved control fails instead of inventing a value.
TEST(ControlsComplexity, MissingBaseControlThrows)
{
    Controls base{{"density", 0.5}, {"syncopation", 0.5}, {"variation", 0.4}, {"movement", 0.5}};
    expectThrow<std::out_of_range>([&] { rv::applyComplexity(base, 0.3); }, "missing parameter ghosts");
}

// Guards the velocity factor at its anchor points (0.5 must be exactly 1 so a neutral intensity changes nothing).
TEST(ControlsIntensity, FactorAnchors)
{
    EXPECT_EQ(rv::intensityFactor(0.5), 1.0);
    EXPECT_DOUBLE_EQ(rv::intensityFactor(0.0), 0.7);
    EXPECT_DOUBLE_EQ(rv::intensityFactor(1.0), 1.3);
}

} // namespace
