// The standalone program's window around the editor, which JUCE builds and
// the look draws: its title bar and Options button follow the theme and the
// language.
#include "support/EditorFixture.h"
#include "text/Translation.h"

namespace rv::test {
namespace {

// A stand-in for the standalone program's window: a title bar, and JUCE's
// Options button, which JUCE names after its English text.
class StandaloneLikeWindow : public juce::DocumentWindow
{
public:
    StandaloneLikeWindow()
        : juce::DocumentWindow("Tembrio", juce::Colours::darkslategrey, juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(false);
        Component::addAndMakeVisible(options);
        options.setBounds(8, 4, 80, 18);
    }

    juce::TextButton options{"Options"};
};

class WindowFrame : public EditorTest
{
protected:
    void TearDown() override
    {
        window.clearContentComponent();
        setLanguage(processor.library, "en");
        EditorTest::TearDown();
    }

    StandaloneLikeWindow window;
};

// Guards: the frame takes the theme in force when the editor goes into it,
// and the new one after a live switch; the Options button speaks the language.
TEST_F(WindowFrame, FollowsTheThemeAndTheLanguage)
{
    setLanguage(processor.library, "de");
    settings().setValue("theme", "hardware");
    auto& editor = open();
    window.setContentNonOwned(&editor, true);
    EXPECT_EQ(window.options.getButtonText(), "Optionen");
    EXPECT_EQ(window.getBackgroundColour(), ui::themeColour("window"));
    auto image = snapshot(window);
    const int titleY = window.getTitleBarHeight() / 2;
    EXPECT_TRUE(sameColour(pixelAt(image, window.getWidth() - 60, titleY), ui::themeColour("panel")))
        << hex(pixelAt(image, window.getWidth() - 60, titleY));

    view().applyTheme("night");
    pumpMessages(); // the rebuild the theme menu posts
    image = snapshot(window);
    EXPECT_TRUE(sameColour(pixelAt(image, window.getWidth() - 60, titleY), ui::themeColour("panel")))
        << hex(pixelAt(image, window.getWidth() - 60, titleY));
    EXPECT_EQ(window.getBackgroundColour(), ui::themeColour("window"));
}

} // namespace
} // namespace rv::test
