#include "generator/RenderProject.h"

#include "generator/Renderer.h"

#include <vector>

namespace rv {

RenderedSong renderProject(const Project& project, const Style& style)
{
    Song song = project.song;
    song.style = project.style;

    std::vector<Pattern> furtherMotifs;
    furtherMotifs.reserve(project.motifs.size());
    for (const ProjectMotif& motif : project.motifs)
        furtherMotifs.push_back(motif.pattern);

    return renderSong(song, style, &project.params, project.pattern ? &*project.pattern : nullptr, &project.laneSeeds,
                      &furtherMotifs);
}

} // namespace rv
