#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rv {

// The model, the generator and the documents name lanes, controls, fills,
// crash modes and characters by lower-case keys; these turn them into the
// texts the user reads. Every English text is a key of the translation
// documents and is looked up by rv::tr at the moment of the call.

// The shared lookup of the name tables: the key's English text passed through
// rv::tr, or the key itself, untranslated, when the table lacks it.
juce::String displayText(const std::map<std::string, std::string>& table, const std::string& key);

// "Kick", "Closed hi-hat", ...
juce::String laneDisplayName(const std::string& laneKey);

// "Density", "Ghost notes", ... and what each control does.
juce::String controlDisplayName(const std::string& controlKey);
juce::String controlHelpText(const std::string& controlKey);

// "small · 1 beat", ... and what each fill plays.
juce::String fillDisplayName(const std::string& type);
juce::String fillHelpText(const std::string& type);

// The fill's name up to its first " ·": "small" for "small · 1 beat", the whole
// name when it has none. Cut from the translated name, so a translation keeps
// its short form as long as it keeps the separator.
juce::String fillShortName(const std::string& type);

// "Auto", "Always", "Never".
juce::String crashModeName(const std::string& mode);

// "16th hi-hats", "syncopated kick", ...
juce::String characterDisplayName(const std::string& key);

juce::String energyHelpText();
juce::String crashHelpText();
juce::String complexityHelpText();
// The Keep take button's help: in the standalone program (standalone true)
// in its own terms, else in a host's.
juce::String keepTakeHelpText(bool standalone = false);

// Every English text of the name tables above, each once: the texts these
// functions hand to rv::tr without a literal at the call, which the translation
// documents must cover as well.
std::vector<std::string> displayNameTexts();

// Text forms (TextForms.cpp).

// "1 bar", "0 bars", "16 bars".
juce::String barsText(int n);

// The seed in base 36 with upper-case digits, without leading zeros; "0" for
// a seed of 0 or below.
juce::String seedText(std::int64_t seed);

// A seed typed in base 36: white space around it is dropped, lower case is
// read as upper case; empty, more than 12 digits or any other character gives
// nothing. Twelve digits always fit: 36^12 - 1 is below 2^63.
std::optional<std::int64_t> parseSeedText(const juce::String& text);

// The decimal sign of the language in force: "," in German, French and
// Spanish, "." in English. For what is shown only: files, documents and the
// host's state write a point whatever the language.
juce::String decimalSign();

// The value with places decimals and the language's decimal sign: "97,5" in
// German, "97.5" in English.
juce::String decimalText(double value, int places);

// A tempo as the fields show it: "120" for a whole value, else to a tenth
// with the language's decimal sign: "97.5", "97,5" in German.
juce::String formatTempo(double bpm);

// A file's size as a file list shows it, in the user's language: "1 byte",
// "734 bytes", then to a tenth in KB, MB or GB (units of 1,024), with the
// language's decimal sign: "3.5 KB", "3,5 Ko".
juce::String fileSizeText(std::int64_t bytes);

// When a file was last changed, as a file list shows it in every language:
// "2026-12-16 01:03", local time.
juce::String fileDateText(juce::Time time);

// Help-text markup for a text box: "<br>" becomes a line break, "<b>" and
// "</b>" become "**".
juce::String toBoxMarkup(const juce::String& text);

} // namespace rv
