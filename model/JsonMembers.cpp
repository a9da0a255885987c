/*
 * Out-of-line members of JsonMembers: bounds-checked access, erase and insert done by moving
 * members within the array, and the room handling behind reserve, moves and destruction. An
 * object's items either lie in borrowed reader memory or in an allocation from ::operator new, as
 * the borrowed bit records. regrow moves members into a fresh allocation and frees the old one
 * only when it was owned. take steals an owned array but copies members out of borrowed room, and
 * dispose destroys the members before freeing owned memory.
 */
#include "model/JsonMembers.h"

#include <limits>
#include <stdexcept>

namespace rv {

JsonMember& JsonMembers::at(std::size_t i)
{
    if (i >= count)
        throw std::out_of_range("invalid vector subscript");
    return items[i];
}

const JsonMember& JsonMembers::at(std::size_t i) const
{
    if (i >= count)
        throw std::out_of_range("invalid vector subscript");
    return items[i];
}

JsonMembers::iterator JsonMembers::erase(const_iterator first, const_iterator last)
{
    // Offsets from items turn the const iterators into writable pointers.
    auto* to = items + (first - items);
    auto* from = items + (last - items);
    auto* const stop = end();
    if (to == from)
        return to;
    // Shifts the tail left over the erased range; erasing [1,3) of 5 moves members 3 and 4 to 1
    // and 2, then pops the two moved-from members left at the end.
    for (; from != stop; ++to, ++from)
        *to = std::move(*from);
    const auto removed = static_cast<std::size_t>(last - first);
    for (std::size_t i = 0; i < removed; ++i)
        pop_back();
    return items + (first - items);
}

JsonMembers::iterator JsonMembers::insert(const_iterator position, JsonMember member)
{
    // Taken as an index before emplace_back, whose regrow can move items elsewhere; inserting at 1
    // of 3 appends at 3, then swaps it down to 1.
    const auto at = static_cast<std::size_t>(position - items);
    emplace_back(std::move(member));
    for (std::size_t i = count - 1; i > at; --i)
        std::swap(items[i], items[i - 1]);
    return items + at;
}

void JsonMembers::regrow(std::size_t capacity)
{
    // Keeps the capacity within the 31-bit room field.
    if (capacity > largestRoom)
        throw std::length_error("JSON object too large");
    auto* fresh = static_cast<JsonMember*>(::operator new(capacity * sizeof(JsonMember)));
    // Members move without throwing: a key and a value each move their words.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        new (static_cast<void*>(fresh + i)) JsonMember(std::move(items[i]));
        items[i].~JsonMember();
    }
    // Borrowed room belongs to the reader and is never freed here.
    if (!borrowed && items != nullptr)
        ::operator delete(static_cast<void*>(items));
    items = fresh;
    room = static_cast<std::uint32_t>(capacity);
    borrowed = 0;
}

void JsonMembers::take(JsonMembers& other)
{
    if (!other.borrowed)
    {
        items = other.items;
        count = other.count;
        room = other.room;
        other.items = nullptr;
        other.count = other.room = 0;
        return;
    }
    // Borrowed room lasts as long as the reader's block it follows, not
    // as long as this container: the members move into room of our own.
    reserve(other.count);
    for (JsonMember& member : other)
        emplace_back(std::move(member));
    // Other keeps its borrowed room, now empty.
    other.clear();
}

void JsonMembers::dispose() noexcept
{
    clear();
    if (!borrowed && items != nullptr)
        ::operator delete(static_cast<void*>(items));
    items = nullptr;
    room = 0;
}

} // namespace rv
