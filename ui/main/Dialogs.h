#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The main view's question boxes and text dialogs, in the program's look. Both
// return at once; the answer comes later, on the message thread, after the
// window closed (the caller's callback must check that its owner still lives).
namespace rv::ui {

// A question box with the question icon over owner. onAnswer gets the index
// of the button pressed in buttons; Escape presses the last one.
void showQuestion(juce::Component* owner, const juce::String& title, const juce::String& text,
                  const juce::StringArray& buttons, std::function<void(int)> onAnswer);

// A modal dialog with one text field holding text, all of it selected, so
// that typing replaces it; the buttons okButton (Return) and "Cancel"
// (Escape). onEntered gets the field's text on okButton only.
void showTextDialog(juce::Component* owner, const juce::String& title, const juce::String& prompt,
                    const juce::String& text, const juce::String& okButton,
                    std::function<void(const juce::String&)> onEntered);

// The same two inside parent (a dialog that is itself inside the window): in
// front of everything parent shows, modal, Return pressing the first button
// and Escape the last. They need no window of their own, so nothing can hide
// them and the keys typed meanwhile reach them.
void askInside(juce::Component& parent, const juce::String& title, const juce::String& text,
               const juce::StringArray& buttons, std::function<void(int)> onAnswer);
void askTextInside(juce::Component& parent, const juce::String& title, const juce::String& prompt,
                   const juce::String& okButton, std::function<void(const juce::String&)> onEntered);
// A warning inside parent with one "Close" button (Return or Escape).
void warnInside(juce::Component& parent, const juce::String& title, const juce::String& text);

// The window under a box that just closed, painted again at once: the window
// system's request for it may reach JUCE only with the next mouse move.
void repaintBehind(juce::Component* owner);

} // namespace rv::ui
