#include "generator/MotifGenerator.h"

#include "generator/Random.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace rv {

namespace {

// The base chance of a hit moved by Movement: at 0 every hit plays for sure, and
// the higher Movement the more often a hit with a chance below 1 is left out.
double movedChance(double base, double movement)
{
    if (base >= 1.0 || movement <= 0.0)
        return 1.0;
    const double c = std::pow(base, movement + movement);
    return c >= 1.0 ? 1.0 : quantiseChance(c);
}

double valueAt(const std::vector<double>& values, int step, double fallback)
{
    return values.empty() ? fallback : values.at(static_cast<std::size_t>(step));
}

} // namespace

bool isSyncopatedLane(const std::string& lane)
{
    static const std::vector<std::string> syncopated{"kick", "snare",   "clap",    "rim",
                                                     "perc", "tom_low", "tom_mid", "tom_high"};
    return std::find(syncopated.begin(), syncopated.end(), lane) != syncopated.end();
}

double offbeatWeight(const TimeSignature& meter, int step)
{
    const int q = meter.stepsPerQuarter;
    if (q < 1) // a meter whose fields were set by hand; never divide by it
        throw std::invalid_argument("steps_per_quarter must be positive");
    const int r = ((step % q) + q) % q;
    if (r == 0)
        return 0.0;
    if (q % 2 == 0 && r == q / 2)
        return 0.5;
    return 1.0;
}

void putLane(std::vector<Lane>& lanes, const std::string& lane, LaneSteps steps)
{
    for (auto& existing : lanes)
    {
        if (existing.name == lane)
        {
            existing.steps = std::move(steps);
            return;
        }
    }
    lanes.push_back(Lane{lane, std::move(steps)});
}

std::vector<std::optional<Hit>> generateLane(const std::string& lane, const LaneSpec& spec, const TimeSignature& meter,
                                             const Controls& controls, std::int64_t seed)
{
    const int n = meter.stepsPerBar();
    const auto laneSeed = static_cast<std::uint64_t>(seed);
    Pcg32 laneStream(laneSeed, {"lane", lane});
    Pcg32 playStream(laneSeed, {"play", lane});

    // Read in this order so that the first missing control is the one reported.
    const double density = controlValue(controls, "density");
    const double syncopation = controlValue(controls, "syncopation");
    const double ghosts = controlValue(controls, "ghosts");
    const double humanize = controlValue(controls, "humanize");
    const double movement = controlValue(controls, "movement");
    const double factor = intensityFactor(controlValue(controls, "intensity"));

    const bool syncopated = isSyncopatedLane(lane);
    const double densityExponent = std::pow(4.0, 1.0 - 2.0 * density);
    const double pushWeight = std::min(humanize * 4.0, 1.0);

    // The hit draw of each tie key: all steps of a ties group use the draw of the
    // group's first step, so the group sounds together or not at all.
    std::vector<std::pair<int, double>> tieDraws;
    tieDraws.reserve(static_cast<std::size_t>(n));

    // Styles repeat the same few chances along a lane; the last one is kept so
    // that its pow and rounding are not redone step after step.
    double lastBase = std::nan("");
    double lastChance = 1.0;
    const auto chanceFor = [&](double base) {
        if (!(base == lastBase))
        {
            lastBase = base;
            lastChance = movedChance(base, movement);
        }
        return lastChance;
    };

    std::vector<std::optional<Hit>> steps;
    steps.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        // Every step makes all seven draws, in this order, whatever it plays.
        const double u = laneStream.uniform();
        const double g1 = laneStream.gaussian(0.0, 1.0);
        const double g2 = laneStream.gaussian(0.0, 1.0);
        const double ug = laneStream.uniform();
        const double ur = playStream.uniform();
        const double us = playStream.uniform();
        const double uc = playStream.uniform();

        const int key = spec.tieKey(i);
        auto tie = std::find_if(tieDraws.begin(), tieDraws.end(),
                                [key](const auto& entry) { return entry.first == key; });
        if (tie == tieDraws.end())
            tie = tieDraws.insert(tieDraws.end(), {key, u});
        const double x = tie->second;

        const double w = offbeatWeight(meter, i);

        double p = spec.prob.at(static_cast<std::size_t>(i));
        if (p <= 0.0)
        {
            p = 0.0;
        }
        else if (p < 0.9)
        {
            if (syncopated && w > 0.0)
                p = std::min(p * ((syncopation - 0.5) * 2.0 * w + 1.0), 1.0);
            p = std::pow(p, densityExponent);
        }

        // Quantised only once a hit is made: the rounding is the costly part and
        // an empty step has no offset.
        double o = g2 * spec.jitter * 2.0 * humanize;
        if (!spec.push.empty())
            o += pushWeight * spec.push.at(static_cast<std::size_t>(i));

        const double a = valueAt(spec.accent, i, 0.0);
        const double v = (g1 * spec.velSd * 2.0 * humanize + (a + spec.velMean)) * factor;

        struct Made
        {
            int velocity;
            double chance;
            int every;
            int on;
        };
        std::optional<Made> made;
        if (x < p)
        {
            made = Made{velocityFromDouble(v), chanceFor(valueAt(spec.playChance, i, 1.0)), 1, 1};
        }
        else if (ug < std::min(2.0 * valueAt(spec.ghostProb, i, 0.0) * ghosts, 1.0))
        {
            const double ghostLevel = (spec.ghostVelSd * g1 * 2.0 * humanize + spec.ghostVelMean) * factor;
            made = Made{velocityFromDouble(ghostLevel), chanceFor(valueAt(spec.ghostChance, i, 1.0)), 1, 1};
        }
        else if (const CycleSpec* cycle = spec.cycleAt(i);
                 cycle != nullptr && uc < std::min(2.0 * cycle->prob * movement, 1.0))
        {
            made = Made{velocityFromDouble(v), 1.0, cycle->every, cycle->on};
        }

        if (!made)
        {
            steps.emplace_back();
            continue;
        }

        int repeat = 1;
        const double ratchet = valueAt(spec.playRatchet, i, 0.0);
        if (ur < std::min(2.0 * ratchet * movement, 1.0))
        {
            const std::size_t count = spec.strokes.size();
            const auto j = std::min(static_cast<std::size_t>(static_cast<double>(count) * us), count - 1);
            repeat = spec.strokes.at(j); // parsed specs always hold at least one stroke count
        }
        steps.emplace_back(Hit(made->velocity, quantiseOffset(o), repeat, made->chance, made->every, made->on));
    }
    return steps;
}

Pattern chokeHats(const Pattern& pattern)
{
    LaneSteps closed = pattern.stepsOf("hat_closed");
    const LaneSteps open = pattern.stepsOf("hat_open");
    bool cleared = false;
    for (std::size_t j = 0; j < closed.size() && j < open.size(); ++j)
    {
        const bool sureOpen = open[j] && !(open[j]->chance < 1.0) && open[j]->every <= 1;
        if (sureOpen && closed[j])
        {
            closed.set(j, std::nullopt);
            cleared = true;
        }
    }
    return cleared ? pattern.withLane("hat_closed", std::move(closed)) : pattern;
}

Pattern generatePattern(const Style& style, std::int64_t seed, const GenerateOptions& options)
{
    const TimeSignature meter = options.meter             ? *options.meter
                                : options.base != nullptr ? options.base->meter
                                                          : style.meter;
    const Controls controls = effectiveControls(style, options.controls);

    LaneSpecs fitted;
    const LaneSpecs* specs = options.fitted;
    if (specs == nullptr)
    {
        // The style's own lanes are used in place when fitting would only copy them.
        const std::string meterKey = std::to_string(meter.numerator) + "/" + std::to_string(meter.denominator);
        const bool hasMeterEntry = std::any_of(style.meters.begin(), style.meters.end(),
                                               [&](const auto& entry) { return entry.first == meterKey; });
        specs = &style.lanes;
        if (hasMeterEntry || !(meter == style.meter))
        {
            fitted = style.lanesFor(meter);
            specs = &fitted;
        }
    }

    std::vector<const std::string*> names;
    if (options.lanes != nullptr)
    {
        for (const auto& name : *options.lanes)
            names.push_back(&name);
    }
    else
    {
        for (const auto& entry : *specs)
            names.push_back(&entry.first);
    }

    std::vector<Lane> lanes;
    if (options.base != nullptr)
        lanes = options.base->lanes;
    lanes.reserve(lanes.size() + names.size());

    for (const std::string* name : names)
    {
        const LaneSpec* spec = findLaneSpec(*specs, *name);
        if (spec != nullptr)
        {
            std::int64_t laneSeed = seed;
            if (options.laneSeeds != nullptr)
            {
                for (const auto& [key, value] : *options.laneSeeds)
                {
                    if (key == *name)
                        laneSeed = value;
                }
            }
            putLane(lanes, *name, generateLane(*name, *spec, meter, controls, laneSeed));
        }
        else if (options.base != nullptr)
        {
            putLane(lanes, *name, LaneSteps::empty(static_cast<std::size_t>(meter.stepsPerBar())));
        }
    }

    return chokeHats(Pattern(meter, std::move(lanes)));
}

} // namespace rv
