#include "model/NoteStream.h"

#include "model/NoteMap.h"
#include "model/TickSort.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace rv {

namespace {

// The length and the outer letters tell a song's lanes apart well enough: a
// slot is chosen for every event, so its choice reads no more than that.
std::size_t slotOf(const std::string& lane, std::size_t slotCount)
{
    if (lane.empty())
        return 0;
    const auto first = static_cast<unsigned char>(lane.front());
    const auto last = static_cast<unsigned char>(lane.back());
    const std::size_t mixed = (lane.size() * 2654435761u) ^ (first * 40503u) ^ (last * 9973u);
    return (mixed ^ (mixed >> 7)) & (slotCount - 1);
}

} // namespace

LaneTable::LaneTable(const DrumMapping& mapping) : mapping(mapping)
{
    slots.fill(noLane);
}

std::uint16_t LaneTable::idOf(const std::string& lane)
{
    std::size_t slot = slotOf(lane, slots.size());
    for (std::size_t probe = 0; probe < slots.size(); ++probe, slot = (slot + 1) % slots.size())
    {
        if (slots[slot] == noLane)
            break;
        if (lanes[slots[slot]].name == lane)
            return slots[slot];
    }
    // A song names only a handful of lanes; past what the slots hold (only
    // hand-made lists could get there) the lanes are searched one by one.
    for (std::size_t id = slots.size() / 2; id < lanes.size(); ++id)
        if (lanes[id].name == lane)
            return static_cast<std::uint16_t>(id);
    if (lanes.size() >= noLane)
        throw std::length_error("too many lanes");

    Lane added;
    added.name = lane;
    if (const auto note = mapping.findNote(lane))
    {
        added.note = *note;
        added.mapped = true;
    }
    added.openHat = lane == "hat_open";
    added.closesHat = lane == "hat_closed" || lane == "hat_pedal";
    const auto id = static_cast<std::uint16_t>(lanes.size());
    for (Lane& other : lanes)
    {
        if (other.name < added.name)
            ++added.rank;
        else
            ++other.rank;
    }
    lanes.push_back(std::move(added));
    // Half the slots at most, so that a search always meets an empty one soon.
    if (id < slots.size() / 2)
    {
        slot = slotOf(lane, slots.size());
        while (slots[slot] != noLane)
            slot = (slot + 1) % slots.size();
        slots[slot] = id;
    }
    return id;
}

int LaneTable::mapNote(std::uint16_t id) const
{
    return mapping.noteForLane(lanes[id].name);
}

NoteInput noteInput(const Event& event, LaneTable& lanes, int offset, bool drawn)
{
    const std::uint16_t lane = lanes.idOf(event.lane);
    NoteInput input;
    input.tick = event.tick - offset;
    input.velocity = event.velocity;
    input.lane = lane;
    input.drawn = drawn;
    input.hasEnd = event.endTick.has_value();
    // Shifted in 64 bits, so that an end near the end of the int range
    // cannot overflow, then held within the int range.
    if (event.endTick)
        input.endTick = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{*event.endTick} - offset,
                                                                           std::numeric_limits<std::int32_t>::min(),
                                                                           std::numeric_limits<std::int32_t>::max()));
    input.chance = event.chance;
    input.drawKey = event.drawKey;
    return input;
}

std::vector<NoteInput> noteInputs(const std::vector<Event>& events, LaneTable& lanes)
{
    std::vector<NoteInput> inputs;
    inputs.reserve(events.size());
    for (const Event& event : events)
        inputs.push_back(noteInput(event, lanes, 0, event.drawn));
    return inputs;
}

namespace notestream {

void orderByTick(std::vector<NoteInput>& inputs, const LaneTable& lanes, bool inTickOrder)
{
    if (inTickOrder || std::is_sorted(inputs.begin(), inputs.end(), [](const NoteInput& a, const NoteInput& b) {
            return keyTick(a) < keyTick(b);
        }))
        return;
    for (const NoteInput& input : inputs)
        lanes.noteOf(input.lane);
    sortByTick(inputs, keyTick, [](const NoteInput&, const NoteInput&) { return false; });
}

} // namespace notestream

} // namespace rv
