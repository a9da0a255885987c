/*
 * Draws single popup-menu items, menu and bar backgrounds, tab buttons, scroll bars and tooltips
 * through the test look onto transparent images, then checks chosen pixels against theme colours,
 * so each assertion pins one geometric rule of the look. Each test builds its own image or JUCE
 * component, calls one drawing or measuring method of the look, and samples pixels where a part
 * must or must not appear; an alpha of zero means nothing was drawn there. The tests share only
 * the look from testLook() and the colours read through themeColour.
 */
#include "support/UiTestSupport.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using rv::test::hex;
using rv::test::pixelAt;
using rv::ui::themeColour;

class LookMenus : public rv::test::ThemedTest
{
protected:
    // Reference to the look under test, bound per fixture instance; every test below draws or
    // measures through it.
    rv::ui::Look& look = rv::test::testLook();
};

// Flags in the order drawPopupMenuItem takes them; the defaults describe an enabled plain item,
// which is what passing {} gives in SeparatorIsOneBorderLine.
struct ItemState
{
    bool active = true;
    bool highlighted = false;
    bool ticked = false;
    bool submenu = false;
};

// One popup item of 220 x 24 drawn by the look onto a clear image.
juce::Image drawItem(rv::ui::Look& look, const ItemState& s, const juce::String& text = "x",
                     const juce::String& shortcut = {}, bool separator = false)
{
    juce::Image image(juce::Image::ARGB, 220, 24, true);
    juce::Graphics g(image);
    // The area passed is the whole image and the look insets the item itself, to (4, 1, 212, 22)
    // as the icon test notes, which is why x 2 is expected clear; both icon pointers are null, so
    // no icon is drawn.
    look.drawPopupMenuItem(g, {0, 0, 220, 24}, separator, s.active, s.highlighted, s.ticked, s.submenu, text, shortcut,
                           nullptr, nullptr);
    return image;
}

// Scans the columns from x0 up to but not including x1 over the full height and returns at the
// first pixel with alpha above 100, so faint anti-aliased fringes do not count; an empty or
// reversed range gives false.
bool inkBetween(const juce::Image& image, int x0, int x1)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = x0; x < x1; ++x)
            if (image.getPixelAt(x, y).getAlpha() > 100)
                return true;
    return false;
}

TEST_F(LookMenus, PopupItemsHighlightTickAndShowSubmenus)
{
    // A colour at the dot or arrow point while no tick or submenu is set is only the highlight
    // fill showing through, e.g. case 1 expects accent at all three points though only highlighted
    // is set; a tick on a highlight turns on_accent, and a submenu arrow is text, on_accent when
    // highlighted, muted when inactive.
    const struct
    {
        ItemState state;
        const char* background; // at (150, 12), nullptr: clear
        const char* dot;        // at the tick (14, 12), nullptr: clear
        const char* arrow;      // inside the arrow (r.right - 11, 12), nullptr: clear
    } cases[] = {
        {{true, false, false, false}, nullptr, nullptr, nullptr},
        {{true, true, false, false}, "accent", "accent", "accent"},
        {{false, true, false, false}, nullptr, nullptr, nullptr}, // inactive: never highlighted
        {{true, false, true, false}, nullptr, "accent", nullptr},
        {{true, true, true, false}, "accent", "on_accent", "accent"},
        {{true, false, false, true}, nullptr, nullptr, "text"},
        {{true, true, false, true}, "accent", "accent", "on_accent"},
        {{false, false, false, true}, nullptr, nullptr, "muted"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        // Empty text, so no label ink can land on any sampled point.
        const auto image = drawItem(look, c.state, "");
        const auto expectAt = [&](int x, int y, const char* colour, const char* what) {
            const auto pixel = pixelAt(image, x, y);
            if (colour == nullptr)
                EXPECT_EQ(pixel.getAlpha(), 0) << i << ' ' << what << ' ' << hex(pixel);
            else
                EXPECT_TRUE(rv::test::sameColour(pixel, themeColour(colour))) << i << ' ' << what << ' ' << hex(pixel);
        };
        expectAt(150, 12, c.background, "background");
        expectAt(14, 12, c.dot, "dot");
        // 4 + 212 - 11 = 205: eleven pixels in from the item's right edge at 216, inside the
        // submenu arrow.
        expectAt(4 + 212 - 11, 12, c.arrow, "arrow");
        EXPECT_EQ(pixelAt(image, 2, 12).getAlpha(), 0) << i; // the 4 px margin stays clear
    }
}

TEST_F(LookMenus, IconsSitBeforeTheTextFadedWhenInactive)
{
    juce::DrawableRectangle icon;
    icon.setRectangle(juce::Rectangle<float>(0.0f, 0.0f, 32.0f, 16.0f));
    icon.setFill(juce::Colours::red);
    for (const bool active : {true, false})
    {
        juce::Image image(juce::Image::ARGB, 220, 24, true);
        juce::Graphics g(image);
        look.drawPopupMenuItem(g, {0, 0, 220, 24}, false, active, false, false, false, rv::test::blockText(), {}, &icon,
                               nullptr);
        // Item r = (4, 1, 212, 22): the icon keeps its 32 x 16 (at most 18 high) from x 24.
        const auto iconPixel = pixelAt(image, 40, 12);
        EXPECT_EQ(iconPixel.getRed(), 255);
        // Inactive icons are drawn at about 40 % opacity: 0.4 x 255 = 102, with 2 of slack for
        // rounding.
        EXPECT_NEAR(iconPixel.getAlpha(), active ? 255 : 102, 2);
        // x 22 lies just before the icon's start at 24.
        EXPECT_EQ(pixelAt(image, 22, 12).getAlpha(), 0);
        // The text starts after the icon and a gap of 8.
        EXPECT_EQ(pixelAt(image, 60, 12).getAlpha(), 0);
        // The text starts at 24 + 32 + 8 = 64, so x 60 above falls in the gap and x 70 on the
        // drawn text, which turns muted for an inactive item.
        EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 70, 12), themeColour(active ? "text" : "muted")))
            << hex(pixelAt(image, 70, 12));
    }
}

TEST_F(LookMenus, SeparatorIsOneBorderLine)
{
    const auto image = drawItem(look, {}, {}, {}, true);
    // The line is one pixel high at the vertical middle, y 12 of 24, with rows 11 and 13 clear; x
    // 7 and x 212 are clear too, so the line stops short of both item ends.
    EXPECT_EQ(hex(pixelAt(image, 100, 12)), hex(themeColour("border")));
    EXPECT_EQ(pixelAt(image, 100, 11).getAlpha(), 0);
    EXPECT_EQ(pixelAt(image, 100, 13).getAlpha(), 0);
    EXPECT_EQ(pixelAt(image, 7, 12).getAlpha(), 0);
    EXPECT_EQ(pixelAt(image, 212, 12).getAlpha(), 0);
}

TEST_F(LookMenus, TextAfterATabIsTheShortcut)
{
    // The text is split at the first tab only, as the A, tab, B, tab, C case shows, and only when
    // no shortcut is given; a given shortcut wins and the label keeps its tab.
    const auto split = rv::ui::splitMenuItemText("Undo\tCtrl+Z", {});
    EXPECT_EQ(split.label, "Undo");
    EXPECT_EQ(split.shortcut, "Ctrl+Z");
    const auto own = rv::ui::splitMenuItemText("Undo\tCtrl+Z", "F1");
    EXPECT_EQ(own.label, "Undo\tCtrl+Z");
    EXPECT_EQ(own.shortcut, "F1");
    EXPECT_EQ(rv::ui::splitMenuItemText("A\tB\tC", {}).shortcut, "B\tC");

    // Drawn: the label at the left, the shortcut against the right edge.
    const auto image = drawItem(look, {}, "Undo\tCtrl+Z");
    const auto font = look.getPopupMenuFont();
    // Both ends use the ceiling of the float width so a fractional glyph edge still counts; the
    // label starts at x 24 and the shortcut ends 8 px inside the item's right edge, at 208.
    const int labelEnd = 24 + static_cast<int>(std::ceil(font.getStringWidthFloat("Undo")));
    const int shortcutStart = 4 + 212 - 8 - static_cast<int>(std::ceil(font.getStringWidthFloat("Ctrl+Z")));
    EXPECT_TRUE(inkBetween(image, 24, labelEnd));
    // Two pixels of slack on each side keep anti-aliased glyph edges out of the gap that must stay
    // empty.
    EXPECT_FALSE(inkBetween(image, labelEnd + 2, shortcutStart - 2));
    EXPECT_TRUE(inkBetween(image, shortcutStart, 4 + 212 - 8));

    // Measured: label, a gap, shortcut.
    int plainWidth = 0, plainHeight = 0, width = 0, height = 0;
    // The ideal width is the label width plus 2 x 24, e.g. a label 30 px wide gives 78; a shortcut
    // adds another 24 of gap plus its ceiled width, and the height stays the 24 passed in.
    look.getIdealPopupMenuItemSize("Undo", false, 24, plainWidth, plainHeight);
    look.getIdealPopupMenuItemSize("Undo\tCtrl+Z", false, 24, width, height);
    EXPECT_EQ(plainWidth, font.getStringWidth("Undo") + 2 * 24);
    EXPECT_EQ(height, 24);
    EXPECT_EQ(width, plainWidth + 24 + static_cast<int>(std::ceil(font.getStringWidthFloat("Ctrl+Z"))));
}

TEST_F(LookMenus, MenuBackgroundsAndBarItems)
{
    juce::Image popup(juce::Image::ARGB, 100, 60, true);
    {
        // The Graphics lives in its own block so the context is gone before the pixels are read.
        juce::Graphics g(popup);
        look.drawPopupMenuBackground(g, 100, 60);
    }
    // Panel fill inside, with the border colour on the left edge and on the bottom-right corner
    // pixel.
    EXPECT_EQ(hex(pixelAt(popup, 50, 30)), hex(themeColour("panel")));
    EXPECT_EQ(hex(pixelAt(popup, 0, 30)), hex(themeColour("border")));
    EXPECT_EQ(hex(pixelAt(popup, 99, 59)), hex(themeColour("border")));

    juce::MenuBarComponent bar;
    for (const bool over : {false, true})
    {
        juce::Image image(juce::Image::ARGB, 60, 24, true);
        juce::Graphics g(image);
        // Background then item go into the same image; over is passed as both mouse-over-item and
        // mouse-over-bar and the text is empty, so only fills show: row 3 is raised under the
        // mouse and window otherwise, while row 1 stays window in both.
        look.drawMenuBarBackground(g, 60, 24, over, bar);
        look.drawMenuBarItem(g, 60, 24, 0, "", over, false, over, bar);
        EXPECT_EQ(hex(pixelAt(image, 30, 3)), hex(themeColour(over ? "raised" : "window")));
        EXPECT_EQ(hex(pixelAt(image, 30, 1)), hex(themeColour("window")));
    }
}

TEST_F(LookMenus, TabsShowTheFrontOneFilled)
{
    juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
    bar.addTab("Song", juce::Colours::black, -1);
    bar.addTab("Structure", juce::Colours::black, -1);
    bar.setBounds(0, 0, 400, 40);
    bar.setCurrentTabIndex(0, false);
    auto* front = bar.getTabButton(0);
    auto* other = bar.getTabButton(1);
    // Both tests below rely on the bar having given the front tab 150 px.
    ASSERT_EQ(front->getWidth(), 150);

    const auto boldWidth = [&](const juce::String& text) {
        return static_cast<int>(
            std::ceil(rv::ui::currentTheme().uiFont(15.0f, juce::Font::bold).getStringWidthFloat(text)));
    };
    // With a bold 15-point title width of, say, 40, the front tab expects max(150, 88) = 150,
    // while the long title expects exactly its width plus 48.
    EXPECT_EQ(look.getTabButtonBestWidth(*front, 40), std::max(150, boldWidth("Song") + 48));
    other->setButtonText("A much longer tab title here");
    EXPECT_EQ(look.getTabButtonBestWidth(*other, 40), boldWidth("A much longer tab title here") + 48);
    // The title is set back so the snapshot shows the bar as first built.
    other->setButtonText("Structure");

    const auto image = rv::test::snapshot(bar);
    // Front tab: filled "text", the accent bar along its bottom (y 35..37, x 12..w'-8).
    EXPECT_EQ(hex(pixelAt(image, 8, 8)), hex(themeColour("text")));
    EXPECT_EQ(hex(pixelAt(image, 20, 36)), hex(themeColour("accent")));
    // x 8 is left of the accent bar's start at 12, so the front fill shows there.
    EXPECT_EQ(hex(pixelAt(image, 8, 36)), hex(themeColour("text")));
    EXPECT_EQ(pixelAt(image, 0, 20).getAlpha(), 0); // 2 px around each tab stay clear
    // The other tab: "raised" with a "border" outline.
    const int x = other->getX();
    EXPECT_EQ(hex(pixelAt(image, x + 8, 8)), hex(themeColour("raised")));
    // x + 2 is the other tab's first column after its 2 px clear margin, where its outline lies.
    EXPECT_TRUE(rv::test::sameColour(pixelAt(image, x + 2, 20), themeColour("border")))
        << hex(pixelAt(image, x + 2, 20));
}

TEST_F(LookMenus, ScrollBarsDrawOnlyTheThumb)
{
    juce::ScrollBar bar(true);
    // The images below are made 10 px across to match this width.
    EXPECT_EQ(look.getDefaultScrollbarWidth(), 10);
    for (const bool over : {false, true})
    {
        juce::Image image(juce::Image::ARGB, 10, 200, true);
        juce::Graphics g(image);
        // The thumb starts at 40 with size 60, covering y 40 to 99: y 70 is inside, while y 20 and
        // y 120 lie outside and must stay clear; hovering switches the thumb from border to muted.
        look.drawScrollbar(g, bar, 0, 0, 10, 200, true, 40, 60, over, false);
        EXPECT_EQ(hex(pixelAt(image, 5, 70)), hex(themeColour(over ? "muted" : "border")));
        EXPECT_EQ(pixelAt(image, 5, 20).getAlpha(), 0); // no track
        EXPECT_EQ(pixelAt(image, 1, 70).getAlpha(), 0); // 2 px inset
        EXPECT_EQ(pixelAt(image, 5, 120).getAlpha(), 0);
    }
    juce::Image image(juce::Image::ARGB, 200, 10, true);
    juce::Graphics g(image);
    // Horizontal bar: the thumb runs from x 100 to 149, so x 125 is inside while x 90 and the
    // inset row y 1 stay clear.
    look.drawScrollbar(g, bar, 0, 0, 200, 10, false, 100, 50, false, false);
    EXPECT_EQ(hex(pixelAt(image, 125, 5)), hex(themeColour("border")));
    EXPECT_EQ(pixelAt(image, 125, 1).getAlpha(), 0);
    EXPECT_EQ(pixelAt(image, 90, 5).getAlpha(), 0);
}

TEST_F(LookMenus, TooltipsOpenAwayFromTheNearestEdgesAndStayInside)
{
    const juce::Rectangle<int> parent(100, 50, 800, 600); // centre (500, 350)
    const juce::String text = "Density: how many notes the motif plays";
    // The expected size is the laid-out text plus 16 in width and 12 in height.
    const auto layout = rv::ui::layoutTooltip(text);
    const int w = static_cast<int>(layout.getWidth()) + 16;
    const int h = static_cast<int>(layout.getHeight()) + 12;
    // From the cases: in the left and upper halves of parent the tooltip sits 24 right of and 6
    // below the mouse, in the right and lower halves w + 12 to the left or h + 6 above; the exact
    // centre (500, 350) still counts as left and upper, and one pixel past it flips both.
    const struct
    {
        juce::Point<int> mouse;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {{200, 100}, {224, 106, w, h}},          // top left: right of and below the mouse
        {{880, 100}, {880 - w - 12, 106, w, h}}, // right: to the left
        {{200, 640}, {224, 640 - h - 6, w, h}},  // bottom: above
        {{500, 350}, {524, 356, w, h}},          // at the centre: not past it
        {{501, 351}, {501 - w - 12, 351 - h - 6, w, h}},
        {{110, 60}, {134, 66, w, h}},
    };
    for (const auto& c : cases)
    {
        const auto bounds = look.getTooltipBounds(text, c.mouse, parent);
        EXPECT_EQ(bounds, c.bounds) << c.mouse.toString();
        EXPECT_TRUE(parent.contains(bounds)) << c.mouse.toString();
    }
    // Pushed back inside where the preferred place would leave the area.
    const juce::Rectangle<int> small(0, 0, 300, 100);
    // Near the edges of a 300 x 100 area the preferred placement may not fit; the bounds must
    // still lie inside and keep the full width, so they are moved, never narrowed.
    for (const auto mouse : {juce::Point<int>(290, 10), juce::Point<int>(10, 95), juce::Point<int>(160, 40)})
    {
        const auto bounds = look.getTooltipBounds(text, mouse, small);
        EXPECT_TRUE(small.contains(bounds)) << mouse.toString() << ' ' << bounds.toString();
        EXPECT_EQ(bounds.getWidth(), w);
    }
    // Long texts wrap at 420 px.
    const auto longLayout = rv::ui::layoutTooltip(juce::String::repeatedString("word ", 200));
    // 200 repeats of a five-character word make 1000 characters, wrapped to at most 420 px and so
    // taking more than five lines.
    EXPECT_LE(longLayout.getWidth(), 420.0f);
    EXPECT_GT(longLayout.getNumLines(), 5);
}

TEST_F(LookMenus, TooltipDrawsPanelBorderAndText)
{
    juce::Image image(juce::Image::ARGB, 200, 40, true);
    {
        juce::Graphics g(image);
        look.drawTooltip(g, rv::test::blockText(), 200, 40);
    }
    // Panel fill away from the text, the border on the left edge and the bottom-right corner, and
    // text ink at (12, 14).
    EXPECT_EQ(hex(pixelAt(image, 190, 30)), hex(themeColour("panel")));
    EXPECT_EQ(hex(pixelAt(image, 0, 20)), hex(themeColour("border")));
    EXPECT_EQ(hex(pixelAt(image, 199, 39)), hex(themeColour("border")));
    EXPECT_TRUE(rv::test::sameColour(pixelAt(image, 12, 14), themeColour("text"))) << hex(pixelAt(image, 12, 14));
}

} // namespace
