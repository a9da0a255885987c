#pragma once

#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// An editable value drawn like a liquid-crystal display (the look draws
// editors carrying the "lcd" property that way). It commits its whole text on
// Return, on Escape and whenever it loses the focus, so the owner sees the
// same text more than once and must accept an unchanged one. Wheel steps go
// to the owner instead of scrolling. The caret exists only while the field has
// the focus and can be edited: an unfocused caret is never shown, but its
// blink timer would wake the message thread while the editor stands idle.
class LcdField : public juce::TextEditor
{
public:
    LcdField();

    // Editable, or read-only (a value that comes from elsewhere); the caret follows.
    void setEditable(bool editable);

    std::function<void(const juce::String&)> onCommit;
    std::function<void(int step, bool shift)> onWheel;
    MessageSink onMessage;
    juce::String textAtFocus;

    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void focusLost(juce::Component::FocusChangeType cause) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void commit();
};

// Ctrl+Z and Ctrl+Y belong to the song's undo and redo while a field holds no
// edit of its own: when the text still equals the text at focus, the field
// gives the focus away (committing on the way) and true is returned, so its
// keyPressed reports the key unhandled and it travels on to the main view.
// Once the user has typed, the editor's own undo takes the key.
bool releaseFocusForUndoKeys(juce::TextEditor& editor, const juce::KeyPress& key, const juce::String& textAtFocus);

// Shows a value in the LCD manner (monospaced 15 px in "lcd_text", also for
// text typed earlier in another theme), unless the user is typing in the
// field: then nothing changes.
void styleAsLcd(juce::TextEditor& editor, const juce::String& text);

} // namespace rv::ui
