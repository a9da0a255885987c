// Pattern::withHits, the one-copy form of a chain of withHit calls that fills
// use for whole bars: it must give exactly the chain's pattern.
#include "model/Pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

rv::Pattern chained(rv::Pattern pattern, const std::vector<rv::CellWrite>& writes)
{
    for (const auto& write : writes)
        pattern = pattern.withHit(write.lane, write.step, write.hit);
    return pattern;
}

std::vector<std::optional<rv::Hit>> stepsWith(int count, std::initializer_list<std::pair<int, int>> hits)
{
    std::vector<std::optional<rv::Hit>> steps(static_cast<std::size_t>(count));
    for (const auto& [step, velocity] : hits)
        steps[static_cast<std::size_t>(step)] = rv::Hit(velocity);
    return steps;
}

// Guards: random runs of sets and clears (steps wrapping both ways, lanes
// emptied and written again, unknown lanes added) give the chain's pattern.
TEST(PatternWrites, ManyWritesGiveWhatOneAfterTheOtherGives)
{
    const rv::TimeSignature meter(7, 8, 4);
    const std::vector<std::string> lanes{"kick", "snare", "hat_closed", "zz_extra", "aa_extra"};
    std::mt19937 random(38);
    for (int run = 0; run < 200; ++run)
    {
        rv::Pattern start(meter);
        std::vector<rv::CellWrite> writes;
        const int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i)
        {
            rv::CellWrite write;
            write.lane = lanes[std::uniform_int_distribution<std::size_t>(0, lanes.size() - 1)(random)];
            write.step = std::uniform_int_distribution<int>(-16, 30)(random);
            if (std::uniform_int_distribution<int>(0, 2)(random) != 0)
                write.hit = rv::Hit(std::uniform_int_distribution<int>(1, 127)(random));
            writes.push_back(write);
        }
        if (run % 2 == 1)
            start = chained(start, writes);
        ASSERT_EQ(start.withHits(writes), chained(start, writes)) << "run " << run;
    }
}

// Guards: lanes of one name are all given the written steps, all dropped once
// emptied, and one comes back with a later write; other names keep theirs.
TEST(PatternWrites, LanesOfOneNameFollowTheChain)
{
    const rv::TimeSignature meter(4, 4, 1);
    const rv::Pattern doubled(meter, {{"kick", stepsWith(4, {{0, 100}})},
                                      {"kick", stepsWith(4, {{2, 90}})},
                                      {"snare", stepsWith(4, {{1, 80}})},
                                      {"snare", stepsWith(4, {{3, 70}})}});
    const std::vector<std::vector<rv::CellWrite>> runs{
        {{"kick", 1, rv::Hit(60)}},
        {{"kick", 0, std::nullopt}},
        {{"kick", 0, std::nullopt}, {"kick", 3, rv::Hit(50)}},
        {{"kick", 1, rv::Hit(60)}, {"kick", 0, std::nullopt}, {"kick", 1, std::nullopt}, {"kick", 2, rv::Hit(40)}},
    };
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(doubled.withHits(runs[i]), chained(doubled, runs[i])) << "run " << i;
}

} // namespace
