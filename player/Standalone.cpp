/*
 * Holds a process-wide flag the processor sets and any thread may read, telling standalone from
 * plug-in.
 */
#include "player/Standalone.h"

#include <atomic>

namespace rv {

namespace {
// False until setStandaloneProgram runs, so earlier readers see a host's plug-in.
std::atomic<bool> standaloneFlag{false};
}

bool standaloneProgram()
{
    return standaloneFlag.load();
}

void setStandaloneProgram(bool standalone)
{
    standaloneFlag.store(standalone);
}

} // namespace rv
