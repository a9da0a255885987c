#pragma once

#include "model/DocumentLimits.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <exception>

namespace rv {

// Where a bound stops the user: in a document being read (a file, the host's
// state), or in a command about to make a song the readers would refuse.
enum class LimitContext
{
    document,
    command,
};

// The bound in the user's words, translated, with the numbers grouped as the
// language writes them: "This song has 1,001 sections; Tembrio allows at most
// 1,000", or for a command "The song would have 1,001 sections; ...".
juce::String limitMessage(const LimitError& error, LimitContext context);

// A whole number with its digits in groups of three, the language's way:
// "1,000,000" in English, "1.000.000" in German and Spanish, "1 000 000"
// (narrow no-break spaces) in French.
juce::String countText(std::int64_t n);

// Why something failed, for the user: a bound in the user's words, else the
// exception's own text.
juce::String failureText(const std::exception& error, LimitContext context);

} // namespace rv
