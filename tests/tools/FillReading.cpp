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

// The figure the next attempt on this stream draws: the attempt's first two
// draws (the velocity shape, then the figure) depend on nothing in the bar.
std::string nextFigure(Pcg32 stream, const Style& style, const Pattern& bar, const std::string& type, double energy)
{
    const int q = bar.meter.stepsPerQuarter;
    const int length = fillStepCount(type, bar.meter.stepsPerBar(), q);
    Writer writer(stream, length, q, fillVoices(style.fill), style.fill, 0.0, 1.0, energy);
    const WeightedNames weights = figureWeights(style.fill, writer, energy);
    std::vector<double> values;
    for (const auto& entry : weights)
        values.push_back(entry.second);
    return weights[stream.weightedIndex(values)].first;
}

} // namespace

std::string figureOfFill(const Style& style, const RenderedSong& song, const SongBar& bar, std::int64_t seed)
{
    const auto found = std::find_if(song.sections.begin(), song.sections.end(),
                                    [&](const SectionSpan& s) { return s.name == bar.section; });
    if (found == song.sections.end() || !bar.fillStartStep)
        return "";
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
    const std::string played = fillKey(bar.pattern, *bar.fillStartStep, bar.fill);
    for (int attempt = 0; attempt < FillRequest{}.tries; ++attempt)
    {
        const std::string figure = nextFigure(stream, style, bar.pattern, bar.fill, span.energy);
        const FillResult result = figureFill(bar.pattern, bar.fill, stream, style.fill, 0.0, 1.0, span.energy);
        if (result.key == played)
            return figure;
    }
    return "";
}

} // namespace rv::figures
