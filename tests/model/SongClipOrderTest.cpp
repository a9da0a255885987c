#include "model/Clip.h"
#include "model/KeyedEntries.h"
#include "model/MidiWriter.h"
#include "model/NoteMap.h"
#include "model/RenderedSongFixtures.h"
#include "support/ExpectThrow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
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

// A long song of dense notes: every 60 ticks a kick, a closed or an open hat
// and a snare that repeats before its length is up; some notes end early,
// some are chances not drawn, and a few ticks hold two lanes of one note.
RenderedSong denseSong(int ticks)
{
    RenderedSong song = songOf({{"a", ticks / 1920 + 1}});
    for (int tick = 0; tick < ticks; tick += 60)
    {
        song.events.push_back(eventAt(tick, "kick", 80 + tick % 40));
        Event hat = eventAt(tick, tick % 420 == 0 ? "hat_open" : "hat_closed", 70);
        if (tick % 900 == 0)
            hat.endTick = tick + 20;
        song.events.push_back(hat);
        if (tick % 180 == 0)
            song.events.push_back(eventAt(tick, "snare", 110));
        if (tick % 300 == 0)
            song.alternatives.push_back(keyed(tick, "tom_low", tick));
    }
    std::stable_sort(song.events.begin(), song.events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.lane < b.lane;
    });
    return song;
}

// The messages of the notes, sorted into the order a clip keeps.
std::vector<ClipEvent> messagesOfNotes(const std::vector<Note>& notes, int length)
{
    std::vector<ClipEvent> messages;
    for (const Note& note : notes)
    {
        if (note.start >= length)
            continue;
        const auto key = static_cast<std::uint8_t>(note.note);
        messages.push_back(ClipEvent{note.start, 0x99, key, static_cast<std::uint8_t>(note.velocity), note.drawKey,
                                     note.chance, note.drawn});
        messages.push_back(ClipEvent{std::min(note.start + note.length, length), 0x89, key, 0, note.drawKey,
                                     note.chance, note.drawn});
    }
    std::stable_sort(messages.begin(), messages.end(), [](const ClipEvent& a, const ClipEvent& b) {
        const auto order = [](const ClipEvent& e) {
            return std::tuple(e.tick, e.status >= 0x90, e.status, e.data1, e.data2, e.drawKey, e.chance, e.drawn);
        };
        return order(a) < order(b);
    });
    return messages;
}

// A long song's clip has the messages of its notes as a clip defines them,
// message for message: each note cut by the next of its note or by the clip's
// end, and at every tick the note-offs before the note-ons.
TEST(SongClipOrder, LongSongsClipHasTheNotesOfOneWalk)
{
    const RenderedSong song = denseSong(720000);
    ASSERT_GT(song.events.size(), std::size_t{20000});
    for (const bool withAlternatives : {false, true})
    {
        std::vector<Event> all = song.events;
        if (withAlternatives)
        {
            for (Event alternative : song.alternatives)
                all.push_back(notDrawn(alternative));
            std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) {
                return a.tick != b.tick ? a.tick < b.tick : a.lane < b.lane;
            });
        }
        for (const int length : {720000, 360017})
        {
            const Clip clip = buildSongClip(song, gmMapping(), 0, length, false, withAlternatives, false);
            EXPECT_EQ(clip.events, messagesOfNotes(renderNotes(all, gmMapping()), length))
                << withAlternatives << " " << length;
        }
    }
}

// Notes of one tick and note are merged into one, in a long song too: the
// clip then holds fewer messages than it had room for, wherever the merged
// notes lie, and gives back the room it does not use.
TEST(SongClipOrder, LongSongsMergedNotesLeaveNoGapOrRoom)
{
    struct Case
    {
        const char* name;
        int twiceFrom; // every event from this tick to the next is there twice
        int twiceTo;
    };
    const std::vector<Case> cases{
        {"every note twice", 0, 720000},
        {"twice in the first half only", 0, 360000},
        {"twice in the second half only", 360000, 720000},
        {"twice around the middle", 359000, 361000},
    };
    for (const Case& c : cases)
    {
        RenderedSong song = denseSong(720000);
        std::vector<Event> twice;
        for (const Event& event : song.events)
        {
            twice.push_back(event);
            if (event.tick >= c.twiceFrom && event.tick < c.twiceTo)
            {
                Event again = event;
                again.velocity = event.velocity + 1; // the louder is kept
                twice.push_back(again);
            }
        }
        song.events = twice;
        for (const int length : {720000, 360017})
        {
            const Clip clip = buildSongClip(song, gmMapping(), 0, length, false, false, false);
            EXPECT_EQ(clip.events, messagesOfNotes(renderNotes(song.events, gmMapping()), length))
                << c.name << " " << length;
            EXPECT_LE(clip.events.capacity(), clip.events.size() / 3 * 4 + 4) << c.name << " " << length;
        }
    }
}

// In a long song too, the clip fails with the first lane the map lacks in
// play order, wherever the notes lie.
TEST(SongClipOrder, LongSongsMissingLaneIsTheFirstInPlayOrder)
{
    struct Case
    {
        const char* name;
        std::vector<Event> added;
        const char* lane;
    };
    const std::vector<Case> cases{
        {"near the end", {eventAt(719990, "gong", 60)}, "gong"},
        {"late, and just past the middle", {eventAt(719990, "gong", 60), eventAt(360030, "cowbell", 60)}, "cowbell"},
        {"early, and late", {eventAt(719990, "gong", 60), eventAt(30, "cowbell", 60)}, "cowbell"},
    };
    for (const Case& c : cases)
    {
        RenderedSong song = denseSong(720000);
        for (const Event& event : c.added)
            song.events.insert(std::upper_bound(song.events.begin(), song.events.end(), event,
                                                [](const Event& a, const Event& b) { return a.tick < b.tick; }),
                               event);
        expectThrow<std::out_of_range>([&] { buildSongClip(song, gmMapping(), 0, 720000, false, true, false); },
                                       std::string("mapping 'gm' has no note for lane '") + c.lane + "'");
    }
}

} // namespace
} // namespace rv
