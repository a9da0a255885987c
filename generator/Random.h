#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

// One label of a random stream: a text, or an integer written in plain decimal
// digits (a minus sign only when negative). Numbers are formatted into the label
// itself, so building a label list never allocates.
class StreamLabel
{
public:
    StreamLabel(const char* text) : view(text) {}
    StreamLabel(std::string_view text) : view(text) {}
    StreamLabel(const std::string& text) : view(text) {}
    StreamLabel(int number) : StreamLabel(static_cast<long long>(number)) {}
    StreamLabel(long number) : StreamLabel(static_cast<long long>(number)) {}
    StreamLabel(long long number);
    StreamLabel(unsigned number) : StreamLabel(static_cast<unsigned long long>(number)) {}
    StreamLabel(unsigned long number) : StreamLabel(static_cast<unsigned long long>(number)) {}
    StreamLabel(unsigned long long number);

    std::string_view text() const { return isNumber ? std::string_view(digits.data(), length) : view; }

private:
    std::string_view view;
    std::array<char, 24> digits{};
    std::size_t length = 0;
    bool isNumber = false;
};

// FNV-1a 64 over the labels joined with "/" (no labels: the empty text, which
// hashes to the offset basis). The joined text is hashed as it streams by, so
// ["lane", "kick"] and ["lane/kick"] are the same stream.
std::uint64_t hashLabels(std::initializer_list<StreamLabel> labels);
std::uint64_t hashLabels(std::span<const std::string> labels);

// The generator's random stream: PCG-XSH-RR with 64-bit state and a per-stream
// increment. Every random decision opens its own stream from a seed and a list of
// labels that name the decision, so what one decision draws never depends on how
// much any other decision consumed. The bit-level behaviour of every operation is
// part of the song format: the same project must render the same notes everywhere.
struct Pcg32
{
    static constexpr std::uint64_t multiplier = 6364136223846793005ULL;
    static constexpr double outputScale = 1.0 / 4294967296.0; // 2^-32, exact

    std::uint64_t state = 0;
    std::uint64_t increment = 1; // always odd

    // A stream for a seed (a signed seed enters by its two's-complement bits) and
    // labels. Equal to the reference PCG32 seeding with initseq = hashLabels(labels).
    Pcg32(std::uint64_t seed, std::initializer_list<StreamLabel> labels);
    Pcg32(std::uint64_t seed, std::span<const std::string> labels);

    // The reference seeding (pcg32_srandom_r) with an explicit stream selector.
    static Pcg32 withSequence(std::uint64_t seed, std::uint64_t sequence);

    // One 32-bit output: the state steps by the LCG, the output is the old state's
    // xorshifted high bits rotated by its top five bits (PCG-XSH-RR).
    std::uint32_t next()
    {
        const std::uint64_t old = state;
        state = old * multiplier + increment;
        const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<std::uint32_t>(old >> 59u);
        return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
    }

    // [0, 1): exactly k / 2^32 for an integer k.
    double uniform() { return static_cast<double>(next()) * outputScale; }

    // [a, b] from one output (no rejection). Throws std::invalid_argument
    // "empty range" when b < a, drawing nothing.
    std::int64_t uniformInt(std::int64_t a, std::int64_t b);

    // Sum of twelve uniforms, centred: (sum - 6) * sd + mean. Twelve outputs.
    double gaussian(double mean, double sd);

    // An index in proportion to the weights, from one output. Throws
    // std::invalid_argument "empty range" for an empty list, drawing nothing.
    std::size_t weightedIndex(std::span<const double> weights);
    std::size_t weightedIndex(std::initializer_list<double> weights)
    {
        return weightedIndex(std::span<const double>(weights.begin(), weights.size()));
    }

    // p > uniform(): p <= 0 never fires, p >= 1 always does; one output either way.
    bool chance(double p);

    bool operator==(const Pcg32&) const = default;

private:
    Pcg32() = default;
};

} // namespace rv
