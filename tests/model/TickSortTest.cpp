/*
 * Checks rv::sortByTick against std::stable_sort using the same order over many shapes of input.
 * sortByTick gets a tick getter and a key less-than, and must keep input order among items equal
 * in both. ids make any other order fail. All random cases come from one mt19937 seeded with 7, so
 * they are reproducible, and each draw depends on the draws made before it.
 */
#include "model/TickSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

// The order by tick and then key; `id` tells equal items apart, so a result
// that reorders them fails.
struct Item
{
    int tick = 0;
    int key = 0;
    int id = 0;

    bool operator==(const Item&) const = default;
};

// Ticks are drawn from [lowest, highest] and keys from [0, keys), so keys must be at least 1; each
// id is the item's input position.
std::vector<Item> randomItems(std::mt19937& random, int count, int lowest, int highest, int keys)
{
    std::uniform_int_distribution<int> tick(lowest, highest);
    std::uniform_int_distribution<int> key(0, keys - 1);
    std::vector<Item> items;
    for (int i = 0; i < count; ++i)
        items.push_back({tick(random), key(random), i});
    return items;
}

std::vector<Item> sortedAsStableSort(std::vector<Item> items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.tick != b.tick ? a.tick < b.tick : a.key < b.key; });
    return items;
}

TEST(TickSort, SortsAsAStableSortDoes)
{
    std::mt19937 random(7);
    const auto sortedRun = [&](int count, int lowest, int highest) {
        return sortedAsStableSort(randomItems(random, count, lowest, highest, 3));
    };
    // The second run's ids are shifted by count so they stay unique after the runs are joined.
    const auto twoRuns = [&](int count) {
        auto items = sortedRun(count, 0, 500);
        auto second = sortedRun(count, 0, 500);
        for (Item& item : second)
            item.id += count;
        items.insert(items.end(), second.begin(), second.end());
        return items;
    };
    const struct
    {
        const char* name;
        std::vector<Item> items;
    } cases[] = {
        {"empty", {}},
        {"one", {{5, 1, 0}}},
        {"spread with ties", randomItems(random, 3000, 0, 20000, 4)},
        {"crowded: many items per tick", randomItems(random, 3000, 0, 40, 3)},
        {"one tick", randomItems(random, 500, 9, 9, 5)},
        {"all equal", std::vector<Item>(50, Item{3, 3, 0})},
        {"negative ticks", randomItems(random, 1000, -5000, 5000, 3)},
        {"the whole int range", randomItems(random, 1000, INT_MIN, INT_MAX, 2)},
        {"sorted", sortedRun(1000, 0, 3000)},
        {"two sorted runs", twoRuns(700)},
        {"sorted by tick alone",
         [&] {
             // Keys are reassigned after sorting, so the items stay ordered by tick but not by key
             // within a tick.
             auto items = sortedRun(1000, 0, 300);
             for (Item& item : items)
                 item.key = (item.id * 7) % 3;
             return items;
         }()},
        {"backwards",
         [&] {
             auto items = sortedRun(1000, 0, 3000);
             std::reverse(items.begin(), items.end());
             return items;
         }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Item> items = c.items;
        // The items are sorted in place and then compared with the reference sort of the untouched
        // input.
        rv::sortByTick(
            items, [](const Item& item) { return item.tick; },
            [](const Item& a, const Item& b) { return a.key < b.key; });
        EXPECT_EQ(items, sortedAsStableSort(c.items));
    }
}

} // namespace
