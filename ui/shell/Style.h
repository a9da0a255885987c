#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// Style properties: named entries of a component's property set that choose
// how the look draws it ("primary", "caption", "lcd", ...), read at paint time.
bool styleFlag(const juce::Component& component, const char* name);
juce::String segmentOf(const juce::Button& button);
void setSegment(juce::Component& component, const char* position);
void setPrimary(juce::Component& component, bool on);
void setKeep(juce::Component& component);
// A button for something not made yet that a click makes: drawn whole, in a
// dashed outline, where a faded button would read as disabled and be hard to
// read.
void setPlaceholder(juce::Component& component, bool on);

// Upper case code point by code point: the Latin-1 small letters and ÿ, œ by
// rule, the rest by the C library's towupper of C.UTF-8, so the result does not
// depend on the locale a host has set. ß keeps its one letter.
juce::String upperCase(const juce::String& text);

// upperCase of the text when the current theme shows captions in capitals.
juce::String upperIfTheme(const juce::String& text);

// The corner radius of a framed field or button.
inline constexpr float frameCorner = 5.0f;

// Fills a rounded rectangle in the current theme's colour of that name.
void fillRounded(juce::Graphics& g, juce::Rectangle<float> area, const char* colourName, float cornerSize);
// Adds to covered what fillRounded paints wholly of that area: all of it
// but its four corners, when the theme's colour of that name is opaque. A
// paint that fills its ground first leaves that part out of the fill.
void addWhollyCovered(juce::RectangleList<int>& covered, juce::Rectangle<int> area, const char* colourName,
                      float cornerSize);
// For a component whose paint first fills its whole area with this theme
// colour: opaque when the colour is, so that nothing under it is painted.
void fillsWith(juce::Component& component, const char* colourName);

// The width of the text in that font, rounded up to whole pixels: what the
// layouts measure, so that a text is never clipped by a fraction.
int textWidth(const juce::String& text, const juce::Font& font);

// The label's "size" property becomes the largest size from largest down in
// steps of 0.5, not below smallest, at which its text (the theme's UI font,
// regular) fits the label's width less its border.
void fitLabelFont(juce::Label& label, float largest, float smallest);

} // namespace rv::ui
