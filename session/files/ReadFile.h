#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>

namespace rv {

// The largest file the open, load and import commands read, in MB: far above
// any project, structure, motif or MIDI file the program writes or a DAW
// exports, and small enough to read in a moment.
constexpr std::int64_t largestReadFileMB = 64;

// The whole content of a regular file of at most largestReadFileMB MB, or
// nothing with the reason, translated and naming the file, in error. A folder,
// a pipe, a device or a socket is refused before it is opened: reading a pipe
// would wait for a writer that may never come, and a device such as /dev/zero
// never ends. A file that cannot be opened or read gives the system's reason.
std::optional<std::string> readRegularFile(const juce::File& file, juce::String& error);

} // namespace rv
