#pragma once

#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/RenderedSong.h"
#include "model/Song.h"

namespace rv {

// The project's song rendered with the project's style name, controls, motif A
// with its lane seeds and the patterns of motifs B and C. Locked lanes and the
// lane seeds of B and C only steer the session's regeneration and do not reach
// the renderer. Throws whatever renderSong throws.
RenderedSong renderProject(const Project& project, const Style& style);
// The same, writing its notes into the lists of room (renderSong).
RenderedSong renderProject(const Project& project, const Style& style, RenderRoom room);

} // namespace rv
