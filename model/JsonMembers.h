#pragma once

// The members of a JSON object: rv::Json::Member and rv::Json::Object.
#include "model/Json.h"
#include "model/JsonKey.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <utility>

namespace rv {

// One (key, value) member of an object: 32 bytes.
struct JsonMember
{
    JsonMember() = default;
    JsonMember(JsonKey key, Json value) noexcept : first(std::move(key)), second(std::move(value)) {}
    // The key made in place from bytes with 16 readable (JsonKey::Readable16).
    JsonMember(std::string_view key, JsonKey::Readable16 readable, Json&& value)
        : first(key, readable), second(std::move(value))
    {
    }
    template <typename Key, typename Value>
    JsonMember(std::pair<Key, Value> member) : first(std::move(member.first)), second(std::move(member.second))
    {
    }

    JsonKey first;
    Json second;
};

// The members of an object in the order they were set: a vector of
// JsonMember. The reader places the members of the objects it makes right
// after them in its own memory (borrowed room); whatever grows them, and any
// move out of them, gives them room of their own first.
class JsonMembers
{
public:
    using value_type = JsonMember;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = JsonMember&;
    using const_reference = const JsonMember&;
    using pointer = JsonMember*;
    using const_pointer = const JsonMember*;
    using iterator = JsonMember*;
    using const_iterator = const JsonMember*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // The most members an object holds.
    static constexpr std::uint32_t largestRoom = (std::uint32_t{1} << 31) - 1;

    JsonMembers() noexcept = default;
    JsonMembers(std::initializer_list<JsonMember> members) : JsonMembers(members.begin(), members.end()) {}
    template <typename Iterator>
    JsonMembers(Iterator first, Iterator last)
    {
        reserve(static_cast<std::size_t>(std::distance(first, last)));
        for (; first != last; ++first)
            emplace_back(*first);
    }
    JsonMembers(const JsonMembers& other) : JsonMembers(other.begin(), other.end()) {}
    JsonMembers(JsonMembers&& other) { take(other); }
    JsonMembers& operator=(const JsonMembers& other)
    {
        if (this != &other)
        {
            JsonMembers copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    JsonMembers& operator=(JsonMembers&& other)
    {
        if (this != &other)
        {
            JsonMembers old;
            old.items = items;
            old.count = count;
            old.room = room;
            old.borrowed = borrowed;
            items = nullptr;
            count = 0;
            room = 0;
            borrowed = 0;
            take(other);
        }
        return *this;
    }
    ~JsonMembers() { dispose(); }

    // Makes an empty container without room use `capacity` members' room
    // at `place`, in memory that outlives it (the reader's, right after the
    // block holding the container). The members are made there by emplace_back.
    void borrowRoom(JsonMember* place, std::size_t capacity) noexcept
    {
        items = place;
        room = static_cast<std::uint32_t>(capacity) & largestRoom;
        borrowed = 1;
    }

    iterator begin() noexcept { return items; }
    iterator end() noexcept { return items + count; }
    const_iterator begin() const noexcept { return items; }
    const_iterator end() const noexcept { return items + count; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    std::size_t capacity() const noexcept { return room; }
    JsonMember* data() noexcept { return items; }
    const JsonMember* data() const noexcept { return items; }

    JsonMember& operator[](std::size_t i) noexcept { return items[i]; }
    const JsonMember& operator[](std::size_t i) const noexcept { return items[i]; }
    JsonMember& at(std::size_t i);
    const JsonMember& at(std::size_t i) const;
    JsonMember& front() noexcept { return items[0]; }
    const JsonMember& front() const noexcept { return items[0]; }
    JsonMember& back() noexcept { return items[count - 1]; }
    const JsonMember& back() const noexcept { return items[count - 1]; }

    void reserve(std::size_t capacity)
    {
        if (capacity > room)
            regrow(capacity);
    }
    template <typename... Arguments>
    JsonMember& emplace_back(Arguments&&... arguments)
    {
        if (count == room)
        {
            // Made before the move: the arguments may live in this container.
            JsonMember member(std::forward<Arguments>(arguments)...);
            regrow(room == 0 ? 4 : std::size_t{room} * 2);
            new (static_cast<void*>(items + count)) JsonMember(std::move(member));
        }
        else
        {
            new (static_cast<void*>(items + count)) JsonMember(std::forward<Arguments>(arguments)...);
        }
        return items[count++];
    }
    void push_back(const JsonMember& member) { emplace_back(member); }
    void push_back(JsonMember&& member) { emplace_back(std::move(member)); }
    void pop_back() noexcept { items[--count].~JsonMember(); }
    void clear() noexcept
    {
        while (count > 0)
            pop_back();
    }
    // Hands each member's value to `letGo` and destroys the member, in one
    // pass, leaving the container empty: for the destruction of a document.
    template <typename LetGo>
    void clearEach(LetGo letGo) noexcept
    {
        for (JsonMember *member = items, *stop = items + count; member != stop; ++member)
        {
            letGo(member->second);
            member->~JsonMember();
        }
        count = 0;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last);
    iterator insert(const_iterator position, JsonMember member);

private:
    JsonMember* items = nullptr;
    std::uint32_t count = 0;
    // Room and where it lies share a word, so that an object's block is 24 bytes.
    std::uint32_t room : 31 = 0;
    std::uint32_t borrowed : 1 = 0; // items lie in the reader's memory, not an allocation of ours

    void regrow(std::size_t capacity);
    void take(JsonMembers& other);
    void dispose() noexcept;
};

} // namespace rv
