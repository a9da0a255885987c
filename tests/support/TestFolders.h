#pragma once

// Folders of a test's own, inside the empty root that support/IsolatedHome.cpp
// gives every test process.
#include <juce_core/juce_core.h>

#include <cstdlib>

namespace rv::test {

// The folder at that path below the test root, emptied and made again.
inline juce::File freshFolder(const juce::String& path)
{
    auto folder = juce::File(juce::String(std::getenv("TEMBRIO_TEST_ROOT"))).getChildFile(path);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

} // namespace rv::test
