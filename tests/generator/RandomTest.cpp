#include "generator/Random.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rv::test::expectThrow;
using rv::Pcg32;

std::vector<std::uint32_t> take(Pcg32 stream, int count)
{
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(stream.next());
    return out;
}

// Guards against any deviation from the published PCG32 generator (seeding, output
// permutation or state step), which would change every song ever rendered.
TEST(RandomTest, ReproducesReferencePcg32Sequence)
{
    const std::vector<std::uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    EXPECT_EQ(take(Pcg32::withSequence(42u, 54u), 6), expected);
}

// Guards the label hash: FNV-1a 64 of the labels joined with "/", numbers in
// plain decimal, so that a stream is named by its text and nothing else.
TEST(RandomTest, LabelHashIsFnv1aOfTheJoinedText)
{
    struct Case
    {
        const char* what;
        std::uint64_t actual;
        std::uint64_t expected;
    };
    const std::vector<Case> cases = {
        {"no labels hash to the offset basis", rv::hashLabels({}), 0xcbf29ce484222325ULL},
        {"a", rv::hashLabels({"a"}), 0xaf63dc4c8601ec8cULL},
        {"foobar", rv::hashLabels({"foobar"}), 0x85944171f73967e8ULL},
        {"lane, kick", rv::hashLabels({"lane", "kick"}), 0x1d1b6fbba964db0eULL},
        {"lane/kick in one label", rv::hashLabels({"lane/kick"}), 0x1d1b6fbba964db0eULL},
        {"play, kick", rv::hashLabels({"play", "kick"}), 0x3dbd6b908f3c47b2ULL},
        {"slashes placed differently", rv::hashLabels({"a/b", "c"}), rv::hashLabels({"a", "b/c"})},
        {"numbers in decimal", rv::hashLabels({"bar", "verse", 3}), rv::hashLabels({"bar/verse/3"})},
        {"negative number", rv::hashLabels({std::int64_t{-12}}), rv::hashLabels({"-12"})},
        {"unsigned number", rv::hashLabels({std::size_t{18}}), rv::hashLabels({"18"})},
        {"std::string labels", rv::hashLabels(std::vector<std::string>{"lane", "kick"}), 0x1d1b6fbba964db0eULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Guards that streams are named by seed and labels alone: equal names give equal
// numbers, any other name gives an unrelated sequence.
TEST(RandomTest, LabelledStreamsAreIndependentAndReproducible)
{
    struct Case
    {
        const char* what;
        Pcg32 stream;
        std::vector<std::uint32_t> firstOutputs; // empty: only compared with the others
    };
    const std::vector<Case> cases = {
        {"seed 7 lane/kick", Pcg32(7u, {"lane", "kick"}), {0x0ca01703u, 0x9ad0ad08u, 0xd671c02cu}},
        {"seed -1 bar/verse/3",
         Pcg32(static_cast<std::uint64_t>(std::int64_t{-1}), {"bar", "verse", 3}),
         {0xc48a5f45u, 0x76e2912du, 0x3334067eu}},
        {"seed 7 play/kick", Pcg32(7u, {"play", "kick"}), {}},
        {"seed 8 lane/kick", Pcg32(8u, {"lane", "kick"}), {}},
        {"seed 7 lane/snare", Pcg32(7u, {"lane", "snare"}), {}},
        {"seed 1 chance", Pcg32(1u, {"chance"}), {}},
        {"seed 2 chance", Pcg32(2u, {"chance"}), {}},
        {"seed 7 no labels", Pcg32(7u, {}), {}},
    };
    for (const auto& c : cases)
    {
        if (!c.firstOutputs.empty())
        {
            EXPECT_EQ(take(c.stream, 3), c.firstOutputs) << c.what;
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const auto a = take(cases[i].stream, 8);
        for (std::size_t j = i + 1; j < cases.size(); ++j)
        {
            const auto b = take(cases[j].stream, 8);
            int equalPositions = 0;
            for (std::size_t k = 0; k < a.size(); ++k)
                equalPositions += a[k] == b[k] ? 1 : 0;
            EXPECT_EQ(equalPositions, 0) << cases[i].what << " vs " << cases[j].what;
        }
    }
    EXPECT_EQ(take(Pcg32(7u, {"lane", "kick"}), 8), take(Pcg32(7u, {"lane/kick"}), 8));
    EXPECT_EQ(Pcg32(-5, {"x"}), Pcg32(static_cast<std::uint64_t>(std::int64_t{-5}), {"x"}));
}

// Guards the integer draw: one output whatever the range, nothing drawn on an
// empty range, and no division by zero when the width wraps to 2^64.
TEST(RandomTest, UniformIntUsesOneOutputAndHandlesEdgeRanges)
{
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        std::int64_t a;
        std::int64_t b;
    };
    const std::vector<Case> cases = {
        {3, 3}, {0, 9}, {-5, 5}, {lowest, highest}, {lowest, lowest + 2}, {highest - 1, highest}};
    for (const auto& c : cases)
    {
        Pcg32 stream(11u, {"int"});
        Pcg32 reference = stream;
        const std::uint64_t output = reference.next();
        const std::uint64_t width = static_cast<std::uint64_t>(c.b) - static_cast<std::uint64_t>(c.a) + 1u;
        const std::uint64_t offset = width == 0 ? output : output % width;
        const auto expected = static_cast<std::int64_t>(static_cast<std::uint64_t>(c.a) + offset);
        const std::int64_t value = stream.uniformInt(c.a, c.b);
        EXPECT_EQ(value, expected) << c.a << ".." << c.b;
        EXPECT_GE(value, c.a);
        EXPECT_LE(value, c.b);
        EXPECT_EQ(stream, reference) << "exactly one output for " << c.a << ".." << c.b;
    }

    Pcg32 stream(11u, {"int"});
    const Pcg32 before = stream;
    expectThrow<std::invalid_argument>([&] { stream.uniformInt(5, 4); }, "empty range");
    EXPECT_EQ(stream, before);
}

// Guards the weighted pick: the zero-total fallback, zero weights never chosen,
// and the empty list refused without drawing.
TEST(RandomTest, WeightedIndexFollowsWeightsAndFallbacks)
{
    struct Case
    {
        const char* what;
        std::vector<double> weights;
        int expected; // -1: output mod n
    };
    const std::vector<Case> cases = {
        {"all zero", {0.0, 0.0}, -1},
        {"zero total from signs", {1.0, -1.0}, -1},
        {"only the last has weight", {0.0, 1.0}, 1},
        {"only the first has weight", {2.5, 0.0, 0.0}, 0},
        {"single", {0.3}, 0},
        // The total is compensated (1, not the plain sum 0), so this is no zero
        // total; the running sum stays plain, 1e16 at once.
        {"compensated total", {1e16, 1.0, -1e16}, 0},
        // Compensated total 1, but the plain running sum never rises above 0:
        // no index qualifies and the last one is taken.
        {"running sum below every threshold", {-1e16, 1.0, 1e16}, 2},
    };
    for (const auto& c : cases)
    {
        for (std::uint64_t seed = 0; seed < 50; ++seed)
        {
            Pcg32 stream(seed, {"weights"});
            Pcg32 reference = stream;
            const std::uint32_t output = reference.next();
            const std::size_t index = stream.weightedIndex(c.weights);
            const std::size_t expected = c.expected < 0 ? output % c.weights.size()
                                                        : static_cast<std::size_t>(c.expected);
            EXPECT_EQ(index, expected) << c.what << " seed " << seed;
            EXPECT_EQ(stream, reference) << c.what;
        }
    }

    // Proportions: threshold u * total against a running sum.
    for (std::uint64_t seed = 0; seed < 50; ++seed)
    {
        Pcg32 stream(seed, {"proportion"});
        Pcg32 reference = stream;
        const double threshold = reference.uniform() * 4.0;
        const std::size_t expected = threshold < 1.0 ? 0 : threshold < 4.0 ? 1 : 2;
        EXPECT_EQ(stream.weightedIndex({1.0, 3.0, 0.0}), expected);
    }

    Pcg32 stream(3u, {"weights"});
    const Pcg32 before = stream;
    EXPECT_THROW(stream.weightedIndex(std::vector<double>{}), std::invalid_argument);
    EXPECT_EQ(stream, before);
}

// Guards the draw counts and exact values that the motif generator's order of
// draws relies on.
TEST(RandomTest, GaussianChanceAndUniformConsumeFixedOutputs)
{
    Pcg32 stream(99u, {"g"});
    Pcg32 reference = stream;
    double sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += reference.uniform();
    EXPECT_EQ(stream.gaussian(0.0, 1.0), sum - 6.0);
    EXPECT_EQ(stream, reference);

    // (sum - 6) * sd + mean, in that order: not sum * sd - 6 * sd + mean.
    Pcg32 scaled = reference;
    double scaledSum = 0.0;
    for (int i = 0; i < 12; ++i)
        scaledSum += scaled.uniform();
    const double deviation = (scaledSum - 6.0) * 0.3;
    EXPECT_EQ(stream.gaussian(3.3, 0.3), deviation + 3.3);
    EXPECT_EQ(stream, scaled);
    reference = stream;

    EXPECT_EQ(stream.gaussian(3.25, 0.0), 3.25);
    for (int i = 0; i < 12; ++i)
        reference.next();
    EXPECT_EQ(stream, reference);

    for (int i = 0; i < 200; ++i)
    {
        reference = stream;
        const std::uint32_t output = reference.next();
        Pcg32 copy = stream;
        EXPECT_EQ(copy.uniform(), static_cast<double>(output) / 4294967296.0);
        EXPECT_FALSE(stream.chance(0.0));
        EXPECT_EQ(stream, reference);
        EXPECT_TRUE(stream.chance(1.0));
        EXPECT_LT(Pcg32(stream).uniform(), 1.0);
    }
}

} // namespace
