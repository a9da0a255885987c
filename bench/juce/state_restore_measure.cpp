// Measures, does not assert: what one cold restore of a host state costs, in a
// process of its own as a host starting up with a saved project meets it.
//
//   state_restore_measure restore <state file>
//       reads the file, then times one setStateInformation of a fresh plug-in:
//       CPU time (user + system) and wall time of the call, the process's peak
//       memory before and after it, the state's size, and the status line.
//       Beside them, from the counted heap (HeapCounter.h): what the call
//       added at its peak and what it keeps, each over the state's size.
//   state_restore_measure owners <state file>
//       the same cold restore, then what it keeps by owner (each let go in
//       turn, the heap's fall its share), then the restore's stages again one
//       by one, each with the heap it adds at its peak and what it keeps: the
//       parse, the documents read, the render and the clip.
//   state_restore_measure make <folder>
//       writes, through the session's own commands, the states the figures
//       are taken of: "long-frozen-49-takes.state" (the long real song, 300
//       sections, every section frozen, kept in 49 takes),
//       "long-sections.state" (the first song with every section 2,000 bars
//       long: a state of a few kilobytes that renders a long song) and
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
#include "HeapCounter.h"
#include "generator/RenderProject.h"
#include "model/Clip.h"
#include "model/DocumentLimits.h"
#include "model/Json.h"
#include "model/ProjectDocument.h"
#include "plugin/Processor.h"
#include "session/SessionSupport.h"
#include "support/LargestSongs.h"
#include "support/LongSong.h"

#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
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

double megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / 1e6;
}

bool readState(const char* path, juce::MemoryBlock& bytes)
{
    if (juce::File(juce::String::fromUTF8(path)).loadFileAsData(bytes))
        return true;
    std::fprintf(stderr, "state_restore_measure: cannot read %s\n", path);
    return false;
}

// Heap held and its peak from the moment it is made.
struct HeapSpan
{
    std::size_t start = heapcount::current();
    HeapSpan() { heapcount::resetPeak(); }
    std::size_t peak() const { return heapcount::highest() - start; }
    std::size_t kept() const { return heapcount::current() > start ? heapcount::current() - start : 0; }
};

// One line of the heap table: what a span added at its peak and what stays
// held, each also over the state's size.
void heapLine(const char* what, std::size_t peak, std::size_t kept, std::size_t stateBytes)
{
    const double state = static_cast<double>(stateBytes);
    std::printf("  %-36s peak %9.3f MB (%8.2f x)   kept %9.3f MB (%8.2f x)\n", what, megabytes(peak),
                static_cast<double>(peak) / state, megabytes(kept), static_cast<double>(kept) / state);
}

int restore(const char* path)
{
    juce::MemoryBlock bytes;
    if (!readState(path, bytes))
        return 1;
    RhyvoProcessor processor;
    juce::String lastMessage;
    processor.session->onMessage = [&](const juce::String& text) { lastMessage = text; };

    const double peakBefore = peakMegabytes();
    const HeapSpan heap;
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    processor.setStateInformation(bytes.getData(), static_cast<int>(bytes.getSize()));
    const auto wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = cpuSeconds() - cpuBefore;
    const std::size_t heapPeak = heap.peak(), heapKept = heap.kept();
    const double stateBytes = static_cast<double>(bytes.getSize());

    std::printf("state %s: %zu bytes (%.1f MiB)\n", path, bytes.getSize(),
                static_cast<double>(bytes.getSize()) / (1024.0 * 1024.0));
    std::printf("restore: cpu %.3f s, wall %.3f s, peak %.1f MB before, %.1f MB after\n", cpu, wall, peakBefore,
                peakMegabytes());
    std::printf("heap: %.3f MB held before; the restore added %.3f MB at its peak (%.2f x the state) and keeps "
                "%.3f MB (%.2f x)\n",
                megabytes(heap.start), megabytes(heapPeak), static_cast<double>(heapPeak) / stateBytes,
                megabytes(heapKept), static_cast<double>(heapKept) / stateBytes);
    std::printf("sections %zu, takes %zu, status: %s\n", processor.session->song.sections.size(),
                processor.session->takes.size(), lastMessage.toRawUTF8());
    return 0;
}

int owners(const char* path)
{
    juce::MemoryBlock bytes;
    if (!readState(path, bytes))
        return 1;
    const std::size_t size = bytes.getSize();
    RhyvoProcessor processor;
    rv::Session& session = *processor.session;
    std::printf("state %s: %zu bytes\n", path, size);

    std::printf("the cold restore (setStateInformation):\n");
    {
        const HeapSpan whole;
        processor.setStateInformation(bytes.getData(), static_cast<int>(size));
        heapLine("whole restore", whole.peak(), whole.kept(), size);
    }

    // What each owner keeps: the heap's fall when it lets go, in this order.
    std::printf("kept by owner (each let go in turn):\n");
    const auto share = [&](const char* what, const std::function<void()>& release) {
        const std::size_t before = heapcount::current();
        release();
        const std::size_t after = heapcount::current();
        heapLine(what, 0, before > after ? before - after : 0, size);
    };
    share("takes", [&] { session.takes.clear(); });
    share("undo and redo", [&] {
        session.undoSteps.clear();
        session.redoSteps.clear();
        session.pendingComplexityStep.reset();
    });
    share("player's clips", [&] {
        processor.engine.setSongClip(nullptr);
        processor.engine.collectGarbage();
    });
    share("rendered song", [&] { session.rendered.reset(); });
    share("song (its sections)", [&] { std::vector<rv::Section>().swap(session.song.sections); });
    // The processor keeps one copy of the bytes as they came, shared with
    // nothing the session holds.
    heapLine("processor's state text (its size)", 0, size, size);

    // The stages again, one by one, in the restored session's own setting.
    std::printf("the stages one by one (each over what was held before it):\n");
    const std::string text(static_cast<const char*>(bytes.getData()), size);
    const HeapSpan all;
    rv::Json document;
    {
        const HeapSpan parse;
        document = rv::parseJson(text);
        heapLine("parse (the document)", parse.peak(), parse.kept(), size);
    }
    rv::FrozenNotesPool notes;
    std::optional<rv::Project> project;
    std::vector<rv::Project> takes;
    {
        const HeapSpan read;
        project = rv::readProject(document.at("project"), "rhyvo", &notes);
        if (const rv::Json* list = document.find("takes"))
            for (const rv::Json& take : list->asArray())
                takes.push_back(rv::readProject(take.at("project"), "rhyvo", &notes));
        heapLine("documents read (project, takes)", read.peak(), read.kept(), size);
    }
    std::optional<rv::RenderedSong> song;
    {
        const HeapSpan render;
        song = rv::renderProject(*project, session.currentStyle());
        heapLine("render (the rendered song)", render.peak(), render.kept(), size);
    }
    {
        const HeapSpan clip;
        const rv::Clip built = rv::buildSongClip(*song, session.noteMap, 0, song->lengthTicks, false,
                                                 !session.fixedDraw, session.fixedDraw);
        heapLine("clip", clip.peak(), clip.kept(), size);
        std::printf("  %zu rendered notes, %zu alternatives, %zu bars, %zu clip events\n", song->events.size(),
                    song->alternatives.size(), song->bars.size(), built.events.size());
    }
    heapLine("all stages together", all.peak(), all.kept(), size);

    // What the rendered song keeps, by member (each let go in turn).
    std::printf("the rendered song by member (sizeof note %zu, bar %zu, section %zu bytes):\n", sizeof(rv::Event),
                sizeof(rv::SongBar), sizeof(rv::SectionSpan));
    const auto release = [&share](const char* what, auto& member) {
        share(what, [&member] { std::remove_reference_t<decltype(member)>().swap(member); });
    };
    release("  notes", song->events);
    release("  alternatives", song->alternatives);
    release("  bars (each with its pattern)", song->bars);
    release("  sections (grooves, fills)", song->sections);
    release("  fills", song->fills);
    share("  info", [&] { song->info = rv::Json(); });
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

// Keeps takes of songs drawn again until the session holds `count`; false
// when drawing again stops giving new songs (a draw past a bound is refused).
bool fillTakes(rv::Session& s, std::size_t count)
{
    for (int misses = 0; s.takes.size() < count;)
    {
        const std::size_t before = s.takes.size();
        s.newTake();
        s.keepTake(false);
        if (s.takes.size() == before && ++misses == 20)
        {
            std::fprintf(stderr, "state_restore_measure: %zu takes kept, no more could be made\n", before);
            return false;
        }
    }
    s.newTake();
    return true;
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
        if (!fillTakes(s, 49))
            return 1;
        if (!writeState(processor, folder.getChildFile("long-frozen-49-takes.state")))
            return 1;
    }

    {
        // A short text for a long song: the first song's sections, each made
        // 2,000 bars long in the structure table; its render comes near the
        // render's bound of steps while its state stays a few kilobytes.
        RhyvoProcessor processor;
        rv::Session& s = *processor.session;
        auto sections = s.song.sections;
        for (auto& section : sections)
            section.bars = 2000;
        s.commitStructure(sections, std::nullopt, {});
        std::printf("long sections: %zu sections of 2,000 bars, %zu rendered notes\n", s.song.sections.size(),
                    s.rendered->events.size() + s.rendered->alternatives.size());
        if (!writeState(processor, folder.getChildFile("long-sections.state")))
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
        // A song keeps no more notes than one render plays, counting the
        // hits its chance draw left out: the first section is frozen with the
        // room the others leave, less a little for the notes a longer first
        // section moves.
        std::size_t others = 0;
        for (const auto* notes : {&s.rendered->events, &s.rendered->alternatives})
            for (const auto& event : *notes)
                others += event.section != 0 ? 1 : 0;
        const std::size_t room = rv::limits::maxRenderEvents - others - 5000;
        lastMessage = {};
        if (!s.freezeWithMidi(0, rv::test::midiFileWithNotes(room).getFullPathName()))
        {
            std::fprintf(stderr, "state_restore_measure: freezing %zu notes was refused: %s\n", room,
                         lastMessage.toRawUTF8());
            return 1;
        }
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
        if (!fillTakes(s, rv::sessionSupport::maxTakes))
            return 1;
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
    if (argc == 3 && std::strcmp(argv[1], "owners") == 0)
        return owners(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "make") == 0)
        return make(argv[2]);
    std::fprintf(stderr, "usage: state_restore_measure restore <state file> | owners <state file> | make <folder>\n");
    return 2;
}
