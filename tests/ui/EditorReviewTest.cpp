// Pictures of the whole editor for a person to look at: every theme at the
// default and the smallest size, and with the About panel and the note-map
// window open. The probes check what a picture must show in any case.
#include "support/EditorFixture.h"

#include "ui/shell/AboutPanel.h"
#include "ui/shell/Theme.h"
#include "ui/views/NoteMapPanel.h"

namespace rv::test {
namespace {

// Adds one helper to the editor fixture so that each picture starts from a chosen theme and window
// size.
class EditorReview : public EditorTest
{
protected:
    // Writes the settings the editor reads, then opens it. "theme_default" is set first because
    // settings without it are reset to "console" once, which would replace the requested theme.
    RhyvoEditor& openIn(const std::string& theme, int width, int height)
    {
        settings().setValue("theme_default", "console");
        settings().setValue("theme", juce::String(theme));
        settings().setValue("view_width", width);
        settings().setValue("view_height", height);
        return open();
    }
};

TEST_F(EditorReview, EveryThemeAtBothSizes)
{
    // Every theme in the library at 1500 x 900 and at 1400 x 820, the smallest size a window is
    // held to at zoom 1.
    for (const auto& theme : ui::listThemes(processor.library))
        for (const auto& [w, h] : {std::pair{1500, 900}, std::pair{1400, 820}})
        {
            SCOPED_TRACE(theme + " " + std::to_string(w));
            auto& window = openIn(theme, w, h);
            ASSERT_EQ(ui::currentTheme().name, theme);
            const auto image = snapshot(window);
            // A point 4 pixels from the left and 100 above the bottom must show the bare window
            // colour at either height; the other two probes sit inside the knob panel's lower-left
            // corner and at the output bar's left edge.
            EXPECT_TRUE(sameColour(pixelAt(image, 4, h - 100), ui::themeColour("window")));
            EXPECT_TRUE(sameColour(pixelAt(image, view().knobPanel.getX() + 4, view().knobPanel.getBottom() - 4),
                                   ui::themeColour("panel")));
            EXPECT_TRUE(sameColour(pixelAt(image, view().outBar.getX() + 6, view().outBar.getCentreY()),
                                   ui::themeColour("panel")));
            // For example "editor_night_1400x820".
            writeReviewPng(image, "editor_" + theme + "_" + std::to_string(w) + "x" + std::to_string(h));
        }
}

TEST_F(EditorReview, AboutPanelAndNoteMapWindow)
{
    for (const auto* theme : {"console", "studio", "night", "hardware"})
    {
        SCOPED_TRACE(theme);
        auto& window = openIn(theme, 1500, 900);
        window.showAbout();
        auto image = snapshot(window);
        const auto card = window.about->card;
        // The card is centred in the 1500 x 900 window: (1500 - 620) / 2 = 440 and (900 - 336) / 2
        // = 282.
        EXPECT_EQ(card, juce::Rectangle<int>(440, 282, 620, 336));
        EXPECT_TRUE(sameColour(pixelAt(image, card.getX() + 14, card.getCentreY()), ui::themeColour("panel")));
        writeReviewPng(image, std::string("editor_about_") + theme);
        // Dropping the About panel keeps it out of the note-map picture that follows.
        window.about.reset();

        view().openNoteMap();
        image = snapshot(window);
        writeReviewPng(image, std::string("editor_notemap_") + theme);
    }
}

TEST_F(EditorReview, ZoomedEditorDrawsTheWholeViewScaled)
{
    settings().setValue("zoom", 0.75);
    auto& window = openIn("console", 1500, 900);
    // 1500 x 0.75 = 1125.
    EXPECT_EQ(window.getWidth(), 1125);
    const auto image = snapshot(window);
    // The output bar's bounds are in the view's logical coordinates, so the probe point is scaled
    // by 0.75 to find it in the picture.
    const auto outBar = view().outBar.toFloat();
    EXPECT_TRUE(sameColour(pixelAt(image, juce::roundToInt((outBar.getX() + 6) * 0.75f),
                                   juce::roundToInt(outBar.getCentreY() * 0.75f)),
                           ui::themeColour("panel")));
    writeReviewPng(image, "editor_console_zoom75");
}

} // namespace
} // namespace rv::test
