// Writes the plug-in state of the worked session (support/WorkedState.h), as
// the host would store it, to the file named by its one argument. Runs in an
// empty home folder of its own, so the user's documents never change it.
#include "session/Processor.h"
#include "support/WorkedState.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: worked_state <output file>\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    RhyvoProcessor processor;
    if (processor.session == nullptr)
    {
        std::fprintf(stderr, "worked_state: the session did not start\n");
        return 1;
    }
    rv::test::buildWorkedState(*processor.session);
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(static_cast<const char*>(state.getData()), static_cast<std::streamsize>(state.getSize()));
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "worked_state: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
