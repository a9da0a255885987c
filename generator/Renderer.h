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

} // namespace rv
