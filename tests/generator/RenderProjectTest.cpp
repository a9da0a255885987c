#include "RendererTestSupport.h"

#include "generator/RenderProject.h"
#include "generator/Renderer.h"
#include "model/Song.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace rv;
using namespace rv::test;

Project sampleProject()
{
    Project project;
    project.song = plainSong({section("intro", 2, 0.5, "small"), section("verse", 2), section("chorus", 2)});
    project.song.sections[1].motif = 1;
    project.song.sections[2].motif = 2;
    project.style = "plain";
    project.params = {{"swing", 0.5}, {"variation", 0.0}};
    project.pattern = motif({{"kick", 0, Hit(100)}, {"hat_closed", 1, Hit(70)}});
    project.laneSeeds = {{"kick", 4}};
    project.locked = {"kick"};
    project.motifs = {ProjectMotif{motif({{"snare", 4, Hit(100)}}), {{"snare", 8}}, {"snare"}},
                      ProjectMotif{motif({{"clap", 12, Hit(100)}}), {}, {}}};
    return project;
}

// The project's controls, motifs and lane seeds must all reach the renderer,
// and what only steers regeneration (locked lanes, the lane seeds of B and C)
// must not change the song.
TEST(RenderProject, PassesTheProjectToTheRenderer)
{
    const Style style = plainStyle();
    const Project project = sampleProject();
    const RenderedSong out = renderProject(project, style);

    const std::vector<Pattern> further{project.motifs[0].pattern, project.motifs[1].pattern};
    EXPECT_EQ(out, renderSong(project.song, style, &project.params, &*project.pattern, &project.laneSeeds, &further));
    ASSERT_EQ(out.sections.size(), 3u);
    EXPECT_EQ(out.sections[0].motif, 0);
    EXPECT_EQ(out.sections[1].motif, 1);
    EXPECT_EQ(out.sections[2].motif, 2);
    // The project's swing: the closed hat on step 1 is 20 ticks late.
    EXPECT_EQ(laneEvents(out.events, "hat_closed", 0).at(0).tick, 120 + 20);

    Project regenerationOnly = project;
    regenerationOnly.locked = {};
    regenerationOnly.motifs[0].laneSeeds = {};
    regenerationOnly.motifs[0].locked = {};
    regenerationOnly.mapping = "other";
    EXPECT_EQ(renderProject(regenerationOnly, style), out);
}

// Without motif A a section plays a generated groove; with no further motifs
// every letter falls back to A.
TEST(RenderProject, MissingMotifsFallBack)
{
    const Style style = plainStyle();
    Project noA = sampleProject();
    noA.pattern.reset();
    const RenderedSong generated = renderProject(noA, style);
    EXPECT_EQ(generated.sections[0].motif, -1);
    EXPECT_EQ(generated.sections[1].motif, 1);

    Project onlyA = sampleProject();
    onlyA.motifs.clear();
    const RenderedSong fallback = renderProject(onlyA, style);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(fallback.sections[static_cast<std::size_t>(s)].motif, 0) << s;
}

} // namespace
