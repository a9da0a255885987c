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
    // Keys and short values (most of a document's strings) from the words
    // that cover them, read whole (no copy of a variable length); longer ones
    // through the library's hash.
    const std::size_t size = bytes.size();
    const char* data = bytes.data();
    const auto word = [](const char* at, auto width) {
        decltype(width) value;
        std::memcpy(&value, at, sizeof value);
        return static_cast<std::uint64_t>(value);
    };
    std::uint64_t first = 0, last = 0;
    if (size > 16)
        return std::hash<std::string_view>{}(bytes);
    if (size >= 8)
    {
        first = word(data, std::uint64_t{});
        last = word(data + size - 8, std::uint64_t{});
    }
    else if (size >= 4)
    {
        first = word(data, std::uint32_t{});
        last = word(data + size - 4, std::uint32_t{});
    }
    else if (size > 0)
    {
        first = static_cast<unsigned char>(data[0])
                | static_cast<std::uint64_t>(static_cast<unsigned char>(data[size / 2])) << 8
                | static_cast<std::uint64_t>(static_cast<unsigned char>(data[size - 1])) << 16;
    }
    return mixHash(mixHash(size, first), last);
}

// A hash of a run of bytes, sixteen at a time: of the text of the long
// containers a large document is looked up by.
inline std::uint64_t spanHash(const char* begin, const char* end)
{
    const auto size = static_cast<std::size_t>(end - begin);
    const auto word = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, 8);
        return value;
    };
    const auto round = [](std::uint64_t hash, std::uint64_t value) {
        hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
        return hash ^ (hash >> 29);
    };
    std::uint64_t a = 0x243F6A8885A308D3ull ^ size;
    std::uint64_t b = 0x13198A2E03707344ull;
    for (; end - begin >= 16; begin += 16)
    {
        a = round(a, word(begin));
        b = round(b, word(begin + 8));
    }
    if (size >= 16)
    {
        // The last sixteen bytes, overlapping those read.
        a = round(a, word(end - 16));
        b = round(b, word(end - 8));
    }
    else
    {
        a = round(a, bytesHash(std::string_view(begin, static_cast<std::size_t>(end - begin))));
    }
    return round(a, b);
}

// What one text repeats is read once: a long container whose text equals
// that of one read before, or a short string seen recently, takes that one's
// block, and the copy just read is let go. A state that keeps its song again
// in every take is held in memory once.
//
// Both tables hold what they name (blocks no other thread can see until the
// reader returns, so their counts change without atomic instructions), and
// let go of it when the reader is done.
class JsonRepeats
{
public:
    // New string blocks are made in the reader's store.
    explicit JsonRepeats(JsonBlockStore& store) : store(store) {}
    JsonRepeats(const JsonRepeats&) = delete;
    JsonRepeats& operator=(const JsonRepeats&) = delete;
    ~JsonRepeats();

    // A string value of these bytes.
    Json string(std::string_view bytes);

    // The container read before from the same text, or this one, remembered.
    // hash: of the text, the `size` bytes from `start`, which stay where they
    // are while the reader runs.
    Json container(Json value, std::uint64_t hash, const char* start, std::size_t size);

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
        const char* start = nullptr;
        std::size_t size = 0;
    };

    JsonBlockStore& store;
    std::array<RecentString, recentStringSlots> strings{};
    std::vector<Container> containers; // a power of two, at most half full
    std::size_t used = 0;

    void grow();
};

} // namespace rv
