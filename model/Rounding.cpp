#include "model/Rounding.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace rv {
namespace {

// Past this many decimals the fixed text carries at least 17 significant
// digits of every double (the smallest subnormal starts at the 324th), so it
// reads back as the value itself; rounding there is the identity.
constexpr int exactDecimals = 350;

// The largest fixed text: 309 integer digits, a point and the decimals.
constexpr std::size_t fixedBufferSize = 320 + exactDecimals;

} // namespace

double roundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double below = std::floor(x);
    const double fraction = x - below; // exact for every finite double
    double result = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        result = below + 1.0;
    return result == 0.0 ? std::copysign(0.0, x) : result;
}

double roundTo(double x, int decimals)
{
    if (!std::isfinite(x) || x == 0.0)
        return x;
    if (decimals < 0)
        decimals = 6;
    if (decimals > exactDecimals)
        return x;
    std::array<char, fixedBufferSize> text{};
    text[0] = '-';
    const auto begin = text.data() + 1;
    const auto written = std::to_chars(begin, text.data() + text.size(), std::fabs(x), std::chars_format::fixed,
                                       decimals);
    double result = 0.0;
    // The text is digits, a point and digits, always in range: reading it back cannot fail.
    std::from_chars(x < 0 ? text.data() : begin, written.ptr, result);
    return result == 0.0 ? std::copysign(0.0, x) : result;
}

int velocityFromDouble(double x)
{
    if (std::isnan(x))
        return 1;
    const double rounded = roundHalfEven(x);
    if (rounded < 1.0)
        return 1;
    if (rounded > 127.0)
        return 127;
    return static_cast<int>(rounded);
}

double quantiseOffset(double x)
{
    if (std::isnan(x))
        return 0.45;
    return roundTo(x < -0.45 ? -0.45 : (x > 0.45 ? 0.45 : x), 4);
}

double quantiseChance(double x)
{
    if (std::isnan(x))
        return 1.0;
    return roundTo(x < 0.05 ? 0.05 : (x > 1.0 ? 1.0 : x), 2);
}

std::string formatDouble(double x)
{
    std::array<char, 330> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), x, std::chars_format::fixed, 6);
    return std::string(text.data(), written.ptr);
}

} // namespace rv
