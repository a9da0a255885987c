#include "generator/FillResult.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rv {

std::string fillKey(const Pattern& pattern, int firstStep, const std::string& type)
{
    std::vector<std::pair<std::string, int>> notes;
    for (const auto& lane : pattern.lanes)
        for (int step = std::max(firstStep, 0); step < static_cast<int>(lane.steps.size()); ++step)
            if (lane.steps[static_cast<std::size_t>(step)])
                notes.emplace_back(lane.name, step);
    // Lane keys sort bytewise here, not in lane order, so the key does not
    // depend on the pattern's lane order.
    std::stable_sort(notes.begin(), notes.end());

    std::string key = type + "|" + pattern.meter.toString() + "|";
    for (const auto& [lane, step] : notes)
        key += lane + ":" + std::to_string(step) + ";";
    return key;
}

} // namespace rv
