// The file, export, library and favourite commands mixed with the editing
// commands in a long seeded run: the history stays exact around them.
#include "SongEditFixture.h"

#include "model/ProjectDocument.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

using songEdit::SongEdit;

using Command = std::pair<const char*, std::function<void(rv::Session&)>>;

// Guards: a seeded mix of opens, loads, saves, exports, library saves, loads
// and removals, favourites and editing commands leaves after every command a
// project that reads back; undone to the start (or the last open, which
// empties the history) it plays that song event for event, redone the last.
TEST_F(SongEdit, FileCommandsMixedRunUndoesAndRedoes)
{
    const juce::File folder = songEdit::scratchFolder("file-run");
    ASSERT_EQ(s().saveProject(folder.getChildFile("start")), juce::String());
    ASSERT_EQ(s().saveStructure(folder.getChildFile("start")), juce::String());
    ASSERT_EQ(s().saveMotif(folder.getChildFile("start")), juce::String());
    folder.getChildFile("broken.structure.json").replaceWithText("{ broken");
    session->highResMilliseconds = [this] { return hiRes += 50.0; };

    std::mt19937 random(1215);
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    // The files saved so far, each kind by its extension.
    std::vector<juce::File> projects{folder.getChildFile("start.rhyvo.json")};
    std::vector<juce::File> structures{folder.getChildFile("start.structure.json")};
    std::vector<juce::File> motifFiles{folder.getChildFile("start.motif.json")};
    const auto anyOf = [&](const std::vector<juce::File>& files) {
        return files[static_cast<std::size_t>(pick(static_cast<int>(files.size())))];
    };
    const auto anyEntry = [&](rv::Session& s) {
        // Now and then a file that is not (or no longer) in the library.
        if (s.libraryMotifs.empty() || pick(5) == 0)
            return s.motifFolder.getChildFile("Gone.motif.json");
        return s.libraryMotifs[static_cast<std::size_t>(pick(static_cast<int>(s.libraryMotifs.size())))].file;
    };
    const std::vector<std::string> styles{"synthwave_drive", "boom_bap", "jazz_waltz", "funk_16ths"};
    const auto anyStyle = [&] { return styles[static_cast<std::size_t>(pick(static_cast<int>(styles.size())))]; };
    int saved = 0;
    bool opened = false;

    const std::vector<Command> commands{
        {"open", [&](rv::Session& s) { opened = s.openProject(anyOf(projects)).isEmpty(); }},
        {"save project",
         [&](rv::Session& s) {
             if (s.saveProject(folder.getChildFile("p" + juce::String(++saved))).isEmpty())
                 projects.push_back(folder.getChildFile("p" + juce::String(saved) + ".rhyvo.json"));
         }},
        {"save structure",
         [&](rv::Session& s) {
             if (s.saveStructure(folder.getChildFile("s" + juce::String(++saved))).isEmpty())
                 structures.push_back(folder.getChildFile("s" + juce::String(saved) + ".structure.json"));
         }},
        {"save motif",
         [&](rv::Session& s) {
             if (s.saveMotif(folder.getChildFile("m" + juce::String(++saved))).isEmpty())
                 motifFiles.push_back(folder.getChildFile("m" + juce::String(saved) + ".motif.json"));
         }},
        {"load structure", [&](rv::Session& s) { s.loadStructure(anyOf(structures)); }},
        {"load broken structure",
         [&](rv::Session& s) { s.loadStructure(folder.getChildFile("broken.structure.json")); }},
        {"load motif", [&](rv::Session& s) { s.loadMotif(anyOf(motifFiles)); }},
        {"export song", [](rv::Session& s) { s.exportSongMidi(); }},
        {"export section", [&](rv::Session& s) { s.exportSectionMidi(pick(10) - 1); }},
        {"export sections", [](rv::Session& s) { s.exportSectionsMidi(); }},
        {"library save", [&](rv::Session& s) { s.saveLibraryMotif("Run " + juce::String(pick(4))); }},
        {"library load", [&](rv::Session& s) { s.loadLibraryMotif(anyEntry(s)); }},
        // Saved and loaded twice as often as removed, so that loads find motifs.
        {"library save", [&](rv::Session& s) { s.saveLibraryMotif("Run " + juce::String(pick(4))); }},
        {"library load", [&](rv::Session& s) { s.loadLibraryMotif(anyEntry(s)); }},
        {"library remove", [&](rv::Session& s) { s.removeLibraryMotif(anyEntry(s)); }},
        {"favourite", [&](rv::Session& s) { s.setFavoriteStyle(anyStyle(), pick(2) == 0); }},
        {"style", [&](rv::Session& s) { s.setStyle(anyStyle()); }},
        {"tempo", [&](rv::Session& s) { s.setTempo(70.0 + pick(100)); }},
        {"control",
         [&](rv::Session& s) {
             s.setControl("density", pick(101));
             s.commitControl("density");
         }},
        {"add section", [](rv::Session& s) { s.addSection(); }},
        {"delete section", [&](rv::Session& s) { s.deleteSection(pick(static_cast<int>(s.song.sections.size()))); }},
        {"draw", [](rv::Session& s) { s.anotherDraw(); }},
        {"new motif", [](rv::Session& s) { s.newMotif(); }},
    };

    auto baseline = s().rendered->events;
    int opens = 0;
    // The last stretch opens nothing, so that it leaves a history to undo.
    for (int step = 0; step < 80; ++step)
    {
        const int first = step < 50 ? 0 : 1;
        const auto& [name,
                     command] = commands[static_cast<std::size_t>(first
                                                                  + pick(static_cast<int>(commands.size()) - first))];
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
        now += 2000;
        opened = false;
        command(s());
        if (opened)
        {
            EXPECT_TRUE(s().undoSteps.empty());
            EXPECT_TRUE(s().redoSteps.empty());
            baseline = s().rendered->events;
            ++opens;
        }

        const rv::Json project = rv::writeProject(s().makeProject());
        EXPECT_EQ(rv::writeProject(rv::readProject(project, "rhyvo")), project);
    }
    EXPECT_GT(opens, 0);
    const auto said = [this](const juce::String& text) {
        return std::count_if(messages.begin(), messages.end(), [&](const juce::String& m) { return m.contains(text); });
    };
    EXPECT_GT(said("loaded from the library"), 0);
    EXPECT_GT(said("removed from the library"), 0);

    const auto lastEvents = s().rendered->events;
    const int steps = static_cast<int>(s().undoSteps.size());
    ASSERT_GT(steps, 5);
    s().undo(steps);
    EXPECT_EQ(s().rendered->events, baseline);
    s().redo(steps);
    EXPECT_EQ(s().rendered->events, lastEvents);
}

} // namespace
