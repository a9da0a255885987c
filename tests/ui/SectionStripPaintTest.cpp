// How the section strip looks. Probes read pixels away from text in a theme
// whose colours all differ. Faults guarded: a block in the wrong colour, the
// selection outline missing, an energy bar not in proportion, pill shades of
// the wrong strength or drawn on a frozen block, the marker missing. The
// pictures of every built-in theme are written for review.
#include "tests/ui/SongViewFixtures.h"
#include "ui/shell/Theme.h"
#include "ui/views/SectionStrip.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::test::sameColour;
using rv::ui::themeColour;
using songviews::SongSession;

// The example song with section 1 on motif B, section 2 frozen and section 3
// without a fill.
void arrangeStrip(rv::Session& session)
{
    session.motifs.push_back(session.motifState());
    session.song.sections[1].motif = 1;
    session.song.sections[2].frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100}, {960, "snare", 90}};
    session.song.sections[3].fill = "none";
    session.publishSong();
}

rv::ui::SongView arrangedView(const SongSession& song)
{
    rv::ui::SongView model = song.view();
    model.motifCount = 2;
    model.selected = 3;
    model.varied = {1, 5};
    model.edited = {0, 5};
    const auto& span = song.spans()[5];
    model.cursor = (span.startTick + span.endTick) / 2;
    return model;
}

struct PaintedStrip
{
    SongSession song;
    rv::ui::SectionStrip view;
    juce::Image image;

    PaintedStrip()
    {
        rv::ui::Theme theme = rv::test::testTheme();
        // Palette entries far from every colour of the test theme.
        for (const juce::uint32 argb : {0xff0a5a32u, 0xff5a0a46u, 0xff465a0au, 0xff0a0a5au, 0xff5a320au, 0xff320a0au})
            theme.sectionColours.push_back(juce::Colour(argb));
        rv::test::useTheme(std::move(theme));
        arrangeStrip(*song.session);
        view.setSong(arrangedView(song));
        view.setSize(1600, 80);
        image = rv::test::snapshot(view);
    }

    rv::ui::BlockRect block(int index) const
    {
        for (const rv::ui::BlockRect& b : view.blockRects())
            if (b.index == index)
                return b;
        throw std::out_of_range("no block");
    }

    juce::Colour at(float x, float y) const { return pixelAt(image, static_cast<int>(x), static_cast<int>(y)); }
    juce::Colour colourOf(int index) const { return arrangedView(song).colours[static_cast<std::size_t>(index)]; }
};

// A pill's ground: the block's colour taken away from the text colour,
// darker under a light text, lighter under a dark one.
juce::Colour shaded(juce::Colour base, float alpha)
{
    const juce::Colour shade = themeColour("text").getPerceivedBrightness() > 0.5f ? juce::Colours::black
                                                                                   : juce::Colours::white;
    return base.overlaidWith(shade.withAlpha(alpha));
}

#define EXPECT_COLOUR(actual, expected)                                                                                \
    EXPECT_TRUE(sameColour((actual), (expected))) << hex(actual) << " != " << hex(expected)

TEST(StripPaint, BlocksTakeTheirSectionColours)
{
    PaintedStrip p;
    const auto& spans = p.song.spans();
    for (const rv::ui::BlockRect& b : p.view.blockRects())
    {
        SCOPED_TRACE(spans[static_cast<std::size_t>(b.index)].name);
        const juce::Colour expected = spans[static_cast<std::size_t>(b.index)].name == "ending" ? themeColour("raised")
                                                                                                : p.colourOf(b.index);
        EXPECT_COLOUR(p.at(std::ceil(b.x) + 2.0f, b.y + 40.0f), expected);
    }
    EXPECT_COLOUR(p.at(1599.0f, 79.0f), themeColour("display_bg"));
    // The ending's crash.
    const rv::ui::BlockRect ending = p.block(static_cast<int>(spans.size()) - 1);
    EXPECT_COLOUR(p.at(ending.x + ending.w / 2.0f, ending.y + 14.0f), themeColour("hit_accent"));
}

TEST(StripPaint, TheSelectedBlockIsOutlined)
{
    PaintedStrip p;
    const rv::ui::BlockRect selected = p.block(3);
    const rv::ui::BlockRect other = p.block(4);
    EXPECT_COLOUR(p.at(std::ceil(selected.x - 2.0f), selected.y + 40.0f), themeColour("selected"));
    EXPECT_COLOUR(p.at(std::ceil(other.x - 2.0f), other.y + 40.0f), themeColour("display_bg"));
}

TEST(StripPaint, TheEnergyBarIsInProportion)
{
    PaintedStrip p;
    for (const int index : {1, 5})
    {
        const rv::ui::BlockRect b = p.block(index);
        ASSERT_GE(b.w, 170.0f) << "a wide block";
        const float bw = std::max(b.w - 16.0f - 40.0f, 10.0f);
        const double energy = p.song.spans()[static_cast<std::size_t>(index)].energy;
        const float y = b.y + 34.0f;
        // Left of the energy's end: the accent; right of it: the dark track.
        float lastAccent = -1.0f;
        for (float x = std::ceil(b.x + 8.0f) + 2.0f; x < b.x + 8.0f + bw - 3.0f; x += 1.0f)
        {
            const juce::Colour pixel = p.at(x, y);
            if (sameColour(pixel, themeColour("hit_accent")))
                lastAccent = x;
            else if (x > b.x + 8.0f + static_cast<float>(energy) * bw + 1.0f)
            {
                EXPECT_COLOUR(pixel, shaded(p.colourOf(index), 0.35f));
            }
        }
        EXPECT_NEAR(lastAccent + 1.0f, b.x + 8.0f + static_cast<float>(energy) * bw, 1.5f) << index;
    }
}

TEST(StripPaint, PillsAreShadedByKind)
{
    PaintedStrip p;
    const auto& pills = p.view.pillMap();
    const auto left = [&](const juce::Rectangle<float>& pill) {
        return p.at(std::ceil(pill.getX()) + 1.0f, pill.getCentreY());
    };
    EXPECT_COLOUR(left(pills.at(1)[0]), shaded(p.colourOf(1), 0.24f)) << "length";
    EXPECT_COLOUR(left(pills.at(1)[1]), shaded(p.colourOf(1), 0.35f)) << "a fill";
    EXPECT_COLOUR(left(pills.at(3)[1]), shaded(p.colourOf(3), 0.18f)) << "no fill";
    EXPECT_COLOUR(left(pills.at(1)[2]), shaded(p.colourOf(1), 0.35f)) << "motif chip";

    // A frozen block has neither: its colour shows where the pills would be.
    const rv::ui::BlockRect frozen = p.block(2);
    const rv::ui::BlockRect live = p.block(1);
    EXPECT_COLOUR(p.at(std::floor(live.x + live.w - 4.0f) - 2.0f, live.y + 13.0f), shaded(p.colourOf(1), 0.24f));
    EXPECT_COLOUR(p.at(std::floor(frozen.x + frozen.w - 4.0f) - 2.0f, frozen.y + 13.0f), p.colourOf(2));
    EXPECT_COLOUR(p.at(std::floor(frozen.x + frozen.w - 8.0f), frozen.y + frozen.h - 15.0f), p.colourOf(2));
}

TEST(StripPaint, TheMarkerShowsThePlayheadElseTheCursor)
{
    PaintedStrip p;
    rv::ui::SongView model = arrangedView(p.song);
    const auto cursor = p.view.blockAtTick(model.cursor);
    ASSERT_TRUE(cursor.has_value());
    EXPECT_COLOUR(p.at(std::floor(cursor->x), cursor->y + 40.0f), themeColour("accent"));

    const auto& first = p.song.spans()[1];
    model.playhead = first.startTick + (first.endTick - first.startTick) / 4;
    p.view.setSong(model);
    const juce::Image image = rv::test::snapshot(p.view);
    const auto playhead = p.view.blockAtTick(*model.playhead);
    ASSERT_TRUE(playhead.has_value());
    EXPECT_COLOUR(pixelAt(image, static_cast<int>(std::floor(playhead->x)), static_cast<int>(playhead->y + 40.0f)),
                  themeColour("accent"));
    EXPECT_COLOUR(pixelAt(image, static_cast<int>(std::floor(cursor->x)), static_cast<int>(cursor->y + 40.0f)),
                  p.colourOf(5));
}

// One, two and three rows in every built-in theme, for a person to look at.
TEST(StripPaint, ReviewPicturesOfEveryTheme)
{
    SongSession song;
    arrangeStrip(*song.session);
    for (const std::string& name : rv::ui::listThemes(song.library))
    {
        rv::test::useTheme(rv::ui::loadTheme(song.library, name));
        rv::ui::SongView model = arrangedView(song);
        const auto& playing = song.spans()[6];
        model.playhead = playing.startTick + 1000;
        for (const auto& [rows, width] : {std::pair(1, 1600), std::pair(2, 1000), std::pair(3, 700)})
        {
            rv::ui::SectionStrip view;
            view.rows = rows;
            view.setSong(model);
            view.setSize(width, rows * 86 - 6);
            ASSERT_EQ(view.rowsFor(width, 3), rows);
            const juce::File file = rv::test::writeReviewPng(rv::test::snapshot(view),
                                                             "strip-" + name + "-" + std::to_string(rows) + "-rows");
            EXPECT_TRUE(file.existsAsFile());
        }
    }
}

} // namespace
