// Nothing the session, a widget or the host reports may reach a view that is
// gone, touch components from a thread that holds no message lock, or leave
// an exception in JUCE's hands: the host would go down with it.
#include "support/MainViewFixture.h"

#include <stdexcept>
#include <thread>

namespace rv::test {
namespace {

TEST_F(MainViewTest, AnExceptionInACallbackBecomesAnErrorOnTheStatusLine)
{
    auto& v = makeView();
    EXPECT_NO_THROW(v.guarded([] { throw std::runtime_error("the disk is full"); }));
    EXPECT_EQ(status(), "Error: the disk is full");
    EXPECT_NO_THROW(v.guarded([] { throw 42; }));
    EXPECT_TRUE(status().startsWith("Error: "));

    // What a widget reports goes to the status line too.
    v.songZone.onMessage("Cannot write /tmp/x");
    EXPECT_EQ(status(), "Cannot write /tmp/x");
}

TEST_F(MainViewTest, SessionMessagesAfterTheViewIsGoneReachNothing)
{
    makeView();
    view.reset();
    EXPECT_EQ(session().onChange, nullptr);
    EXPECT_EQ(session().onMessage, nullptr);
    session().setTempo(133.0);
    pumpMessages();
    SUCCEED();
}

// A host restores its state on a thread of its own. Under the message lock
// the view refreshes at once; from a thread without it, the calls are posted.
TEST_F(MainViewTest, CallsFromAThreadWithoutTheMessageLockArePosted)
{
    auto& v = makeView();
    std::thread host([this] { session().onMessage("from the host"); });
    host.join();
    EXPECT_EQ(status(), "");
    EXPECT_TRUE(pumpUntil([&] { return status() == "from the host"; }));

    std::thread again([this] { session().onMessage("too late"); });
    again.join();
    view.reset();
    pumpMessages();
    (void)v;
}

TEST_F(MainViewTest, AHostStateRestoredOnItsOwnThreadRefreshesTheView)
{
    makeView();
    session().setTempo(97.0);
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    session().setTempo(140.0);

    std::atomic<bool> done{false};
    std::thread host([&] {
        processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        done = true;
    });
    // The host's thread waits for the message lock, which this thread hands
    // over while it delivers messages.
    EXPECT_TRUE(pumpUntil([&] { return done.load(); }, 10000));
    host.join();
    pumpMessages();
    EXPECT_DOUBLE_EQ(session().song.bpm, 97.0);
}

TEST_F(MainViewTest, TheTimerPollsWithoutThrowingAndStopsWithTheView)
{
    auto& v = makeView();
    EXPECT_TRUE(v.isTimerRunning());
    EXPECT_EQ(v.getTimerInterval(), 33);
    v.timerCallback();
    view.reset();
    pumpMessages();
    SUCCEED();
}

} // namespace
} // namespace rv::test
