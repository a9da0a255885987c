// The note-map window in every built-in theme, for a person to look at:
// <build>/review/notemap-<theme>-<state>.png, at opening, with a lane armed,
// while finding by ear and with the black-key warning.
#include "support/PictureChecks.h"
#include "ui/NoteMapFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace rv::ui {
namespace {

using test::NoteMapTest;

TEST_F(NoteMapTest, OnePicturePerThemeAndState)
{
    // The main view's background behind the dimmed window.
    struct Behind : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(themeColour("window")); }
    };
    const std::pair<const char*, std::function<void()>> states[] = {
        {"open", [] {}},
        {"armed", [this] { press(row("snare").learn); }},
        {"by-ear",
         [this] {
             press(panel->startButton());
             press(answer("kick"));
             press(answer("Skip"));
         }},
        {"black-keys", [this] { press(panel->blackKeysOption()); }},
    };
    for (const auto& theme : listThemes(library))
    {
        test::useTheme(loadTheme(library, theme));
        for (const auto& [state, reach] : states)
        {
            Behind behind;
            behind.setSize(1040, 840);
            open(map("gm"), behind.getWidth(), behind.getHeight());
            behind.addAndMakeVisible(*panel);
            reach();
            test::pumpMessages();
            const auto image = test::snapshot(behind);
            EXPECT_TRUE(test::showsContent(image, panel->getBoundsInParent(), theme + " " + state));
            EXPECT_TRUE(test::groundFromTheme(image, theme + " " + state));
            EXPECT_TRUE(test::writeReviewPng(image, "notemap-" + theme + "-" + state).existsAsFile());
            behind.removeChildComponent(panel.get());
        }
    }
}

} // namespace
} // namespace rv::ui
