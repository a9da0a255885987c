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

// The editor of an edit: the field's text, keys and wheel while it has the focus.
class LcdField::Editor : public juce::TextEditor
{
public:
    explicit Editor(LcdField& ownerField) : juce::TextEditor(juce::String(), 0), owner(ownerField)
    {
        owner.configure(*this);
        setTooltip(owner.getTooltip());
        setSelectAllWhenFocused(true);
        setCaretVisible(false);
        // Return commits here and once more through the focus loss that follows.
        onReturnKey = [this] {
            owner.commit();
            giveAwayKeyboardFocus();
        };
        // Escape keeps what was typed: the focus loss commits it.
        onEscapeKey = [this] { giveAwayKeyboardFocus(); };
    }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (releaseFocusForUndoKeys(*this, key, owner.textAtFocus))
            return false;
        return juce::TextEditor::keyPressed(key);
    }

    void focusGained(juce::Component::FocusChangeType cause) override
    {
        setCaretVisible(!isReadOnly());
        // The focus a click on the field at rest gave: as a click on an editor
        // gives it (the release then leaves the whole text selected).
        juce::TextEditor::focusGained(owner.clickStarting ? juce::Component::focusChangedByMouseClick : cause);
        owner.textAtFocus = getText();
    }

    void focusLost(juce::Component::FocusChangeType cause) override
    {
        juce::TextEditor::focusLost(cause);
        setCaretVisible(false);
        // Asked before the commit, which may take the field away with its view.
        owner.endEditingSoon();
        owner.commit();
    }

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        if (owner.onWheel)
            owner.wheel(e, wheel);
        else
            juce::TextEditor::mouseWheelMove(e, wheel);
    }

private:
    LcdField& owner;
};

LcdField::LcdField()
{
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::IBeamCursor);
}

LcdField::~LcdField() = default;

void LcdField::configure(juce::TextEditor& target) const
{
    target.getProperties().set("lcd", true);
    target.setLookAndFeel(&getLookAndFeel());
    target.setFont(lcdFont());
    target.setColour(juce::TextEditor::textColourId, currentTheme().colour("lcd_text"));
    target.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    target.setIndents(2, 1);
    target.setJustification(juce::Justification::centredLeft);
    target.setInputRestrictions(maxLength, allowedCharacters);
    target.setReadOnly(readOnly);
    target.setCaretVisible(false);
    target.setEnabled(isEnabled());
    target.setBounds(getLocalBounds());
    target.setText(text, false);
}

void LcdField::setEditable(bool editable)
{
    readOnly = !editable;
    if (editing != nullptr)
    {
        editing->setReadOnly(readOnly);
        editing->setCaretVisible(editable && editing->hasKeyboardFocus(false));
    }
}

void LcdField::setInputRestrictions(int length, const juce::String& characters)
{
    maxLength = length;
    allowedCharacters = characters;
    if (editing != nullptr)
        editing->setInputRestrictions(length, characters);
}

juce::String LcdField::getText() const
{
    return editing != nullptr ? editing->getText() : text;
}

void LcdField::setText(const juce::String& newText)
{
    if (editing != nullptr)
        editing->setText(newText, false);
    if (newText == text)
        return;
    text = newText;
    if (editing == nullptr)
        repaint();
}

void LcdField::setTooltip(const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip(newTooltip);
    if (editing != nullptr)
        editing->setTooltip(newTooltip);
}

juce::TextEditor* LcdField::editor() const
{
    return editing.get();
}

void LcdField::startEditing()
{
    if (editing == nullptr)
    {
        editing = std::make_unique<Editor>(*this);
        // The editor takes the keys; shift-tab from it must not land here.
        setWantsKeyboardFocus(false);
        addAndMakeVisible(*editing);
    }
    editing->grabKeyboardFocus();
}

void LcdField::endEditingSoon()
{
    juce::MessageManager::callAsync([field = juce::Component::SafePointer<LcdField>(this)] {
        if (field != nullptr)
            field->endEditing();
    });
}

void LcdField::endEditing()
{
    // Focused again since (a click, or the focus handed back): the edit goes on.
    if (editing == nullptr || editing->hasKeyboardFocus(true))
        return;
    text = editing->getText();
    editing.reset();
    setWantsKeyboardFocus(true);
    repaint();
}

void LcdField::commit()
{
    if (onCommit)
        callOwner(onMessage, [this] { onCommit(getText()); });
}

void LcdField::paint(juce::Graphics& g)
{
    if (editing != nullptr)
        return;
    // Painted by an editor made for the purpose and dropped again, so that the
    // field at rest looks exactly as while edited and unfocused.
    juce::TextEditor painter(juce::String(), 0);
    configure(painter);
    painter.paintEntireComponent(g, false);
}

void LcdField::resized()
{
    if (editing != nullptr)
        editing->setBounds(getLocalBounds());
}

void LcdField::focusGained(juce::Component::FocusChangeType cause)
{
    // A click on the field at rest gives it the focus before its mouseDown.
    clickStarting = cause == juce::Component::focusChangedByMouseClick;
    startEditing();
    clickStarting = false;
}

void LcdField::mouseDown(const juce::MouseEvent& e)
{
    // The click that starts the edit reaches the editor as if it had been there.
    clickStarting = true;
    startEditing();
    clickStarting = false;
    editing->mouseDown(e.getEventRelativeTo(editing.get()));
}

void LcdField::mouseDrag(const juce::MouseEvent& e)
{
    if (editing != nullptr)
        editing->mouseDrag(e.getEventRelativeTo(editing.get()));
}

void LcdField::mouseUp(const juce::MouseEvent& e)
{
    if (editing != nullptr)
        editing->mouseUp(e.getEventRelativeTo(editing.get()));
}

void LcdField::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    if (onWheel)
        wheel(e, details);
}

void LcdField::wheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& details)
{
    const int step = details.deltaY > 0.0f ? 1 : -1;
    const bool shift = e.mods.isShiftDown();
    callOwner(onMessage, [&] { onWheel(step, shift); });
}

std::unique_ptr<juce::AccessibilityHandler> LcdField::createAccessibilityHandler()
{
    // At rest the field reads as the editable text it becomes; a press edits it.
    struct Value : juce::AccessibilityTextValueInterface
    {
        explicit Value(LcdField& f) : field(f) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return field.getText(); }
        void setValueAsString(const juce::String&) override {}
        LcdField& field;
    };
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::editableText,
        juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [this] { startEditing(); }),
        juce::AccessibilityHandler::Interfaces{std::make_unique<Value>(*this)});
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

void styleAsLcd(LcdField& field, const juce::String& text)
{
    if (field.hasKeyboardFocus(true))
        return;
    // After every command: the field as it is costs no repaint.
    const auto colour = currentTheme().colour("lcd_text");
    if (field.getText() == text && field.shownColour == colour)
        return;
    field.shownColour = colour;
    field.text = text;
    if (auto* editor = field.editor())
        field.configure(*editor);
    field.repaint();
}

} // namespace rv::ui
