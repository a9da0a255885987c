#pragma once

#include "text/Translation.h"

#include <juce_core/juce_core.h>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace rv::ui {

// Where a widget reports a failure of its owner's code: the status line.
using MessageSink = std::function<void(const juce::String&)>;

// Runs owner code that a widget calls from a JUCE callback. An exception must
// not reach JUCE or the host: a std::exception becomes "Error: {error}" on the
// sink, and the caller gets a default value (an empty menu or file list) and
// stays usable.
template <typename Call>
auto callOwner(const MessageSink& onMessage, Call&& call) -> decltype(call())
{
    using Result = decltype(call());
    try
    {
        return std::forward<Call>(call)();
    }
    catch (const std::exception& error)
    {
        if (onMessage)
            onMessage(trArgs("Error: {error}", {{"error", juce::String::fromUTF8(error.what())}}));
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

} // namespace rv::ui
