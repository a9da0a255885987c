#include "session/files/ReadFile.h"

#include "text/Translation.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rv {
namespace {

constexpr std::int64_t largestBytes = largestReadFileMB * 1024 * 1024;

juce::String cannotRead(const juce::File& file, int error)
{
    return trArgs("Cannot read {file}: {reason}",
                  {{"file", file.getFileName()}, {"reason", juce::String::fromUTF8(std::strerror(error))}});
}

// Why a file of that kind and size is not read; empty when it is read.
juce::String refusal(const juce::File& file, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return trArgs("{file} is a folder, not a file.", {{"file", file.getFileName()}});
    if (!S_ISREG(info.st_mode))
        return trArgs("{file} is not a regular file (a device, a pipe or a socket): it is not read.",
                      {{"file", file.getFileName()}});
    if (info.st_size > largestBytes)
        return trArgs("{file} is larger than {size} MB: it is not read.",
                      {{"file", file.getFileName()}, {"size", juce::String(largestReadFileMB)}});
    return {};
}

// Closes the descriptor whichever way the read ends.
struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<std::string> readRegularFile(const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    struct stat info
    {
    };
    if (::stat(path.toRawUTF8(), &info) != 0)
    {
        error = cannotRead(file, errno);
        return std::nullopt;
    }
    if (error = refusal(file, info); error.isNotEmpty())
        return std::nullopt;

    // Not blocking, in case the file was swapped for a pipe since the look
    // above; the type is checked again on what was opened.
    const Descriptor opened{::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (opened.fd < 0)
    {
        error = cannotRead(file, errno);
        return std::nullopt;
    }
    if (::fstat(opened.fd, &info) != 0)
    {
        error = cannotRead(file, errno);
        return std::nullopt;
    }
    if (error = refusal(file, info); error.isNotEmpty())
        return std::nullopt;

    // Read to the end, whatever the size said: a file that grew meanwhile is
    // still bounded by the largest size.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (true)
    {
        const ssize_t got = ::read(opened.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            error = cannotRead(file, errno);
            return std::nullopt;
        }
        if (got == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<std::int64_t>(content.size()) > largestBytes)
        {
            info.st_size = static_cast<off_t>(content.size());
            error = refusal(file, info);
            return std::nullopt;
        }
    }
}

} // namespace rv
