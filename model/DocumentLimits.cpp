#include "model/DocumentLimits.h"

#include <stdexcept>

namespace rv::limits {

std::string aboveLargest(const std::string& owner, const std::string& member, std::int64_t value, std::int64_t largest)
{
    return owner + ": " + member + " " + std::to_string(value) + " is above the largest, " + std::to_string(largest);
}

void requireAtMost(const std::string& owner, const std::string& member, std::int64_t value, std::int64_t largest)
{
    if (value > largest)
        throw std::invalid_argument(aboveLargest(owner, member, value, largest));
}

void requireMeterWithinLimits(const std::string& owner, std::int64_t numerator, std::int64_t denominator,
                              std::int64_t stepsPerQuarter)
{
    requireAtMost(owner, "steps_per_quarter", stepsPerQuarter, maxStepsPerQuarter);
    if (numerator > maxBeatsPerBar)
    {
        const std::string beat = "/" + std::to_string(denominator);
        throw std::invalid_argument(owner + ": time_signature " + std::to_string(numerator) + beat
                                    + " is above the largest, " + std::to_string(maxBeatsPerBar) + beat);
    }
}

void requireNameWithinLimits(const std::string& owner, const std::string& member, const std::string& name)
{
    requireAtMost(owner, member + " length", static_cast<std::int64_t>(name.size()),
                  static_cast<std::int64_t>(maxNameBytes));
}

void requireLaneNameWithinLimits(const std::string& owner, const std::string& name)
{
    requireAtMost(owner, "lane name length", static_cast<std::int64_t>(name.size()),
                  static_cast<std::int64_t>(maxLaneNameBytes));
}

} // namespace rv::limits
