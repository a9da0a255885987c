#include "model/RenderedSong.h"

#include "model/RenderedSongFixtures.h"

#include <gtest/gtest.h>

namespace rv {
namespace {

using test::eventAt;
using test::fillOf;
using test::songOf;

// A default song must be empty and carry an object as info, or writers of
// its info would fail on a fresh song.
TEST(RenderedSong, DefaultIsAnEmptySongNamedTembrio)
{
    const RenderedSong song;
    EXPECT_EQ(song.name, "Tembrio");
    EXPECT_EQ(song.info.kind(), Json::Kind::Object);
    EXPECT_EQ(song.info.size(), 0u);
    EXPECT_TRUE(song.events.empty() && song.alternatives.empty() && song.bars.empty() && song.sections.empty()
                && song.fills.empty());
    EXPECT_EQ(song.lengthTicks, 0);
}

// The song of one section must be shifted to tick 0 and closed off at the
// section's end, or an exported section starts late and rings into silence.
TEST(RenderedSong, SectionSongStartsAtZeroAndEndsEveryNoteInside)
{
    RenderedSong song = songOf({{"intro", 4}, {"verse", 2}});
    song.info = Json(Json::Object{{"style", Json("rock")}, {"seed", Json(7)}});
    song.events = {eventAt(0, "kick", 100, 0), eventAt(7680, "kick", 90, 1), eventAt(8160, "snare", 80, 1),
                   eventAt(11500, "crash", 70, 1)};
    song.events[2].endTick = 8170;  // ends inside the section
    song.events[3].endTick = 20000; // would ring past the section's end
    song.alternatives = {eventAt(7800, "rim", 40, 1), eventAt(100, "rim", 40, 0)};
    song.alternatives[0].drawn = false;
    song.fills = {fillOf(song, 1, 5, 8)};

    const RenderedSong verse = song.sectionSong(1);
    const int length = 3840;

    ASSERT_EQ(verse.events.size(), 3u);
    const std::vector<std::pair<int, int>> ticksAndEnds{{0, length}, {480, 490}, {3820, length}};
    for (std::size_t i = 0; i < ticksAndEnds.size(); ++i)
    {
        EXPECT_EQ(verse.events[i].tick, ticksAndEnds[i].first);
        EXPECT_EQ(verse.events[i].endTick, ticksAndEnds[i].second);
        EXPECT_EQ(verse.events[i].section, 0);
    }
    ASSERT_EQ(verse.alternatives.size(), 1u);
    EXPECT_EQ(verse.alternatives[0].tick, 120);
    EXPECT_TRUE(verse.alternatives[0].drawn);

    ASSERT_EQ(verse.bars.size(), 2u);
    EXPECT_EQ(verse.bars[0].bar, 0);
    EXPECT_EQ(verse.bars[0].tick, 0);
    EXPECT_EQ(verse.bars[1].tick, 1920);
    ASSERT_EQ(verse.fills.size(), 1u);
    EXPECT_EQ(verse.fills[0].startTick, 1920 + 960);
    EXPECT_EQ(verse.fills[0].endTick, length);

    ASSERT_EQ(verse.sections.size(), 1u);
    EXPECT_EQ(verse.sections[0].startTick, 0);
    EXPECT_EQ(verse.sections[0].endTick, length);
    EXPECT_EQ(verse.sections[0].firstBar, 0);
    EXPECT_EQ(verse.lengthTicks, length);
    EXPECT_EQ(verse.name, "song - verse");
    EXPECT_EQ(verse.info, Json(Json::Object{{"style", Json("rock")},
                                            {"seed", Json(7)},
                                            {"section", Json("verse")},
                                            {"first_bar", Json(5)}}));
}

// A duplicated section keeps its name: its song must hold its own fill and
// bars, never the original's (matched by ticks, not by name).
TEST(RenderedSong, SectionSongOfADuplicateTakesItsOwnFill)
{
    RenderedSong song = songOf({{"chorus", 2}, {"chorus", 2}});
    song.fills = {fillOf(song, 0, 1, 12, "small"), fillOf(song, 1, 3, 4, "large")};

    for (int index : {0, 1})
    {
        const RenderedSong part = song.sectionSong(index);
        ASSERT_EQ(part.fills.size(), 1u) << index;
        EXPECT_EQ(part.fills[0].type, index == 0 ? "small" : "large");
        EXPECT_EQ(part.fills[0].startTick, index == 0 ? 1920 + 1440 : 1920 + 480);
        ASSERT_EQ(part.bars.size(), 2u);
        EXPECT_EQ(part.bars[0].tick, 0);
        EXPECT_EQ(part.info.at("first_bar"), Json(index * 2 + 1));
    }
}

// Meter and tempo changes become the conductor track: a missing or doubled
// entry shifts every later bar line or tempo in a DAW.
TEST(RenderedSong, MeterAndTempoChangesListOnlyRealChanges)
{
    const RenderedSong song = songOf({{"verse", 2},
                                      {"bridge", 1, 7, 8, 4, 90.0},
                                      {"fine", 1, 7, 8, 8, 90.0}, // steps per quarter alone: no change
                                      {"outro", 1, 4, 4, 4, 120.0}});
    EXPECT_EQ(song.meterChanges(),
              (std::vector<MeterChange>{{0, 4, 4, 4}, {3840, 7, 8, 4}, {3840 + 1680 * 2, 4, 4, 4}}));
    EXPECT_EQ(song.tempoChanges(), (std::vector<TempoPoint>{{0, 120.0}, {3840, 90.0}, {7200, 120.0}}));

    const RenderedSong plain = songOf({{"a", 2}, {"b", 3}});
    EXPECT_EQ(plain.tempoChanges(), (std::vector<TempoPoint>{{0, 120.0}}));
    EXPECT_EQ(plain.meterChanges(), (std::vector<MeterChange>{{0, 4, 4, 4}}));
}

// Every section record, the ending included, is a marker of the file.
TEST(RenderedSong, SectionMarkersListEveryRecord)
{
    const RenderedSong song = songOf({{"intro", 1}, {"verse", 2}, {"ending", 1}});
    EXPECT_EQ(song.sectionMarkers(), (std::vector<SectionMarker>{{0, "intro"}, {1920, "verse"}, {5760, "ending"}}));
}

// Draw keys must be stable across versions: stored fixed draws rely on them.
TEST(RenderedSong, HitKeyPacksBarLaneAndStep)
{
    struct Case
    {
        int bar;
        std::string lane;
        int step;
        std::int64_t key;
    };
    const std::vector<Case> cases{
        {0, "kick", 0, 0},
        {1, "snare", 3, 2179},
        {0, "cowbell", 0, 13 * 128},
        {2, "perc", 31, 2 * 2048 + 12 * 128 + 31},
        {2000000000, "kick", 0, std::int64_t{2000000000} * 2048}, // no 32-bit overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitKey(c.bar, c.lane, c.step), c.key) << c.lane;
}

} // namespace
} // namespace rv
