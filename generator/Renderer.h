#pragma once

#include "generator/SectionPlan.h"
#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"
#include "model/TimeSignature.h"

#include <cstdint>
#include <vector>

namespace rv {

// Renders the whole song bar by bar: each section's groove (its motif fitted to
// the section, or a generated one), energy, variations, characters and step
// edits, then per bar the bar variations, phrase fills, the end fill, crashes,
// fill edits, cycles, chance draws, swing and strokes. Frozen sections play
// their stored notes; a song whose last section ends with a fill closes with an
// "ending" bar. Pure and deterministic: every decision draws from a labelled
// stream of the section's seeds. Any pointer may be null (no controls, no motif
// A, no lane seeds, no further motifs). Errors of the operations it calls pass
// through; a song longer than the 32-bit tick range throws std::invalid_argument
// "song too long" before anything is rendered, and one beyond the render limits
// (model/DocumentLimits.h: grid, beats per bar, steps; notes as they are made)
// throws std::invalid_argument with a message that names what is too large.
RenderedSong renderSong(const Song& song, const Style& style, const Controls* given, const Pattern* motifA,
                        const LaneSeeds* laneSeeds, const std::vector<Pattern>* furtherMotifs);

// The note lists of a render no longer needed, for the next render to write
// its notes into. A long song's lists hold megabytes: a render that takes them
// afresh touches every page of them for the first time, which the system
// makes costly, where a render of the same song into the last one's lists
// writes over pages it already has.
struct RenderRoom
{
    std::vector<Event> events;
    std::vector<Event> alternatives;
};

// renderSong writing its notes into room's lists, emptied first: the same
// song, note for note. A list the song fills to less than half gives back
// what a longer song needed, keeping an eighth more than its notes.
RenderedSong renderSong(const Song& song, const Style& style, const Controls* given, const Pattern* motifA,
                        const LaneSeeds* laneSeeds, const std::vector<Pattern>* furtherMotifs, RenderRoom room);

} // namespace rv
