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

} // namespace rv::ui
