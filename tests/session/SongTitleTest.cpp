// The song's title names the MIDI files, their conductor track and, through
// the file, the host's track. A song without a title of its own is called
// after the program. Guards: a song that carries a title writes exactly the
// bytes it always wrote (a default that reached a draw or a written byte would
// change every user's files), and an emptied or missing title never shows a
// name the user meets nowhere else.
#include "model/Json.h"
#include "support/SessionFixtures.h"
#include "support/TextHash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rv::test {
namespace {

std::string bytesOf(const juce::File& file)
{
    juce::MemoryBlock data;
    EXPECT_TRUE(file.loadFileAsData(data)) << file.getFullPathName();
    return {static_cast<const char*>(data.getData()), data.getSize()};
}

// The meta event that names a MIDI track: FF 03, its length, the name.
bool namesATrack(const std::string& midi, const std::string& name)
{
    const std::string event = std::string("\xff\x03", 2) + static_cast<char>(name.size()) + name;
    return midi.find(event) != std::string::npos;
}

// Pinned on the code before the default title changed: the example song (its
// document carries the title "example_song") and every section of it, as the
// drag zones write them.
TEST(SongTitle, ASongThatCarriesATitleWritesTheSameBytes)
{
    Fixture f;
    Session& s = *f.session;
    ASSERT_EQ(s.song.title, "example_song");

    const juce::File song = s.exportSongMidi();
    EXPECT_EQ(song.getFileName(), "example_song_" + juce::String(s.styleName) + "_" + juce::String(s.songSeed) + ".mid");
    EXPECT_EQ(textHash(bytesOf(song)), 8580431830543447562u) << "song";

    const juce::Array<juce::File> sections = s.exportSectionsMidi();
    ASSERT_FALSE(sections.isEmpty());
    EXPECT_EQ(sections.getFirst().getParentDirectory().getFileName(), "example_song_sections");
    std::vector<std::uint64_t> hashes;
    for (const auto& file : sections)
        hashes.push_back(textHash(bytesOf(file)));
    EXPECT_EQ(hashes, (std::vector<std::uint64_t>{1049659371115538325u, 1805704529292358801u, 3333210644740025476u,
                                                  1514232080078855012u, 10940138029413011378u, 758856030087665928u,
                                                  14464309043722437563u, 14719999872752296543u}))
        << "sections";
}

// A title read from a file stays what the file says, the old default included.
TEST(SongTitle, AStoredTitleReadsAsItWasWritten)
{
    Fixture f;
    Session& s = *f.session;
    Json state = s.saveState();
    state.at("project").at("song").set("title", Json("rhyvo"));
    s.restoreState(state);
    EXPECT_EQ(s.song.title, "rhyvo");
    EXPECT_TRUE(s.exportSongMidi().getFileName().startsWith("rhyvo_"));
}

TEST(SongTitle, ASongWithoutATitleIsCalledTembrio)
{
    const std::vector<std::pair<const char*, std::function<void(Session&)>>> cases{
        {"emptied in the song's fields", [](Session& s) { s.setSongSettings("", s.song.bpm, 4, 4); }},
        {"a state whose song has no title",
         [](Session& s) {
             Json state = s.saveState();
             state.at("project").at("song").erase("title");
             s.restoreState(state);
         }},
    };
    for (const auto& [what, leaveUntitled] : cases)
    {
        SCOPED_TRACE(what);
        Fixture f;
        Session& s = *f.session;
        leaveUntitled(s);
        EXPECT_EQ(s.song.title, "Tembrio");

        const juce::File song = s.exportSongMidi();
        EXPECT_TRUE(song.getFileName().startsWith("Tembrio_")) << song.getFileName();
        const std::string bytes = bytesOf(song);
        EXPECT_TRUE(namesATrack(bytes, "Tembrio"));
        EXPECT_EQ(bytes.find("rhyvo"), std::string::npos);

        const juce::Array<juce::File> sections = s.exportSectionsMidi();
        ASSERT_FALSE(sections.isEmpty());
        EXPECT_EQ(sections.getFirst().getParentDirectory().getFileName(), "Tembrio_sections");
        EXPECT_TRUE(namesATrack(bytesOf(sections.getFirst()), "Tembrio - " + s.rendered->sections.front().name));
    }
}

} // namespace
} // namespace rv::test
