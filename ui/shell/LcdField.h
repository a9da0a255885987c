#pragma once

#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace rv::ui {

// An editable value drawn like a liquid-crystal display (the look draws
// editors carrying the "lcd" property that way). At rest it is a plain
// component that paints its text as its editor would: a juce::TextEditor
// lives only while the field is edited, because every live one keeps JUCE's
// global mouse poll running, which wakes the message thread ten to fifty
// times a second while the editor stands idle. A click, the keyboard focus or
// an accessibility press starts an edit; the editor takes the focus with its
// whole text selected. It commits its whole text on Return, on Escape and
// whenever it loses the focus, so the owner sees the same text more than
// once and must accept an unchanged one; then the field is at rest again.
// Wheel steps go to the owner instead of scrolling. The caret exists only
// while the field is edited and editable.
class LcdField : public juce::Component, public juce::SettableTooltipClient
{
public:
    LcdField();
    ~LcdField() override;

    // Editable, or read-only (a value that comes from elsewhere); the caret follows.
    void setEditable(bool editable);
    bool isReadOnly() const { return readOnly; }
    void setInputRestrictions(int maxLength, const juce::String& allowedCharacters);

    // The text shown, or while the field is edited the text typed so far.
    juce::String getText() const;
    // Shows a text; while the field is edited it replaces what was typed.
    void setText(const juce::String& newText);
    void setTooltip(const juce::String& newTooltip) override;

    // Starts an edit (if none runs) and gives its editor the focus.
    void startEditing();
    // The editor while the field is edited, else nullptr.
    juce::TextEditor* editor() const;

    std::function<void(const juce::String&)> onCommit;
    std::function<void(int step, bool shift)> onWheel;
    MessageSink onMessage;
    juce::String textAtFocus;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    class Editor;
    friend class Editor;

    // Sets an editor up as the field shows its text (the one that edits, or
    // the one that paints the field at rest).
    void configure(juce::TextEditor& target) const;
    void commit();
    void wheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& details);
    // After the editor lost the focus: the field is at rest again once the
    // editor's own callbacks have returned.
    void endEditingSoon();
    void endEditing();

    friend void styleAsLcd(LcdField& field, const juce::String& text);

    juce::String text;
    juce::Colour shownColour; // the theme's "lcd_text" when the text was last shown
    bool readOnly = false;
    bool clickStarting = false; // while a click on the field at rest starts an edit
    int maxLength = 0;
    juce::String allowedCharacters;
    std::unique_ptr<Editor> editing;
};

// Ctrl+Z and Ctrl+Y belong to the song's undo and redo while a field holds no
// edit of its own: when the text still equals the text at focus, the field
// gives the focus away (committing on the way) and true is returned, so its
// keyPressed reports the key unhandled and it travels on to the main view.
// Once the user has typed, the editor's own undo takes the key.
bool releaseFocusForUndoKeys(juce::TextEditor& editor, const juce::KeyPress& key, const juce::String& textAtFocus);

// Shows a value in the LCD manner (monospaced 15 px in "lcd_text", also for
// text shown earlier in another theme), unless the user is typing in the
// field: then nothing changes.
void styleAsLcd(LcdField& field, const juce::String& text);

} // namespace rv::ui
