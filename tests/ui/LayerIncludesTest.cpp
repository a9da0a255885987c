// The code's folders are layers: a file includes headers of its own layer and
// of those below, never of one above. A header included from above ties a
// lower layer to all that sits on it: the session would no longer build or run
// without the interface (a host restoring its state with no editor open would
// pull in views), the texts without the widgets, the player without the
// session. The check reads every quoted #include with a folder path in the
// code folders; a folder missing from the table fails too, so that a new one
// is given its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace {

// From the bottom up. The interface is three folders: the shell's look and
// widgets below the editing views, and the main view, which holds the views,
// on top; no view includes the main view.
struct Layer
{
    const char* folder;
    int level;
};
constexpr Layer layers[] = {
    {"model", 1},         // the musical model, documents and MIDI: the standard library only
    {"generator", 2},     // styles and the groove generator: the standard library only
    {"text", 3},          // translation, display names, help texts and text forms
    {"player", 4},        // the real-time player
    {"session/files", 5}, // the files, names and trash the session writes and reads
    {"session", 6},       // the session, its commands, seeds, temp folder and log
    {"ui/shell", 7},      // the look, the theme, fonts and widgets
    {"ui/views", 8},      // the editing views
    {"ui/main", 9},       // the main view
    {"plugin", 10},       // the processor and the editor window
};

// The layer of a folder (relative to the source root, with "/"): that of the
// longest table entry that is the folder or one of its parents.
std::optional<Layer> layerOf(const std::string& folder)
{
    std::optional<Layer> found;
    for (const auto& layer : layers)
    {
        const std::string name = layer.folder;
        const bool inside = folder == name || folder.starts_with(name + "/");
        if (inside && (!found || name.size() > std::string(found->folder).size()))
            found = layer;
    }
    return found;
}

TEST(LayerIncludes, NoFileIncludesAHeaderFromALayerAbove)
{
    const std::filesystem::path root(RV_SOURCE_DIR);
    // A header by its path: the quote or bracket, the folder, the whole path.
    const std::regex include(R"(^\s*#\s*include\s*(["<])(([^">]*)/[^/">]+)[">])");
    std::set<std::string> roots;
    for (const auto& layer : layers)
        roots.insert(std::string(layer.folder).substr(0, std::string(layer.folder).find('/')));

    std::set<std::string> foldersWithCode;
    for (const auto& top : roots)
    {
        if (!std::filesystem::is_directory(root / top))
        {
            ADD_FAILURE() << "no folder " << top;
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top))
        {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const auto file = std::filesystem::relative(entry.path(), root).generic_string();
            const auto own = layerOf(std::filesystem::path(file).parent_path().generic_string());
            ASSERT_TRUE(own.has_value()) << file << " lies in no folder of the layer table";
            foldersWithCode.insert(own->folder);

            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line))
            {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                const auto header = match[2].str();
                const auto included = layerOf(match[3].str());
                // Bracketed paths outside the table are JUCE's and the system's.
                if (!included)
                {
                    EXPECT_EQ(match[1].str(), "<")
                        << file << " includes " << header << " from a folder not in the layer table";
                    continue;
                }
                EXPECT_LE(included->level, own->level) << file << " (" << own->folder << ") includes " << header
                                                       << " from the layer above, " << included->folder;
            }
        }
    }
    // A folder renamed or emptied would leave its row checking nothing.
    for (const auto& layer : layers)
        EXPECT_TRUE(foldersWithCode.contains(layer.folder)) << layer.folder << " holds no .h or .cpp file";
}

} // namespace
