#pragma once

#include "model/Library.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <exception>
#include <string>

// Helpers shared by the session's source files.
namespace rv::sessionSupport {

// The documents the program ships, on their own: what the session falls back
// to when a user file that replaces one of them cannot be read.
const Library& builtinLibrary();

// The most takes a session keeps, and reads back from a state.
inline constexpr std::size_t maxTakes = 50;

juce::String utf8(const std::string& text);

// "Error: {error}" with the exception's text, translated.
juce::String errorMessage(const std::exception& error);

} // namespace rv::sessionSupport
