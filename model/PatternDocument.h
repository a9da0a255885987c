#pragma once

#include "model/Json.h"
#include "model/Pattern.h"

namespace rv {

// The JSON object of one pattern: {"time_signature": [N, D],
// "steps_per_quarter": S, "lanes": {name: {"vel": [...], ...}}}, each lane a set
// of parallel arrays with one element per step ("vel" 0 marks an empty step).
//
// Reads a normalised pattern. Shape errors are JsonError (a value that is not
// an object: "JSON value is not an object"); a time_signature of fewer than two
// elements std::out_of_range "invalid vector subscript"; meter, hit and lane
// length errors std::invalid_argument with the model's texts.
Pattern readPattern(const Json& document);

// The object readPattern reads back as an equal pattern (offsets at 4 decimals).
// A lane carries "offset", "repeat", "chance", "every" with "on", and "levels"
// only when one of its hits needs them.
Json writePattern(const Pattern& pattern);

} // namespace rv
