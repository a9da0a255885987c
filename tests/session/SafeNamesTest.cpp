// Names from song titles, section names and the library that JUCE would take
// for another folder ("~x" a home or a path relative to the current folder,
// "." and ".." the folder and its parent) keep every write, delete and move
// inside the folder meant for it.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/PlaybackLog.h"
#include "session/Session.h"
#include "session/files/FileNames.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

using rv::Session;

// Every path below the folder, as text.
std::set<juce::String> contentOf(const juce::File& folder)
{
    std::set<juce::String> paths;
    for (const auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, true))
        paths.insert(file.getFullPathName());
    return paths;
}

struct SafeNames : ::testing::Test, rv::test::Fixture
{
    juce::File userFolder;

    SafeNames() : SafeNames(rv::test::freshFolder("names/user")) {}
    explicit SafeNames(const juce::File& folder) : Fixture(rv::test::builtins(), folder), userFolder(folder) {}

    Session& s() { return *session; }
};

// Guards: for every hostile name, the exports stay directly in the temp folder
// (and the sections folder's delete inside it), library files directly in
// the motif folder, and the files beside the temp folder, in the motif
// folder's parent and in the current folder all survive untouched.
TEST_F(SafeNames, HostileNamesStayInTheirFolders)
{
    const juce::File temp = rv::tempFolder();
    ASSERT_NE(temp, juce::File());
    const juce::File motifs = s().motifFolder;
    ASSERT_TRUE(motifs.createDirectory().wasOk());
    const juce::File cwd = rv::test::freshFolder("names/cwd");
    const struct BackHome
    {
        juce::File previous = juce::File::getCurrentWorkingDirectory();
        ~BackHome() { previous.setAsCurrentWorkingDirectory(); }
    } backHome;
    ASSERT_TRUE(cwd.setAsCurrentWorkingDirectory());

    const juce::String hostile[] = {"~x", "~", "~root", "~/x", ".", "..", "../x", ""};
    // What a name taken as a path would hit: JUCE reads "~x..." as a relative
    // path when no such user exists, so these sit in the current folder.
    for (const auto& name : hostile)
        for (const juce::String suffix : {"_sections/keep", ".motif.json", "_synthwave_drive_42.mid"})
        {
            // Made from the full path as text: JUCE's getChildFile would read "~" itself.
            const juce::File sentinel(cwd.getFullPathName() + "/" + name.replace("/", "") + suffix);
            ASSERT_TRUE(sentinel.create().wasOk()) << sentinel.getFullPathName();
        }
    for (const juce::File& sentinel :
         {temp.getParentDirectory().getChildFile("x_sections/keep"), temp.getParentDirectory().getChildFile("keep.mid"),
          userFolder.getChildFile("keep.motif.json"), userFolder.getChildFile("x.motif.json")})
        ASSERT_TRUE(sentinel.create().wasOk()) << sentinel.getFullPathName();
    const auto cwdBefore = contentOf(cwd);
    const auto besideTemp = temp.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false);
    const auto userBefore = contentOf(userFolder);

    for (const auto& name : hostile)
    {
        SCOPED_TRACE("name \"" + name + "\"");
        s().song.title = name.toStdString();
        s().song.sections.front().name = name.toStdString();
        s().publishSong();
        ASSERT_TRUE(s().rendered.has_value());

        const juce::File song = s().exportSongMidi();
        EXPECT_TRUE(rv::isDirectChild(temp, song)) << song.getFullPathName();
        const juce::File section = s().exportSectionMidi(0);
        EXPECT_TRUE(rv::isDirectChild(temp, section)) << section.getFullPathName();
        const auto sections = s().exportSectionsMidi();
        EXPECT_EQ(sections.size(), static_cast<int>(s().rendered->sections.size()));
        for (const auto& file : sections)
            EXPECT_TRUE(rv::isDirectChild(temp, file.getParentDirectory())) << file.getFullPathName();

        const juce::String error = s().saveLibraryMotif(name);
        if (name.isEmpty())
        {
            EXPECT_EQ(error, "Give the motif a name");
            continue;
        }
        ASSERT_EQ(error, juce::String());
        const juce::File saved = s().libraryFile(name);
        EXPECT_TRUE(rv::isDirectChild(motifs, saved)) << saved.getFullPathName();
        EXPECT_TRUE(saved.existsAsFile());
        s().removeLibraryMotif(saved);
        EXPECT_FALSE(saved.exists());
        EXPECT_TRUE(messages.back().startsWith("Motif ")) << messages.back();
    }

    EXPECT_EQ(contentOf(cwd), cwdBefore);
    EXPECT_EQ(temp.getParentDirectory().findChildFiles(juce::File::findFilesAndDirectories, false).size(),
              besideTemp.size());
    for (const auto& file : besideTemp)
        EXPECT_TRUE(file.exists()) << file.getFullPathName();
    auto userAfter = contentOf(userFolder);
    for (const auto& path : userBefore)
        EXPECT_EQ(userAfter.count(path), 1u) << path;
    for (const auto& path : userAfter)
        EXPECT_TRUE(userBefore.count(path) == 1 || juce::File(path).getParentDirectory() == motifs) << path;
}

// Guards: with no private temp folder to be had (its place cannot hold
// folders) the exports write and delete nothing, at "/" least of all.
TEST_F(SafeNames, NoTempFolderExportsNothing)
{
    const juce::String runtime(std::getenv("XDG_RUNTIME_DIR"));
    // /proc holds no folders of ours, so no temp folder can be made there.
    setenv("XDG_RUNTIME_DIR", "/proc", 1);
    ASSERT_EQ(rv::tempFolder(), juce::File());
    s().song.title = "root";
    s().publishSong();
    EXPECT_EQ(s().exportSongMidi(), juce::File());
    EXPECT_EQ(s().exportSectionMidi(0), juce::File());
    EXPECT_TRUE(s().exportSectionsMidi().isEmpty());
    setenv("XDG_RUNTIME_DIR", runtime.toRawUTF8(), 1);
    for (const char* path : {"/root_synthwave_drive_42.mid", "/root_sections", "/01_intro_m1.mid"})
        EXPECT_FALSE(juce::File(path).exists()) << path;
}

} // namespace
