#pragma once

#include "model/Song.h"

#include <string>
#include <vector>

namespace songviews {

// 256 bars in 16 sections of 16 bars, alternating verse and chorus, each with
// its own seeds, phrase fills and an end fill, as a long arrangement would have.
inline std::vector<rv::Section> longSongSections()
{
    const std::vector<std::string> fills{"small", "medium", "large", "build", "stop", "drop"};
    std::vector<rv::Section> sections;
    for (int i = 0; i < 16; ++i)
    {
        rv::Section section;
        section.name = (i % 2 == 0 ? "verse " : "chorus ") + std::to_string(i / 2 + 1);
        section.bars = 16;
        section.energy = i % 2 == 0 ? 0.45 : 0.85;
        section.fill = fills[static_cast<std::size_t>(i) % fills.size()];
        section.fillEvery = 4;
        section.variationSeed = 1000 + i;
        sections.push_back(section);
    }
    return sections;
}

} // namespace songviews
