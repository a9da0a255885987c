// The main view in a real window polls on the window's own frames: with
// "With host" on it follows the host's transport while its 33 ms timer stays
// stopped, and the timer takes over once the window is gone. Faults guarded:
// an editor whose poll wakes the host's message thread on top of the frames,
// and a poll lost with the frames.
#include "ui/x/ShownViewFixture.h"

#include "player/Engine.h"

#include <gtest/gtest.h>

namespace {

class FramePollTest : public rv::test::ShownViewTest
{
protected:
    void TearDown() override
    {
        engine().hostPlaying = false;
        ShownViewTest::TearDown();
    }

    // Runs the message loop until the condition holds; ownTimer notes whether
    // the view's own 33 ms timer ran meanwhile.
    bool pumpWatchingTimer(const std::function<bool()>& condition, bool& ownTimer)
    {
        return rv::test::pumpUntil([&] {
            ownTimer = ownTimer || view->isTimerRunning();
            return condition();
        });
    }
};

TEST_F(FramePollTest, FollowsTheHostOnFramesAndOnTheTimerOnceTheWindowIsGone)
{
    engine().followHost = true;
    view->refreshState();
    ASSERT_TRUE(show());
    ASSERT_TRUE(rv::test::pumpUntil([this] { return view->pacer.onFrames(); })) << "the window sends frames";
    EXPECT_FALSE(view->isTimerRunning());

    bool ownTimer = false;
    for (const bool playing : {true, false, true})
    {
        SCOPED_TRACE(playing ? "host starts" : "host stops");
        engine().hostPlaying = playing;
        EXPECT_TRUE(pumpWatchingTimer([&] { return view->hostLabel.isVisible() == playing; }, ownTimer));
    }
    EXPECT_FALSE(ownTimer) << "the frames alone ran the poll";

    view->removeFromDesktop();
    ASSERT_EQ(view->getPeer(), nullptr);
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->isTimerRunning(); })) << "the timer took over";
    EXPECT_EQ(view->getTimerInterval(), 33);
    engine().hostPlaying = false;
    EXPECT_TRUE(rv::test::pumpUntil([this] { return !view->hostLabel.isVisible(); }));
}

// With "With host" off the poll rests once it took the focus: the view no
// longer listens to the frames, no timer runs; a command wakes the poll, which
// rests again after one frame.
TEST_F(FramePollTest, RestsBetweenCommandsWhileFramesCome)
{
    ASSERT_TRUE(show());
    ASSERT_TRUE(rv::test::pumpUntil([this] { return !view->pacer.isAwake(); }));
    EXPECT_FALSE(view->isTimerRunning());
    EXPECT_FALSE(view->pacer.onFrames());
    EXPECT_FALSE(view->pacer.hearsFrames());

    session().setLoop(true);
    EXPECT_TRUE(view->pacer.isAwake());
    EXPECT_TRUE(rv::test::pumpUntil([this] { return !view->pacer.isAwake(); }));
    EXPECT_FALSE(view->isTimerRunning());
}

// With "With host" on and the host standing still, the poll dozes once the
// view settled: it listens to no frames and its 33 ms timer stays stopped,
// and the host's start is still seen, by the slow watch, which wakes the
// poll onto the frames again.
TEST_F(FramePollTest, DozesOffTheFramesWhileTheFollowedHostStandsStill)
{
    engine().followHost = true;
    view->refreshState();
    ASSERT_TRUE(show());
    ASSERT_TRUE(rv::test::pumpUntil([this] { return view->pacer.isDozing(); }, 5000));
    EXPECT_FALSE(view->pacer.hearsFrames());
    EXPECT_FALSE(view->isTimerRunning());

    engine().hostPlaying = true;
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->hostLabel.isVisible(); }, 3000));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->pacer.onFrames(); }, 3000));
    engine().hostPlaying = false;
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->pacer.isDozing(); }, 5000));
}

} // namespace
