#pragma once

#include "session/Session.h"

namespace rv::test {

// Works on a session the way a user would, so that its state differs from a
// fresh one in every part the host saves: another style and song seed, a
// changed structure (renamed, resized and added sections), a section with
// hand edits and a frozen one, an edited motif A, motifs B and C with sections
// on them, a custom looping range, a cursor, a selection, and three kept takes
// (the example song, the worked song, a new take) with the worked one current.
// Deterministic: it draws its seeds from a seeded generator and fixes the
// clock of the take times.
void buildWorkedState(Session& session);

// The style the worked song is in.
inline constexpr const char* workedStyle = "funk_16ths";

} // namespace rv::test
