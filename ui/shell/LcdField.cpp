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

LcdField::LcdField() : juce::TextEditor(juce::String(), 0)
{
    getProperties().set("lcd", true);
    setFont(lcdFont());
    setColour(juce::TextEditor::textColourId, currentTheme().colour("lcd_text"));
    setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    setIndents(2, 1);
    setJustification(juce::Justification::centredLeft);
    setSelectAllWhenFocused(true);
    setCaretVisible(false);
    // Return commits here and once more through the focus loss that follows.
    onReturnKey = [this] {
        commit();
        giveAwayKeyboardFocus();
    };
    // Escape keeps what was typed: the focus loss commits it.
    onEscapeKey = [this] { giveAwayKeyboardFocus(); };
}

void LcdField::commit()
{
    if (onCommit)
        callOwner(onMessage, [this] { onCommit(getText()); });
}

bool LcdField::keyPressed(const juce::KeyPress& key)
{
    if (releaseFocusForUndoKeys(*this, key, textAtFocus))
        return false;
    return juce::TextEditor::keyPressed(key);
}

void LcdField::setEditable(bool editable)
{
    setReadOnly(!editable);
    setCaretVisible(editable && hasKeyboardFocus(false));
}

void LcdField::focusGained(juce::Component::FocusChangeType cause)
{
    setCaretVisible(!isReadOnly());
    juce::TextEditor::focusGained(cause);
    textAtFocus = getText();
}

void LcdField::focusLost(juce::Component::FocusChangeType cause)
{
    juce::TextEditor::focusLost(cause);
    setCaretVisible(false);
    commit();
}

void LcdField::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!onWheel)
    {
        juce::TextEditor::mouseWheelMove(e, wheel);
        return;
    }
    const int step = wheel.deltaY > 0.0f ? 1 : -1;
    const bool shift = e.mods.isShiftDown();
    callOwner(onMessage, [&] { onWheel(step, shift); });
}

bool releaseFocusForUndoKeys(juce::TextEditor& editor, const juce::KeyPress& key, const juce::String& textAtFocus)
{
    const auto code = juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
    if (!key.getModifiers().isCtrlDown() || (code != 'Y' && code != 'Z'))
        return false;
    if (editor.getText() != textAtFocus)
        return false;
    editor.giveAwayKeyboardFocus();
    return true;
}

void styleAsLcd(juce::TextEditor& editor, const juce::String& text)
{
    if (editor.hasKeyboardFocus(true))
        return;
    // After every command: the field as it is costs no repaint.
    const auto colour = currentTheme().colour("lcd_text");
    if (editor.getText() == text && editor.getFont() == lcdFont()
        && editor.findColour(juce::TextEditor::textColourId) == colour)
        return;
    editor.setFont(lcdFont());
    editor.setColour(juce::TextEditor::textColourId, colour);
    editor.applyFontToAllText(lcdFont());
    editor.setText(text, false);
}

} // namespace rv::ui
