// The takes readout: its text, which arrows it offers, what each zone does
// with a press or the wheel, and what it paints.
#include "support/UiTestSupport.h"
#include "ui/shell/TakeCounter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rv::ui {
namespace {

using test::pixelAt;
using test::sameColour;

// Each test starts from test::useTheme(), so the colours read with themeColour in the paint checks
// are the ones the counter paints with.
class TakeCounterTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

// Turns each callback the counter fires into a string in firing order, so a whole press sequence,
// with its order and any repeats, is checked with one vector comparison.
struct TakeRecorder
{
    std::vector<std::string> calls;

    void wire(TakeCounter& counter)
    {
        counter.onStep = [this](int delta) { calls.push_back("step " + std::to_string(delta)); };
        counter.onOpen = [this] { calls.push_back("open"); };
    }
};

// current is a zero-based take index or nullopt for none, shown one-based: index 2 of 5 reads
// "3/5" and none of five reads "-/5". A count of 0 gives the readout written here as UTF-8 bytes.
// The left arrow is offered when an earlier take exists or none of five is chosen. The right arrow
// is offered only when a take is chosen and a later one exists, so 1/1 offers neither.
TEST_F(TakeCounterTest, ReadoutAndArrowsFollowTheTakes)
{
    struct Case
    {
        std::optional<int> current;
        int count;
        const char* readout;
        bool left, right;
    };
    const Case cases[] = {
        {std::nullopt, 0, "\xe2\x80\x94", false, false},
        {0, 5, "1/5", false, true},
        {2, 5, "3/5", true, true},
        {4, 5, "5/5", true, false},
        {std::nullopt, 5, "-/5", true, false},
        {0, 1, "1/1", false, false},
    };
    for (const auto& c : cases)
    {
        TakeCounter counter;
        counter.setTakes(c.current, c.count);
        EXPECT_EQ(counter.readout(), juce::String::fromUTF8(c.readout)) << c.readout;
        EXPECT_EQ(counter.leftArrowAvailable(), c.left) << c.readout;
        EXPECT_EQ(counter.rightArrowAvailable(), c.right) << c.readout;
        // The hand cursor depends only on the count: it shows even when no arrow is offered, as in
        // 1/1, and the normal cursor appears only with no takes.
        const auto cursor = c.count != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE(counter.getMouseCursor() == juce::MouseCursor(cursor)) << c.readout;
    }
}

// zoneAt gives -1 for the left arrow, 0 for the middle and 1 for the right. Each arrow zone is 18
// px wide: in 100 px, x 0..17 is left, 18..81 middle, 82..99 right. The right zone starts at width
// - 18, so at 30 it starts at 12 and overlaps the left, where left wins up to x 17. At 36 the
// middle is empty, and at 37 it is the single column 18.
TEST_F(TakeCounterTest, ZonesSplitTheWidthWithTheLeftArrowWinningWhenNarrow)
{
    struct Case
    {
        int x, width;
        int zone;
    };
    const Case cases[] = {
        {0, 100, -1}, {17, 100, -1}, {18, 100, 0}, {81, 100, 0}, {82, 100, 1}, {99, 100, 1},
        {15, 30, -1}, {17, 30, -1},  {18, 30, 1},  {17, 36, -1}, {18, 36, 1},  {18, 37, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakeCounter::zoneAt(c.x, c.width), c.zone) << c.x << " in " << c.width;
}

// With five takes and the first chosen, the left arrow is not offered, yet a press on it still
// sends step -1. With no takes, no press or wheel reaches a callback.
TEST_F(TakeCounterTest, PressesStepOrOpenEvenOnAFadedArrow)
{
    TakeCounter counter;
    counter.setBounds(0, 0, 100, 24);
    TakeRecorder recorder;
    recorder.wire(counter);

    counter.setTakes(std::nullopt, 0);
    for (const float x : {5.0f, 50.0f, 95.0f})
        test::click(counter, {x, 12.0f});
    test::wheel(counter, {50.0f, 12.0f}, 1.0f);
    EXPECT_TRUE(recorder.calls.empty()) << "no takes: presses and the wheel do nothing";

    counter.setTakes(0, 5);
    for (const float x : {5.0f, 50.0f, 95.0f})
        test::click(counter, {x, 12.0f});
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"step -1", "open", "step 1"}));

    recorder.calls.clear();
    // The wheel steps against its delta's sign: a positive delta steps -1, a negative one however
    // small steps 1, and a zero delta sends nothing.
    test::wheel(counter, {50.0f, 12.0f}, 1.0f);
    test::wheel(counter, {50.0f, 12.0f}, -0.5f);
    test::wheel(counter, {50.0f, 12.0f}, 0.0f);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"step -1", "step 1"}));

    // In 30 px the arrow zones overlap and x 15 falls in the left one, so the press steps back
    // rather than forward.
    TakeCounter narrow;
    narrow.setBounds(0, 0, 30, 24);
    TakeRecorder narrowRecorder;
    narrowRecorder.wire(narrow);
    narrow.setTakes(1, 3);
    test::click(narrow, {15.0f, 12.0f});
    EXPECT_EQ(narrowRecorder.calls, (std::vector<std::string>{"step -1"}));
}

// A throwing onOpen does not escape the click: its message reaches onMessage with an "Error: "
// prefix, and a later press on the left zone still calls the newly set onStep.
TEST_F(TakeCounterTest, AFailingOwnerIsReportedAndTheCounterGoesOn)
{
    TakeCounter counter;
    counter.setBounds(0, 0, 100, 24);
    counter.setTakes(1, 3);
    std::vector<juce::String> messages;
    counter.onMessage = [&messages](const juce::String& m) { messages.push_back(m); };
    counter.onOpen = [] { throw std::runtime_error("no takes popup"); };
    test::click(counter, {50.0f, 12.0f});
    EXPECT_EQ(messages, (std::vector<juce::String>{"Error: no takes popup"}));
    int steps = 0;
    counter.onStep = [&steps](int) { ++steps; };
    test::click(counter, {5.0f, 12.0f});
    EXPECT_EQ(steps, 1);
}

// hoverZone holds zoneAt's -1, 0 or 1 for the zone under the pointer, and 2 for no zone, both
// before any hover and after mouseExit.
TEST_F(TakeCounterTest, HoverTracksTheZoneUnderThePointer)
{
    TakeCounter counter;
    counter.setBounds(0, 0, 100, 24);
    EXPECT_EQ(counter.hoverZone, 2);
    for (const auto& [x, zone] : std::vector<std::pair<float, int>>{{5, -1}, {50, 0}, {90, 1}})
    {
        test::hover(counter, {x, 12.0f});
        EXPECT_EQ(counter.hoverZone, zone) << x;
    }
    counter.mouseExit(test::mouseEvent(counter, {120.0f, 12.0f}));
    EXPECT_EQ(counter.hoverZone, 2);
}

TEST_F(TakeCounterTest, ArrowsAreFadedWhenUnavailableAndBrightWhenHovered)
{
    // 100 x 24: the left arrow's upper stroke crosses (9.5, 8.5), the right
    // arrow's (90.5, 8.5).
    const auto faded = themeColour("lcd_muted").withAlpha(static_cast<juce::uint8>(102));
    // A faded arrow is lcd_muted at alpha 102 of 255, an offered one is full lcd_muted, and an
    // offered one under the pointer is lcd_text; hovering a faded arrow leaves it faded.
    struct Case
    {
        const char* name;
        std::optional<int> current;
        int count;
        float hoverX; // < 0: no hover
        juce::Colour left, right;
    };
    const Case cases[] = {
        {"no takes", std::nullopt, 0, -1.0f, faded, faded},
        {"first of five", 0, 5, -1.0f, faded, themeColour("lcd_muted")},
        {"first of five, right hovered", 0, 5, 90.0f, faded, themeColour("lcd_text")},
        {"none of five, left hovered", std::nullopt, 5, 5.0f, themeColour("lcd_text"), faded},
        {"faded arrow hovered stays faded", std::nullopt, 5, 90.0f, themeColour("lcd_muted"), faded},
    };
    for (const auto& c : cases)
    {
        TakeCounter counter;
        counter.setBounds(0, 0, 100, 24);
        counter.setTakes(c.current, c.count);
        if (c.hoverX >= 0.0f)
            test::hover(counter, {c.hoverX, 12.0f});
        const auto image = test::snapshot(counter);
        EXPECT_TRUE(sameColour(pixelAt(image, 9, 8), c.left)) << c.name << " " << test::hex(pixelAt(image, 9, 8));
        EXPECT_TRUE(sameColour(pixelAt(image, 90, 8), c.right)) << c.name << " " << test::hex(pixelAt(image, 90, 8));
    }
}

TEST_F(TakeCounterTest, TheMiddleIsUnderlinedOnlyWithTakes)
{
    // Middle 18..82: the 28 px underline spans 36..64 at y 21.
    for (const int count : {0, 5})
    {
        TakeCounter counter;
        counter.setBounds(0, 0, 100, 24);
        counter.setTakes(std::nullopt, count);
        test::hover(counter, {50.0f, 12.0f});
        const auto image = test::snapshot(counter);
        if (count == 0)
        {
            EXPECT_EQ(pixelAt(image, 37, 21).getAlpha(), 0);
            continue;
        }
        // 36 and 63 are the first and last columns of 36..64; 35, 64 and the row above must stay
        // empty, so the line is exactly 28 px by one row.
        for (const int x : {36, 37, 63})
            EXPECT_TRUE(sameColour(pixelAt(image, x, 21), themeColour("lcd_muted"))) << x;
        EXPECT_EQ(pixelAt(image, 35, 21).getAlpha(), 0);
        EXPECT_EQ(pixelAt(image, 64, 21).getAlpha(), 0);
        EXPECT_EQ(pixelAt(image, 37, 20).getAlpha(), 0);

        counter.mouseExit(test::mouseEvent(counter, {120.0f, 12.0f}));
        EXPECT_EQ(pixelAt(test::snapshot(counter), 37, 21).getAlpha(), 0);
    }
}

} // namespace
} // namespace rv::ui
