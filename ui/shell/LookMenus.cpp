// The look's menus, tooltips, tabs and scroll bars.
#include "ui/shell/Look.h"

#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {
namespace {

// Between a menu item's label and its shortcut when the item is measured.
constexpr int shortcutGap = 24;
// The widest a menu item's label is measured and drawn: a name from a document
// makes no menu wider than this.
constexpr float widestMenuLabel = 640.0f;
// Wider than any tooltip's text runs, and as many of its lines as are read.
constexpr float tooltipWidth = 420.0f;
// Cuts the tooltip's text before layout to what 30 lines of 420 px at 13 px can show: a glyph
// counts 13 × 0.15 = 1.95 px, so a line holds floor(420 / 1.95) + 2 = 217 characters and the
// tooltip at most 6510.
constexpr int tooltipLines = 30;

} // namespace

// A shortcut given separately wins and the text stays whole; otherwise the first tab splits the
// text, so "Open\tCtrl+O" with no shortcut gives "Open" and "Ctrl+O", and a text without a tab
// gives itself and an empty shortcut.
MenuItemText splitMenuItemText(const juce::String& text, const juce::String& shortcutText)
{
    const int tab = text.indexOfChar('\t');
    if (shortcutText.isNotEmpty() || tab < 0)
        return {text, shortcutText};
    return {text.substring(0, tab), text.substring(tab + 1)};
}

// Popup menus and the menu bar -------------------------------------------------

void Look::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(themeColour("panel"));
    g.setColour(themeColour("border"));
    g.drawRect(0, 0, width, height, 1);
}

juce::Font Look::getPopupMenuFont()
{
    return currentTheme().uiFont(13.0f);
}

void Look::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool separator, bool active,
                             bool highlighted, bool ticked, bool hasSubMenu, const juce::String& text,
                             const juce::String& shortcutText, const juce::Drawable* icon, const juce::Colour*)
{
    // A separator is a 1 px line across the row's middle, 8 px in from each side, in the border
    // colour.
    if (separator)
    {
        g.setColour(themeColour("border"));
        g.fillRect(area.getX() + 8, area.getY() + area.getHeight() / 2, std::max(0, area.getWidth() - 16), 1);
        return;
    }

    // The item sits 4 px in from each side and 1 px from top and bottom; the max(0) keeps a row
    // narrower than 8 px or lower than 2 px from getting a negative size.
    const juce::Rectangle<int> r(area.getX() + 4, area.getY() + 1, std::max(0, area.getWidth() - 8),
                                 std::max(0, area.getHeight() - 2));
    const auto rf = r.toFloat();
    // Only an active item shows its highlight, so a disabled item under the mouse keeps the plain
    // background.
    if (highlighted && active)
        fillRounded(g, rf, "accent", 4.0f);
    if (ticked)
    {
        g.setColour(themeColour(highlighted ? "on_accent" : "accent"));
        // The tick is a 5 px dot centred 10 px in from the item's left, inside the 20 px column
        // kept before the text.
        g.fillEllipse(rf.getX() + 10.0f - 2.5f, rf.getY() + rf.getHeight() / 2.0f - 2.5f, 5.0f, 5.0f);
    }

    const auto textColour = themeColour(!active ? "muted" : highlighted ? "on_accent" : "text");
    int textX = r.getX() + 20;
    // 20 px go to the tick's column and, at the right, 20 px to a submenu's arrow or 8 px
    // otherwise: an area 200 px wide gives r 192 px and a text width of 192 - 20 - 8 = 164.
    int textWidth = std::max(0, std::max(0, r.getWidth() - 20) - (hasSubMenu ? 20 : 8));

    if (icon != nullptr)
    {
        const auto iconBounds = icon->getDrawableBounds();
        const float iconHeight = std::min(static_cast<float>(r.getHeight() - 4), iconBounds.getHeight());
        // The icon keeps its aspect ratio at a height no larger than the row less 4 px: a 32 × 16
        // icon in a 22 px row is drawn 16 high in a cell 32 wide; bounds with no height give a
        // square cell.
        float cellWidth = iconBounds.getHeight() > 0.0f ? iconHeight * iconBounds.getWidth() / iconBounds.getHeight()
                                                        : iconHeight;
        cellWidth = std::min(cellWidth, static_cast<float>(textWidth));
        const juce::Rectangle<float> cell(static_cast<float>(textX), rf.getY(), cellWidth, rf.getHeight());
        icon->drawWithin(g, cell.withSizeKeepingCentre(cellWidth, iconHeight), juce::RectanglePlacement::centred,
                         active ? 1.0f : 0.4f);
        const int cell0 = static_cast<int>(std::ceil(cellWidth));
        // The gap after the icon shrinks when the icon already fills the text's room, so neither
        // textX nor textWidth runs past the item.
        const int gap = std::min(8, std::max(0, textWidth - cell0));
        textX += cell0 + gap;
        textWidth = std::max(0, textWidth - cell0 - gap);
    }

    const auto [label, shortcut] = splitMenuItemText(text, shortcutText);
    const juce::Rectangle<int> textArea(textX, r.getY(), textWidth, r.getHeight());
    g.setColour(textColour);
    const auto font = getPopupMenuFont();
    g.setFont(font);
    // drawFittedText squeezes a line to 0.7 of its width at most.
    g.drawFittedText(fitToPlace(label, static_cast<float>(textWidth) / 0.7f, font.getHeight()), textArea,
                     juce::Justification::centredLeft, 1);
    // The shortcut is drawn right-aligned in the same area as the label, cut to the area's plain
    // width since drawText does not squeeze.
    if (shortcut.isNotEmpty())
        g.drawText(fitToPlace(shortcut, static_cast<float>(textWidth), font.getHeight()), textArea,
                   juce::Justification::centredRight, true);

    if (hasSubMenu)
    {
        const float c = rf.getY() + rf.getHeight() / 2.0f;
        const float right = rf.getRight();
        juce::Path arrow;
        // The arrow is 4 px wide and 8 px tall with its tip 8 px in from the right, inside the 20
        // px kept for it.
        arrow.addTriangle(right - 12.0f, c - 4.0f, right - 12.0f, c + 4.0f, right - 8.0f, c);
        g.fillPath(arrow);
    }
}

void Look::getIdealPopupMenuItemSize(const juce::String& text, bool separator, int standardHeight, int& idealWidth,
                                     int& idealHeight)
{
    // Only a text is given here, so a shortcut can only come from a tab in it; then the label
    // alone is measured and the shortcut's width is added below.
    const auto [label, shortcut] = splitMenuItemText(text, {});
    const bool plain = separator || shortcut.isEmpty();
    const auto measured = fitToPlace(plain ? text : label, widestMenuLabel, getPopupMenuFont().getHeight());
    LookAndFeel_V4::getIdealPopupMenuItemSize(measured, separator, standardHeight, idealWidth, idealHeight);
    // The base size comes from the cut text and is capped at 640 px plus twice the row height, so
    // a long name from a document cannot widen the menu past that.
    idealWidth = std::min(idealWidth, static_cast<int>(widestMenuLabel) + 2 * idealHeight);
    if (plain)
        return;
    auto font = getPopupMenuFont();
    // The shortcut is measured in the popup font, no taller than standardHeight / 1.3 when a
    // standard height is given: at 20 px the cap is about 15.4, so the 13 px font stays as it is.
    if (standardHeight > 0 && font.getHeight() > static_cast<float>(standardHeight) / 1.3f)
        font.setHeight(static_cast<float>(standardHeight) / 1.3f);
    const float shortcutWidth = font.getStringWidthFloat(fitToPlace(shortcut, widestMenuLabel, font.getHeight()));
    // The shortcut's width, itself no more than 640 px, comes after a 24 px gap.
    idealWidth += shortcutGap + static_cast<int>(std::ceil(std::min(shortcutWidth, widestMenuLabel)));
}

void Look::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                      const juce::String& sectionName)
{
    // The header's name is cut as an item's label is, to the area's width divided by 0.7.
    LookAndFeel_V4::drawPopupMenuSectionHeader(g, area,
                                               fitToPlace(sectionName, static_cast<float>(area.getWidth()) / 0.7f,
                                                          getPopupMenuFont().getHeight()));
}

void Look::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(themeColour("window"));
}

juce::Font Look::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return currentTheme().uiFont(13.0f);
}

void Look::drawMenuBarItem(juce::Graphics& g, int width, int height, int, const juce::String& itemText,
                           bool mouseOverItem, bool menuOpen, bool, juce::MenuBarComponent&)
{
    // An open or hovered item gets a raised rounded fill inset 1 px at the sides and 2 px at top
    // and bottom; the text is centred over the whole item.
    if (menuOpen || mouseOverItem)
        fillRounded(g, {1.0f, 2.0f, static_cast<float>(width - 2), static_cast<float>(height - 4)}, "raised", 4.0f);
    g.setColour(themeColour("text"));
    g.setFont(currentTheme().uiFont(13.0f));
    g.drawText(itemText, 0, 0, width, height, juce::Justification::centred, true);
}

// Tooltips ---------------------------------------------------------------------

juce::TextLayout layoutTooltip(const juce::String& text)
{
    // getTooltipBounds and drawTooltip each build the same layout from the text, so the box's size
    // and the drawn text agree.
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::left);
    attributed.setWordWrap(juce::AttributedString::byWord);
    attributed.append(fitToPlace(text, tooltipWidth, 13.0f, tooltipLines), currentTheme().uiFont(13.0f),
                      themeColour("text"));
    juce::TextLayout layout;
    layout.createLayout(attributed, tooltipWidth);
    return layout;
}

juce::Rectangle<int> Look::getTooltipBounds(const juce::String& text, juce::Point<int> p,
                                            juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip(text);
    // The box adds 8 px each side and 6 px at top and bottom, the same margins drawTooltip leaves
    // around the layout.
    const int width = static_cast<int>(layout.getWidth()) + 16;
    const int height = static_cast<int>(layout.getHeight()) + 12;
    // A point in the right half puts the box 12 px to its left, otherwise 24 px to its right; in
    // the lower half the box sits 6 px above the point, otherwise 6 px below; constrainedWithin
    // then keeps it inside the parent.
    const int x = p.x > parentArea.getX() + parentArea.getWidth() / 2 ? p.x - width - 12 : p.x + 24;
    const int y = p.y > parentArea.getY() + parentArea.getHeight() / 2 ? p.y - height - 6 : p.y + 6;
    return juce::Rectangle<int>(x, y, width, height).constrainedWithin(parentArea);
}

void Look::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(themeColour("panel"));
    g.setColour(themeColour("border"));
    g.drawRect(0, 0, width, height, 1);
    layoutTooltip(text).draw(g, juce::Rectangle<float>(8.0f, 6.0f, static_cast<float>(width - 16),
                                                       static_cast<float>(height - 12)));
}

// Tabs -------------------------------------------------------------------------

int Look::getTabButtonBestWidth(juce::TabBarButton& tab, int)
{
    // The text is measured upper-cased when the theme draws it so, with 48 px of padding and 150
    // px at least.
    const auto
        width = currentTheme().uiFont(15.0f, juce::Font::bold).getStringWidthFloat(upperIfTheme(tab.getButtonText()));
    return std::max(150, static_cast<int>(std::ceil(width)) + 48);
}

void Look::drawTabButton(juce::TabBarButton& tab, juce::Graphics& g, bool mouseOver, bool)
{
    const float w = static_cast<float>(std::max(0, tab.getWidth() - 4));
    const float h = static_cast<float>(std::max(0, tab.getHeight() - 4));
    const juce::Rectangle<float> inner(2.0f, 2.0f, w, h);
    const bool front = tab.getToggleState();
    if (front)
    {
        fillRounded(g, inner, "text", 5.0f);
        // The front tab's accent bar is 3 px tall, or the tab's inner height when that is lower,
        // at the inner area's bottom, 12 px in from the left and 8 px from the right.
        const float bar = std::min(h, 3.0f);
        fillRounded(g, {12.0f, h + 2.0f - bar, std::max(0.0f, w - 20.0f), bar}, "accent", 1.5f);
    }
    else
    {
        fillRounded(g, inner, mouseOver ? "border" : "raised", 5.0f);
        g.setColour(themeColour("border"));
        // Back tabs get a 1 px outline on half-pixel coordinates, so the stroke falls on whole
        // pixels.
        g.drawRoundedRectangle({2.5f, 2.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f)}, 5.0f, 1.0f);
    }
    // The front tab inverts: a fill in the text colour with its label in the window colour.
    g.setColour(themeColour(front ? "window" : "text"));
    g.setFont(currentTheme().uiFont(15.0f, juce::Font::bold));
    g.drawText(upperIfTheme(tab.getButtonText()), inner, juce::Justification::centred, true);
}

// Left empty, so nothing is drawn behind the tabs.
void Look::drawTabbedButtonBarBackground(juce::TabbedButtonBar&, juce::Graphics&) {}

void Look::drawTabAreaBehindFrontButton(juce::TabbedButtonBar&, juce::Graphics&, int, int) {}

// Scroll bars ------------------------------------------------------------------

int Look::getDefaultScrollbarWidth()
{
    return 10;
}

void Look::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                         int thumbStart, int thumbSize, bool mouseOver, bool)
{
    // Only the thumb is drawn, inset 2 px across the bar's thickness; the track stays the
    // background behind it.
    const auto thumb = vertical ? juce::Rectangle<int>(x + 2, thumbStart, width - 4, thumbSize)
                                : juce::Rectangle<int>(thumbStart, y + 2, thumbSize, height - 4);
    fillRounded(g, thumb.toFloat(), mouseOver ? "muted" : "border", 4.0f);
}

} // namespace rv::ui
