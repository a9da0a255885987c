#include "model/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Bit-exact comparison: the sign of a zero matters here.
void expectSame(double expected, double actual, const std::string& what)
{
    EXPECT_TRUE(std::signbit(expected) == std::signbit(actual)
                && (expected == actual || (std::isnan(expected) && std::isnan(actual))))
        << what << ": expected " << expected << ", got " << actual;
}

} // namespace

TEST(Rounding, RoundToWorksOnTheDecimalTextWithTiesToEven)
{
    // Rounding by scaling (x * 100, round, / 100) or halves away from zero gives other answers.
    struct Case
    {
        double x;
        int decimals;
        double expected;
    };
    const std::vector<Case> cases{
        {2.675, 2, 2.67},                                                   // the double lies below 2.675
        {0.125, 2, 0.12},                                                   // an exact tie goes to the even digit
        {0.375, 2, 0.38},           {-0.125, 2, -0.12},    {1.005, 2, 1.0}, // the double lies below 1.005
        {0.123456, 4, 0.1235},      {-0.0004, 3, -0.0},                     // a zero result keeps the sign
        {0.0004, 3, 0.0},           {1.5, -1, 1.5},                         // negative decimals write six
        {1.23456789, -1, 1.234568}, {2.5, 0, 2.0},         {3.5, 0, 4.0},   {-0.0, 2, -0.0}, {0.0, 2, 0.0},
        {1e300, 2, 1e300},          {5e-324, 400, 5e-324}, // beyond every double's digits rounding is the identity
        {123.456, 1, 123.5},
    };
    for (const auto& c : cases)
        expectSame(c.expected, rv::roundTo(c.x, c.decimals), std::to_string(c.x) + " at " + std::to_string(c.decimals));
    EXPECT_TRUE(std::isnan(rv::roundTo(notANumber, 2)));
    expectSame(-inf, rv::roundTo(-inf, 2), "-inf");
}

TEST(Rounding, RoundHalfEvenIgnoresTheRoundingMode)
{
    // std::round would send every half away from zero.
    const std::vector<std::pair<double, double>> cases{
        {0.5, 0.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {-0.5, -0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {2.4999999999999996, 2.0},
        {1e17 + 2, 1e17 + 2},
        {-3.7, -4.0},
    };
    for (const auto& [x, expected] : cases)
        expectSame(expected, rv::roundHalfEven(x), std::to_string(x));
}

TEST(Rounding, VelocityAndQuantisersClampRoundAndCatchNaN)
{
    // A NaN or huge value must never reach an int conversion, and ties go to even.
    const std::vector<std::pair<double, int>> velocities{
        {64.5, 64},   {65.5, 66},   {200, 127},   {-3, 1},   {0.5, 1},
        {126.5, 126}, {127.5, 127}, {1e300, 127}, {-inf, 1}, {notANumber, 1},
    };
    for (const auto& [x, expected] : velocities)
        EXPECT_EQ(expected, rv::velocityFromDouble(x)) << x;

    const std::vector<std::pair<double, double>> offsets{
        {0.7, 0.45},      {-0.7, -0.45},      {0.123456, 0.1235}, {0.00004, 0.0},
        {-0.00004, -0.0}, {notANumber, 0.45}, {-inf, -0.45},
    };
    for (const auto& [x, expected] : offsets)
        expectSame(expected, rv::quantiseOffset(x), "offset " + std::to_string(x));

    const std::vector<std::pair<double, double>> chances{
        {0.013, 0.05}, {0.333, 0.33}, {0.125, 0.12}, {1.7, 1.0}, {notANumber, 1.0}, {0.995, 0.99},
    };
    for (const auto& [x, expected] : chances)
        expectSame(expected, rv::quantiseChance(x), "chance " + std::to_string(x));
}

TEST(Rounding, FormatDoubleMatchesPercentF)
{
    // Messages show values as "%f" does; the shortest form or a locale comma would differ.
    const std::vector<std::pair<double, std::string>> cases{
        {0.45, "0.450000"},
        {1.0, "1.000000"},
        {0.01, "0.010000"},
        {-2.5, "-2.500000"},
        {0.0000005, "0.000000"},
        {0.0000015, "0.000002"},
        {1e20, "100000000000000000000.000000"},
        {notANumber, "nan"},
        {inf, "inf"},
        {-0.0, "-0.000000"},
    };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(expected, rv::formatDouble(x));
    // The largest double prints all 309 exact digits: the text must not be cut short.
    const auto largest = rv::formatDouble(-std::numeric_limits<double>::max());
    EXPECT_EQ(1u + 309u + 7u, largest.size());
    EXPECT_EQ("-17976931348623157081452742373170435679", largest.substr(0, 39));
    EXPECT_EQ("858368.000000", largest.substr(largest.size() - 13));
}
