#include "session/files/Trash.h"

#include "session/files/FileWrite.h"

#if !JUCE_WINDOWS && !JUCE_MAC
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rv {

#if JUCE_WINDOWS || JUCE_MAC

bool moveToTrash(const juce::File& file)
{
    // The system's own recycle bin; JUCE reports success for a missing file.
    return file.exists() && file.moveToTrash();
}

#else

namespace {

bool exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0;
}

// The folder, made private when it has to be created; whether it is a folder now.
bool ensureFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

juce::File trashFolder()
{
    // A relative XDG_DATA_HOME is invalid and ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return juce::File(juce::String::fromUTF8(data)).getChildFile("Trash");
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return juce::File(juce::String::fromUTF8(home)).getChildFile(".local/share/Trash");
    return {};
}

// The path as a URI path: every byte but the unreserved ones and "/" escaped.
std::string escapedPath(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '_' || byte == '.' || byte == '~' || byte == '/')
        {
            escaped += c;
        }
        else
        {
            escaped += '%';
            escaped += hex[byte >> 4];
            escaped += hex[byte & 15];
        }
    }
    return escaped;
}

// The n-th name tried for a file: the name itself, then " n" before its
// first extension (a leading dot does not start one).
juce::String candidateName(const juce::String& name, int n)
{
    if (n == 1)
        return name;
    const int dot = name.indexOfChar(1, '.');
    if (dot < 0)
        return name + " " + juce::String(n);
    return name.substring(0, dot) + " " + juce::String(n) + name.substring(dot);
}

bool writeAll(int descriptor, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const auto written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Renames source to target; across file systems copies it with a checked
// write and removes the original only once the copy is whole. A copy that
// cannot be finished, or an original that cannot be removed, leaves the
// original where it was and no copy behind.
bool moveFile(const std::string& source, const juce::File& target)
{
    const std::string destination = target.getFullPathName().toStdString();
    if (::rename(source.c_str(), destination.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    struct stat original
    {
    };
    struct stat copy
    {
    };
    const juce::File from(juce::String::fromUTF8(source.c_str()));
    if (::lstat(source.c_str(), &original) != 0 || !S_ISREG(original.st_mode) || !copyFileContent(from, target))
        return false;
    if (::stat(destination.c_str(), &copy) == 0 && copy.st_size == original.st_size && ::unlink(source.c_str()) == 0)
        return true;
    ::unlink(destination.c_str());
    return false;
}

} // namespace

bool moveToTrash(const juce::File& file)
{
    const std::string source = file.getFullPathName().toStdString();
    if (!juce::File::isAbsolutePath(file.getFullPathName()) || !exists(source))
        return false;
    const juce::File trash = trashFolder();
    if (trash == juce::File() || !trash.getParentDirectory().createDirectory().wasOk()
        || !ensureFolder(trash.getFullPathName().toStdString())
        || !ensureFolder(trash.getChildFile("files").getFullPathName().toStdString())
        || !ensureFolder(trash.getChildFile("info").getFullPathName().toStdString()))
        return false;

    const std::string record = "[Trash Info]\nPath=" + escapedPath(source) + "\nDeletionDate="
                               + juce::Time::getCurrentTime().formatted("%Y-%m-%dT%H:%M:%S").toStdString() + "\n";
    for (int n = 1; n <= 10000; ++n)
    {
        const juce::String name = candidateName(file.getFileName(), n);
        const juce::File target = trash.getChildFile("files").getChildFile(name);
        const std::string
            info = trash.getChildFile("info").getChildFile(name + ".trashinfo").getFullPathName().toStdString();
        if (exists(target.getFullPathName().toStdString()))
            continue;
        // Creating the record claims the name: another program trashing a
        // file of the same name at the same moment gets another one.
        const int descriptor = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool recorded = writeAll(descriptor, record);
        const bool closed = ::close(descriptor) == 0;
        if (recorded && closed && moveFile(source, target))
            return true;
        ::unlink(info.c_str());
        return false;
    }
    return false;
}

#endif

} // namespace rv
