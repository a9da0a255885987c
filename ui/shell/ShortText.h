#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace rv::ui {

// A text from a document may be of any length: a name of a million
// characters without a space, a label of megabytes. Laying a text out costs
// in proportion to its length (JUCE's layout worse than that on one long
// word), so every place that draws such a text first cuts it to what the
// place can show. The document keeps its text whole; only the picture is cut.

// The text itself when it has at most maxCharacters characters, else its first
// maxCharacters - 1 characters and "…". Reads no further into the text than
// that, so the cost does not grow with the text (at least one character).
juce::String shortenedText(const juce::String& text, int maxCharacters);

// The most characters `lines` lines of that width can show in a font of that
// height, counted with glyphs narrower than any real font has: the cut never
// shows, the place's own fitting (an ellipsis, clipping) does the rest.
int visibleCharacters(float width, float fontHeight, int lines = 1);

// shortenedText with visibleCharacters of the place.
juce::String fitToPlace(const juce::String& text, float width, float fontHeight, int lines = 1);

// shortenedText of a document's UTF-8 text, converting no more of its bytes
// than the characters shown need: converting megabytes costs as much as
// drawing them.
juce::String shortenedUtf8(const std::string& text, int maxCharacters);

// A document's name (UTF-8) as a sentence, a caption or a menu quotes it: at
// most nameCharacters characters, so the rest of the sentence stays readable.
constexpr int nameCharacters = 60;
juce::String quotedName(const std::string& name);

// A message box's text as far as the box shows it (a message may quote a
// document's text whole: "Unknown style: …").
juce::String messageText(const juce::String& text);

// The most characters an editing field shows or takes: a field given a longer
// text shows it cut, and a text typed or pasted stops there.
constexpr int fieldCharacters = 1000;

// The most characters a file dialog's name field takes: a whole path, as long
// as the system lets one be. A longer paste stops there, like a field's.
constexpr int pathCharacters = 4096;

} // namespace rv::ui
