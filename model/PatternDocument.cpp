#include "model/PatternDocument.h"

#include "model/DocumentLimits.h"
#include "model/KeyedEntries.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {
namespace {

// Element `index` of an optional column, or the column's default when it is absent.
std::int64_t intAt(const Json* array, std::size_t index, std::int64_t fallback)
{
    return array == nullptr ? fallback : array->at(index).asInt();
}

double doubleAt(const Json* array, std::size_t index, double fallback)
{
    return array == nullptr ? fallback : array->at(index).asDouble();
}

Lane readLane(const std::string& name, const Json& lane)
{
    const Json& vel = lane.at("vel");
    vel.asArray(); // "vel" must be an array even where its size would do
    const Json* offset = lane.find("offset");
    const Json* repeat = lane.find("repeat");
    const Json* chance = lane.find("chance");
    const Json* every = lane.find("every");
    const Json* on = lane.find("on");
    const Json* levels = lane.find("levels");

    // The shortest array decides the lane's length; the pattern then insists
    // that it equals the bar's step count.
    std::size_t count = vel.size();
    for (const Json* optional : {offset, repeat, chance, every, on, levels})
        if (optional != nullptr)
            count = std::min(count, optional->size());

    LaneSteps::List steps(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::int64_t velocity = vel.at(i).asInt();
        // Levels are read for every step, empty ones too, so a malformed
        // element is an error wherever it sits.
        std::vector<std::int64_t> strokeLevels;
        if (levels != nullptr)
            for (const auto& level : levels->at(i).asArray())
                strokeLevels.push_back(level.asInt());
        if (velocity < 1)
            continue;
        // One statement per column: function arguments have no fixed order of
        // evaluation, and the column read first decides which error a damaged
        // lane reports. The offset is kept as written: a document may carry any value.
        const double hitOffset = doubleAt(offset, i, 0.0);
        const std::int64_t hitRepeat = intAt(repeat, i, 1);
        const double hitChance = doubleAt(chance, i, 1.0);
        const std::int64_t hitEvery = intAt(every, i, 1);
        const std::int64_t hitOn = intAt(on, i, 1);
        steps[i] = checkedHit(velocity, hitOffset, hitRepeat, hitChance, hitEvery, hitOn, strokeLevels);
    }
    return Lane{name, std::move(steps)};
}

} // namespace

Pattern readPattern(const Json& document)
{
    // Anything but an object is not a pattern; reading it as an empty bar
    // would pass a damaged document off as a blank one.
    document.asObject();
    const Json* ts = document.find("time_signature");
    const Json fourFour(Json::Array{Json(4), Json(4)});
    if (ts == nullptr)
        ts = &fourFour;
    const Json* spq = document.find("steps_per_quarter");
    const std::int64_t stepsPerQuarter = spq == nullptr ? 4 : spq->asInt();
    const std::int64_t numerator = ts->at(std::size_t{0}).asInt();
    const std::int64_t denominator = ts->at(std::size_t{1}).asInt();
    const TimeSignature meter = checkedMeter(numerator, denominator, stepsPerQuarter);
    limits::requireMeterWithinLimits("pattern", numerator, denominator, stepsPerQuarter);

    std::vector<Lane> lanes;
    if (const Json* lanesJson = document.find("lanes"))
    {
        const Json::Object& members = lanesJson->asObject();
        limits::requireLanes("pattern", members.size());
        for (const auto& [name, lane] : members)
        {
            limits::requireLaneNameWithinLimits("pattern", name);
            lanes.push_back(readLane(name, lane));
        }
    }
    return Pattern(meter, std::move(lanes));
}

Json writePattern(const Pattern& pattern)
{
    Json::Object laneMembers;
    KeyedEntries lanes(laneMembers, pattern.lanes.size());
    for (const auto& lane : pattern.lanes)
    {
        bool offsets = false, repeats = false, chances = false, cycles = false, levels = false;
        for (const auto& step : lane.steps)
            if (step)
            {
                offsets = offsets || step->offset != 0.0;
                repeats = repeats || step->repeat != 1;
                chances = chances || step->chance != 1.0;
                cycles = cycles || step->every != 1;
                levels = levels || !step->levels.empty();
            }

        // Empty steps get the element that reads back as "no change".
        auto column = [&](auto element) {
            Json::Array values;
            values.reserve(lane.steps.size());
            for (const auto& step : lane.steps)
                values.push_back(element(step));
            return Json(std::move(values));
        };
        Json object = Json::object();
        object.set("vel", column([](const auto& step) { return Json(step ? step->velocity : 0); }));
        if (offsets)
            object.set("offset", column([](const auto& step) { return Json(step ? roundTo(step->offset, 4) : 0.0); }));
        if (repeats)
            object.set("repeat", column([](const auto& step) { return Json(step ? step->repeat : 1); }));
        if (chances)
            object.set("chance", column([](const auto& step) { return Json(step ? step->chance : 1.0); }));
        if (cycles)
        {
            object.set("every", column([](const auto& step) { return Json(step ? step->every : 1); }));
            object.set("on", column([](const auto& step) { return Json(step ? step->on : 1); }));
        }
        if (levels)
            object.set("levels", column([](const auto& step) {
                           Json::Array values;
                           if (step)
                               for (int level : step->levels)
                                   values.emplace_back(level);
                           return Json(std::move(values));
                       }));
        lanes.set(lane.name, std::move(object));
    }

    Json document = Json::object();
    document.set("time_signature", Json(Json::Array{Json(pattern.meter.numerator), Json(pattern.meter.denominator)}));
    document.set("steps_per_quarter", Json(pattern.meter.stepsPerQuarter));
    document.set("lanes", Json(std::move(laneMembers)));
    return document;
}

} // namespace rv
