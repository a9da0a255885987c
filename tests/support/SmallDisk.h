#pragma once

// A small file system of a test's own that runs out of room, and a write step
// that runs out of room for the machines where none can be mounted. The file
// system is a tmpfs mounted in this process's own mount namespace (nobody
// else sees it, and it goes with the process). Mounting needs the right to
// (root, as CI runs the tests); where the machine refuses, mounted() is false
// and failure() says why, so the test can skip with that reason.
#include "session/files/FileWrite.h"

#include <juce_core/juce_core.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace rv::test {

class SmallDisk
{
public:
    static constexpr std::size_t page = 4096;

    // A fresh tmpfs of that many bytes at folder (created when missing).
    SmallDisk(const juce::File& folder, std::size_t bytes) : root(folder)
    {
        root.createDirectory();
        if (!ownNamespace())
            return;
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tembrio-test", path().c_str(), "tmpfs", 0, options.c_str()) != 0)
        {
            why = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
            return;
        }
        isMounted = true;
    }

    ~SmallDisk()
    {
        if (isMounted)
            ::umount2(path().c_str(), MNT_DETACH);
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return isMounted; }
    const std::string& failure() const { return why; }
    const juce::File& folder() const { return root; }

    // Fills the disk with a hidden file until exactly `left` bytes (whole
    // pages) are free; whether that worked.
    bool fill(std::size_t left)
    {
        const std::string filler = path() + "/.filler";
        const int descriptor = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return false;
        const std::string block(page, 'x');
        off_t size = 0;
        for (;;)
        {
            const auto written = ::write(descriptor, block.data(), block.size());
            if (written <= 0)
                break;
            size += written;
        }
        const bool ok = ::ftruncate(descriptor, size - static_cast<off_t>(left)) == 0;
        ::close(descriptor);
        return ok && freeBytes() == left;
    }

    // Gives the room back.
    void empty() const { ::unlink((path() + "/.filler").c_str()); }

    std::size_t freeBytes() const
    {
        struct statvfs info
        {
        };
        if (::statvfs(path().c_str(), &info) != 0)
            return 0;
        return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
    }

private:
    juce::File root;
    bool isMounted = false;
    std::string why;

    std::string path() const { return root.getFullPathName().toStdString(); }

    // This process's own mount namespace, with no mount shared back to the
    // machine's; made once.
    bool ownNamespace()
    {
        static const std::string refused = [] {
            if (::unshare(CLONE_NEWNS) != 0)
                return "cannot make a mount namespace: " + std::string(std::strerror(errno));
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return "cannot make the mounts private: " + std::string(std::strerror(errno));
            return std::string();
        }();
        why = refused;
        return refused.empty();
    }
};

// The file's bytes; empty when it cannot be read.
inline std::string fileBytes(const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.existsAsFile() || !file.loadFileAsData(data))
        return {};
    return std::string(static_cast<const char*>(data.getData()), data.getSize());
}

// Every file below folder (hidden ones too, a disk's filler left out), by
// path relative to folder, with its bytes: what a failed save must leave as
// it was.
inline std::map<juce::String, std::string> filesBelow(const juce::File& folder)
{
    std::map<juce::String, std::string> files;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFiles))
        if (entry.getFile().getFileName() != ".filler")
            files[entry.getFile().getRelativePathFrom(folder)] = fileBytes(entry.getFile());
    return files;
}

// The write step of a disk at folder with `left` bytes of room, counted over
// all the files written there while it lives; files elsewhere have room.
inline ScopedFileWriteStep writesRunningOut(std::size_t& left, const juce::File& folder)
{
    const std::string prefix = folder.getFullPathName().toStdString() + "/";
    return ScopedFileWriteStep([&left, prefix](int descriptor, const void* data, std::size_t size) -> long {
        std::string path(4096, '\0');
        const auto length = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path.data(),
                                       path.size());
        if (length <= 0 || path.compare(0, prefix.size(), prefix) != 0)
            return static_cast<long>(::write(descriptor, data, size));
        if (left == 0)
        {
            errno = ENOSPC;
            return -1;
        }
        const auto written = ::write(descriptor, data, std::min(size, left));
        if (written > 0)
            left -= static_cast<std::size_t>(written);
        return static_cast<long>(written);
    });
}

} // namespace rv::test
