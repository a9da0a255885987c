#include "session/PlaybackLog.h"

#include <mutex>
#include <string>

#if !JUCE_WINDOWS
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rv {

namespace {

constexpr juce::int64 maxLogBytes = 262144;

#if !JUCE_WINDOWS

enum class FolderState
{
    missing,
    ours,        // a folder of this user, mode 0700 or narrower
    oursButOpen, // a folder of this user that others may enter or write into
    foreign,     // another user's, a symbolic link, or not a folder
};

FolderState inspect(const std::string& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? FolderState::missing : FolderState::foreign;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return FolderState::foreign;
    return (info.st_mode & 077) != 0 ? FolderState::oursButOpen : FolderState::ours;
}

bool makePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0)
        return false;
    // mkdir applies the umask, which may take away our own rights too.
    return ::chmod(path.c_str(), 0700) == 0 && inspect(path) == FolderState::ours;
}

// Makes sure that path is a folder only this user can reach.
bool ensurePrivateFolder(const std::string& path)
{
    switch (inspect(path))
    {
    case FolderState::ours: return true;
    case FolderState::missing:
        // Someone may create it between the look and the mkdir: look again.
        return makePrivateFolder(path) || inspect(path) == FolderState::ours;
    case FolderState::oursButOpen:
        // Others could have put files (or links) into it: nothing in it can be trusted.
        if (!juce::File(juce::String::fromUTF8(path.c_str())).deleteRecursively(false))
            return false;
        return makePrivateFolder(path);
    case FolderState::foreign: return false;
    }
    return false;
}

// A private folder with a name nobody could have taken beforehand, for when
// the usual name is held by another user.
juce::File uniqueFallbackFolder(const juce::File& base, const juce::String& name)
{
    static std::mutex guard;
    static std::string made;
    const std::lock_guard<std::mutex> lock(guard);
    if (!made.empty() && inspect(made) == FolderState::ours)
        return juce::File(juce::String::fromUTF8(made.c_str()));
    std::string pattern = base.getChildFile(name + "-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    made = pattern;
    return juce::File(juce::String::fromUTF8(made.c_str()));
}

#endif

} // namespace

juce::File tempFolder()
{
#if JUCE_WINDOWS
    // The Windows temp folder is already the user's own.
    auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Tembrio");
    folder.createDirectory();
    return folder;
#else
    juce::File base;
    juce::String name = "Tembrio";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && juce::File(juce::String::fromUTF8(runtime)).isDirectory())
    {
        base = juce::File(juce::String::fromUTF8(runtime));
    }
    else
    {
        // The shared temporary folder: the user id keeps users apart.
        base = juce::File::getSpecialLocation(juce::File::tempDirectory);
        name << "-" << juce::String(static_cast<juce::int64>(::geteuid()));
    }
    const auto folder = base.getChildFile(name);
    if (ensurePrivateFolder(folder.getFullPathName().toStdString()))
        return folder;
    return uniqueFallbackFolder(base, name);
#endif
}

void appendPlaybackLog(const juce::String& text)
{
    try
    {
        const auto folder = tempFolder();
        if (folder == juce::File() || !folder.createDirectory())
            return;
        const auto file = folder.getChildFile("playback.log");
        if (file.existsAsFile() && file.getSize() > maxLogBytes)
            file.deleteFile();
        const juce::String line = juce::Time::getCurrentTime().formatted("%Y-%m-%d %H:%M:%S ") + text + "\n";
        juce::FileOutputStream out(file, 16384);
        if (!out.openedOk())
            return;
        const std::string bytes = line.toStdString();
        for (const char byte : bytes)
        {
            if (byte == '\r')
                continue;
            if (!out.writeByte(byte))
                break;
        }
    }
    catch (...)
    {
        // The log is a diagnostic aid: it must never disturb the program.
    }
}

} // namespace rv
