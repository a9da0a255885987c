#include "model/TimeSignature.h"

#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using rv::test::expectThrow;

TEST(TimeSignature, DerivedValuesOfValidMeters)
{
    // The step and tick grid every pattern, clip and MIDI file is laid on.
    struct Case
    {
        int numerator, denominator, stepsPerQuarter;
        int stepsPerBeat, stepsPerBar, ticksPerStep, ticksPerBar;
        std::string text;
    };
    const std::vector<Case> cases{
        {4, 4, 4, 4, 16, 120, 1920, "4/4"}, {7, 8, 4, 2, 14, 120, 1680, "7/8"},  {6, 8, 6, 3, 18, 80, 1440, "6/8"},
        {3, 4, 4, 4, 12, 120, 1440, "3/4"}, {4, 4, 8, 8, 32, 60, 1920, "4/4"},   {2, 2, 1, 2, 4, 480, 1920, "2/2"},
        {1, 32, 8, 1, 1, 60, 60, "1/32"},   {5, 1, 3, 12, 60, 160, 9600, "5/1"},
    };
    for (const auto& c : cases)
    {
        const rv::TimeSignature meter(c.numerator, c.denominator, c.stepsPerQuarter);
        SCOPED_TRACE(c.text + " at " + std::to_string(c.stepsPerQuarter));
        EXPECT_EQ(c.stepsPerBeat, meter.stepsPerBeat());
        EXPECT_EQ(c.stepsPerBar, meter.stepsPerBar());
        EXPECT_EQ(c.ticksPerStep, meter.ticksPerStep());
        EXPECT_EQ(c.ticksPerBar, meter.ticksPerBar());
        EXPECT_EQ(c.text, meter.toString());
    }
    EXPECT_EQ(rv::TimeSignature(4, 4, 4), rv::TimeSignature());
}

TEST(TimeSignature, InvalidMetersAreRefusedWithTheirMessages)
{
    // Wrong texts, the wrong check first, or an overflowing product accepted as a meter.
    struct Case
    {
        std::int64_t numerator, denominator, stepsPerQuarter;
        std::string message;
    };
    const std::vector<Case> cases{
        {5, 4, 0, "steps_per_quarter must be positive"},
        {4, 3, 4, "invalid time signature 4/3"},
        {0, 4, 4, "invalid time signature 0/4"},
        {-2, 8, 4, "invalid time signature -2/8"},
        {4, 64, 4, "invalid time signature 4/64"},
        {4, 3, 0, "invalid time signature 4/3"}, // the meter is checked before the steps
        {3, 32, 4, "3/32 cannot be divided into steps of 1/4 quarter"},
        {1, 16, 1, "1/16 cannot be divided into steps of 1/1 quarter"},
        {4, 4, -1, "steps_per_quarter must be positive"},
        {INT_MAX, 4, 4, "2147483647/4 has too many steps"},
        {1, 1, INT_MAX, "1/1 has too many steps"},
        {536870912, 1, 1, "536870912/1 has too many steps"}, // exactly 2^31 steps
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        expectThrow<std::invalid_argument>(
            [&] {
                rv::TimeSignature(static_cast<int>(c.numerator), static_cast<int>(c.denominator),
                                  static_cast<int>(c.stepsPerQuarter));
            },
            c.message);
    }
    // The largest bar that still fits an int is a meter.
    EXPECT_EQ(INT_MAX - 1, rv::TimeSignature(INT_MAX - 1, 4, 1).stepsPerBar());
}

TEST(TimeSignature, CheckedMeterRefusesValuesBeyondInt)
{
    // A document's 64-bit value must not wrap into a different, valid meter (2^32 + 4 is not 4).
    struct Case
    {
        std::int64_t numerator, denominator, stepsPerQuarter;
        std::string message;
    };
    const std::vector<Case> cases{
        {4294967300LL, 4, 4, "invalid time signature 4294967300/4"},
        {4, 4294967300LL, 4, "invalid time signature 4/4294967300"},
        {4, 4, 4294967300LL, "4/4 has too many steps"},
        {4, 4, -4294967292LL, "steps_per_quarter must be positive"},
    };
    for (const auto& c : cases)
    {
        expectThrow<std::invalid_argument>([&] { rv::checkedMeter(c.numerator, c.denominator, c.stepsPerQuarter); },
                                           c.message);
    }
    EXPECT_EQ(rv::TimeSignature(7, 8, 4), rv::checkedMeter(7, 8, 4));
}

TEST(TimeSignature, TicksNeedWholeTicksPerStepAndAnIntBar)
{
    // 7 steps per quarter is a meter, but its steps do not fall on ticks.
    const rv::TimeSignature sevens(4, 4, 7);
    EXPECT_EQ(28, sevens.stepsPerBar());
    for (auto ticks : {&rv::TimeSignature::ticksPerStep, &rv::TimeSignature::ticksPerBar})
    {
        expectThrow<std::invalid_argument>([&] { (sevens.*ticks)(); }, "PPQ must be divisible by steps_per_quarter");
    }
    // Steps that fit an int can still make a bar of ticks that does not.
    const rv::TimeSignature huge(1 << 28, 1, 1);
    expectThrow<std::invalid_argument>([&] { huge.ticksPerBar(); }, "268435456/1 has too many ticks per bar");
}

TEST(TimeSignature, FieldsAssignedPastTheConstructorAreCheckedAgain)
{
    // A meter broken by assignment must not divide by zero or size a bar negatively.
    rv::TimeSignature meter;
    meter.denominator = 0;
    EXPECT_THROW(meter.stepsPerBar(), std::invalid_argument);
    meter = rv::TimeSignature();
    meter.stepsPerQuarter = 0;
    EXPECT_THROW(meter.stepsPerBeat(), std::invalid_argument);
    meter = rv::TimeSignature();
    meter.numerator = -3;
    EXPECT_THROW(meter.stepsPerBar(), std::invalid_argument);
}
