#pragma once

#include "model/Controls.h"
#include "model/Json.h"
#include "model/TimeSignature.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rv {

class Library;

// One conditional cycle hit of a lane: plays on bar `on` of every `every` bars.
struct CycleSpec
{
    int step = 0;      // 0 .. N - 1
    int every = 2;     // 2 .. 8
    int on = 1;        // 1 .. every
    double prob = 0.0; // base probability, scaled by Movement

    bool operator==(const CycleSpec&) const = default;
    // By (step, every, on, prob).
    bool operator<(const CycleSpec& other) const;
};

// How one lane of a style is drawn for a bar of N steps. Every per-step list
// holds N values or is empty, meaning "none" (or "1 everywhere" for the chances).
struct LaneSpec
{
    std::vector<double> prob; // hit probability per step, 0 .. 1
    double velMean = 100.0;
    double velSd = 8.0;
    double jitter = 0.02;          // timing spread in steps
    std::vector<double> accent;    // velocity offset per step, any sign
    std::vector<double> ghostProb; // ghost-note probability per step
    double ghostVelMean = 35.0;
    double ghostVelSd = 6.0;
    std::vector<std::vector<int>> ties; // groups of steps sharing one hit draw
    std::vector<double> playChance;     // base chance of a hit; empty = 1
    std::vector<double> ghostChance;    // base chance of a ghost note; empty = 1
    std::vector<double> playRatchet;    // base ratchet probability; empty = 0
    std::vector<int> strokes{2};        // ratchet stroke counts to pick from, 2 .. 4
    std::vector<CycleSpec> cycles;      // sorted, at most one per step
    std::vector<double> push;           // fixed timing shift per step, within +-0.45

    // Steps of one ties group share a key: ~(index of the first group holding
    // the step), so -1, -2, ...; any other step is its own key.
    int tieKey(int step) const;
    // The first cycle on that step, or null.
    const CycleSpec* cycleAt(int step) const;

    bool operator==(const LaneSpec&) const = default;
};

// Lane specs in the order of the style document's "lanes" object.
using LaneSpecs = std::vector<std::pair<std::string, LaneSpec>>;

// A style document as the generator reads it.
struct Style
{
    std::string name;
    TimeSignature meter; // what `lanes` are written for
    LaneSpecs lanes;
    double bpmLow = 90.0;
    double bpmHigh = 140.0;
    std::string description;
    Controls defaults;                                     // after parsing: the eight control keys first
    Json energy;                                           // after parsing: energyDefaults() merged with the document's
    Json fill;                                             // after parsing: fillDefaults() merged with the document's
    std::vector<std::pair<std::string, LaneSpecs>> meters; // "N/D" -> lanes written for that meter
    std::string label;
    std::string category;
    std::vector<std::pair<std::string, double>> variations; // variation/character weights, >= 0

    // The lanes for a target meter: an explicit "meters" entry for its N/D, the
    // style's own lanes when the meter is the style's, else the lanes moved
    // through the pattern step map (repeated target steps get no hit of their
    // own). Throws std::invalid_argument for a matching entry of the wrong length.
    LaneSpecs lanesFor(const TimeSignature& target) const;

    bool operator==(const Style&) const = default;
};

// The whole document. Throws on the first fault: JsonError for shape errors,
// std::invalid_argument for the style's own checks, std::out_of_range for short
// "vel", "bpm_range" or "time_signature" arrays.
Style parseStyle(const Json& document);

// The style's meter from "time_signature" and "steps_per_quarter" or "steps_per_bar".
TimeSignature parseMeter(const Json& document);

// One lane object for a bar of n steps.
LaneSpec parseLaneSpec(const std::string& lane, const Json& object, int n);

// A per-step list of values in 0..1 (a number means that value on every step).
// value null: the key is absent, giving an empty list without checks. Throws
// "lane L: <keyText> must have N values within [0, 1]".
std::vector<double> readStepValues(const std::string& lane, const std::string& keyText, const Json* value, int n);

// The value must be an array; each element is read as a double.
std::vector<double> readNumberArray(const Json& value);

// The defaults with each member of value set over them, when value is an object
// (nested objects are replaced whole); else the defaults unchanged.
Json mergeObject(Json defaults, const Json* value);

Json energyDefaults();
Json fillDefaults();

// One spec moved to another meter through a step map (target step -> source step).
LaneSpec remapLaneSpec(const LaneSpec& spec, const std::vector<int>& stepMap);
// One per-step list moved through the step map; repeated target steps take 0
// when zeroRepeated. An empty list stays empty.
std::vector<double> remapStepValues(const std::vector<double>& values, const std::vector<int>& stepMap,
                                    const std::set<int>& repeated, bool zeroRepeated);
// Target steps i >= 1 that take the same source step as step i - 1.
std::set<int> repeatedSteps(const std::vector<int>& stepMap);

// The document "styles"/id of the store, parsed. Throws std::runtime_error
// "unknown style '<id>'" when the store has none; parse errors pass through.
Style loadStyle(const Library& library, const std::string& id);

// The generation settings of the first lane with that key, or null.
const LaneSpec* findLaneSpec(const LaneSpecs& lanes, const std::string& lane);

// The value of the first pair with that name, or null.
const double* lookupValue(const std::vector<std::pair<std::string, double>>& values, const std::string& name);

// The controls in force: the built-in defaults, then the style's defaults, then
// the given controls (when not null), each laid over the last. The eight control
// keys come first in their order; other names follow as they first appeared.
Controls effectiveControls(const Style& style, const Controls* given);

} // namespace rv
