#include "generator/Random.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace rv {

namespace {

constexpr std::uint64_t fnvOffsetBasis = 14695981039346656037ULL;
constexpr std::uint64_t fnvPrime = 1099511628211ULL;

void hashBytes(std::uint64_t& h, std::string_view bytes)
{
    for (const char c : bytes)
    {
        h ^= static_cast<unsigned char>(c);
        h *= fnvPrime;
    }
}

template <typename Range>
std::uint64_t hashJoined(const Range& labels)
{
    std::uint64_t h = fnvOffsetBasis;
    bool first = true;
    for (const auto& label : labels)
    {
        if (!first)
            hashBytes(h, "/");
        first = false;
        hashBytes(h, std::string_view(label));
    }
    return h;
}

struct LabelTexts
{
    std::initializer_list<StreamLabel> labels;
    struct Iterator
    {
        const StreamLabel* at;
        std::string_view operator*() const { return at->text(); }
        Iterator& operator++()
        {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {labels.begin()}; }
    Iterator end() const { return {labels.end()}; }
};

} // namespace

StreamLabel::StreamLabel(long long number) : isNumber(true)
{
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    length = static_cast<std::size_t>(result.ptr - digits.data());
}

StreamLabel::StreamLabel(unsigned long long number) : isNumber(true)
{
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    length = static_cast<std::size_t>(result.ptr - digits.data());
}

std::uint64_t hashLabels(std::initializer_list<StreamLabel> labels)
{
    return hashJoined(LabelTexts{labels});
}

std::uint64_t hashLabels(std::span<const std::string> labels)
{
    return hashJoined(labels);
}

Pcg32 Pcg32::withSequence(std::uint64_t seed, std::uint64_t sequence)
{
    Pcg32 stream;
    stream.increment = (sequence << 1u) | 1u;
    stream.state = (stream.increment + seed) * multiplier + stream.increment;
    return stream;
}

Pcg32::Pcg32(std::uint64_t seed, std::initializer_list<StreamLabel> labels)
    : Pcg32(withSequence(seed, hashLabels(labels)))
{
}

Pcg32::Pcg32(std::uint64_t seed, std::span<const std::string> labels) : Pcg32(withSequence(seed, hashLabels(labels))) {}

std::int64_t Pcg32::uniformInt(std::int64_t a, std::int64_t b)
{
    if (b < a)
        throw std::invalid_argument("empty range");
    // The width is taken modulo 2^64. Only the full 64-bit range wraps to 0; there
    // every output is in range, so it is used as it is instead of dividing by zero.
    const std::uint64_t width = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1u;
    const std::uint64_t output = next();
    const std::uint64_t offset = width == 0 ? output : output % width;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + offset);
}

double Pcg32::gaussian(double mean, double sd)
{
    // Each uniform is k / 2^32 and twelve of them sum below 12, so every partial
    // sum of the uniforms is exact in a double: summing the integers and scaling
    // once gives the very same value as adding the twelve uniforms in order.
    std::uint64_t sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += next();
    const double scaled = (static_cast<double>(sum) * outputScale - 6.0) * sd;
    return scaled + mean;
}

std::size_t Pcg32::weightedIndex(std::span<const double> weights)
{
    // Neumaier's compensated sum, so the total does not depend on how the
    // weights happen to round when summed naively.
    double t = 0.0;
    double c = 0.0;
    for (const double w : weights)
    {
        const double sum = t + w;
        if (std::fabs(t) >= std::fabs(w))
            c += (t - sum) + w;
        else
            c += (w - sum) + t;
        t = sum;
    }
    const double total = (c != 0.0 && std::isfinite(c)) ? t + c : t;

    if (total <= 0.0)
    {
        if (weights.empty())
            throw std::invalid_argument("empty range");
        return static_cast<std::size_t>(next() % weights.size());
    }

    const double threshold = static_cast<double>(next()) * outputScale * total;
    double running = 0.0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        running += weights[i];
        if (threshold < running)
            return i;
    }
    return weights.size() - 1;
}

bool Pcg32::chance(double p)
{
    return p > uniform();
}

} // namespace rv
