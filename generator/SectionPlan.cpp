#include "generator/SectionPlan.h"

#include "generator/MotifGenerator.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

namespace {

// One cell to write into a pattern.
struct CellWrite
{
    const std::string& lane;
    int step = 0;
    std::optional<Hit> hit;
};

// The pattern after Pattern::withHit for each write in order, built with one
// normalisation instead of one per write: every lane of the written name gets
// the first such lane's steps with the cell changed, a missing lane is added.
// The same result as the chain as long as no lane is cleared and then written
// again, which the callers never do.
Pattern withCells(const Pattern& pattern, const std::vector<CellWrite>& writes)
{
    const int stepsPerBar = pattern.meter.stepsPerBar();
    std::vector<Lane> lanes = pattern.lanes;
    for (const CellWrite& write : writes)
    {
        // The step wraps as in withHit (floor modulo).
        const auto step = static_cast<std::size_t>((write.step % stepsPerBar + stepsPerBar) % stepsPerBar);
        const auto first = std::find_if(lanes.begin(), lanes.end(), [&](const Lane& lane) { return lane.name == write.lane; });
        if (first == lanes.end())
        {
            if (!write.hit)
                continue;
            Lane lane{write.lane, std::vector<std::optional<Hit>>(static_cast<std::size_t>(stepsPerBar))};
            lane.steps[step] = write.hit;
            lanes.push_back(std::move(lane));
            continue;
        }
        std::vector<std::optional<Hit>> steps = first->steps;
        steps[step] = write.hit;
        for (Lane& lane : lanes)
            if (lane.name == write.lane)
                lane.steps = steps;
    }
    return Pattern(pattern.meter, std::move(lanes));
}

} // namespace

Controls sectionControls(const Style& style, const Song& song, const Section& section, const Controls* given)
{
    Controls laid = song.params;
    if (given != nullptr)
        overrideControls(laid, *given);
    overrideControls(laid, section.params);

    Controls result = effectiveControls(style, &laid);
    const double lift = section.energy - 0.5;
    const double density = controlValue(result, "density") + style.energy.at("density_swing").asDouble() * lift;
    setControl(result, "density", std::clamp(density, 0.0, 1.0));
    const double intensity = controlValue(result, "intensity") + style.energy.at("intensity_swing").asDouble() * lift;
    setControl(result, "intensity", std::clamp(intensity, 0.0, 1.0));
    return result;
}

double sectionBpm(const Song& song, const Section& section)
{
    return section.bpm.value_or(song.bpm);
}

std::int64_t sectionChanceSeed(const Song& song, const Section& section)
{
    if (section.chanceSeed)
        return *section.chanceSeed;
    return song.chanceSeed.value_or(song.seed);
}

Pattern adaptMotif(const Pattern& motif, const Style& style, std::int64_t seed, const Controls& controls,
                   const Controls& neutral, const TimeSignature& meter, const LaneSeeds* laneSeeds)
{
    Pattern adapted = motif.toMeter(meter);

    const double ratio = intensityFactor(controlValue(controls, "intensity")) / intensityFactor(0.5);
    if (ratio != 1.0)
    {
        for (Lane& lane : adapted.lanes)
            for (std::optional<Hit>& cell : lane.steps)
                if (cell)
                    cell->velocity = velocityFromDouble(cell->velocity * ratio);
    }

    // Both draws share the seed and lane seeds, so they differ only where the
    // section's energy moved the controls; equal controls add nothing.
    if (controls != neutral)
    {
        GenerateOptions options;
        options.controls = &controls;
        options.meter = meter;
        options.laneSeeds = laneSeeds;
        const Pattern lifted = generatePattern(style, seed, options);
        options.controls = &neutral;
        const Pattern level = generatePattern(style, seed, options);

        const std::vector<PlacedHit> candidates = lifted.hits();
        std::vector<CellWrite> additions;
        for (const PlacedHit& placed : candidates)
            if (!level.hit(placed.lane, placed.step) && !adapted.hit(placed.lane, placed.step))
                additions.push_back(CellWrite{placed.lane, placed.step, placed.hit});
        if (!additions.empty())
            adapted = withCells(adapted, additions);
    }
    return chokeHats(adapted);
}

Pattern crashDownbeat(const Pattern& bar, double intensityFactor)
{
    static const std::string hatClosed = "hat_closed";
    static const std::string hatPedal = "hat_pedal";
    static const std::string hatOpen = "hat_open";
    static const std::string ride = "ride";
    static const std::string crash = "crash";
    static const std::string kick = "kick";

    const std::optional<Hit> oldKick = bar.hit(kick, 0);
    const int kickVelocity = std::max(oldKick ? oldKick->velocity : 0, velocityFromDouble(110.0 * intensityFactor));
    return withCells(bar, {CellWrite{hatClosed, 0, std::nullopt}, CellWrite{hatPedal, 0, std::nullopt},
                           CellWrite{hatOpen, 0, std::nullopt}, CellWrite{ride, 0, std::nullopt},
                           CellWrite{crash, 0, Hit(velocityFromDouble(112.0 * intensityFactor), 0.0)},
                           CellWrite{kick, 0, Hit(kickVelocity, 0.0)}});
}

} // namespace rv
