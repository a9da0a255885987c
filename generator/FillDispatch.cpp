/*
 * Turns a fill type into the notes of one bar. "build", "drop" and "stop" are handed whole to
 * their own renderers. The figure types ("small", "medium", "large") share one path: a zone of
 * fixed length at the bar's end, a Writer that draws a velocity shape, a figure chosen by weights
 * from settings after filtering by voices, meter and energy, and optional ending touches. The
 * zone's lanes are then emptied and the figure's zone-relative notes are written at their absolute
 * steps. renderFill may redraw a figure fill on the same stream until its key is not in
 * request.avoid.
 */
#include "generator/FillDispatch.h"

#include "generator/BuildFills.h"
#include "model/Song.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace rv {

// Figures missing from this map need no particular voice.
const std::map<std::string, std::vector<std::string>> figureFamilies{
    {"tom_run", {"tom"}}, {"unison", {"tom"}}, {"triplet", {"tom"}}, {"alternate", {"tom"}}, {"kick_snare", {"kick"}},
};

// These factors multiply a figure's configured weight, so "pickup" at 1.0 becomes 2.5 below energy
// 0.4 and 0.3 above 0.7.
const WeightedNames lowEnergyFigureFactors{{"pickup", 2.5}, {"accents", 1.6}, {"snare_roll", 1.1}, {"roll32", 0.3},
                                           {"unison", 0.7}, {"tom_run", 0.8}, {"alternate", 0.6},  {"groups", 0.8}};
const WeightedNames highEnergyFigureFactors{{"pickup", 0.3}, {"accents", 0.8}, {"roll32", 1.4},
                                            {"unison", 1.2}, {"tom_run", 1.2}, {"groups", 1.2}};

const std::vector<std::string> fillZoneLanes{"kick",       "snare",     "clap",     "rim",      "perc",
                                             "hat_closed", "hat_pedal", "hat_open", "tom_high", "tom_mid",
                                             "tom_low",    "crash",     "ride"};
const std::vector<std::string> pickupZoneLanes{"snare", "clap", "rim", "tom_high", "tom_mid", "tom_low"};

namespace {

// Figures that end on their own terms and get no ending touches.
const std::set<std::string> figuresWithOwnEnding{"pickup", "kick_snare", "alternate", "roll32", "triplet"};

const Json& emptySettings()
{
    // A static object, so the returned reference outlives the call. Used when a request carries no
    // settings, in which case figureWeights finds no "figures" and falls back to snare_roll alone.
    static const Json empty = Json::object();
    return empty;
}

std::vector<std::string> figureVoices(const Json& settings)
{
    const Json* voices = settings.find("voices");
    // Without a "voices" entry, only snare and kick are voices, so every figure of the "tom"
    // family is ruled out.
    return voices != nullptr ? readStringArray(*voices) : std::vector<std::string>{"snare", "kick"};
}

double factorOf(const WeightedNames* factors, const std::string& figure)
{
    if (factors != nullptr)
        for (const auto& [name, factor] : *factors)
            if (name == figure)
                return factor;
    return 1.0;
}

// The last step of the fill lends itself to an accent on the kick, or, in a
// fill of half a bar or more, to a breath before the next downbeat.
void addEndingTouches(Writer& writer)
{
    // `last` is the highest zone-relative step placed, and `steps` counts distinct steps across
    // all lanes.
    int last = 0;
    std::set<int> steps;
    for (const auto& note : writer.placed)
    {
        last = std::max(last, note.step);
        steps.insert(note.step);
    }
    // The uniform is drawn only when a kick is a voice, so kick-less fills consume one draw fewer
    // here. The kick replaces any kick already placed at that step, 5 below the ramp.
    if (writer.hasKick && writer.stream->uniform() < 0.2)
    {
        writer.hit("kick", last, true, 1, 0.0, 5);
        return;
    }
    // Removes every note on the final step, leaving a silence before the downbeat. All the other
    // conditions are tested first, so this draw happens only when they hold.
    if (writer.length >= 2 * writer.stepsPerQuarter && last == writer.length - 1 && steps.size() > 2
        && writer.stream->uniform() < 0.12)
        std::erase_if(writer.placed, [last](const PlacedHit& note) { return note.step == last; });
}

} // namespace

const std::vector<FillFigure>& fillFigures()
{
    static const std::vector<FillFigure> figures{
        {"snare_roll", figSnareRoll}, {"tom_run", figTomRun}, {"unison", figUnison},
        {"kick_snare", figKickSnare}, {"roll32", figRoll32},  {"triplet", figTriplet},
        {"alternate", figAlternate},  {"groups", figGroups},  {"accents", figAccents},
        {"pickup", figPickup},
    };
    return figures;
}

// With 16 steps and 4 per quarter, this gives small 4, medium 8, and 16 for large, build and drop.
// The min keeps a fill from outgrowing a short bar.
int fillStepCount(const std::string& type, int stepsPerBar, int stepsPerQuarter)
{
    if (type == "small")
        return std::min(stepsPerQuarter, stepsPerBar);
    if (type == "medium")
        return std::min(2 * stepsPerQuarter, stepsPerBar);
    if (type == "large" || type == "build" || type == "drop")
        return stepsPerBar;
    throw std::invalid_argument("no fixed length for fill '" + type + "'");
}

int fillBarCount(const std::string& type, int sectionBars)
{
    if (type == "none")
        return 0;
    if (type == "build")
        return std::min(sectionBars, 2);
    return 1;
}

bool fillReplacesBar(const std::string& type)
{
    return type == "build" || type == "stop" || type == "drop";
}

WeightedNames figureWeights(const Json& settings, const Writer& writer, double energy)
{
    WeightedNames weights;
    const Json* figures = settings.find("figures");
    // Only an object is read, and names outside the figure table are ignored. The weights keep the
    // object's order, and a name that appears again overwrites the earlier weight in place.
    // asDouble is called on each value, so a non-number fails here.
    if (figures != nullptr && figures->kind() == Json::Kind::Object)
        for (const auto& [name, value] : figures->asObject())
        {
            const auto& table = fillFigures();
            if (std::none_of(table.begin(), table.end(), [&](const FillFigure& f) { return f.name == name; }))
                continue;
            const double weight = value.asDouble();
            const auto known = std::find_if(weights.begin(), weights.end(),
                                            [&](const auto& entry) { return entry.first == name; });
            if (known != weights.end())
                known->second = weight;
            else
                weights.emplace_back(name, weight);
        }

    // A figure is ruled out when any family it needs is missing: toms for the tom family, a kick
    // for kick_snare. Triplet additionally needs 4 steps per quarter and a zone of at least one
    // quarter.
    const auto unmet = [&](const std::string& figure) {
        const auto needs = figureFamilies.find(figure);
        if (needs != figureFamilies.end())
            for (const auto& family : needs->second)
                if ((family == "tom" && writer.toms.empty()) || (family == "kick" && !writer.hasKick))
                    return true;
        // The triplet figure needs a full quarter of four sixteenths.
        return figure == "triplet" && !(writer.stepsPerQuarter == 4 && writer.length >= 4);
    };
    const WeightedNames* factors = nullptr;
    // Energies from 0.4 to 0.7 leave weights as configured, and so does a NaN energy, since
    // neither comparison holds.
    if (energy < 0.4)
        factors = &lowEnergyFigureFactors;
    else if (energy > 0.7)
        factors = &highEnergyFigureFactors;

    WeightedNames kept;
    for (const auto& [name, weight] : weights)
        if (!unmet(name) && weight > 0.0)
            kept.emplace_back(name, weight * factorOf(factors, name));
    // With no usable figure, including when settings name none, snare_roll alone remains at weight
    // 1.
    if (kept.empty())
        kept.emplace_back("snare_roll", 1.0);
    return kept;
}

FillResult figureFill(const Pattern& bar, const std::string& type, Pcg32& stream, const Json& settings, double humanize,
                      double intensity, double energy)
{
    const int q = bar.meter.stepsPerQuarter;
    const int n = bar.meter.stepsPerBar();
    const int length = fillStepCount(type, n, q);
    // For 16 steps, "medium" gives zoneStart 8. Writer notes count from 0 and are moved to 8..15
    // below.
    const int zoneStart = n - length;

    // The Writer's constructor draws the velocity shape, so that is the attempt's first draw,
    // before the figure choice.
    Writer writer(stream, length, q, figureVoices(settings), settings, humanize, intensity, energy);
    const WeightedNames weights = figureWeights(settings, writer, energy);
    std::vector<double> values;
    for (const auto& entry : weights)
        values.push_back(entry.second);
    // A single weighted draw selects the figure from the filtered list. The reference stays valid
    // because `weights` lives to the end of the function.
    const std::string& figure = weights[stream.weightedIndex(values)].first;
    for (const auto& entry : fillFigures())
        if (entry.name == figure)
            entry.draw(writer);

    // An attempt that placed nothing gets no ending touches and takes none of their draws.
    if (!figuresWithOwnEnding.contains(figure) && !writer.placed.empty())
        addEndingTouches(writer);

    // Pickup empties only the snare-like lanes and toms in the zone. Every other figure empties
    // all the zone lanes before its notes are written.
    Pattern pattern = bar.clearedSteps(zoneStart, n, figure == "pickup" ? pickupZoneLanes : fillZoneLanes);
    std::vector<CellWrite> writes;
    writes.reserve(writer.placed.size());
    for (const auto& note : writer.placed)
        writes.push_back(CellWrite{note.lane, zoneStart + note.step, note.hit});
    pattern = pattern.withHits(writes);
    std::string key = fillKey(pattern, zoneStart, type);
    return FillResult{type, std::move(pattern), zoneStart, std::move(key)};
}

std::optional<FillResult> renderFill(const Pattern& bar, const std::string& type, Pcg32& fillStream,
                                     const FillRequest& request)
{
    if (type == "none")
        return std::nullopt;
    if (!contains(fillTypes, type))
        throw std::invalid_argument("unknown fill type '" + type + "'");
    const Json& settings = request.settings != nullptr ? *request.settings : emptySettings();

    if (type == "drop")
        return dropFill(bar, fillStream, settings, request.humanize, request.intensity);
    if (type == "build")
    {
        // Without a plan stream, the build's plan is drawn from the fill stream and follows the
        // note noise rather than being shared across the build's bars.
        Pcg32& plan = request.planStream != nullptr ? *request.planStream : fillStream;
        return buildFill(bar, request.barIndex, request.barCount, fillStream, plan, settings, request.humanize,
                         request.intensity);
    }
    if (type == "stop")
        return stopFill(bar, fillStream, settings, request.humanize, request.intensity);

    // Each attempt continues on the same stream; the first fill whose key is
    // new is kept, else the last one drawn.
    std::optional<FillResult> result;
    // `attempt` rises only when a key is avoided. For tries = 3 with every key avoided, three
    // fills are drawn and the third is returned. For tries ≤ 0 nothing is drawn and the result is
    // empty.
    for (int attempt = 0; attempt < request.tries;)
    {
        result = figureFill(bar, type, fillStream, settings, request.humanize, request.intensity, request.energy);
        if (request.avoid == nullptr || !request.avoid->contains(result->key) || ++attempt >= request.tries)
            break;
    }
    return result;
}

} // namespace rv
