// Writes the plug-in state of the worked session (support/WorkedState.h), as
// the host would store it, to the file named by its first argument. With two
// more, it also writes as Standard MIDI Files the song the worked session
// plays and the song a fresh plug-in plays: what the tests in a real host
// compare their recordings with. Runs in an empty home folder of its own, so
// the user's documents never change it.
#include "model/MidiWriter.h"
#include "plugin/Processor.h"
#include "support/WorkedState.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <fstream>

namespace {

bool writeFile(const char* path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
        std::fprintf(stderr, "worked_state: cannot write %s\n", path);
    return static_cast<bool>(out);
}

bool writeSong(const char* path, const rv::Session& session)
{
    if (!session.rendered.has_value())
    {
        std::fprintf(stderr, "worked_state: the session has no song for %s\n", path);
        return false;
    }
    const std::vector<std::uint8_t> bytes = rv::writeMidiFile(*session.rendered, session.noteMap);
    return writeFile(path, bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
    {
        std::fprintf(stderr, "usage: worked_state <state file> [<worked song MIDI file> <fresh song MIDI file>]\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    RhyvoProcessor fresh;
    RhyvoProcessor processor;
    if (processor.session == nullptr || fresh.session == nullptr)
    {
        std::fprintf(stderr, "worked_state: the session did not start\n");
        return 1;
    }
    rv::test::buildWorkedState(*processor.session);
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    if (!writeFile(argv[1], state.getData(), state.getSize()))
        return 1;
    if (argc == 4 && !(writeSong(argv[2], *processor.session) && writeSong(argv[3], *fresh.session)))
        return 1;
    return 0;
}
