// A lane's steps are held as its hits and their places, shared between copies
// until one is changed: every copy must still behave as a list of its own.
#include "model/Pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace {

using List = rv::LaneSteps::List;

rv::Hit loud(int velocity)
{
    return rv::Hit(velocity, 0.1, 2, 0.5, 2, 1, {60});
}

// Guards: a change to one copy reaching another (a bar's fill written into
// its section's groove), and a list that reads back other than it was made.
TEST(LaneSteps, CopiesReadAsListsOfTheirOwn)
{
    const List made{std::nullopt, loud(90), std::nullopt, rv::Hit(40)};
    const rv::LaneSteps original(made);
    EXPECT_EQ(original.size(), 4u);
    EXPECT_EQ(original.list(), made);
    EXPECT_TRUE(original == made);
    EXPECT_EQ(std::count_if(original.begin(), original.end(), [](const auto& step) { return step.has_value(); }), 2);
    EXPECT_EQ(*(original.begin() + 1), loud(90));
    EXPECT_EQ(original.end() - original.begin(), 4);

    rv::LaneSteps changed = original;
    EXPECT_TRUE(changed == original);
    changed.set(0, rv::Hit(100));
    changed.set(1, std::nullopt);
    changed.set(3, loud(70));
    EXPECT_EQ(original.list(), made);
    EXPECT_EQ(changed.list(), (List{rv::Hit(100), std::nullopt, std::nullopt, loud(70)}));
    EXPECT_FALSE(changed == original);

    rv::LaneSteps scaled = changed;
    scaled.changeHits([](rv::Hit& hit) { hit.velocity /= 2; });
    EXPECT_EQ(scaled.list(), (List{rv::Hit(50), std::nullopt, std::nullopt, loud(35)}));
    EXPECT_EQ(changed.list(), (List{rv::Hit(100), std::nullopt, std::nullopt, loud(70)}));

    // Equal steps are equal however they came about.
    rv::LaneSteps again = rv::LaneSteps::empty(4);
    again.set(3, loud(70));
    again.set(0, rv::Hit(100));
    EXPECT_TRUE(again == changed);
    EXPECT_FALSE(rv::LaneSteps::empty(3) == rv::LaneSteps::empty(4));
    EXPECT_EQ(rv::LaneSteps().size(), 0u);
    EXPECT_TRUE(rv::LaneSteps() == List{});
}

// Guards: a lane written and emptied again and again (a drag over a cell)
// growing without bound or losing a hit when it tidies up.
TEST(LaneSteps, RandomWritesMatchAPlainList)
{
    std::mt19937 random(20261215);
    for (int run = 0; run < 20; ++run)
    {
        const auto count = static_cast<std::size_t>(1 + random() % 70);
        List plain(count);
        rv::LaneSteps held = rv::LaneSteps::empty(count);
        rv::LaneSteps kept = held;
        List keptPlain = plain;
        for (int write = 0; write < 400; ++write)
        {
            const std::size_t step = random() % count;
            std::optional<rv::Hit> hit;
            if (random() % 3 != 0)
                hit = rv::Hit(static_cast<int>(1 + random() % 127));
            plain[step] = hit;
            held.set(step, hit);
            if (write % 97 == 0)
            {
                kept = held;
                keptPlain = plain;
            }
        }
        EXPECT_EQ(held.list(), plain);
        EXPECT_EQ(kept.list(), keptPlain);
    }
}

// Steps held apart are told equal by their hash and compare, whatever way
// they were written; copies that share what they hold say so by their
// identity, until one of them changes.
TEST(LaneSteps, EqualStepsHashAlikeAndCopiesShareTheirIdentity)
{
    const List plain{std::nullopt, rv::Hit(100), std::nullopt, loud(90)};
    rv::LaneSteps written = rv::LaneSteps::empty(4);
    written.set(3, rv::Hit(20));
    written.set(0, rv::Hit(50));
    written.set(3, loud(90));
    written.set(1, rv::Hit(100));
    written.set(0, std::nullopt);
    const rv::LaneSteps made(plain);
    EXPECT_TRUE(written == made);
    EXPECT_EQ(written.hash(), made.hash());
    EXPECT_NE(written.identity(), made.identity());

    // A zero offset and a negative zero compare equal, so they hash alike.
    rv::Hit negativeZero(100);
    negativeZero.offset = -0.0;
    EXPECT_EQ(rv::LaneSteps({std::nullopt, negativeZero, std::nullopt, loud(90)}).hash(), made.hash());

    struct Case
    {
        const char* name;
        List steps;
    };
    const std::vector<Case> others{
        {"a hit one step later", {std::nullopt, std::nullopt, rv::Hit(100), loud(90)}},
        {"another velocity", {std::nullopt, rv::Hit(101), std::nullopt, loud(90)}},
        {"another level", {std::nullopt, rv::Hit(100), std::nullopt, rv::Hit(90, 0.1, 2, 0.5, 2, 1, {61})}},
        {"one step more", {std::nullopt, rv::Hit(100), std::nullopt, loud(90), std::nullopt}},
    };
    for (const Case& c : others)
        EXPECT_NE(rv::LaneSteps(c.steps).hash(), made.hash()) << c.name;

    rv::LaneSteps copy = made;
    EXPECT_EQ(copy.identity(), made.identity());
    copy.set(0, rv::Hit(1));
    EXPECT_NE(copy.identity(), made.identity());
    EXPECT_EQ(made.list(), plain);
}

} // namespace
