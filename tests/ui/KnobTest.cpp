// The percentage control: its callback sequences for every gesture in both
// styles, the wheel burst timed through a stepped clock, and what it paints.
#include "support/UiTestSupport.h"
#include "ui/shell/Knob.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace rv::ui {
namespace {

using test::pixelAt;
using test::sameColour;

void useControls(const std::string& controls)
{
    auto theme = test::testTheme();
    theme.controls = controls;
    test::useTheme(std::move(theme));
}

// Records every callback in order: "change 54", "end", "hover 1".
struct Recorder
{
    std::vector<std::string> calls;

    void wire(Knob& knob)
    {
        knob.onChange = [this](int v) { calls.push_back("change " + std::to_string(v)); };
        knob.onGestureEnd = [this] { calls.push_back("end"); };
        knob.onHover = [this](bool on) { calls.push_back(on ? "hover 1" : "hover 0"); };
    }
};

// A clock that answers each call with the next of the given times, and then
// keeps the last one: the wheel's steps and the checks that follow them read
// it in that order. Every call is counted in `reads`.
std::function<std::uint32_t()> steppedClock(std::deque<std::uint32_t> times, std::shared_ptr<int> reads)
{
    auto queue = std::make_shared<std::deque<std::uint32_t>>(std::move(times));
    return [queue, reads] {
        ++*reads;
        const auto now = queue->front();
        if (queue->size() > 1)
            queue->pop_front();
        return now;
    };
}

// Long enough for every pending 320 ms check to have run on a quiet machine:
// only for a check that must not run, which no event can be awaited for.
void waitForWheelChecks()
{
    const auto until = juce::Time::getMillisecondCounter() + 450;
    test::pumpUntil([until] { return juce::Time::getMillisecondCounter() >= until; }, 1000);
}

class KnobTest : public testing::Test
{
protected:
    void SetUp() override { useControls("knob"); }
};

TEST_F(KnobTest, SetValueClampsAndCallsBackOnlyForAChange)
{
    Knob knob(40, "accent");
    Recorder recorder;
    recorder.wire(knob);
    knob.setValue(40, false);
    knob.setValue(150, true);
    knob.setValue(100, true);
    knob.setValue(-3, false);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"change 100"}));
    EXPECT_EQ(knob.value, 0);
}

TEST_F(KnobTest, KnobStyleDragsAddBothDirectionsAtOneAndAHalfPixelsPerPercent)
{
    struct Case
    {
        juce::Point<float> move;
        int value;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{3.0f, -3.0f}, 54, {"change 54", "end"}},
        {{-1.0f, 0.0f}, 49, {"change 49", "end"}},
        {{0.0f, 0.0f}, 50, {"end"}}, // a click: no change, still one gesture end
        {{200.0f, -200.0f}, 100, {"change 100", "end"}},
        {{-90.0f, 90.0f}, 0, {"change 0", "end"}},
    };
    for (const auto& c : cases)
    {
        Knob knob(40, "accent");
        knob.setBounds(0, 0, knob.preferredWidth(), knob.preferredHeight());
        knob.setValue(50, false);
        Recorder recorder;
        recorder.wire(knob);
        const juce::Point<float> press(22.0f, 22.0f);
        test::drag(knob, press, press + c.move, {}, 1);
        EXPECT_EQ(knob.value, c.value) << c.move.toString();
        EXPECT_EQ(recorder.calls, c.calls) << c.move.toString();
    }
}

TEST_F(KnobTest, SliderStyleFollowsThePointerFromThePress)
{
    useControls("slider");
    struct Case
    {
        float x;
        int value;
    };
    const Case cases[] = {{57.0f, 50}, {7.0f, 0}, {0.0f, 0}, {-20.0f, 0}, {107.0f, 100}, {114.0f, 100}, {32.0f, 25}};
    for (const auto& c : cases)
    {
        Knob knob(40, "accent");
        knob.setBounds(0, 0, 114, 22);
        knob.setValue(70, false);
        Recorder recorder;
        recorder.wire(knob);
        // The value jumps on the press itself, before any drag or release.
        knob.mouseDown(test::mouseEvent(knob, {c.x, 11.0f}, juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ(knob.value, c.value) << c.x;
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"change " + std::to_string(c.value)})) << c.x;
    }

    Knob knob(40, "accent");
    knob.setBounds(0, 0, 114, 22);
    Recorder recorder;
    recorder.wire(knob);
    test::drag(knob, {57.0f, 11.0f}, {82.0f, 11.0f}, {}, 1);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"change 50", "change 75", "end"}));
}

TEST_F(KnobTest, SliderWithoutRoomForATrackKeepsItsValue)
{
    useControls("slider");
    for (const int width : {14, 10, 0})
    {
        Knob knob(40, "accent");
        knob.setBounds(0, 0, width, 22);
        knob.setValue(30, false);
        Recorder recorder;
        recorder.wire(knob);
        test::drag(knob, {0.0f, 11.0f}, {5.0f, 11.0f}, {}, 2);
        EXPECT_EQ(knob.value, 30) << width;
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"end"})) << width;
    }
}

TEST_F(KnobTest, StyleComparisonIsExactAndSetsThePreferredSize)
{
    Knob knob(40, "accent");
    EXPECT_EQ(knob.preferredWidth(), 44);
    EXPECT_EQ(knob.preferredHeight(), 46);
    knob.setValue(50, false);
    for (const char* controls : {"Knob", "slider", "knobs", ""})
    {
        useControls(controls);
        EXPECT_EQ(knob.preferredWidth(), 96) << controls;
        EXPECT_EQ(knob.preferredHeight(), 22) << controls;
        knob.setBounds(0, 0, 96, 22);
        EXPECT_TRUE(sameColour(pixelAt(test::snapshot(knob), 20, 11), currentTheme().colour("accent")))
            << controls << ": the slider's filled track";
    }
}

TEST_F(KnobTest, HoverIsReported)
{
    Knob knob(40, "accent");
    knob.setBounds(0, 0, 44, 46);
    Recorder recorder;
    recorder.wire(knob);
    knob.mouseEnter(test::mouseEvent(knob, {5.0f, 5.0f}));
    knob.mouseExit(test::mouseEvent(knob, {50.0f, 5.0f}));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"hover 1", "hover 0"}));
}

TEST_F(KnobTest, WheelStepsMoveByTwoAndABurstEndsOnceItsDeadlineHasPassed)
{
    struct Case
    {
        const char* name;
        int start;
        std::vector<float> deltas;
        std::deque<std::uint32_t> clock; // each step, then each check in order
        std::vector<std::string> calls;
        int value;
    };
    constexpr std::uint32_t wrap = 0xFFFFFFFFu;
    const Case cases[] = {
        {"three steps 100 ms apart",
         40,
         {1.0f, 1.0f, -1.0f},
         {1000, 1100, 1200, 1320, 1420, 1520},
         {"change 42", "change 44", "change 42", "end"},
         42},
        // Deadlines lie across the counter's wrap: a check just before the
        // wrap must not take the wrapped deadline for one long past.
        {"across the counter's wrap",
         40,
         {1.0f, 1.0f, 1.0f},
         {wrap - 400, wrap - 300, wrap - 200, wrap - 80, 19, 119},
         {"change 42", "change 44", "change 46", "end"},
         46},
        {"a step up at 100 changes nothing", 100, {1.0f}, {1000, 1320}, {"end"}, 100},
        {"no vertical movement counts as a step down", 50, {0.0f}, {1000, 1320}, {"change 48", "end"}, 48},
        // Two steps 10 ms apart: the first step's check comes after the
        // second one's deadline too, so the burst ends twice.
        {"steps closer than 20 ms",
         10,
         {-1.0f, -1.0f},
         {1000, 1010, 1320, 1330},
         {"change 8", "change 6", "end", "end"},
         6},
    };
    for (const auto& c : cases)
    {
        Knob knob(40, "accent");
        knob.setValue(c.start, false);
        auto reads = std::make_shared<int>(0);
        knob.milliseconds = steppedClock(c.clock, reads);
        Recorder recorder;
        recorder.wire(knob);
        for (const float delta : c.deltas)
            test::wheel(knob, {20.0f, 20.0f}, delta);
        // Each step reads the clock, and so does the check it schedules: all
        // have run once it has been read twice per step, however late the
        // timer is on a loaded machine.
        const int allReads = 2 * static_cast<int>(c.deltas.size());
        ASSERT_TRUE(test::pumpUntil([&reads, allReads] { return *reads >= allReads; }, 10000))
            << c.name << ": " << *reads - static_cast<int>(c.deltas.size()) << " of " << c.deltas.size()
            << " checks ran within 10 s";
        EXPECT_EQ(recorder.calls, c.calls) << c.name;
        EXPECT_EQ(knob.value, c.value) << c.name;
    }
}

TEST_F(KnobTest, AKnobDeletedWithACheckPendingIsNotTouched)
{
    int ends = 0;
    int clockReads = 0;
    auto knob = std::make_unique<Knob>(40, "accent");
    knob->onGestureEnd = [&ends] { ++ends; };
    knob->milliseconds = [&clockReads] { return static_cast<std::uint32_t>(++clockReads); };
    test::wheel(*knob, {20.0f, 20.0f}, 1.0f);
    knob.reset();
    waitForWheelChecks();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(clockReads, 1);
}

TEST_F(KnobTest, AFailingOwnerIsReportedAndTheKnobGoesOn)
{
    Knob knob(40, "accent");
    std::vector<juce::String> messages;
    knob.onMessage = [&messages](const juce::String& m) { messages.push_back(m); };
    knob.onChange = [](int) { throw std::runtime_error("no session"); };
    knob.setValue(60, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: no session");
    EXPECT_EQ(knob.value, 60);

    std::vector<int> values;
    knob.onChange = [&values](int v) { values.push_back(v); };
    test::wheel(knob, {20.0f, 20.0f}, 1.0f);
    EXPECT_EQ(values, (std::vector<int>{62}));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(KnobTest, KnobStylePaintsTrackValueArcShadowBodyAndMark)
{
    const auto& theme = currentTheme();
    Knob knob(40, "hit");
    knob.setBounds(0, 0, 44, 46);
    knob.setValue(50, false);
    // Centre (22, 22), arc radius 18.5, body radius 15 raised 2 px over its
    // shadow; at 50 the value arc ends at 12 o'clock, where the mark points.
    struct Probe
    {
        int x, y;
        const char* colour;
    };
    const Probe probes[] = {
        {40, 22, "border"},      // track at 3 o'clock, beyond the value
        {3, 22, "hit"},          // value arc at 9 o'clock, in the knob's own colour
        {22, 37, "cell_shadow"}, // below the body
        {22, 30, "knob"},        // body below its centre
        {21, 15, "knob_mark"},   {22, 15, "knob_mark"},
    };
    const auto image = test::snapshot(knob);
    for (const auto& p : probes)
        EXPECT_TRUE(sameColour(pixelAt(image, p.x, p.y), theme.colour(p.colour)))
            << p.x << "," << p.y << " " << test::hex(pixelAt(image, p.x, p.y)) << " wanted " << p.colour;
    EXPECT_EQ(pixelAt(image, 22, 44).getAlpha(), 0) << "nothing below the top s + 2 px";

    knob.mouseEnter(test::mouseEvent(knob, {5.0f, 5.0f}));
    const auto hovered = test::snapshot(knob);
    EXPECT_TRUE(sameColour(pixelAt(hovered, 22, 30), theme.colour("knob").brighter(0.08f)));
    EXPECT_TRUE(sameColour(pixelAt(hovered, 40, 22), theme.colour("border")));
}

TEST_F(KnobTest, SliderStylePaintsTrackFilledPartAndThumb)
{
    useControls("slider");
    const auto& theme = currentTheme();
    Knob knob(40, "hit");
    knob.setBounds(0, 0, 96, 22);
    knob.setValue(50, false);
    // Track 7..89 at y 9..13; filled to x 48, where the thumb sits.
    const auto image = test::snapshot(knob);
    EXPECT_TRUE(sameColour(pixelAt(image, 20, 11), theme.colour("accent")))
        << "the filled part ignores the knob's colour";
    EXPECT_TRUE(sameColour(pixelAt(image, 80, 11), theme.colour("border")));
    EXPECT_TRUE(sameColour(pixelAt(image, 48, 11), theme.colour("text")));
    EXPECT_TRUE(sameColour(pixelAt(image, 48, 5), theme.colour("text")));
    EXPECT_EQ(pixelAt(image, 80, 4).getAlpha(), 0);
    EXPECT_EQ(pixelAt(image, 80, 14).getAlpha(), 0);
}

} // namespace
} // namespace rv::ui
