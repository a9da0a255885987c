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
#include <functional>
#include <utility>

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

// One start of the standalone window on a screen of the given usable area, as
// JUCE's standalone window is put together; `during` runs while it shows.
void startOn(RhyvoProcessor& processor, juce::Rectangle<int> screen,
             const std::function<void(juce::DocumentWindow&, RhyvoEditor&)>& during)
{
    juce::DocumentWindow window("Tembrio", juce::Colours::black, juce::DocumentWindow::allButtons);
    auto* editor = static_cast<RhyvoEditor*>(processor.createEditor());
    editor->screenArea = [screen] { return screen; };
    window.setContentOwned(editor, true);
    window.setTopLeftPosition(screen.getPosition());
    window.setVisible(true);
    ASSERT_TRUE(rv::test::pumpUntil([&window] { return window.isShowing(); }));
    rv::test::pumpMessages();
    EXPECT_TRUE(screen.contains(window.getBounds())) << window.getBounds().toString() << " on " << screen.toString();
    during(window, *editor);
    window.removeFromDesktop();
}

// The user's size, stored at 1,800 x 1,100, meets a screen of 1,600 x 1,000:
// the window fits that screen, but the size it takes there is the screen's,
// not the user's. Fault guarded: the fitted size was stored as the user's own,
// so the large screen opened small from then on. A size the user makes by
// resizing on the small screen is theirs and is stored.
TEST(StandaloneWindow, ASmallerScreenLeavesTheStoredSizeAsItWas)
{
    RhyvoProcessor processor;
    auto& settings = *processor.settings;
    settings.setValue("zoom", 1.0);
    settings.setValue("view_width", 1800);
    settings.setValue("view_height", 1100);
    const juce::Rectangle<int> small(0, 0, 1600, 1000), large(0, 0, 2560, 1600);

    const auto stored = [&settings] {
        return std::pair(settings.getIntValue("view_width"), settings.getIntValue("view_height"));
    };

    startOn(processor, small, [&](juce::DocumentWindow&, RhyvoEditor& editor) {
        EXPECT_FLOAT_EQ(editor.zoom, 1.0f) << "the minimum fits at the user's zoom";
        EXPECT_LT(editor.getWidth(), 1800);
        EXPECT_LT(editor.getHeight(), 1100);
        ASSERT_NE(editor.mainView, nullptr);
        EXPECT_EQ(editor.mainView->getWidth(), editor.getWidth()) << "laid out at the size it shows";
        EXPECT_EQ(stored(), std::pair(1800, 1100));
        // The same zoom chosen again from the View menu: fitted again, not stored.
        editor.applyZoom(1.0f);
        rv::test::pumpMessages();
        EXPECT_EQ(stored(), std::pair(1800, 1100));
    });
    EXPECT_DOUBLE_EQ(settings.getDoubleValue("zoom"), 1.0);

    startOn(processor, large, [&](juce::DocumentWindow&, RhyvoEditor& editor) {
        EXPECT_FLOAT_EQ(editor.zoom, 1.0f);
        EXPECT_EQ(editor.getWidth(), 1800);
        EXPECT_EQ(editor.getHeight(), 1100);
        ASSERT_NE(editor.mainView, nullptr);
        EXPECT_EQ(editor.mainView->getBounds().toString(), "0 0 1800 1100");
    });
    EXPECT_EQ(stored(), std::pair(1800, 1100));

    // The user makes the window smaller on the small screen: that size is theirs.
    startOn(processor, small, [&](juce::DocumentWindow& window, RhyvoEditor& editor) {
        window.setSize(window.getWidth() - editor.getWidth() + 1500, window.getHeight() - editor.getHeight() + 900);
        rv::test::pumpMessages();
        EXPECT_EQ(editor.getWidth(), 1500);
        EXPECT_EQ(stored(), std::pair(1500, 900));
    });
    startOn(processor, large, [&](juce::DocumentWindow&, RhyvoEditor& editor) {
        EXPECT_EQ(editor.getWidth(), 1500);
        EXPECT_EQ(editor.getHeight(), 900);
    });
}

// Past a screen that forced a smaller step, the next start on a screen that
// holds the user's zoom and size opens at both.
TEST(StandaloneWindow, TheUsersZoomAndSizeComeBackOnAScreenThatHoldsThem)
{
    RhyvoProcessor processor;
    auto& settings = *processor.settings;
    settings.setValue("zoom", 1.5);
    settings.setValue("view_width", 1600);
    settings.setValue("view_height", 950);
    // A screen too small for 1.5, then one that holds it.
    for (const auto& [screen, holds] : {std::pair{juce::Rectangle<int>(0, 0, 1600, 1000), false},
                                        std::pair{juce::Rectangle<int>(0, 0, 3840, 2160), true}})
    {
        SCOPED_TRACE(screen.toString());
        startOn(processor, screen, [holds = holds](juce::DocumentWindow&, RhyvoEditor& editor) {
            if (holds)
            {
                EXPECT_FLOAT_EQ(editor.zoom, 1.5f);
                EXPECT_EQ(editor.getWidth(), 2400);
                EXPECT_EQ(editor.getHeight(), 1425);
            }
            else
            {
                EXPECT_LT(editor.zoom, 1.5f);
            }
        });
        EXPECT_DOUBLE_EQ(settings.getDoubleValue("zoom"), 1.5);
        EXPECT_EQ(settings.getIntValue("view_width"), 1600);
        EXPECT_EQ(settings.getIntValue("view_height"), 950);
    }
}

} // namespace
