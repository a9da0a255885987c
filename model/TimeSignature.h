#pragma once

#include <cstdint>
#include <string>

namespace rv {

// Every tick count of the program is measured against this resolution.
inline constexpr int ticksPerQuarter = 480;

// A bar's meter and its step grid: numerator / denominator, cut into
// stepsPerQuarter steps per quarter note.
struct TimeSignature
{
    int numerator = 4;
    int denominator = 4;
    int stepsPerQuarter = 4;

    // 4/4 at 4 steps per quarter.
    TimeSignature() = default;

    // Validates: numerator >= 1 and denominator one of 1, 2, 4, 8, 16, 32
    // ("invalid time signature N/D"); stepsPerQuarter >= 1 ("steps_per_quarter
    // must be positive"); the bar and the beat divide into whole steps
    // ("N/D cannot be divided into steps of 1/S quarter"); the bar's step count
    // fits an int ("N/D has too many steps"). Throws std::invalid_argument.
    TimeSignature(int numerator, int denominator, int stepsPerQuarter);

    // Derived values of a valid meter. A meter whose fields were assigned past
    // the constructor is checked again here and throws the constructor's
    // messages, so no caller ever divides by zero or sizes a bar negatively.
    int stepsPerBeat() const;
    int stepsPerBar() const;
    // ticksPerQuarter / stepsPerQuarter; std::invalid_argument "PPQ must be
    // divisible by steps_per_quarter" when the steps do not fall on whole ticks.
    int ticksPerStep() const;
    // stepsPerBar * ticksPerStep; "N/D has too many ticks per bar" when that
    // does not fit an int.
    int ticksPerBar() const;

    // "7/8".
    std::string toString() const;

    bool operator==(const TimeSignature&) const = default;
};

// The validating constructor for values as a document holds them (64-bit
// integers): a value outside the int range is refused with the constructor's
// texts instead of being wrapped into a different meter.
TimeSignature checkedMeter(std::int64_t numerator, std::int64_t denominator, std::int64_t stepsPerQuarter);

} // namespace rv
