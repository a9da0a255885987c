#include "model/TimeSignature.h"

#include <climits>
#include <stdexcept>

namespace rv {
namespace {

std::string meterText(std::int64_t numerator, std::int64_t denominator)
{
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

bool isNoteValue(std::int64_t denominator)
{
    switch (denominator)
    {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32: return true;
    default: return false;
    }
}

// The meter rules on 64-bit values, so that neither the products nor values
// read from a document can overflow on the way. Returns the steps per bar.
std::int64_t checkMeter(std::int64_t numerator, std::int64_t denominator, std::int64_t stepsPerQuarter)
{
    if (numerator < 1 || numerator > INT_MAX || !isNoteValue(denominator))
        throw std::invalid_argument("invalid time signature " + meterText(numerator, denominator));
    if (stepsPerQuarter < 1)
        throw std::invalid_argument("steps_per_quarter must be positive");
    // The texts are built only when thrown: the derived values run this check
    // on every call, in the renderer's innermost loops.
    const auto text = [&] { return meterText(numerator, denominator); };
    if (stepsPerQuarter > INT_MAX)
        throw std::invalid_argument(text() + " has too many steps");
    // With the denominator a power of two, a beat of whole steps makes the bar
    // whole too: numerator * stepsPerQuarter * 4 is then a multiple as well.
    const std::int64_t quarterSteps = stepsPerQuarter * 4;
    if (quarterSteps % denominator != 0 || (numerator * quarterSteps) % denominator != 0)
        throw std::invalid_argument(text() + " cannot be divided into steps of 1/" + std::to_string(stepsPerQuarter)
                                    + " quarter");
    const std::int64_t beatSteps = quarterSteps / denominator;
    if (beatSteps > INT_MAX / numerator)
        throw std::invalid_argument(text() + " has too many steps");
    return numerator * beatSteps;
}

} // namespace

TimeSignature::TimeSignature(int numerator, int denominator, int stepsPerQuarter)
    : numerator(numerator), denominator(denominator), stepsPerQuarter(stepsPerQuarter)
{
    checkMeter(numerator, denominator, stepsPerQuarter);
}

int TimeSignature::stepsPerBeat() const
{
    checkMeter(numerator, denominator, stepsPerQuarter);
    return static_cast<int>(static_cast<std::int64_t>(stepsPerQuarter) * 4 / denominator);
}

int TimeSignature::stepsPerBar() const
{
    return static_cast<int>(checkMeter(numerator, denominator, stepsPerQuarter));
}

int TimeSignature::ticksPerStep() const
{
    checkMeter(numerator, denominator, stepsPerQuarter);
    if (ticksPerQuarter % stepsPerQuarter != 0)
        throw std::invalid_argument("PPQ must be divisible by steps_per_quarter");
    return ticksPerQuarter / stepsPerQuarter;
}

int TimeSignature::ticksPerBar() const
{
    const std::int64_t ticks = static_cast<std::int64_t>(stepsPerBar()) * ticksPerStep();
    if (ticks > INT_MAX)
        throw std::invalid_argument(toString() + " has too many ticks per bar");
    return static_cast<int>(ticks);
}

std::string TimeSignature::toString() const
{
    return meterText(numerator, denominator);
}

TimeSignature checkedMeter(std::int64_t numerator, std::int64_t denominator, std::int64_t stepsPerQuarter)
{
    checkMeter(numerator, denominator, stepsPerQuarter);
    return TimeSignature(static_cast<int>(numerator), static_cast<int>(denominator), static_cast<int>(stepsPerQuarter));
}

} // namespace rv
