/*
 * Implements the LCD field's hooks. style() marks the editor with the "lcd" property and gives it
 * the theme's 15 px monospaced font, its "lcd_text" colour, a transparent background, select-all
 * on focus and the field's read-only state. Return, Escape and focus loss all lead to commit(),
 * which passes the whole text to onCommit through callOwner with onMessage. Wheel steps go to
 * onWheel with the shift state. styleAsLcd() replaces the shown text only while the field has no
 * focus, and only when the text or the theme colour has changed.
 */
#include "ui/shell/LcdField.h"

#include "ui/shell/Theme.h"

namespace rv::ui {
namespace {

constexpr float lcdFontHeight = 15.0f;

juce::Font lcdFont()
{
    return currentTheme().monoFont(lcdFontHeight);
}

} // namespace

void LcdField::style(juce::TextEditor& target) const
{
    target.getProperties().set("lcd", true);
    target.setFont(lcdFont());
    target.setColour(juce::TextEditor::textColourId, currentTheme().colour("lcd_text"));
    // Fully transparent, and the look fills no background for "lcd" editors, so whatever is drawn
    // behind the field shows through.
    target.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    target.setIndents(2, 1);
    target.setJustification(juce::Justification::centredLeft);
    target.setReadOnly(readOnly);
    target.setSelectAllWhenFocused(true);
}

void LcdField::setEditable(bool editable)
{
    readOnly = !editable;
    if (auto* edited = editor())
    {
        edited->setReadOnly(readOnly);
        // hasKeyboardFocus(false) counts only the editor itself, so a read-only field never shows
        // a caret, even while it is focused.
        edited->setCaretVisible(editable && edited->hasKeyboardFocus(false));
    }
}

void LcdField::commit()
{
    // With no onCommit set, no owner call is made at all.
    if (onCommit)
        callOwner(onMessage, [this] { onCommit(getText()); });
}

void LcdField::left()
{
    commit();
}

void LcdField::returnPressed()
{
    // Commits here and once more through the focus loss that follows.
    commit();
    if (auto* edited = editor())
        edited->giveAwayKeyboardFocus();
}

void LcdField::escapePressed()
{
    // Keeps what was typed: the focus loss commits it.
    if (auto* edited = editor())
        edited->giveAwayKeyboardFocus();
}

bool LcdField::takesWheelWhileEdited() const
{
    // The editor hands wheel events on only when an owner handler exists to receive them.
    return static_cast<bool>(onWheel);
}

void LcdField::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    if (!onWheel)
        return;
    // Only the direction counts: a deltaY of 0.3 or 0.02 both give +1, and a deltaY of 0 counts as
    // -1.
    const int step = details.deltaY > 0.0f ? 1 : -1;
    const bool shift = e.mods.isShiftDown();
    callOwner(onMessage, [&] { onWheel(step, shift); });
}

void styleAsLcd(LcdField& field, const juce::String& text)
{
    // Passing true also counts the child editor, so text the user is typing is never overwritten.
    if (field.hasKeyboardFocus(true))
        return;
    // After every command: the field as it is costs no repaint.
    const auto colour = currentTheme().colour("lcd_text");
    if (field.getText() == text && field.shownColour == colour)
        return;
    field.shownColour = colour;
    field.setText(text);
    // Restyles even when only the colour differs, so a theme switch reaches a field whose text has
    // not changed.
    field.restyle();
}

} // namespace rv::ui
