// The section strip's geometry over the songs the session really renders.
// Faults guarded: blocks that do not fill a one-row strip, a narrow strip
// getting more than three rows before the 3 px rule, negative block widths in
// a strip narrower than its fixed parts, hit tests that miss a block's
// tolerance band or select the closing "ending" bar.
#include "tests/ui/SongViewFixtures.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/StripLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using songviews::SongSession;
namespace strip = rv::ui::strip;

// A song of one long section among many short ones: the shape that gives a
// narrow strip the most negative widths.
std::vector<rv::Section> lopsidedSections()
{
    std::vector<rv::Section> sections;
    for (int i = 0; i < 20; ++i)
    {
        rv::Section section;
        section.name = "part " + std::to_string(i + 1);
        // The first section runs 64 bars and the other nineteen run one bar each, so one block
        // takes nearly all of the quarters.
        section.bars = i == 0 ? 64 : 1;
        sections.push_back(section);
    }
    return sections;
}

struct LaidOutStrip
{
    SongSession song;
    rv::ui::SectionStrip view;

    // With no sections given, the session keeps the fixture's example song: seven sections plus
    // the closing ending, eight spans in all. The sections are set before `setSong`, so the view
    // gets the song it will lay out.
    explicit LaidOutStrip(const std::vector<rv::Section>* sections = nullptr)
    {
        if (sections != nullptr)
            song.setSections(*sections);
        view.setSong(song.view());
    }

    void size(int width, int rows)
    {
        view.rows = rows;
        // Rows sit 86 px apart, with blocks at y 2 and 76 px high. The height leaves out the last
        // row's 6 px, so one row is 80 px and three rows are 252 px.
        view.setSize(width, rows * 86 - 6);
    }
};

double quartersOf(const rv::SectionSpan& span)
{
    // At 480 ticks per quarter, a span of 1920 ticks gives 4 quarters. The `max` keeps an empty or
    // reversed span at 1/480 of a quarter instead of zero or less.
    return std::max(1, span.endTick - span.startTick) / 480.0;
}

TEST(StripGeometry, FixedPartsAndQuartersOfTheRenderedSongs)
{
    LaidOutStrip example;
    const auto& spans = example.song.spans();
    ASSERT_EQ(spans.size(), 8u);
    EXPECT_EQ(spans.back().name, "ending");
    // Seven sections of 64 px and the 28 px ending, with seven gaps of 4 px;
    // 40 bars of 4/4 and 4 bars of 7/8.
    EXPECT_DOUBLE_EQ(strip::fixedWidth(spans), 7 * 64 + 28 + 7 * 4);
    // A bar of 7/8 is 3.5 quarters, so the example has 160 + 14 = 174 quarters.
    EXPECT_DOUBLE_EQ(strip::quarters(spans), 40 * 4 + 4 * 3.5);

    const std::vector<rv::Section> longSong = songviews::longSongSections();
    LaidOutStrip song(&longSong);
    const auto& longSpans = song.song.spans();
    ASSERT_EQ(longSpans.size(), 17u);
    EXPECT_DOUBLE_EQ(strip::fixedWidth(longSpans), 16 * 64 + 28 + 16 * 4);
    EXPECT_DOUBLE_EQ(strip::quarters(longSpans), 256 * 4);
}

TEST(StripGeometry, OneRowFillsTheStripExactly)
{
    LaidOutStrip example;
    example.size(1600, 1);
    const auto& spans = example.song.spans();
    // The pixels per quarter left after the fixed parts. 504 is 7 × 64 + 28 + 7 × 4, so p = 1096 /
    // 174 ≈ 6.30.
    const double p = (1600.0 - 504.0) / 174.0;
    const std::vector<rv::ui::BlockRect> blocks = example.view.blockRects();
    ASSERT_EQ(blocks.size(), spans.size());
    float x = 0.0f;
    for (const rv::ui::BlockRect& block : blocks)
    {
        const auto& span = spans[static_cast<std::size_t>(block.index)];
        // A section gets its 64 px plus p px for each of its quarters. The ending keeps 28 px
        // whatever the width.
        const double width = span.name == "ending" ? 28.0 : quartersOf(span) * p + 64.0;
        EXPECT_NEAR(block.w, width, 1e-3) << span.name;
        EXPECT_NEAR(block.x, x, 1e-3) << span.name;
        EXPECT_EQ(block.y, 2.0f);
        EXPECT_EQ(block.h, 76.0f);
        // The next block starts after a 4 px gap.
        x = block.x + block.w + 4.0f;
    }
    // The blocks and gaps add up to 504 + 174 × p = 1600, so the last block ends at the strip's
    // right edge.
    EXPECT_NEAR(blocks.back().x + blocks.back().w, 1600.0f, 1e-2);
    EXPECT_EQ(blocks.back().w, 28.0f);
}

// The rows a strip of some width needs, and what the layout then does with them.
TEST(StripGeometry, RowsGrowToThreeThenFallBackToOne)
{
    struct Case
    {
        const char* what;
        bool longSong;
        int width;
        int expectedRows;
    };
    const std::vector<Case> cases{
        {"every block fits above 6 px per quarter", false, 1600, 1},
        {"a narrower strip takes two rows", false, 1000, 2},
        {"a narrow strip takes three rows", false, 700, 3},
        {"the long song in a wide strip takes two rows", true, 4000, 2},
        {"the long song in a medium strip takes three rows", true, 2000, 3},
        {"below 3 px per quarter even in three rows: one row", true, 1200, 1},
    };
    const std::vector<rv::Section> longSong = songviews::longSongSections();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LaidOutStrip s(c.longSong ? &longSong : nullptr);
        const auto& spans = s.song.spans();
        const int rows = s.view.rowsFor(c.width, 3);
        EXPECT_EQ(rows, c.expectedRows);
        // A limit of 4 gives the same count as a limit of 3.
        EXPECT_EQ(s.view.rowsFor(c.width, 4), rows) << "a fourth row is never offered";

        // Fewer rows than chosen would go below the wanted pixels per quarter.
        const double wanted = strip::pixelsPerQuarter(spans, c.width, rows) >= 6.0 ? 6.0 : 3.0;
        for (int fewer = 1; fewer < rows; ++fewer)
            EXPECT_LT(strip::pixelsPerQuarter(spans, c.width, fewer), wanted);

        s.size(c.width, rows);
        const std::vector<rv::ui::BlockRect> blocks = s.view.blockRects();
        const float lastRowY = 2.0f + 86.0f * static_cast<float>(rows - 1);
        // Under 3 px per quarter, the layout may use more rows than `rowsFor` chose (see the next
        // test), so the row and width checks do not hold there.
        if (strip::pixelsPerQuarter(spans, c.width, rows) < 3.0)
            continue;
        for (const rv::ui::BlockRect& block : blocks)
        {
            EXPECT_LE(block.y, lastRowY);
            if (rows > 1)
            {
                // Only strips of several rows are checked against the width, with half a pixel
                // allowed for rounding.
                EXPECT_LE(block.x + block.w, c.width + 0.5f);
            }
        }
    }
}

TEST(StripGeometry, BelowThreePixelsTheLayoutTakesMoreRows)
{
    const std::vector<rv::Section> longSong = songviews::longSongSections();
    LaidOutStrip s(&longSong);
    const auto& spans = s.song.spans();
    s.size(1200, 3);
    // (3 × 1200 − 1116) / 1024 quarters is under 3 px: used as it is.
    EXPECT_NEAR(strip::pixelsPerQuarter(spans, 1200, 3), (3600.0 - 1116.0) / 1024.0, 1e-9);
    // Given three rows at under 3 px, `layOutStrip` answers with more than three.
    EXPECT_GT(strip::layOutStrip(spans, 1200, 3).rows, 3);
}

TEST(StripGeometry, PreferredWidthKeepsOneRowAtThreePixels)
{
    LaidOutStrip example;
    const std::vector<rv::Section> longSong = songviews::longSongSections();
    LaidOutStrip song(&longSong);
    example.view.rows = 1;
    // With one row, a request narrower than the width at 3 px per quarter grows to ceil(3 × 174 +
    // 504) = 1026. Wider requests stand, and the long song grows to 3 × 1024 + 1116 = 4188.
    EXPECT_EQ(example.view.preferredWidth(300), static_cast<int>(std::ceil(3 * 174.0 + 504.0)));
    EXPECT_EQ(example.view.preferredWidth(2000), 2000);
    EXPECT_EQ(song.view.preferredWidth(1200), 3 * 1024 + 1116);
    example.view.rows = 2;
    // With two rows, the request is returned unchanged.
    EXPECT_EQ(example.view.preferredWidth(300), 300);

    // A strip with no song keeps the request, needs one row and has no blocks.
    rv::ui::SectionStrip empty;
    EXPECT_EQ(empty.preferredWidth(300), 300);
    EXPECT_EQ(empty.rowsFor(300, 3), 1);
    EXPECT_TRUE(empty.blockRects().empty());
}

TEST(StripGeometry, ANarrowStripNeverGetsNegativeWidths)
{
    const std::vector<rv::Section> longSong = songviews::longSongSections();
    const std::vector<rv::Section> lopsided = lopsidedSections();
    // The null entry stands for the fixture's example song.
    for (const std::vector<rv::Section>* sections :
         {static_cast<const std::vector<rv::Section>*>(nullptr), &longSong, &lopsided})
        for (const int rows : {2, 3})
        {
            LaidOutStrip s(sections);
            s.size(200, rows);
            const auto blocks = s.view.blockRects();
            ASSERT_FALSE(blocks.empty());
            for (const rv::ui::BlockRect& block : blocks)
                EXPECT_GE(block.w, 28.0f) << "rows " << rows << ", block " << block.index;
        }
}

TEST(StripGeometry, BlocksAreHitWithinTheirBand)
{
    LaidOutStrip example;
    example.size(900, 2);
    for (const rv::ui::BlockRect& block : example.view.blockRects())
    {
        // A hit on the ending's centre selects nothing.
        const bool ending = example.song.spans()[static_cast<std::size_t>(block.index)].name == "ending";
        EXPECT_EQ(example.view.blockAt({block.x + block.w / 2.0f, block.y + block.h / 2.0f}),
                  ending ? std::nullopt : std::optional<int>(block.index));
    }

    // The band of one row, 5 px above and below the block.
    example.size(1600, 1);
    // With y 2 and h 76, points from y − 5 to y + 80 hit the block, while y − 5.5 and y + 81 miss
    // it.
    const auto& spans = example.song.spans();
    for (const rv::ui::BlockRect& block : example.view.blockRects())
    {
        const float cx = block.x + block.w / 2.0f;
        const bool ending = spans[static_cast<std::size_t>(block.index)].name == "ending";
        const std::optional<int> own = ending ? std::nullopt : std::optional<int>(block.index);
        SCOPED_TRACE(spans[static_cast<std::size_t>(block.index)].name);
        EXPECT_EQ(example.view.blockAt({cx, block.y + block.h / 2.0f}), own);
        EXPECT_EQ(example.view.blockAt({cx, block.y - 5.0f}), own);
        EXPECT_EQ(example.view.blockAt({cx, block.y + 80.0f}), own);
        EXPECT_EQ(example.view.blockAt({cx, block.y - 5.5f}), std::nullopt);
        EXPECT_EQ(example.view.blockAt({cx, block.y + 81.0f}), std::nullopt);
        // Two pixels past a block's right edge lies inside the 4 px gap.
        EXPECT_EQ(example.view.blockAt({block.x + block.w + 2.0f, block.y + 30.0f}), std::nullopt) << "the gap";
    }
}

TEST(StripGeometry, TicksFallInsideTheirBlock)
{
    LaidOutStrip example;
    example.size(1600, 1);
    const auto& spans = example.song.spans();
    const auto blocks = example.view.blockRects();
    for (const rv::ui::BlockRect& block : blocks)
    {
        const auto& span = spans[static_cast<std::size_t>(block.index)];
        SCOPED_TRACE(span.name);
        const auto start = example.view.blockAtTick(span.startTick);
        ASSERT_TRUE(start.has_value());
        EXPECT_NEAR(start->x, block.x, 1e-3);
        // A block's start tick is reported at the block's left edge, 2 px above the block's top,
        // which is the top of its row.
        EXPECT_EQ(start->y, block.y - 2.0f);
        // The middle tick lands at the block's centre, so ticks spread evenly across the block.
        const auto middle = example.view.blockAtTick((span.startTick + span.endTick) / 2);
        ASSERT_TRUE(middle.has_value());
        EXPECT_NEAR(middle->x, block.x + block.w / 2.0f, 0.01);
    }
    // The song's length tick is past the last span and −1 is before the first, so neither has a
    // block.
    EXPECT_EQ(example.view.blockAtTick(example.song.rendered().lengthTicks), std::nullopt);
    EXPECT_EQ(example.view.blockAtTick(-1), std::nullopt);
}

} // namespace
