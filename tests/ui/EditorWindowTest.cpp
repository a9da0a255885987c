// The editor window over a real processor: size, zoom and theme as the
// settings file holds them (a damaged value must neither crash nor produce an
// absurd window), the main view at the logical size, and the About overlay.
#include "support/EditorFixture.h"

#include "session/PlaybackLog.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Theme.h"

#include <limits>

namespace rv::test {
namespace {

TEST_F(EditorTest, OpensAtTheDefaultSizeWithTheMainViewLaidOut)
{
    auto& window = open();
    EXPECT_TRUE(processor.hasEditor());
    EXPECT_EQ(window.getWidth(), 1500);
    EXPECT_EQ(window.getHeight(), 900);
    EXPECT_EQ(view().getBounds(), juce::Rectangle<int>(0, 0, 1500, 900));
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(&window.getLookAndFeel(), &window.look);
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &window.look);
    EXPECT_NE(processor.session->onChange, nullptr);
    const auto log = tempFolder().getChildFile("playback.log").loadFileAsString();
    EXPECT_TRUE(log.contains("window opened | Undefined")) << log;
}

// Two instances of the plug-in open in one host share the process's default
// look, which their popups and dialogs draw with: whichever editor closes
// first, the other's popups keep the program's look, and once both are
// closed the look from before is back. Fault guarded: closing one editor
// handed JUCE's own look to the menus of the other.
TEST_F(EditorTest, TheDefaultLookStaysOursWhileAnEditorIsOpen)
{
    juce::LookAndFeel& before = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto defaultLook = [] { return &juce::LookAndFeel::getDefaultLookAndFeel(); };
    for (const bool newestClosesFirst : {true, false})
    {
        SCOPED_TRACE(newestClosesFirst ? "the newest closes first" : "the oldest closes first");
        RhyvoProcessor other;
        auto& first = open();
        std::unique_ptr<RhyvoEditor> second(static_cast<RhyvoEditor*>(other.createEditor()));
        EXPECT_EQ(defaultLook(), &second->look);
        const juce::LookAndFeel* staying = newestClosesFirst ? &first.look : &second->look;
        (newestClosesFirst ? second : editor).reset();
        EXPECT_EQ(defaultLook(), staying);
        second.reset();
        editor.reset();
        EXPECT_EQ(defaultLook(), &before);
    }
}

// Zoom as stored: out of range, not a number at all, or absurd sizes.
TEST_F(EditorTest, StoredZoomAndSizeAreHeldToWhatAWindowCanBe)
{
    struct Case
    {
        const char* zoom;
        const char* width;
        const char* height;
        float expectedZoom;
        int expectedWidth;
        int expectedHeight;
    };
    const Case cases[] = {
        {"5", "1500", "900", 2.0f, 3000, 1800},
        {"0.1", "1500", "900", 0.6f, 900, 540},
        {"nan", "1500", "900", 1.0f, 1500, 900},
        {"inf", "1500", "900", 1.0f, 1500, 900},
        {"-inf", "1500", "900", 1.0f, 1500, 900},
        {"1", "800", "300", 1.0f, 1400, 820},
        {"2", "2000000000", "2000000000", 2.0f, 8192, 8192},
        {"1", "2000000000", "-5", 1.0f, 8192, 820},
        {"1.25", "1601", "901", 1.25f, 2001, 1126},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("zoom ") + c.zoom + ", " + c.width + " x " + c.height);
        settings().setValue("zoom", c.zoom);
        settings().setValue("view_width", c.width);
        settings().setValue("view_height", c.height);
        auto& window = open();
        EXPECT_FLOAT_EQ(window.zoom, c.expectedZoom);
        EXPECT_EQ(window.getWidth(), c.expectedWidth);
        EXPECT_EQ(window.getHeight(), c.expectedHeight);
        // The zoom setting is rewritten only when the zoom is changed.
        EXPECT_EQ(settings().getValue("zoom"), c.zoom);
    }
}

TEST_F(EditorTest, AHostWindowSmallerThanTheMinimumLaysTheViewOutAtTheMinimumScaled)
{
    settings().setValue("zoom", 1.5);
    auto& window = open();
    window.setSize(1500, 900);
    EXPECT_EQ(view().getBounds(), juce::Rectangle<int>(0, 0, 1400, 820));
    EXPECT_TRUE(view().getTransform() == juce::AffineTransform::scale(1.5f));
    EXPECT_EQ(settings().getIntValue("view_width"), 1400);
    EXPECT_EQ(settings().getIntValue("view_height"), 820);
}

TEST_F(EditorTest, ResizeLimitsFollowTheZoom)
{
    auto& window = open();
    window.applyZoom(2.0f);
    const auto* limits = window.getConstrainer();
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->getMinimumWidth(), 2800);
    EXPECT_EQ(limits->getMinimumHeight(), 1640);
    EXPECT_EQ(limits->getMaximumWidth(), 8192);
    EXPECT_EQ(limits->getMaximumHeight(), 8192);
    EXPECT_EQ(window.getWidth(), 3000);
    EXPECT_DOUBLE_EQ(settings().getDoubleValue("zoom"), 2.0);

    window.applyZoom(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(window.zoom, 1.0f);
    EXPECT_EQ(window.getWidth(), 1500);
    EXPECT_EQ(view().getWidth(), 1500);
    window.applyZoom(0.1f);
    EXPECT_FLOAT_EQ(window.zoom, 0.6f);
    EXPECT_EQ(window.getWidth(), 900);
}

TEST_F(EditorTest, TheMainViewsCallbacksReachTheEditor)
{
    auto& window = open();
    ASSERT_TRUE(view().onScale && view().getScale && view().onToggleFillScreen && view().isFillScreen
                && view().onUiChanged && view().onAbout);
    view().onScale(1.25f);
    EXPECT_FLOAT_EQ(view().getScale(), 1.25f);
    EXPECT_EQ(window.getWidth(), 1875);
    EXPECT_FALSE(view().isFillScreen());
    view().onAbout();
    EXPECT_NE(window.about, nullptr);
}

// Settings from before "theme_default" existed start on "console" once; then
// the user's choice is kept.
TEST_F(EditorTest, ThemeIsResetOnceThenKept)
{
    settings().setValue("theme", "night");
    open();
    EXPECT_EQ(ui::currentTheme().name, "console");
    EXPECT_EQ(settings().getValue("theme"), "console");
    EXPECT_EQ(settings().getValue("theme_default"), "console");

    settings().setValue("theme", "night");
    open();
    EXPECT_EQ(ui::currentTheme().name, "night");

    settings().setValue("theme_default", "Console");
    open();
    EXPECT_EQ(ui::currentTheme().name, "console");
}

TEST_F(EditorTest, AnUnknownThemeFallsBackToConsoleWithoutRewritingTheSetting)
{
    settings().setValue("theme_default", "console");
    settings().setValue("theme", "nowhere");
    open();
    EXPECT_EQ(ui::currentTheme().name, "console");
    EXPECT_EQ(settings().getValue("theme"), "nowhere");
}

// A user's broken "console" replaces the built-in one in the store: the
// fallback must not throw out of the editor's constructor.
TEST_F(EditorTest, ABrokenUserConsoleThemeFallsBackToTheBuiltInOne)
{
    processor.library.add("themes", "console", "{ broken");
    settings().setValue("theme_default", "console");
    settings().setValue("theme", "console");
    ASSERT_NO_THROW(open());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ui::currentTheme().name, "console");
    EXPECT_FALSE(sameColour(ui::themeColour("window"), juce::Colours::magenta));
}

TEST_F(EditorTest, AboutStaysOnTopWithTheNewColoursAfterARebuild)
{
    auto& window = open();
    window.showAbout();
    ASSERT_NE(window.about, nullptr);
    EXPECT_EQ(window.about->getBounds(), window.getLocalBounds());
    EXPECT_FALSE(window.keyPressed(juce::KeyPress(' ')));

    ui::setCurrentTheme(ui::loadTheme(processor.library, "night"));
    auto uiChanged = view().onUiChanged; // posted as a copy by the view's menus
    uiChanged();
    ASSERT_NE(window.about, nullptr);
    // Above the new view (only the always-on-top resize corner and tooltip window may be higher).
    EXPECT_GT(window.getIndexOfChildComponent(window.about.get()), window.getIndexOfChildComponent(&view()));
    const auto image = snapshot(window);
    const auto card = window.about->card;
    EXPECT_TRUE(sameColour(pixelAt(image, card.getX() + 14, card.getCentreY()), ui::themeColour("panel")));
}

TEST_F(EditorTest, EscapeClosesTheAboutPanelButCtrlEscapeDoesNot)
{
    auto& window = open();
    window.showAbout();
    EXPECT_FALSE(pressKey(*window.about, juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier));
    pumpMessages();
    ASSERT_NE(window.about, nullptr);
    EXPECT_TRUE(pressKey(*window.about, juce::KeyPress::escapeKey));
    // Closed on the next message, never inside the panel's own handler.
    EXPECT_NE(window.about, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return window.about == nullptr; }));
}

TEST_F(EditorTest, CallsArrivingAfterTheEditorIsGoneDoNothing)
{
    open();
    auto uiChanged = view().onUiChanged;
    editor->showAbout();
    editor->about->closeButton.triggerClick();
    editor.reset();
    uiChanged();
    pumpMessages();
    SUCCEED();
}

TEST_F(EditorTest, FillScreenInAHostWithoutAHostWindowOnlyGrowsTheEditor)
{
    auto& window = open();
    window.toggleFillScreen();
    if (!window.fillScreen)
        GTEST_SKIP() << "no display for the editor's bounds";
    EXPECT_TRUE(view().isFillScreen());
    EXPECT_EQ(window.savedHostWindow, nullptr);
    window.toggleFillScreen();
    EXPECT_FALSE(window.fillScreen);
    EXPECT_EQ(window.getWidth(), 1500);
    EXPECT_EQ(window.getHeight(), 900);
}

} // namespace
} // namespace rv::test
