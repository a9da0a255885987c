#pragma once

// For the JSON reader only: the elements of the arrays being read, waiting
// for their arrays to close.
#include "model/Json.h"
#include "model/JsonBlocks.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace rv {

// One stack for the elements of the arrays being read, at every nesting
// level. A large text's elements wait first in room mapped from the system and
// kept from one large text to the next (takeElementRoom): a state read again
// writes where the last one's elements waited instead of into fresh pages,
// each faulted in and zeroed by the system. Past that room (an array of
// hundreds of thousands of values), and in a small text, they wait in a
// vector, which a long array from the bottom can take over whole.
class JsonElementStack
{
public:
    // The elements the kept room holds.
    static constexpr std::size_t roomElements = elementRoomBytes / sizeof(Json);

    JsonElementStack() = default;
    JsonElementStack(const JsonElementStack&) = delete;
    JsonElementStack& operator=(const JsonElementStack&) = delete;
    ~JsonElementStack()
    {
        if (room != nullptr)
        {
            std::destroy(room, room + count);
            giveBackElementRoom(room, true);
        }
    }

    // Waits in the kept room from now on, where it can be had; false where
    // not (the vector then serves).
    bool useKeptRoom()
    {
        if (room == nullptr && elements.empty())
            room = static_cast<Json*>(takeElementRoom());
        return room != nullptr;
    }

    std::size_t size() const { return room != nullptr ? count : elements.size(); }
    Json* data() { return room != nullptr ? room : elements.data(); }
    // Whether the next push needs more room first (grow).
    bool full() const { return room != nullptr ? count == roomElements : elements.size() == elements.capacity(); }
    bool inKeptRoom() const { return room != nullptr; }
    std::vector<Json>& vector() { return elements; }

    void push(Json&& value)
    {
        if (room != nullptr)
        {
            new (static_cast<void*>(room + count)) Json(std::move(value));
            ++count;
        }
        else
        {
            elements.push_back(std::move(value));
        }
    }

    // Room for `more` elements after those held, where the stack is full:
    // in the vector, where the elements of the kept room move to. The room,
    // all of its pages written, then goes back to the system: kept, it would
    // add to the peak of the text's long array. A vector of several
    // megabytes is written in large pages where the system has them, so
    // that growing it, which writes all it holds into fresh memory, costs a
    // page fault per 2 MiB rather than per 4 KiB. Out of line, as the
    // reader's call of it: inlined, these rare steps made the reading of
    // every array a few percent slower.
    [[gnu::noinline]] void grow(std::size_t more)
    {
        // Advised before anything is written to it.
        std::vector<Json> larger;
        larger.reserve(size() + more);
        adviseLargePages(larger.data(), larger.capacity() * sizeof(Json));
        Json* const held = data();
        larger.insert(larger.end(), std::make_move_iterator(held), std::make_move_iterator(held + size()));
        elements.swap(larger);
        if (room == nullptr)
            return;
        std::destroy(room, room + count);
        giveBackElementRoom(room, false);
        room = nullptr;
        count = 0;
    }

    // Drops the elements from `base` on, moved out already.
    void truncate(std::size_t base)
    {
        if (room != nullptr)
        {
            std::destroy(room + base, room + count);
            count = base;
        }
        else
        {
            elements.resize(base);
        }
    }

private:
    Json* room = nullptr;
    std::size_t count = 0; // in room
    std::vector<Json> elements;
};

} // namespace rv
