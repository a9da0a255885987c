#include "ui/shell/Look.h"

#include "text/DisplayNames.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

// JUCE's alert and input boxes and the standalone window's frame, in the
// theme's family and colours like everything else.

namespace rv::ui {
namespace {

// JUCE lays an alert's text out to the right of an 80 px column when the box
// has an icon.
constexpr int iconColumn = 80;
constexpr float alertIconSize = 40.0f;

// The box's icon, drawn whole inside its column: a triangle with "!" for a
// warning, a disc with "i" or "?" otherwise.
void drawAlertIcon(juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
{
    const bool warning = type == juce::MessageBoxIconType::WarningIcon;
    juce::Path shape;
    if (warning)
        shape.addTriangle(area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                          area.getBottom());
    else
        shape.addEllipse(area);
    g.setColour(themeColour("accent"));
    g.fillPath(warning ? shape.createPathWithRoundedCorners(4.0f) : shape);

    const juce::String mark = warning ? "!" : type == juce::MessageBoxIconType::InfoIcon ? "i" : "?";
    g.setColour(themeColour("on_accent"));
    g.setFont(currentTheme().uiFont(area.getHeight() * 0.55f, juce::Font::bold));
    g.drawText(mark, area.withTrimmedTop(warning ? area.getHeight() * 0.25f : 0.0f), juce::Justification::centred,
               false);
}

// A file browser row's icon, in the row's text colour: a folder, or a page
// with its corner turned.
void drawFileIcon(juce::Graphics& g, juce::Rectangle<float> area, bool folder)
{
    juce::Path shape;
    if (folder)
    {
        const auto body = area.withTrimmedTop(area.getHeight() * 0.2f);
        shape.addRoundedRectangle(body, 2.0f);
        shape.addRoundedRectangle(area.withWidth(area.getWidth() * 0.45f).withHeight(area.getHeight() * 0.35f), 2.0f);
        g.fillPath(shape);
        return;
    }
    const auto page = area.withSizeKeepingCentre(area.getWidth() * 0.72f, area.getHeight());
    const float fold = page.getWidth() * 0.35f;
    shape.startNewSubPath(page.getX(), page.getY());
    shape.lineTo(page.getRight() - fold, page.getY());
    shape.lineTo(page.getRight(), page.getY() + fold);
    shape.lineTo(page.getRight(), page.getBottom());
    shape.lineTo(page.getX(), page.getBottom());
    shape.closeSubPath();
    g.strokePath(shape, juce::PathStrokeType(1.4f));
    g.drawLine(page.getRight() - fold, page.getY(), page.getRight() - fold, page.getY() + fold, 1.4f);
    g.drawLine(page.getRight() - fold, page.getY() + fold, page.getRight(), page.getY() + fold, 1.4f);
}

} // namespace

void Look::layoutFileBrowserComponent(juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent* list,
                                      juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                      juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    constexpr int rowHeight = 30, gap = 8;
    auto area = browser.getLocalBounds();
    auto top = area.removeFromTop(rowHeight);
    if (goUpButton != nullptr)
        goUpButton->setBounds(top.removeFromRight(rowHeight + 14));
    top.removeFromRight(gap);
    if (currentPathBox != nullptr)
        currentPathBox->setBounds(top);
    area.removeFromTop(gap);

    auto bottom = area.removeFromBottom(rowHeight);
    area.removeFromBottom(gap);
    if (auto* listComponent = dynamic_cast<juce::Component*>(list))
        listComponent->setBounds(area);
    if (filenameBox == nullptr)
        return;
    // The field's label is attached to its left: the field starts where the
    // whole label ends, in every language.
    int labelWidth = 0;
    for (auto* child : browser.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child);
            label != nullptr && label->getAttachedComponent() == filenameBox)
            labelWidth = static_cast<int>(std::ceil(getLabelFont(*label).getStringWidthFloat(label->getText())))
                         + label->getBorderSize().getLeftAndRight();
    bottom.removeFromLeft(std::min(labelWidth + 2, bottom.getWidth() / 2));
    filenameBox->setBounds(bottom);
}

void Look::drawFileBrowserRow(juce::Graphics& g, int width, int height, const juce::File& file,
                              const juce::String& filename, juce::Image*, const juce::String& fileSizeDescription,
                              const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                              int itemIndex, juce::DirectoryContentsDisplayComponent& list)
{
    // JUCE describes the size and the date in English: the row shows them in
    // the user's language, from what the list read of the file (no new look
    // at the disk while painting). A row whose entry has gone keeps JUCE's.
    juce::String sizeText = fileSizeDescription, dateText = fileTimeDescription;
    juce::DirectoryContentsList::FileInfo info;
    if (list.directoryContentsList.getFileInfo(itemIndex, info) && info.filename == file.getFileName())
    {
        sizeText = fileSizeText(info.fileSize);
        dateText = fileDateText(info.modificationTime);
    }

    // A selected row reads as a selected menu item: every text of it in the
    // colour drawn on the accent, the size and the date included.
    if (isItemSelected)
        g.fillAll(themeColour("accent"));
    const auto text = themeColour(isItemSelected ? "on_accent" : "text");
    const auto detail = isItemSelected ? text : themeColour("muted");
    auto row = juce::Rectangle<int>(0, 0, width, height).reduced(8, 0);

    g.setColour(isItemSelected ? text : themeColour("muted"));
    drawFileIcon(g, row.removeFromLeft(18).toFloat().withSizeKeepingCentre(16.0f, 14.0f), isDirectory);
    row.removeFromLeft(10);

    if (!isDirectory && width > 420)
    {
        // 13 px, as the smallest text the themes' colours are made to carry:
        // on the accent of a selected row a smaller one reads too faintly.
        g.setFont(currentTheme().uiFont(13.0f));
        g.setColour(detail);
        g.drawText(dateText, row.removeFromRight(150), juce::Justification::centredRight, true);
        g.drawText(sizeText, row.removeFromRight(90), juce::Justification::centredRight, true);
        row.removeFromRight(12);
    }
    g.setColour(text);
    g.setFont(currentTheme().uiFont(14.0f, isDirectory ? juce::Font::bold : juce::Font::plain));
    g.drawText(filename, row, juce::Justification::centredLeft, true);
}

juce::Font Look::getAlertWindowTitleFont()
{
    return currentTheme().uiFont(17.0f, juce::Font::bold);
}

juce::Font Look::getAlertWindowMessageFont()
{
    return currentTheme().uiFont(14.0f);
}

juce::Font Look::getAlertWindowFont()
{
    return currentTheme().uiFont(13.0f);
}

int Look::getAlertWindowButtonHeight()
{
    return 30;
}

void Look::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                        juce::TextLayout& textLayout)
{
    // Square: the box is a window of its own, whose corners nothing else paints.
    const auto bounds = alert.getLocalBounds().toFloat();
    g.fillAll(themeColour("panel"));
    g.setColour(themeColour("border"));
    g.drawRect(alert.getLocalBounds(), 1);

    // The text starts right of the icon's column (JUCE laid it out to fit
    // there), so the icon never runs under the title; without an icon it is
    // centred across the box.
    const bool icon = alert.getAlertType() != juce::MessageBoxIconType::NoIcon;
    if (icon)
        drawAlertIcon(g, alert.getAlertType(), {20.0f, 26.0f, alertIconSize, alertIconSize});
    const float left = icon ? static_cast<float>(iconColumn) : 1.0f;
    const float right = icon ? 16.0f : 1.0f;
    const juce::Rectangle<float> textBounds(left, 28.0f, std::max(0.0f, bounds.getWidth() - left - right),
                                            std::max(0.0f, bounds.getHeight() - 28.0f));
    textLayout.draw(g, textBounds);
}

void Look::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int width, int height,
                                      int titleSpaceX, int titleSpaceW, const juce::Image*, bool drawTitleTextOnLeft)
{
    if (width <= 0 || height <= 0)
        return;
    g.fillAll(themeColour("panel"));
    g.setColour(themeColour("border"));
    g.fillRect(0, height - 1, width, 1);

    const auto font = currentTheme().uiFont(std::min(15.0f, static_cast<float>(height) * 0.6f), juce::Font::bold);
    const int textWidth = std::min(titleSpaceW, static_cast<int>(std::ceil(font.getStringWidthFloat(window.getName()))));
    int textX = drawTitleTextOnLeft ? titleSpaceX : std::max(titleSpaceX, (width - textWidth) / 2);
    textX = std::min(textX, titleSpaceX + titleSpaceW - textWidth);
    g.setColour(themeColour(window.isActiveWindow() ? "text" : "muted"));
    g.setFont(font);
    g.drawText(window.getName(), textX, 0, textWidth, height, juce::Justification::centredLeft, true);
}

} // namespace rv::ui
