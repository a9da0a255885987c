// The controls panel over a real session: a knob gesture is one undo step,
// the song follows every change and the motifs only the release.
#include "support/MainViewFixture.h"

#include "ui/shell/Knob.h"

#include <functional>
#include <vector>

namespace rv::test {
namespace {

// The x at which the slider-style knob reads the value.
float sliderX(const ui::Knob& knob, int value)
{
    for (int x = 0; x < knob.getWidth(); ++x)
        if (const auto v = ui::sliderValueAt(x, knob.getWidth()); v && *v >= value)
            return static_cast<float>(x);
    return static_cast<float>(knob.getWidth() - 1);
}

// Ten drag events from one press to the target, then the release; between
// two events, betweenSteps (the time that passes).
void dragKnob(
    ui::Knob& knob, int target, const std::function<void()>& betweenSteps = [] {})
{
    const float y = static_cast<float>(knob.getHeight()) / 2.0f;
    const float from = sliderX(knob, knob.value);
    knob.mouseDown(mouseEvent(knob, {from, y}, juce::ModifierKeys::leftButtonModifier));
    const float to = sliderX(knob, target);
    for (int i = 1; i <= 10; ++i)
    {
        betweenSteps();
        knob.mouseDrag(mouseEvent(knob, {from + (to - from) * static_cast<float>(i) / 10.0f, y},
                                  juce::ModifierKeys::leftButtonModifier, 1, true));
    }
    knob.mouseUp(mouseEvent(knob, {to, y}));
}

class ControlsPanel : public MainViewTest
{
protected:
    void SetUp() override { useThemeNamed("night"); } // slider-style controls

    // The view, with the knobs' steps on a clock the test moves.
    ui::MainView& makePacedView()
    {
        auto& v = makeView();
        v.knobSteps.now = [this] { return clock; };
        return v;
    }
    // A frame passes: a step that comes now runs at once.
    void frame() { clock += ui::KnobSteps::frameMs; }

    double clock = 1000.0;
};

TEST_F(ControlsPanel, ADensityDragIsOneUndoStepRendersAtEachChangeAndTheMotifsFollowOnce)
{
    // Steps a frame apart: each renders the song as it comes.
    auto& v = makePacedView();
    auto& density = *v.controlCells[0]->knob;
    ASSERT_EQ(v.controlCells[0]->key, "density");
    const auto steps = session().undoSteps.size();
    int messages = 0;
    auto showStatus = session().onMessage;
    session().onMessage = [&](const juce::String& text) {
        ++messages;
        showStatus(text);
    };
    auto& changed = countChanges();

    const int start = density.value;
    dragKnob(density, std::min(100, start + 20), [this] { frame(); });
    EXPECT_EQ(session().controlPercent("density"), density.value);
    EXPECT_GE(changed, 10) << "the song renders at every value of the drag";
    ASSERT_EQ(session().undoSteps.size(), steps + 1);
    EXPECT_EQ(session().undoSteps.back().name, "Density");
    EXPECT_EQ(messages, 1) << "the motifs follow once, on release";
    EXPECT_TRUE(status().startsWith("Density: the motif")) << status();
    EXPECT_EQ(v.controlCells[0]->valueLabel.getText(), juce::String(density.value) + " %");
}

TEST_F(ControlsPanel, TheMotifsStayAsTheyAreUntilTheKnobIsLetGo)
{
    auto& v = makeView();
    auto& density = *v.controlCells[0]->knob;
    const auto motif = session().editedMotif;
    const float y = 11.0f;
    density.mouseDown(mouseEvent(density, {sliderX(density, density.value), y}, juce::ModifierKeys::leftButtonModifier));
    density.mouseDrag(mouseEvent(density, {sliderX(density, 90), y}, juce::ModifierKeys::leftButtonModifier, 1, true));
    EXPECT_EQ(session().controlPercent("density"), density.value);
    EXPECT_EQ(session().editedMotif, motif);
}

TEST_F(ControlsPanel, AComplexityDragIsOneStepRecordedAtTheRelease)
{
    auto& v = makePacedView();
    const auto steps = session().undoSteps.size();
    auto& knob = v.complexityKnob;
    const float y = 11.0f;
    knob.mouseDown(mouseEvent(knob, {sliderX(knob, knob.value), y}, juce::ModifierKeys::leftButtonModifier));
    for (int value : {60, 70, 80})
    {
        frame();
        knob.mouseDrag(mouseEvent(knob, {sliderX(knob, value), y}, juce::ModifierKeys::leftButtonModifier, 1, true));
    }
    EXPECT_EQ(session().undoSteps.size(), steps);
    EXPECT_EQ(session().complexity, knob.value);
    knob.mouseUp(mouseEvent(knob, {sliderX(knob, 80), y}));
    ASSERT_EQ(session().undoSteps.size(), steps + 1);
    EXPECT_EQ(session().undoSteps.back().name, "Complexity");
    EXPECT_EQ(v.complexityValue.getText(), juce::String(session().complexity) + " %");

    // A gesture that changed nothing records nothing.
    const auto before = session().undoSteps.size();
    knob.onGestureEnd();
    EXPECT_EQ(session().undoSteps.size(), before);
}

// Guards the frozen knob of a long song: steps that come faster than the
// song renders (here all within one frame) do not each render in turn, the
// window painting nothing meanwhile. The first renders at once, the others
// wait for the next frame, where only the latest renders; the knob and its
// value show each step at once; the release renders the value let go even
// while its render waits, and the drag stays one undo step.
TEST_F(ControlsPanel, StepsFasterThanTheRenderWaitForTheFrameAndTheLatestWins)
{
    auto& v = makePacedView();
    auto& density = *v.controlCells[0]->knob;
    const auto steps = session().undoSteps.size();
    auto& changed = countChanges();
    const int start = density.value;
    const float y = static_cast<float>(density.getHeight()) / 2.0f;
    density.mouseDown(mouseEvent(density, {sliderX(density, start), y}, juce::ModifierKeys::leftButtonModifier));
    // The press may move the slider to the pointer: then it is the first step.
    const int pressed = density.value;
    std::vector<int> shown;
    for (int value = start + 2; value <= start + 20; value += 2)
    {
        density.mouseDrag(mouseEvent(density, {sliderX(density, value), y}, juce::ModifierKeys::leftButtonModifier, 1,
                                     true));
        shown.push_back(density.value);
        EXPECT_EQ(v.controlCells[0]->valueLabel.getText(), juce::String(density.value) + " %");
    }
    ASSERT_EQ(shown.size(), 10U);
    EXPECT_EQ(changed, 1) << "only the first step rendered within the frame";
    EXPECT_EQ(session().controlPercent("density"), pressed != start ? pressed : shown.front());
    EXPECT_EQ(v.knobSteps.waiting("density"), density.value);

    // Let go before the frame came: the value let go is rendered, then the
    // motifs follow it.
    const int released = density.value;
    density.mouseUp(mouseEvent(density, {sliderX(density, released), y}));
    EXPECT_FALSE(v.knobSteps.waiting("density").has_value());
    EXPECT_EQ(session().controlPercent("density"), released);
    EXPECT_EQ(density.value, released);
    EXPECT_EQ(v.controlCells[0]->valueLabel.getText(), juce::String(released) + " %");
    ASSERT_EQ(session().undoSteps.size(), steps + 1);
    EXPECT_EQ(session().undoSteps.back().name, "Density");
    session().undo(1);
    EXPECT_EQ(session().controlPercent("density"), start) << "one undo takes the whole drag back";
}

// Guards a waiting step that is never let go in time: the frame renders it
// on its own, and a Complexity drag ends as one undo step on its last value.
TEST_F(ControlsPanel, TheFrameRendersTheWaitingStepOfEitherKnob)
{
    auto& v = makePacedView();
    auto& knob = v.complexityKnob;
    const auto steps = session().undoSteps.size();
    const float y = 11.0f;
    knob.mouseDown(mouseEvent(knob, {sliderX(knob, knob.value), y}, juce::ModifierKeys::leftButtonModifier));
    for (int value : {60, 70, 80})
        knob.mouseDrag(mouseEvent(knob, {sliderX(knob, value), y}, juce::ModifierKeys::leftButtonModifier, 1, true));
    EXPECT_EQ(session().complexity, 60);
    EXPECT_EQ(v.complexityValue.getText(), juce::String(knob.value) + " %");
    const int ran = v.knobSteps.ran();
    // No window paints here: the frame runs it once it waited for a paint long enough.
    ASSERT_TRUE(pumpUntil(
        [this, &v] {
            clock += 1.0;
            return !v.knobSteps.waiting("complexity").has_value();
        },
        2000));
    EXPECT_EQ(v.knobSteps.ran(), ran + 1);
    EXPECT_EQ(session().complexity, knob.value);
    knob.mouseUp(mouseEvent(knob, {sliderX(knob, 80), y}));
    ASSERT_EQ(session().undoSteps.size(), steps + 1);
    EXPECT_EQ(session().undoSteps.back().name, "Complexity");
    EXPECT_EQ(session().complexity, knob.value);

    // A step of another knob that comes while one waits runs that one first.
    auto& swing = *v.controlCells[3]->knob;
    swing.setValue(swing.value + 5, true); // within the frame of the last: waits
    ASSERT_TRUE(v.knobSteps.waiting("swing").has_value());
    knob.setValue(knob.value - 10, true);
    EXPECT_EQ(session().controlPercent("swing"), swing.value);
    EXPECT_EQ(v.knobSteps.waiting("complexity"), knob.value);
    knob.onGestureEnd();
    EXPECT_EQ(session().complexity, knob.value);
}

TEST_F(ControlsPanel, StyleDefaultsIsOneStepEvenWhenNothingChanges)
{
    auto& v = makeView();
    v.styleDefaultsButton.triggerClick();
    pumpMessages();
    const auto steps = session().undoSteps.size();
    const auto controls = session().controlPercents;
    v.styleDefaultsButton.triggerClick();
    pumpMessages();
    ASSERT_EQ(session().undoSteps.size(), steps + 1);
    EXPECT_EQ(session().undoSteps.back().name, "Style defaults");
    EXPECT_EQ(session().controlPercents, controls);
}

TEST_F(ControlsPanel, HelpFollowsTheMouseAndShowsTheEnergyParagraphOnlyWhereItFits)
{
    auto& v = makeView(1500, 1400);
    EXPECT_TRUE(v.helpBox.text.contains("**Energy**")) << v.helpBox.text;
    EXPECT_TRUE(v.helpBox.text.startsWith("Hover a control"));

    auto& swing = *v.controlCells[3]->knob;
    swing.mouseEnter(mouseEvent(swing, {2.0f, 2.0f}));
    EXPECT_TRUE(v.helpBox.text.startsWith("**Swing**\n")) << v.helpBox.text;
    EXPECT_EQ(v.hoveredControl, "swing");
    v.complexityKnob.mouseEnter(mouseEvent(v.complexityKnob, {2.0f, 2.0f}));
    EXPECT_TRUE(v.helpBox.text.startsWith("**Complexity**\n"));
    v.complexityKnob.mouseExit(mouseEvent(v.complexityKnob, {2.0f, 2.0f}));
    EXPECT_EQ(v.hoveredControl, "");

    v.helpBox.setBounds(v.helpBox.getX(), v.helpBox.getY(), v.helpBox.getWidth(), 70);
    v.updateHelp({});
    EXPECT_TRUE(v.helpBox.text.startsWith("Hover a control"));
    EXPECT_FALSE(v.helpBox.text.contains("Energy")) << v.helpBox.text;
}

TEST_F(ControlsPanel, KnobsShowTheSessionsValues)
{
    auto& v = makeView();
    session().setControl("swing", 77);
    EXPECT_EQ(v.controlCells[3]->knob->value, 77);
    EXPECT_EQ(v.controlCells[3]->valueLabel.getText(), "77 %");
    EXPECT_EQ(v.controlCells[3]->nameLabel.getText(), "Swing");
}

} // namespace
} // namespace rv::test
