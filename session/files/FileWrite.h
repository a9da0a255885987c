#pragma once

// The one way Tembrio writes a file: a save never destroys what it replaces.
// JUCE's File::replaceWithData, copyFileTo and moveFileTo do not check that
// their bytes reached the disk (a full disk leaves a short or empty file in
// place of the old one while they report success), so nothing here uses them.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>

namespace rv {

// Replaces the file's whole content with size bytes of data, creating its
// folder (with its parents) when missing. The bytes go to a hidden temporary
// file beside it; every byte written is checked, the file is synced to disk
// and only then renamed over the target, so the target holds either its old
// content or all of the new one. On any failure the temporary file is
// removed, the target is left as it was and the result is false.
bool replaceFileContent(const juce::File& file, const void* data, std::size_t size);

// The same with the bytes of source as the new content. False too when
// source cannot be read whole (or changed size while it was read).
bool copyFileContent(const juce::File& source, const juce::File& target);

// The step that writes bytes into an open temporary file: ::write by
// default. It returns the number of bytes written (possibly fewer than
// asked) or -1 with errno set. Replaceable for tests that need a disk
// running out of room where no small file system can be mounted.
using FileWriteStep = std::function<long(int descriptor, const void* data, std::size_t size)>;

// Replaces the write step while it lives (message thread only, nothing
// writing at the time), and puts the previous one back.
class ScopedFileWriteStep
{
public:
    explicit ScopedFileWriteStep(FileWriteStep step);
    ~ScopedFileWriteStep();
    ScopedFileWriteStep(const ScopedFileWriteStep&) = delete;
    ScopedFileWriteStep& operator=(const ScopedFileWriteStep&) = delete;

private:
    FileWriteStep previous;
};

} // namespace rv
