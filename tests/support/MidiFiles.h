#pragma once

// Standard MIDI Files written by hand for the import tests.
#include <cstdint>
#include <vector>

namespace rv::test {

// A format 0 file at 480 ticks per quarter holding one track of these events
// (delta times and messages, without the end-of-track event).
inline std::vector<std::uint8_t> formatZeroFile(const std::vector<std::uint8_t>& events)
{
    std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const auto size = static_cast<std::uint32_t>(events.size() + 4);
    for (const int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<std::uint8_t>((size >> shift) & 0xFF));
    bytes.insert(bytes.end(), events.begin(), events.end());
    bytes.insert(bytes.end(), {0x00, 0xFF, 0x2F, 0x00});
    return bytes;
}

} // namespace rv::test
