#include "model/Controls.h"

#include "model/Json.h"

#include <algorithm>
#include <stdexcept>

namespace rv {

namespace {

Controls::iterator findControl(Controls& controls, const std::string& name)
{
    return std::find_if(controls.begin(), controls.end(), [&](const auto& pair) { return pair.first == name; });
}

} // namespace

double controlValue(const Controls& controls, const std::string& name)
{
    for (const auto& [key, value] : controls)
        if (key == name)
            return value;
    throw std::out_of_range("missing parameter " + name);
}

void setControl(Controls& controls, const std::string& name, double value)
{
    if (auto found = findControl(controls, name); found != controls.end())
        found->second = value;
    else
        controls.emplace_back(name, value);
}

void overrideControls(Controls& target, const Controls& source)
{
    for (const auto& [name, value] : source)
        setControl(target, name, value);
}

Controls readControls(const Json& value)
{
    Controls controls;
    if (value.kind() != Json::Kind::Object)
        return controls;
    for (const auto& [key, member] : value.asObject())
        if (member.kind() == Json::Kind::Integer || member.kind() == Json::Kind::Double)
            controls.emplace_back(key, member.asDouble());
    return controls;
}

Json writeControls(const Controls& controls)
{
    Json object = Json::object();
    for (const auto& [name, value] : controls)
        object.set(name, Json(value));
    return object;
}

Controls applyComplexity(const Controls& base, double x)
{
    Controls result;
    result.reserve(complexityRanges.size());
    for (const auto& range : complexityRanges)
    {
        const double v = controlValue(base, range.name);
        // Each step on its own line: the operation order is part of the result.
        double moved;
        if (x <= 0.5)
        {
            moved = (v - range.lo) * x;
            moved = moved * 2.0;
            moved = moved + range.lo;
        }
        else
        {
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
    const double scaled = intensity * 0.6;
    return scaled + 0.7;
}

} // namespace rv
