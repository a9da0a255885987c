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

} // namespace
