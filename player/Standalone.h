#pragma once

namespace rv {

// Whether this process is the standalone program, as the processor was made
// (a process is the standalone program or a host's plug-in, never both):
// there, the audio device that runs the player is the user's to choose.
bool standaloneProgram();
void setStandaloneProgram(bool standalone);

} // namespace rv
