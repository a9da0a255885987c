#include "session/files/FileWrite.h"

#if !JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rv {

namespace {

FileWriteStep& writeStep()
{
#if JUCE_WINDOWS
    static FileWriteStep step;
#else
    static FileWriteStep step = [](int descriptor, const void* data, std::size_t size) -> long {
        return static_cast<long>(::write(descriptor, data, size));
    };
#endif
    return step;
}

} // namespace

ScopedFileWriteStep::ScopedFileWriteStep(FileWriteStep step) : previous(std::move(writeStep()))
{
    writeStep() = std::move(step);
}

ScopedFileWriteStep::~ScopedFileWriteStep()
{
    writeStep() = std::move(previous);
}

#if JUCE_WINDOWS

namespace {

bool replaceWith(const juce::File& file, const void* data, std::size_t size)
{
    if (file == juce::File() || !file.getParentDirectory().createDirectory().wasOk())
        return false;
    juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (!out.openedOk() || !out.write(data, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    // The stream does not report a short write of its buffer: the size does.
    return temporary.getFile().getSize() == static_cast<juce::int64>(size)
           && temporary.overwriteTargetFileWithTemporary();
}

} // namespace

bool replaceFileContent(const juce::File& file, const void* data, std::size_t size)
{
    return replaceWith(file, data, size);
}

bool copyFileContent(const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock bytes;
    return source.existsAsFile() && source.loadFileAsData(bytes)
           && static_cast<juce::int64>(bytes.getSize()) == source.getSize()
           && replaceWith(target, bytes.getData(), bytes.getSize());
}

#else

namespace {

bool writeAll(int descriptor, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const long written = writeStep()(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Nothing written without an error is a full disk all the same.
        if (written <= 0 || static_cast<std::size_t>(written) > size)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A new hidden file beside target, open for writing; -1 when none could be made.
int createTemporary(const juce::File& target, std::string& path)
{
    // Part of the name only: the temporary name must stay within the
    // file system's limit however long the target's is.
    const juce::String stem = "." + target.getFileName().substring(0, 64) + ".tmp-";
    juce::Random random;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        path = target.getSiblingFile(stem + juce::String::toHexString(random.nextInt64())).getFullPathName().toStdString();
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Writes what fill puts into the open temporary file as target's content.
bool replaceWith(const juce::File& target, const std::function<bool(int descriptor)>& fill)
{
    if (target == juce::File() || !target.getParentDirectory().createDirectory().wasOk())
        return false;
    std::string temporary;
    const int descriptor = createTemporary(target, temporary);
    if (descriptor < 0)
        return false;
    bool ok = fill(descriptor);
    // Synced before the rename, so that after a crash the name holds the old
    // bytes or the new ones, never a file whose blocks never reached the
    // disk. The folder is not synced: a lost rename leaves the old file,
    // which is whole.
    ok = ok && ::fsync(descriptor) == 0;
    // A failed close can be the write-back that did not happen.
    ok = ::close(descriptor) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.getFullPathName().toRawUTF8()) == 0;
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

bool replaceFileContent(const juce::File& file, const void* data, std::size_t size)
{
    return replaceWith(file, [&](int descriptor) { return writeAll(descriptor, static_cast<const char*>(data), size); });
}

bool copyFileContent(const juce::File& source, const juce::File& target)
{
    const int input = ::open(source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (input < 0)
        return false;
    struct stat info
    {
    };
    bool ok = ::fstat(input, &info) == 0 && S_ISREG(info.st_mode);
    ok = ok && replaceWith(target, [&](int descriptor) {
             char buffer[65536];
             off_t copied = 0;
             for (;;)
             {
                 const auto got = ::read(input, buffer, sizeof(buffer));
                 if (got < 0 && errno == EINTR)
                     continue;
                 if (got < 0)
                     return false;
                 if (got == 0)
                     return copied == info.st_size;
                 if (!writeAll(descriptor, buffer, static_cast<std::size_t>(got)))
                     return false;
                 copied += got;
             }
         });
    ::close(input);
    return ok;
}

#endif

} // namespace rv
