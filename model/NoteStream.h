#pragma once

#include "model/RenderedSong.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rv {

struct DrumMapping;

// The lanes a list of events uses, each looked up in the note map once: the
// walk over the notes then reads small numbers instead of comparing lane
// names event by event.
class LaneTable
{
public:
    explicit LaneTable(const DrumMapping& mapping);

    // The lane's number in this table, added on first sight.
    std::uint16_t idOf(const std::string& lane);

    const std::string& name(std::uint16_t id) const { return lanes[id].name; }
    // Fails with the note map's error when the map has no note for the lane.
    int noteOf(std::uint16_t id) const { return lanes[id].mapped ? lanes[id].note : mapNote(id); }
    bool openHat(std::uint16_t id) const { return lanes[id].openHat; }
    // A closed or pedal hat cuts a ringing open hat short.
    bool closesHat(std::uint16_t id) const { return lanes[id].closesHat; }
    // The lane's place among the table's lanes in byte order of their names.
    // A lane added later moves the numbers but never the order of two lanes.
    std::uint16_t rank(std::uint16_t id) const { return lanes[id].rank; }

private:
    struct Lane
    {
        std::string name;
        int note = 0;
        bool mapped = false;
        bool openHat = false;
        bool closesHat = false;
        std::uint16_t rank = 0;
    };
    static constexpr std::uint16_t noLane = 0xFFFF;

    // The note map asked again: its error for a lane it has no note for.
    int mapNote(std::uint16_t id) const;

    const DrumMapping& mapping;
    std::vector<Lane> lanes;
    std::array<std::uint16_t, 64> slots; // open addressing by a hash of the name
};

// An event as the notes are made from it: small, with its lane as a number
// of the lane table, so that the walk over a long song reads little.
struct NoteInput
{
    int tick = 0; // shifted to the clip's or file's start
    int velocity = 100;
    // Shifted like tick, read when hasEnd; held within the int range. An end
    // below it ends its note at the start all the same; one above it comes
    // only from a clip shifted back before the song's start, whose messages
    // stop at the clip's length, within the int range too.
    std::int32_t endTick = 0;
    std::uint16_t lane = 0;
    bool drawn = true;
    bool hasEnd = false;
    double chance = 1.0;
    std::int64_t drawKey = -1;
};

// The event's input, `offset` ticks earlier (its end tick too), not drawn
// when `drawn` is false.
NoteInput noteInput(const Event& event, LaneTable& lanes, int offset, bool drawn);
std::vector<NoteInput> noteInputs(const std::vector<Event>& events, LaneTable& lanes);

// The notes of renderNotes, made in one walk through the inputs by tick: each
// note is `started` in order of tick and note, with its index in that order,
// and `ended` with its length as soon as the notes after it decide that
// length (a few ticks later, in no set order). Besides the inputs only the
// notes still ringing are held, so the time taken grows in step with the song.
// A lane the map has no note for fails on the first such input as given.
// `inTickOrder` says the inputs are known to be sorted by tick, none negative.
// The callbacks are called for every note of a long song: they are taken as
// they are, so that the compiler can fold them into the walk.
struct NoteStart
{
    std::size_t index = 0;
    int start = 0;
    int note = 0;
    const NoteInput* source = nullptr;
};

namespace notestream {

constexpr int defaultLength = 48;
constexpr int openHatLength = 240;

// A note before the song's start starts at its start.
inline int keyTick(const NoteInput& input)
{
    return input.tick < 0 ? 0 : input.tick;
}

// Sorted stably by keyTick unless known to be; every lane is checked for a
// note first, so that the error is the first such input's.
void orderByTick(std::vector<NoteInput>& inputs, const LaneTable& lanes, bool inTickOrder);

// A later event at the same tick and note replaces the kept one only when it
// is better: drawn beats not drawn, then the higher chance, then the louder.
inline bool better(const NoteInput& candidate, const NoteInput& kept)
{
    if (candidate.drawn != kept.drawn)
        return candidate.drawn;
    if (candidate.chance != kept.chance)
        return candidate.chance > kept.chance;
    return candidate.velocity > kept.velocity;
}

} // namespace notestream

// streamNotes over inputs known to be sorted by tick, none negative.
template <typename Started, typename Ended>
void streamSortedNotes(std::span<const NoteInput> inputs, const LaneTable& lanes, Started&& started, Ended&& ended)
{
    using notestream::keyTick;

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
            else if (notestream::better(input, *same->source))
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
            std::int64_t bound = std::int64_t{t} + (openHat ? notestream::openHatLength : notestream::defaultLength);
            if (input.hasEnd)
                bound = std::min<std::int64_t>(bound, input.endTick);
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

template <typename Started, typename Ended>
void streamNotes(std::vector<NoteInput> inputs, const LaneTable& lanes, bool inTickOrder, Started&& started,
                 Ended&& ended)
{
    notestream::orderByTick(inputs, lanes, inTickOrder);
    streamSortedNotes(std::span<const NoteInput>(inputs), lanes, started, ended);
}

} // namespace rv
