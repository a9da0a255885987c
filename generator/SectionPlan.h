#pragma once

#include "generator/Style.h"
#include "model/Controls.h"
#include "model/Pattern.h"
#include "model/Song.h"
#include "model/TimeSignature.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

namespace rv {

// The controls in force in one section: the song's values, then the given ones,
// then the section's, laid over the style's effective controls; density and
// intensity then move with the section's energy by the style's swings.
Controls sectionControls(const Style& style, const Song& song, const Section& section, const Controls* given);

// The section's own tempo, else the song's.
double sectionBpm(const Song& song, const Section& section);

// The section's chance seed, else the song's chance seed, else the song seed.
std::int64_t sectionChanceSeed(const Song& song, const Section& section);

// The style's lanes fitted to a meter, the grooves drawn from them with the
// song's seed and lane seeds, and the motifs fitted to sections, each made
// once for a render: a song's sections share a few motifs, meters and
// energies, and each fitting or draw costs a whole bar of every lane. The
// last few of each are kept.
class GrooveDraws
{
public:
    // The style and the lane seeds (may be null) must outlive the draws.
    GrooveDraws(const Style& style, std::int64_t seed, const LaneSeeds* laneSeeds);

    // Style::lanesFor.
    std::shared_ptr<const LaneSpecs> lanesFor(const TimeSignature& meter);
    // generatePattern with these controls in this meter, with the seed and the lane seeds.
    Pattern draw(const Controls& controls, const TimeSignature& meter);
    // adaptMotif with the seed and the lane seeds.
    Pattern adapt(const Pattern& motif, const Controls& controls, const Controls& neutral, const TimeSignature& meter);

private:
    struct Drawn
    {
        TimeSignature meter;
        Controls controls;
        Pattern pattern;
    };
    struct Adapted
    {
        Pattern motif;
        TimeSignature meter;
        Controls controls;
        Controls neutral;
        Pattern pattern;
    };

    const Style& style;
    std::int64_t seed;
    const LaneSeeds* laneSeeds;
    std::deque<std::pair<TimeSignature, std::shared_ptr<const LaneSpecs>>> fitted;
    std::deque<Drawn> drawn;
    std::deque<Adapted> adapted;
};

// A motif fitted to a section: moved to the meter, its velocities scaled by the
// section's intensity, plus only the hits the section's energy adds over a
// neutral section (a draw with `controls` that a draw with `neutral` lacks on a
// cell the motif leaves empty). The motif's own hits are never replaced.
Pattern adaptMotif(const Pattern& motif, const Style& style, std::int64_t seed, const Controls& controls,
                   const Controls& neutral, const TimeSignature& meter, const LaneSeeds* laneSeeds);

// The bar with a crash and a kick on step 0 (112 and at least 110 at factor 1),
// the hats and ride of step 0 cleared.
Pattern crashDownbeat(const Pattern& bar, double intensityFactor);

} // namespace rv
