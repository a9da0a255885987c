// A lane's steps held as its hits and their places, shared between copies
// until one of them changes.
#include "model/Pattern.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

namespace rv {

// Slot 0 of hits always stays empty, so a place of 0 can mean an empty step. Each present step is
// appended in step order and its place records its slot. For steps [A, none, B] this gives hits
// [empty, A, B] and places [1, 0, 2].
LaneSteps::LaneSteps(const List& steps) : held(std::make_shared<Held>())
{
    held->places.resize(steps.size());
    held->hits.emplace_back();
    for (std::size_t step = 0; step < steps.size(); ++step)
        if (steps[step])
        {
            held->places[step] = static_cast<std::uint32_t>(held->hits.size());
            held->hits.push_back(steps[step]);
        }
}

LaneSteps::LaneSteps(std::initializer_list<std::optional<Hit>> steps) : LaneSteps(List(steps)) {}

// Gives count steps that are all empty: every place is 0 and only slot 0 is held. This is the same
// shape the list constructor builds from an all-empty list.
LaneSteps LaneSteps::empty(std::size_t count)
{
    LaneSteps steps;
    steps.held = std::make_shared<Held>();
    steps.held->places.resize(count);
    steps.held->hits.emplace_back();
    return steps;
}

LaneSteps::List LaneSteps::list() const
{
    List steps;
    steps.reserve(size());
    for (std::size_t step = 0; step < size(); ++step)
        steps.push_back((*this)[step]);
    return steps;
}

// Builds a fresh storage that keeps only the slots some place still points to, renumbered in step
// order, and drops the cleared ones. The reserve counts slot 0 among the live slots, so 12 slots
// with 9 cleared reserve 3: slot 0 and two hits.
std::shared_ptr<LaneSteps::Held> LaneSteps::compacted(const Held& from)
{
    auto copy = std::make_shared<Held>();
    copy->places.resize(from.places.size());
    copy->hits.reserve(from.hits.size() - from.cleared);
    copy->hits.emplace_back();
    for (std::size_t step = 0; step < from.places.size(); ++step)
        if (from.places[step] != 0)
        {
            copy->places[step] = static_cast<std::uint32_t>(copy->hits.size());
            copy->hits.push_back(from.hits[from.places[step]]);
        }
    return copy;
}

// Must run before every write. A lane without storage gets one that has only slot 0 and no steps.
// Storage shared with other copies is replaced by a private compacted copy, so those copies never
// see the change.
LaneSteps::Held& LaneSteps::own()
{
    if (!held)
        held = compacted(Held{{}, {std::nullopt}, 0});
    else if (held.use_count() > 1)
        held = compacted(*held);
    else
        // The last other copy may have let go on another thread: what it
        // read comes before what this copy writes now.
        std::atomic_thread_fence(std::memory_order_acquire);
    return *held;
}

// Overwrites an occupied slot in place. Clearing empties the slot and counts it in cleared. A hit
// on an empty step appends a new slot. Clearing a step that is already empty changes nothing.
void LaneSteps::set(std::size_t step, std::optional<Hit> hit)
{
    Held& steps = own();
    std::uint32_t& place = steps.places[step];
    if (place != 0)
    {
        if (hit)
        {
            steps.hits[place] = std::move(hit);
            return;
        }
        steps.hits[place].reset();
        place = 0;
        // A lane set and emptied again and again does not grow for it.
        if (++steps.cleared > 8 && steps.cleared * 2 > steps.hits.size())
            held = compacted(steps);
        return;
    }
    if (!hit)
        return;
    place = static_cast<std::uint32_t>(steps.hits.size());
    steps.hits.push_back(std::move(hit));
}

std::size_t LaneSteps::hash() const
{
    // Seeded with the step count. For each present step, the step index and every field are mixed,
    // so empty steps count only through the length.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ size();
    const auto mix = [&hash](std::uint64_t value) {
        hash = (hash ^ value) * 0x100000001B3ull;
        hash ^= hash >> 29;
    };
    // Equal numbers hash alike: 0 and -0 compare equal.
    const auto bitsOf = [](double value) { return value == 0.0 ? 0 : std::bit_cast<std::uint64_t>(value); };
    if (!held)
        return static_cast<std::size_t>(hash);
    for (std::size_t step = 0; step < held->places.size(); ++step)
        if (const std::uint32_t place = held->places[step]; place != 0)
        {
            const Hit& hit = *held->hits[place];
            mix(step);
            mix(static_cast<std::uint32_t>(hit.velocity) | std::uint64_t{static_cast<std::uint32_t>(hit.repeat)} << 32);
            mix(static_cast<std::uint32_t>(hit.every) | std::uint64_t{static_cast<std::uint32_t>(hit.on)} << 32);
            mix(bitsOf(hit.offset));
            mix(bitsOf(hit.chance));
            for (const int level : hit.levels)
                mix(static_cast<std::uint32_t>(level));
        }
    return static_cast<std::size_t>(hash);
}

bool LaneSteps::operator==(const LaneSteps& other) const
{
    // Copies that share storage are equal without looking at the steps. Otherwise the steps are
    // compared one by one, length included.
    return held == other.held || std::equal(begin(), end(), other.begin(), other.end());
}

bool LaneSteps::operator==(const List& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end());
}

} // namespace rv
