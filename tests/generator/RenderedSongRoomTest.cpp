// What a long song's render keeps: its lists of notes with little room they
// do not use, and the lanes its bars, sections and fills play alike held once.
#include "RendererTestSupport.h"

#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace rv;
using namespace rv::test;

// `count` sections of four bars, the roles, energies and end fills taking turns.
std::vector<Section> sectionsOfFourBars(int count)
{
    const std::vector<std::string> roles{"intro", "verse", "chorus", "bridge", "outro"};
    const std::vector<std::string> fills{"none", "small", "medium", "large", "build"};
    std::vector<Section> sections;
    for (int i = 0; i < count; ++i)
    {
        Section added = section(roles[static_cast<std::size_t>(i % 5)] + " " + std::to_string(i / 5 + 1), 4,
                                0.3 + 0.1 * (i % 6), fills[static_cast<std::size_t>(i % 5)], "auto");
        sections.push_back(added);
    }
    return sections;
}

// The song's first part quiet and bare, the rest loud with phrase fills: the
// density of its start says little about its end.
std::vector<Section> quietThenLoud()
{
    std::vector<Section> sections;
    for (int i = 0; i < 40; ++i)
    {
        Section added = section("part " + std::to_string(i + 1), 8, i < 4 ? 0.05 : 1.0, i < 4 ? "none" : "large",
                                "auto");
        added.fillEvery = i < 4 ? 0 : 2;
        sections.push_back(added);
    }
    return sections;
}

// Sections frozen with more stored notes each time, among sections rendered.
std::vector<Section> growingFrozen()
{
    std::vector<Section> sections = sectionsOfFourBars(60);
    for (std::size_t i = 0; i < sections.size(); i += 3)
    {
        std::vector<FrozenEvent> notes;
        for (int n = 0; n < static_cast<int>(i) * 20; ++n)
            notes.push_back(FrozenEvent{(n * 37) % 7680, n % 2 == 0 ? "kick" : "hat_closed", 90});
        std::sort(notes.begin(), notes.end());
        sections[i].frozen = FrozenNotes(std::move(notes));
    }
    return sections;
}

struct RoomCase
{
    const char* name;
    std::vector<Section> sections;
};

std::vector<RoomCase> roomCases()
{
    return {{"a thousand sections of four bars", sectionsOfFourBars(1000)},
            {"a quiet start and a loud rest", quietThenLoud()},
            {"frozen sections of growing size", growingFrozen()}};
}

RenderedSong renderOf(const std::vector<Section>& sections)
{
    Song song;
    song.seed = 42;
    song.sections = sections;
    return renderSong(song, loadStyle(builtinLibrary(), "synthwave_drive"), nullptr, nullptr, nullptr, nullptr);
}

// Every pattern the rendered song keeps.
std::vector<const Pattern*> keptPatterns(const RenderedSong& song)
{
    std::vector<const Pattern*> patterns;
    for (const SongBar& bar : song.bars)
        patterns.push_back(&bar.pattern);
    for (const SectionSpan& span : song.sections)
    {
        patterns.push_back(&span.pattern);
        if (span.unedited)
            patterns.push_back(&*span.unedited);
        for (const Pattern& fill : span.fillPatterns)
            patterns.push_back(&fill);
    }
    for (const FillSpan& fill : song.fills)
        patterns.push_back(&fill.pattern);
    return patterns;
}

// A list grown by doubling, or given room by a guess from the song's first
// section, ends with up to half its room unused; the bars and sections are
// known in number before the render.
TEST(RenderedSongRoom, ListsHoldLittleRoomTheyDoNotUse)
{
    for (const RoomCase& c : roomCases())
    {
        const RenderedSong song = renderOf(c.sections);
        ASSERT_GT(song.events.size(), 2000u) << c.name;
        EXPECT_LE(song.events.capacity(), song.events.size() * 5 / 4 + 64) << c.name;
        // The hits a chance draw left out are fewer, and harder to foresee.
        EXPECT_LE(song.alternatives.capacity(), song.alternatives.size() * 3 / 2 + 64) << c.name;
        EXPECT_EQ(song.bars.capacity(), song.bars.size()) << c.name;
        EXPECT_EQ(song.sections.capacity(), song.sections.size()) << c.name;
        EXPECT_LE(song.fills.capacity(), c.sections.size()) << c.name;
    }
}

// Lanes that play alike, wherever the render made them, share one list of
// steps: a long song repeats its grooves, variations and fills.
TEST(RenderedSongRoom, LanesThatPlayAlikeAreHeldOnce)
{
    for (const RoomCase& c : roomCases())
    {
        const RenderedSong song = renderOf(c.sections);
        std::multimap<std::size_t, const LaneSteps*> seen;
        std::size_t lanes = 0;
        std::size_t shared = 0;
        for (const Pattern* pattern : keptPatterns(song))
            for (const Lane& lane : pattern->lanes)
            {
                ++lanes;
                const auto [first, last] = seen.equal_range(lane.steps.hash());
                bool found = false;
                for (auto it = first; it != last && !found; ++it)
                    if (*it->second == lane.steps)
                    {
                        EXPECT_EQ(it->second->identity(), lane.steps.identity()) << c.name << ": " << lane.name;
                        found = true;
                        shared += 1;
                    }
                if (!found)
                    seen.emplace(lane.steps.hash(), &lane.steps);
            }
        // Most lanes repeat another.
        EXPECT_GT(shared * 2, lanes) << c.name;
    }
}

} // namespace
