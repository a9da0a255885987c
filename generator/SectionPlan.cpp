/*
 * Works out the controls, tempo and chance seed each section plays with, and caches the grooves
 * and motif fittings of one render. sectionControls lays the song's, the given and the section's
 * controls over the style's effective controls, then moves density and intensity by how far the
 * section's energy sits from 0.5. GrooveDraws keeps three bounded first-in-first-out caches: lanes
 * fitted to a meter, patterns drawn for a meter and bit-equal controls, and fitted motifs. adapt
 * calls fitMotif with the same object, so both of fitMotif's draws go through draw's cache.
 * adaptMotif builds a fresh GrooveDraws for a single fitting, and crashDownbeat rewrites step 0 of
 * a bar.
 */
#include "generator/SectionPlan.h"

#include "generator/MotifGenerator.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cstring>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

Controls sectionControls(const Style& style, const Song& song, const Section& section, const Controls* given)
{
    // Later layers win: the section's params are laid last, so they override both the given
    // controls and the song's.
    Controls laid = song.params;
    if (given != nullptr)
        overrideControls(laid, *given);
    overrideControls(laid, section.params);

    Controls result = effectiveControls(style, &laid);
    // Energy 0.8 gives a lift of 0.3; with a density_swing of 0.6, density rises by 0.18 before
    // the clamp. Energy 0.5 leaves both values as they were.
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

namespace {

// Enough for the meters and energies of any song; more would only hold memory.
constexpr std::size_t keptFittings = 8;
// Bounds both the drawn-pattern cache and the fitted-motif cache.
constexpr std::size_t keptDraws = 32;

// Controls equal to the bit, so that a draw is never taken for another one
// whose numbers compare equal (0 and -0) or never equal themselves (NaN).
bool sameControls(const Controls& a, const Controls& b)
{
    // The four-iterator std::equal also needs both lists to have the same length and their names
    // in the same order.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && std::memcmp(&x.second, &y.second, sizeof(double)) == 0;
    });
}

// adaptMotif, drawing from `draws`.
Pattern fitMotif(const Pattern& motif, GrooveDraws& draws, const Controls& controls, const Controls& neutral,
                 const TimeSignature& meter)
{
    Pattern adapted = motif.toMeter(meter);

    // The scale is relative to the neutral intensity 0.5, where the ratio is exactly 1 and the
    // velocities are left untouched.
    const double ratio = intensityFactor(controlValue(controls, "intensity")) / intensityFactor(0.5);
    if (ratio != 1.0)
    {
        for (Lane& lane : adapted.lanes)
            lane.steps.changeHits([ratio](Hit& hit) { hit.velocity = velocityFromDouble(hit.velocity * ratio); });
    }

    // Both draws share the seed and lane seeds, so they differ only where the
    // section's energy moved the controls; equal controls add nothing.
    if (controls != neutral)
    {
        // Both draws go through the cache, so a section whose controls were drawn before costs no
        // new generation.
        const Pattern lifted = draws.draw(controls, meter);
        const Pattern level = draws.draw(neutral, meter);

        const std::vector<PlacedHit> candidates = lifted.hits();
        std::vector<CellWrite> additions;
        // A candidate is kept only if the neutral draw lacks it and the motif's cell is empty, so
        // the motif's hits are never overwritten.
        for (const PlacedHit& placed : candidates)
            if (!level.hit(placed.lane, placed.step) && !adapted.hit(placed.lane, placed.step))
                additions.push_back(CellWrite{placed.lane, placed.step, placed.hit});
        if (!additions.empty())
            adapted = adapted.withHits(additions);
    }
    // chokeHats runs on the final pattern, so it also covers the hits the energy added.
    return chokeHats(adapted);
}

} // namespace

GrooveDraws::GrooveDraws(const Style& style, std::int64_t seed, const LaneSeeds* laneSeeds)
    : style(style), seed(seed), laneSeeds(laneSeeds)
{
}

std::shared_ptr<const LaneSpecs> GrooveDraws::lanesFor(const TimeSignature& meter)
{
    // Searched linearly; a meter already fitted returns the shared lanes without fitting them
    // again.
    for (const auto& [fittedMeter, lanes] : fitted)
        if (fittedMeter == meter)
            return lanes;
    auto lanes = std::make_shared<const LaneSpecs>(style.lanesFor(meter));
    // Once the cache is full, the oldest fitting is dropped before the new one is stored.
    if (fitted.size() == keptFittings)
        fitted.pop_front();
    fitted.emplace_back(meter, lanes);
    return lanes;
}

Pattern GrooveDraws::draw(const Controls& controls, const TimeSignature& meter)
{
    for (const Drawn& entry : drawn)
        if (entry.meter == meter && sameControls(entry.controls, controls))
            return entry.pattern;
    const std::shared_ptr<const LaneSpecs> lanes = lanesFor(meter);
    GenerateOptions options;
    options.controls = &controls;
    options.meter = meter;
    options.laneSeeds = laneSeeds;
    // The raw pointer stays valid through generatePattern because the local shared_ptr `lanes`
    // keeps the specs alive until this call returns.
    options.fitted = lanes.get();
    Pattern pattern = generatePattern(style, seed, options);
    if (drawn.size() == keptDraws)
        drawn.pop_front();
    // Stores its own copy of the controls, so later lookups compare against these values and not
    // the caller's object.
    drawn.push_back(Drawn{meter, controls, pattern});
    return pattern;
}

Pattern GrooveDraws::adapt(const Pattern& motif, const Controls& controls, const Controls& neutral,
                           const TimeSignature& meter)
{
    // The key takes in the whole motif as well, so a different motif at the same meter and
    // controls is fitted anew.
    for (const Adapted& entry : adapted)
        if (entry.meter == meter && sameControls(entry.controls, controls) && sameControls(entry.neutral, neutral)
            && entry.motif == motif)
            return entry.pattern;
    // *this is passed so that fitMotif's draws share this object's cache.
    Pattern pattern = fitMotif(motif, *this, controls, neutral, meter);
    if (adapted.size() == keptDraws)
        adapted.pop_front();
    adapted.push_back(Adapted{motif, meter, controls, neutral, pattern});
    return pattern;
}

Pattern adaptMotif(const Pattern& motif, const Style& style, std::int64_t seed, const Controls& controls,
                   const Controls& neutral, const TimeSignature& meter, const LaneSeeds* laneSeeds)
{
    // A fresh cache each call, so nothing is reused between separate adaptMotif calls.
    GrooveDraws draws(style, seed, laneSeeds);
    return draws.adapt(motif, controls, neutral, meter);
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
    // The kick keeps the louder of its old velocity and 110 times the factor: at factor 0.5 the
    // target is 55, so an existing kick of 90 stays at 90.
    const int kickVelocity = std::max(oldKick ? oldKick->velocity : 0, velocityFromDouble(110.0 * intensityFactor));
    // The closed, pedal and open hats and the ride are cleared on step 0, so the crash is the only
    // cymbal on the downbeat.
    return bar.withHits({CellWrite{hatClosed, 0, std::nullopt}, CellWrite{hatPedal, 0, std::nullopt},
                         CellWrite{hatOpen, 0, std::nullopt}, CellWrite{ride, 0, std::nullopt},
                         CellWrite{crash, 0, Hit(velocityFromDouble(112.0 * intensityFactor), 0.0)},
                         CellWrite{kick, 0, Hit(kickVelocity, 0.0)}});
}

} // namespace rv
