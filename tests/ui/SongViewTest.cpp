// The model both song views draw. Faults guarded: a copy that deep-copies the
// session's rendered song (or loses the sets, range and colours), and views
// that draw anything but their empty state without a song.
#include "tests/ui/SongViewFixtures.h"
#include "ui/views/LaneNames.h"
#include "ui/views/PianoRoll.h"
#include "ui/views/SectionStrip.h"

#include <gtest/gtest.h>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::test::sameColour;

TEST(SongView, CopiesShareTheSongAndCopyTheRest)
{
    songviews::SongSession song;
    rv::ui::SongView model = song.view();
    model.selected = 2;
    model.varied = {1, 3};
    model.edited = {0};
    model.range = std::pair(480, 960);
    model.playhead = 100;
    model.liveDraw = true;
    model.motifCount = 3;

    rv::ui::SongView copy = model;
    EXPECT_EQ(copy.rendered, &*song.session->rendered);
    model.varied.insert(5);
    model.edited.clear();
    model.range->second = 2000;
    model.colours.clear();
    EXPECT_EQ(copy.varied, (std::set<int>{1, 3}));
    EXPECT_EQ(copy.edited, std::set<int>{0});
    EXPECT_EQ(copy.range, std::pair(480, 960));
    EXPECT_EQ(copy.colours.size(), song.session->song.sections.size());
    EXPECT_EQ(copy.selected, 2);
    EXPECT_EQ(copy.playhead, 100);
    EXPECT_TRUE(copy.liveDraw);
    EXPECT_EQ(copy.motifCount, 3);

    // The session replaces its song in place: a copy still reads the new one.
    const int before = copy.rendered->lengthTicks;
    song.session->song.sections[0].bars += 4;
    song.session->publishSong();
    EXPECT_EQ(copy.rendered->lengthTicks, before + 4 * 1920);

    const rv::ui::SongView empty;
    EXPECT_EQ(empty.rendered, nullptr);
    EXPECT_EQ(empty.cursor, 0);
    EXPECT_EQ(empty.meterNumerator, 4);
    EXPECT_EQ(empty.meterDenominator, 4);
    EXPECT_FALSE(empty.liveDraw);
    EXPECT_EQ(empty.motifCount, 1);
}

TEST(SongView, ADefaultModelDrawsBothEmptyStates)
{
    rv::test::useTheme();
    const juce::Colour bg = rv::ui::currentTheme().colour("display_bg");
    const juce::Colour muted = rv::ui::currentTheme().colour("display_muted");

    rv::ui::SectionStrip strip;
    strip.setSong({});
    strip.setSize(400, 80);
    const juce::Image stripImage = rv::test::snapshot(strip);
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 400; x += 7)
            ASSERT_TRUE(sameColour(pixelAt(stripImage, x, y), bg))
                << x << ", " << y << ": " << hex(pixelAt(stripImage, x, y));

    rv::ui::PianoRoll roll;
    roll.setSize(400, 215);
    roll.setSong({});
    EXPECT_EQ(roll.getBounds(), juce::Rectangle<int>(0, 0, 400, 215)) << "no song, no new size";
    const juce::Image rollImage = rv::test::snapshot(roll);
    EXPECT_TRUE(sameColour(pixelAt(rollImage, 3, 3), bg));
    EXPECT_TRUE(sameColour(pixelAt(rollImage, 200, 30), bg)) << "no ruler";
    EXPECT_TRUE(sameColour(pixelAt(rollImage, 396, 200), bg)) << "no rows";
    // "No song" in the middle: its darkest pixel is the muted colour's.
    int inked = 0;
    for (int y = 95; y < 120; ++y)
        for (int x = 150; x < 250; ++x)
            if (sameColour(pixelAt(rollImage, x, y), muted, 30))
                ++inked;
    EXPECT_GT(inked, 0);

    rv::ui::LaneNames names(roll);
    names.setSize(120, 215);
    const juce::Image namesImage = rv::test::snapshot(names);
    EXPECT_TRUE(sameColour(pixelAt(namesImage, 119, 5), rv::ui::currentTheme().colour("display_grid")));
}

} // namespace
