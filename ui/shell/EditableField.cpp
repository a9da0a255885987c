#include "ui/shell/EditableField.h"

#include "ui/shell/MenuPlacement.h"

namespace rv::ui {

// The editor of an edit: the field's text, keys and wheel while it has the focus.
class EditableField::Editor : public juce::TextEditor
{
public:
    explicit Editor(EditableField& ownerField) : juce::TextEditor(juce::String(), 0), owner(ownerField)
    {
        owner.configure(*this);
        setTooltip(owner.getTooltip());
        onReturnKey = [this] { owner.returnPressed(); };
        onEscapeKey = [this] { owner.escapePressed(); };
    }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (releaseFocusForUndoKeys(*this, key, owner.textAtFocus))
            return false;
        return juce::TextEditor::keyPressed(key);
    }

    void focusGained(juce::Component::FocusChangeType cause) override
    {
        // Shown only while the field is editable as well.
        setCaretVisible(true);
        // The focus that started the edit, as the field was given it: after
        // a click on the field at rest, as a click on an editor gives it (the
        // release then leaves a text selected on focus selected).
        juce::TextEditor::focusGained(owner.startCause == juce::Component::focusChangedDirectly ? cause
                                                                                                : owner.startCause);
        owner.startCause = juce::Component::focusChangedDirectly;
        owner.textAtFocus = getText();
    }

    void focusLost(juce::Component::FocusChangeType cause) override
    {
        juce::TextEditor::focusLost(cause);
        setCaretVisible(false);
        // Asked before the commit, which may take the field away with its view.
        owner.endEditingSoon();
        owner.left();
    }

    // JUCE opens the editor's own menu (cut, copy, paste…) with no target,
    // at 100 % whatever the zoom of the view around it: it is opened here for
    // the editor, at the click, as the other menus of the window.
    void mouseDown(const juce::MouseEvent& e) override
    {
        if (!isPopupMenuEnabled() || !e.mods.isPopupMenu())
        {
            juce::TextEditor::mouseDown(e);
            return;
        }
        juce::PopupMenu menu;
        menu.setLookAndFeel(&getLookAndFeel());
        addPopupMenuItems(menu, &e);
        menu.showMenuAsync(menuAt(*this, e.getScreenPosition()),
                           [editor = juce::Component::SafePointer<Editor>(this)](int chosen) {
                               if (editor != nullptr && chosen != 0)
                                   editor->performPopupMenuAction(chosen);
                           });
    }

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        if (owner.takesWheelWhileEdited())
            owner.mouseWheelMove(e.getEventRelativeTo(&owner), wheel);
        else
            juce::TextEditor::mouseWheelMove(e, wheel);
    }

private:
    EditableField& owner;
};

EditableField::EditableField()
{
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::IBeamCursor);
    // At rest the field is painted once per change and kept as a picture.
    setBufferedToImage(true);
}

EditableField::~EditableField() = default;

void EditableField::configure(juce::TextEditor& target) const
{
    target.setLookAndFeel(&getLookAndFeel());
    style(target);
    target.setInputRestrictions(maxLength, allowedCharacters);
    target.setCaretVisible(false);
    target.setEnabled(isEnabled());
    target.setBounds(getLocalBounds());
    target.setText(text, false);
}

void EditableField::restyle()
{
    if (editing != nullptr)
        configure(*editing);
    repaint();
}

juce::String EditableField::getText() const
{
    return editing != nullptr ? editing->getText() : text;
}

void EditableField::setText(const juce::String& newText)
{
    if (editing != nullptr)
        editing->setText(newText, false);
    if (newText == text)
        return;
    text = newText;
    if (editing == nullptr)
        repaint();
}

void EditableField::setInputRestrictions(int length, const juce::String& characters)
{
    maxLength = length;
    allowedCharacters = characters;
    if (editing != nullptr)
        editing->setInputRestrictions(length, characters);
}

void EditableField::setTooltip(const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip(newTooltip);
    if (editing != nullptr)
        editing->setTooltip(newTooltip);
}

juce::TextEditor* EditableField::editor() const
{
    return editing.get();
}

bool EditableField::isCaretVisible() const
{
    return editing != nullptr && editing->isCaretVisible();
}

void EditableField::startEditing()
{
    if (editing == nullptr)
    {
        editing = std::make_unique<Editor>(*this);
        // The editor takes the keys; shift-tab from it must not land here.
        setWantsKeyboardFocus(false);
        // Its caret and typing repaint it; a picture of them would be stale at once.
        setBufferedToImage(false);
        addAndMakeVisible(*editing);
    }
    editing->grabKeyboardFocus();
}

void EditableField::endEditingSoon()
{
    juce::MessageManager::callAsync([field = juce::Component::SafePointer<EditableField>(this)] {
        if (field != nullptr)
            field->endEditing();
    });
}

void EditableField::endEditing()
{
    // Focused again since (a click, or the focus handed back): the edit goes on.
    if (editing == nullptr || editing->hasKeyboardFocus(true))
        return;
    text = editing->getText();
    editing.reset();
    setWantsKeyboardFocus(true);
    setBufferedToImage(true);
    repaint();
}

void EditableField::paint(juce::Graphics& g)
{
    if (editing != nullptr)
        return;
    // Painted by an editor made for the purpose and dropped again, so that the
    // field at rest looks exactly as while edited and unfocused. No editor is
    // kept: each one holds a global mouse listener, which keeps JUCE polling
    // the pointer ten times a second. Making one asks the display for the
    // pointer three times, so the picture kept between changes (the field is
    // buffered to an image at rest) spares a table of fields that cost on
    // every repaint around it.
    juce::TextEditor painter(juce::String(), 0);
    configure(painter);
    painter.paintEntireComponent(g, false);
}

void EditableField::resized()
{
    if (editing != nullptr)
        editing->setBounds(getLocalBounds());
}

void EditableField::enablementChanged()
{
    if (editing != nullptr)
        editing->setEnabled(isEnabled());
    repaint();
}

void EditableField::focusGained(juce::Component::FocusChangeType cause)
{
    startCause = cause;
    startEditing();
}

void EditableField::mouseDown(const juce::MouseEvent& e)
{
    // The click that starts the edit reaches the editor as if it had been there.
    startCause = juce::Component::focusChangedByMouseClick;
    startEditing();
    editing->mouseDown(e.getEventRelativeTo(editing.get()));
}

void EditableField::mouseDrag(const juce::MouseEvent& e)
{
    if (editing != nullptr)
        editing->mouseDrag(e.getEventRelativeTo(editing.get()));
}

void EditableField::mouseUp(const juce::MouseEvent& e)
{
    if (editing != nullptr)
        editing->mouseUp(e.getEventRelativeTo(editing.get()));
}

std::unique_ptr<juce::AccessibilityHandler> EditableField::createAccessibilityHandler()
{
    // At rest the field reads as the editable text it becomes; a press edits it.
    struct Value : juce::AccessibilityTextValueInterface
    {
        explicit Value(EditableField& f) : field(f) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return field.getText(); }
        void setValueAsString(const juce::String&) override {}
        EditableField& field;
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

} // namespace rv::ui
