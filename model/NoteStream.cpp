#include "model/NoteStream.h"

#include "model/NoteMap.h"
#include "model/TickSort.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rv {

namespace {

constexpr int defaultLength = 48;
constexpr int openHatLength = 240;

// A later event at the same tick and note replaces the kept one only when it
// is better: drawn beats not drawn, then the higher chance, then the louder.
bool better(const NoteInput& candidate, const NoteInput& kept)
{
    if (candidate.drawn != kept.drawn)
        return candidate.drawn;
    if (candidate.chance != kept.chance)
        return candidate.chance > kept.chance;
    return candidate.velocity > kept.velocity;
}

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
    // 64-bit so that an end near the end of the int range cannot overflow.
    input.endTick = event.endTick ? std::int64_t{*event.endTick} - offset : 0;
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

void streamNotes(std::vector<NoteInput> inputs, const LaneTable& lanes, bool inTickOrder,
                 const std::function<void(const NoteStart&)>& started,
                 const std::function<void(const NoteStart&, int length)>& ended)
{
    // A note before the song's start starts at its start.
    const auto keyTick = [](const NoteInput& input) { return std::max(input.tick, 0); };
    if (!inTickOrder && !std::is_sorted(inputs.begin(), inputs.end(), [&](const NoteInput& a, const NoteInput& b) {
            return keyTick(a) < keyTick(b);
        }))
    {
        for (const NoteInput& input : inputs)
            lanes.noteOf(input.lane);
        sortByTick(inputs, keyTick, [](const NoteInput&, const NoteInput&) { return false; });
    }

    // A started note whose length is still open. It ends at its bound (48
    // ticks on, 240 for an open hat, sooner at its event's end tick) unless
    // the next onset of its note comes first, or for an open hat the next
    // closed or pedal hat.
    struct Open
    {
        NoteStart note;
        bool openHat;
        std::int64_t bound;
    };
    std::vector<Open> open;
    const auto end = [&](const Open& opened, std::int64_t at) {
        // 64-bit so that a note near the end of the int range cannot overflow.
        ended(opened.note, static_cast<int>(std::max<std::int64_t>(at - opened.note.start, 1)));
    };

    std::vector<NoteStart> group;
    std::size_t index = 0;
    for (std::size_t first = 0; first < inputs.size();)
    {
        // The inputs of one tick, one kept per note: of the inputs with one
        // note the first is kept, unless a later one is better.
        const int t = keyTick(inputs[first]);
        group.clear();
        bool closingHat = false;
        std::size_t last = first;
        for (; last < inputs.size() && keyTick(inputs[last]) == t; ++last)
        {
            const NoteInput& input = inputs[last];
            const NoteStart candidate{0, t, lanes.noteOf(input.lane), &input};
            const auto same = std::find_if(group.begin(), group.end(),
                                           [&](const NoteStart& kept) { return kept.note == candidate.note; });
            if (same == group.end())
                group.push_back(candidate);
            else if (better(input, *same->source))
                same->source = &input;
        }
        first = last;
        std::sort(group.begin(), group.end(), [](const NoteStart& a, const NoteStart& b) { return a.note < b.note; });

        // The notes this tick ends, before any of its own start.
        for (const NoteStart& note : group)
            closingHat = closingHat || lanes.closesHat(note.source->lane);
        std::size_t stillOpen = 0;
        for (const Open& opened : open)
        {
            const bool repeated = std::any_of(group.begin(), group.end(),
                                              [&](const NoteStart& next) { return next.note == opened.note.note; });
            if (opened.bound <= t)
                end(opened, opened.bound);
            else if (repeated || (opened.openHat && closingHat))
                end(opened, t);
            else
                open[stillOpen++] = opened;
        }
        open.resize(stillOpen);

        for (NoteStart& note : group)
        {
            note.index = index++;
            started(note);
            const NoteInput& input = *note.source;
            const bool openHat = lanes.openHat(input.lane);
            std::int64_t bound = std::int64_t{t} + (openHat ? openHatLength : defaultLength);
            if (input.hasEnd)
                bound = std::min(bound, input.endTick);
            const Open opened{note, openHat, bound};
            if (bound <= t)
                end(opened, bound);
            else
                open.push_back(opened);
        }
    }
    for (const Open& opened : open)
        end(opened, opened.bound);
}

} // namespace rv
