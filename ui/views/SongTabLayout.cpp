/*
 * Lays out the Song tab from its current size. resized takes 6 px from the top and splits the rest
 * into the song panel, whose height depends on the strip's rows or the roll's height, and the grid
 * panel below it. It delegates the song panel to layoutSongPanel and the grid toolbar to
 * layoutGridToolbar, then places the right column and the grid. Rows filled from the right use
 * takeRight and skip against one shrinking remaining width. Nearly every size is clamped against
 * what is left, so a small tab gives children zero size rather than negative size.
 */
#include "ui/views/SongTab.h"

#include "model/Pattern.h"
#include "text/Translation.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {

namespace {

// Strip heights are rows × 86 minus a trailing gap, so two rows give 166 px of blocks.
constexpr int blockPitch = 86; // a strip row, block and gap

// The text's width in the theme's UI font at 13 px, rounded up.
int textWidth(const juce::String& text, bool bold)
{
    const juce::Font font = currentTheme().uiFont(13.0f, bold ? juce::Font::bold : juce::Font::plain);
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

// Takes up to `width` from the right end of the remaining width; returns the
// part taken, of the given top and height.
juce::Rectangle<int> takeRight(int left, int& remaining, int width, int top, int height)
{
    // Example: left 10, remaining 100, width 80 gives w 80, remaining 20, x 30. A following width
    // of 30 then gets only 20 px at x 10.
    const int w = std::min(width, remaining);
    remaining -= w;
    return {left + remaining, top, w, height};
}

void skip(int& remaining, int gap)
{
    // remaining never drops below zero, however large the gap.
    remaining -= std::min(gap, remaining);
}

} // namespace

int SongTab::stripRows(int width, int height) const
{
    const int lanes = static_cast<int>(laneKeys.size());
    // The space for the rows is the height less 30 px per lane plus 106, and less 182 more.
    // Example with 8 lanes and height 800: 800 − 346 − 182 = 272, 272 / 86 = 3, +1 = 4, clamped to
    // 3. At height 500 the space is negative, so the result is 1.
    const int maxRows = std::clamp(std::max(0, height - (30 * lanes + 106) - 182) / blockPitch + 1, 1, 3);
    // The strip picks its own row count for the width, up to maxRows; the result is clamped to
    // 1..3 again.
    return std::clamp(strip.rowsFor(width, maxRows), 1, 3);
}

void SongTab::resized()
{
    const int width = getWidth();
    const int height = std::max(0, getHeight() - 6);
    const bool notes = view == "notes";

    // The notes view hides the strip, so it counts as one row.
    strip.rows = notes ? 1 : stripRows(width - 20, height);
    const int rows = strip.rows;
    // When the strip is wider than the viewport, the view gets 10 px more height, where the
    // horizontal scroll bar appears. Two rows give 178 px instead of 168.
    const int stripHeight = strip.preferredWidth(width - 20) > width - 20 ? rows * blockPitch + 4
                                                                          : rows * blockPitch - 6;

    const int songHeight = std::min(height, (notes ? roll.getHeight() + 12 : stripHeight) + 94);
    songArea = {0, 6, width, songHeight};
    // songHeight never exceeds height, so the gap lies between 0 and 8.
    const int gap = std::min(8, height - songHeight);
    gridArea = {0, 6 + songHeight + gap, width, height - songHeight - gap};

    // The panel's children are inset 8 px from the panel's top and bottom.
    layoutSongPanel(6 + 8, std::max(0, songHeight - 16), notes, stripHeight);

    const int gx = gridArea.getX() + 10;
    const int gw = std::max(0, gridArea.getWidth() - 20);
    int gy = gridArea.getY() + 8;
    int gh = std::max(0, gridArea.getHeight() - 16);

    const int toolbar = std::min(30, gh);
    layoutGridToolbar({gx, gy, gw, toolbar});
    gh -= toolbar;
    const int toolbarGap = std::min(8, gh);
    gh -= toolbarGap;
    const int y2 = gy + toolbar + toolbarGap;

    // The right column is a quarter of the width, clamped to 300..440 and never wider than gw. gw
    // 1000 gives 300, gw 2000 gives 440, and gw 200 gives 200, which leaves the grid 0 px.
    const int column = std::min(gw, std::clamp(gw / 4, 300, 440));
    const int columnX = gx + gw - column;
    const int gridWidth = gw - column - std::min(14, gw - column);

    // The right column: velocity lane, note panel, help text.
    const int remaining = gh;
    const int help = static_cast<int>(std::ceil(helpText.textHeight(static_cast<float>(column), 0.0f)));
    // 192 px are reserved for the 8 px gap, the 180 px note panel and the 4 px above the help
    // text.
    const int avail = remaining - 192;
    const int lo = std::min(std::max(0, avail), 110);
    const int m = std::min(avail - help, avail / 2);
    // Example: remaining 600 with help 60 gives avail 408, lo 110 and m = min(348, 204) = 204, so
    // the lane is 204 px. Remaining 250 gives avail 58, lo 58 and m −2, so the lane is 58 px. The
    // lane never exceeds 300 px.
    const int laneHeight = std::min(remaining, m > 300 ? 300 : std::max(lo, m));
    velocityLane.setBounds(columnX, y2, column, laneHeight);
    int left = remaining - laneHeight;
    const int laneGap = std::min(8, left);
    left -= laneGap;
    const int panelHeight = std::min(180, left);
    notePanel.setBounds(columnX, y2 + laneHeight + laneGap, column, panelHeight);
    left -= panelHeight;
    const int helpHeight = std::max(0, left - 4);
    helpText.setBounds(columnX, y2 + laneHeight + laneGap + panelHeight + 4, column, helpHeight);
    // The help text is hidden when its box cannot hold the text even at the 10.5 minimum font
    // size.
    helpText.setVisible(static_cast<float>(helpHeight) >= helpText.textHeight(static_cast<float>(column), 10.5f));

    // The grid, with the step strip under it when the theme has step groups.
    const bool groups = !currentTheme().stepGroups.empty();
    stepStrip.setVisible(groups);
    const int stripSpace = groups ? 22 : 0;
    // The grid sizes itself from the space it is offered, less the step strip's 22 px and 2 px for
    // the viewport's edge.
    grid.setAvailableSize(gridWidth, remaining - stripSpace - 2);
    // When the grid is wider than its viewport, the viewport grows by the scroll bar's thickness.
    const int scrollBar = grid.getWidth() > gridWidth ? gridViewport.getScrollBarThickness() : 0;
    const int viewportHeight = std::min(remaining, std::min(grid.getHeight() + 2 + scrollBar, remaining - stripSpace));
    gridViewport.setBounds(gx, y2, gridWidth, viewportHeight);
    if (groups)
        stepStrip.setBounds(gx, y2 + viewportHeight, gridWidth, std::min(22, remaining - viewportHeight));
}

void SongTab::layoutSongPanel(int top, int height, bool notes, int stripHeight)
{
    // Example row 1 at w 1000: 1000 − 80 − 90 − 10 − 30 − 4 − 30 leaves 756. The song line gets
    // 330 px and the legend 418 px, after an 8 px gap.
    const int x0 = 10;
    const int w = std::max(0, getWidth() - 20);
    int r = height;
    int y = top;

    // Row 1, filled from the right.
    const int h1 = std::min(24, r);
    int rem = w;
    notesButton.setBounds(takeRight(x0, rem, 80, y, h1));
    sectionsButton.setBounds(takeRight(x0, rem, 90, y, h1));
    skip(rem, 10);
    nextSection.setBounds(takeRight(x0, rem, 30, y, h1));
    skip(rem, 4);
    previousSection.setBounds(takeRight(x0, rem, 30, y, h1));
    const int lineWidth = std::min(330, rem);
    songLine.setBounds(x0, y, lineWidth, h1);
    legend.setBounds(x0 + lineWidth, y, std::max(0, rem - lineWidth - 8), h1);
    r -= h1;
    y += h1;

    // The song view.
    const int viewGap = std::min(6, r);
    r -= viewGap;
    y += viewGap;
    int viewHeight = 0;
    if (notes)
    {
        const int namesWidth = std::min(120, w);
        // The lane names take the roll's full height, not clamped to what is left, matching the
        // roll's rows.
        laneNames.setBounds(x0, y, namesWidth, std::max(0, roll.getHeight()));
        viewHeight = std::min(roll.getHeight() + 12, r);
        rollViewport.setBounds(x0 + namesWidth, y, w - namesWidth, viewHeight);
    }
    else
    {
        viewHeight = std::min(stripHeight, r);
        stripViewport.setBounds(x0, y, w, viewHeight);
        // The strip's own height is its blocks only. The viewport may be up to 10 px taller to
        // leave room for the scroll bar.
        strip.setSize(strip.preferredWidth(stripViewport.getWidth()), strip.rows * blockPitch - 6);
    }
    r -= viewHeight;
    y += viewHeight;

    // The actions row, filled from the right.
    const int actionsGap = std::min(6, r);
    r -= actionsGap;
    y += actionsGap;
    const int a = std::min(40, r);
    const int by = y + 6;
    // The buttons sit inset 6 px above and below within a row of up to 40 px.
    const int bh = std::max(0, a - 12);
    rem = w;
    moreButton.setBounds(takeRight(x0, rem, 36, by, bh));
    skip(rem, 6);
    // Button widths are text plus 28 px, clamped to 130..260 for the fill button and 160..300 for
    // the variation button.
    fillButton.setBounds(takeRight(x0, rem, std::clamp(textWidth(fillButton.getButtonText(), true) + 28, 130, 260), by,
                                   bh));
    skip(rem, 6);
    variationButton.setBounds(takeRight(x0, rem,
                                        std::clamp(textWidth(variationButton.getButtonText(), true) + 28, 160, 300), by,
                                        bh));
    skip(rem, 6);
    // The freeze button is measured on the translated "❄ Unfreeze" text, not on its current text.
    freezeButton.setBounds(takeRight(x0, rem, textWidth(tr("❄ Unfreeze"), true) + 28, by, bh));
    // The section information takes what is left on the left, 10 px short of the freeze button.
    sectionInfo.setBounds(x0, y, std::max(0, rem - 10), a);
}

void SongTab::layoutGridToolbar(juce::Rectangle<int> area)
{
    const int top = area.getY();
    const int height = area.getHeight();
    int x = area.getX();
    for (auto& letter : letters)
    {
        // Each letter is at least 32 px wide; the letters are packed edge to edge from the left.
        const int w = std::max(32, textWidth(letter->getButtonText(), false) + 24);
        letter->setBounds(x, top, w, height);
        x += w;
    }
    x += 10;
    const std::pair<juce::Button*, int> targets[] = {{&grooveTarget, 150},
                                                     {&fillTargets[0], 100},
                                                     {&fillTargets[1], 100}};
    // Hidden targets take no space, so the visible ones close up. Minimum widths are 150 px for
    // the groove target and 100 px for each fill target.
    for (const auto& [target, least] : targets)
        if (target->isVisible())
        {
            const int w = std::max(least, textWidth(target->getButtonText(), false) + 32);
            target->setBounds(x, top, w, height);
            x += w;
        }
    // The bar arrows follow the targets at 30 px each, when visible.
    for (juce::Button* arrow : {static_cast<juce::Button*>(&previousBar), static_cast<juce::Button*>(&nextBar)})
        if (arrow->isVisible())
        {
            arrow->setBounds(x, top, 30, height);
            x += 30;
        }
    const int start = x + 10;
    int rem = std::max(0, area.getRight() - start);
    // The first button in the list lands rightmost, so New motif sits at the right edge and Play
    // grid furthest left.
    for (juce::TextButton* button : {&newMotifButton, &clearMotifButton, &clearEditsButton, &playGridButton})
        if (button->isVisible())
        {
            // Measured as the look draws it: in capitals where the theme asks for them.
            button->setBounds(takeRight(start, rem, textWidth(upperIfTheme(button->getButtonText()), true) + 28, top,
                                        height));
            skip(rem, 6);
        }
    // The caption fills whatever the buttons leave between the arrows and the buttons.
    gridCaption.setBounds(start, top, rem, height);
}

} // namespace rv::ui
