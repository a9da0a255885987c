// Saving the window as a user note map: the document's exact text, the file
// name made from the typed name, reading it back through the document store,
// and what a refused name or an unwritable folder leaves.
#include "ui/NoteMapFixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace rv::ui {
namespace {

using test::NoteMapTest;

std::string fileText(const juce::File& file)
{
    juce::MemoryBlock data;
    EXPECT_TRUE(file.loadFileAsData(data)) << file.getFullPathName();
    return data.toString().toStdString();
}

// The document is read by hand and by the loader: its keys, order, indent and
// final newline are part of the format.
TEST_F(NoteMapTest, SavesTheExactDocumentAndReadsItBack)
{
    auto mapping = map("gm");
    mapping.channel = 3;
    open(mapping);
    row("snare").note.setValue(40, juce::dontSendNotification);
    press(row("kick").learn);

    panel->writeNoteMap(1, "  My kit (2)  ");
    EXPECT_EQ(closed, std::vector<std::string>{"user_my_kit_2"});
    EXPECT_FALSE(engine.learning.load());
    EXPECT_FALSE(panel->isTimerRunning());

    const auto file = userFolder.getChildFile("mappings/user_my_kit_2.json");
    const std::string expected = R"json({
  "name": "user_my_kit_2",
  "label": "My kit (2)",
  "description": "Made in the Note map window on 2026-03-05",
  "channel": 3,
  "verified": true,
  "notes": {
    "kick": 36,
    "snare": 40,
    "rim": 37,
    "clap": 39,
    "hat_closed": 42,
    "hat_pedal": 44,
    "hat_open": 46,
    "tom_low": 45,
    "tom_mid": 47,
    "tom_high": 50,
    "crash": 49,
    "ride": 51,
    "perc": 54
  }
}
)json";
    EXPECT_EQ(fileText(file), expected);

    Library reread;
    addBuiltinDocuments(reread);
    reread.scan(userFolder.getFullPathName().toStdString());
    const auto saved = loadNoteMap(reread, "user_my_kit_2");
    EXPECT_EQ(saved.channel, 3);
    EXPECT_EQ(saved.reserved, std::nullopt);
    ASSERT_EQ(saved.notes.size(), 13u);
    for (const auto& each : panel->rowList())
        EXPECT_EQ(saved.noteForLane(each->lane), static_cast<int>(each->note.getValue())) << each->lane;
    EXPECT_EQ(noteMapLabel(reread, "user_my_kit_2"), "My kit (2)");
}

// With the option on, the reservation is written last and the loader keeps it.
TEST_F(NoteMapTest, SavesTheBlackKeyReservation)
{
    open(map("ujam_beatmaker"));
    panel->writeNoteMap(1, "Beat");
    const auto text = fileText(userFolder.getChildFile("mappings/user_beat.json"));
    EXPECT_NE(text.find("    \"perc\": 55\n  },\n  \"reserved\": \"black_keys\"\n}\n"), std::string::npos) << text;

    Library reread;
    reread.scan(userFolder.getFullPathName().toStdString());
    EXPECT_EQ(loadNoteMap(reread, "user_beat").reserved, "black_keys");
}

// Names become file names; whatever the user types gives a safe, readable id.
TEST(NoteMapSlugTest, NamesGiveTheseIds)
{
    const struct
    {
        const char* name;
        const char* slug;
    } cases[] = {
        {"My kit (2)", "my_kit_2"},
        {"Été", "t"},
        {"!!!", "map"},
        {"Kit A", "kit_a"},
        {"kit-a", "kit_a"},
        {"  Kit   A  ", "kit_a"},
        {"_x_", "x"},
        {"", "map"},
        {"ÄBC", "bc"},
        {"Drums 808", "drums_808"},
        // A "/" in the name is part of the label: the id names one file in
        // the mappings folder, never a folder.
        {"Verse/Chorus", "verse_chorus"},
        {"../kits/808", "kits_808"},
        {"İstanbul", "stanbul"},
        {"\xe2\x84\xaa"
         "ick",
         "ick"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(noteMapSlug(juce::String::fromUTF8(c.name)), c.slug) << c.name;
}

// A host may set its own locale; the same name must give the same file.
TEST_F(NoteMapTest, SameIdUnderEveryLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::vector<std::vector<std::string>> ids;
    for (const char* locale : {"C", "C.UTF-8"})
    {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale;
        closed.clear();
        for (const char* name : {"İzmir kit",
                                 "\xe2\x84\xaa"
                                 "ick",
                                 "Kit A"})
        {
            open(map("gm"));
            panel->writeNoteMap(1, juce::String::fromUTF8(name));
        }
        ids.push_back(closed);
    }
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0], (std::vector<std::string>{"user_zmir_kit", "user_ick", "user_kit_a"}));
}

// Two names with the same id write one file: the second replaces the first.
TEST_F(NoteMapTest, SameIdReplacesTheFile)
{
    open(map("gm"));
    panel->writeNoteMap(1, "Kit A");
    open(map("ujam_beatmaker"));
    panel->writeNoteMap(1, "kit-a");
    EXPECT_EQ(closed, (std::vector<std::string>{"user_kit_a", "user_kit_a"}));
    const auto files = userFolder.getChildFile("mappings").findChildFiles(juce::File::findFilesAndDirectories, false);
    ASSERT_EQ(files.size(), 1);
    const auto text = fileText(files[0]);
    EXPECT_NE(text.find("\"label\": \"kit-a\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"snare\": 40"), std::string::npos) << text;
}

// Cancel, or a name with nothing in it, leaves everything as it was.
TEST_F(NoteMapTest, CancelOrBlankNameWritesNothing)
{
    const struct
    {
        int result;
        const char* name;
    } cases[] = {{0, "Kit"}, {1, ""}, {1, "   "}, {1, "\t\n"}, {2, "Kit"}};
    open(map("gm"));
    press(row("clap").learn);
    for (const auto& c : cases)
    {
        panel->writeNoteMap(c.result, c.name);
        EXPECT_FALSE(userFolder.getChildFile("mappings").exists()) << c.result << " '" << c.name << "'";
        EXPECT_TRUE(closed.empty());
        EXPECT_TRUE(panel->isTimerRunning());
        EXPECT_TRUE(engine.learning.load());
        EXPECT_EQ(panel->statusLine().getText(), "Press the pad that plays: Clap");
    }
}

// An unwritable folder is reported with the full path; the window stays open
// and keeps listening.
TEST_F(NoteMapTest, UnwritableFolderIsReported)
{
    const auto blocker = userFolder.getChildFile("mappings");
    ASSERT_TRUE(blocker.replaceWithText("not a folder"));
    open(map("gm"));
    press(row("clap").learn);

    panel->writeNoteMap(1, "Kit");
    EXPECT_EQ(panel->statusLine().getText(), "Cannot write " + blocker.getChildFile("user_kit.json").getFullPathName());
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(panel->isTimerRunning());
    EXPECT_TRUE(engine.learning.load());
    EXPECT_EQ(panel->learningLane(), "clap");
    EXPECT_EQ(fileText(blocker), "not a folder");

    // Once the folder can be made, the same window saves.
    ASSERT_TRUE(blocker.deleteFile());
    panel->writeNoteMap(1, "Kit");
    EXPECT_EQ(closed, std::vector<std::string>{"user_kit"});
}

} // namespace
} // namespace rv::ui
