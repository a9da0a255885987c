#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace rv::ui {

// A one-line text field that is a juce::TextEditor only while it is edited.
// Every live editor keeps JUCE's global mouse poll running, which wakes the
// message thread ten to fifty times a second while the editor stands idle, so
// at rest the field is a plain component that paints its text as its editor
// would. A click (which goes on to the editor), the keyboard focus or an
// accessibility press starts an edit; once the editor has lost the focus and
// its callbacks have returned, the field is at rest again. The caret exists
// only while the field is edited.
//
// A field says how its editor looks (`style`), what leaving it commits
// (`left`) and what Return and Escape do.
class EditableField : public juce::Component, public juce::SettableTooltipClient
{
public:
    EditableField();
    ~EditableField() override;

    // The text shown, or while the field is edited the text typed so far.
    juce::String getText() const;
    // Shows a text without a change notification; while the field is edited
    // it replaces what was typed.
    void setText(const juce::String& newText);
    void setInputRestrictions(int maxLength, const juce::String& allowedCharacters = {});
    void setTooltip(const juce::String& newTooltip) override;

    // Starts an edit (if none runs) and gives its editor the focus.
    void startEditing();
    // The editor while the field is edited, else nullptr.
    juce::TextEditor* editor() const;
    bool isCaretVisible() const;
    // What the field held when its editor gained the focus, or what the field
    // set since as committed.
    const juce::String& committedText() const { return textAtFocus; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void enablementChanged() override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    // The field's look on an editor (the one that edits, or the one made to
    // paint the field at rest): font, colours, indents and the like.
    virtual void style(juce::TextEditor& target) const = 0;
    // The editor lost the focus: the field commits what it holds.
    virtual void left() {}
    virtual void returnPressed() {}
    virtual void escapePressed() {}
    // Whether the editor hands wheel steps to the field's mouseWheelMove
    // instead of handling them as a text editor does.
    virtual bool takesWheelWhileEdited() const { return true; }
    // The look changed: the editor (if any) takes it and the field repaints.
    void restyle();

    // What the field held when its editor gained the focus, or what the field
    // set since as committed: Ctrl+Z and Ctrl+Y go on to the song's undo and
    // redo while the text still equals it.
    juce::String textAtFocus;

private:
    class Editor;
    friend class Editor;

    // Sets an editor up as the field shows its text.
    void configure(juce::TextEditor& target) const;
    // After the editor lost the focus: the field is at rest again once the
    // editor's own callbacks have returned.
    void endEditingSoon();
    void endEditing();

    juce::String text;
    int maxLength = 0;
    juce::String allowedCharacters;
    // The focus change that started the edit, handed on to its editor.
    juce::Component::FocusChangeType startCause = juce::Component::focusChangedDirectly;
    std::unique_ptr<Editor> editing;
};

// Ctrl+Z and Ctrl+Y belong to the song's undo and redo while a field holds no
// edit of its own: when the text still equals the text at focus, the field
// gives the focus away (committing on the way) and true is returned, so its
// keyPressed reports the key unhandled and it travels on to the main view.
// Once the user has typed, the editor's own undo takes the key.
bool releaseFocusForUndoKeys(juce::TextEditor& editor, const juce::KeyPress& key, const juce::String& textAtFocus);

} // namespace rv::ui
