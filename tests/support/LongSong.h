#pragma once

#include "model/Song.h"

#include <string>
#include <vector>

namespace songviews {

// 256 bars (by default) in sections of 16 bars, alternating verse and chorus,
// each with its own seeds, phrase fills and an end fill, as a long arrangement
// would have.
inline std::vector<rv::Section> longSongSections(int sectionCount = 16)
{
    const std::vector<std::string> fills{"small", "medium", "large", "build", "stop", "drop"};
    std::vector<rv::Section> sections;
    for (int i = 0; i < sectionCount; ++i)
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

// 2,048 bars (and the closing one): the 256-bar arrangement eight times over,
// each round with names and seeds of its own.
inline std::vector<rv::Section> sections2048()
{
    std::vector<rv::Section> sections;
    for (int round = 0; round < 8; ++round)
        for (auto section : longSongSections())
        {
            section.name += " / " + std::to_string(round + 1);
            section.variationSeed = section.variationSeed.value_or(0) + round * 100;
            sections.push_back(section);
        }
    return sections;
}

// A long but real arrangement: 300 sections, 2,000 bars in all (200 sections
// of 7 bars and 100 of 6), the roles taking turns, each section with its own
// seeds, phrase fills and an end fill. Played at 16 steps per quarter it is
// the largest song a user is expected to bring.
inline std::vector<rv::Section> longRealSongSections()
{
    const std::vector<std::string> roles{"intro", "verse", "chorus", "bridge", "breakdown", "outro"};
    const std::vector<std::string> fills{"none", "small", "medium", "large", "build", "stop", "drop"};
    std::vector<rv::Section> sections;
    for (int i = 0; i < 300; ++i)
    {
        rv::Section section;
        section.name = roles[static_cast<std::size_t>(i) % roles.size()] + " " + std::to_string(i / 6 + 1);
        section.bars = i % 3 == 2 ? 6 : 7;
        section.energy = 0.3 + 0.1 * (i % 6);
        section.fill = fills[static_cast<std::size_t>(i) % fills.size()];
        section.fillEvery = i % 2 == 0 ? 4 : 0;
        section.variationSeed = 5000 + i;
        section.fillSeed = 7000 + i;
        section.motif = i % 3;
        sections.push_back(section);
    }
    return sections;
}

} // namespace songviews
