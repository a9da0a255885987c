#include "StyleFigures.h"

#include "generator/FillDispatch.h"
#include "generator/FillRequest.h"
#include "generator/Random.h"

#include <algorithm>

namespace rv::figures {

namespace {

std::vector<std::string> fillVoices(const Json& settings)
{
    const Json* voices = settings.find("voices");
    return voices != nullptr ? readStringArray(*voices) : std::vector<std::string>{"snare", "kick"};
}

// The steps of the zone where the figure placed a note at its shape's accent
// level. The notes come from an attempt drawn without humanize and at
// intensity 1, so each velocity is exactly its level; a kick doubling a
// stroke sits up to 8 below it. Under a pickup the groove's kick, hats,
// cymbals and percussion play on: they are not the figure's.
std::vector<int> accentSteps(const Pattern& filled, int start, const std::string& figure, Writer& levels)
{
    constexpr int kickBelow = 8;
    std::vector<int> steps;
    for (const PlacedHit& placed : filled.hits())
    {
        if (placed.step < start || (figure == "pickup" && !contains(pickupZoneLanes, placed.lane)))
            continue;
        const int level = levels.velocity(placed.step - start, true);
        const bool accented = placed.lane == "kick" ? placed.hit.velocity >= level - kickBelow
                                                    : placed.hit.velocity == level;
        if (accented && std::find(steps.begin(), steps.end(), placed.step) == steps.end())
            steps.push_back(placed.step);
    }
    std::sort(steps.begin(), steps.end());
    return steps;
}

// The steps of the zone where the figure's own notes hold both kick and snare.
std::vector<int> unisonSteps(const Pattern& filled, int start, const std::string& figure)
{
    const std::vector<std::string>& lanes = figure == "pickup" ? pickupZoneLanes : fillZoneLanes;
    std::vector<int> steps;
    if (!contains(lanes, "kick") || !contains(lanes, "snare"))
        return steps;
    for (int step = start; step < filled.meter.stepsPerBar(); ++step)
        if (filled.hit("kick", step) && filled.hit("snare", step))
            steps.push_back(step);
    return steps;
}

} // namespace

FillReading readFill(const Style& style, const RenderedSong& song, const SongBar& bar, std::int64_t seed)
{
    const auto found = std::find_if(song.sections.begin(), song.sections.end(),
                                    [&](const SectionSpan& s) { return s.name == bar.section; });
    if (found == song.sections.end() || !bar.fillStartStep)
        return {};
    const SectionSpan& span = *found;
    const int index = static_cast<int>(found - song.sections.begin());
    const auto fillSeed = static_cast<std::uint64_t>(seed);
    // The section's end fill, or a phrase fill inside it; both streams as the
    // song renderer labels them.
    const bool endFill = bar.barInSection >= span.bars - fillBarCount(span.fill, span.bars);
    Pcg32 stream = endFill ? Pcg32(fillSeed, {"fill", index, bar.section})
                           : Pcg32(fillSeed, {"phrase fill", index, bar.section, bar.barInSection});

    // The attempts follow one another on the stream; the bar holds the first
    // whose notes it shows. Which notes an attempt writes does not depend on
    // the humanize and intensity controls, nor do the lanes it empties depend
    // on the notes it empties them of, so the finished bar stands in for the
    // bar the fill was laid over.
    const int q = bar.pattern.meter.stepsPerQuarter;
    const int length = fillStepCount(bar.fill, bar.pattern.meter.stepsPerBar(), q);
    const std::string played = fillKey(bar.pattern, *bar.fillStartStep, bar.fill);
    for (int attempt = 0; attempt < FillRequest{}.tries; ++attempt)
    {
        // An attempt's first two draws, the velocity shape and the figure,
        // depend on nothing in the bar.
        Pcg32 ahead = stream;
        Writer levels(ahead, length, q, fillVoices(style.fill), style.fill, 0.0, 1.0, span.energy);
        const WeightedNames weights = figureWeights(style.fill, levels, span.energy);
        std::vector<double> values;
        for (const auto& entry : weights)
            values.push_back(entry.second);
        const std::string figure = weights[ahead.weightedIndex(values)].first;

        const FillResult result = figureFill(bar.pattern, bar.fill, stream, style.fill, 0.0, 1.0, span.energy);
        if (result.key == played)
            return {figure, accentSteps(result.pattern, *bar.fillStartStep, figure, levels),
                    unisonSteps(result.pattern, *bar.fillStartStep, figure)};
    }
    return {};
}

} // namespace rv::figures
