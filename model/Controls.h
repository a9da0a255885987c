#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rv {

class Json;

// The user's control values as (name, value) pairs in insertion order. The
// operations below never add a second pair for a name that is present; should
// a list hold a name twice anyway, lookups take the first pair.
using Controls = std::vector<std::pair<std::string, double>>;

// The eight control keys, in the order the session stores and shows them.
inline const std::vector<std::string> controlKeys{
    "density", "syncopation", "ghosts", "swing", "humanize", "intensity", "variation", "movement",
};

// The built-in defaults, below a style's defaults and the user's values.
inline const Controls controlDefaults{
    {"density", 0.5},  {"syncopation", 0.5}, {"ghosts", 0.5},    {"swing", 0.0},
    {"humanize", 0.5}, {"intensity", 0.5},   {"variation", 0.4}, {"movement", 0.5},
};

// One control moved by the Complexity macro, and the span it is moved across.
struct ComplexityRange
{
    std::string name;
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const ComplexityRange&) const = default;
};

// Swing, humanize and intensity are not moved by Complexity.
inline const std::vector<ComplexityRange> complexityRanges{
    {"density", 0.0, 0.9},   {"syncopation", 0.0, 0.85}, {"ghosts", 0.0, 0.9},
    {"variation", 0.0, 0.8}, {"movement", 0.0, 0.85},
};

// The value of the first pair named name; throws std::out_of_range
// "missing parameter <name>".
double controlValue(const Controls& controls, const std::string& name);

// Replaces the first pair named name, or appends (name, value).
void setControl(Controls& controls, const std::string& name, double value);

// setControl for every pair of source, in source order.
void overrideControls(Controls& target, const Controls& source);

// The number members of a JSON object, in member order; every other member is
// skipped and a non-object gives an empty list. Never throws.
Controls readControls(const Json& value);

// A JSON object with one double member per pair (a repeated name keeps the
// later value at the place of the first).
Json writeControls(const Controls& controls);

// The Complexity macro at x (0..1): the five controls of complexityRanges, in
// that order, moved from their range's low end (x = 0) through the base value
// (x = 0.5) to the top of the range (x = 1). Throws as controlValue does.
Controls applyComplexity(const Controls& base, double x);

// The velocity factor of an intensity: 0.7 at 0, 1.0 at 0.5, 1.3 at 1.
double intensityFactor(double intensity);

} // namespace rv
