// A long song renders the same notes every time: its notes, their order and
// their draws, with chance notes, swung and humanized strokes and frozen
// sections among the rendered ones; and a section's notes do not depend on
// the sections after it, nor on how long the song is.
#include "RendererTestSupport.h"

#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/RenderedSong.h"
#include "model/Song.h"
#include "support/LongSong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace rv;
using namespace rv::test;

void expectSameNotes(const std::vector<Event>& a, const std::vector<Event>& b, const char* list)
{
    ASSERT_EQ(a.size(), b.size()) << list;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        const bool same = a[i].tick == b[i].tick && a[i].lane == b[i].lane && a[i].velocity == b[i].velocity
                          && a[i].endTick == b[i].endTick && a[i].section == b[i].section && a[i].chance == b[i].chance
                          && a[i].drawKey == b[i].drawKey && a[i].drawn == b[i].drawn;
        ASSERT_TRUE(same) << list << " differ at " << i << " (tick " << a[i].tick << " / " << b[i].tick << ")";
    }
}

// Chance notes (movement), humanized and swung strokes, and frozen sections
// among the rendered ones.
const Controls given{{"movement", 1.0}, {"humanize", 0.8}, {"swing", 0.6}, {"ghosts", 0.9}};

Song longSong()
{
    Song song;
    song.seed = 42;
    song.sections = songviews::longRealSongSections();
    song.stepsPerQuarter = 16;
    for (std::size_t i = 5; i < song.sections.size(); i += 97)
    {
        std::vector<FrozenEvent> notes;
        for (int n = 0; n < 40; ++n)
            notes.push_back(FrozenEvent{n * 240, n % 2 != 0 ? "kick" : "snare", 90});
        song.sections[i].frozen = notes;
    }
    return song;
}

TEST(LongRender, ALongSongRendersTheSameNotesEveryTime)
{
    const Style style = loadStyle(builtinLibrary(), "synthwave_drive");
    const Song song = longSong();
    const RenderedSong first = renderSong(song, style, &given, nullptr, nullptr, nullptr);
    ASSERT_GT(first.events.size(), 10000U);
    ASSERT_FALSE(first.alternatives.empty());
    for (int again = 0; again < 3; ++again)
    {
        const RenderedSong next = renderSong(song, style, &given, nullptr, nullptr, nullptr);
        expectSameNotes(first.events, next.events, "events");
        expectSameNotes(first.alternatives, next.alternatives, "alternatives");
        EXPECT_EQ(first.lengthTicks, next.lengthTicks);
    }

    // The song's first sections alone: the same notes as the long song's up
    // to the section after them (whose crash and early strokes may reach back).
    Song start = song;
    start.sections.resize(10);
    const RenderedSong part = renderSong(start, style, &given, nullptr, nullptr, nullptr);
    const int end = part.sections[8].endTick;
    std::vector<Event> partNotes;
    std::vector<Event> longNotes;
    for (const Event& event : part.events)
        if (event.tick < end && event.section < 9)
            partNotes.push_back(event);
    for (const Event& event : first.events)
        if (event.tick < end && event.section < 9)
            longNotes.push_back(event);
    expectSameNotes(partNotes, longNotes, "the first sections' events");
}

// A render written into the note lists of another gives the same song, note
// for note, whichever was longer: the lists are emptied first, grown where
// they are short, and give back what a shorter song leaves unused; the same
// song again is written over the very same lists.
TEST(LongRender, ARenderIntoAnothersListsGivesTheSameSong)
{
    const Style style = loadStyle(builtinLibrary(), "synthwave_drive");
    const Song whole = longSong();
    Song start = whole;
    start.sections.resize(10);
    Song otherSeed = whole;
    otherSeed.seed = 7;
    const auto alone = [&](const Song& song) { return renderSong(song, style, &given, nullptr, nullptr, nullptr); };
    const RenderedSong wholeAlone = alone(whole);
    const RenderedSong startAlone = alone(start);
    const RenderedSong otherSeedAlone = alone(otherSeed);
    struct Case
    {
        const char* name;
        const Song& last; // whose render's lists the render takes
        const Song& song;
        const RenderedSong& expected;
    };
    const std::vector<Case> cases{
        {"the same song again", whole, whole, wholeAlone},
        {"a short song in a long one's lists", whole, start, startAlone},
        {"a long song in a short one's lists", start, whole, wholeAlone},
        {"another seed", whole, otherSeed, otherSeedAlone},
    };
    for (const Case& c : cases)
    {
        RenderedSong last = alone(c.last);
        const Event* lists = last.events.data();
        RenderRoom room{std::move(last.events), std::move(last.alternatives)};
        const RenderedSong into = renderSong(c.song, style, &given, nullptr, nullptr, nullptr, std::move(room));
        EXPECT_TRUE(into == c.expected) << c.name;
        expectSameNotes(c.expected.events, into.events, c.name);
        expectSameNotes(c.expected.alternatives, into.alternatives, c.name);
        // At most half the room unused, or what a render of its own keeps.
        EXPECT_LE(into.events.capacity(), std::max(2 * into.events.size(), c.expected.events.capacity())) << c.name;
        EXPECT_LE(into.alternatives.capacity(),
                  std::max(2 * into.alternatives.size(), c.expected.alternatives.capacity()))
            << c.name;
        if (&c.last == &c.song)
        {
            EXPECT_EQ(into.events.data(), lists) << c.name;
        }
    }
}

} // namespace
