#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// A paragraph of help or information text. Words between a pair of "**" are
// bold (in "text"); a "**" without a partner makes the rest bold. With a
// minimum font size the box shrinks its font in half-pixel steps until the
// text fits its height. A document's text of any length is cut, before
// layout, to what the box can show.
class TextBox : public juce::Component
{
public:
    TextBox();

    juce::String text;
    bool framed = false;
    float fontSize = 12.5f;
    float minFontSize = 0.0f;         // 0: never shrink
    const char* colourName = "muted"; // a string literal, kept as given

    void setText(const juce::String& newText);
    void setFontSize(float size);
    void setColourName(const char* name);

    // The size the box paints with.
    float fitFontSize() const;
    // The height the text needs at that width (size <= 0: fontSize).
    float textHeight(float width, float size) const;
    // The runs of the text as far as the box's text area can show it (a box
    // not yet sized counts as the tallest and widest box there is).
    juce::AttributedString layoutText(float size) const;

    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<float> textArea() const;
    juce::AttributedString runsOf(const juce::String& shown, float size) const;
    juce::AttributedString runsFor(float width, float height, float size) const;
    float laidOutHeight(float width, float height, float size) const;
    // The height the text needs at that width, laid out as far as a box of
    // that height shows it.
    float neededHeight(float width, float height, float size) const;
};

} // namespace rv::ui
