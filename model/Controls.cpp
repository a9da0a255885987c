/*
 * Looks up, sets, reads and writes the named control values, and derives two things from them: the
 * Complexity macro's moved controls and an intensity's velocity factor. Setting and overriding go
 * through setEntry and setEach.
 */
#include "model/Controls.h"

#include "model/Json.h"
#include "model/KeyedEntries.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rv {

double controlValue(const Controls& controls, const std::string& name)
{
    // A linear scan that returns at the first match, so a name listed twice yields its first
    // value.
    for (const auto& [key, value] : controls)
        if (key == name)
            return value;
    throw std::out_of_range("missing parameter " + name);
}

void setControl(Controls& controls, const std::string& name, double value)
{
    setEntry(controls, name, value);
}

void overrideControls(Controls& target, const Controls& source)
{
    setEach(target, source, [](double value) { return value; });
}

Controls readControls(const Json& value)
{
    Controls controls;
    if (value.kind() != Json::Kind::Object)
        return controls;
    // Reserves for every member even though members that are not numbers are dropped below.
    controls.reserve(value.size());
    for (const auto& [key, member] : value.asObject())
        if (member.kind() == Json::Kind::Integer || member.kind() == Json::Kind::Double)
            controls.emplace_back(key, member.asDouble());
    return controls;
}

Json writeControls(const Controls& controls)
{
    Json::Object members;
    setEach(members, controls, [](double value) { return Json(value); });
    return Json(std::move(members));
}

Controls applyComplexity(const Controls& base, double x)
{
    Controls result;
    result.reserve(complexityRanges.size());
    for (const auto& range : complexityRanges)
    {
        // A base missing any range name throws here, and the partly built result is discarded.
        const double v = controlValue(base, range.name);
        // Each step on its own line: the operation order is part of the result.
        double moved;
        // Worked example for density (lo 0, hi 0.9, base 0.5): at x = 0.25 the steps give 0.125,
        // then 0.25, then 0.25. At x = 0.5 this branch gives back exactly v.
        if (x <= 0.5)
        {
            moved = (v - range.lo) * x;
            moved = moved * 2.0;
            moved = moved + range.lo;
        }
        else
        {
            // Taking the larger of v and hi keeps a base above the range's top from being pulled
            // down. With v = 0.95 and hi 0.9, top is 0.95 and moved stays 0.95 for every x above
            // 0.5.
            const double top = std::max(v, range.hi);
            moved = (top - v) * (x - 0.5);
            moved = moved * 2.0;
            moved = moved + v;
        }
        result.emplace_back(range.name, moved);
    }
    return result;
}

double intensityFactor(double intensity)
{
    // Not clamped, so an intensity of 2 gives 1.9 and -1 gives 0.1.
    const double scaled = intensity * 0.6;
    return scaled + 0.7;
}

} // namespace rv
