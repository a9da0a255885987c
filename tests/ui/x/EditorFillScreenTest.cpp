// Fill-screen mode of the editor on a real display, reached as the View menu
// and its key reach it (the main view's callbacks). In the standalone window
// it is the window's full-screen mode; inside a host the editor grows to the
// screen's usable area and, where the host's window cannot be found (always
// on Linux), only the editor changes: the host's window is never moved.
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rv::test {
namespace {

// A host's window around an editor: a plain window (not one of JUCE's
// resizable windows) that follows its editor's size, as hosts do when a
// plug-in asks for another size.
struct HostWindow : juce::Component
{
    explicit HostWindow(juce::Component& editor)
    {
        addAndMakeVisible(editor);
        setBounds(40, 30, editor.getWidth(), editor.getHeight());
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }

    ~HostWindow() override
    {
        deleteAllChildren();
        removeFromDesktop();
    }

    void childBoundsChanged(juce::Component* child) override { setSize(child->getWidth(), child->getHeight()); }
};

// The standalone program's window: JUCE's resizable window with the editor
// as its content.
struct StandaloneWindow : juce::DocumentWindow
{
    explicit StandaloneWindow(juce::Component& editor)
        : juce::DocumentWindow("Tembrio", juce::Colours::black, juce::DocumentWindow::allButtons, false)
    {
        setResizable(true, false);
        setContentNonOwned(&editor, true);
        setTopLeftPosition(40, 30);
        addToDesktop();
        setVisible(true);
    }

    ~StandaloneWindow() override
    {
        clearContentComponent();
        removeFromDesktop();
    }
};

class FillScreenTest : public EditorTest
{
protected:
    void TearDown() override
    {
        host.reset();
        standalone.reset();
        EditorTest::TearDown();
    }

    static bool shown(juce::Component& window)
    {
        return pumpUntil([&window] { return window.isShowing() && window.getPeer() != nullptr; });
    }

    // The usable area of the display the window is on, in logical pixels.
    static juce::Rectangle<int> userArea(const juce::Component& window)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(window.getScreenBounds());
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    }

    void storeZoom(double zoom)
    {
        settings().setValue("zoom", zoom);
        settings().setValue("view_width", RhyvoEditor::defaultWidth);
        settings().setValue("view_height", RhyvoEditor::defaultHeight);
    }

    std::unique_ptr<HostWindow> host;
    std::unique_ptr<StandaloneWindow> standalone;
};

// Inside a host: the editor takes the whole usable area (never less than its
// minimum at the zoom), keeps its place, stores no size while it fills the
// screen, and goes back to the size it had; the host's window is not moved.
TEST_F(FillScreenTest, InAHostTheEditorGrowsToTheUsableAreaAndBack)
{
    for (const double zoom : {0.6, 1.0, 2.0})
    {
        SCOPED_TRACE(zoom);
        host.reset();
        storeZoom(zoom);
        auto& window = open();
        // The host owns the editor from here, as a host's window does.
        host = std::make_unique<HostWindow>(*editor.release());
        ASSERT_TRUE(shown(*host));
        const auto before = window.getBounds();
        const auto hostAt = host->getScreenPosition();
        const auto area = userArea(window);
        ASSERT_FALSE(area.isEmpty());

        window.mainView->onToggleFillScreen();
        EXPECT_TRUE(window.mainView->isFillScreen());
        EXPECT_TRUE(window.fillScreen);
        EXPECT_EQ(window.savedHostWindow, nullptr) << "an X11 host's window is never looked for";
        const int least = juce::roundToInt(RhyvoEditor::minimumWidth * zoom);
        const int lowest = juce::roundToInt(RhyvoEditor::minimumHeight * zoom);
        EXPECT_EQ(window.getWidth(), std::max(least, area.getWidth()));
        EXPECT_EQ(window.getHeight(), std::max(lowest, area.getHeight()));
        EXPECT_EQ(window.getPosition(), before.getPosition());
        EXPECT_EQ(host->getLocalBounds(), window.getLocalBounds()) << "the host follows the editor";
        EXPECT_EQ(window.mainView->getWidth(),
                  std::max(RhyvoEditor::minimumWidth, juce::roundToInt(window.getWidth() / zoom)));
        EXPECT_EQ(settings().getIntValue("view_width"), RhyvoEditor::defaultWidth) << "no size stored meanwhile";
        EXPECT_EQ(settings().getIntValue("view_height"), RhyvoEditor::defaultHeight);

        window.mainView->onToggleFillScreen();
        EXPECT_FALSE(window.mainView->isFillScreen());
        EXPECT_EQ(window.getBounds(), before);
        EXPECT_EQ(window.mainView->getBounds(),
                  juce::Rectangle<int>(0, 0, RhyvoEditor::defaultWidth, RhyvoEditor::defaultHeight));
        // Past the delay at which a host window found elsewhere is put back.
        juce::Thread::sleep(RhyvoEditor::fillScreenMoveDelayMs + 50);
        pumpMessages();
        EXPECT_EQ(host->getScreenPosition(), hostAt) << "the host's window stays where the host put it";
    }
}

// The fill-screen flag dies with the editor: closed while filling the
// screen, the next editor opens with the size from before.
TEST_F(FillScreenTest, AnEditorClosedWhileFillingTheScreenReopensAtItsSizeFromBefore)
{
    storeZoom(1.0);
    settings().setValue("view_width", 1600);
    auto& window = open();
    host = std::make_unique<HostWindow>(*editor.release());
    ASSERT_TRUE(shown(*host));
    window.mainView->onToggleFillScreen();
    ASSERT_TRUE(window.fillScreen);
    host.reset();

    auto& again = open();
    EXPECT_FALSE(again.fillScreen);
    EXPECT_FALSE(again.mainView->isFillScreen());
    EXPECT_EQ(again.getWidth(), 1600);
    EXPECT_EQ(again.getHeight(), RhyvoEditor::defaultHeight);
}

// In the standalone program: the window's own full-screen mode, covering the
// usable area, with the size reached there stored like any other; switched
// off, the window is back where and as large as it was.
TEST_F(FillScreenTest, InTheStandaloneWindowItIsTheWindowsFullScreenMode)
{
    storeZoom(0.6);
    auto& window = open();
    standalone = std::make_unique<StandaloneWindow>(window);
    ASSERT_TRUE(shown(*standalone));
    const auto before = standalone->getBounds();
    const auto area = userArea(window);
    ASSERT_FALSE(area.isEmpty());

    window.mainView->onToggleFillScreen();
    ASSERT_TRUE(pumpUntil([&] { return standalone->getBounds() == area; }))
        << standalone->getBounds().toString() << " on " << area.toString();
    EXPECT_TRUE(window.mainView->isFillScreen());
    EXPECT_TRUE(standalone->isFullScreen());
    EXPECT_FALSE(window.fillScreen) << "the editor's own mode is for hosts only";
    const auto content = standalone->getLocalArea(&window, window.getLocalBounds());
    EXPECT_EQ(content, standalone->getContentComponentBorder().subtractedFrom(standalone->getLocalBounds()));
    const int logicalWidth = std::max(RhyvoEditor::minimumWidth, juce::roundToInt(window.getWidth() / 0.6f));
    const int logicalHeight = std::max(RhyvoEditor::minimumHeight, juce::roundToInt(window.getHeight() / 0.6f));
    EXPECT_EQ(window.mainView->getBounds(), juce::Rectangle<int>(0, 0, logicalWidth, logicalHeight));
    EXPECT_EQ(settings().getIntValue("view_width"), logicalWidth) << "stored like any other size";
    EXPECT_EQ(settings().getIntValue("view_height"), logicalHeight);

    window.mainView->onToggleFillScreen();
    ASSERT_TRUE(pumpUntil([&] { return standalone->getBounds() == before; }))
        << standalone->getBounds().toString() << " instead of " << before.toString();
    EXPECT_FALSE(window.mainView->isFillScreen());
    EXPECT_FALSE(standalone->isFullScreen());
    EXPECT_EQ(window.getLocalBounds(), juce::Rectangle<int>(900, 540));
}

} // namespace
} // namespace rv::test
