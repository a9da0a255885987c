// The output bar over a real session: the note-map list and choice, the
// drag zones' texts, and the note-map window's life in the main view.
#include "support/MainViewFixture.h"

#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "ui/views/NoteMapPanel.h"

namespace rv::test {
namespace {

// writeUserMap copies the library's "gm" document and changes only its label. It writes the result
// with a 2-space indent to mappings/<id>.json under the app data folder, creating that folder
// first.
class OutputBar : public MainViewTest
{
protected:
    // A user map like "gm", saved as the note-map window saves one.
    juce::File writeUserMap(const std::string& id, const std::string& label)
    {
        // Dereferenced without a check: every use needs a "gm" mapping in the library.
        auto text = *processor.library.find("mappings", "gm");
        auto document = parseJson(text);
        document.set("label", Json(label));
        const auto file = appDataFolder().getChildFile("mappings").getChildFile(juce::String(id) + ".json");
        file.getParentDirectory().createDirectory();
        file.replaceWithText(juce::String::fromUTF8(document.dump(2).c_str()));
        return file;
    }
};

TEST_F(OutputBar, AMapWithoutLabelGetsNoItemAndTheFollowingKeepTheirIds)
{
    // A document named "" without a label has no text to show.
    auto unnamed = parseJson(*processor.library.find("mappings", "gm"));
    unnamed.set("label", Json(""));
    processor.library.add("mappings", "", unnamed.dump(2));
    auto& v = makeView();
    ASSERT_GE(v.noteMapIds.size(), 3u);
    EXPECT_EQ(v.noteMapIds[0], "gm");
    EXPECT_EQ(v.noteMapIds[1], "");
    // The unlabelled map keeps its place in noteMapIds but gets no box item. Item ids stay index +
    // 1, so the map at index 2 is item 3 and is never renumbered to 2.
    EXPECT_EQ(v.noteMapBox.getNumItems(), static_cast<int>(v.noteMapIds.size()) - 1);
    EXPECT_EQ(v.noteMapBox.getItemId(0), 1);
    EXPECT_EQ(v.noteMapBox.getItemId(1), 3);
    EXPECT_EQ(v.noteMapBox.getSelectedId(), 1);

    // Choosing item 3 must select noteMapIds[2], so the item id, not the item's position in the
    // box, leads back to the map.
    v.noteMapBox.setSelectedId(3);
    pumpMessages(); // the box reports its change asynchronously
    EXPECT_EQ(session().noteMapName, v.noteMapIds[2]);
    EXPECT_EQ(v.noteMapBox.getSelectedId(), 3);
}

TEST_F(OutputBar, ChoosingTheMapInUseCallsNothing)
{
    auto& v = makeView();
    auto& changed = countChanges();
    const auto steps = session().undoSteps.size();
    // Moves the box to item 2 without notifying, so that choosing item 1 next is a real change of
    // selection, though for the map already in use.
    v.noteMapBox.setSelectedId(2, juce::dontSendNotification);
    v.noteMapBox.setSelectedId(1);
    pumpMessages();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(session().undoSteps.size(), steps);
    EXPECT_EQ(status(), "");
}

TEST_F(OutputBar, ZoneTextsFollowTheRenderAndTheSelection)
{
    auto& v = makeView();
    ASSERT_TRUE(session().rendered.has_value());
    const auto sections = static_cast<int>(session().rendered->sections.size());
    EXPECT_TRUE(v.songZone.enabled);
    EXPECT_EQ(v.songZone.text, juce::String::fromUTF8("⇩  Whole song  ⇩"));
    EXPECT_FALSE(v.sectionZone.enabled);
    EXPECT_EQ(v.sectionZone.label, "Select a section to drag it alone");
    EXPECT_TRUE(v.sectionsZone.enabled);
    EXPECT_EQ(v.sectionsZone.text,
              juce::String::fromUTF8("⇩  All sections (") + juce::String(sections) + juce::String::fromUTF8(")  ⇩"));

    session().selectSection(1);
    const auto& span = session().rendered->sections[1];
    EXPECT_TRUE(v.sectionZone.enabled);
    // The text shows firstBar + 1, so a section whose firstBar is 8 reads "place it at bar 9".
    EXPECT_EQ(v.sectionZone.text, juce::String::fromUTF8("⇩  Section ") + juce::String::fromUTF8(span.name.c_str())
                                      + juce::String::fromUTF8(" — place it at bar ") + juce::String(span.firstBar + 1)
                                      + juce::String::fromUTF8("  ⇩"));

    session().rendered.reset();
    // refreshState reads the session again after the render is dropped, so all three zones turn
    // off.
    v.refreshState();
    EXPECT_FALSE(v.songZone.enabled);
    EXPECT_FALSE(v.sectionZone.enabled);
    EXPECT_FALSE(v.sectionsZone.enabled);
    EXPECT_EQ(v.songZone.label, "Generate a song first");
    EXPECT_EQ(v.sectionsZone.label, "All sections");
}

TEST_F(OutputBar, ZonesHandOverTheFilesOfTheSongTheSectionAndEverySection)
{
    auto& v = makeView();
    const auto song = v.songZone.getFiles();
    ASSERT_EQ(song.size(), 1);
    EXPECT_TRUE(juce::File(song[0]).existsAsFile());
    EXPECT_TRUE(song[0].endsWith(".mid"));

    EXPECT_TRUE(v.sectionZone.getFiles().isEmpty()) << "no section selected";
    session().selectSection(2);
    const auto section = v.sectionZone.getFiles();
    ASSERT_EQ(section.size(), 1);
    EXPECT_TRUE(juce::File(section[0]).existsAsFile());
    EXPECT_NE(section[0], song[0]);

    const auto every = v.sectionsZone.getFiles();
    // One file per rendered section, each present on disk.
    EXPECT_EQ(every.size(), static_cast<int>(session().rendered->sections.size()));
    for (const auto& path : every)
        EXPECT_TRUE(juce::File(path).existsAsFile()) << path;
    EXPECT_EQ(status(), "");

    session().rendered.reset();
    EXPECT_TRUE(v.songZone.getFiles().isEmpty());
    EXPECT_TRUE(v.sectionsZone.getFiles().isEmpty());
    EXPECT_EQ(status(), "") << "nothing rendered: nothing to say";
}

// A file that cannot be written (here a folder of its name, with something
// in it, that no one may replace) says so, naming the temp folder.
TEST_F(OutputBar, AnExportThatWritesNoFileSaysSo)
{
    auto& v = makeView();
    session().selectSection(1);
    for (auto* zone : {&v.songZone, &v.sectionZone})
    {
        const juce::File written(zone->getFiles()[0]);
        // The exported file is deleted, and a folder of the same name holding a file takes its
        // path, so the next export cannot write there.
        ASSERT_TRUE(written.deleteFile());
        ASSERT_TRUE(written.getChildFile("kept").create().wasOk());
        // Cleared first, so the message checked below can only come from this getFiles call.
        v.statusLabel.setText({}, juce::dontSendNotification);
        EXPECT_TRUE(zone->getFiles().isEmpty());
        EXPECT_EQ(status(), "Cannot write " + tempFolder().getFullPathName());
        EXPECT_TRUE(written.getChildFile("kept").existsAsFile());
    }
}

TEST_F(OutputBar, ClosingTheNoteMapWindowWithoutASaveOnlyRefreshes)
{
    auto& v = makeView();
    v.learnButton.triggerClick();
    pumpMessages();
    ASSERT_NE(v.noteMapPanel, nullptr);
    EXPECT_EQ(v.noteMapPanel->getBounds(), v.getLocalBounds());
    auto& changed = countChanges();
    // An empty id closes without a save: the map in use, the change count and the status all stay
    // as they were.
    v.noteMapPanel->onClose("");
    // Closed on the next message: never inside the panel's own callback.
    EXPECT_NE(v.noteMapPanel, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return v.noteMapPanel == nullptr; }));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(session().noteMapName, "gm");
    EXPECT_EQ(status(), "");
}

TEST_F(OutputBar, ASavedMapIsFoundSelectedAndReportedWithItsStoredLabel)
{
    auto& v = makeView();
    v.openNoteMap();
    // Written before onClose, so the store can find "my_kit" and report its stored label, "My
    // kit".
    writeUserMap("my_kit", "My kit");
    v.noteMapPanel->onClose("my_kit");
    EXPECT_TRUE(pumpUntil([&] { return v.noteMapPanel == nullptr; }));
    EXPECT_EQ(session().noteMapName, "my_kit");
    EXPECT_EQ(status(), "Note map saved: My kit");
    const int id = v.noteMapBox.getSelectedId();
    ASSERT_GT(id, 0);
    // Box ids are index + 1 into noteMapIds.
    EXPECT_EQ(v.noteMapIds[static_cast<std::size_t>(id - 1)], "my_kit");
}

// A map the store cannot read leaves the one in use and the session's error.
TEST_F(OutputBar, AMapThatCannotBeReadKeepsTheSessionsError)
{
    auto& v = makeView();
    v.openNoteMap();
    // No file exists for this id, so the session keeps gm, and the status carries the error.
    v.noteMapPanel->onClose("not_written");
    EXPECT_TRUE(pumpUntil([&] { return v.noteMapPanel == nullptr; }));
    EXPECT_EQ(session().noteMapName, "gm");
    EXPECT_TRUE(status().startsWith("Error: ")) << status();
}

TEST_F(OutputBar, ASecondOpenReplacesTheWindowAndItsCloseWaitsForNoDeadView)
{
    auto& v = makeView();
    v.openNoteMap();
    const auto* first = v.noteMapPanel.get();
    auto firstClose = v.noteMapPanel->onClose;
    // The second open puts a new window in place of the first, on top as the view's last child.
    v.openNoteMap();
    EXPECT_NE(v.noteMapPanel.get(), nullptr);
    EXPECT_EQ(v.getIndexOfChildComponent(v.noteMapPanel.get()), v.getNumChildComponents() - 1);
    (void)first;

    // A close still on its way when the view goes does nothing.
    v.noteMapPanel->onClose("my_kit");
    // firstClose is the first window's callback, copied before that window was replaced. Both
    // closes are called before the view is destroyed, and neither may act once it is gone.
    firstClose("");
    view.reset();
    pumpMessages();
    // The session keeps gm, and destroying the view left the session's onChange and onMessage
    // empty.
    EXPECT_EQ(session().noteMapName, "gm");
    EXPECT_EQ(session().onChange, nullptr);
    EXPECT_EQ(session().onMessage, nullptr);
}

} // namespace
} // namespace rv::test
