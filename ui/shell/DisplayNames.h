#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <string>

namespace rv::ui {

// The shared lookup of the name tables: the key's English text passed through
// rv::tr, or the key itself, untranslated, when the table lacks it.
juce::String displayText(const std::map<std::string, std::string>& table, const std::string& key);

// "Kick", "Closed hi-hat", ... in the current language.
juce::String laneDisplayName(const std::string& laneKey);

// "Density", "Ghost notes", ... in the current language.
juce::String controlDisplayName(const std::string& controlKey);

// "1 bar", "0 bars", "16 bars", in the current language.
juce::String barsText(int n);

// The seed in base 36 with upper-case digits, without leading zeros; "0" for
// a seed of 0 or below.
juce::String seedText(std::int64_t seed);

} // namespace rv::ui
