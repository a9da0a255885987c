/*
 * Lets the repeats in one large text share blocks. Short strings go through a table of 256 slots,
 * where each slot keeps only the newest string whose hash lands there; long containers go through
 * an open-addressing table that doubles as it fills. On a hit, share returns the block already
 * held and takes one more hold on it, without atomic instructions. A container just read that
 * repeats one is handed back to the reader's store to be recycled. Each table keeps its own hold
 * on what it names, and the destructor releases those holds.
 */
#include "model/JsonRepeats.h"

#include <cstring>
#include <string>
#include <utility>

namespace rv {

namespace {

// Compares short strings in a few fixed-size loads instead of a call.
bool sameBytes(const std::string& held, std::string_view bytes)
{
    const std::size_t size = bytes.size();
    if (held.size() != size)
        return false;
    // Lengths 8 to 16 are compared as two 8-byte words, the first and the last, which overlap
    // under 16: at size 12, bytes 0–7 and then 4–11.
    if (size < 8 || size > 16)
        return std::memcmp(held.data(), bytes.data(), size) == 0;
    const auto word = [](const char* at) {
        std::uint64_t value;
        std::memcpy(&value, at, 8);
        return value;
    };
    return word(held.data()) == word(bytes.data()) && word(held.data() + size - 8) == word(bytes.data() + size - 8);
}

Json share(Json::Block* block, Json::Kind kind)
{
    JsonBuilder::holdUnshared(block);
    return JsonBuilder::holding(block, kind);
}

Json copyUnshared(const Json& value)
{
    return share(JsonBuilder::blockOf(value), value.kind());
}

void letGo(JsonString* block)
{
    if (block == nullptr)
        return;
    Json held = JsonBuilder::holding(block, Json::Kind::String);
    JsonBuilder::letGoUnshared(held);
}

} // namespace

JsonRepeats::~JsonRepeats()
{
    for (Container& entry : containers)
        JsonBuilder::letGoUnshared(entry.value);
    for (const RecentString& entry : strings)
        letGo(entry.block);
}

Json JsonRepeats::string(std::string_view text)
{
    // Strings over 64 bytes are made fresh and never enter the table.
    if (text.size() > sharedStringBytes)
        return JsonBuilder::holding(store.make<JsonString>(text), Json::Kind::String);
    const std::uint64_t hash = bytesHash(text);
    // Each hash has exactly one slot, so a colliding string displaces the older one below, and the
    // table never remembers more than 256 strings.
    RecentString& entry = strings[slotBits(hash) % recentStringSlots];
    if (entry.block != nullptr && entry.hash == hash && sameBytes(entry.block->text, text))
        return share(entry.block, Json::Kind::String);
    JsonString* made = store.make<JsonString>(text);
    if (entry.block != nullptr)
    {
        Json replaced = JsonBuilder::holding(entry.block, Json::Kind::String);
        // Most strings replaced are still held where they were read (a name
        // of its own in each object): only the table's hold goes.
        if (entry.block->holders.load(std::memory_order_relaxed) > 1)
            JsonBuilder::letGoUnshared(replaced);
        else
            store.recycle(replaced);
    }
    entry = {made, hash};
    return share(made, Json::Kind::String);
}

Json JsonRepeats::container(Json value, std::uint64_t hash, const char* start, std::size_t size)
{
    // The table starts at 64 slots, a power of two, so masking the spread hash picks a slot.
    if (containers.empty())
        containers.resize(64);
    const std::size_t mask = containers.size() - 1;
    for (std::size_t slot = slotBits(hash) & mask;; slot = (slot + 1) & mask)
    {
        Container& entry = containers[slot];
        if (entry.value.kind() == Json::Kind::Null)
        {
            entry = {copyUnshared(value), hash, start, size};
            // Growing right after an insertion keeps the table at most half full, so a probe
            // always meets an empty slot and stops: the 33rd entry of 64 slots doubles the table
            // to 128.
            if (++used * 2 > containers.size())
                grow();
            return value;
        }
        // Equal texts read as equal values; the one just read goes, and its
        // memory serves what is read next.
        if (entry.hash == hash && entry.size == size && std::memcmp(entry.start, start, size) == 0)
        {
            store.recycle(value);
            return copyUnshared(entry.value);
        }
    }
}

void JsonRepeats::grow()
{
    // Each occupied entry is moved to its slot in the doubled table, so the table's holds move
    // with it and are not taken again.
    std::vector<Container> old(containers.size() * 2);
    old.swap(containers);
    const std::size_t mask = containers.size() - 1;
    for (Container& entry : old)
    {
        if (entry.value.kind() == Json::Kind::Null)
            continue;
        std::size_t slot = slotBits(entry.hash) & mask;
        while (containers[slot].value.kind() != Json::Kind::Null)
            slot = (slot + 1) & mask;
        containers[slot] = std::move(entry);
    }
}

} // namespace rv
