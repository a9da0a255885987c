/*
 * Renders the example song the way the plug-in would and reads it back bar by bar, then reduces
 * what was heard to per-style figures. renderAsPlugin builds a Project from the song, the style's
 * rounded default controls and a motif seeded with the song seed. hearBars turns each rendered bar
 * into the hits actually heard, after applying cycles, chance draws and hat chokes. measure walks
 * those heard bars once and fills StyleFigures: colour notes, fills, groove-bar kinds, figure
 * shares and backbeat velocities. The free functions after measure only summarise a finished
 * StyleFigures.
 */
#include "StyleFigures.h"

#include "generator/MotifGenerator.h"
#include "generator/RenderProject.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/SongDocument.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace rv::figures {

namespace {

// The crash is not in this set: it is the voice that may stand in for these on a hit step.
const std::set<std::string> cymbals{"hat_closed", "hat_open", "ride", "hat_pedal"};

// A text shorter than the prefix compares unequal, so for example "verse_2" starts with "verse"
// but "ver" does not.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The figure's lanes as a section may play them: the ride (and the other hat)
// stands in for hats that a loud section moves, unless the hats are the figure.
std::vector<std::string> figureLanes(const FigureCheck& check, const StyleProfile& profile)
{
    // Works on a copy and adds each substitute only if it is absent, so {"hat_closed"} on a
    // non-essential-hats style becomes {"hat_closed", "hat_open", "ride"}.
    std::vector<std::string> lanes = check.lanes;
    const bool hats = contains(lanes, std::string("hat_closed")) || contains(lanes, std::string("hat_open"));
    if (hats && !profile.hatsEssential)
        for (const char* lane : {"hat_closed", "hat_open", "ride"})
            if (!contains(lanes, std::string(lane)))
                lanes.emplace_back(lane);
    return lanes;
}

// Steps of a bar in `meter` that play the given steps of a bar in the style's
// meter, through the same map that fits the style's lanes to a section.
std::vector<int> stepsIn(const TimeSignature& styleMeter, const TimeSignature& meter, const std::vector<int>& steps)
{
    // Equal meters need no mapping. Otherwise each step is carried as a kick hit through
    // Pattern::toMeter, and the steps are read back in the order hits() returns them.
    if (meter == styleMeter)
        return steps;
    Pattern source(styleMeter);
    for (const int step : steps)
        source = source.withHit("kick", step, Hit(100));
    std::vector<int> mapped;
    for (const PlacedHit& placed : source.toMeter(meter).hits())
        mapped.push_back(placed.step);
    return mapped;
}

// True when any heard hit on that step is on any of the lanes.
bool heardOn(const HeardBar& bar, const std::vector<std::string>& lanes, int step)
{
    return std::any_of(bar.hits.begin(), bar.hits.end(),
                       [&](const HeardHit& h) { return h.step == step && contains(lanes, h.lane); });
}

// Every check of this style must pass for the bar to count. Checks of other styles are skipped, so
// a style with no checks always holds its figure.
bool holdsFigure(const HeardBar& bar, const Style& style, const StyleProfile& profile)
{
    // Steps are mapped into the bar's own meter, which can differ from the style's meter in
    // odd-metre sections.
    const TimeSignature meter(bar.bar->numerator, bar.bar->denominator, bar.bar->stepsPerQuarter);
    for (const FigureCheck& check : figureChecks())
    {
        if (check.style != style.name)
            continue;
        const std::vector<std::string> lanes = figureLanes(check, profile);
        // A crash may replace the figure only when every lane, after figureLanes, is a cymbal.
        const bool cymbal = std::all_of(lanes.begin(), lanes.end(),
                                        [](const std::string& l) { return cymbals.contains(l); });
        for (const int step : stepsIn(style.meter, meter, check.hits))
        {
            // A crash on the downbeat takes the place of the cymbal there.
            const bool crashed = cymbal && heardOn(bar, {"crash"}, step);
            // One missing hit step fails the whole bar.
            if (!heardOn(bar, lanes, step) && !crashed)
                return false;
        }
        // The kick under a section's opening crash is the renderer's mark of
        // the section start, not the groove.
        for (const int step : stepsIn(style.meter, meter, check.rests))
            if (heardOn(bar, check.lanes, step) && !heardOn(bar, {"crash"}, step))
                return false;
    }
    return true;
}

// Linear search; the step lists are only a few entries long.
bool holdsStep(const std::vector<int>& steps, int step)
{
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Kick and snare heard on one step: struck together, apart only by the few
// ticks of the humanize spread.
bool struckTogether(const HeardBar& bar, int step)
{
    return heardOn(bar, {"kick"}, step) && heardOn(bar, {"snare"}, step);
}

// An empty step list admits any step, and with rolls set, single strokes (repeat 1) are ignored.
bool playsColour(const HeardHit& hit, const Colour& colour)
{
    return contains(colour.lanes, hit.lane) && (colour.steps.empty() || holdsStep(colour.steps, hit.step))
           && (!colour.rolls || hit.hit.repeat > 1);
}

// An empty list gives 0, so with no verse backbeats chorusMinusVerse equals the chorus mean.
double mean(const std::vector<int>& values)
{
    double sum = 0.0;
    for (const int v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

} // namespace

const std::vector<std::int64_t>& songSeeds()
{
    // Built once on first call and shared by every caller.
    static const std::vector<std::int64_t> seeds{42, 1, 7, 2024};
    return seeds;
}

Song exampleSong(const Library& library)
{
    // Reads the "example_song" document from the library's "songs" and parses it under that name.
    return readSong(parseJson(*library.find("songs", "example_song")), "example_song");
}

RenderedSong renderAsPlugin(const Song& example, const Style& style, std::int64_t seed, const Controls* knobs)
{
    Project project;
    project.song = example;
    project.song.seed = seed;
    project.song.style = style.name;
    // Tempo at the middle of the style's range, for example 90 to 110 gives 100.
    project.song.bpm = (style.bpmLow + style.bpmHigh) / 2.0;
    project.style = style.name;

    // The session keeps each control as a whole percent.
    const Controls defaults = effectiveControls(style, knobs);
    // Rounds each control to two decimals, for example 0.456 becomes 0.46.
    for (const std::string& key : controlKeys)
        project.params.emplace_back(key, std::nearbyint(controlValue(defaults, key) * 100.0) / 100.0);

    // The first motif: every lane drawn, each seeded by the song seed, at
    // neutral intensity (intensity scales the song when it is rendered).
    std::vector<std::string> lanes;
    // Every lane is drawn and each is seeded with the same song seed.
    for (const auto& [lane, spec] : style.lanes)
    {
        lanes.push_back(lane);
        project.laneSeeds.emplace_back(lane, seed);
    }
    // Generation uses a copy with intensity forced to 0.5, while project.params keep the style's
    // own intensity for rendering.
    Controls generation = project.params;
    setControl(generation, "intensity", 0.5);
    const Pattern base(style.meter);
    GenerateOptions options;
    // The options hold addresses of locals, which stay valid only through the generatePattern call
    // below.
    options.controls = &generation;
    options.lanes = &lanes;
    options.base = &base;
    options.laneSeeds = &project.laneSeeds;
    project.pattern = generatePattern(style, seed, options);

    return renderProject(project, style);
}

std::vector<HeardBar> hearBars(const RenderedSong& song)
{
    // Only events carrying a draw key (not negative) are collected; a chance hit is heard only if
    // its key appears here.
    std::set<std::int64_t> drawnKeys;
    for (const Event& event : song.events)
        if (event.drawKey >= 0)
            drawnKeys.insert(event.drawKey);

    std::vector<HeardBar> heard;
    for (const SongBar& bar : song.bars)
    {
        HeardBar out;
        out.bar = &bar;
        // anyFill includes "build" bars; figureFill covers only the three figure sizes.
        out.anyFill = bar.fill != "none";
        out.figureFill = bar.fill == "small" || bar.fill == "medium" || bar.fill == "large";
        std::set<int> chokedSteps;
        std::vector<HeardHit> hits;
        for (const PlacedHit& placed : bar.pattern.hits())
        {
            const Hit& hit = placed.hit;
            // Cycle check: with every 4 and on 2, the hit is heard only in bars whose barInSection
            // leaves remainder 1, that is 1, 5, 9 and so on.
            if (hit.every != 1 && bar.barInSection % hit.every != hit.on - 1)
                continue;
            if (hit.chance < 1.0 && !drawnKeys.contains(hitKey(bar.bar, placed.lane, placed.step)))
                continue;
            // A conditional open hat chokes the closed hat on its step. Choked steps are gathered
            // before any hit is dropped, because the closed hat may come first in hits().
            if (placed.lane == "hat_open" && hit.isConditional())
                chokedSteps.insert(placed.step);
            hits.push_back(HeardHit{placed.lane, placed.step, hit});
        }
        for (HeardHit& hit : hits)
            if (!(hit.lane == "hat_closed" && chokedSteps.contains(hit.step)))
                out.hits.push_back(std::move(hit));
        heard.push_back(std::move(out));
    }
    return heard;
}

StyleFigures measure(const Style& style, const RenderedSong& song, std::int64_t seed)
{
    // Throws std::out_of_range when the style has no profile.
    const StyleProfile& profile = styleProfile(style.name);
    const std::vector<HeardBar> bars = hearBars(song);
    StyleFigures figures;
    // Counts every rendered event, including fills and the ending.
    figures.notes = static_cast<int>(song.events.size());

    // A colour's notes wherever the groove plays, the groove before a fill included.
    for (const Colour& colour : profile.colours)
    {
        int notes = 0;
        for (const HeardBar& heard : bars)
        {
            // Only steps before the fill zone count, so a fill bar's groove part is included; the
            // ending section is not excluded here.
            const int grooveEnd = heard.bar->fillStartStep.value_or(heard.bar->pattern.meter.stepsPerBar());
            for (const HeardHit& hit : heard.hits)
                if (hit.step < grooveEnd && playsColour(hit, colour))
                    ++notes;
        }
        figures.colourNotes.emplace_back(colour.name, notes);
    }

    std::vector<int> chorus;
    std::vector<int> verse;
    std::vector<int> colourBars(profile.colours.size(), 0);
    int grooveBars = 0;
    std::map<std::string, SectionFigures> sections;
    // Per section, each distinct set of (lane, step) heard maps to how many groove bars sounded
    // exactly like it; velocity is ignored.
    std::map<std::string, std::map<std::set<std::pair<std::string, int>>, int>> barKinds;
    // Sections in order of first appearance, since the maps sort by name.
    std::vector<std::string> order;

    for (const HeardBar& heard : bars)
    {
        const SongBar& bar = *heard.bar;
        // Ending bars are left out of every measure below.
        if (bar.section == "ending")
            continue;
        const int q = bar.stepsPerQuarter;
        if (!sections.contains(bar.section))
        {
            order.push_back(bar.section);
            sections[bar.section].name = bar.section;
        }
        SectionFigures& section = sections[bar.section];

        const bool build = bar.fill == "build";
        if ((heard.figureFill || build) && bar.fillStartStep)
        {
            // The loop does not stop at the first match, so a repeated section name takes the last
            // span with that name.
            const SectionSpan* span = nullptr;
            for (const SectionSpan& s : song.sections)
                if (s.name == bar.section)
                    span = &s;
            PlayedFill fill;
            fill.section = bar.section;
            fill.type = bar.fill;
            for (int step = *bar.fillStartStep; step < bar.pattern.meter.stepsPerBar(); ++step)
                if (struckTogether(heard, step))
                    ++fill.unisons;
            if (!build)
            {
                // Build bars are not redrawn, so their figure stays empty and their accent counts
                // stay 0.
                const FillReading reading = readFill(style, song, bar, seed);
                fill.figure = reading.figure;
                fill.accents = static_cast<int>(reading.accents.size());
                for (const int step : reading.accents)
                {
                    // An accent on the figure's own kick-and-snare step counts as a unison accent;
                    // otherwise, if kick and snare are both heard there, the kick is the groove's.
                    if (holdsStep(reading.unisons, step))
                        ++fill.unisonAccents;
                    else if (struckTogether(heard, step))
                        ++fill.grooveKickAccents;
                }
            }
            for (const HeardHit& hit : heard.hits)
            {
                if (hit.step < *bar.fillStartStep)
                    continue;
                // A hit identical to the section groove's hit on that lane and step is the groove
                // playing on, not a note the fill added.
                const auto groove = span != nullptr ? span->pattern.hit(hit.lane, hit.step) : std::nullopt;
                if (groove && *groove == hit.hit)
                    continue;
                ++fill.notes;
                fill.loudest = std::max(fill.loudest, hit.hit.velocity);
                if (build)
                    continue;
                ++figures.fillNotes;
                // On a sextuplet grid (q 6), odd steps such as 3 fall between the triplet eighths.
                if (q == 6 && hit.step % 2 != 0)
                    ++figures.offGridFillNotes;
            }
            figures.fills.push_back(fill);
        }
        if (heard.figureFill && bar.fillStartStep)
        {
            // Only four-on-the-floor styles count fill beats, the steps on a quarter (step % q ==
            // 0), and which of them lack a kick.
            if (profile.fourOnTheFloor)
                for (int step = *bar.fillStartStep; step < bar.pattern.meter.stepsPerBar(); ++step)
                    if (step % q == 0)
                    {
                        ++figures.fillBeats;
                        if (!heardOn(heard, {"kick"}, step))
                            ++figures.kicklessFillBeats;
                    }
        }
        // Every fill bar, builds included, is kept out of the groove-bar measures.
        if (heard.anyFill)
            continue;

        ++grooveBars;
        ++section.grooveBars;
        // A count for now; it is divided by the section's groove bars after the loop.
        if (holdsFigure(heard, style, profile))
            section.figureShare += 1.0;
        std::set<std::pair<std::string, int>> sound;
        for (const HeardHit& hit : heard.hits)
            sound.emplace(hit.lane, hit.step);
        ++barKinds[bar.section][sound];

        for (std::size_t c = 0; c < profile.colours.size(); ++c)
        {
            const Colour& colour = profile.colours[c];
            const bool plays = std::any_of(heard.hits.begin(), heard.hits.end(),
                                           [&](const HeardHit& h) { return playsColour(h, colour); });
            if (plays)
                ++colourBars[c];
        }

        // Backbeat velocities are taken only from 4/4 bars of sections whose names start with
        // "chorus" or "verse".
        if (bar.numerator == 4 && bar.denominator == 4)
        {
            std::vector<int>* target = startsWith(bar.section, "chorus")  ? &chorus
                                       : startsWith(bar.section, "verse") ? &verse
                                                                          : nullptr;
            if (target != nullptr)
                for (const HeardHit& hit : heard.hits)
                    if (contains(profile.backbeatLanes, hit.lane) && holdsStep(profile.backbeatSteps, hit.step))
                        target->push_back(hit.hit.velocity);
        }
    }

    figures.chorusBackbeats = static_cast<int>(chorus.size());
    if (!chorus.empty())
        figures.chorusAt127 = static_cast<double>(std::count(chorus.begin(), chorus.end(), 127))
                              / static_cast<double>(chorus.size());
    figures.chorusMinusVerse = mean(chorus) - mean(verse);
    figures.chorusBackbeatMean = mean(chorus);
    for (std::size_t c = 0; c < profile.colours.size(); ++c)
        figures.colourShares.emplace_back(profile.colours[c].name,
                                          grooveBars > 0 ? static_cast<double>(colourBars[c]) / grooveBars : 0.0);
    for (const std::string& name : order)
    {
        // Normalises a copy, for example 3 figure bars of 4 groove bars gives 0.75.
        SectionFigures section = sections[name];
        if (section.grooveBars > 0)
            section.figureShare /= section.grooveBars;
        // distinctBars is the number of different sounds, and commonestBar is the count of the
        // most repeated one.
        section.distinctBars = static_cast<int>(barKinds[name].size());
        for (const auto& [sound, count] : barKinds[name])
            section.commonestBar = std::max(section.commonestBar, count);
        figures.sections.push_back(section);
    }
    return figures;
}

// Builds are excluded. A figure fill whose figure could not be redrawn is counted under "?", and
// entries come in alphabetical order of figure.
std::vector<std::pair<std::string, double>> figureShares(const StyleFigures& figures)
{
    std::map<std::string, int> notes;
    int total = 0;
    for (const PlayedFill& fill : figures.fills)
        if (fill.type != "build")
        {
            notes[fill.figure.empty() ? "?" : fill.figure] += fill.notes;
            total += fill.notes;
        }
    std::vector<std::pair<std::string, double>> shares;
    for (const auto& [figure, count] : notes)
        shares.emplace_back(figure, total > 0 ? static_cast<double>(count) / total : 0.0);
    return shares;
}

int loudestFill(const StyleFigures& figures)
{
    // Builds are included; with no fills the result is 0.
    int loudest = 0;
    for (const PlayedFill& fill : figures.fills)
        loudest = std::max(loudest, fill.loudest);
    return loudest;
}

bool wholeBarSnareRoll(const PlayedFill& fill)
{
    return fill.type == "large" && (fill.figure == "snare_roll" || fill.figure == "roll32");
}

bool unisonOnTheAccents(const PlayedFill& fill)
{
    // More than a quarter strictly: 2 of 8 accents gives 8 > 8, false, while 3 of 8 is true; a
    // fill with no accents is never a unison block.
    return fill.unisonAccents * 4 > fill.accents;
}

int fillsWithUnisons(const StyleFigures& figures)
{
    // Counts figure fills and build bars alike, because unisons is measured for both.
    return static_cast<int>(std::count_if(figures.fills.begin(), figures.fills.end(),
                                          [](const PlayedFill& f) { return f.unisons > 0; }));
}

} // namespace rv::figures
