// The motif library in the user folder and the favourite styles beside it,
// over a real session and real files.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "player/Engine.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rv::Session;

struct MotifLibrary : ::testing::Test
{
    rv::Library store;
    rv::Engine engine;
    juce::File userFolder = rv::test::freshFolder("library/user");
    std::unique_ptr<Session> session;
    std::vector<juce::String> messages;
    int changes = 0;

    void SetUp() override
    {
        rv::seedRandomSeeds(77);
        rv::addBuiltinDocuments(store);
        start();
    }

    void TearDown() override { rv::seedRandomSeeds(std::nullopt); }

    // A session that reads the user folder as it now is.
    void start(std::optional<juce::File> folder = std::nullopt)
    {
        session.reset();
        session = std::make_unique<Session>(store, engine, folder ? *folder : userFolder);
        session->onMessage = [this](const juce::String& text) { messages.push_back(text); };
        session->onChange = [this] { ++changes; };
    }

    Session& s() { return *session; }
    juce::File motifs() const { return userFolder.getChildFile("motifs"); }
    juce::String lastMessage() const { return messages.empty() ? juce::String() : messages.back(); }

    // A library file written by hand, as another program or an older version leaves it.
    void writeMotif(const juce::String& fileName, const std::string& members)
    {
        rv::Json document = rv::writePattern(*s().motif);
        const rv::Json extra = rv::parseJson("{" + members + "}");
        for (const auto& [key, value] : extra.asObject())
            document.set(key, value);
        motifs().createDirectory();
        ASSERT_TRUE(motifs().getChildFile(fileName).replaceWithText(document.dump(1)));
    }

    std::vector<juce::String> names() const
    {
        std::vector<juce::String> list;
        for (const auto& entry : session->libraryMotifs)
            list.push_back(entry.name);
        return list;
    }
};

juce::File trash()
{
    return juce::File(juce::String(std::getenv("XDG_DATA_HOME"))).getChildFile("Trash");
}

// Guards: names list in natural order without regard to case; a saved name is
// trimmed, written with the pattern's members first, and a name with nothing
// legal in it is refused; the suggested name skips the numbers taken.
TEST_F(MotifLibrary, SavedNamesListAndSuggest)
{
    EXPECT_EQ(s().suggestLibraryName(), "Synthwave Drive 1");
    for (const char* name : {"Funk 10", "funk 2", "Bossa"})
        ASSERT_EQ(s().saveLibraryMotif(name), juce::String()) << name;
    EXPECT_EQ(names(), (std::vector<juce::String>{"Bossa", "funk 2", "Funk 10"}));

    messages.clear();
    const int before = changes;
    ASSERT_EQ(s().saveLibraryMotif("  Groove \t"), juce::String());
    const juce::File groove = motifs().getChildFile("Groove.motif.json");
    ASSERT_TRUE(groove.existsAsFile());
    const rv::Json document = rv::parseJson(groove.loadFileAsString().toStdString());
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.asObject())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"time_signature", "steps_per_quarter", "lanes", "name", "style", "params"}));
    EXPECT_EQ(document.at("name").asString(), "Groove");
    EXPECT_EQ(document.at("style").asString(), "synthwave_drive");
    EXPECT_EQ(rv::readControls(document.at("params")), s().controls());
    EXPECT_EQ(lastMessage(), "Motif Groove saved in the library");
    EXPECT_GT(changes, before);
    EXPECT_EQ(s().libraryFile(" Groove "), groove);

    for (const char* name : {"??**", "   ", ""})
        EXPECT_EQ(s().saveLibraryMotif(name), "Give the motif a name") << name;

    // The motif just saved is the current entry until the motif changes.
    ASSERT_NE(s().currentLibraryMotif(), nullptr);
    EXPECT_EQ(s().currentLibraryMotif()->name, "Bossa"); // the first of the equal ones
    for (const char* name : {"Synthwave Drive 1", "Synthwave Drive 2"})
        ASSERT_EQ(s().saveLibraryMotif(name), juce::String());
    EXPECT_EQ(s().suggestLibraryName(), "Synthwave Drive 3");
    s().clearMotif();
    EXPECT_EQ(s().currentLibraryMotif(), nullptr);

    s().motif.reset();
    EXPECT_EQ(s().saveLibraryMotif("Empty"), "No motif to save");
}

// Guards: the current entry must match the style and the motif step by
// step; a motif of another style or one changed hit is not it.
TEST_F(MotifLibrary, CurrentEntryMatchesStyleAndSteps)
{
    ASSERT_EQ(s().saveLibraryMotif("Mine"), juce::String());
    const rv::Pattern mine = *s().motif;
    ASSERT_NE(s().currentLibraryMotif(), nullptr);
    EXPECT_EQ(s().currentLibraryMotif()->name, "Mine");

    const auto placed = mine.hits().front();
    const rv::Hit louder(placed.hit.velocity == 127 ? 126 : placed.hit.velocity + 1, placed.hit.offset);
    s().motif = mine.withHit(placed.lane, placed.step, louder);
    EXPECT_EQ(s().currentLibraryMotif(), nullptr);

    s().motif = mine;
    s().styleName = "boom_bap";
    EXPECT_EQ(s().currentLibraryMotif(), nullptr);
}

// Guards: a library motif brings its style (when the store has one that
// reads), the style's defaults under its own controls and its pattern, as one
// undo step that undoes whole; an unknown or broken style keeps the current.
TEST_F(MotifLibrary, LoadingBringsStyleControlsAndMotif)
{
    store.add("styles", "broken_style", "{ broken");
    const rv::Pattern saved = *s().motif;
    writeMotif("Other.motif.json", R"("name": "Other", "style": "boom_bap", "params": {"swing": 0.25, "density": 5})");
    writeMotif("Unknown.motif.json", R"("name": "Unknown", "style": "no_such_style", "params": {"ghosts": 0.1})");
    writeMotif("Broken.motif.json", R"("name": "Broken", "style": "broken_style", "params": {"ghosts": 0.2})");
    s().clearMotif();
    const std::string before = rv::writeProject(s().makeProject()).dump();
    const std::size_t steps = s().undoSteps.size();

    s().loadLibraryMotif(motifs().getChildFile("Other.motif.json"));
    EXPECT_EQ(lastMessage(), "Motif Other loaded from the library");
    EXPECT_EQ(s().styleName, "boom_bap");
    EXPECT_EQ(s().controlPercent("swing"), 25);
    EXPECT_EQ(s().controlPercent("density"), 100); // a value past the knob's end stops at it
    EXPECT_EQ(*s().motif, saved.toMeter(s().currentStyle().meter));
    EXPECT_TRUE(s().gridOnMotif);
    ASSERT_EQ(s().undoSteps.size(), steps + 1);
    EXPECT_EQ(s().undoSteps.back().name, "Motif Other");
    EXPECT_NE(s().currentLibraryMotif(), nullptr);
    s().undo(1);
    EXPECT_EQ(rv::writeProject(s().makeProject()).dump(), before);

    for (const char* name : {"Unknown", "Broken"})
    {
        SCOPED_TRACE(name);
        s().clearMotif();
        s().loadLibraryMotif(motifs().getChildFile(juce::String(name) + ".motif.json"));
        EXPECT_EQ(s().styleName, "synthwave_drive");
        EXPECT_EQ(*s().motif, saved);
        EXPECT_EQ(lastMessage(), "Motif " + juce::String(name) + " loaded from the library");
    }
    EXPECT_EQ(s().controlPercent("ghosts"), 20);

    // A file that went away since the menu was built.
    const std::size_t count = s().undoSteps.size();
    const int changed = changes;
    s().loadLibraryMotif(motifs().getChildFile("Gone.motif.json"));
    EXPECT_EQ(lastMessage(), "Gone.motif.json is no longer in the library");
    EXPECT_EQ(s().undoSteps.size(), count);
    EXPECT_EQ(changes, changed + 1);
}

// Guards: broken and foreign files stay out of the list; a document without
// a name is listed under its file's name.
TEST_F(MotifLibrary, ScanSkipsWhatIsNoMotif)
{
    motifs().createDirectory();
    motifs().getChildFile("broken.motif.json").replaceWithText("{ nope");
    motifs().getChildFile("project.motif.json").replaceWithText(R"({"format": "rhyvo-project", "version": 1})");
    motifs().getChildFile("sub").createDirectory();
    writeMotif("Plain.motif.json", R"("name": 3)");
    writeMotif("sub/Deep.motif.json", R"("name": "Deep")");
    writeMotif("bad lane.motif.json", R"("steps_per_quarter": 0)");
    s().scanLibrary();
    EXPECT_EQ(names(), (std::vector<juce::String>{"Plain"}));
    EXPECT_TRUE(s().libraryMotifs.front().style.empty());
}

// Guards: the favourites are the file's styles once each, in its order, only
// those the store has; without the file, the styles of library motifs marked
// "favorite"; every change is written and read back.
TEST_F(MotifLibrary, FavoritesFromFileOrLibrary)
{
    writeMotif("A.motif.json", R"("style": "boom_bap", "favorite": true)");
    writeMotif("B.motif.json", R"("style": "bossa_nova", "favorite": true)");
    writeMotif("C.motif.json", R"("style": "boom_bap", "favorite": true)");
    writeMotif("D.motif.json", R"("style": "breakbeat", "favorite": false)");
    writeMotif("E.motif.json", R"("style": "no_such_style", "favorite": true)");
    start();
    EXPECT_EQ(s().favoriteStyles, (std::vector<std::string>{"boom_bap", "bossa_nova"}));

    const juce::File file = userFolder.getChildFile("favorites.json");
    ASSERT_TRUE(file.replaceWithText(R"({"styles": ["breakbeat", 4, "gone", "chillwave", "breakbeat"]})"));
    s().loadFavorites();
    EXPECT_EQ(s().favoriteStyles, (std::vector<std::string>{"breakbeat", "chillwave"}));
    EXPECT_TRUE(s().isFavoriteStyle("chillwave"));
    EXPECT_FALSE(s().isFavoriteStyle("boom_bap"));

    s().setFavoriteStyle("boom_bap", true);
    EXPECT_EQ(lastMessage(), "Style Boom Bap added to the favorites");
    EXPECT_EQ(rv::parseJson(file.loadFileAsString().toStdString()),
              rv::parseJson(R"({"styles": ["breakbeat", "chillwave", "boom_bap"]})"));
    s().setFavoriteStyle("breakbeat", false);
    EXPECT_EQ(s().favoriteStyles, (std::vector<std::string>{"chillwave", "boom_bap"}));
    EXPECT_TRUE(lastMessage().endsWith("removed from the favorites")) << lastMessage();

    // Asked for what already holds: nothing written, the views refresh.
    messages.clear();
    const auto written = file.getLastModificationTime();
    const int changed = changes;
    s().setFavoriteStyle("chillwave", true);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(changes, changed + 1);
    EXPECT_EQ(file.getLastModificationTime(), written);

    // A file that is no favourites document leaves the list empty.
    ASSERT_TRUE(file.replaceWithText(R"({"styles": "boom_bap"})"));
    s().loadFavorites();
    EXPECT_TRUE(s().favoriteStyles.empty());
}

// Guards: a favourites file that cannot be written is reported with its path
// and the list shows what the file holds.
TEST_F(MotifLibrary, FavoriteThatCannotBeWritten)
{
    const juce::File file = userFolder.getChildFile("favorites.json");
    // A folder where the file belongs, not empty (an empty one would be replaced).
    ASSERT_TRUE(file.getChildFile("keep").create().wasOk());
    s().setFavoriteStyle("boom_bap", true);
    EXPECT_EQ(lastMessage(), "Cannot write " + file.getFullPathName());
    EXPECT_TRUE(s().favoriteStyles.empty());
}

// Guards: a removed motif goes to the freedesktop trash with its record, the
// trash made when there is none; a second motif of the same name gets a name
// of its own there; nothing outside the motif folder is ever moved.
TEST_F(MotifLibrary, RemovedMotifGoesToTheTrash)
{
    trash().deleteRecursively();
    ASSERT_EQ(s().saveLibraryMotif("Groove"), juce::String());
    const juce::File groove = s().libraryFile("Groove");

    s().removeLibraryMotif(groove);
    EXPECT_EQ(lastMessage(), "Motif Groove removed from the library (it is in the recycle bin)");
    EXPECT_FALSE(groove.exists());
    EXPECT_TRUE(s().libraryMotifs.empty());
    EXPECT_TRUE(trash().getChildFile("files/Groove.motif.json").existsAsFile());
    const juce::StringArray info = juce::StringArray::fromLines(
        trash().getChildFile("info/Groove.motif.json.trashinfo").loadFileAsString());
    ASSERT_GE(info.size(), 3);
    EXPECT_EQ(info[0], "[Trash Info]");
    EXPECT_EQ(info[1], "Path=" + groove.getFullPathName().replace(" ", "%20"));
    EXPECT_TRUE(info[2].startsWith("DeletionDate=")) << info[2];
    EXPECT_EQ(info[2].length(), juce::String("DeletionDate=2026-12-14T23:00:00").length()) << info[2];

    ASSERT_EQ(s().saveLibraryMotif("Groove"), juce::String());
    s().removeLibraryMotif(groove);
    EXPECT_TRUE(trash().getChildFile("files/Groove 2.motif.json").existsAsFile());
    EXPECT_TRUE(trash().getChildFile("info/Groove 2.motif.json.trashinfo").existsAsFile());
    EXPECT_TRUE(trash().getChildFile("files/Groove.motif.json").existsAsFile());

    // A data folder that does not exist yet is made, with the trash in it.
    const juce::String dataHome(std::getenv("XDG_DATA_HOME"));
    const juce::File freshData = userFolder.getSiblingFile("fresh").getChildFile("data");
    setenv("XDG_DATA_HOME", freshData.getFullPathName().toRawUTF8(), 1);
    ASSERT_EQ(s().saveLibraryMotif("Groove"), juce::String());
    s().removeLibraryMotif(groove);
    setenv("XDG_DATA_HOME", dataHome.toRawUTF8(), 1);
    EXPECT_TRUE(freshData.getChildFile("Trash/files/Groove.motif.json").existsAsFile());
    EXPECT_TRUE(freshData.getChildFile("Trash/info/Groove.motif.json.trashinfo").existsAsFile());

    // A missing file, a file beside the folder and one in a folder below it.
    const juce::File beside = userFolder.getChildFile("Keep.motif.json");
    const juce::File below = motifs().getChildFile("sub/Keep.motif.json");
    for (const auto& file : {beside, below})
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE(file.replaceWithText("{}"));
    }
    for (const auto& file : {motifs().getChildFile("Gone.motif.json"), beside, below, juce::File()})
    {
        s().removeLibraryMotif(file);
        EXPECT_EQ(lastMessage(), "Cannot remove " + file.getFullPathName());
    }
    EXPECT_TRUE(beside.existsAsFile());
    EXPECT_TRUE(below.existsAsFile());
    EXPECT_EQ(trash().getChildFile("files").getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

// Guards: without a user folder nothing is written or moved anywhere, "/"
// least of all: the library and favourite writes report their error.
TEST_F(MotifLibrary, NoUserFolderWritesNothing)
{
    start(juce::File());

    EXPECT_EQ(s().libraryFile("Groove"), juce::File());
    EXPECT_EQ(s().saveLibraryMotif("Groove"), "Cannot write Groove.motif.json");
    s().setFavoriteStyle("boom_bap", true);
    EXPECT_EQ(lastMessage(), "Cannot write favorites.json");
    EXPECT_TRUE(s().favoriteStyles.empty());
    s().removeLibraryMotif(juce::File("/Groove.motif.json"));
    EXPECT_EQ(lastMessage(), "Cannot remove /Groove.motif.json");
    EXPECT_EQ(s().suggestLibraryName(), "Synthwave Drive 1");
    for (const char* path : {"/Groove.motif.json", "/favorites.json", "/motifs"})
        EXPECT_FALSE(juce::File(path).exists()) << path;
}

} // namespace
