#pragma once

// The large texts the JSON benchmarks parse: 16 MiB of small numbers and
// 16 MiB of small objects shaped like the step edits of a song (a lane name
// of a few, a step, a velocity, an offset, a name of their own). Made the same
// on every run.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rv::bench {

inline constexpr std::size_t largeTextBytes = std::size_t{16} << 20;

// 8,388,608 one-digit numbers: "[d,d,...,d]".
inline std::string smallNumbersText()
{
    std::string text;
    text.reserve(largeTextBytes);
    text += '[';
    std::uint32_t state = 12345;
    while (text.size() + 2 < largeTextBytes)
    {
        state = state * 1664525u + 1013904223u;
        text += static_cast<char>('0' + (state >> 24) % 10);
        text += ',';
    }
    text += "0]";
    return text;
}

inline std::string smallObjectsText()
{
    const char* const lanes[] = {"kick", "snare", "hat_closed", "hat_open", "clap", "tom_low", "tom_mid", "crash"};
    std::string text = "[";
    text.reserve(largeTextBytes + 256);
    std::uint32_t state = 54321;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; text.size() < largeTextBytes - 200; ++i)
    {
        if (i > 0)
            text += ", ";
        text += "{\"lane\": \"";
        text += lanes[next() % 8];
        text += "\", \"step\": " + std::to_string(next() % 64) + ", \"vel\": " + std::to_string(1 + next() % 127)
                + ", \"offset\": " + std::to_string(static_cast<int>(next() % 2000) - 1000) + "e-5"
                + ", \"name\": \"edit " + std::to_string(i) + "\"}";
    }
    text += "]";
    return text;
}

} // namespace rv::bench
