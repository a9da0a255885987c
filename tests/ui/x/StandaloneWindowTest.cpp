// The editor in a top-level window of its own on the display, as the
// standalone program shows it: a larger window size keeps the window on its
// screen, moved when it would grow past an edge, and at a step too large for
// the screen the largest step that fits. Faults guarded: a window that keeps
// its left edge and grows past the screen; a step the screen cannot hold
// taken as it is.
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "support/UiTestSupport.h"
#include "ui/main/MenuRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(StandaloneWindow, ALargerSizeKeepsTheWindowOnItsScreen)
{
    RhyvoProcessor processor;
    {
        juce::DocumentWindow window("Tembrio", juce::Colours::black, juce::DocumentWindow::allButtons);
        auto* editor = static_cast<RhyvoEditor*>(processor.createEditor());
        window.setContentOwned(editor, true);
        editor->applyZoom(0.75f); // not on the screen yet: taken as it is
        ASSERT_FLOAT_EQ(editor->zoom, 0.75f);

        const auto user = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        // At the right edge of the screen, as a user may leave it.
        window.setTopLeftPosition(user.getRight() - window.getWidth(), user.getY() + 10);
        window.addToDesktop();
        window.setVisible(true);
        ASSERT_TRUE(rv::test::pumpUntil([&window] { return window.isShowing(); }));
        const juce::Point<int> frame(window.getWidth() - editor->getWidth(), window.getHeight() - editor->getHeight());

        for (const float asked : {0.9f, 1.1f, 2.0f})
        {
            SCOPED_TRACE(asked);
            editor->applyZoom(asked);
            rv::test::pumpMessages();
            EXPECT_TRUE(user.contains(window.getBounds())) << window.getBounds().toString() << " on " << user.toString();
            // The step taken is the one asked when it fits, else the largest that fits.
            const auto fits = [&](float step) {
                return juce::roundToInt(RhyvoEditor::minimumWidth * step) + frame.x <= user.getWidth()
                       && juce::roundToInt(RhyvoEditor::minimumHeight * step) + frame.y <= user.getHeight();
            };
            float expected = asked;
            if (!fits(asked))
                for (const float step : rv::ui::scaleSteps)
                    if (step < asked && fits(step))
                        expected = step;
            EXPECT_FLOAT_EQ(editor->zoom, expected);
        }
        window.removeFromDesktop();
    }
}

TEST(StandaloneWindow, TheFirstShowFitsTheScreenWithoutStoringTheStep)
{
    RhyvoProcessor processor;
    processor.settings->setValue("zoom", 2.0);
    const auto user = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    {
        // Put together as JUCE's standalone window is: on the desktop but not
        // shown, the editor set in, centred on the main screen, then shown.
        juce::DocumentWindow window("Tembrio", juce::Colours::black, juce::DocumentWindow::allButtons);
        auto* editor = static_cast<RhyvoEditor*>(processor.createEditor());
        window.setContentOwned(editor, true);
        window.setTopLeftPosition(user.getCentreX() - window.getWidth() / 2, user.getCentreY() - window.getHeight() / 2);
        window.setVisible(true);
        ASSERT_TRUE(rv::test::pumpUntil([&window] { return window.isShowing(); }));
        rv::test::pumpMessages();

        EXPECT_TRUE(user.contains(window.getBounds())) << window.getBounds().toString() << " on " << user.toString();
        const juce::Point<int> frame(window.getWidth() - editor->getWidth(), window.getHeight() - editor->getHeight());
        float expected = 0.0f;
        for (const float step : rv::ui::scaleSteps)
            if (juce::roundToInt(RhyvoEditor::minimumWidth * step) + frame.x <= user.getWidth()
                && juce::roundToInt(RhyvoEditor::minimumHeight * step) + frame.y <= user.getHeight())
                expected = step;
        ASSERT_GT(expected, 0.0f) << "a screen that holds a step";
        EXPECT_FLOAT_EQ(editor->zoom, std::min(expected, 2.0f));
        EXPECT_DOUBLE_EQ(processor.settings->getDoubleValue("zoom"), 2.0) << "the user's zoom is kept";
        if (expected < 2.0f)
        {
            EXPECT_FALSE(processor.settings->containsKey("view_width")) << "the screen's size is not the user's";
        }
        window.removeFromDesktop();
    }
}

} // namespace
