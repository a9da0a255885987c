// The song views during playback, with real viewports: the playhead in the
// view model, the views following it, a manual scroll pausing that, and the
// scroll to a newly selected section.
#include "SongTabFixture.h"

#include "support/PaintedScreen.h"
#include "tests/support/LongSong.h"
#include "ui/views/Timeline.h"

namespace songtab {
namespace {

class SongTabPlayhead : public SongTabTest
{
protected:
    void SetUp() override
    {
        SongTabTest::SetUp();
        session().song.sections = songviews::longSongSections();
        session().publishSong();
        tab->setSize(smallestWidth, 690); // the strip in one row, wider than its viewport
        tab->refresh();
        ASSERT_GT(tab->strip.getWidth(), tab->stripViewport.getViewWidth());
    }

    void TearDown() override
    {
        setPlaying(0, -1.0);
        SongTabTest::TearDown();
    }

    int rollX(int tick) { return static_cast<int>(rv::ui::timelineX(tick)); }
};

// The host's transport shows the playhead whatever the target; the own
// transport only while it plays the song.
TEST_F(SongTabPlayhead, PlayheadInTheViewModel)
{
    struct Case
    {
        int state;
        const char* target;
        bool shown;
    };
    for (const Case c : {Case{0, "song", false}, Case{1, "song", true}, Case{1, "motif", false},
                         Case{1, "section", false}, Case{2, "motif", true}, Case{2, "", true}})
    {
        SCOPED_TRACE(juce::String(c.state) + " " + c.target);
        session().playTarget = c.target;
        setPlaying(c.state, 1234.7);
        const auto model = tab->buildSongView();
        EXPECT_EQ(model.playhead.has_value(), c.shown);
        if (c.shown)
        {
            EXPECT_EQ(*model.playhead, 1234);
        }
    }
    setPlaying(2, -1.0);
    EXPECT_FALSE(tab->buildSongView().playhead.has_value()) << "no position yet";
}

// The roll jumps to keep the playhead 80 px from its left edge when it nears
// the right edge; a hand scroll stops that until the playhead is back in view;
// stopping resets it.
TEST_F(SongTabPlayhead, RollFollowsUntilScrolledByHand)
{
    tab->setView("notes", false);
    auto& viewport = tab->rollViewport;
    session().playTarget = "song";
    const int width = viewport.getViewWidth();

    setPlaying(1, 0.0);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), 0);
    EXPECT_TRUE(tab->rollFollow.following);

    // Past the right margin (160 px): a jump.
    int tick = static_cast<int>(rv::ui::timelineTicks(static_cast<float>(width - 100)));
    setPlaying(1, tick);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), rollX(tick) - 80);

    // The user scrolls back to the start: no jump while the playhead is out of view.
    viewport.setViewPosition(0, 0);
    tick += 4 * 1920;
    setPlaying(1, tick);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), 0);
    EXPECT_FALSE(tab->rollFollow.following);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), 0);

    // The playhead comes into view again (the user scrolled to it): following resumes.
    viewport.setViewPosition(rollX(tick) - 100, 0);
    tab->syncFromSession();
    EXPECT_TRUE(tab->rollFollow.following);
    tick += 16 * 1920; // past the right margin again
    setPlaying(1, tick);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), rollX(tick) - 80);

    // Stopping resets; so does playing the grid's loop.
    viewport.setViewPosition(0, 0);
    setPlaying(1, tick + 1920);
    tab->syncFromSession();
    ASSERT_FALSE(tab->rollFollow.following);
    setPlaying(0, -1.0);
    tab->syncFromSession();
    EXPECT_TRUE(tab->rollFollow.following);
    EXPECT_EQ(tab->rollFollow.lastViewX, -1);
    session().playTarget = "motif";
    setPlaying(1, tick);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), 0) << "the grid's loop moves no song view";
}

// The strip follows the playing block in the same way, 40 px from its edge,
// and only while it is wider than its viewport.
TEST_F(SongTabPlayhead, StripFollowsItsBlocks)
{
    auto& viewport = tab->stripViewport;
    session().playTarget = "song";
    const auto& spans = session().rendered->sections;
    const int tick = spans[9].startTick + 960;
    setPlaying(1, tick);
    tab->syncFromSession();
    const auto point = tab->strip.blockAtTick(tick);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(viewport.getViewPositionX(), std::max(0, static_cast<int>(point->x) - 40));
    EXPECT_EQ(tab->rollViewport.getViewPositionX(), 0) << "the hidden roll does not follow";

    viewport.setViewPosition(0, 0);
    setPlaying(1, spans[12].startTick);
    tab->syncFromSession();
    EXPECT_EQ(viewport.getViewPositionX(), 0);
    EXPECT_FALSE(tab->stripFollow.following);

    // A strip that fits its viewport has no position to follow.
    tab->setSize(2400, 1100);
    tab->refresh();
    ASSERT_LE(tab->strip.getWidth(), tab->stripViewport.getViewWidth());
    tab->syncFromSession();
    EXPECT_TRUE(tab->stripFollow.following);
    EXPECT_EQ(tab->stripFollow.lastViewX, -1);
}

// A newly selected section scrolls into view once; a later refresh leaves the
// user's scrolling alone.
TEST_F(SongTabPlayhead, SelectionScrollsOnce)
{
    tab->setView("notes", false);
    session().selectSection(13);
    const auto& spans = session().rendered->sections;
    const int x = rollX(spans[13].startTick);
    EXPECT_EQ(tab->rollViewport.getViewPositionX(), x - 40);
    const auto block = tab->strip.blockRects()[13];
    EXPECT_LE(tab->stripViewport.getViewPositionX(), block.x);
    EXPECT_GE(tab->stripViewport.getViewPositionX() + tab->stripViewport.getViewWidth(), block.x + block.w);

    tab->rollViewport.setViewPosition(0, 0);
    tab->stripViewport.setViewPosition(0, 0);
    tab->refresh();
    session().setLoop(true); // any change: the tab refreshes
    EXPECT_EQ(tab->rollViewport.getViewPositionX(), 0);
    EXPECT_EQ(tab->stripViewport.getViewPositionX(), 0);

    // Back to the start: the block is left of the view.
    tab->stripViewport.setViewPosition(tab->strip.getWidth(), 0);
    session().selectSection(0);
    EXPECT_EQ(tab->stripViewport.getViewPositionX(), 0);
}

// The grid's playing step follows the session on every tick, and goes when
// the player stops.
TEST_F(SongTabPlayhead, PlayingStepFollowsThePlayer)
{
    session().playTarget = "motif";
    setPlaying(1, 5 * 120.0);
    tab->syncFromSession();
    ASSERT_EQ(session().playingStep(), 5);
    EXPECT_EQ(tab->grid.playingStep, 5);
    setPlaying(0, -1.0);
    tab->syncFromSession();
    EXPECT_EQ(tab->grid.playingStep, std::nullopt);
}

// A scrolled grid takes its step numbers along at once, with no tick between:
// the main view's timer rests while nothing plays. Fault guarded: step
// numbers left under the wrong columns.
TEST_F(SongTabPlayhead, ScrolledGridRepaintsItsStepStrip)
{
    tab->setSize(640, smallestHeight); // the grid wider than its viewport
    tab->refresh();
    rv::test::PaintedScreen screen(*tab);
    tab->gridViewport.setViewPosition(60, 0);
    ASSERT_GT(tab->gridViewport.getViewPositionX(), 0);
    EXPECT_TRUE(screen.pending().containsRectangle(tab->stepStrip.getBounds()));
    screen.paintPending();
    EXPECT_EQ(rv::test::differentPixels(screen.shown(), screen.paintedAnew(), 2).count, 0);
    rv::test::writeReviewPng(screen.shown(), "song_tab_grid_scrolled");
}

// While a frozen section plays, the bar the grid shows follows the song, and
// the tab refreshes its caption when that bar changes.
TEST_F(SongTabPlayhead, FrozenBarFollowsThePlayhead)
{
    session().selectSection(2);
    session().freezeSection();
    ASSERT_NE(session().selectedFrozenSection(), nullptr);
    const auto span = *session().selectedFrozenSection();
    session().playTarget = "song";
    setPlaying(1, span.startTick + 2 * 1920 + 100);
    ASSERT_EQ(tab->lastFrozenBar, 0);
    tab->syncFromSession();
    ASSERT_EQ(session().shownFrozenBar(), 2);
    EXPECT_EQ(tab->lastFrozenBar, 2);
    EXPECT_TRUE(tab->gridCaption.getText().contains("bar 3 of " + juce::String(span.bars)))
        << tab->gridCaption.getText();
}

} // namespace
} // namespace songtab
