#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rv {

// An index over an ordered list of (key, value) pairs (Entries: a std::vector
// of them, or an object's members; const for look-ups only) that finds the
// first pair with a key, and sets keys with the rule of a look-up-and-set (the first pair with the key
// takes the value, a new key is appended), in constant time per key.
// Documents may hold objects of any size, and a search of the list per key
// would make reading or writing one take quadratic time. The list must change
// only through the index while the index is in use.
//
// The index is an open-addressing table of positions in the list: keys are
// compared where the list holds them, so nothing is copied and nothing points
// into the list's storage when it grows.
template <typename Entries>
class KeyedEntries
{
public:
    // room: how many more keys may be set; space is made for them up front.
    explicit KeyedEntries(Entries& entries, std::size_t room = 0) : entries(entries)
    {
        if constexpr (!std::is_const_v<Entries>)
            entries.reserve(entries.size() + room);
        rebuild(entries.size() + room);
    }

    // The value of the first pair with the key, or null.
    auto* find(std::string_view key) const
    {
        const Slot slot = slots[slotOf(key, hashOf(key))];
        return slot.position == none ? nullptr : &entries[slot.position].second;
    }

    template <typename Value>
    void set(std::string_view key, Value&& value)
    {
        const std::uint32_t hash = hashOf(key);
        const std::size_t at = slotOf(key, hash);
        if (slots[at].position != none)
        {
            entries[slots[at].position].second = std::forward<Value>(value);
            return;
        }
        using Key = decltype(std::remove_const_t<Entries>::value_type::first);
        entries.emplace_back(Key(key), std::forward<Value>(value));
        if (entries.size() * 2 > slots.size())
            rebuild(entries.size());
        else
            slots[at] = {static_cast<std::uint32_t>(entries.size() - 1), hash};
    }

private:
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

    // A position in the list and some bits of its key's hash: a probe
    // compares keys only where those match, so it reads the list's memory
    // about once per look-up however full the table and however large the list.
    struct Slot
    {
        std::uint32_t position;
        std::uint32_t hash;
    };

    Entries& entries;
    std::vector<Slot> slots; // a power of two, at most half full

    static std::uint32_t hashOf(std::string_view key)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
    }

    // The slot holding the key's position, or the free slot where it belongs.
    std::size_t slotOf(std::string_view key, std::uint32_t hash) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = hash & mask;
        while (slots[at].position != none && (slots[at].hash != hash || entries[slots[at].position].first != key))
            at = (at + 1) & mask;
        return at;
    }

    void rebuild(std::size_t count)
    {
        if (count >= none / 2)
            throw std::length_error("too many keys");
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        slots.assign(size, Slot{none, 0});
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            const std::string_view key = entries[i].first;
            const std::uint32_t hash = hashOf(key);
            const std::size_t at = slotOf(key, hash);
            if (slots[at].position == none) // a repeated key keeps its first pair
                slots[at] = {static_cast<std::uint32_t>(i), hash};
        }
    }
};

// One look-up-and-set, for a single key: no index to build.
template <typename Value>
void setEntry(std::vector<std::pair<std::string, Value>>& entries, const std::string& key, Value value)
{
    for (auto& entry : entries)
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    entries.emplace_back(key, std::move(value));
}

// Sets every (key, value) of source, in source order, into entries as
// convert(value). convert runs before its key is set, so the first value it
// refuses stops the merge with the error a one-by-one merge gives.
template <typename Entries, typename Source, typename Convert>
void setEach(Entries& entries, const Source& source, Convert convert)
{
    KeyedEntries keyed(entries, source.size());
    for (const auto& [key, value] : source)
        keyed.set(key, convert(value));
}

} // namespace rv
