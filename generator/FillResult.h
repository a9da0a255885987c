#pragma once

#include "model/Pattern.h"

#include <string>

namespace rv {

// What every fill function returns: the whole bar with the fill in it.
struct FillResult
{
    // The requested type for a figure fill ("small", "medium", "large"), else
    // "build", "drop" or "stop".
    std::string type;
    // Replaces the bar.
    Pattern pattern;
    // First step of the fill: the zone's start for a figure fill, 0 for build
    // and drop, the first step of the break for stop.
    int startStep = 0;
    // fillKey(pattern, startStep, type).
    std::string key;

    bool operator==(const FillResult&) const = default;
};

// The identity of a fill, by which a song avoids playing one fill twice:
// "TYPE|N/D|" followed by "lane:step;" for every hit at or after firstStep,
// ordered by lane key (bytewise), then step. Steps count from the bar's start.
std::string fillKey(const Pattern& pattern, int firstStep, const std::string& type);

} // namespace rv
