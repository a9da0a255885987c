#include "generator/Renderer.h"

#include "generator/Characters.h"
#include "generator/Fills.h"
#include "generator/MotifGenerator.h"
#include "generator/Random.h"
#include "generator/SectionPlan.h"
#include "generator/Variations.h"
#include "model/Clip.h"
#include "model/DocumentLimits.h"
#include "model/Json.h"
#include "model/MidiImport.h"
#include "model/TickSort.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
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

// A render takes time and memory in proportion to its steps and notes; both
// are bounded, so that no song can hold the message thread for long.
void requireEventRoom(const RenderedSong& out)
{
    // Checked for every note: the message is only made once there is no room.
    const auto notes = static_cast<std::int64_t>(out.events.size() + out.alternatives.size() + 1);
    if (notes > static_cast<std::int64_t>(limits::maxRenderEvents))
        limits::requireAtMost(LimitKind::renderNotes, "song", "notes", notes,
                              static_cast<std::int64_t>(limits::maxRenderEvents));
}

// Ticks are ints everywhere downstream (events, clips, MIDI files), so a song
// that does not fit is refused before any work is done, as is a song with more
// steps than a render may take. A section whose meter is invalid ends the
// check: the render stops there with the meter's own error.
void checkLength(const Song& song, int stepsPerQuarter)
{
    std::int64_t total = 0;
    std::int64_t steps = 0;
    int lastBarTicks = 0;
    int lastBarSteps = 0;
    for (const Section& section : song.sections)
    {
        limits::requireMeterWithinLimits(section.meter ? "section " + section.name : std::string("song"),
                                         section.meter ? section.meter->numerator : song.numerator,
                                         section.meter ? section.meter->denominator : song.denominator,
                                         song.stepsPerQuarter.value_or(stepsPerQuarter));
        try
        {
            const TimeSignature meter = song.sectionMeter(section, stepsPerQuarter);
            lastBarTicks = meter.ticksPerBar();
            lastBarSteps = meter.stepsPerBar();
        }
        catch (const std::invalid_argument&)
        {
            return;
        }
        total += std::int64_t{section.bars} * lastBarTicks;
        if (total > lastTick || total < std::numeric_limits<int>::min())
            songTooLong();
        steps += std::int64_t{std::max(section.bars, 0)} * lastBarSteps;
        limits::requireAtMost(LimitKind::renderSteps, "song", "steps", steps, limits::maxRenderSteps);
    }
    if (!song.sections.empty() && song.sections.back().fill != "none")
    {
        if (total + lastBarTicks > lastTick)
            songTooLong();
        limits::requireAtMost(LimitKind::renderSteps, "song", "steps", steps + lastBarSteps, limits::maxRenderSteps);
    }
}

// As requireEventRoom for each of `more` notes added one after the other.
void requireRoomFor(const RenderedSong& out, std::size_t more)
{
    const std::size_t size = out.events.size() + out.alternatives.size();
    if (more > 0 && size + more > limits::maxRenderEvents)
        limits::requireAtMost(LimitKind::renderNotes, "song", "notes",
                              static_cast<std::int64_t>(std::max(size + 1, limits::maxRenderEvents + 1)),
                              static_cast<std::int64_t>(limits::maxRenderEvents));
}

// The lane of every event as a number, kept beside the song's two lists while
// they grow, so that sorting compares numbers and never reads a lane's name
// again.
struct LaneKeys
{
    std::vector<std::string> names; // by number, in order of first sight
    // Each number's place among the names in byte order. A name added later
    // moves the places but never the order of two names.
    std::vector<std::uint32_t> ranks;
    std::unordered_map<std::string, std::uint32_t> numbers;
    std::vector<std::uint32_t> events;       // beside out.events
    std::vector<std::uint32_t> alternatives; // beside out.alternatives

    std::uint32_t numberOf(const std::string& lane)
    {
        const auto [at, added] = numbers.try_emplace(lane, static_cast<std::uint32_t>(names.size()));
        if (added)
        {
            std::uint32_t rank = 0;
            for (std::size_t n = 0; n < names.size(); ++n)
            {
                if (names[n] < lane)
                    ++rank;
                else
                    ++ranks[n];
            }
            names.push_back(lane);
            ranks.push_back(rank);
        }
        return at->second;
    }
};

// The lists one bar's emission works in, kept from bar to bar so that a long
// song asks for no memory bar by bar.
struct EmitBuffers
{
    // A hit of the bar, read in place.
    struct PlayedHit
    {
        const std::string* lane;
        std::uint32_t laneKey;
        int step;
        const Hit* hit;
        bool openHat;
        bool closedHat;
    };
    std::vector<PlayedHit> hits;
    std::vector<char> playing;
    std::vector<char> drawn;
    std::vector<char> choked;
    std::vector<std::pair<int, int>> strokes;
    // One stroke of the bar, to be written out in song order.
    struct Stroke
    {
        int tick;
        std::uint32_t rank;  // of the lane's name
        std::uint32_t order; // as made: lane, step, stroke
        std::uint32_t hit;   // into hits
        int velocity;
    };
    std::vector<Stroke> bar;
};

// The lanes of the patterns the song keeps, equal ones held once. A long
// song plays the same lane in many bars, sections and fills, each made apart
// (a variation, a fill, a frozen bar, a section's groove): the song would
// otherwise hold each of them as often as it was made.
class SharedSteps
{
public:
    void share(Pattern& pattern)
    {
        for (Lane& lane : pattern.lanes)
            share(lane.steps);
    }
    void share(std::vector<Pattern>& patterns)
    {
        for (Pattern& pattern : patterns)
            share(pattern);
    }

private:
    void share(LaneSteps& steps)
    {
        const void* const identity = steps.identity();
        if (identity == nullptr)
            return;
        if (2 * (count + 1) > contents.size())
            grow();
        // Most lanes of a bar are its groove's, already held here.
        std::size_t at = slotOf(std::bit_cast<std::uintptr_t>(identity) >> 4, identities.size());
        for (; identities[at] != nullptr; at = (at + 1) & (identities.size() - 1))
            if (identities[at] == identity)
                return;
        const std::size_t hash = steps.hash();
        std::size_t slot = slotOf(hash, contents.size());
        for (; contents[slot].steps.identity() != nullptr; slot = (slot + 1) & (contents.size() - 1))
            if (contents[slot].hash == hash && contents[slot].steps == steps)
            {
                steps = contents[slot].steps;
                return;
            }
        contents[slot] = Held{hash, steps};
        identities[at] = identity;
        ++count;
    }

    // Open addressing in tables of a power of two slots, at most half full.
    static std::size_t slotOf(std::uint64_t key, std::size_t slots)
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
    }

    void grow()
    {
        std::vector<Held> old = std::move(contents);
        const std::size_t slots = std::max<std::size_t>(old.size() * 2, 256);
        contents.assign(slots, Held{});
        identities.assign(slots, nullptr);
        for (Held& held : old)
        {
            const void* const identity = held.steps.identity();
            if (identity == nullptr)
                continue;
            std::size_t at = slotOf(std::bit_cast<std::uintptr_t>(identity) >> 4, slots);
            while (identities[at] != nullptr)
                at = (at + 1) & (slots - 1);
            identities[at] = identity;
            std::size_t slot = slotOf(held.hash, slots);
            while (contents[slot].steps.identity() != nullptr)
                slot = (slot + 1) & (slots - 1);
            contents[slot] = std::move(held);
        }
    }

    struct Held
    {
        std::size_t hash = 0;
        LaneSteps steps; // none in an empty slot
    };
    // The steps held once, by a hash of what they hold, and the identities
    // of those steps. Keeping the steps keeps their identities from being
    // taken by other steps meanwhile.
    std::vector<Held> contents;
    std::vector<const void*> identities;
    std::size_t count = 0;
};

// Everything that carries from one section to the next.
struct RenderState
{
    explicit RenderState(GrooveDraws draws) : draws(std::move(draws)) {}

    GrooveDraws draws;
    EmitBuffers emit;
    LaneKeys laneKeys;
    SharedSteps shared;
    int cursor = 0;     // first tick of the next section
    int barCounter = 0; // song-wide index of the next bar
    std::string previousFill = "none";
    std::map<std::string, int> roleCounts;
    std::set<std::string> endFillKeys;
};

// What the whole song is rendered from; see renderSong.
struct RenderInputs
{
    const Song& song;
    const Style& style;
    const Controls* given;
    const Pattern* motifA;
    const LaneSeeds* laneSeeds;
    const std::vector<Pattern>* furtherMotifs;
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

void emitBar(const BarEmission& bar, EmitBuffers& buffers, LaneKeys& keys, RenderedSong& out)
{
    // The bar's hits in lane order, then step order, without copying them.
    auto& hits = buffers.hits;
    hits.clear();
    for (const Lane& lane : bar.bar.lanes)
    {
        const bool openHat = lane.name == "hat_open";
        const bool closedHat = lane.name == "hat_closed";
        const std::uint32_t laneKey = keys.numberOf(lane.name);
        for (std::size_t step = 0; step < lane.steps.size(); ++step)
            if (const std::optional<Hit>& hit = lane.steps[step])
                hits.push_back(EmitBuffers::PlayedHit{&lane.name, laneKey, static_cast<int>(step), &*hit, openHat,
                                                      closedHat});
    }
    auto& playing = buffers.playing;
    auto& drawn = buffers.drawn;
    auto& choked = buffers.choked;
    playing.assign(hits.size(), 0);
    drawn.assign(hits.size(), 0);
    choked.assign(static_cast<std::size_t>(bar.meter.stepsPerBar()), 0);
    // Swing depends on a step's parity only.
    const int oddStepSwing = swingTicks(bar.meter, 1, bar.swing);
    const int ticksPerStep = bar.bar.meter.ticksPerStep();

    // Every draw is made before any event, as an open hat that plays chokes the
    // closed hat of its step, and the closed hat's lane comes first.
    for (std::size_t j = 0; j < hits.size(); ++j)
    {
        const EmitBuffers::PlayedHit& placed = hits[j];
        const Hit& hit = *placed.hit;
        if (hit.every != 1 && bar.barInSection % hit.every != hit.on - 1)
            continue;
        playing[j] = 1;
        if (hit.chance >= 1.0)
            drawn[j] = 1;
        else
        {
            Pcg32 stream(seedBits(bar.chanceSeed),
                         {"chance", bar.sectionName, bar.barInSection, *placed.lane, placed.step});
            drawn[j] = stream.uniform() < hit.chance ? 1 : 0;
        }
        if (placed.openHat && drawn[j] && hit.isConditional())
            choked[static_cast<std::size_t>(placed.step)] = 1;
    }

    // The strokes as made (lane, step, stroke), then written out by tick and
    // lane name, which keeps the song's lists nearly in order: the sort at
    // the end then hardly moves an event.
    auto& strokes = buffers.bar;
    strokes.clear();
    for (std::size_t j = 0; j < hits.size(); ++j)
    {
        if (!playing[j])
            continue;
        const EmitBuffers::PlayedHit& placed = hits[j];
        if (placed.closedHat && choked[static_cast<std::size_t>(placed.step)])
            continue;
        const int swing = placed.step % 2 != 0 ? oddStepSwing : 0;
        expandHit(ticksPerStep, placed.step, *placed.hit, swing, buffers.strokes);
        for (const auto& [tick, velocity] : buffers.strokes)
        {
            std::int64_t t = std::int64_t{bar.barStart} + tick;
            // A pushed note never starts before its section.
            if (bar.barInSection == 0)
                t = std::max<std::int64_t>(t, bar.sectionStart);
            if (t > lastTick)
            {
                // The notes before it would have run out of room first.
                requireRoomFor(out, strokes.size());
                songTooLong();
            }
            strokes.push_back(EmitBuffers::Stroke{static_cast<int>(t), keys.ranks[placed.laneKey],
                                                  static_cast<std::uint32_t>(strokes.size()),
                                                  static_cast<std::uint32_t>(j), velocity});
        }
    }
    std::sort(strokes.begin(), strokes.end(), [](const EmitBuffers::Stroke& a, const EmitBuffers::Stroke& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });

    for (const EmitBuffers::Stroke& stroke : strokes)
    {
        const std::size_t j = stroke.hit;
        const EmitBuffers::PlayedHit& placed = hits[j];
        const Hit& hit = *placed.hit;
        std::vector<Event>& target = drawn[j] ? out.events : out.alternatives;
        std::vector<std::uint32_t>& targetKeys = drawn[j] ? keys.events : keys.alternatives;
        const std::int64_t drawKey = hit.chance < 1.0 ? hitKey(bar.songBar, *placed.lane, placed.step) : -1;
        std::optional<int> endTick;
        if (bar.fillStart && placed.step >= *bar.fillStart)
            endTick = bar.fillCutoff;
        requireEventRoom(out);
        target.emplace_back(stroke.tick, *placed.lane, stroke.velocity, endTick, bar.sectionIndex, hit.chance, drawKey,
                            true);
        targetKeys.push_back(placed.laneKey);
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


// How far the song's lists had grown before a section, so that a frozen
// section's rendered output can be taken back.
struct OutputMark
{
    std::size_t events = 0;
    std::size_t alternatives = 0;
    std::size_t bars = 0;
    std::size_t fills = 0;
};

OutputMark markOutput(const RenderedSong& out)
{
    return OutputMark{out.events.size(), out.alternatives.size(), out.bars.size(), out.fills.size()};
}

template <typename T>
void cutBack(std::vector<T>& list, std::size_t size)
{
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
}

// Replaces what a frozen section rendered since `rendered` by its stored notes.
void freezeSection(const Section& section, int index, const TimeSignature& meter, double bpm, int start, int end,
                   const OutputMark& rendered, RenderState& state, RenderedSong& out)
{
    cutBack(out.events, rendered.events);
    cutBack(out.alternatives, rendered.alternatives);
    cutBack(state.laneKeys.events, rendered.events);
    cutBack(state.laneKeys.alternatives, rendered.alternatives);
    cutBack(out.bars, rendered.bars);
    cutBack(out.fills, rendered.fills);
    out.sections.pop_back();
    state.barCounter -= section.bars;
    const int firstBar = state.barCounter;
    const std::int64_t length = std::int64_t{section.bars} * meter.ticksPerBar();

    // Room grows by doubling: a song of many frozen sections would otherwise
    // move all its notes again for each section.
    const std::size_t needed = out.events.size() + section.frozen->size();
    if (needed > out.events.capacity())
    {
        out.events.reserve(std::max(needed, 2 * out.events.capacity()));
        state.laneKeys.events.reserve(out.events.capacity());
    }
    for (const FrozenEvent& note : *section.frozen)
    {
        if (note.tick < 0 || note.tick >= length)
            continue;
        // A stored note may come from a hand-written document; a MIDI velocity
        // outside 1..127 would not survive the way to the player.
        requireEventRoom(out);
        out.events.push_back(Event{start + note.tick, note.lane, std::clamp(note.velocity, 1, 127), end, index, 1.0, -1,
                                   true});
        state.laneKeys.events.push_back(state.laneKeys.numberOf(note.lane));
    }

    std::vector<Pattern> patterns = frozenBars(*section.frozen, meter, section.bars);
    state.shared.share(patterns);
    for (int j = 0; j < section.bars; ++j)
    {
        out.bars.push_back(SongBar{state.barCounter, start + j * meter.ticksPerBar(), meter.numerator,
                                   meter.denominator, meter.stepsPerQuarter, bpm, section.name, j,
                                   patterns[static_cast<std::size_t>(j)], "none", std::nullopt});
        ++state.barCounter;
    }

    SectionSpan span{section.name,
                     start,
                     end,
                     firstBar,
                     section.bars,
                     section.energy,
                     meter.numerator,
                     meter.denominator,
                     meter.stepsPerQuarter,
                     bpm,
                     "none",
                     false,
                     patterns.empty() ? Pattern(meter) : patterns.front(),
                     true,
                     {},
                     std::nullopt,
                     {},
                     0};
    out.sections.push_back(std::move(span));
}

// The pattern every bar of a section starts from, and what the section records
// about it.
struct SectionGroove
{
    Pattern pattern;  // after the step edits
    Pattern unedited; // before the step edits
    std::vector<std::string> characters;
    int motifIndex = 0;
};

// The section's motif fitted to it (or a generated groove), then its energy,
// role and repeat variations, characters and step edits, in that order. Counts
// the section's role, so that a later section of the same role knows it is a
// repeat.
SectionGroove buildGroove(const RenderInputs& in, const Section& section, const TimeSignature& meter,
                          const Controls& controls, const LaneSpecs& lanes, double variation, RenderState& state)
{
    const Song& song = in.song;
    const Style& style = in.style;
    const StyleWeights* weights = &style.variations;

    auto [motif, motifIndex] = chooseMotif(section, in.motifA, in.furtherMotifs);
    Pattern groove;
    if (motif != nullptr)
    {
        Section neutralSection = section;
        neutralSection.energy = 0.5;
        const Controls neutral = sectionControls(style, song, neutralSection, in.given);
        groove = state.draws.adapt(*motif, controls, neutral, meter);
    }
    else
    {
        groove = state.draws.draw(controls, meter);
        motifIndex = -1;
    }

    groove = applyEnergy(groove, section.energy, style.energy);

    // Sections of one role share their role variations; a repeat of the role
    // adds its own on top.
    const std::int64_t variationSeed = section.variationSeed.value_or(song.seed);
    const std::string role = section.baseName();
    {
        Pcg32 stream(seedBits(variationSeed), {"role", role});
        groove = applyVariations(std::move(groove), stream, variation * 0.5, lanes, weights, &controls).pattern;
    }
    const int occurrence = state.roleCounts[role]++;
    if (occurrence > 0)
    {
        Pcg32 stream(seedBits(variationSeed), {"occurrence", section.name, occurrence});
        groove = applyVariations(std::move(groove), stream, variation * 0.3, lanes, weights, &controls).pattern;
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
        TransformResult result = applyCharacters(std::move(groove), stream, lanes, styleVariation, excluded, &controls,
                                                 *section.variationSeed, weights);
        groove = std::move(result.pattern);
        characters = std::move(result.names);
    }

    Pattern unedited = groove;
    groove = applyEdits(std::move(groove), section.edits);
    return SectionGroove{std::move(groove), std::move(unedited), std::move(characters), motifIndex};
}

// Whether the section opens with a crash: the first section when it starts
// loud, a later one after a fill or when it is at least middling, unless the
// section says so itself.
bool opensWithCrash(const Section& section, int index, const std::string& previousFill)
{
    if (section.crash != "auto")
        return section.crash == "on";
    return index == 0 ? section.energy >= 0.7 : (previousFill != "none" || section.energy >= 0.5);
}

// What every bar of one section shares.
struct SectionBars
{
    const Section& section;
    const Style& style;
    int index = 0;
    const TimeSignature& meter;
    double bpm = 0.0;
    const LaneSpecs& lanes;
    const Controls& controls; // the section's
    double factor = 1.0;      // intensity factor
    double variation = 0.0;
    double humanize = 0.0;
    double swing = 0.0;
    bool crash = false;
    int start = 0; // first tick of the section
    int end = 0;   // tick after its last bar
    int ticksPerBar = 0;
    int ticksPerStep = 0;
    int fillBars = 0;  // bars of the end fill
    int firstFill = 0; // the end fill's first bar
    std::int64_t variationSeed = 0;
    std::int64_t fillSeed = 0;
    std::int64_t chanceSeed = 0;
};

// What one bar leaves for the bars after it in its section.
struct BarMemory
{
    std::set<std::string> phraseKeys; // phrase fills already played here
    std::vector<Pattern> fillPatterns;
};

// One bar as played, and the fill in it.
struct ComposedBar
{
    Pattern pattern;
    std::optional<FillResult> fill;
};

// The bar's pattern: the groove with the bar's variations and phrase fill, or
// with its part of the end fill, then the crash and the fill edits.
ComposedBar composeBar(const SectionBars& s, const Pattern& groove, int b, BarMemory& memory, RenderState& state)
{
    const Section& section = s.section;
    const StyleWeights* weights = &s.style.variations;
    Pattern bar = groove;
    const bool isFillBar = b >= s.firstFill;
    const int fillBar = b - s.firstFill;
    std::optional<FillResult> fill;

    FillRequest request;
    request.settings = &s.style.fill;
    request.humanize = s.humanize;
    request.intensity = s.factor;
    request.energy = section.energy;

    if (!isFillBar)
    {
        // At most one variation call per bar: bars 3, 7, 11 ... try a strong
        // one first and fall back to the odd-bar draw when it fails.
        Pcg32 stream(seedBits(s.variationSeed), {"bar", section.name, b});
        bool varied = false;
        if (b % 4 == 3 && stream.chance(s.variation * 0.5 + 0.4))
        {
            bar = applyVariations(std::move(bar), stream, s.variation * 0.6, s.lanes, weights, &s.controls).pattern;
            varied = true;
        }
        if (!varied && b % 2 == 1 && stream.chance(s.variation * 0.6))
            bar = applyVariations(std::move(bar), stream, s.variation * 0.35, s.lanes, weights, &s.controls).pattern;

        if (section.fillEvery != 0 && (b + 1) % section.fillEvery == 0)
        {
            Pcg32 fillStream(seedBits(s.fillSeed), {"phrase fill", s.index, section.name, b});
            Pcg32 planStream(seedBits(s.fillSeed), {"phrase plan", s.index, section.name, b});
            request.avoid = &memory.phraseKeys;
            request.planStream = &planStream;
            fill = renderFill(bar, "small", fillStream, request);
            if (fill)
            {
                memory.phraseKeys.insert(fill->key);
                bar = fill->pattern;
            }
        }
    }
    else
    {
        // Every bar of a two-bar fill follows one plan; each bar's notes
        // come from its own stream.
        Pcg32 fillStream = s.fillBars > 1 ? Pcg32(seedBits(s.fillSeed), {"fill", s.index, section.name, fillBar})
                                          : Pcg32(seedBits(s.fillSeed), {"fill", s.index, section.name});
        Pcg32 planStream(seedBits(s.fillSeed), {"fill plan", s.index, section.name});
        request.avoid = &state.endFillKeys;
        request.barIndex = fillBar;
        request.barCount = s.fillBars;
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
        if (s.crash)
            bar = crashDownbeat(bar, s.factor);
    }
    else if (!isFillBar && section.crashEvery != 0 && b % section.crashEvery == 0)
        bar = crashDownbeat(bar, s.factor);

    // The section records its fill bars as the fill made them, before the
    // hand edits.
    if (isFillBar)
    {
        memory.fillPatterns.push_back(bar);
        const std::vector<StepEdit> edits = fillBarEdits(section, fillBar);
        if (!edits.empty())
            bar = applyEdits(std::move(bar), edits);
    }
    return ComposedBar{std::move(bar), std::move(fill)};
}

// Plays bar b of the section from barStart on: its events, its fill span and
// its bar record.
void renderBar(const SectionBars& s, const Pattern& groove, int b, int barStart, BarMemory& memory, RenderState& state,
               RenderedSong& out)
{
    const Section& section = s.section;
    const TimeSignature& meter = s.meter;
    ComposedBar composed = composeBar(s, groove, b, memory, state);
    Pattern& bar = composed.pattern;
    const std::optional<FillResult>& fill = composed.fill;
    const bool isFillBar = b >= s.firstFill;

    // Fill hits are cut off at the end of their bar (a phrase fill) or of
    // the section (the end fill).
    const BarEmission emission{bar,
                               meter,
                               section.name,
                               s.index,
                               b,
                               state.barCounter,
                               barStart,
                               s.start,
                               s.chanceSeed,
                               s.swing,
                               fill ? std::optional<int>(fill->startStep) : std::nullopt,
                               isFillBar ? s.end : barStart + s.ticksPerBar};
    emitBar(emission, state.emit, state.laneKeys, out);

    // The bars of a frozen section are taken back once it is rendered.
    if (!section.frozen)
        state.shared.share(bar);
    if (fill && b == s.firstFill)
        out.fills.push_back(FillSpan{section.name, fill->type, barStart + fill->startStep * s.ticksPerStep, s.end, bar,
                                     fill->startStep});
    out.bars.push_back(SongBar{state.barCounter, barStart, meter.numerator, meter.denominator, meter.stepsPerQuarter,
                               s.bpm, section.name, b, std::move(bar), fill ? fill->type : std::string("none"),
                               fill ? std::optional<int>(fill->startStep) : std::nullopt});
}

void renderSection(const RenderInputs& in, int index, RenderState& state, RenderedSong& out)
{
    const Song& song = in.song;
    const Style& style = in.style;
    const Section& section = song.sections[static_cast<std::size_t>(index)];

    const TimeSignature meter = song.sectionMeter(section, style.meter.stepsPerQuarter);
    const double bpm = sectionBpm(song, section);
    const Controls controls = sectionControls(style, song, section, in.given);
    const std::shared_ptr<const LaneSpecs> fitted = state.draws.lanesFor(meter);
    const LaneSpecs& lanes = *fitted;
    const double factor = intensityFactor(controlValue(controls, "intensity"));
    const double variation = controlValue(controls, "variation");
    const OutputMark mark = markOutput(out);

    SectionGroove groove = buildGroove(in, section, meter, controls, lanes, variation, state);
    const bool crash = opensWithCrash(section, index, state.previousFill);

    const int start = state.cursor;
    const int ticksPerBar = meter.ticksPerBar();
    const int ticksPerStep = meter.ticksPerStep();
    const int end = static_cast<int>(std::int64_t{start} + std::int64_t{section.bars} * ticksPerBar);
    const int fillBars = fillBarCount(section.fill, section.bars);
    const std::int64_t fillSeed = section.fillSeed.value_or(song.seed);
    const std::int64_t chanceSeed = sectionChanceSeed(song, section);
    const double humanize = controlValue(controls, "humanize");
    const double swing = controlValue(controls, "swing");
    const SectionBars bars{.section = section,
                           .style = style,
                           .index = index,
                           .meter = meter,
                           .bpm = bpm,
                           .lanes = lanes,
                           .controls = controls,
                           .factor = factor,
                           .variation = variation,
                           .humanize = humanize,
                           .swing = swing,
                           .crash = crash,
                           .start = start,
                           .end = end,
                           .ticksPerBar = ticksPerBar,
                           .ticksPerStep = ticksPerStep,
                           .fillBars = fillBars,
                           .firstFill = section.bars - fillBars,
                           .variationSeed = section.variationSeed.value_or(song.seed),
                           .fillSeed = fillSeed,
                           .chanceSeed = chanceSeed};

    // The notes a frozen section would play are rendered aside: they are
    // taken back below, so they count against the song's notes only as the
    // work of one section, not on top of the notes before it.
    std::vector<Event> songEvents;
    std::vector<Event> songAlternatives;
    std::vector<std::uint32_t> songEventKeys;
    std::vector<std::uint32_t> songAlternativeKeys;
    if (section.frozen)
    {
        songEvents.swap(out.events);
        songAlternatives.swap(out.alternatives);
        songEventKeys.swap(state.laneKeys.events);
        songAlternativeKeys.swap(state.laneKeys.alternatives);
    }
    BarMemory memory;
    int barStart = start;
    for (int b = 0; b < section.bars; ++b)
    {
        renderBar(bars, groove.pattern, b, barStart, memory, state, out);
        barStart += meter.stepsPerBar() * ticksPerStep;
        ++state.barCounter;
    }
    if (section.frozen)
    {
        out.events.swap(songEvents);
        out.alternatives.swap(songAlternatives);
        state.laneKeys.events.swap(songEventKeys);
        state.laneKeys.alternatives.swap(songAlternativeKeys);
    }

    if (!section.frozen)
    {
        state.shared.share(groove.pattern);
        state.shared.share(groove.unedited);
        state.shared.share(memory.fillPatterns);
    }
    out.sections.push_back(SectionSpan{section.name, start, end, state.barCounter - section.bars, section.bars,
                                       section.energy, meter.numerator, meter.denominator, meter.stepsPerQuarter, bpm,
                                       section.fill, crash, std::move(groove.pattern), false,
                                       std::move(groove.characters), std::move(groove.unedited),
                                       std::move(memory.fillPatterns), groove.motifIndex});
    state.previousFill = section.fill;

    // A frozen section is rendered all the same, so that its draws, its role
    // count and its end fill's key shape the sections after it exactly as
    // before it was frozen; only its own output is replaced.
    if (section.frozen)
        freezeSection(section, index, meter, bpm, start, end, mark, state, out);

    state.cursor = end;
}

// The closing bar after a song that ends with a fill: a crash and a kick on
// its first tick, in the last section's meter and tempo.
void renderEnding(const RenderInputs& in, RenderState& state, RenderedSong& out)
{
    const Song& song = in.song;
    const Style& style = in.style;
    const Controls* given = in.given;
    const Section& last = song.sections.back();
    const TimeSignature meter = song.sectionMeter(last, style.meter.stepsPerQuarter);
    const double factor = intensityFactor(controlValue(sectionControls(style, song, last, given), "intensity"));
    const double bpm = sectionBpm(song, last);
    Pattern ending = crashDownbeat(Pattern(meter), factor);
    state.shared.share(ending);
    const int index = static_cast<int>(out.sections.size());

    for (const PlacedHit& placed : ending.hits())
    {
        requireEventRoom(out);
        out.events.push_back(Event{state.cursor, placed.lane, placed.hit.velocity, std::nullopt, index, 1.0, -1, true});
        state.laneKeys.events.push_back(state.laneKeys.numberOf(placed.lane));
    }

    out.bars.push_back(SongBar{state.barCounter, state.cursor, meter.numerator, meter.denominator,
                               meter.stepsPerQuarter, bpm, "ending", 0, ending, "none", std::nullopt});
    out.sections.push_back(SectionSpan{"ending",
                                       state.cursor,
                                       state.cursor + meter.ticksPerBar(),
                                       state.barCounter,
                                       1,
                                       last.energy,
                                       meter.numerator,
                                       meter.denominator,
                                       meter.stepsPerQuarter,
                                       bpm,
                                       "none",
                                       true,
                                       ending,
                                       false,
                                       {},
                                       std::nullopt,
                                       {},
                                       0});
    state.cursor += meter.ticksPerBar();
    ++state.barCounter;
}

// The room of one of the song's lists of notes. Grown by doubling, a long
// song's list would be moved into new memory again and again and end with up
// to half its room unused. Once a sixteenth of the song and a few hundred of
// its notes are rendered, the list is given room for the next section (its
// frozen notes, or its bars as dense as the densest section so far) and for
// the rest of the song at the density so far, a fifth more. It is given more
// only once that estimate, made again before each section, passes the room
// it has, and then an eighth more than it had at least, so that it is moved
// a few times at most however the estimate errs. The fifth spares a repeated
// render of a long song a cost: a render that moves its list once more
// leaves the heap with more memory free than its largest allocation, which
// the allocator then hands back to the system, and the next render takes it
// again at a page fault a page.
class NoteRoom
{
public:
    // A list that comes with room of its own (the last render's) keeps it
    // while the estimate fits in it, and grows as an estimated one otherwise.
    explicit NoteRoom(const std::vector<Event>& list) : given(list.capacity()), estimated(given >= fewNotes) {}

    // `notes`: what the section adds, when known.
    void keepFor(std::vector<Event>& list, std::vector<std::uint32_t>& keys, int barsRendered, const Section& section,
                 std::optional<std::size_t> notes, std::int64_t barsAfter)
    {
        // A few notes tell little of the rest: until there are more, the
        // list grows as any.
        if (!estimated && list.size() < fewNotes)
            return;
        const double size = static_cast<double>(list.size());
        const double next = notes ? static_cast<double>(*notes) : densest * std::max(section.bars, 0);
        const double rest = size / barsRendered * static_cast<double>(std::max<std::int64_t>(barsAfter, 0));
        const double capacity = static_cast<double>(list.capacity());
        double room = size + next + rest * 1.2;
        if (estimated)
        {
            if (capacity >= size + next + rest)
                return;
            room = std::max(room, capacity * 1.125);
        }
        estimated = true;
        room = std::min(room, static_cast<double>(limits::maxRenderEvents));
        if (capacity >= room)
            return;
        list.reserve(static_cast<std::size_t>(room));
        keys.reserve(list.capacity());
    }

    void rendered(const Section& section, std::size_t notes)
    {
        if (section.bars > 0)
            densest = std::max(densest, static_cast<double>(notes) / section.bars);
    }

    // The whole song written: a list still in the room it came with that the
    // song fills to less than half moves into room for its notes and an
    // eighth more, so that a few more notes in the next render need not move
    // it again. Less than half would do for a song much shorter than the
    // last, but a knob thinning the song step by step would then move its
    // list at every step, taking the room it wants again at the next one
    // afresh.
    void giveBackUnused(std::vector<Event>& list) const
    {
        if (given == 0 || list.capacity() != given || given <= 2 * list.size())
            return;
        std::vector<Event> moved;
        moved.reserve(list.size() + list.size() / 8);
        std::move(list.begin(), list.end(), std::back_inserter(moved));
        list.swap(moved);
    }

private:
    static constexpr std::size_t fewNotes = 256;
    std::size_t given;    // the room the list came with; 0: none
    double densest = 0.0; // notes per bar of the densest section so far
    bool estimated = false;
};

// Stable by (tick, lane key in byte order). laneKeys holds each event's lane
// as a number, ranks each number's place in byte order: the sort compares
// integers and moves each event only once, and events already in place (as
// each bar writes its own in order) are not moved at all.
void sortEvents(std::vector<Event>& events, const std::vector<std::uint32_t>& laneKeys,
                const std::vector<std::uint32_t>& ranks)
{
    struct Key
    {
        int tick;
        std::uint32_t rank;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        keys.push_back(Key{events[i].tick, ranks[laneKeys[i]], static_cast<std::uint32_t>(i)});

    // A stable sort keeps equal keys in insertion order.
    sortByTick(
        keys, [](const Key& key) { return key.tick; }, [](const Key& a, const Key& b) { return a.rank < b.rank; });

    // The events move into their places where they are, one cycle of the
    // order at a time: a long song's events are not written out a second
    // time, and the moves stay near each other, as events hardly ever move
    // out of their bar.
    for (std::size_t start = 0; start < keys.size(); ++start)
    {
        if (keys[start].index == start)
            continue;
        Event held = std::move(events[start]);
        std::size_t at = start;
        while (keys[at].index != start)
        {
            const std::size_t from = keys[at].index;
            events[at] = std::move(events[from]);
            keys[at].index = static_cast<std::uint32_t>(at);
            at = from;
        }
        events[at] = std::move(held);
        keys[at].index = static_cast<std::uint32_t>(at);
    }
}

} // namespace

RenderedSong renderSong(const Song& song, const Style& style, const Controls* given, const Pattern* motifA,
                        const LaneSeeds* laneSeeds, const std::vector<Pattern>* furtherMotifs)
{
    return renderSong(song, style, given, motifA, laneSeeds, furtherMotifs, RenderRoom{});
}

RenderedSong renderSong(const Song& song, const Style& style, const Controls* given, const Pattern* motifA,
                        const LaneSeeds* laneSeeds, const std::vector<Pattern>* furtherMotifs, RenderRoom room)
{
    checkLength(song, style.meter.stepsPerQuarter);

    const RenderInputs in{song, style, given, motifA, laneSeeds, furtherMotifs};
    RenderedSong out;
    out.events = std::move(room.events);
    out.events.clear();
    out.alternatives = std::move(room.alternatives);
    out.alternatives.clear();
    RenderState state(GrooveDraws(style, song.seed, laneSeeds));
    // The bars and sections are known in number before any is rendered: a
    // section each, a bar per bar, and the closing bar of a song that ends
    // with a fill. A bar has a step at least, so a song that renders whole
    // has no more bars than a render has steps.
    std::int64_t songBars = 0;
    std::size_t withFill = 0;
    for (const Section& section : song.sections)
    {
        songBars += std::max(section.bars, 0);
        withFill += section.fill != "none" ? 1 : 0;
    }
    const bool ending = !song.sections.empty() && song.sections.back().fill != "none";
    out.bars.reserve(static_cast<std::size_t>(std::min(songBars, limits::maxRenderSteps)) + (ending ? 1 : 0));
    out.sections.reserve(song.sections.size() + (ending ? 1 : 0));
    out.fills.reserve(withFill);

    NoteRoom eventRoom(out.events);
    NoteRoom alternativeRoom(out.alternatives);
    for (std::size_t i = 0; i < song.sections.size(); ++i)
    {
        const Section& section = song.sections[i];
        // Once a sixteenth of the song is rendered, its density tells how
        // many notes the rest will add.
        if (state.barCounter > 0 && std::int64_t{state.barCounter} * 16 >= songBars)
        {
            const std::int64_t barsAfter = songBars - state.barCounter - std::max(section.bars, 0) + (ending ? 1 : 0);
            eventRoom.keepFor(out.events, state.laneKeys.events, state.barCounter, section,
                              section.frozen ? section.frozen->size() : std::optional<std::size_t>(), barsAfter);
            alternativeRoom.keepFor(out.alternatives, state.laneKeys.alternatives, state.barCounter, section,
                                    section.frozen ? std::size_t{0} : std::optional<std::size_t>(), barsAfter);
        }
        const std::size_t events = out.events.size();
        const std::size_t alternatives = out.alternatives.size();
        renderSection(in, static_cast<int>(i), state, out);
        eventRoom.rendered(section, out.events.size() - events);
        alternativeRoom.rendered(section, out.alternatives.size() - alternatives);
    }
    if (state.previousFill != "none")
        renderEnding(in, state, out);

    sortEvents(out.events, state.laneKeys.events, state.laneKeys.ranks);
    sortEvents(out.alternatives, state.laneKeys.alternatives, state.laneKeys.ranks);
    eventRoom.giveBackUnused(out.events);
    alternativeRoom.giveBackUnused(out.alternatives);
    out.lengthTicks = state.cursor;
    out.name = song.title;
    out.info = Json::object();
    out.info.set("style", Json(style.name));
    out.info.set("seed", Json(static_cast<long long>(song.seed)));
    return out;
}

} // namespace rv
