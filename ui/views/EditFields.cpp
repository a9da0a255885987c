/*
 * Gives the fields their behaviour over EditableField, whose editor() is null when no editor
 * exists. CommittingField stores each look setting itself, pushes it to the editor when there is
 * one, and has style() copy all of them onto an editor it is given, so settings made without an
 * editor still take effect. setCommitted records the text that hasPendingEdit compares against.
 * TextField keeps the uncut UTF-8 text beside the shortened one it shows. NumberField holds the
 * clamped current value and rewrites its text on each set. parseMeterText reads a time signature.
 */
#include "ui/views/EditFields.h"

#include "model/Rounding.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace rv::ui {
namespace {

// The characters a number may be typed with; commitText reads a comma as a decimal point.
const juce::String numberCharacters("0123456789.,");
// Cap on the typed length; setValue adds the suffix's length to it.
constexpr int typedLength = 8;
// Nine digits always fit an int; a tenth could wrap.
constexpr int maxMeterDigits = 9;

// A digit group of a time signature: trimmed, only the digits 0-9, not empty.
std::optional<int> meterGroup(const juce::String& piece)
{
    const auto group = piece.trim();
    // Longer groups are refused before getIntValue: "1234567890" reads as nothing.
    if (group.isEmpty() || group.length() > maxMeterDigits || !group.containsOnly("0123456789"))
        return std::nullopt;
    return group.getIntValue();
}

} // namespace

void CommittingField::style(juce::TextEditor& target) const
{
    // Only colours set on this field are copied; any other colour is left as the editor has it.
    for (const auto id : {juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId})
        if (isColourSpecified(id))
            target.setColour(id, findColour(id));
    target.setFont(font);
    target.setJustification(justification);
    target.setIndents(leftIndent, topIndent);
    target.setBorder(border);
    target.setSelectAllWhenFocused(selectAllOnFocus);
    target.setTextToShowWhenEmpty(emptyText, emptyColour);
}

bool CommittingField::hasPendingEdit() const
{
    // hasKeyboardFocus(true) also counts focus held by a child, such as the live editor.
    return hasKeyboardFocus(true) && getText() != committedText();
}

void CommittingField::setFont(const juce::Font& newFont)
{
    font = newFont;
    if (auto* edited = editor())
    {
        edited->setFont(font);
        // applyFontToAllText restyles the text already in the editor, which setFont alone leaves
        // as it was.
        edited->applyFontToAllText(font);
    }
    repaint();
}

void CommittingField::setJustification(juce::Justification newJustification)
{
    justification = newJustification;
    if (auto* edited = editor())
        edited->setJustification(justification);
    repaint();
}

void CommittingField::setIndents(int left, int top)
{
    leftIndent = left;
    topIndent = top;
    if (auto* edited = editor())
        edited->setIndents(left, top);
    repaint();
}

void CommittingField::setBorder(juce::BorderSize<int> newBorder)
{
    border = newBorder;
    if (auto* edited = editor())
        edited->setBorder(border);
    repaint();
}

void CommittingField::setSelectAllWhenFocused(bool shouldSelectAll)
{
    selectAllOnFocus = shouldSelectAll;
    if (auto* edited = editor())
        edited->setSelectAllWhenFocused(shouldSelectAll);
}

void CommittingField::setTextToShowWhenEmpty(const juce::String& newText, juce::Colour colour)
{
    // Returning on an unchanged value avoids a needless repaint.
    if (newText == emptyText && colour == emptyColour)
        return;
    emptyText = newText;
    emptyColour = colour;
    if (auto* edited = editor())
        edited->setTextToShowWhenEmpty(newText, colour);
    repaint();
}

void CommittingField::colourChanged()
{
    if (auto* edited = editor())
    {
        const auto colour = findColour(juce::TextEditor::textColourId);
        edited->setColour(juce::TextEditor::textColourId, colour);
        // The true also makes the colour the current one for text typed later.
        edited->applyColourToAllText(colour, true);
        edited->setColour(juce::TextEditor::backgroundColourId, findColour(juce::TextEditor::backgroundColourId));
    }
    repaint();
}

void CommittingField::returnPressed()
{
    if (onReturnKey)
        onReturnKey();
}

void CommittingField::escapePressed()
{
    if (onEscapeKey)
        onEscapeKey();
}

TextField::TextField()
{
    setInputRestrictions(fieldCharacters);
}

void TextField::setCommittedText(const juce::String& text)
{
    setCommittedUtf8(text.toStdString());
}

void TextField::setCommittedUtf8(const std::string& text)
{
    whole = text;
    const auto shown = shortenedUtf8(text, fieldCharacters);
    // Showing and committing the same cut text leaves an untouched field with no pending edit.
    setText(shown);
    setCommitted(shown);
}

juce::String TextField::fieldText() const
{
    const auto shown = getText();
    // When the shown text differs from the cut form of whole, the user has edited it and it is
    // returned as is; otherwise the uncut text is returned.
    if (shown != shortenedUtf8(whole, fieldCharacters))
        return shown;
    return juce::String::fromUTF8(whole.data(), static_cast<int>(whole.size()));
}

void TextField::left()
{
    if (onCommit)
        onCommit();
}

namespace {

constexpr int markWidth = 16;

} // namespace

void TextField::setMark(const juce::String& glyph, const char* colourName)
{
    if (glyph == markGlyph && markColour == colourName)
        return;
    markGlyph = glyph;
    markColour = colourName;
    // JUCE's own border, with room on the right for the mark.
    setBorder(juce::BorderSize<int>(1, 1, 1, 3 + (glyph.isEmpty() ? 0 : markWidth)));
    repaint();
}

void TextField::paintOverChildren(juce::Graphics& g)
{
    CommittingField::paintOverChildren(g);
    if (markGlyph.isEmpty())
        return;
    g.setColour(themeColour(markColour));
    g.setFont(currentTheme().uiFont(13.0f, juce::Font::plain));
    // The mark is drawn in the rightmost 18 px less 4 trimmed on the right, a 14 px wide box.
    g.drawText(markGlyph, getLocalBounds().removeFromRight(markWidth + 2).withTrimmedRight(4),
               juce::Justification::centred, false);
}

NumberField::NumberField(int minimumValue, int maximumValue, int stepSize, juce::String suffixText)
    : minimum(minimumValue), maximum(maximumValue), step(stepSize), suffix(std::move(suffixText))
{
    setInputRestrictions(typedLength, numberCharacters);
    setSelectAllWhenFocused(true);
    setJustification(juce::Justification::centredLeft);
    onReturnKey = [this] { commitText(); };
    // Escape shows the last committed value again before the focus goes, so the typed text is
    // lost.
    onEscapeKey = [this] {
        setValue(current);
        if (auto* edited = editor())
            edited->giveAwayKeyboardFocus();
    };
    setValue(minimum);
}

void NumberField::setValue(int v)
{
    current = std::clamp(v, minimum, maximum);
    // Restrictions are lifted while the suffixed text is set, since the suffix may hold characters
    // outside numberCharacters, then restored with room for the suffix.
    setInputRestrictions(0);
    setText(juce::String(current) + suffix);
    setInputRestrictions(typedLength + suffix.length(), numberCharacters);
    // The text just shown becomes the committed text, so the field has no pending edit.
    setCommitted(getText());
}

void NumberField::commitText()
{
    // "12,6 %" keeps "12,6", becomes "12.6" and, once rounded, 13.
    const auto typed = getText().retainCharacters(numberCharacters).replaceCharacter(',', '.').toStdString();
    int next = current;
    if (!typed.empty())
    {
        double number = 0.0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
        // from_chars reads a leading number and stops at what follows: "1.2.3" reads 1.2, while
        // "." alone fails and keeps the current value.
        if (error == std::errc() && end != typed.data() && std::isfinite(number))
        {
            // Clamped while still a double: a long run of digits must not
            // overflow the conversion to int.
            const auto clamped = std::clamp(roundHalfEven(number), static_cast<double>(minimum),
                                            static_cast<double>(maximum));
            next = static_cast<int>(clamped);
        }
    }
    const int old = current;
    setValue(next);
    // Only a real change notifies: a value typed beyond a bound and clamped back onto the current
    // value sends nothing.
    if (current != old && onChange)
        onChange(current);
}

void NumberField::left()
{
    commitText();
}

void NumberField::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int old = current;
    // A deltaY of zero counts as a step down; at minimum 0 with step 5, that gives -5, which is
    // clamped back to 0 and sends no notification.
    setValue(wheel.deltaY > 0.0f ? current + step : current - step);
    if (current != old && onChange)
        onChange(current);
}

void applyFieldStyle(CommittingField& field)
{
    field.setFont(currentTheme().uiFont(13.0f, juce::Font::plain));
    field.setJustification(juce::Justification::centredLeft);
    field.setIndents(6, 0);
}

std::optional<std::pair<int, int>> parseMeterText(const juce::String& text)
{
    const auto trimmed = text.trim();
    const int slash = trimmed.indexOfChar('/');
    // A second slash is refused: "3/4/4" reads as nothing.
    if (slash < 0 || trimmed.indexOfChar(slash + 1, '/') >= 0)
        return std::nullopt;
    // Each side is trimmed on its own in meterGroup, so " 7 / 8 " reads as (7, 8).
    const auto numerator = meterGroup(trimmed.substring(0, slash));
    const auto denominator = meterGroup(trimmed.substring(slash + 1));
    if (!numerator || !denominator)
        return std::nullopt;
    return std::make_pair(*numerator, *denominator);
}

} // namespace rv::ui
