#pragma once

#include "ui/shell/OwnerCall.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// A dashed field from which the user drags files out to other applications.
// After 4 px of movement with the button held it asks its owner for the files
// (the owner writes them into the temporary folder) and offers them for
// copying, never for moving.
class DragZone : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit DragZone(juce::String label);

    std::function<juce::StringArray()> getFiles;
    MessageSink onMessage;
    // Starts the external drag of the files, calling `ended` when it is over;
    // false when no drag could start. The platform's drag unless replaced.
    std::function<bool(const juce::StringArray& files, std::function<void()> ended)> startExternalDrag;

    juce::String label; // shown while the zone offers nothing
    juce::String text;
    bool enabled = false; // the zone's own flag, not juce::Component::isEnabled
    bool dragging = false;

    // The given text when enabled, else the label.
    void setText(const juce::String& newText, bool enabled);

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    // The owner is asked at most once per press: writing the files may fail,
    // and asking again at every move would write them again and again.
    bool askedThisPress = false;
    bool hovered = false;
};

// Whether a file dropped onto the program may be imported: a .mid or .midi
// file (any case) outside the program's temporary folder, where the drag
// zones put the files they hand out.
bool isImportableMidiFile(const juce::String& path);

} // namespace rv::ui
