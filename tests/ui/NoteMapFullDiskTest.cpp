// Saving a note map onto a disk that runs out of room: on a real small file
// system where the test may mount one, and through a write step that runs
// out of room everywhere.
#include "support/SmallDisk.h"
#include "ui/NoteMapFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rv::ui {
namespace {

using test::NoteMapTest;
using test::SmallDisk;

// Saves the map "Kit" over an earlier one while the disk at folder has room
// bytes left. A completely full disk leaves the earlier map byte for byte and
// the window open with "Cannot write …"; the map fits in a single page, so
// with one page free it is written whole.
class NoteMapFullDisk : public NoteMapTest
{
protected:
    void checkSave(const juce::File& folder, std::size_t room,
                   const std::function<void(const std::function<void()>&)>& onSmallDisk);
};

void NoteMapFullDisk::checkSave(const juce::File& folder, std::size_t room,
                                const std::function<void(const std::function<void()>&)>& onSmallDisk)
{
    SCOPED_TRACE(room == 0 ? "completely full" : "one page free");
    userFolder = folder.getChildFile("user");
    closed.clear();
    open(map("gm"));
    panel->writeNoteMap(1, "Kit");
    const auto file = userFolder.getChildFile("mappings/user_kit.json");
    const std::string previous = test::fileBytes(file);
    ASSERT_FALSE(previous.empty()) << panel->statusLine().getText() << " " << file.getFullPathName();
    const auto before = test::filesBelow(folder);

    open(map("ujam_beatmaker"));
    closed.clear();
    onSmallDisk([&] { panel->writeNoteMap(1, "Kit"); });
    const auto after = test::filesBelow(folder);
    const auto status = panel->statusLine().getText();
    const bool wasClosed = !closed.empty();
    panel->writeNoteMap(1, "Kit");
    const std::string whole = test::fileBytes(file);
    ASSERT_NE(whole, previous);

    if (room == 0)
    {
        EXPECT_EQ(status, "Cannot write " + file.getFullPathName());
        EXPECT_FALSE(wasClosed);
        EXPECT_EQ(after, before);
    }
    else
    {
        ASSERT_LE(whole.size(), room);
        EXPECT_TRUE(wasClosed);
        auto expected = before;
        expected[file.getRelativePathFrom(folder)] = whole;
        EXPECT_EQ(after, expected);
    }
}

// Guards: the note-map save on a real file system that runs out of room.
TEST_F(NoteMapFullDisk, SaveOnASmallFileSystemKeepsTheOldMap)
{
    for (const std::size_t room : {std::size_t{0}, SmallDisk::page})
    {
        const juce::File root(juce::SystemStats::getEnvironmentVariable("TEMBRIO_TEST_ROOT", {}));
        SmallDisk disk(root.getChildFile("small-disk"), 1 << 20);
        if (!disk.mounted())
            GTEST_SKIP() << "No small file system here (" << disk.failure()
                         << "); the same save runs through a failing write step in SaveWhoseWritesRunOut";
        checkSave(disk.folder(), room, [&](const std::function<void()>& run) {
            ASSERT_TRUE(disk.fill(room));
            run();
            disk.empty();
        });
        panel.reset();
    }
}

// Guards: the same save where the write gives out after the room left.
TEST_F(NoteMapFullDisk, SaveWhoseWritesRunOut)
{
    for (const std::size_t room : {std::size_t{0}, SmallDisk::page})
    {
        const juce::File root(juce::SystemStats::getEnvironmentVariable("TEMBRIO_TEST_ROOT", {}));
        const auto folder = root.getNonexistentChildFile("step-disk", {});
        checkSave(folder, room, [&](const std::function<void()>& run) {
            std::size_t left = room;
            const auto step = test::writesRunningOut(left, folder);
            run();
        });
        panel.reset();
    }
}

} // namespace
} // namespace rv::ui
