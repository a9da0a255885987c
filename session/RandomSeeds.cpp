/*
 * randomSeed and randomIndex share one generator: the seeded one that seedRandomSeeds installs,
 * else JUCE's system generator; an empty seed drops the seeded one.
 */
#include "session/RandomSeeds.h"

#include <juce_core/juce_core.h>

namespace rv {

namespace {
std::optional<juce::Random> seededRandom;
} // namespace

std::int64_t randomSeed()
{
    auto& random = seededRandom ? *seededRandom : juce::Random::getSystemRandom();
    // nextInt(999999) gives 0..999998, so the +1 yields 1..999999.
    return static_cast<std::int64_t>(random.nextInt(999999)) + 1;
}

int randomIndex(int count)
{
    auto& random = seededRandom ? *seededRandom : juce::Random::getSystemRandom();
    return random.nextInt(count);
}

void seedRandomSeeds(std::optional<std::int64_t> seed)
{
    if (seed)
        seededRandom.emplace(*seed);
    else
        seededRandom.reset();
}

} // namespace rv
