#pragma once

#include "model/RenderedSong.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    std::uint16_t lane = 0;
    bool drawn = true;
    bool hasEnd = false;
    std::int64_t endTick = 0; // shifted like tick; read when hasEnd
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
struct NoteStart
{
    std::size_t index = 0;
    int start = 0;
    int note = 0;
    const NoteInput* source = nullptr;
};
void streamNotes(std::vector<NoteInput> inputs, const LaneTable& lanes, bool inTickOrder,
                 const std::function<void(const NoteStart&)>& started,
                 const std::function<void(const NoteStart&, int length)>& ended);

} // namespace rv
