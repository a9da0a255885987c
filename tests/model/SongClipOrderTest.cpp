#include "model/Clip.h"
#include "model/KeyedEntries.h"
#include "model/MidiWriter.h"
#include "model/NoteMap.h"
#include "model/RenderedSongFixtures.h"
#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rv {
namespace {

using test::eventAt;
using test::expectThrow;
using test::gmMapping;
using test::songOf;

// Three lanes on one note: which of them a tick keeps shows the order the
// events reached the note walk in.
DrumMapping sharedNoteMapping()
{
    DrumMapping mapping;
    mapping.name = "shared";
    rv::setEntry<int>(mapping.notes, "kick", 36);
    rv::setEntry<int>(mapping.notes, "snare", 38);
    rv::setEntry<int>(mapping.notes, "alpha", 38);
    rv::setEntry<int>(mapping.notes, "zeta", 38);
    return mapping;
}

Event keyed(int tick, const std::string& lane, std::int64_t drawKey)
{
    Event event = eventAt(tick, lane, 90);
    event.chance = 0.5;
    event.drawKey = drawKey;
    return event;
}

Event notDrawn(Event event)
{
    event.drawn = false;
    return event;
}

// The clip's messages as the merge is defined: the song's events, then its
// alternatives not drawn, sorted stably by tick and lane key, cut to the range.
std::vector<ClipEvent> definedMessages(const RenderedSong& song, const DrumMapping& mapping, int from, int to)
{
    std::vector<Event> all = song.events;
    for (Event alternative : song.alternatives)
    {
        alternative.drawn = false;
        all.push_back(alternative);
    }
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.lane < b.lane;
    });
    std::vector<Event> kept;
    for (Event event : all)
        if (event.tick >= from && event.tick < to)
        {
            event.tick -= from;
            if (event.endTick)
                *event.endTick -= from;
            kept.push_back(event);
        }
    return buildClipEvents(kept, mapping, to - from);
}

// The song clip merges the render's events and alternatives as it reads
// them: ties at one tick must keep the order a stable sort gives (the first
// of equal notes stays), and lists that come out of order must still be sorted.
TEST(SongClipOrder, MergeKeepsTheOrderOfAStableSort)
{
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        std::vector<Event> alternatives;
        int from;
        int to;
    };
    const std::vector<Case> cases{
        {"ties at one tick",
         {eventAt(0, "kick", 100), eventAt(480, "kick", 100), notDrawn(keyed(1440, "zeta", 1))},
         {keyed(480, "alpha", 2), keyed(480, "zeta", 3), keyed(960, "zeta", 4), keyed(960, "zeta", 5),
          keyed(1440, "alpha", 7), keyed(1440, "zeta", 6)},
         0,
         1920},
        {"a range that cuts both lists",
         {eventAt(0, "kick", 100), keyed(480, "zeta", 1), eventAt(960, "kick", 100), eventAt(1440, "snare", 80)},
         {keyed(480, "alpha", 2), keyed(960, "alpha", 3), keyed(1500, "zeta", 4)},
         480,
         1460},
        {"events out of order",
         {eventAt(960, "kick", 100), keyed(480, "zeta", 1), eventAt(0, "kick", 100)},
         {keyed(480, "alpha", 2), keyed(480, "zeta", 3)},
         0,
         1920},
        {"alternatives out of order",
         {eventAt(0, "kick", 100), eventAt(480, "kick", 100)},
         {keyed(480, "zeta", 2), keyed(480, "alpha", 3), keyed(0, "snare", 4)},
         0,
         1920},
    };
    const DrumMapping mapping = sharedNoteMapping();
    for (const Case& c : cases)
    {
        RenderedSong song = songOf({{"a", 1}});
        song.events = c.events;
        song.alternatives = c.alternatives;
        const Clip clip = buildSongClip(song, mapping, c.from, c.to, false, true, false);
        EXPECT_EQ(clip.events, definedMessages(song, mapping, c.from, c.to)) << c.name;
    }
}

// A lane the map lacks fails the clip with the map's message for the first
// such event in the merged order, as when the lists were sorted together.
TEST(SongClipOrder, MissingLaneNamesTheFirstInMergedOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Event> events;
    };
    const std::vector<Case> cases{
        {"sorted events", {eventAt(0, "kick", 100), eventAt(960, "cowbell", 100)}},
        {"events out of order", {eventAt(960, "cowbell", 100), eventAt(0, "kick", 100)}},
    };
    for (const Case& c : cases)
    {
        RenderedSong song = songOf({{"a", 1}});
        song.events = c.events;
        song.alternatives = {eventAt(480, "gong", 60)};
        expectThrow<std::out_of_range>([&] { buildSongClip(song, gmMapping(), 0, 1920, false, true, false); },
                                       "mapping 'gm' has no note for lane 'gong'");
        // Without the alternatives the first missing lane is the event's.
        expectThrow<std::out_of_range>([&] { buildSongClip(song, gmMapping(), 0, 1920, false, false, false); },
                                       "mapping 'gm' has no note for lane 'cowbell'");
    }
}

// Every lane is looked up once and then known by its number: a map of many
// lanes must still give each its own note, and a lane it lacks still fails.
TEST(SongClipOrder, ManyLanesKeepTheirOwnNotes)
{
    DrumMapping mapping;
    mapping.name = "wide";
    RenderedSong song = songOf({{"a", 4}});
    for (int i = 0; i < 80; ++i)
    {
        const std::string lane = "lane" + std::to_string(i);
        rv::setEntry<int>(mapping.notes, lane, i);
        song.events.push_back(eventAt(i * 60, lane, 100));
    }
    const std::vector<Note> notes = renderNotes(song.events, mapping);
    ASSERT_EQ(notes.size(), 80u);
    for (int i = 0; i < 80; ++i)
    {
        EXPECT_EQ(notes[static_cast<std::size_t>(i)].note, i);
        EXPECT_EQ(notes[static_cast<std::size_t>(i)].lane, "lane" + std::to_string(i));
    }

    song.events.push_back(eventAt(4800, "lane80", 100));
    expectThrow<std::out_of_range>([&] { renderNotes(song.events, mapping); },
                                   "mapping 'wide' has no note for lane 'lane80'");
}

} // namespace
} // namespace rv
