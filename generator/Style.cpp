/*
 * Reads a style document from JSON into a Style: its meter, each lane's step specs, lane sets for
 * other meters, energy and fill settings laid over defaults, control defaults, descriptive fields
 * and variation weights. It also refits lanes to other meters. parseStyle reads the meter first,
 * because its steps per bar fix the length each lane's per-step arrays must have. parseLaneSpec
 * checks every field and throws std::invalid_argument naming the lane. lanesFor serves a meter
 * from its own "meters" entry after checking the step count, or from the style's lanes when the
 * meter matches, and otherwise remaps the lanes through a step map built by Pattern::sourceStep.
 */
#include "generator/Style.h"

#include "model/KeyedEntries.h"
#include "model/Library.h"
#include "model/Pattern.h"
#include "model/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>

namespace rv {

namespace {

// Timing pushes beyond this would move a hit past the middle of its step.
constexpr double pushLimit = 0.45;
// The upper bound of play.strokes; the lower bound is 2.
constexpr std::int64_t maxStrokes = 4;

bool isNumber(const Json& value)
{
    // Integers and doubles both count, so a scalar like 1 is accepted as well as 1.0.
    return value.kind() == Json::Kind::Integer || value.kind() == Json::Kind::Double;
}

bool inUnitRange(double value)
{
    return value >= 0.0 && value <= 1.0; // false for NaN
}

std::string laneMessage(const std::string& lane, const std::string& text)
{
    return "lane " + lane + ": " + text;
}

// An object member of an optional object: null when the parent is absent or is
// not an object (such a parent is ignored with its members).
const Json* memberOf(const Json* parent, const std::string& key)
{
    if (parent == nullptr || parent->kind() != Json::Kind::Object)
        return nullptr;
    // Null also when the member is absent, so callers treat a missing key and a non-object parent
    // alike.
    return parent->find(key);
}

// Tie steps are not checked; one beyond the int range is saturated rather than
// wrapped, so it can never land on a real step of the bar.
std::vector<int> readIntArray(const Json& value)
{
    std::vector<int> out;
    for (const auto& element : value.asArray())
        out.push_back(static_cast<int>(std::clamp<std::int64_t>(element.asInt(), INT_MIN, INT_MAX)));
    return out;
}

LaneSpecs parseLanes(const Json& lanes, int n)
{
    LaneSpecs out;
    // Lanes keep the order in which the JSON object yields its members.
    for (const auto& [key, value] : lanes.asObject())
        out.emplace_back(key, parseLaneSpec(key, value, n));
    return out;
}

std::string meterError(std::int64_t numerator, std::int64_t denominator)
{
    return "invalid time signature " + std::to_string(numerator) + "/" + std::to_string(denominator);
}

// One side of a "meters" key ("7/8"), read as std::stoi reads it; a side that
// is no number is reported with the whole key.
int meterKeyPart(const std::string& text, const std::string& key)
{
    try
    {
        // std::stoi reads a leading number and ignores the rest, so "7x" reads as 7. Both
        // std::invalid_argument and std::out_of_range derive from std::logic_error, so both are
        // caught here.
        return std::stoi(text);
    }
    catch (const std::logic_error&)
    {
        throw std::invalid_argument("meters: invalid time signature " + key);
    }
}

// Integer division rounding toward negative infinity (C++'s / truncates).
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // For -7 / 2: q is -3, the remainder -1 is nonzero and the signs differ, so the result is -4.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

bool CycleSpec::operator<(const CycleSpec& other) const
{
    return std::tie(step, every, on, prob) < std::tie(other.step, other.every, other.on, other.prob);
}

int LaneSpec::tieKey(int step) const
{
    // The first group that holds the step wins. Tied steps share the key ~group (group 0 gives -1,
    // group 1 gives -2), which can never equal a real step's own nonnegative key.
    for (std::size_t group = 0; group < ties.size(); ++group)
    {
        if (std::find(ties[group].begin(), ties[group].end(), step) != ties[group].end())
            return ~static_cast<int>(group);
    }
    return step;
}

const CycleSpec* LaneSpec::cycleAt(int step) const
{
    // Returns the first match; parseLaneSpec refuses two cycles on one step, so a parsed lane has
    // at most one.
    for (const auto& cycle : cycles)
    {
        if (cycle.step == step)
            return &cycle;
    }
    return nullptr;
}

std::vector<double> readNumberArray(const Json& value)
{
    std::vector<double> out;
    const auto& elements = value.asArray();
    out.reserve(elements.size());
    for (const auto& element : elements)
        out.push_back(element.asDouble());
    return out;
}

std::vector<double> readStepValues(const std::string& lane, const std::string& keyText, const Json* value, int n)
{
    if (value == nullptr)
        return {};
    // A scalar is spread over all n steps; an array must have exactly n entries, each in [0, 1].
    std::vector<double> values = isNumber(*value)
                                     ? std::vector<double>(static_cast<std::size_t>(std::max(n, 0)), value->asDouble())
                                     : readNumberArray(*value);
    const bool valid = values.size() == static_cast<std::size_t>(n)
                       && std::all_of(values.begin(), values.end(), inUnitRange);
    if (!valid)
        throw std::invalid_argument(laneMessage(lane,
                                                keyText + " must have " + std::to_string(n) + " values within [0, 1]"));
    return values;
}

LaneSpec parseLaneSpec(const std::string& lane, const Json& object, int n)
{
    // A negative step count is read as zero steps.
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    LaneSpec spec;

    spec.prob = readNumberArray(object.at("prob"));
    if (spec.prob.size() != count)
        throw std::invalid_argument(laneMessage(lane, std::to_string(spec.prob.size()) + " probabilities, expected "
                                                          + std::to_string(n)));
    if (!std::all_of(spec.prob.begin(), spec.prob.end(), inUnitRange))
        throw std::invalid_argument(laneMessage(lane, "probabilities must be within [0, 1]"));

    if (const Json* vel = object.find("vel"))
    {
        // vel is read as [mean, sd]; any further elements are ignored.
        spec.velMean = vel->at(std::size_t{0}).asDouble();
        spec.velSd = vel->at(std::size_t{1}).asDouble();
    }

    if (const Json* accent = object.find("accent"))
    {
        spec.accent = readNumberArray(*accent);
        // An empty accent array is allowed and stays empty; only a non-empty one must match the
        // step count.
        if (!spec.accent.empty() && spec.accent.size() != count)
            throw std::invalid_argument(laneMessage(lane, "accent must have " + std::to_string(n) + " values"));
    }

    const Json* ghost = object.find("ghost");
    // A ghost that is not an object is ignored whole, its chance included, because memberOf also
    // returns null for it.
    if (ghost != nullptr && ghost->kind() == Json::Kind::Object)
    {
        if (const Json* prob = ghost->find("prob"))
            spec.ghostProb = readNumberArray(*prob);
        if (const Json* vel = ghost->find("vel"))
        {
            spec.ghostVelMean = vel->at(std::size_t{0}).asDouble();
            spec.ghostVelSd = vel->at(std::size_t{1}).asDouble();
        }
        if (!spec.ghostProb.empty() && spec.ghostProb.size() != count)
            throw std::invalid_argument(laneMessage(lane, "ghost.prob must have " + std::to_string(n) + " values"));
    }

    // Jitter defaults to 0.02 when absent.
    spec.jitter = object.get("jitter", Json(0.02)).asDouble();

    if (const Json* ties = object.find("ties"))
    {
        for (const auto& group : ties->asArray())
            spec.ties.push_back(readIntArray(group));
    }

    const Json* play = object.find("play");
    // When play is absent or not an object, all three arrays stay empty.
    spec.playChance = readStepValues(lane, "play.chance", memberOf(play, "chance"), n);
    spec.ghostChance = readStepValues(lane, "ghost.chance", memberOf(ghost, "chance"), n);
    spec.playRatchet = readStepValues(lane, "play.ratchet", memberOf(play, "ratchet"), n);

    if (const Json* strokes = memberOf(play, "strokes"))
    {
        std::vector<std::int64_t> values;
        for (const auto& element : strokes->asArray())
            values.push_back(element.asInt());
        // An empty list is refused; [2, 3] passes, while [1] or [5] throws.
        const bool valid = !values.empty() && std::all_of(values.begin(), values.end(), [](std::int64_t s) {
            return s >= 2 && s <= maxStrokes;
        });
        if (!valid)
            throw std::invalid_argument(laneMessage(lane, "play.strokes must be within [2, "
                                                              + std::to_string(maxStrokes) + "]"));
        spec.strokes.assign(values.begin(), values.end());
    }

    if (const Json* cycles = memberOf(play, "cycles"))
    {
        std::vector<bool> cycled(count); // steps that have a cycle, so a long list is checked in linear time
        for (const auto& element : cycles->asArray())
        {
            const std::int64_t step = element.at("step").asInt();
            const std::int64_t every = element.at("every").asInt();
            const std::int64_t on = element.at("on").asInt();
            const double prob = element.at("prob").asDouble();
            // every must lie in 2..8 and on in 1..every. The range check on step comes before step
            // is used as an index into `cycled`.
            const bool valid = step >= 0 && step < n && every >= 2 && every <= 8 && on >= 1 && on <= every
                               && inUnitRange(prob);
            if (!valid)
                throw std::invalid_argument(laneMessage(lane, "invalid cycle on step " + std::to_string(step)));
            if (cycled[static_cast<std::size_t>(step)])
                throw std::invalid_argument(laneMessage(lane, "two cycles on step " + std::to_string(step)));
            cycled[static_cast<std::size_t>(step)] = true;
            spec.cycles.push_back({static_cast<int>(step), static_cast<int>(every), static_cast<int>(on), prob});
        }
        // Ordered by step first, and steps are unique, so this sorts the cycles by step.
        std::stable_sort(spec.cycles.begin(), spec.cycles.end());
    }

    if (const Json* push = object.find("push"))
    {
        // Spread like readStepValues, but bounded by ±0.45 rather than [0, 1]; NaN fails the fabs
        // test and is refused.
        spec.push = isNumber(*push) ? std::vector<double>(count, push->asDouble()) : readNumberArray(*push);
        const bool valid = spec.push.size() == count && std::all_of(spec.push.begin(), spec.push.end(), [](double v) {
                               return std::fabs(v) <= pushLimit;
                           });
        if (!valid)
            throw std::invalid_argument(laneMessage(lane, "push must have " + std::to_string(n) + " values within +-"
                                                              + formatDouble(pushLimit)));
    }
    return spec;
}

TimeSignature parseMeter(const Json& document)
{
    const Json* given = document.find("time_signature");
    // With no time_signature the style is in 4/4.
    const Json fallback = Json(Json::Array{Json(4), Json(4)});
    const Json& ts = given != nullptr ? *given : fallback;
    const std::int64_t numerator = ts.at(std::size_t{0}).asInt();
    const std::int64_t denominator = ts.at(std::size_t{1}).asInt();

    // A zero denominator would divide by zero in the default step count; the
    // meter constructor refuses it anyway, so it gets that message up front.
    if (denominator == 0)
        throw std::invalid_argument(meterError(numerator, denominator));

    // steps_per_quarter wins; steps_per_bar is then ignored.
    if (const Json* stepsPerQuarter = document.find("steps_per_quarter"))
        return checkedMeter(numerator, denominator, stepsPerQuarter->asInt());

    std::int64_t stepsPerBar = 0;
    if (const Json* stepsPerBarValue = document.find("steps_per_bar"))
    {
        stepsPerBar = stepsPerBarValue->asInt();
    }
    else
    {
        // numerator * 16 must not overflow; such a numerator is no meter either.
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 16;
        if (numerator > limit || numerator < -limit)
            throw std::invalid_argument(meterError(numerator, denominator));
        // 7/8 gives 112 / 8 = 14 steps and 3/4 gives 12; the floor matters only for negative
        // numbers.
        stepsPerBar = floorDivide(numerator * 16, denominator);
    }

    // A numerator of 0 makes the quotient infinite or NaN, which is no whole
    // number either; the division is skipped so no division by zero happens.
    const double quarterSteps = static_cast<double>(numerator) * 4.0;
    // Steps per quarter equals denominator × steps per bar / (numerator × 4). For 7/8 with 14
    // steps that is 112 / 28 = 4. For 6/8 with steps_per_bar 10 it is 80 / 24, which is not whole,
    // so it throws.
    const double perQuarter = quarterSteps == 0.0
                                  ? std::numeric_limits<double>::quiet_NaN()
                                  : (static_cast<double>(denominator) * static_cast<double>(stepsPerBar)) / quarterSteps;
    if (!std::isfinite(perQuarter) || perQuarter != std::trunc(perQuarter))
        throw std::invalid_argument("steps_per_bar " + std::to_string(stepsPerBar) + " does not fit "
                                    + std::to_string(numerator) + "/" + std::to_string(denominator));
    // Clamped only so the conversion stays defined; the meter check refuses
    // anything below 1 or beyond the int range with its own messages.
    const double clamped = std::clamp(perQuarter, 0.0, static_cast<double>(INT_MAX) + 1.0);
    return checkedMeter(numerator, denominator, static_cast<std::int64_t>(clamped));
}

Json energyDefaults()
{
    Json energy = Json::object();
    energy.set("low", 0.35);
    energy.set("high", 0.75);
    energy.set("high_cymbal", "ride");
    energy.set("density_swing", 0.6);
    energy.set("intensity_swing", 0.6);
    return energy;
}

Json fillDefaults()
{
    Json fill = Json::object();
    fill.set("voices", Json(Json::Array{"snare", "tom_high", "tom_mid", "tom_low", "kick"}));
    Json figures = Json::object();
    figures.set("snare_roll", 1.0);
    figures.set("tom_run", 1.0);
    figures.set("unison", 0.5);
    figures.set("kick_snare", 0.7);
    figures.set("roll32", 0.5);
    figures.set("triplet", 0.4);
    figures.set("alternate", 0.5);
    figures.set("groups", 0.6);
    figures.set("accents", 0.6);
    figures.set("pickup", 0.6);
    fill.set("figures", std::move(figures));
    fill.set("vel_start", 75);
    fill.set("vel_end", 120);
    return fill;
}

Json mergeObject(Json defaults, const Json* value)
{
    // An absent, non-object or empty value leaves the defaults as they are.
    if (value == nullptr || value->kind() != Json::Kind::Object || value->size() == 0)
        return defaults;
    // A null default becomes an empty object, so the given members have something to be set on.
    if (defaults.kind() == Json::Kind::Null)
        defaults = Json::object();
    setEach(defaults.asObject(), value->asObject(), [](const Json& member) { return member; });
    return defaults;
}

Style parseStyle(const Json& document)
{
    Style style;
    style.meter = parseMeter(document);
    // The base meter's step count sizes every base lane.
    const int n = style.meter.stepsPerBar();

    style.lanes = parseLanes(document.at("lanes"), n);

    if (const Json* meters = document.find("meters"))
    {
        for (const auto& [name, value] : meters->asObject())
        {
            const std::string key = name;
            const auto slash = key.find('/');
            const std::string numeratorText = slash == std::string::npos ? key : key.substr(0, slash);
            // With no slash both sides are the whole key, so the key "4" reads as 4/4.
            const std::string denominatorText = slash == std::string::npos ? key : key.substr(slash + 1);
            const int numerator = meterKeyPart(numeratorText, key);
            const int denominator = meterKeyPart(denominatorText, key);
            // Lanes for other meters use the base steps per quarter, so 7/8 at 4 per quarter has
            // 14 steps.
            const TimeSignature meter(numerator, denominator, style.meter.stepsPerQuarter);
            style.meters.emplace_back(key, parseLanes(value.at("lanes"), meter.stepsPerBar()));
        }
    }

    style.energy = mergeObject(energyDefaults(), document.find("energy"));
    style.fill = mergeObject(fillDefaults(), document.find("fill"));

    // The built-in control defaults come first, then the document's "defaults" over them.
    style.defaults = controlDefaults;
    if (const Json* defaults = document.find("defaults"))
        overrideControls(style.defaults, readControls(*defaults));

    style.name = document.at("name").asString();

    if (const Json* bpm = document.find("bpm_range"))
    {
        style.bpmLow = bpm->at(std::size_t{0}).asDouble();
        style.bpmHigh = bpm->at(std::size_t{1}).asDouble();
    }

    style.description = document.get("description", Json("")).asString();
    // label falls back to name, which is required and read before it.
    style.label = document.get("label", Json(style.name)).asString();
    style.category = document.get("category", Json("")).asString();

    if (const Json* variations = document.find("variations"))
    {
        for (const auto& [key, value] : variations->asObject())
        {
            const double weight = value.asDouble();
            // Written as !(weight >= 0) so that NaN is refused along with negatives.
            if (!(weight >= 0.0))
                throw std::invalid_argument("style " + style.name + ": variation weights must be >= 0");
            style.variations.emplace_back(key, weight);
        }
    }
    return style;
}

std::set<int> repeatedSteps(const std::vector<int>& stepMap)
{
    std::set<int> repeated;
    // A step counts as repeated when it maps to the same source step as the one before it: the map
    // [0,0,1,2,2] gives {1, 4}.
    for (std::size_t i = 1; i < stepMap.size(); ++i)
    {
        if (stepMap[i] == stepMap[i - 1])
            repeated.insert(static_cast<int>(i));
    }
    return repeated;
}

std::vector<double> remapStepValues(const std::vector<double>& values, const std::vector<int>& stepMap,
                                    const std::set<int>& repeated, bool zeroRepeated)
{
    if (values.empty())
        return {};
    std::vector<double> out;
    out.reserve(stepMap.size());
    for (std::size_t i = 0; i < stepMap.size(); ++i)
    {
        const bool zero = zeroRepeated && repeated.count(static_cast<int>(i)) != 0;
        // at() checks the source step against the values' size.
        out.push_back(zero ? 0.0 : values.at(static_cast<std::size_t>(stepMap[i])));
    }
    return out;
}

LaneSpec remapLaneSpec(const LaneSpec& spec, const std::vector<int>& stepMap)
{
    const std::set<int> repeated = repeatedSteps(stepMap);
    LaneSpec out = spec; // the scalar fields and the strokes carry over as they are

    // A target step that repeats the one before never gets a hit, a ghost or a
    // ratchet of its own, so a repeated source step is not played twice.
    out.prob = remapStepValues(spec.prob, stepMap, repeated, true);
    out.ghostProb = remapStepValues(spec.ghostProb, stepMap, repeated, true);
    out.playRatchet = remapStepValues(spec.playRatchet, stepMap, repeated, true);
    // Accents, chances and pushes keep the source value on repeated steps too.
    out.accent = remapStepValues(spec.accent, stepMap, repeated, false);
    out.playChance = remapStepValues(spec.playChance, stepMap, repeated, false);
    out.ghostChance = remapStepValues(spec.ghostChance, stepMap, repeated, false);
    out.push = remapStepValues(spec.push, stepMap, repeated, false);

    out.ties.clear();
    for (const auto& group : spec.ties)
    {
        // A group covers every target step whose source is in the group: the map [0,0,1] with the
        // group {0} gives {0,1}. A group that reaches no target step is dropped.
        std::vector<int> targets;
        for (std::size_t i = 0; i < stepMap.size(); ++i)
        {
            if (std::find(group.begin(), group.end(), stepMap[i]) != group.end())
                targets.push_back(static_cast<int>(i));
        }
        if (!targets.empty())
            out.ties.push_back(std::move(targets));
    }

    out.cycles.clear();
    for (const auto& cycle : spec.cycles)
    {
        for (std::size_t i = 0; i < stepMap.size(); ++i)
        {
            // A cycle is copied to each target step mapping to its source step, except steps that
            // repeat the one before them.
            if (stepMap[i] == cycle.step && repeated.count(static_cast<int>(i)) == 0)
                out.cycles.push_back({static_cast<int>(i), cycle.every, cycle.on, cycle.prob});
        }
    }
    std::stable_sort(out.cycles.begin(), out.cycles.end());
    return out;
}

LaneSpecs Style::lanesFor(const TimeSignature& target) const
{
    // "meters" entries are matched on this exact text, so a key written as "07/8", which parses as
    // 7/8, never matches here.
    const std::string key = std::to_string(target.numerator) + "/" + std::to_string(target.denominator);
    for (const auto& [meterKey, meterLanes] : meters)
    {
        if (meterKey != key)
            continue;
        const auto steps = static_cast<std::size_t>(target.stepsPerBar());
        for (const auto& [lane, spec] : meterLanes)
        {
            // Meter lanes were sized with the base steps per quarter, and the target may have a
            // different one, so the count is checked again.
            if (spec.prob.size() != steps)
                throw std::invalid_argument("style " + name + ", meter " + target.toString() + ", lane " + lane
                                            + ": wrong number of steps");
        }
        return meterLanes;
    }

    if (target == meter)
        return lanes;

    // An empty pattern in the style's meter, used only to ask for source steps.
    const Pattern source(meter);
    const int targetSteps = target.stepsPerBar();
    std::vector<int> stepMap;
    stepMap.reserve(static_cast<std::size_t>(targetSteps));
    for (int i = 0; i < targetSteps; ++i)
        stepMap.push_back(source.sourceStep(target, i));

    LaneSpecs out;
    out.reserve(lanes.size());
    for (const auto& [lane, spec] : lanes)
        out.emplace_back(lane, remapLaneSpec(spec, stepMap));
    return out;
}

Style loadStyle(const Library& library, const std::string& id)
{
    const auto text = library.find("styles", id);
    // An id the library does not know throws std::runtime_error naming it.
    if (!text)
        throw std::runtime_error("unknown style '" + id + "'");
    return parseStyle(parseJson(*text));
}

const LaneSpec* findLaneSpec(const LaneSpecs& lanes, const std::string& lane)
{
    // The first lane with that name wins.
    for (const auto& [key, spec] : lanes)
    {
        if (key == lane)
            return &spec;
    }
    return nullptr;
}

const double* lookupValue(const std::vector<std::pair<std::string, double>>& values, const std::string& name)
{
    for (const auto& [key, value] : values)
    {
        if (key == name)
            return &value;
    }
    return nullptr;
}

Controls effectiveControls(const Style& style, const Controls* given)
{
    // Built-in defaults, then the style's, then the given controls: later layers override earlier
    // ones.
    Controls controls = controlDefaults;
    overrideControls(controls, style.defaults);
    if (given != nullptr)
        overrideControls(controls, *given);
    return controls;
}

} // namespace rv
