// Every save of the session onto a disk that runs out of room: completely
// full, and with a single page free. A save either reports its failure and
// leaves the file it would replace byte for byte as it was, or it writes the
// whole new file; it never leaves a short file, a temporary file or a changed
// session behind. Each save runs on a real small file system (a tmpfs of the
// test's own, where the machine lets the test mount one) and through a write
// step that gives out after the same number of bytes (everywhere).
#include "model/PatternDocument.h"
#include "session/RandomSeeds.h"
#include "session/files/FileWrite.h"
#include "support/SessionFixtures.h"
#include "support/SmallDisk.h"
#include "ui/main/FileCommands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using rv::test::SmallDisk;

constexpr std::size_t diskSize = 1 << 20;

// An environment variable set while it lives.
class ScopedVariable
{
public:
    ScopedVariable(const char* name_, const juce::String& value) : name(name_)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        ::setenv(name, value.toRawUTF8(), 1);
    }
    ~ScopedVariable()
    {
        if (previous)
            ::setenv(name, previous->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

// A disk with that many bytes left: filled for real, or the write step
// giving out after them.
struct Room
{
    const char* name;
    std::size_t left;
};
constexpr Room rooms[] = {{"completely full", 0}, {"one page free", SmallDisk::page}};

// What a save reports: its failure text (empty when it says it saved) and the
// file it wrote or would have written.
struct Outcome
{
    juce::String failure;
    juce::File file;
};

struct Save
{
    const char* name;
    Outcome (*run)(rv::test::Fixture&, const juce::File& disk);
};

juce::String lastCannotWrite(const std::vector<juce::String>& messages)
{
    return !messages.empty() && messages.back().startsWith("Cannot write") ? messages.back() : juce::String();
}

const Save saves[] = {
    {"project",
     [](rv::test::Fixture& f, const juce::File& disk) {
         auto& s = *f.session;
         const auto file = disk.getChildFile("song.rhyvo.json");
         return Outcome{s.saveProject(file), file};
     }},
    {"structure",
     [](rv::test::Fixture& f, const juce::File& disk) {
         auto& s = *f.session;
         const auto file = disk.getChildFile("song.structure.json");
         return Outcome{s.saveStructure(file), file};
     }},
    {"motif",
     [](rv::test::Fixture& f, const juce::File& disk) {
         auto& s = *f.session;
         const auto file = disk.getChildFile("groove.motif.json");
         return Outcome{s.saveMotif(file), file};
     }},
    {"library motif",
     [](rv::test::Fixture& f, const juce::File&) {
         return Outcome{f.session->saveLibraryMotif("Groove"), f.session->libraryFile("Groove")};
     }},
    {"favourite",
     [](rv::test::Fixture& f, const juce::File& disk) {
         f.session->setFavoriteStyle(f.library.list("styles").at(1), true);
         return Outcome{lastCannotWrite(f.messages), disk.getChildFile("user/favorites.json")};
     }},
    {"song MIDI",
     [](rv::test::Fixture& f, const juce::File&) {
         const auto file = f.session->exportSongMidi();
         return Outcome{file == juce::File() ? juce::String("no file") : juce::String(), file};
     }},
    {"Save MIDI as",
     [](rv::test::Fixture& f, const juce::File& disk) {
         // The export itself lands in the (roomy) temporary folder of the test.
         const ScopedVariable runtime("XDG_RUNTIME_DIR", disk.getSiblingFile("roomy-runtime").getFullPathName());
         disk.getSiblingFile("roomy-runtime").createDirectory();
         const auto file = disk.getChildFile("song.mid");
         return Outcome{rv::ui::copyExportedMidi(f.session->exportSongMidi(), file), file};
     }},
};

// The song made long enough that its documents outgrow a page.
void lengthen(rv::Session& s)
{
    for (int i = 0; i < 40; ++i)
        s.addSection();
}

// The session's own change between two saves: another tempo, new motifs and
// the favourite style of the favourite save no longer a favourite.
void change(rv::test::Fixture& f)
{
    rv::Session& s = *f.session;
    s.setTempo(s.song.bpm + 7);
    s.regenerate(true, nullptr, false);
    s.setFavoriteStyle(f.library.list("styles").at(1), false);
}

std::string sessionText(rv::Session& s)
{
    std::string text = s.saveStateText();
    for (const auto& entry : s.libraryMotifs)
        text += "|" + entry.name.toStdString();
    for (const auto& style : s.favoriteStyles)
        text += "*" + style;
    return text;
}

// Runs one save onto the disk at folder with room bytes left; onSmallDisk
// runs what it is given while the disk is short of room.
void checkSave(const Save& save, const juce::File& disk, const Room& room,
               const std::function<void(const std::function<void()>&)>& onSmallDisk)
{
    SCOPED_TRACE(std::string(save.name) + ", " + room.name);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", disk.getChildFile("runtime").getFullPathName());
    disk.getChildFile("runtime").createDirectory();
    rv::test::Fixture f(rv::test::builtins(), disk.getChildFile("user"));
    rv::Session& s = *f.session;
    lengthen(s);

    const Outcome first = save.run(f, disk);
    ASSERT_TRUE(first.failure.isEmpty()) << first.failure;
    change(f);
    const std::string previous = rv::test::fileBytes(first.file);
    ASSERT_FALSE(previous.empty());
    const auto before = rv::test::filesBelow(disk);
    const std::string state = sessionText(s);
    f.messages.clear();

    Outcome outcome;
    onSmallDisk([&] { outcome = save.run(f, disk); });
    const auto after = rv::test::filesBelow(disk);
    const bool sessionKept = sessionText(s) == state;

    // The same save with room enough gives the bytes a whole file holds.
    const std::string whole = rv::test::fileBytes(save.run(f, disk).file);
    ASSERT_NE(whole, previous);

    const auto target = first.file.getRelativePathFrom(disk);
    if (whole.size() <= room.left)
    {
        // Room enough for the whole new file: it is written, and only it changed.
        EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure;
        auto expected = before;
        expected[target] = whole;
        EXPECT_EQ(after, expected);
        return;
    }
    EXPECT_FALSE(outcome.failure.isEmpty());
    if (outcome.failure != "no file")
        EXPECT_EQ(outcome.failure, "Cannot write " + first.file.getFullPathName());
    else
        EXPECT_EQ(outcome.file, juce::File());
    EXPECT_EQ(after, before); // the old file byte for byte, nothing added
    EXPECT_EQ(after.at(target), previous);
    EXPECT_TRUE(sessionKept);
}

// Exports every section onto the disk at folder with room bytes left. The
// sections folder is made anew at each export, so there is no old file to
// keep: every file handed out for a drag must be whole, and the folder holds
// nothing else.
void checkSectionsExport(const juce::File& disk, const Room& room,
                         const std::function<void(const std::function<void()>&)>& onSmallDisk)
{
    SCOPED_TRACE(std::string("all sections, ") + room.name);
    const ScopedVariable runtime("XDG_RUNTIME_DIR", disk.getChildFile("runtime").getFullPathName());
    disk.getChildFile("runtime").createDirectory();
    rv::test::Fixture f(rv::test::builtins(), disk.getChildFile("user"));
    rv::Session& s = *f.session;
    lengthen(s);
    const auto first = s.exportSectionsMidi();
    ASSERT_FALSE(first.isEmpty());
    const auto folder = first[0].getParentDirectory();
    change(f);

    juce::Array<juce::File> written;
    f.messages.clear();
    onSmallDisk([&] { written = s.exportSectionsMidi(); });
    const auto after = rv::test::filesBelow(folder);
    // Some files written, some not: the user is told how many are missing
    // (dragging "all sections" once handed out 9 of 301 files in silence).
    const int count = static_cast<int>(s.rendered->sections.size());
    const int failed = count - written.size();
    if (!written.isEmpty() && failed > 0)
    {
        ASSERT_FALSE(f.messages.empty());
        EXPECT_EQ(f.messages.back(), (failed == 1 ? juce::String("1") : juce::String(failed)) + " of "
                                         + juce::String(count) + " section files could not be written to "
                                         + folder.getFullPathName());
    }
    else
        EXPECT_TRUE(f.messages.empty()) << f.messages.back();
    std::map<juce::String, std::string> whole;
    for (const auto& file : s.exportSectionsMidi())
        whole[file.getFileName()] = rv::test::fileBytes(file);

    std::map<juce::String, std::string> expected;
    for (const auto& file : written)
        expected[file.getFileName()] = whole.at(file.getFileName());
    EXPECT_EQ(after, expected);
}

struct FullDisk : ::testing::Test
{
    void SetUp() override { rv::seedRandomSeeds(7); }
    void TearDown() override { rv::seedRandomSeeds(std::nullopt); }
};

// Guards: each save on a real file system that runs out of room.
TEST_F(FullDisk, SavesOnASmallFileSystemKeepTheOldFile)
{
    for (const auto& room : rooms)
        for (const auto& save : saves)
        {
            SmallDisk disk(rv::test::freshFolder("small-disk"), diskSize);
            if (!disk.mounted())
                GTEST_SKIP() << "No small file system here (" << disk.failure()
                             << "); the same saves run through a failing write step in WriteStepRunsOut";
            checkSave(save, disk.folder(), room, [&](const std::function<void()>& run) {
                ASSERT_TRUE(disk.fill(room.left));
                run();
                disk.empty();
            });
        }
}

TEST_F(FullDisk, SectionsExportOnASmallFileSystemHandsOutWholeFiles)
{
    for (const auto& room : rooms)
    {
        SmallDisk disk(rv::test::freshFolder("small-disk"), diskSize);
        if (!disk.mounted())
            GTEST_SKIP() << "No small file system here (" << disk.failure()
                         << "); the export runs through a failing write step in WriteStepRunsOut";
        checkSectionsExport(disk.folder(), room, [&](const std::function<void()>& run) {
            ASSERT_TRUE(disk.fill(room.left));
            run();
            disk.empty();
        });
    }
}

// Guards: a library motif moved to a trash on another file system that has
// no room for its copy (none at all, or only for the trash's record of it)
// stays in the library as it was, with no copy nor record left in the
// trash; with room, the copy is whole before the original goes.
TEST_F(FullDisk, RemovalOntoAFullTrashKeepsTheMotif)
{
    for (const auto& room : rooms)
    {
        SCOPED_TRACE(room.name);
        SmallDisk disk(rv::test::freshFolder("trash-disk"), diskSize);
        if (!disk.mounted())
            GTEST_SKIP() << "No small file system here (" << disk.failure()
                         << "): a trash on another file system needs one";
        const ScopedVariable data("XDG_DATA_HOME", disk.folder().getFullPathName());
        const auto trash = disk.folder().getChildFile("Trash");
        trash.getChildFile("files").createDirectory();
        trash.getChildFile("info").createDirectory();
        rv::test::Fixture f(rv::test::builtins(), rv::test::freshFolder("library-user"));
        rv::Session& s = *f.session;
        ASSERT_TRUE(s.saveLibraryMotif("Groove").isEmpty());
        const auto file = s.libraryFile("Groove");
        const std::string bytes = rv::test::fileBytes(file);

        ASSERT_TRUE(disk.fill(room.left));
        s.removeLibraryMotif(file);
        disk.empty();
        EXPECT_EQ(f.messages.back(), "Cannot remove " + file.getFullPathName());
        EXPECT_EQ(rv::test::fileBytes(file), bytes);
        ASSERT_EQ(s.libraryMotifs.size(), 1u);
        EXPECT_EQ(s.libraryMotifs[0].name, "Groove");
        EXPECT_TRUE(rv::test::filesBelow(trash).empty());

        s.removeLibraryMotif(file);
        EXPECT_EQ(f.messages.back(), "Motif Groove removed from the library (it is in the recycle bin)");
        EXPECT_FALSE(file.exists());
        EXPECT_TRUE(s.libraryMotifs.empty());
        EXPECT_EQ(rv::test::fileBytes(trash.getChildFile("files/Groove.motif.json")), bytes);
        EXPECT_TRUE(trash.getChildFile("info/Groove.motif.json.trashinfo").existsAsFile());
    }
}

// Guards: the same saves where the write gives out after the room left, for
// the machines that let no test mount a file system.
TEST_F(FullDisk, WriteStepRunsOut)
{
    const auto disk = rv::test::freshFolder("step-disk");
    const auto runOutOfRoom = [&](std::size_t room) {
        return [room, &disk](const std::function<void()>& run) {
            std::size_t left = room;
            const auto step = rv::test::writesRunningOut(left, disk);
            run();
        };
    };
    for (const auto& room : rooms)
    {
        for (const auto& save : saves)
            checkSave(save, rv::test::freshFolder("step-disk"), room, runOutOfRoom(room.left));
        checkSectionsExport(rv::test::freshFolder("step-disk"), room, runOutOfRoom(room.left));
    }
}

} // namespace
