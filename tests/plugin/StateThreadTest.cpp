// The host's state calls come on a thread of the host's own while JUCE's
// message thread runs beside it: the processor's timer letting go of clips,
// and the views working on the session. Run for real on two threads; built
// with -fsanitize=thread (scripts/test.sh does) ThreadSanitizer checks that
// the session is only ever touched under the message thread's lock.
//
// One test per process: it ends the message loop it runs.
#include "plugin/Processor.h"
#include "support/WorkedState.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// What the views do on the message thread meanwhile: a command every few ms.
class ViewActivity : public juce::Timer
{
public:
    explicit ViewActivity(rv::Session& s) : session(s) { startTimer(5); }
    ~ViewActivity() override { stopTimer(); }
    void timerCallback() override
    {
        session.setLoop(!session.loop);
        ++ticks;
    }

    rv::Session& session;
    int ticks = 0;
};

TEST(StateThreads, HostThreadStateCallsWhileTheMessageThreadRuns)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    RhyvoProcessor processor;
    ASSERT_NE(processor.session, nullptr);
    rv::test::buildWorkedState(*processor.session);
    juce::MemoryBlock worked;
    processor.getStateInformation(worked);
    ViewActivity views(*processor.session);

    std::atomic<int> rounds{0};
    std::atomic<bool> failed{false};
    std::thread host([&] {
        const auto start = std::chrono::steady_clock::now();
        // Past the processor's one-second timer at least once.
        while (rounds.load() < 20 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1300))
        {
            juce::MemoryBlock state;
            processor.getStateInformation(state);
            if (state.getSize() == 0)
                failed.store(true);
            processor.setStateInformation(worked.getData(), static_cast<int>(worked.getSize()));
            rounds.fetch_add(1);
        }
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    juce::MessageManager::getInstance()->runDispatchLoop();
    host.join();

    EXPECT_FALSE(failed.load());
    EXPECT_GE(rounds.load(), 20);
    EXPECT_GT(views.ticks, 0);
    juce::MemoryBlock last;
    processor.getStateInformation(last);
    const auto text = last.toString().toStdString();
    EXPECT_NE(text.find(rv::test::workedStyle), std::string::npos);
}

} // namespace
