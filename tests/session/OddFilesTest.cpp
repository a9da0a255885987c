// Files that are no files to read: a pipe, a device, a folder, a file the user
// may not read, one too large. Reading a pipe blocked the program for good and
// /dev/zero never ended; a file without read permission was reported as
// broken JSON. Every open, load and import refuses them at once, says why and
// changes nothing.
#include "SongEditFixture.h"

#include "session/files/ReadFile.h"

#include <functional>
#include <string>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using songEdit::SongEdit;

// Root reads any file whatever its mode. While this lives, the calling thread
// (the one the commands run on) reads files as an ordinary user does: the
// capabilities that pass over file modes are taken out of its effective set,
// and come back from the permitted set afterwards.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
    {
        if (::geteuid() != 0)
        {
            lowered = true;
            return;
        }
        if (::syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered_[2] = {saved[0], saved[1]};
        lowered_[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        lowered = ::syscall(SYS_capset, &header, lowered_) == 0;
        restore = lowered;
    }
    ~AsOrdinaryUser()
    {
        if (restore)
            ::syscall(SYS_capset, &header, saved);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    bool lowered = false;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool restore = false;
};

struct OddFileCommand
{
    const char* name;
    // The refusal the command gives: its result or its status line.
    std::function<juce::String(rv::Session&, const juce::File&)> run;
};

const std::vector<OddFileCommand>& commands()
{
    static const std::vector<OddFileCommand> all{
        {"open project", [](rv::Session& s, const juce::File& f) { return s.openProject(f); }},
        {"load structure", [](rv::Session& s, const juce::File& f) { return s.loadStructure(f); }},
        {"load motif", [](rv::Session& s, const juce::File& f) { return s.loadMotif(f); }},
        {"freeze with MIDI",
         [](rv::Session& s, const juce::File& f) {
             juce::String line;
             s.onMessage = [&line](const juce::String& text) { line = text; };
             return s.freezeWithMidi(0, f.getFullPathName()) ? juce::String("done") : line;
         }},
        {"import motif MIDI",
         [](rv::Session& s, const juce::File& f) {
             juce::String line;
             s.onMessage = [&line](const juce::String& text) { line = text; };
             return s.importMotifMidi(f.getFullPathName()) ? juce::String("done") : line;
         }},
    };
    return all;
}

// What a command reports for a refusal: the import commands put theirs after
// "Import failed: ".
juce::String reported(const OddFileCommand& command, const juce::String& refusal)
{
    const bool import = juce::String(command.name).contains("MIDI");
    return import ? "Import failed: " + refusal : refusal;
}

void expectRefused(SongEdit& t, const juce::File& file, const juce::String& refusal)
{
    for (const OddFileCommand& command : commands())
    {
        t.restart();
        const auto before = songEdit::footprintOf(t.s());
        EXPECT_EQ(command.run(t.s(), file), reported(command, refusal)) << command.name << " " << file.getFullPathName();
        EXPECT_EQ(songEdit::footprintOf(t.s()), before) << command.name << " " << file.getFullPathName();
    }
}

TEST_F(SongEdit, PipesDevicesAndFoldersAreRefusedUnopened)
{
    const juce::File folder = songEdit::scratchFolder("odd-files");
    const juce::File pipe = folder.getChildFile("pipe.rhyvo.json");
    ASSERT_EQ(::mkfifo(pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const juce::File inner = folder.getChildFile("folder.mid");
    ASSERT_TRUE(inner.createDirectory());

    const auto notRegular = [](const char* name) {
        return juce::String(name) + " is not a regular file (a device, a pipe or a socket): it is not read.";
    };
    expectRefused(*this, pipe, notRegular("pipe.rhyvo.json"));
    expectRefused(*this, juce::File("/dev/zero"), notRegular("zero"));
    expectRefused(*this, inner, "folder.mid is a folder, not a file.");
}

// The size is told by the file system: a sparse file just over the largest
// size is refused without a byte read, whatever it holds.
TEST_F(SongEdit, FilesAboveTheLargestSizeAreRefusedWithTheSize)
{
    const juce::File big = songEdit::scratchFolder("odd-files").getChildFile("big.mid");
    ASSERT_TRUE(big.create());
    ASSERT_EQ(::truncate(big.getFullPathName().toRawUTF8(), rv::largestReadFileMB * 1024 * 1024 + 1), 0);
    expectRefused(*this, big, "big.mid is larger than 64 MB: it is not read.");
}

// A file that cannot be read says so with the system's reason, not that its
// JSON is broken; a missing one the same way.
TEST_F(SongEdit, UnreadableAndMissingFilesSayWhy)
{
    const juce::File folder = songEdit::scratchFolder("odd-files");
    expectRefused(*this, folder.getChildFile("missing.rhyvo.json"),
                  "Cannot read missing.rhyvo.json: No such file or directory");

    const juce::File locked = folder.getChildFile("locked.rhyvo.json");
    ASSERT_TRUE(locked.replaceWithText(rv::writeProject(s().makeProject()).dump(1)));
    ASSERT_EQ(::chmod(locked.getFullPathName().toRawUTF8(), 0), 0);
    {
        const AsOrdinaryUser ordinary;
        if (!ordinary.lowered)
            GTEST_SKIP() << "running as root without the right to lower its capabilities: a file's mode stops nothing";
        expectRefused(*this, locked, "Cannot read locked.rhyvo.json: Permission denied");
    }
    ::chmod(locked.getFullPathName().toRawUTF8(), 0600);
}

} // namespace
