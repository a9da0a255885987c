#include "generator/Renderer.h"

#include "generator/Characters.h"
#include "generator/Fills.h"
#include "generator/MotifGenerator.h"
#include "generator/Random.h"
#include "generator/Variations.h"
#include "model/Clip.h"
#include "model/Json.h"
#include "model/MidiImport.h"
#include "model/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rv {

namespace {

constexpr std::int64_t lastTick = std::numeric_limits<int>::max();

[[noreturn]] void songTooLong()
{
    throw std::invalid_argument("song too long");
}

// Seeds enter the streams by their two's-complement bits.
std::uint64_t seedBits(std::int64_t seed)
{
    return static_cast<std::uint64_t>(seed);
}

// Ticks are ints everywhere downstream (events, clips, MIDI files), so a song
// that does not fit is refused before any work is done. A section whose meter
// is invalid ends the check: the render stops there with the meter's own error.
void checkLength(const Song& song, int stepsPerQuarter)
{
    std::int64_t total = 0;
    int lastBarTicks = 0;
    for (const Section& section : song.sections)
    {
        try
        {
            lastBarTicks = song.sectionMeter(section, stepsPerQuarter).ticksPerBar();
        }
        catch (const std::invalid_argument&)
        {
            return;
        }
        total += std::int64_t{section.bars} * lastBarTicks;
        if (total > lastTick || total < std::numeric_limits<int>::min())
            songTooLong();
    }
    if (!song.sections.empty() && song.sections.back().fill != "none" && total + lastBarTicks > lastTick)
        songTooLong();
}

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

// Everything that carries from one section to the next.
struct RenderState
{
    int cursor = 0;     // first tick of the next section
    int barCounter = 0; // song-wide index of the next bar
    std::string previousFill = "none";
    std::map<std::string, int> roleCounts;
    std::set<std::string> endFillKeys;
};

// The motif a section plays and the index recorded for it: a letter without a
// motif behind it falls back to motif A.
std::pair<const Pattern*, int> chooseMotif(const Section& section, const Pattern* motifA,
                                           const std::vector<Pattern>* furtherMotifs)
{
    const int further = furtherMotifs != nullptr ? static_cast<int>(furtherMotifs->size()) : 0;
    if (section.motif < 1 || section.motif > further)
        return {motifA, 0};
    return {&(*furtherMotifs)[static_cast<std::size_t>(section.motif - 1)], section.motif};
}

// The fill edits of one fill bar, in list order.
std::vector<StepEdit> fillBarEdits(const Section& section, int fillBar)
{
    std::vector<StepEdit> edits;
    for (const FillEdit& edit : section.fillEdits)
        if (edit.bar == fillBar)
            edits.push_back(edit.edit);
    return edits;
}

// The conditions, chance draws, choke and strokes of one bar, appended to the
// song's events and alternatives.
struct BarEmission
{
    const Pattern& bar;
    const TimeSignature& meter;
    const std::string& sectionName;
    int sectionIndex = 0;
    int barInSection = 0;
    int songBar = 0;
    int barStart = 0;
    int sectionStart = 0;
    std::int64_t chanceSeed = 0;
    double swing = 0.0;
    std::optional<int> fillStart; // hits from this step on are fill hits
    int fillCutoff = 0;
};

void emitBar(const BarEmission& bar, RenderedSong& out)
{
    // The bar's hits in lane order, then step order, without copying them.
    struct PlayedHit
    {
        const std::string& lane;
        int step;
        const Hit& hit;
    };
    std::vector<PlayedHit> hits;
    for (const Lane& lane : bar.bar.lanes)
        for (std::size_t step = 0; step < lane.steps.size(); ++step)
            if (lane.steps[step])
                hits.push_back(PlayedHit{lane.name, static_cast<int>(step), *lane.steps[step]});
    std::vector<char> playing(hits.size(), 0);
    std::vector<char> drawn(hits.size(), 0);
    std::vector<char> choked(static_cast<std::size_t>(bar.meter.stepsPerBar()), 0);
    // Swing depends on a step's parity only.
    const int oddStepSwing = swingTicks(bar.meter, 1, bar.swing);

    // Every draw is made before any event, as an open hat that plays chokes the
    // closed hat of its step, and the closed hat's lane comes first.
    for (std::size_t j = 0; j < hits.size(); ++j)
    {
        const PlayedHit& placed = hits[j];
        const Hit& hit = placed.hit;
        if (hit.every != 1 && bar.barInSection % hit.every != hit.on - 1)
            continue;
        playing[j] = 1;
        if (hit.chance >= 1.0)
            drawn[j] = 1;
        else
        {
            Pcg32 stream(seedBits(bar.chanceSeed), {"chance", bar.sectionName, bar.barInSection, placed.lane, placed.step});
            drawn[j] = stream.uniform() < hit.chance ? 1 : 0;
        }
        if (placed.lane == "hat_open" && drawn[j] && hit.isConditional())
            choked[static_cast<std::size_t>(placed.step)] = 1;
    }

    for (std::size_t j = 0; j < hits.size(); ++j)
    {
        if (!playing[j])
            continue;
        const PlayedHit& placed = hits[j];
        if (placed.lane == "hat_closed" && choked[static_cast<std::size_t>(placed.step)])
            continue;
        std::vector<Event>& target = drawn[j] ? out.events : out.alternatives;
        const std::int64_t drawKey = placed.hit.chance < 1.0 ? hitKey(bar.songBar, placed.lane, placed.step) : -1;
        std::optional<int> endTick;
        if (bar.fillStart && placed.step >= *bar.fillStart)
            endTick = bar.fillCutoff;
        const int swing = placed.step % 2 != 0 ? oddStepSwing : 0;
        for (const auto& [tick, velocity] : expandHit(bar.bar, placed.step, placed.hit, swing))
        {
            std::int64_t t = std::int64_t{bar.barStart} + tick;
            // A pushed note never starts before its section.
            if (bar.barInSection == 0)
                t = std::max<std::int64_t>(t, bar.sectionStart);
            if (t > lastTick)
                songTooLong();
            target.push_back(Event{static_cast<int>(t), placed.lane, velocity, endTick, bar.sectionIndex,
                                   placed.hit.chance, drawKey, true});
        }
    }
}

// The bars of a frozen section as patterns. Each bar reads only the notes near
// it, in their stored order, so a long imported section costs time in
// proportion to its notes rather than to bars × notes.
std::vector<Pattern> frozenBars(const std::vector<FrozenEvent>& notes, const TimeSignature& meter, int bars)
{
    const std::int64_t ticksPerStep = meter.ticksPerStep();
    const std::int64_t ticksPerBar = meter.ticksPerBar();
    std::vector<std::size_t> byTick(notes.size());
    for (std::size_t j = 0; j < notes.size(); ++j)
        byTick[j] = j;
    std::stable_sort(byTick.begin(), byTick.end(),
                     [&](std::size_t a, std::size_t b) { return notes[a].tick < notes[b].tick; });

    std::vector<Pattern> patterns;
    patterns.reserve(static_cast<std::size_t>(std::max(bars, 0)));
    std::vector<FrozenEvent> near;
    std::vector<std::size_t> picked;
    for (int j = 0; j < bars; ++j)
    {
        // The same window the bar conversion itself looks at: a step before
        // the bar to a step after it.
        const std::int64_t from = std::int64_t{j} * ticksPerBar - ticksPerStep;
        const std::int64_t to = std::int64_t{j} * ticksPerBar + ticksPerBar + ticksPerStep;
        const auto first = std::lower_bound(byTick.begin(), byTick.end(), from,
                                            [&](std::size_t a, std::int64_t tick) { return notes[a].tick < tick; });
        const auto last = std::lower_bound(first, byTick.end(), to,
                                           [&](std::size_t a, std::int64_t tick) { return notes[a].tick < tick; });
        picked.assign(first, last);
        std::sort(picked.begin(), picked.end());
        near.clear();
        for (std::size_t index : picked)
            near.push_back(notes[index]);
        patterns.push_back(eventsToPattern(near, meter, j));
    }
    return patterns;
}

// Replaces what a frozen section rendered by its stored notes.
void freezeSection(const Section& section, int index, const TimeSignature& meter, double bpm, int start, int end,
                   RenderState& state, RenderedSong& out)
{
    out.sections.pop_back();
    state.barCounter -= section.bars;
    const int firstBar = state.barCounter;
    const std::int64_t length = std::int64_t{section.bars} * meter.ticksPerBar();

    for (const FrozenEvent& note : *section.frozen)
    {
        if (note.tick < 0 || note.tick >= length)
            continue;
        // A stored note may come from a hand-written document; a MIDI velocity
        // outside 1..127 would not survive the way to the player.
        out.events.push_back(Event{start + note.tick, note.lane, std::clamp(note.velocity, 1, 127), end, index, 1.0,
                                   -1, true});
    }

    std::vector<Pattern> patterns = frozenBars(*section.frozen, meter, section.bars);
    for (int j = 0; j < section.bars; ++j)
    {
        out.bars.push_back(SongBar{state.barCounter, start + j * meter.ticksPerBar(), meter.numerator,
                                   meter.denominator, meter.stepsPerQuarter, bpm, section.name, j,
                                   patterns[static_cast<std::size_t>(j)], "none", std::nullopt});
        ++state.barCounter;
    }

    SectionSpan span{section.name, start, end, firstBar, section.bars, section.energy, meter.numerator,
                     meter.denominator, meter.stepsPerQuarter, bpm, "none", false,
                     patterns.empty() ? Pattern(meter) : patterns.front(), true, {}, std::nullopt, {}, 0};
    out.sections.push_back(std::move(span));
}

template <typename T>
void cutBack(std::vector<T>& list, std::size_t size)
{
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
}

void renderSection(const Song& song, const Style& style, const Controls* given, const Pattern* motifA,
                   const LaneSeeds* laneSeeds, const std::vector<Pattern>* furtherMotifs, int index,
                   RenderState& state, RenderedSong& out)
{
    const Section& section = song.sections[static_cast<std::size_t>(index)];
    const StyleWeights* weights = &style.variations;

    const TimeSignature meter = song.sectionMeter(section, style.meter.stepsPerQuarter);
    const double bpm = sectionBpm(song, section);
    const Controls controls = sectionControls(style, song, section, given);
    const LaneSpecs lanes = style.lanesFor(meter);
    const double factor = intensityFactor(controlValue(controls, "intensity"));
    const double variation = controlValue(controls, "variation");

    const std::size_t eventCount = out.events.size();
    const std::size_t alternativeCount = out.alternatives.size();
    const std::size_t barCount = out.bars.size();
    const std::size_t fillCount = out.fills.size();

    // The base groove.
    auto [motif, motifIndex] = chooseMotif(section, motifA, furtherMotifs);
    Pattern groove;
    if (motif != nullptr)
    {
        Section neutralSection = section;
        neutralSection.energy = 0.5;
        const Controls neutral = sectionControls(style, song, neutralSection, given);
        groove = adaptMotif(*motif, style, song.seed, controls, neutral, meter, laneSeeds);
    }
    else
    {
        GenerateOptions options;
        options.controls = &controls;
        options.meter = meter;
        options.laneSeeds = laneSeeds;
        groove = generatePattern(style, song.seed, options);
        motifIndex = -1;
    }

    groove = applyEnergy(groove, section.energy, style.energy);

    // Sections of one role share their role variations; a repeat of the role
    // adds its own on top.
    const std::int64_t variationSeed = section.variationSeed.value_or(song.seed);
    const std::string role = section.baseName();
    {
        Pcg32 stream(seedBits(variationSeed), {"role", role});
        groove = applyVariations(std::move(groove), stream, variation * 0.5, lanes, weights).pattern;
    }
    const int occurrence = state.roleCounts[role]++;
    if (occurrence > 0)
    {
        Pcg32 stream(seedBits(variationSeed), {"occurrence", section.name, occurrence});
        groove = applyVariations(std::move(groove), stream, variation * 0.3, lanes, weights).pattern;
    }

    std::vector<std::string> characters;
    if (section.variationSeed)
    {
        std::vector<std::string> excluded;
        if (section.energy < style.energy.at("low").asDouble())
            excluded.push_back("hats_16");
        // The style's own variation level, so that turning the knob does not
        // swap a section's characters.
        const double styleVariation = controlValue(effectiveControls(style, nullptr), "variation");
        Pcg32 stream(seedBits(*section.variationSeed), {"character", section.name});
        TransformResult result = applyCharacters(std::move(groove), stream, lanes, styleVariation, excluded,
                                                 &controls, *section.variationSeed, weights);
        groove = std::move(result.pattern);
        characters = std::move(result.names);
    }

    const Pattern unedited = groove;
    groove = applyEdits(std::move(groove), section.edits);

    bool crash = index == 0 ? section.energy >= 0.7 : (state.previousFill != "none" || section.energy >= 0.5);
    if (section.crash != "auto")
        crash = section.crash == "on";

    const int start = state.cursor;
    const int ticksPerBar = meter.ticksPerBar();
    const int ticksPerStep = meter.ticksPerStep();
    const int end = static_cast<int>(std::int64_t{start} + std::int64_t{section.bars} * ticksPerBar);
    const int fillBars = fillBarCount(section.fill, section.bars);
    const int firstFill = section.bars - fillBars;
    const std::int64_t fillSeed = section.fillSeed.value_or(song.seed);
    const std::int64_t chanceSeed = sectionChanceSeed(song, section);
    const double humanize = controlValue(controls, "humanize");
    const double swing = controlValue(controls, "swing");

    std::set<std::string> phraseKeys;
    std::vector<Pattern> fillPatterns;
    int barStart = start;

    for (int b = 0; b < section.bars; ++b)
    {
        Pattern bar = groove;
        const bool isFillBar = b >= firstFill;
        const int fillBar = b - firstFill;
        std::optional<FillResult> fill;

        FillRequest request;
        request.settings = &style.fill;
        request.humanize = humanize;
        request.intensity = factor;
        request.energy = section.energy;

        if (!isFillBar)
        {
            // At most one variation call per bar: bars 3, 7, 11 ... try a strong
            // one first and fall back to the odd-bar draw when it fails.
            Pcg32 stream(seedBits(variationSeed), {"bar", section.name, b});
            bool varied = false;
            if (b % 4 == 3 && stream.chance(variation * 0.5 + 0.4))
            {
                bar = applyVariations(std::move(bar), stream, variation * 0.6, lanes, weights).pattern;
                varied = true;
            }
            if (!varied && b % 2 == 1 && stream.chance(variation * 0.6))
                bar = applyVariations(std::move(bar), stream, variation * 0.35, lanes, weights).pattern;

            if (section.fillEvery != 0 && (b + 1) % section.fillEvery == 0)
            {
                Pcg32 fillStream(seedBits(fillSeed), {"phrase fill", index, section.name, b});
                Pcg32 planStream(seedBits(fillSeed), {"phrase plan", index, section.name, b});
                request.avoid = &phraseKeys;
                request.planStream = &planStream;
                fill = renderFill(bar, "small", fillStream, request);
                if (fill)
                {
                    phraseKeys.insert(fill->key);
                    bar = fill->pattern;
                }
            }
        }
        else
        {
            // Every bar of a two-bar fill follows one plan; each bar's notes
            // come from its own stream.
            Pcg32 fillStream = fillBars > 1 ? Pcg32(seedBits(fillSeed), {"fill", index, section.name, fillBar})
                                            : Pcg32(seedBits(fillSeed), {"fill", index, section.name});
            Pcg32 planStream(seedBits(fillSeed), {"fill plan", index, section.name});
            request.avoid = &state.endFillKeys;
            request.barIndex = fillBar;
            request.barCount = fillBars;
            request.planStream = &planStream;
            fill = renderFill(bar, section.fill, fillStream, request);
            if (fill)
            {
                if (!fillReplacesBar(section.fill))
                    state.endFillKeys.insert(fill->key);
                bar = fill->pattern;
            }
        }

        if (b == 0)
        {
            if (crash)
                bar = crashDownbeat(bar, factor);
        }
        else if (!isFillBar && section.crashEvery != 0 && b % section.crashEvery == 0)
            bar = crashDownbeat(bar, factor);

        if (isFillBar)
        {
            fillPatterns.push_back(bar);
            const std::vector<StepEdit> edits = fillBarEdits(section, fillBar);
            if (!edits.empty())
                bar = applyEdits(std::move(bar), edits);
        }

        // Fill hits are cut off at the end of their bar (a phrase fill) or of
        // the section (the end fill).
        const BarEmission emission{bar,        meter, section.name, index, b, state.barCounter, barStart, start,
                                   chanceSeed, swing, fill ? std::optional<int>(fill->startStep) : std::nullopt,
                                   isFillBar ? end : barStart + ticksPerBar};
        emitBar(emission, out);

        if (fill && b == firstFill)
            out.fills.push_back(FillSpan{section.name, fill->type, barStart + fill->startStep * ticksPerStep, end, bar,
                                         fill->startStep});
        out.bars.push_back(SongBar{state.barCounter, barStart, meter.numerator, meter.denominator,
                                   meter.stepsPerQuarter, bpm, section.name, b, std::move(bar),
                                   fill ? fill->type : std::string("none"),
                                   fill ? std::optional<int>(fill->startStep) : std::nullopt});

        barStart += meter.stepsPerBar() * ticksPerStep;
        ++state.barCounter;
    }

    out.sections.push_back(SectionSpan{section.name, start, end, state.barCounter - section.bars, section.bars,
                                       section.energy, meter.numerator, meter.denominator, meter.stepsPerQuarter, bpm,
                                       section.fill, crash, std::move(groove), false, std::move(characters), unedited,
                                       std::move(fillPatterns), motifIndex});
    state.previousFill = section.fill;

    // A frozen section is rendered all the same, so that its draws, its role
    // count and its end fill's key shape the sections after it exactly as
    // before it was frozen; only its own output is replaced.
    if (section.frozen)
    {
        cutBack(out.events, eventCount);
        cutBack(out.alternatives, alternativeCount);
        cutBack(out.bars, barCount);
        cutBack(out.fills, fillCount);
        freezeSection(section, index, meter, bpm, start, end, state, out);
    }

    state.cursor = end;
}

// The closing bar after a song that ends with a fill: a crash and a kick on
// its first tick, in the last section's meter and tempo.
void renderEnding(const Song& song, const Style& style, const Controls* given, RenderState& state,
                  RenderedSong& out)
{
    const Section& last = song.sections.back();
    const TimeSignature meter = song.sectionMeter(last, style.meter.stepsPerQuarter);
    const double factor = intensityFactor(controlValue(sectionControls(style, song, last, given), "intensity"));
    const double bpm = sectionBpm(song, last);
    const Pattern ending = crashDownbeat(Pattern(meter), factor);
    const int index = static_cast<int>(out.sections.size());

    for (const PlacedHit& placed : ending.hits())
        out.events.push_back(Event{state.cursor, placed.lane, placed.hit.velocity, std::nullopt, index, 1.0, -1, true});

    out.bars.push_back(SongBar{state.barCounter, state.cursor, meter.numerator, meter.denominator,
                               meter.stepsPerQuarter, bpm, "ending", 0, ending, "none", std::nullopt});
    out.sections.push_back(SectionSpan{"ending", state.cursor, state.cursor + meter.ticksPerBar(), state.barCounter, 1,
                                       last.energy, meter.numerator, meter.denominator, meter.stepsPerQuarter, bpm,
                                       "none", true, ending, false, {}, std::nullopt, {}, 0});
    state.cursor += meter.ticksPerBar();
    ++state.barCounter;
}

// Stable by (tick, lane key in byte order). The few distinct lane names are
// ranked once (events come in runs of one lane, so the last name is tried
// first), and the sort compares integers and moves each event only once.
void sortEvents(std::vector<Event>& events)
{
    struct Key
    {
        int tick;
        std::uint32_t rank;
        std::uint32_t index;
    };
    std::vector<const std::string*> names;
    std::vector<Key> keys;
    keys.reserve(events.size());
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const std::string& lane = events[i].lane;
        if (names.empty() || *names[last] != lane)
        {
            const auto found = std::find_if(names.begin(), names.end(), [&](const std::string* name) { return *name == lane; });
            last = static_cast<std::uint32_t>(found - names.begin());
            if (found == names.end())
                names.push_back(&lane);
        }
        keys.push_back(Key{events[i].tick, last, static_cast<std::uint32_t>(i)});
    }

    std::vector<std::uint32_t> order(names.size());
    for (std::size_t n = 0; n < names.size(); ++n)
        order[n] = static_cast<std::uint32_t>(n);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return *names[a] < *names[b]; });
    std::vector<std::uint32_t> rank(names.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        rank[order[n]] = static_cast<std::uint32_t>(n);
    for (Key& key : keys)
        key.rank = rank[key.rank];

    // The index breaks ties, which keeps equal keys in insertion order.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.index < b.index;
    });
    std::vector<Event> sorted;
    sorted.reserve(events.size());
    for (const Key& key : keys)
        sorted.push_back(std::move(events[key.index]));
    events = std::move(sorted);
}

} // namespace

RenderedSong renderSong(const Song& song, const Style& style, const Controls* given, const Pattern* motifA,
                        const LaneSeeds* laneSeeds, const std::vector<Pattern>* furtherMotifs)
{
    checkLength(song, style.meter.stepsPerQuarter);

    RenderedSong out;
    RenderState state;
    for (std::size_t i = 0; i < song.sections.size(); ++i)
        renderSection(song, style, given, motifA, laneSeeds, furtherMotifs, static_cast<int>(i), state, out);
    if (state.previousFill != "none")
        renderEnding(song, style, given, state, out);

    sortEvents(out.events);
    sortEvents(out.alternatives);
    out.lengthTicks = state.cursor;
    out.name = song.title;
    out.info = Json::object();
    out.info.set("style", Json(style.name));
    out.info.set("seed", Json(static_cast<long long>(song.seed)));
    return out;
}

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
