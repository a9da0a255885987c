#pragma once

#include <juce_core/juce_core.h>

namespace rv::ui {

// Upper case, code point by code point: the Latin-1 small letters à..ö and
// ø..þ and the letters ÿ and œ by a fixed table, every other code point by the
// C library's wide mapping of the C.UTF-8 locale, so the result never depends
// on the locale a host has set. ß stays as it is (no single capital).
juce::String upperCase(const juce::String& text);

} // namespace rv::ui
