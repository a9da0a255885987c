// Where everything of the main view goes, in logical pixels of the 100 %
// layout (the editor scales the whole view). Every strip is taken from what is
// left, so a view too small for everything squeezes the later parts first.
#include "ui/main/MainView.h"

#include "ui/shell/Look.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/NoteMapPanel.h"

#include <algorithm>

namespace rv::ui {

namespace {

// A text button's width in the header and the top row: its text in the UI
// font 13 bold and 12 px on each side, never below the given least width.
int buttonWidth(const juce::TextButton& button, int least)
{
    // The theme font is read on each call, so a theme change alters widths at the next layout.
    // Example: a text 50 px wide gives 74, and Keep take with a 30 px text gets its least width of
    // 64.
    return std::max(least, textWidth(button.getButtonText(), currentTheme().uiFont(13.0f, juce::Font::bold)) + 24);
}

// An LCD column: its caption upper-cased in the caption font, 12 px each side.
int lcdColumnWidth(const juce::Label& caption, int least)
{
    // A caption measuring 45 px gives 69, so a least width of 84 wins.
    const auto font = currentTheme().uiFont(9.0f, juce::Font::bold).withExtraKerningFactor(0.15f);
    return std::max(least, textWidth(upperCase(caption.getText()), font) + 24);
}

// Negative sizes from a squeezed header become 0: a width of -20 gives an empty rectangle at the
// same position.
juce::Rectangle<int> clamped(int x, int y, int width, int height)
{
    return {x, y, std::max(0, width), std::max(0, height)};
}

} // namespace

// Listed left to right as they appear in the header. layoutHeader gives the first column
// styleWidth and each later one columnWidths[i], so this order must match that array: seed, tempo,
// draw, take.
std::vector<MainView::LcdColumn> MainView::lcdColumns()
{
    return {{&styleCaption, &styleBox},
            {&seedCaption, &seedField},
            {&tempoCaption, &tempoField},
            {&drawCaption, &drawDice},
            {&takeCaption, &takeCounter}};
}

// Strips are cut in order. First the top row, then from the bottom the status line (20 px) and the
// output bar (48 px), then the header (66 px) from the top; the body gets the rest. The note map
// panel, when open, covers the whole view.
void MainView::resized()
{
    auto area = getLocalBounds();
    layoutTopRow(area);

    statusLabel.setBounds(area.removeFromBottom(20).reduced(14, 0));
    outBar = area.removeFromBottom(48).reduced(12, 4);
    layoutHeader(area.removeFromTop(66).reduced(12, 6));

    auto body = area.reduced(12, 0);
    // The knob panel is 250 px wide, or the view width less 24 when that is narrower: a 200 px
    // view gives 176.
    knobPanel = body.removeFromLeft(std::min(getWidth() - 24, 250));
    body.removeFromLeft(10);
    tabs.setBounds(body);

    layoutControls();
    layoutOutBar();
    if (noteMapPanel != nullptr)
        noteMapPanel->setBounds(getLocalBounds());
    // Records the inputs this layout was computed from, as joined by layoutInputs.
    laidOutFrom = layoutInputs();
}

// Joins into one string what the computed positions depend on: the bounds, the knob style, whether
// the note map is open, the number of control cells, the texts measured for widths and the UI
// font. Two equal strings mean the same inputs.
std::string MainView::layoutInputs() const
{
    juce::String inputs = getLocalBounds().toString();
    inputs << "|" << (knobStyle() ? 1 : 0) << "|" << (noteMapPanel != nullptr ? 1 : 0) << "|"
           << static_cast<int>(controlCells.size());
    for (const juce::Button* button : {&historyButton, &newTakeButton, &keepTakeButton, &songRangeButton,
                                       &sectionRangeButton, &fillRangeButton, &loopButton, &withHostButton})
        inputs << "|" << button->getButtonText();
    for (const juce::Label* label : {&aboutLabel, &seedCaption, &tempoCaption, &drawCaption, &takeCaption,
                                     &complexityHint, &midiOutCaption, &noteMapCaption})
        inputs << "|" << label->getText();
    inputs << "|" << currentTheme().uiFont(13.0f).toString();
    return inputs.toStdString();
}

// Cut right to left in a 26 px row: a 12 px margin, the history button (22 px high, 2 px down), a
// 6 px gap, then redo and undo at 30 px each, then the about label. The menu bar gets what
// remains.
void MainView::layoutTopRow(juce::Rectangle<int>& area)
{
    auto row = area.removeFromTop(26);
    row.removeFromRight(12);
    historyButton.setBounds(row.removeFromRight(buttonWidth(historyButton, 0)).withY(2).withHeight(22));
    row.removeFromRight(6);
    redoButton.setBounds(row.removeFromRight(30).reduced(2));
    undoButton.setBounds(row.removeFromRight(30).reduced(2));
    const int aboutWidth = textWidth(aboutLabel.getText(), currentTheme().uiFont(12.0f)) + 24;
    // The about label takes its text width plus 24, but never more than half of what is left, so
    // the menu bar keeps at least the other half.
    aboutLabel.setBounds(row.removeFromRight(std::min(row.getWidth() / 2, aboutWidth)));
    menuBar.setBounds(row);
}

void MainView::layoutHeader(juce::Rectangle<int> header)
{
    const int hx = header.getX(), hy = header.getY(), hw = header.getWidth(), hh = header.getHeight();

    const int newWidth = buttonWidth(newTakeButton, 80);
    const int keepWidth = buttonWidth(keepTakeButton, 64);
    const int songWidth = buttonWidth(songRangeButton, 54);
    const int sectionWidth = buttonWidth(sectionRangeButton, 64);
    const int fillWidth = buttonWidth(fillRangeButton, 50);
    const int loopWidth = buttonWidth(loopButton, 56);
    const int hostWidth = buttonWidth(withHostButton, 80);
    const int rangeWidths = songWidth + sectionWidth + fillWidth + loopWidth + hostWidth;

    const int columnWidths[] = {0, lcdColumnWidth(seedCaption, 84), lcdColumnWidth(tempoCaption, 80),
                                lcdColumnWidth(drawCaption, 76), lcdColumnWidth(takeCaption, 84)};
    const int cols = columnWidths[1] + columnWidths[2] + columnWidths[3] + columnWidths[4];
    // By how many pixels the buttons, the four narrow LCD columns and 478 px more go past the
    // header width. The style column, 210 px when there is room, gives up to 60 of them: over 25
    // gives 185, and over 100 gives 150.
    const int over = rangeWidths + cols + newWidth + keepWidth + 478 - hw;
    const int styleWidth = over > 0 ? 210 - std::min(over, 60) : 210;

    // The logo gets what the rest leaves after 214 px more, held to 54..212 and never wider than
    // the header. Example: width 1400, keep 90, columns 330, new 100, style 210 and ranges 360
    // leave 96. The logo is drawn 14 px narrower than its share.
    int logoWidth = hw - keepWidth - cols - newWidth - styleWidth - rangeWidths - 214;
    logoWidth = std::min(std::clamp(logoWidth, 54, 212), hw);
    logo.setBounds(clamped(hx, hy + 4, logoWidth - 14, hh - 8));

    // The LCD panel starts after the logo's share and is as wide as the columns and the style
    // column plus 16, but no wider than the header leaves.
    lcdPanel = clamped(hx + logoWidth, hy + 2, std::min(hw - logoWidth, cols + styleWidth + 16), hh - 4);
    auto inner = lcdPanel.reduced(4);
    const auto columns = lcdColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        // The first column uses styleWidth; columnWidths[0] is a 0 that only lines the indices up
        // with lcdColumns.
        const auto column = inner.removeFromLeft(i == 0 ? styleWidth : columnWidths[i]);
        const int c = column.getWidth();
        // The caption is at most 13 px high, and the field always starts 13 px below the caption's
        // top, so a short header shrinks the field, not the gap.
        const int captionHeight = std::min(inner.getHeight() - 6, 13);
        columns[i].caption->setBounds(clamped(column.getX() + 10, inner.getY() + 3, c - 20, captionHeight));
        const auto field = clamped(column.getX() + 10, inner.getY() + 3 + 13, c - 20, inner.getHeight() - 6 - 13);
        if (columns[i].field == &styleBox)
        {
            // The star is a square with the field's smaller side, set at the right. The box is
            // shortened by the field's height plus 2 px, so on a field wider than it is tall, star
            // and box meet with a 2 px gap.
            const int s = std::min(field.getWidth(), field.getHeight());
            favouriteStar.setBounds(field.getRight() - s, field.getY(), s, field.getHeight());
            styleBox.setBounds(clamped(field.getX(), field.getY(), field.getWidth() - field.getHeight() - 2,
                                       field.getHeight()));
        }
        else if (columns[i].field == &drawDice)
        {
            // The dice is a square as tall as the field, centred across its width.
            drawDice.setBounds(field.getX() + (field.getWidth() - field.getHeight()) / 2, field.getY(),
                               field.getHeight(), field.getHeight());
        }
        else
        {
            columns[i].field->setBounds(field);
        }
        inner.removeFromLeft(2);
    }

    // The space right of the LCD panel, 10 px in from top and bottom. New take and Keep take are
    // cut from the left and the rest from the right, so a narrow header leaves the transport, cut
    // last, the least room. Song, Section and Fill are cut with no gap between them.
    auto rest = clamped(lcdPanel.getRight(), hy + 10, hx + hw - lcdPanel.getRight(), hh - 20);
    rest.removeFromLeft(12);
    newTakeButton.setBounds(rest.removeFromLeft(newWidth));
    rest.removeFromLeft(6);
    keepTakeButton.setBounds(rest.removeFromLeft(keepWidth));

    withHostButton.setBounds(rest.removeFromRight(hostWidth));
    rest.removeFromRight(6);
    loopButton.setBounds(rest.removeFromRight(loopWidth));
    rest.removeFromRight(6);
    fillRangeButton.setBounds(rest.removeFromRight(fillWidth));
    sectionRangeButton.setBounds(rest.removeFromRight(sectionWidth));
    songRangeButton.setBounds(rest.removeFromRight(songWidth));
    rest.removeFromRight(8);
    // Cut from the right starting with next, so the buttons read prev, play, stop, next from left
    // to right, each 36 px less 2 px on either side.
    for (auto* button : {&nextButton, &stopButton, &playButton, &prevButton})
        button->setBounds(rest.removeFromRight(36).reduced(2, 0));

    // The host label spans the transport from prev to next. If the header squeezed one of the two
    // to nothing, it spans whichever still has a size. It is widened by 20 px on each side and set
    // 14 px high just below.
    auto transport = prevButton.getBounds();
    if (transport.isEmpty())
        transport = nextButton.getBounds();
    else if (!nextButton.getBounds().isEmpty())
        transport = transport.getUnion(nextButton.getBounds());
    hostLabel.setBounds(transport.getX() - 20, transport.getBottom(), transport.getWidth() + 40, 14);
}

// Laid out top to bottom inside the knob panel less 12 and 10 px: a 20 px caption, a 78 px
// complexity band, the knob grid, a 28 px defaults button, and the help box with the rest.
void MainView::layoutControls()
{
    auto inner = knobPanel.reduced(12, 10);
    controlsCaption.setBounds(inner.removeFromTop(20));
    inner.removeFromTop(4);

    complexityArea = inner.removeFromTop(78);
    auto band = complexityArea.reduced(8);
    // The complexity knob is centred in a column 62 px wide under one knob style and 96 px under
    // the other, never wider than the band. Its caption, hint and value stack to its right.
    const auto column = band.removeFromLeft(std::min(knobStyle() ? 62 : 96, band.getWidth()));
    const int knobWidth = complexityKnob.preferredWidth(), knobHeight = complexityKnob.preferredHeight();
    complexityKnob.setBounds(column.getX() + (column.getWidth() - knobWidth) / 2,
                             band.getY() + (band.getHeight() - knobHeight) / 2, knobWidth, knobHeight);
    band.removeFromLeft(10);
    complexityCaption.setBounds(band.removeFromTop(20));
    complexityHint.setBounds(band.removeFromTop(18));
    complexityValue.setBounds(band.removeFromTop(18));
    fitLabelFont(complexityHint, 12.0f, 9.5f);

    inner.removeFromTop(8);
    // Rows are 82 px high in a view under 900 px tall, and 86 px otherwise.
    const int rowHeight = getHeight() < 900 ? 82 : 86;
    const int cellWidth = inner.getWidth() / 2;
    // Two cells per row, rounded up, so 5 cells give 3 rows. Cell i goes in column i % 2 of row i
    // / 2.
    const int rows = (static_cast<int>(controlCells.size()) + 1) / 2;
    const auto grid = inner.removeFromTop(rows * rowHeight);
    for (std::size_t i = 0; i < controlCells.size(); ++i)
    {
        auto& cell = *controlCells[i];
        const int x = grid.getX() + static_cast<int>(i % 2) * cellWidth;
        const int y = grid.getY() + static_cast<int>(i / 2) * rowHeight;
        const int width = cell.knob->preferredWidth(), height = cell.knob->preferredHeight();
        // The knob's band is its height plus 2, capped by the row. The name gets up to 18 px of
        // what is left, and the value up to 16. Example: a row of 82 and a knob 50 high give a
        // band of 52, a name of 18 and a value of 12.
        const int knobBand = std::min(rowHeight, height + 2);
        cell.knob->setBounds(x + (cellWidth - width) / 2, y + (knobBand - height) / 2, width, height);
        const int nameHeight = std::min(rowHeight - knobBand, 18);
        cell.nameLabel.setBounds(x, y + knobBand, cellWidth, nameHeight);
        cell.valueLabel.setBounds(x, y + knobBand + nameHeight, cellWidth,
                                  std::min(rowHeight - knobBand - nameHeight, 16));
    }

    inner.removeFromTop(4);
    styleDefaultsButton.setBounds(inner.removeFromTop(28));
    inner.removeFromTop(getHeight() < 900 ? 6 : 8);
    helpBox.setBounds(inner);
    updateHelp(hoveredControl);
}

void MainView::layoutOutBar()
{
    auto inner = outBar.reduced(12, 6);
    const int ih = inner.getHeight();

    const auto captionFont = look.getLabelFont(midiOutCaption);
    // Sized to the caption upper-cased in the look's label font plus 14, at least 80 px, and never
    // more than the bar has.
    const int captionWidth = std::max(80, textWidth(upperCase(midiOutCaption.getText()), captionFont) + 14);
    midiOutCaption.setBounds(inner.removeFromLeft(std::min(captionWidth, inner.getWidth())));
    const int mapCaptionWidth = std::max(74, textWidth(noteMapCaption.getText(), currentTheme().uiFont(13.0f)) + 10);
    noteMapCaption.setBounds(inner.removeFromLeft(mapCaptionWidth));
    noteMapBox.setBounds(
        inner.removeFromLeft(std::min(inner.getWidth(), 200)).withTrimmedTop(3).withHeight(std::max(0, ih - 6)));
    inner.removeFromLeft(6);
    learnButton.setBounds(
        inner.removeFromLeft(std::min(inner.getWidth(), 90)).withTrimmedTop(3).withHeight(std::max(0, ih - 6)));
    inner.removeFromLeft(14);

    // The width left after the note map controls is split: the song zone gets 2/5, the section
    // zone another 2/5, and the sections zone the rest less 6 px. Example: 500 px gives 200, 200
    // and 94, before the 3 px insets on each side.
    const int r = inner.getWidth();
    const int p = r * 2 / 5;
    songZone.setBounds(inner.removeFromLeft(p).reduced(3, 0));
    sectionZone.setBounds(inner.removeFromLeft(std::min(r - p, r * 2 / 5)).reduced(3, 0));
    sectionsZone.setBounds(inner.withTrimmedRight(6).reduced(3, 0));
}

} // namespace rv::ui
