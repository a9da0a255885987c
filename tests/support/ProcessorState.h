#pragma once

// The plug-in's state as a host moves it: the two state calls with text.
#include "plugin/Processor.h"

#include <string>

namespace rv::test {

inline std::string stateOf(RhyvoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return {static_cast<const char*>(block.getData()), block.getSize()};
}

inline void setState(RhyvoProcessor& processor, const std::string& text)
{
    processor.setStateInformation(text.data(), static_cast<int>(text.size()));
}

} // namespace rv::test
