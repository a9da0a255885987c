#pragma once

#include <cstdint>
#include <optional>

namespace rv {

// A new seed, 1..999999, from the system's random generator; never 0.
std::int64_t randomSeed();

// A uniform pick 0..count-1 (count > 0) from the same generator as randomSeed.
int randomIndex(int count);

// From now on randomSeed draws from a generator started with this seed (none:
// the system's generator again), so that a run can be repeated. JUCE's system
// generator itself cannot be seeded. Message thread only.
void seedRandomSeeds(std::optional<std::int64_t> seed);

} // namespace rv
