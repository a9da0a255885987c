// Measures, does not assert: what one cold restore of a host state costs, in a
// process of its own as a host starting up with a saved project meets it.
//
//   state_restore_measure restore <state file>
//       reads the file, then times one setStateInformation of a fresh plug-in:
//       CPU time (user + system) and wall time of the call, the process's peak
//       memory before and after it, the state's size, and the status line.
//   state_restore_measure make <folder>
//       writes, through the session's own commands, the states the figures
//       are taken of: "long-frozen-49-takes.state" (the long real song, 300
//       sections, every section frozen, kept in 49 takes) and
//       "largest.state" (every bound a song can reach at once, in as many
//       takes as the session keeps),
//       and prints the messages of the commands that would pass the section
//       and frozen note bounds; and two states one past a bound, as only a
//       damaged or hand-written state holds them: "sections-1001.state" (a
//       section more than a song holds) and "frozen-500001.state" (a frozen
//       note more).
//
// Run each restore in a fresh process, one at a time, and name the machine's
// load beside the figures.
#include "model/DocumentLimits.h"
#include "model/Json.h"
#include "plugin/Processor.h"
#include "session/SessionSupport.h"
#include "support/LargestSongs.h"
#include "support/LongSong.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

int restore(const char* path)
{
    juce::MemoryBlock bytes;
    if (!juce::File(juce::String::fromUTF8(path)).loadFileAsData(bytes))
    {
        std::fprintf(stderr, "state_restore_measure: cannot read %s\n", path);
        return 1;
    }
    RhyvoProcessor processor;
    juce::String lastMessage;
    processor.session->onMessage = [&](const juce::String& text) { lastMessage = text; };

    const double peakBefore = peakMegabytes();
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
    const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = cpuSeconds() - cpuBefore;

    std::printf("state %s: %zu bytes (%.1f MiB)\n", path, bytes.getSize(),
                static_cast<double>(bytes.getSize()) / (1024.0 * 1024.0));
    std::printf("restore: cpu %.3f s, wall %.3f s, peak %.1f MB before, %.1f MB after\n", cpu, wall, peakBefore,
                peakMegabytes());
    std::printf("sections %zu, takes %zu, status: %s\n", processor.session->song.sections.size(),
                processor.session->takes.size(), lastMessage.toRawUTF8());
    return 0;
}

bool writeState(RhyvoProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    std::printf("%s: %zu bytes (%.1f MiB), %zu takes\n", file.getFileName().toRawUTF8(), state.getSize(),
                static_cast<double>(state.getSize()) / (1024.0 * 1024.0), processor.session->takes.size());
    return file.replaceWithData(state.getData(), state.getSize());
}

// The processor's state with its song changed by `change`, as only a damaged
// or hand-written state holds it.
template <typename Change>
bool writeChangedState(RhyvoProcessor& processor, const juce::File& file, Change&& change)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation(bytes);
    rv::Json state = rv::parseJson(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
    change(state.at("project").at("song"));
    const std::string text = state.dump(-1);
    return file.replaceWithData(text.data(), text.size());
}

// Keeps takes of songs drawn again until the session holds `count`.
void fillTakes(rv::Session& s, std::size_t count)
{
    while (s.takes.size() < count)
    {
        s.newTake();
        s.keepTake(false);
    }
    s.newTake();
}

void freezeAll(rv::Session& s)
{
    for (int i = 0; i < static_cast<int>(s.song.sections.size()); ++i)
    {
        s.selectSection(i);
        s.freezeSection();
    }
}

int make(const char* folderPath)
{
    const juce::File folder(juce::String::fromUTF8(folderPath));
    folder.createDirectory();
    juce::String lastMessage;
    const auto listen = [&](rv::Session& s) { s.onMessage = [&](const juce::String& text) { lastMessage = text; }; };

    {
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        s.commitStructure(songviews::longRealSongSections(), std::nullopt, {});
        freezeAll(s);
        fillTakes(s, 49);
        if (!writeState(processor, folder.getChildFile("long-frozen-49-takes.state")))
            return 1;
    }

    {
        // Every bound a song reaches at once: 1,000 sections named with
        // 1,000 four-byte characters, one frozen with nearly all the notes a
        // song keeps, another with the 65,536 hand edits it keeps, the song's title
        // as long, the three motifs; the whole kept in as many takes as the
        // session keeps.
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        listen(s);
        std::string name;
        for (int i = 0; i < 1000; ++i)
            name += "\xf0\x9f\xa5\x81";
        auto sections = rv::test::sectionsOfFourBars(rv::limits::maxSections);
        for (auto& section : sections)
            section.name = name;
        s.commitStructure(sections, std::nullopt, {});
        s.setSongSettings(name, s.song.bpm, s.song.numerator, s.song.denominator);
        // A song keeps no more notes than one render plays: the first section
        // is frozen with the room the others leave, less a little for the
        // notes a longer first section moves.
        std::size_t others = 0;
        for (const auto& event : s.rendered->events)
            others += event.section != 0 ? 1 : 0;
        const std::size_t room = rv::limits::maxRenderEvents - others - 5000;
        s.freezeWithMidi(0, rv::test::midiFileWithNotes(room).getFullPathName());
        rv::Section edited = s.song.sections[1];
        rv::StepEdit edit;
        edit.lane = "kick";
        edit.vel = 100;
        edited.edits.assign(rv::limits::maxEdits, edit);
        s.editSection(1, edited);
        s.addMotif(false);
        s.addMotif(false);
        std::printf("largest song: %zu sections, %zu frozen notes, %zu edits, %zu motifs\n", s.song.sections.size(),
                    s.song.sections[0].frozen ? s.song.sections[0].frozen->size() : 0, s.song.sections[1].edits.size(),
                    s.motifs.size());
        fillTakes(s, rv::sessionSupport::maxTakes);
        if (!writeState(processor, folder.getChildFile("largest.state")))
            return 1;

        // Past the bounds, as a user meets them.
        lastMessage = {};
        auto more = s.song.sections;
        more.push_back(more.back());
        s.commitStructure(more, std::nullopt, {});
        std::printf("the 1,001st section: %s\n", lastMessage.toRawUTF8());
    }
    {
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        s.commitStructure(rv::test::sectionsOfFourBars(rv::limits::maxSections), std::nullopt, {});
        if (!writeChangedState(processor, folder.getChildFile("sections-1001.state"), [](rv::Json& song) {
                rv::Json& sections = song.at("sections");
                sections.push(sections.asArray().back());
            }))
            return 1;
    }
    {
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        rv::Section section;
        section.name = "take";
        s.commitStructure({section}, std::nullopt, {});
        s.freezeWithMidi(0, rv::test::midiFileWithNotes(rv::limits::maxFrozenNotes).getFullPathName());
        if (!writeChangedState(processor, folder.getChildFile("frozen-500001.state"), [](rv::Json& song) {
                rv::Json& notes = song.at("sections").at(std::size_t{0}).at("frozen").at("events");
                notes.push(notes.asArray().back());
            }))
            return 1;
    }
    {
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        listen(s);
        rv::Section section;
        section.name = "take";
        s.commitStructure({section}, std::nullopt, {});
        lastMessage = {};
        s.freezeWithMidi(0, rv::test::midiFileWithNotes(rv::limits::maxFrozenNotes + 1).getFullPathName());
        std::printf("a MIDI file of 500,001 notes frozen: %s\n", lastMessage.toRawUTF8());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    if (argc == 3 && std::strcmp(argv[1], "restore") == 0)
        return restore(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "make") == 0)
        return make(argv[2]);
    std::fprintf(stderr, "usage: state_restore_measure restore <state file> | make <folder>\n");
    return 2;
}
