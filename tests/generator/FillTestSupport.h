#pragma once

#include "generator/Random.h"
#include "model/Pattern.h"

#include <string>

namespace rv::test {

// The number of 32-bit outputs that lead from `before` to `after`; -1 when
// `after` is not reached within `limit` outputs.
inline int outputsBetween(Pcg32 before, const Pcg32& after, int limit = 200000)
{
    for (int count = 0; count <= limit; ++count)
    {
        if (before == after)
            return count;
        before.next();
    }
    return -1;
}

// A plain note: chance 1, every bar, one stroke unless said.
inline Hit note(int velocity, int strokes = 1)
{
    return Hit(velocity, 0.0, strokes);
}

// Every lane hit on every step: whatever a fill leaves standing shows.
inline Pattern busyBar(const TimeSignature& meter)
{
    std::vector<Lane> lanes;
    for (const auto& lane : laneKeys)
        lanes.push_back(Lane{lane,
                             std::vector<std::optional<Hit>>(static_cast<std::size_t>(meter.stepsPerBar()), note(90))});
    return Pattern(meter, std::move(lanes));
}

// Steps of a lane that hold a hit, as "0,4,6".
inline std::string stepsOf(const Pattern& pattern, const std::string& lane)
{
    std::string text;
    const auto steps = pattern.laneSteps(lane);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i])
        {
            if (!text.empty())
                text += ',';
            text += std::to_string(i);
        }
    return text;
}

} // namespace rv::test
