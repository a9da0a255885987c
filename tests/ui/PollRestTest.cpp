// The main view's 33 ms poll rests while nothing it follows can change
// without a command, and every command wakes it; while a followed host stands
// still it dozes, watching the host on a slow timer. Faults guarded: a timer
// that wakes the idle editor 30 times a second for nothing, and one that
// sleeps through what it must follow (the player, the host, the poll's own
// log).
#include "support/MainViewFixture.h"
#include "support/PaintedScreen.h"

#include "player/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class PollRestTest : public rv::test::MainViewTest
{
protected:
    // The view on a screen with "With host" off and the player stopped, after
    // its first tick (which takes the keyboard focus).
    void SetUp() override
    {
        MainViewTest::SetUp();
        engine().followHost = false;
        makeView();
        screen = std::make_unique<rv::test::PaintedScreen>(*view);
        view->timerCallback();
    }

    void TearDown() override
    {
        engine().playState.store(0);
        engine().playhead.store(-1.0);
        screen.reset();
        MainViewTest::TearDown();
    }

    rv::Engine& engine() { return processor.engine; }

    // The audio thread takes the requests waiting in the mailbox.
    void takeRequests() { engine().handledSerial.store(engine().serialCounter.load()); }

    std::unique_ptr<rv::test::PaintedScreen> screen;
};

TEST_F(PollRestTest, RestsWhenIdleAndFollowsThePlayAfterACommand)
{
    EXPECT_FALSE(view->isTimerRunning());

    session().setLoop(true);
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_EQ(view->getTimerInterval(), 33);
    EXPECT_TRUE(view->loopButton.getToggleState());
    view->timerCallback();
    EXPECT_FALSE(view->isTimerRunning());

    // Play: the request waits, then the player plays, then reaches the end.
    session().play("song");
    view->timerCallback();
    EXPECT_TRUE(view->isTimerRunning()) << "a request waits";
    // Nothing plays until the player takes the request (in the standalone
    // program without an audio device, never): Play is not lit meanwhile.
    EXPECT_FALSE(view->playButton.accent);
    EXPECT_TRUE(view->stopButton.isEnabled()) << "the request can be called off";
    takeRequests();
    engine().playState.store(1);
    engine().playhead.store(480.0);
    view->timerCallback();
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_TRUE(view->playButton.accent);
    EXPECT_TRUE(view->stopButton.isEnabled());
    engine().playState.store(0);
    engine().playhead.store(-1.0);
    view->timerCallback();
    EXPECT_TRUE(session().playTarget.empty());
    EXPECT_TRUE(view->isTimerRunning()) << "the play's first second is not logged yet";
    const auto later = session().playStartTime + 1001;
    session().milliseconds = [later] { return later; };
    view->timerCallback();
    EXPECT_FALSE(view->playButton.accent);
    EXPECT_FALSE(view->stopButton.isEnabled());
    EXPECT_FALSE(view->isTimerRunning());
}

// Each state that can change without a command keeps the tick going; once it
// is gone, the next tick lets the timer rest.
TEST_F(PollRestTest, KeepsPollingWhileAnythingCanChange)
{
    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::function<void()> clear;
    };
    const std::vector<Case> cases{
        {"with host: the host may start its transport", [this] { view->toggleHostFollow(); },
         [this] { view->toggleHostFollow(); }},
        {"following the host", [this] { engine().playState.store(2); }, [this] { engine().playState.store(0); }},
        {"a request waiting for the player", [this] { engine().serialCounter.fetch_add(1); },
         [this] { takeRequests(); }},
        {"the play's first second not logged yet",
         [this] {
             session().playLogged = false;
             session().playStartTime = session().milliseconds();
         },
         [this] {
             const auto later = session().playStartTime + 1001;
             session().milliseconds = [later] { return later; };
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set();
        view->refreshState(); // what a command ends in
        for (int tick = 0; tick < 2; ++tick)
        {
            view->timerCallback();
            EXPECT_TRUE(view->isTimerRunning());
        }
        c.clear();
        view->timerCallback();
        EXPECT_FALSE(view->isTimerRunning());
    }
    EXPECT_TRUE(session().playLogged);
}

// With "With host" on, the poll dozes once the host has stood still for a
// second: the 33 ms timer stops and a watch of the host runs instead, which
// wakes the poll when the host starts; a host that stops and starts again
// within the second keeps the poll awake.
TEST_F(PollRestTest, DozesWhileAFollowedHostStandsStillAndWakesWhenItStarts)
{
    double clock = 1000.0;
    view->pacer.now = [&clock] { return clock; };
    view->toggleHostFollow();
    ASSERT_TRUE(engine().followHost.load());
    view->timerCallback();
    EXPECT_TRUE(view->pacer.isAwake());
    clock += 999.0;
    view->timerCallback();
    EXPECT_TRUE(view->isTimerRunning()) << "still within the second";

    clock += 1.0;
    view->timerCallback();
    EXPECT_TRUE(view->pacer.isDozing());
    EXPECT_FALSE(view->pacer.isAwake());
    EXPECT_FALSE(view->isTimerRunning()) << "no 33 ms poll while dozing";
    EXPECT_FALSE(view->hostLabel.isVisible());

    // The host starts: the watch sees it and wakes the poll.
    engine().hostPlaying = true;
    engine().playState.store(2);
    EXPECT_TRUE(rv::test::pumpUntil([this] { return view->hostLabel.isVisible(); }, 3000));
    EXPECT_TRUE(view->pacer.isAwake());
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_EQ(view->getTimerInterval(), 33);

    // It stops, and starts again within the second: awake throughout.
    engine().hostPlaying = false;
    engine().playState.store(0);
    view->timerCallback();
    clock += 500.0;
    view->timerCallback();
    EXPECT_TRUE(view->pacer.isAwake());
    engine().hostPlaying = true;
    view->timerCallback();
    clock += 1500.0;
    view->timerCallback();
    EXPECT_TRUE(view->pacer.isAwake()) << "the host plays";

    // Stopped for a second again: dozing; a command wakes the poll for a tick.
    engine().hostPlaying = false;
    view->timerCallback();
    clock += 1000.0;
    view->timerCallback();
    EXPECT_TRUE(view->pacer.isDozing());
    session().setLoop(true);
    EXPECT_TRUE(view->pacer.isAwake());
    view->timerCallback();
    EXPECT_TRUE(view->pacer.isDozing());

    view->toggleHostFollow();
    view->timerCallback();
    EXPECT_FALSE(view->pacer.isDozing());
    EXPECT_FALSE(view->pacer.isAwake()) << "without the host the poll rests";
}

} // namespace
