/*
 * Implements the theme look. The constructor copies theme colours into JUCE's colour scheme and
 * colour ids for the parts JUCE draws itself. Each draw and font override reads a component's
 * style flags and the theme's colours when it is called. buttonShape rounds only the outer corners
 * of buttons that belong to a segment, and disabledFill fades a fill to 60 % of its alpha. A combo
 * box's text label is recognised by its parent: positionComboBoxText gives it the box's font and
 * colour, getLabelFont returns that font, and drawLabel reads the colour back.
 */
#include "ui/shell/Look.h"

#include "ui/shell/Fonts.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rv::ui {
namespace {

// The rounded outline of a button, square at the corners its segment joins.
juce::Path buttonShape(const juce::Button& button)
{
    // An empty segment rounds all four corners. "first" rounds only the left corners and "last"
    // only the right ones. Any other value, such as a middle segment, leaves every corner square.
    const auto segment = segmentOf(button);
    const bool left = segment.isEmpty() || segment == "first";
    const bool right = segment.isEmpty() || segment == "last";
    juce::Path shape;
    // The 0.5 px inset puts the 1 px stroke on pixel centres, and max(0, ...) keeps the size
    // non-negative on a component narrower than 1 px. The corner flags run top-left, top-right,
    // bottom-left, bottom-right.
    shape.addRoundedRectangle(0.5f, 0.5f, std::max(0.0f, static_cast<float>(button.getWidth()) - 1.0f),
                              std::max(0.0f, static_cast<float>(button.getHeight()) - 1.0f), 5.0f, 5.0f, left, right,
                              left, right);
    return shape;
}

// The fill of a disabled button or box: 60 % of its alpha.
juce::Colour disabledFill(juce::Colour fill)
{
    // An alpha of 255 becomes lround(153.0) = 153, and an alpha of 100 becomes 60.
    return fill.withAlpha(static_cast<juce::uint8>(std::min(255L, std::lround(fill.getAlpha() * 0.6))));
}

// The combo box a label shows the text of, if it is one's.
juce::ComboBox* comboOf(juce::Label& label)
{
    // JUCE's ComboBox shows its text in a child Label, so a label whose parent is a combo box is
    // that box's text.
    return dynamic_cast<juce::ComboBox*>(label.getParentComponent());
}

} // namespace

Look::Look()
{
    // Colour ids are stored when they are set, so after a theme change applyThemeColours must run
    // again before JUCE-drawn parts follow the new theme.
    applyThemeColours();
}

void Look::applyThemeColours()
{
    const Theme& theme = currentTheme();
    // With no theme colours, the scheme and ids already set are kept unchanged.
    if (theme.colours.empty())
        return;
    // JUCE's own parts drawn from the scheme (the window's title-bar buttons,
    // the file list) take the theme first; the ids below then override it.
    setColourScheme({theme.colour("window"), theme.colour("panel"), theme.colour("panel"), theme.colour("border"),
                     theme.colour("text"), theme.colour("accent"), theme.colour("on_accent"), theme.colour("accent"),
                     theme.colour("text")});
    // A static table, built once. A null name marks the single entry whose colour is computed
    // rather than looked up by name.
    static const std::pair<int, const char*> mapping[] = {
        {juce::ResizableWindow::backgroundColourId, "window"},
        {juce::TextButton::buttonColourId, "raised"},
        {juce::TextButton::textColourOffId, "text"},
        {juce::TextButton::textColourOnId, "window"},
        {juce::ComboBox::backgroundColourId, "raised"},
        {juce::ComboBox::textColourId, "text"},
        {juce::ComboBox::outlineColourId, "border"},
        {juce::ComboBox::arrowColourId, "muted"},
        {juce::PopupMenu::backgroundColourId, "panel"},
        {juce::PopupMenu::textColourId, "text"},
        {juce::PopupMenu::highlightedBackgroundColourId, "accent"},
        {juce::PopupMenu::highlightedTextColourId, "on_accent"},
        {juce::TextEditor::backgroundColourId, "raised"},
        {juce::TextEditor::textColourId, "text"},
        {juce::TextEditor::outlineColourId, "border"},
        {juce::TextEditor::focusedOutlineColourId, "accent"},
        {juce::TextEditor::highlightColourId, nullptr}, // "accent" at alpha 0x78, below
        // Selected text stays in the text colour: on the translucent accent of a
        // light theme the scheme's white would all but vanish.
        {juce::TextEditor::highlightedTextColourId, "text"},
        {juce::CaretComponent::caretColourId, "text"},
        {juce::Label::textColourId, "text"},
        {juce::ScrollBar::thumbColourId, "border"},
        {juce::TooltipWindow::backgroundColourId, "panel"},
        {juce::TooltipWindow::textColourId, "text"},
        {juce::TooltipWindow::outlineColourId, "border"},
        {juce::ListBox::backgroundColourId, "panel"},
        {juce::ToggleButton::textColourId, "text"},
        {juce::ToggleButton::tickColourId, "accent"},
        {juce::AlertWindow::backgroundColourId, "panel"},
        {juce::AlertWindow::textColourId, "text"},
        {juce::AlertWindow::outlineColourId, "border"},
        {juce::DocumentWindow::textColourId, "text"},
    };
    // Each id gets its named colour. The one null entry gets "accent" at alpha 0x78.
    for (const auto& [id, name] : mapping)
        setColour(id, name != nullptr ? theme.colour(name) : theme.colourWithAlpha("accent", 0x78));
}

juce::Typeface::Ptr Look::getTypefaceForFont(const juce::Font& font)
{
    // Looks the typeface up by family name and style flags only. Size and other font attributes
    // play no part.
    return findTypeface(font.getTypefaceName(), font.getStyleFlags());
}

// Text buttons ---------------------------------------------------------------

juce::Font Look::getTextButtonFont(juce::TextButton& button, int)
{
    // "primary", "keep" and "chip" buttons are bold. "small" buttons use 12 px, all others 13 px.
    const bool bold = styleFlag(button, "primary") || styleFlag(button, "keep") || styleFlag(button, "chip");
    return currentTheme().uiFont(styleFlag(button, "small") ? 12.0f : 13.0f,
                                 bold ? juce::Font::bold : juce::Font::plain);
}

void Look::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                bool down)
{
    const bool keep = styleFlag(button, "keep");
    const bool primary = styleFlag(button, "primary");
    const bool toggled = button.getToggleState();
    const char* fillName = "raised";
    const char* outlineName = "border";
    // The fill and outline are picked in this order: "keep", then toggled, then "primary", then
    // "raised"/"border". A press changes only the fill, to "text" for primary buttons and "border"
    // for all others; the outline keeps its state colour.
    if (keep)
        fillName = outlineName = "hit_accent";
    else if (toggled)
        fillName = outlineName = "text";
    else if (primary)
        fillName = outlineName = "accent";
    if (down)
        fillName = primary ? "text" : "border";

    auto fill = themeColour(fillName);
    auto outline = themeColour(outlineName);
    // A disabled button gets a faded fill and a "raised" outline. The accent outline on hover is
    // shown only on enabled buttons that are not toggled.
    if (!button.isEnabled())
    {
        fill = disabledFill(fill);
        outline = themeColour("raised");
    }
    else if (highlighted && !toggled)
    {
        outline = themeColour("accent");
    }

    const auto shape = buttonShape(button);
    g.setColour(fill);
    g.fillPath(shape);
    g.setColour(outline);
    // An enabled, untoggled "placeholder" button gets a dashed outline (3 px on, 2 px off) and
    // returns before the solid stroke is drawn.
    if (styleFlag(button, "placeholder") && button.isEnabled() && !toggled)
    {
        const float dashes[] = {3.0f, 2.0f};
        juce::Path dashed;
        juce::PathStrokeType(1.0f).createDashedStroke(dashed, shape, dashes, 2);
        g.fillPath(dashed);
        return;
    }
    g.strokePath(shape, juce::PathStrokeType(1.0f));
}

void Look::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool keep = styleFlag(button, "keep");
    // A toggled button other than "keep" is filled with "text", so its label switches to "window"
    // to stay readable.
    const bool onTextFill = button.getToggleState() && !keep;
    const char* colourName = "text";
    if (keep || onTextFill)
        colourName = "window";
    else if (styleFlag(button, "primary"))
        colourName = "on_accent";
    // On the faded "text" fill of a disabled toggled button "muted" would all but
    // vanish: that button keeps its "window" text and shows it is disabled by
    // its faded fill.
    if (!button.isEnabled() && !onTextFill)
        colourName = "muted";
    g.setColour(themeColour(colourName));
    const auto font = getTextButtonFont(button, button.getHeight());
    g.setFont(font);
    // This leaves a 4 px margin on each side. The width never goes below zero.
    const int width = std::max(0, button.getWidth() - 8);
    // Squeezed to 0.8 at most: a fifth more characters than the width holds.
    const auto text = fitToPlace(button.getButtonText(), static_cast<float>(width) / 0.8f, font.getHeight());
    // Drawn as a single line that may be squeezed to 0.8, the same factor the width was widened by
    // above.
    g.drawFittedText(upperIfTheme(text), 4, 0, width, std::max(0, button.getHeight()), juce::Justification::centred, 1,
                     0.8f);
}

void Look::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    // A 16 px box, centred vertically and inset 2 px from the left. When the button is on, an 8 px
    // accent square is drawn 4 px inside it.
    const float y = static_cast<float>(button.getHeight() - 16) / 2.0f;
    const juce::Rectangle<float> box(2.0f, y, 16.0f, 16.0f);
    fillRounded(g, box, "raised", 3.0f);
    g.setColour(themeColour(highlighted ? "accent" : "border"));
    g.drawRoundedRectangle(box, 3.0f, 1.0f);
    if (button.getToggleState())
        fillRounded(g, {6.0f, y + 4.0f, 8.0f, 8.0f}, "accent", 2.0f);

    g.setColour(themeColour("text"));
    g.setFont(currentTheme().uiFont(13.0f));
    // The text starts at x 24, past the box (2 + 16) and a 6 px gap. It may take up to two lines,
    // squeezed no further than 0.7 by the fit.
    const int width = std::max(0, button.getWidth() - 24);
    g.drawFittedText(fitToPlace(button.getButtonText(), static_cast<float>(width) / 0.7f, 13.0f, 2), 24, 0, width,
                     button.getHeight(), juce::Justification::centredLeft, 2);
}

// Labels ---------------------------------------------------------------------

juce::Font Look::getLabelFont(juce::Label& label)
{
    // Combo labels come first, so their font always matches getComboBoxFont. After that the order
    // is "caption", "strong", "lcdcap", a "size" property, and otherwise 13 px.
    if (auto* combo = comboOf(label))
        return getComboBoxFont(*combo);
    if (styleFlag(label, "caption"))
        return currentTheme().uiFont(11.0f, juce::Font::bold).withExtraKerningFactor(0.08f);
    if (styleFlag(label, "strong"))
        return currentTheme().uiFont(13.0f, juce::Font::bold);
    if (styleFlag(label, "lcdcap"))
        return currentTheme().uiFont(9.0f, juce::Font::bold).withExtraKerningFactor(0.15f);
    // A missing or void "size" property falls back to 13 px, and any other value is converted to a
    // height.
    const auto* size = label.getProperties().getVarPointer("size");
    const float height = size != nullptr && !size->isVoid() ? static_cast<float>(*size) : 13.0f;
    return currentTheme().uiFont(height, styleFlag(label, "bold") ? juce::Font::bold : juce::Font::plain);
}

void Look::drawLabel(juce::Graphics& g, juce::Label& label)
{
    // JUCE gives a label kept for screen readers only (an alert window's
    // message) a transparent text colour: it must stay unseen.
    if (label.isColourSpecified(juce::Label::textColourId)
        && label.findColour(juce::Label::textColourId).isTransparent())
        return;
    // A combo box's label shows the colour the box gave it (see positionComboBoxText).
    auto colour = themeColour("text");
    // An enabled box's label keeps the colour positionComboBoxText set on it. A disabled box's
    // label uses "muted".
    if (const auto* combo = comboOf(label))
        colour = combo->isEnabled() ? label.findColour(juce::Label::textColourId) : themeColour("muted");
    // The flag checks that follow overwrite each other, so the last match wins: "accent" over
    // "lcdcap" over "alert" over "caption"/"muted".
    if (styleFlag(label, "caption") || styleFlag(label, "muted"))
        colour = themeColour("muted");
    if (styleFlag(label, "alert"))
        colour = themeColour("changed");
    if (styleFlag(label, "lcdcap"))
        colour = themeColour("lcd_muted");
    if (styleFlag(label, "accent"))
        colour = themeColour("accent");

    const auto area = label.getBorderSize().subtractedFrom(label.getLocalBounds());
    const bool wrap = styleFlag(label, "wrap");
    // A wrapping label gets one line per 15 px of height and at least one, for example 2 lines in
    // a 40 px area, with no squeeze. Any other label is one line that may be squeezed to 0.85.
    const int lines = wrap ? std::max(1, area.getHeight() / 15) : 1;
    const float squeeze = wrap ? 1.0f : 0.85f;
    const auto font = getLabelFont(label);
    // The width is divided by the squeeze so the text may fill what squeezing allows. For example,
    // 100 px at 0.85 gives about 117.6 px of text.
    auto text = fitToPlace(label.getText(), static_cast<float>(area.getWidth()) / squeeze, font.getHeight(), lines);
    if (styleFlag(label, "caption") || styleFlag(label, "lcdcap") || styleFlag(label, "strong"))
        text = upperCase(text);

    g.setColour(colour);
    g.setFont(font);
    g.drawFittedText(text, area, label.getJustificationType(), lines, squeeze);
}

// Text editors and combo boxes -----------------------------------------------

void Look::fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // An "lcd" editor fills no background, which leaves it transparent (see LcdField::style).
    if (!styleFlag(editor, "lcd"))
        fillRounded(g, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, "raised", 5.0f);
}

void Look::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    const juce::Rectangle<float> area(0.5f, 0.5f, static_cast<float>(width) - 1.0f, static_cast<float>(height) - 1.0f);
    const bool focused = editor.hasKeyboardFocus(true);
    // An "lcd" editor shows an outline only while focused: a 4 px rounded "lcd_muted" line.
    if (styleFlag(editor, "lcd"))
    {
        if (!focused)
            return;
        g.setColour(themeColour("lcd_muted"));
        g.drawRoundedRectangle(area, 4.0f, 1.0f);
        return;
    }
    g.setColour(themeColour(focused ? "accent" : "border"));
    g.drawRoundedRectangle(area, 5.0f, 1.0f);
}

void Look::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const bool lcd = styleFlag(box, "lcd");
    const juce::Rectangle<float> area(0.5f, 0.5f, std::max(0.0f, static_cast<float>(width) - 1.0f),
                                      std::max(0.0f, static_cast<float>(height) - 1.0f));
    // A disabled box is drawn like a disabled button: a fainter fill, no
    // outline of its own and its text in "muted" (drawLabel).
    if (!box.isEnabled())
    {
        // A disabled "lcd" box draws no fill.
        if (!lcd)
        {
            g.setColour(disabledFill(themeColour("raised")));
            g.fillRoundedRectangle(area, 5.0f);
        }
    }
    else if (!lcd)
    {
        fillRounded(g, area, "raised", 5.0f);
    }
    juce::Colour outline;
    // A disabled box has no visible outline. A focused box is outlined in "lcd_muted" or "accent".
    // An unfocused "lcd" box is outlined in transparent black, so its outline is invisible.
    if (!box.isEnabled())
        outline = juce::Colours::transparentBlack;
    else if (box.hasKeyboardFocus(true))
        outline = themeColour(lcd ? "lcd_muted" : "accent");
    else
        outline = lcd ? juce::Colours::transparentBlack : themeColour("border");
    g.setColour(outline);
    g.drawRoundedRectangle(area, 5.0f, 1.0f);

    const float w = static_cast<float>(width);
    const float middle = static_cast<float>(height) / 2.0f;
    juce::Path arrow;
    // The triangle spans from 18 px to 10 px left of the right edge, 8 px wide and 5 px tall,
    // around the vertical middle.
    arrow.addTriangle(w - 18.0f, middle - 2.0f, w - 10.0f, middle - 2.0f, w - 14.0f, middle + 3.0f);
    g.setColour(themeColour(lcd ? "lcd_muted" : "muted"));
    g.fillPath(arrow);
}

juce::Font Look::getComboBoxFont(juce::ComboBox& box)
{
    return styleFlag(box, "lcd") ? currentTheme().monoFont(15.0f) : currentTheme().uiFont(13.0f);
}

void Look::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // Leaves 22 px on the right, which clears the arrow's span from w - 18 to w - 10.
    label.setBounds(4, 0, box.getWidth() - 22, box.getHeight());
    label.setFont(getComboBoxFont(box));
    // drawLabel reads this colour back for an enabled box, so a theme change reaches the label
    // when the box next positions its text.
    label.setColour(juce::Label::textColourId, themeColour(styleFlag(box, "lcd") ? "lcd_text" : "text"));
}

} // namespace rv::ui
