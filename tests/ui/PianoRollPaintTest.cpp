// How the piano roll and its lane names look. Probes read pixels away from
// text in a theme whose colours all differ; each note or band is compared with
// the same pixel of the roll painted without notes. Faults guarded: notes in
// the wrong shade for their velocity, chance notes filled while drawn live,
// alternatives filled, bands, ruler, range, cursor or playhead missing, lane
// names bright for lanes that play nothing. Pictures of every built-in theme
// are written for review.
#include "support/PictureChecks.h"
#include "tests/ui/SongViewFixtures.h"
#include "ui/shell/Theme.h"
#include "ui/views/LaneNames.h"
#include "ui/views/PianoRoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::test::sameColour;
using rv::ui::themeColour;
using songviews::SongSession;

#define EXPECT_COLOUR(actual, expected)                                                                                \
    EXPECT_TRUE(sameColour((actual), (expected))) << hex(actual) << " != " << hex(expected)

juce::Colour withAlpha(const char* name, int alpha)
{
    return rv::ui::currentTheme().colourWithAlpha(name, static_cast<juce::uint8>(alpha));
}

constexpr int frozenSection = 3;
const std::vector<int> velocities{49, 50, 99, 100};

// The example song with a frozen section whose tom notes have the velocities
// under test, one quarter apart, and chance notes on the percussion lane.
void arrange(rv::Session& session)
{
    std::vector<rv::FrozenEvent> notes;
    for (std::size_t i = 0; i < velocities.size(); ++i)
        notes.push_back({static_cast<int>(i) * 480, "tom_low", velocities[i]});
    notes.push_back({1920, "cowbell", 90});
    session.song.sections[frozenSection].frozen = notes;
    for (int step = 2; step < 16; step += 4)
        session.editedMotif = session.editedMotif->withHit("perc", step, rv::Hit(80, 0.0, 1, 0.5, 1, 1, {}));
    session.publishSong();
}

struct Painted
{
    SongSession song;
    rv::RenderedSong bare; // the same song without notes: the background of each note
    rv::ui::PianoRoll roll;
    rv::ui::PianoRoll bareRoll;
    rv::ui::SongView model;

    Painted()
    {
        rv::test::useTheme();
        arrange(*song.session);
        bare = song.rendered();
        bare.events.clear();
        bare.alternatives.clear();
        model = song.view();
        show();
    }

    void show()
    {
        roll.setSong(model);
        rv::ui::SongView without = model;
        without.rendered = &bare;
        bareRoll.setSong(without);
        bareRoll.setSize(roll.getWidth(), roll.getHeight());
    }

    int rowOf(const std::string& lane) const
    {
        return static_cast<int>(std::find(roll.lanes.begin(), roll.lanes.end(), lane) - roll.lanes.begin());
    }
};

// The pixels of a note: one on its top edge and one inside.
struct NotePixels
{
    juce::Point<int> edge;
    juce::Point<int> inside;
};

NotePixels pixelsOf(const Painted& p, const rv::Event& note)
{
    const int x = static_cast<int>(std::ceil(rv::ui::timelineX(note.tick))) + 1;
    const int top = 39 + 13 * p.rowOf(note.lane);
    return {{x, top}, {x, top + 3}};
}

juce::Colour at(const juce::Image& image, juce::Point<int> point)
{
    return pixelAt(image, point.x, point.y);
}

TEST(RollPaint, NotesAreShadedByVelocity)
{
    Painted p;
    const juce::Image image = rv::test::snapshot(p.roll);
    const juce::Image background = rv::test::snapshot(p.bareRoll);
    const int start = p.song.spans()[frozenSection].startTick;
    struct Case
    {
        int velocity;
        juce::Colour colour;
    };
    const std::vector<Case> cases{{49, withAlpha("display_ghost", 150)},
                                  {50, withAlpha("display_hit", 167)},
                                  {99, withAlpha("display_hit", 223)},
                                  {100, themeColour("display_hit_accent")}};
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const rv::Event note{start + static_cast<int>(i) * 480, "tom_low", cases[i].velocity};
        const NotePixels pixels = pixelsOf(p, note);
        SCOPED_TRACE(cases[i].velocity);
        EXPECT_COLOUR(at(image, pixels.inside), at(background, pixels.inside).overlaidWith(cases[i].colour));
    }
    // Their heights tell loudness too: a ghost is a 3 px tick from 5 px below
    // its row's top, a note 7 px from 3 px, a loud note 11 px from 1 px.
    const auto column = [&](std::size_t i, int below) {
        const rv::Event note{start + static_cast<int>(i) * 480, "tom_low", cases[i].velocity};
        const NotePixels pixels = pixelsOf(p, note);
        const juce::Point<int> point{pixels.inside.x, pixels.edge.y - 3 + below};
        return at(image, point) == at(background, point) ? '.' : '#';
    };
    const auto profile = [&](std::size_t i) {
        std::string rows;
        for (int below = 0; below < 13; ++below)
            rows += column(i, below);
        return rows;
    };
    EXPECT_EQ(profile(0), ".....###.....") << "a ghost";
    EXPECT_EQ(profile(1), "...#######...") << "a note";
    EXPECT_EQ(profile(3), ".###########.") << "a loud note";
    // The lane outside the 13 keys has a row of its own after "perc".
    EXPECT_EQ(p.rowOf("cowbell"), 13);
    const NotePixels cowbell = pixelsOf(p, rv::Event{start + 1920, "cowbell", 90});
    EXPECT_COLOUR(at(image, cowbell.inside), at(background, cowbell.inside).overlaidWith(withAlpha("display_hit", 212)));
}

// A note of the list lying alone in its row, so its pixels show only itself.
const rv::Event* loneNote(const std::vector<rv::Event>& notes, const rv::RenderedSong& song, bool chance)
{
    const auto near = [&](const rv::Event& a, const rv::Event& b) {
        return &a != &b && a.lane == b.lane && std::abs(a.tick - b.tick) < 240;
    };
    for (const rv::Event& note : notes)
    {
        if ((note.chance < 1.0) != chance || note.velocity < 50 || note.velocity > 99)
            continue;
        const auto clash = [&](const std::vector<rv::Event>& others) {
            return std::any_of(others.begin(), others.end(), [&](const rv::Event& other) { return near(note, other); });
        };
        if (!clash(song.events) && !clash(song.alternatives))
            return &note;
    }
    return nullptr;
}

TEST(RollPaint, ChanceNotesAreOutlinedWhenDrawnLive)
{
    Painted p;
    const rv::RenderedSong& song = p.song.rendered();
    const rv::Event* alternative = loneNote(song.alternatives, song, true);
    const rv::Event* chance = loneNote(song.events, song, true);
    const rv::Event* certain = loneNote(song.events, song, false);
    ASSERT_NE(alternative, nullptr);
    ASSERT_NE(chance, nullptr);
    ASSERT_NE(certain, nullptr);
    // An outline takes its colour whole: thinner than a filled note, it needs all of it.
    const auto colourOf = [](const rv::Event& note, bool outlined) {
        return withAlpha("display_hit", outlined ? 255 : 110 + note.velocity * 145 / 127);
    };
    const juce::Image background = rv::test::snapshot(p.bareRoll);

    for (const bool live : {false, true})
    {
        SCOPED_TRACE(live ? "live draw" : "fixed draw");
        p.model.liveDraw = live;
        p.show();
        const juce::Image image = rv::test::snapshot(p.roll);
        const auto expectOutline = [&](const rv::Event& note) {
            const NotePixels pixels = pixelsOf(p, note);
            EXPECT_COLOUR(at(image, pixels.edge), at(background, pixels.edge).overlaidWith(colourOf(note, true)));
            EXPECT_COLOUR(at(image, pixels.inside), at(background, pixels.inside));
        };
        const auto expectFilled = [&](const rv::Event& note) {
            const NotePixels pixels = pixelsOf(p, note);
            EXPECT_COLOUR(at(image, pixels.inside), at(background, pixels.inside).overlaidWith(colourOf(note, false)));
        };
        expectOutline(*alternative);
        expectFilled(*certain);
        if (live)
            expectOutline(*chance);
        else
            expectFilled(*chance);
    }
}

TEST(RollPaint, BandsGridRulerCursorAndPlayhead)
{
    Painted p;
    const rv::RenderedSong& song = p.song.rendered();
    const auto& spans = p.song.spans();
    const auto& bars = song.bars;
    const auto xOf = [](int tick) { return rv::ui::timelineX(tick); };
    // A lane without a note anywhere in the song gives a clean row.
    int clean = -1;
    for (std::size_t row = 0; row < p.roll.lanes.size() && clean < 0; ++row)
        if (!p.roll.hitLanes.contains(p.roll.lanes[row]))
            clean = static_cast<int>(row);
    ASSERT_GE(clean, 0);
    const int rowY = 36 + 13 * clean + 6;

    p.model.selected = 1;
    p.model.range = std::pair(bars[4].tick, bars[8].tick);
    p.model.cursor = bars[10].tick;
    p.model.playhead = bars[13].tick + 240;
    p.show();
    const juce::Image image = rv::test::snapshot(p.roll);
    const auto px = [&](float x, int y) { return pixelAt(image, static_cast<int>(std::floor(x)), y); };
    const juce::Colour bg = themeColour("display_bg");

    // The middle of a section's first bar, clear of bar lines.
    const auto inside = [&](const rv::SectionSpan& span) { return xOf(span.startTick) + 30.0f; };
    EXPECT_COLOUR(px(inside(spans[frozenSection]), rowY), bg.overlaidWith(withAlpha("frozen", 40))) << "frozen";
    EXPECT_COLOUR(px(inside(spans[1]), rowY), bg.overlaidWith(withAlpha("display_selected", 38))) << "selected";
    EXPECT_COLOUR(px(inside(spans[2]), rowY), bg) << "a plain section";
    const rv::FillSpan& fill = song.fills.front();
    EXPECT_COLOUR(px((xOf(fill.startTick) + xOf(fill.endTick)) / 2.0f, rowY), bg.overlaidWith(withAlpha("fill_zone", 45)))
        << "a fill";

    // Bar lines and row lines in a plain stretch (section 2's second bar).
    const int bar = spans[2].firstBar + 1;
    EXPECT_COLOUR(px(xOf(bars[static_cast<std::size_t>(bar)].tick), rowY), themeColour("display_grid"));
    EXPECT_COLOUR(px(xOf(bars[static_cast<std::size_t>(bar)].tick) + 30.0f, 36 + 13 * clean),
                  themeColour("display_grid"));

    // The ruler, the range on it, the cursor's triangle and the playhead.
    const juce::Colour ruler = bg.overlaidWith(withAlpha("display_grid", 90));
    EXPECT_COLOUR(px(xOf(bars[2].tick) + 60.0f, 20), ruler);
    // The range: a light tint, and a line along the ruler's foot.
    EXPECT_COLOUR(px(xOf(bars[5].tick) + 60.0f, 20), ruler.overlaidWith(withAlpha("display_accent", 45)));
    EXPECT_COLOUR(px(xOf(bars[5].tick) + 60.0f, 33), themeColour("display_accent"));
    EXPECT_COLOUR(px(xOf(bars[2].tick) + 60.0f, 33), ruler) << "no line outside the range";
    EXPECT_COLOUR(px(xOf(p.model.cursor), 22), themeColour("display_accent"));
    EXPECT_COLOUR(px(xOf(p.model.cursor) - 9.0f, 22), ruler) << "beside the triangle";
    EXPECT_COLOUR(px(xOf(*p.model.playhead), rowY), themeColour("display_accent"));
    EXPECT_COLOUR(px(xOf(*p.model.playhead), 10), themeColour("display_accent"));
    EXPECT_COLOUR(px(xOf(song.lengthTicks) + 10.0f, 20), bg) << "after the song";

    // The section heads: at the end of a long band, the display's band at
    // alpha 150 in a theme without section colours, the section's own colour
    // in one with them; the selected section's head framed in "selected".
    const juce::Colour head = themeColour("display_section").withAlpha(static_cast<juce::uint8>(150));
    EXPECT_COLOUR(px(xOf(spans[2].endTick) - 6.0f, 8), bg.overlaidWith(head));
    EXPECT_COLOUR(px(xOf(spans[1].endTick) - 6.0f, 2), themeColour("display_selected")) << "the selected head's frame";
    EXPECT_COLOUR(px(xOf(spans[2].endTick) - 6.0f, 2), bg) << "no frame round another head";
    auto palette = rv::ui::currentTheme();
    palette.sectionColours = {juce::Colour(0xff123456), juce::Colour(0xff654321)};
    rv::test::useTheme(palette);
    p.model.colours = rv::ui::sectionColours(p.song.session->song.sections);
    p.show();
    const juce::Image coloured = rv::test::snapshot(p.roll);
    EXPECT_COLOUR(pixelAt(coloured, static_cast<int>(std::floor(xOf(spans[2].endTick) - 6.0f)), 8),
                  bg.overlaidWith(p.model.colours[2].withAlpha(static_cast<juce::uint8>(150))));
}

// Where a label's ink is darkest, the pixel lies between the background and
// one colour: which one tells the label's colour.
bool inkIs(const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, juce::Colour ink)
{
    float best = 0.0f;
    juce::Colour strongest = background;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            const float distance = std::abs(pixel.getRed() - background.getRed())
                                   + std::abs(pixel.getGreen() - background.getGreen())
                                   + std::abs(pixel.getBlue() - background.getBlue());
            if (distance > best)
            {
                best = distance;
                strongest = pixel;
            }
        }
    const float full = std::abs(ink.getRed() - background.getRed()) + std::abs(ink.getGreen() - background.getGreen())
                       + std::abs(ink.getBlue() - background.getBlue());
    const float share = best / full;
    return share > 0.4f && sameColour(strongest, background.interpolatedWith(ink, share), 12);
}

TEST(RollPaint, LaneNamesAreBrightForLanesThatPlay)
{
    Painted p;
    rv::ui::LaneNames names(p.roll);
    names.setSize(120, p.roll.getHeight());
    const juce::Image image = rv::test::snapshot(names);
    const juce::Colour bg = themeColour("display_bg");
    for (std::size_t row = 0; row < p.roll.lanes.size(); ++row)
    {
        const std::string& lane = p.roll.lanes[row];
        SCOPED_TRACE(lane);
        const juce::Rectangle<int> label(8, 36 + 13 * static_cast<int>(row), 110, 13);
        const bool plays = p.roll.hitLanes.contains(lane);
        EXPECT_TRUE(inkIs(image, label, bg, themeColour(plays ? "display_text" : "display_muted")));
        EXPECT_FALSE(inkIs(image, label, bg, themeColour(plays ? "display_muted" : "display_text")));
    }
    for (const int y : {0, 100, names.getHeight() - 1})
    {
        EXPECT_COLOUR(pixelAt(image, 119, y), themeColour("display_grid"));
        EXPECT_COLOUR(pixelAt(image, 118, y), bg);
    }
}

// The roll with its lane names in every built-in theme, for a person to look at.
TEST(RollPaint, ReviewPicturesOfEveryTheme)
{
    SongSession song;
    arrange(*song.session);
    for (const std::string& name : rv::ui::listThemes(song.library))
    {
        rv::test::useTheme(rv::ui::loadTheme(song.library, name));
        rv::ui::SongView model = song.view();
        const auto& bars = song.rendered().bars;
        model.selected = 2;
        model.varied = {1, 2};
        model.edited = {1};
        model.liveDraw = true;
        model.range = std::pair(bars[4].tick, bars[12].tick);
        model.cursor = bars[4].tick;
        model.playhead = bars[9].tick + 700;
        rv::ui::PianoRoll roll;
        roll.setSong(model);
        rv::ui::LaneNames names(roll);
        names.setSize(120, roll.getHeight());
        // The whole song beside the names, as the Song tab shows them.
        juce::Image picture(juce::Image::ARGB, 120 + roll.getWidth(), roll.getHeight(), true);
        {
            juce::Graphics g(picture);
            g.drawImageAt(rv::test::snapshot(names), 0, 0);
            g.drawImageAt(rv::test::snapshot(roll), 120, 0);
        }
        EXPECT_TRUE(rv::test::showsContent(picture, {0, 0, 120, roll.getHeight()}, name + " lane names"));
        EXPECT_TRUE(rv::test::showsContent(picture, {120, 0, roll.getWidth(), roll.getHeight()}, name + " roll"));
        EXPECT_TRUE(rv::test::groundFromTheme(picture, name));
        EXPECT_TRUE(rv::test::writeReviewPng(picture, "roll-" + name).existsAsFile());
    }
}

} // namespace
