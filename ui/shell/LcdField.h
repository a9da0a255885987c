#pragma once

#include "ui/shell/EditableField.h"
#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// An editable value drawn like a liquid-crystal display (the look draws
// editors carrying the "lcd" property that way), an editor only while edited.
// The edit starts with the whole text selected. It commits its whole text on
// Return, on Escape and whenever it loses the focus, so the owner sees the
// same text more than once and must accept an unchanged one; then the field
// is at rest again. Wheel steps go to the owner instead of scrolling. The
// caret shows only while the field is edited and editable.
class LcdField : public EditableField
{
public:
    LcdField() = default;

    // Editable, or read-only (a value that comes from elsewhere); the caret follows.
    void setEditable(bool editable);
    bool isReadOnly() const { return readOnly; }

    std::function<void(const juce::String&)> onCommit;
    std::function<void(int step, bool shift)> onWheel;
    MessageSink onMessage;

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    void style(juce::TextEditor& target) const override;
    void left() override;
    void returnPressed() override;
    void escapePressed() override;
    bool takesWheelWhileEdited() const override;

private:
    void commit();

    friend void styleAsLcd(LcdField& field, const juce::String& text);

    juce::Colour shownColour; // the theme's "lcd_text" when the text was last shown
    bool readOnly = false;
};

// Shows a value in the LCD manner (monospaced 15 px in "lcd_text", also for
// text shown earlier in another theme), unless the user is typing in the
// field: then nothing changes.
void styleAsLcd(LcdField& field, const juce::String& text);

} // namespace rv::ui
