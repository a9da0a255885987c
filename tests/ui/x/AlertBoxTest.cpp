// JUCE's alert boxes as the look draws them: in the theme's family and
// colours, with their icon whole inside the box. A box is a window of the
// desktop, hence the display.
#include "support/UiTestSupport.h"

#include <algorithm>

namespace rv::test {
namespace {

class AlertBoxes : public ThemedTest
{
};

// Guards: the title and message in the theme's family (not JUCE's default
// face), and the warning icon drawn whole inside the box, left of the text.
TEST_F(AlertBoxes, DrawnInTheThemeWithTheIconInside)
{
    auto& look = testLook();
    EXPECT_EQ(look.getAlertWindowTitleFont().getTypefacePtr(),
              ui::currentTheme().uiFont(17.0f, juce::Font::bold).getTypefacePtr());
    EXPECT_EQ(look.getAlertWindowMessageFont().getTypefacePtr(), ui::currentTheme().uiFont(14.0f).getTypefacePtr());

    juce::AlertWindow box("Cannot open the file", "This file is not a Tembrio motif",
                          juce::MessageBoxIconType::WarningIcon);
    box.addButton("Close", 0);
    const auto image = snapshot(box);
    const auto accent = ui::themeColour("accent");
    int top = image.getHeight(), left = image.getWidth(), right = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth() / 2; ++x)
            if (sameColour(pixelAt(image, x, y), accent, 6))
            {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(top, image.getHeight()) << "no icon drawn";
    EXPECT_GT(top, 4);
    EXPECT_GT(left, 4);
    EXPECT_LT(right, 80); // the text starts at 80
    EXPECT_TRUE(sameColour(pixelAt(image, image.getWidth() / 2, 2), ui::themeColour("panel")));
    writeReviewPng(image, "alert-box");
}

} // namespace
} // namespace rv::test
