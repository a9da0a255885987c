#include "generator/FillResult.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rv {

std::string fillKey(const Pattern& pattern, int firstStep, const std::string& type)
{
    // Lane keys sort bytewise here, not in lane order, so the key does not
    // depend on the pattern's lane order. The lanes are ranked by name once
    // and the notes sorted as (rank, step); lanes of one name share a rank.
    std::vector<const std::string*> names;
    for (const auto& lane : pattern.lanes)
        names.push_back(&lane.name);
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string* a, const std::string* b) { return *a == *b; }),
                names.end());
    std::vector<std::pair<std::size_t, int>> notes;
    for (const auto& lane : pattern.lanes)
    {
        const auto rank = static_cast<std::size_t>(std::lower_bound(names.begin(), names.end(), &lane.name,
                                                                    [](const std::string* a, const std::string* b) {
                                                                        return *a < *b;
                                                                    })
                                                   - names.begin());
        for (int step = std::max(firstStep, 0); step < static_cast<int>(lane.steps.size()); ++step)
            if (lane.steps[static_cast<std::size_t>(step)])
                notes.emplace_back(rank, step);
    }
    std::sort(notes.begin(), notes.end());

    std::string key = type + "|" + pattern.meter.toString() + "|";
    for (const auto& [rank, step] : notes)
    {
        key += *names[rank];
        key += ':';
        key += std::to_string(step);
        key += ';';
    }
    return key;
}

} // namespace rv
