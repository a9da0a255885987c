#include "session/Session.h"

#include "generator/MotifGenerator.h"

#include <algorithm>

namespace rv {

Pattern Session::regeneratedMotif()
{
    const Style& style = currentStyle();
    std::vector<std::string> lanes;
    for (const auto& [lane, spec] : style.lanes)
    {
        const bool seeded = std::any_of(laneSeeds.begin(), laneSeeds.end(), [&](const auto& e) { return e.first == lane; });
        if (seeded && lockedLanes.count(lane) == 0)
            lanes.push_back(lane);
    }
    const Pattern base = motif ? motif->toMeter(style.meter) : Pattern(style.meter);

    // Drawn at neutral intensity, as every motif is.
    Controls generationControls = controls();
    setControl(generationControls, "intensity", 0.5);

    GenerateOptions options;
    options.controls = &generationControls;
    options.lanes = &lanes;
    options.base = &base;
    options.laneSeeds = &laneSeeds;
    return generatePattern(style, songSeed, options);
}

void Session::setMotifPattern(const Pattern& p)
{
    motif = p;
    generatedMotif = regeneratedMotif();
}

} // namespace rv
