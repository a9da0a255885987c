// The editor's tooltips, driven by the mouse events alone. Faults guarded: a
// tip that no longer shows after the delay, or shows before it; a tip that
// lingers over a component without one, after a click or once the mouse left;
// and a timer that keeps running while the mouse rests (JUCE's own tooltip
// window asks for the mouse position eighteen times a second for as long as
// it exists, waking a host's message thread all the while).
#include "support/UiTestSupport.h"
#include "ui/shell/Tooltips.h"

#include <gtest/gtest.h>

namespace {

struct TipsOver : juce::Component
{
    juce::TextButton first{"first"}, second{"second"};
    juce::Label plain;
    rv::ui::Tooltips tips{*this, 60};

    TipsOver()
    {
        setSize(600, 400);
        first.setTooltip("The first tip");
        second.setTooltip("The second tip");
        first.setBounds(10, 10, 100, 30);
        second.setBounds(120, 10, 100, 30);
        plain.setBounds(230, 10, 100, 30);
        for (auto* c : std::initializer_list<juce::Component*>{&first, &second, &plain})
            addAndMakeVisible(c);
    }

    // A move of the mouse over a child, as the listener hears it.
    void moveOver(juce::Component& child, juce::Point<float> at = {20.0f, 15.0f})
    {
        tips.mouseMove(rv::test::mouseEvent(child, at));
    }

    bool tipShows()
    {
        return rv::test::pumpUntil([this] { return tips.isVisible(); }, 2000);
    }
};

TEST(Tooltips, ATipShowsOnceTheMouseRestedAndThenNothingRuns)
{
    TipsOver view;
    EXPECT_FALSE(view.tips.isWaiting());
    view.moveOver(view.first);
    EXPECT_TRUE(view.tips.isWaiting());
    EXPECT_FALSE(view.tips.isVisible()) << "not before the delay";

    ASSERT_TRUE(view.tipShows());
    EXPECT_EQ(view.tips.shownTip(), "The first tip");
    EXPECT_TRUE(view.getLocalBounds().contains(view.tips.getBounds()));
    EXPECT_FALSE(view.tips.isWaiting()) << "a resting mouse runs no timer";

    // The picture is the look's tooltip.
    const auto picture = rv::test::snapshot(view);
    const auto middle = view.tips.getBounds().getCentre();
    EXPECT_NE(rv::test::pixelAt(picture, middle.x, 2), rv::test::pixelAt(picture, middle.x, middle.y));
}

TEST(Tooltips, TheNextTipComesAtOnceAndAPlaceWithoutOneHidesIt)
{
    TipsOver view;
    view.moveOver(view.first);
    ASSERT_TRUE(view.tipShows());

    view.moveOver(view.second);
    EXPECT_EQ(view.tips.shownTip(), "The second tip") << "while a tip shows, the next one at once";
    EXPECT_FALSE(view.tips.isWaiting());

    view.moveOver(view.plain);
    EXPECT_FALSE(view.tips.isVisible());
    EXPECT_FALSE(view.tips.isWaiting());

    view.moveOver(view.first);
    EXPECT_EQ(view.tips.shownTip(), "The first tip") << "just after a tip went, the next one at once";
}

TEST(Tooltips, AClickHidesTheTipUntilTheMouseMovesOnAndRestsAgain)
{
    TipsOver view;
    view.moveOver(view.first);
    ASSERT_TRUE(view.tipShows());

    view.tips.mouseDown(rv::test::mouseEvent(view.first, {20.0f, 15.0f}));
    EXPECT_FALSE(view.tips.isVisible());
    view.moveOver(view.first); // where it was clicked
    EXPECT_FALSE(view.tips.isWaiting());

    view.moveOver(view.first, {30.0f, 15.0f});
    EXPECT_FALSE(view.tips.isVisible()) << "not at once after a click";
    EXPECT_TRUE(view.tips.isWaiting());
    ASSERT_TRUE(view.tipShows());
    EXPECT_EQ(view.tips.shownTip(), "The first tip");
}

TEST(Tooltips, LeavingHidesTheTipAndStopsTheDelay)
{
    TipsOver view;
    view.moveOver(view.first);
    ASSERT_TRUE(view.tipShows());
    view.tips.mouseExit(rv::test::mouseEvent(view.first, {-5.0f, 15.0f}));
    EXPECT_FALSE(view.tips.isVisible());

    view.moveOver(view.second);
    view.tips.mouseExit(rv::test::mouseEvent(view.second, {-5.0f, 15.0f}));
    EXPECT_FALSE(view.tips.isWaiting());
    rv::test::pumpMessages();
    EXPECT_FALSE(view.tips.isVisible());
}

} // namespace
