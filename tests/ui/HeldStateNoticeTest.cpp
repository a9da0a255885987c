// A state the host restores before the editor opens (a host loading its
// project) and that the session holds as it came: the status line of the
// restore had no window to show it, so the window says it when it opens, as
// long as the hold lasts. The user once learnt nothing of the song not loaded.
#include "support/MainViewFixture.h"
#include "support/ProcessorState.h"

namespace rv::test {
namespace {

TEST_F(MainViewTest, AWindowOpenedLaterTellsOfTheHeldState)
{
    setState(processor, R"({"project": {"format": "rhyvo-project", "song": 5}})");
    const juce::String notice = session().heldStateNotice();
    ASSERT_TRUE(notice.startsWith("The song stored with the host was not loaded and is kept unchanged")) << notice;

    makeView();
    EXPECT_EQ(status(), notice);
    writeReviewPng(snapshot(*view), "held_state_notice");

    session().setTempo(session().song.bpm + 1);
    makeView();
    EXPECT_TRUE(status().isEmpty()) << status();
}

} // namespace
} // namespace rv::test
