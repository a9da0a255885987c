// The main view's poll rides on the window's frames, which wake the message
// thread anyway, and falls back to its own 33 ms timer without them. Faults
// guarded: a poll that follows the host later than a period (or far more
// often) at a display's rate, an own timer that keeps waking the thread
// while frames come, frames that do work while the poll rests, and frames
// that stop and take the poll with them. The frames are handed over by hand
// on a clock the test moves; the view has no window, so no others come.
#include "support/MainViewFixture.h"
#include "support/PaintedScreen.h"

#include "player/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class PollPacingTest : public rv::test::MainViewTest
{
protected:
    // The view on a screen, "With host" on (the poll never rests), after its
    // first tick.
    void SetUp() override
    {
        MainViewTest::SetUp();
        engine().followHost = true;
        makeView();
        screen = std::make_unique<rv::test::PaintedScreen>(*view);
        view->pacer.now = [this] { return clock; };
        view->timerCallback();
    }

    void TearDown() override
    {
        engine().hostPlaying = false;
        engine().playState.store(0);
        screen.reset();
        MainViewTest::TearDown();
    }

    rv::Engine& engine() { return processor.engine; }

    // Frames every frameMs for the given time; the host's transport flips
    // each time the header showed the last flip. Returns the times at which
    // the header showed a flip: each is a poll.
    std::vector<double> framesFlippingTheHost(double frameMs, double forMs)
    {
        std::vector<double> shown;
        for (const double end = clock + forMs; clock < end; clock += frameMs)
        {
            view->pacer.frame();
            if (view->hostLabel.isVisible() == engine().hostPlaying.load())
            {
                shown.push_back(clock);
                engine().hostPlaying = !engine().hostPlaying.load();
            }
        }
        return shown;
    }

    std::unique_ptr<rv::test::PaintedScreen> screen;
    double clock = 1000.0;
};

// At each display rate the poll runs at the last frame before it would come
// more than a period (and a millisecond) after the one before; at a rate
// slower than the period, at every frame.
TEST_F(PollPacingTest, FramesRunThePollOncePerPeriod)
{
    struct Case
    {
        const char* name;
        double frameMs;
        int framesPerPoll;
    };
    const std::vector<Case> cases{
        {"100 Hz (a display giving no rate)", 10.0, 3},
        {"60 Hz", 1000.0 / 60.0, 2},
        {"120 Hz", 1000.0 / 120.0, 4},
        {"144 Hz", 1000.0 / 144.0, 4},
        {"50 Hz", 20.0, 1},
        {"25 Hz, slower than the period", 40.0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        framesFlippingTheHost(c.frameMs, 200.0); // settled on this rate
        const auto shown = framesFlippingTheHost(c.frameMs, 1000.0);
        ASSERT_GE(shown.size(), 10u);
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i] - shown[i - 1], c.framesPerPoll * c.frameMs, 1e-6) << "poll " << i;
        EXPECT_FALSE(view->isTimerRunning()) << "no own 33 ms timer while frames come";
        EXPECT_TRUE(view->pacer.onFrames());
    }
}

// The first frame after a command runs the poll at once, however long the
// poll rested; while it rests, the view listens to no frames, and frames
// handed to it do nothing and start no timer.
TEST_F(PollPacingTest, FramesDoNothingWhileThePollRests)
{
    EXPECT_TRUE(view->pacer.hearsFrames());
    engine().followHost = false;
    view->refreshState();
    view->pacer.frame();
    ASSERT_FALSE(view->pacer.isAwake()) << "nothing left to follow";
    EXPECT_FALSE(view->isTimerRunning());
    EXPECT_FALSE(view->pacer.hearsFrames());

    // What only a poll would show: the player following a host.
    engine().playState.store(2);
    for (int frame = 0; frame < 10; ++frame, clock += 10.0)
        view->pacer.frame();
    EXPECT_FALSE(view->playButton.accent);
    EXPECT_FALSE(view->isTimerRunning());
    EXPECT_FALSE(view->pacer.onFrames());

    engine().playState.store(0);
    clock += 5000.0;
    view->refreshState(); // what a command ends in
    EXPECT_TRUE(view->pacer.hearsFrames());
    EXPECT_TRUE(view->isTimerRunning()) << "the timer until a frame comes";
    EXPECT_EQ(view->getTimerInterval(), 33);
    engine().playState.store(2);
    view->pacer.frame();
    EXPECT_TRUE(view->playButton.accent) << "polled at the first frame";
    EXPECT_FALSE(view->isTimerRunning());
    EXPECT_TRUE(view->pacer.onFrames());
}

// Frames that stop (the window gone, a system that stops sending them for a
// hidden window): their deadline gives the poll back to the 33 ms timer,
// polling at once; a frame that comes again takes it over.
TEST_F(PollPacingTest, TimerTakesOverWhenFramesStop)
{
    for (int frame = 0; frame < 5; ++frame, clock += 10.0)
        view->pacer.frame();
    ASSERT_TRUE(view->pacer.onFrames());
    ASSERT_FALSE(view->isTimerRunning());

    engine().hostPlaying = true;
    clock += rv::ui::FramePacer::framesStoppedMs;
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->isTimerRunning(); }, 5000));
    EXPECT_EQ(view->getTimerInterval(), 33);
    EXPECT_FALSE(view->pacer.onFrames());
    EXPECT_TRUE(view->hostLabel.isVisible()) << "polled on the hand-over";

    engine().hostPlaying = false;
    EXPECT_TRUE(rv::test::pumpUntil([this] { return !view->hostLabel.isVisible(); }, 5000)) << "the timer polls";

    view->pacer.frame();
    EXPECT_FALSE(view->isTimerRunning());
    EXPECT_TRUE(view->pacer.onFrames());
}

} // namespace
