#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rv {

// An index over an ordered list of (key, value) pairs (Entries: a std::vector
// of them, const for look-ups only) that finds the first pair with a key, and
// sets keys with the rule of a look-up-and-set (the first pair with the key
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
        const std::size_t position = slots[slotOf(key)];
        return position == none ? nullptr : &entries[position].second;
    }

    template <typename Value>
    void set(const std::string& key, Value&& value)
    {
        const std::size_t slot = slotOf(key);
        if (slots[slot] != none)
        {
            entries[slots[slot]].second = std::forward<Value>(value);
            return;
        }
        entries.emplace_back(key, std::forward<Value>(value));
        if (entries.size() * 2 > slots.size())
            rebuild(entries.size());
        else
            slots[slot] = entries.size() - 1;
    }

private:
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    Entries& entries;
    std::vector<std::size_t> slots; // a power of two, at most half full

    // The slot holding the key's position, or the free slot where it belongs.
    std::size_t slotOf(std::string_view key) const
    {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = std::hash<std::string_view>{}(key)&mask;
        while (slots[slot] != none && entries[slots[slot]].first != key)
            slot = (slot + 1) & mask;
        return slot;
    }

    void rebuild(std::size_t count)
    {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        slots.assign(size, none);
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            const std::size_t slot = slotOf(entries[i].first);
            if (slots[slot] == none) // a repeated key keeps its first pair
                slots[slot] = i;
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
template <typename Value, typename Source, typename Convert>
void setEach(std::vector<std::pair<std::string, Value>>& entries, const Source& source, Convert convert)
{
    KeyedEntries keyed(entries, source.size());
    for (const auto& [key, value] : source)
        keyed.set(key, convert(value));
}

} // namespace rv
