// Pictures of the header for review, in every built-in theme at the default
// and the smallest window width: the star and the dice lit, a kept take with
// the song changed since ("-" in the take readout), and "Host has control"
// under the transport.
#include "support/HeaderFixture.h"

#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace {

// The header row with the host indicator under it: below the menu row, above the body.
const juce::Rectangle<int> headerBand(0, 26, 0, 66);

class HeaderReviewTest : public rv::test::HeaderViewTest
{
protected:
    // The state the pictures show, on the view just made (the session
    // carries over from one theme to the next).
    void stage()
    {
        session().setFavoriteStyle(session().styleName, true);
        session().setFixedDraw(true);
        session().takes.clear();
        session().keepTake(false);
        session().setTempo(session().song.bpm == 97.5 ? 98.0 : 97.5);
        auto& e = engine();
        e.followHost = true;
        e.hostPlaying = true;
        e.playState = 2;
        e.playhead = 0.0;
        view->timerCallback();
    }
};

TEST_F(HeaderReviewTest, EveryThemeAtBothWidths)
{
    const auto themes = rv::ui::listThemes(processor.library);
    ASSERT_EQ(themes.size(), 4u);
    for (const int width : {1500, 1400})
    {
        juce::Image sheet(juce::Image::ARGB, width, headerBand.getHeight() * static_cast<int>(themes.size()), true);
        juce::Graphics g(sheet);
        int y = 0;
        for (const auto& id : themes)
        {
            SCOPED_TRACE(id);
            useThemeNamed(id);
            makeView(width, width == 1500 ? 900 : 820);
            stage();
            EXPECT_EQ(view->takeCounter.readout().substring(0, 1), "-");
            EXPECT_TRUE(view->favouriteStar.getToggleState());
            EXPECT_TRUE(view->drawDice.getToggleState());
            EXPECT_TRUE(view->hostLabel.isVisible());
            const auto band = headerBand.withWidth(width);
            g.drawImageAt(rv::test::snapshot(*view).getClippedImage(band), 0, y);
            y += band.getHeight();
        }
        rv::test::writeReviewPng(sheet, "main_view_header_" + std::to_string(width));
    }
}

} // namespace
