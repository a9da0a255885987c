#pragma once

// For the JSON reader only: hashes of values by content, and the tables that
// let one text's repeats share their blocks.
#include "model/Json.h"
#include "model/JsonBlocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace rv {

// Hashes of content, combined in order; tables spread them (slotBits).
inline std::uint64_t mixHash(std::uint64_t hash, std::uint64_t value)
{
    return hash * 0x9E3779B97F4A7C15ull + value;
}

// Spreads every bit of a hash over the low bits that pick a slot.
inline std::size_t slotBits(std::uint64_t hash)
{
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<std::size_t>(hash);
}

inline std::uint64_t bytesHash(std::string_view bytes)
{
    // Keys and short values (most of a document's strings) from two words
    // that cover them; longer ones through the library's hash.
    const std::size_t size = bytes.size();
    if (size > 16)
        return std::hash<std::string_view>{}(bytes);
    std::uint64_t first = 0, last = 0;
    if (size >= 8)
    {
        std::memcpy(&first, bytes.data(), 8);
        std::memcpy(&last, bytes.data() + size - 8, 8);
    }
    else
    {
        std::memcpy(&first, bytes.data(), size);
    }
    return mixHash(mixHash(size, first), last);
}

// The hash of a null, boolean or number: its kind and payload.
inline std::uint64_t scalarHash(const Json& value)
{
    return JsonBuilder::wordOf(value) ^ (static_cast<std::uint64_t>(value.kind()) << 60);
}

// What one text repeats is read once: a large container equal to one read
// before, or a short string seen recently, takes that one's block, and the
// copy just read is let go (its memory serves what is read next). A state
// that keeps its song again in every take is held in memory once.
//
// Both tables hold what they name (blocks no other thread can see until the
// reader returns, so their counts change without atomic instructions), and
// let go of it when the reader is done.
class JsonRepeats
{
public:
    JsonRepeats() = default;
    JsonRepeats(const JsonRepeats&) = delete;
    JsonRepeats& operator=(const JsonRepeats&) = delete;
    ~JsonRepeats();

    // A string value of these bytes; hash: of its kind and bytes.
    Json string(std::string_view text, std::uint64_t hash);

    // The container read before with this content, or this one, remembered;
    // hash: of its kind and content.
    Json container(Json value, std::uint64_t hash);

private:
    // Strings up to this long are looked up among the recent ones.
    static constexpr std::size_t sharedStringBytes = 64;
    static constexpr std::size_t recentStringSlots = 256;

    struct RecentString
    {
        JsonString* block = nullptr;
        std::uint64_t hash = 0;
    };
    struct Container
    {
        Json value;
        std::uint64_t hash = 0;
    };

    std::array<RecentString, recentStringSlots> strings{};
    std::vector<Container> containers; // a power of two, at most half full
    std::size_t used = 0;

    void grow();
};

} // namespace rv
