#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Question boxes, text dialogs and warnings in the program's look, inside a
// component of the window (the main view, a panel or a dialog over it). They
// need no window of their own, so no window system can hide them behind
// another window or leave them without the keyboard: the keys typed while one
// is open reach it. Each is modal, centred in front of everything its parent
// shows, and closes as if cancelled when its parent goes (left open without
// it, it would block every window of the program). They return at once; the
// answer comes later on the message thread, and the caller's callback must
// check that its owner still lives.
namespace rv::ui {

// A question box with the question icon. onAnswer gets the index of the
// button pressed in buttons: Return presses the first, Escape the last.
void askInside(juce::Component& parent, const juce::String& title, const juce::String& text,
               const juce::StringArray& buttons, std::function<void(int)> onAnswer);

// A dialog with one text field holding text (cut to what a field takes), all
// of it selected, so that typing replaces it; the buttons okButton (Return)
// and "Cancel" (Escape). onEntered gets the field's text on okButton only.
void askTextInside(juce::Component& parent, const juce::String& title, const juce::String& prompt,
                   const juce::String& text, const juce::String& okButton,
                   std::function<void(const juce::String&)> onEntered);

// A warning with one "Close" button (Return or Escape) inside owner, which
// reports a failure that needs acknowledging (a file that could not be read
// or written). Without an owner there is nothing to show it inside: it opens
// on the desktop then, rather than being lost.
void showMessageBox(juce::Component* owner, const juce::String& title, const juce::String& text);

} // namespace rv::ui
