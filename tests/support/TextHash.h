#pragma once

#include <cstdint>
#include <string_view>

namespace rv::test {

// FNV-1a (64 bits) of a text: pins a long written output in one number, so a
// change of a single byte of it fails the test.
inline std::uint64_t textHash(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace rv::test
