/*
 * Renders a project as a song: copies its song, sets that copy's style to the project's, and hands
 * renderSong the project's controls, motif A (or none), lane seeds and the patterns of its further
 * motifs.
 */
#include "generator/RenderProject.h"

#include "generator/Renderer.h"

#include <utility>
#include <vector>

namespace rv {

RenderedSong renderProject(const Project& project, const Style& style)
{
    return renderProject(project, style, RenderRoom{});
}

RenderedSong renderProject(const Project& project, const Style& style, RenderRoom room)
{
    Song song = project.song;
    song.style = project.style;

    std::vector<Pattern> furtherMotifs;
    furtherMotifs.reserve(project.motifs.size());
    // Kept in project order, since renderSong gives a section with motif number n the entry n-1
    // here.
    for (const ProjectMotif& motif : project.motifs)
        furtherMotifs.push_back(motif.pattern);

    return renderSong(song, style, &project.params, project.pattern ? &*project.pattern : nullptr, &project.laneSeeds,
                      &furtherMotifs, std::move(room));
}

} // namespace rv
