#include "model/Clip.h"

#include "model/NoteMap.h"
#include "model/NoteStream.h"
#include "model/Pattern.h"
#include "model/Rounding.h"
#include "model/TickSort.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <numeric>
#include <span>

namespace rv {

namespace {

// Cycles whose common multiple reaches this many bars loop over the longest
// cycle instead: a preview of 35 bars would never be heard to its end.
constexpr int longestCommonLoop = 25;

std::uint8_t channelNibble(const DrumMapping& mapping)
{
    return static_cast<std::uint8_t>(std::clamp(mapping.channel, 1, 16) - 1);
}

// A hit fires on loop turn t when it plays every bar or t is its turn of the cycle.
bool firesOn(const Hit& hit, int turn)
{
    return hit.every <= 1 || turn % hit.every == hit.on - 1;
}

bool isNoteOff(const ClipEvent& event)
{
    return (event.status & 0xF0) == 0x80;
}

// The order the player relies on: at one tick every note-off comes first, so a
// note that ends where the next one of its pitch starts is released first.
bool playsBefore(const ClipEvent& a, const ClipEvent& b)
{
    if (a.tick != b.tick)
        return a.tick < b.tick;
    if (isNoteOff(a) != isNoteOff(b))
        return isNoteOff(a);
    if (a.status != b.status)
        return a.status < b.status;
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.drawKey != b.drawKey)
        return a.drawKey < b.drawKey;
    // A total order even for a chance that is not a number.
    if (const auto order = std::strong_order(a.chance, b.chance); order != 0)
        return order < 0;
    return a.drawn < b.drawn;
}

// Seconds of a span of ticks at one tempo, multiplied before dividing so that
// whole beats convert exactly.
double spanSeconds(double ticks, double bpm)
{
    return ticks * 60.0 / (bpm * ticksPerQuarter);
}

} // namespace

int Pattern::loopBars() const
{
    int common = 1;
    int longest = 1;
    for (const Lane& lane : lanes)
        for (const auto& step : lane.steps)
        {
            if (!step || step->every <= 1)
                continue;
            // Once the multiple has passed the bound it stays past it; capping
            // it keeps the arithmetic small however many cycles there are.
            if (common < longestCommonLoop)
                common = std::lcm(common, step->every);
            longest = std::max(longest, step->every);
        }
    return common < longestCommonLoop ? common : longest;
}

int swingTicks(const TimeSignature& meter, int step, double swing)
{
    if (meter.stepsPerQuarter % 2 != 0 || step % 2 == 0)
        return 0;
    // Swing runs from 0 to 1; anything else (or no number) is held to that span.
    const double amount = std::isnan(swing) ? 0.0 : std::clamp(swing, 0.0, 1.0);
    return static_cast<int>(roundHalfEven(meter.ticksPerStep() * amount / 3.0));
}

namespace {

// The messages of the notes, from inputs sorted by tick, none negative, in
// the order the player walks them: into a list with room for the two
// messages a note makes at most, written in place, never copied or grown.
std::vector<ClipEvent> clipMessages(std::span<const NoteInput> inputs, const LaneTable& lanes, std::uint8_t channel,
                                    int length)
{
    std::vector<ClipEvent> messages;
    messages.reserve(inputs.size() * 2);
    // The notes start by tick and note, so their note-ons come in the order
    // they play. A note-off is known a few ticks after its note-on: the
    // note-offs still to come wait here in order, and each goes out before
    // the first note-on it plays before.
    std::vector<ClipEvent> waiting;
    std::size_t next = 0;
    const auto sendWaitingBefore = [&](const ClipEvent* on) {
        while (next < waiting.size() && (on == nullptr || playsBefore(waiting[next], *on)))
            messages.push_back(waiting[next++]);
        if (next == waiting.size() || next > 64)
        {
            waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(next));
            next = 0;
        }
    };
    const auto message = [&](const NoteStart& note, int tick, bool on) {
        const NoteInput& input = *note.source;
        // A note-on of velocity 0 would be a note-off: velocities are always 1..127.
        return ClipEvent{tick,
                         static_cast<std::uint8_t>((on ? 0x90 : 0x80) + channel),
                         static_cast<std::uint8_t>(note.note),
                         on ? static_cast<std::uint8_t>(std::clamp(input.velocity, 1, 127)) : std::uint8_t{0},
                         input.drawKey,
                         input.chance,
                         input.drawn};
    };
    streamSortedNotes(
        inputs, lanes,
        [&](const NoteStart& note) {
            if (note.start >= length)
                return;
            const ClipEvent on = message(note, note.start, true);
            sendWaitingBefore(&on);
            messages.push_back(on);
        },
        [&](const NoteStart& note, int noteLength) {
            if (note.start >= length)
                return;
            const int end = static_cast<int>(std::min<std::int64_t>(std::int64_t{note.start} + noteLength, length));
            const ClipEvent off = message(note, end, false);
            waiting.insert(std::upper_bound(waiting.begin() + static_cast<std::ptrdiff_t>(next), waiting.end(), off,
                                            playsBefore),
                           off);
        });
    sendWaitingBefore(nullptr);
    return messages;
}

std::vector<ClipEvent> clipEventsOf(std::vector<NoteInput> inputs, const LaneTable& lanes, bool inTickOrder,
                                    const DrumMapping& mapping, int length)
{
    notestream::orderByTick(inputs, lanes, inTickOrder);
    std::vector<ClipEvent> messages = clipMessages(inputs, lanes, channelNibble(mapping), length);
    // Notes merged at one tick or cut off by the end can leave much room
    // unused; it is given back once the inputs are gone, when the copy needs
    // less than they held.
    std::vector<NoteInput>().swap(inputs);
    if (messages.size() < messages.capacity() / 4 * 3)
        messages.shrink_to_fit();
    return messages;
}

// The events of the range, shifted to its start.
std::vector<NoteInput> rangeInputs(const std::vector<Event>& events, LaneTable& lanes, int from, int to)
{
    std::vector<NoteInput> inputs;
    inputs.reserve(events.size());
    for (const Event& event : events)
        if (event.tick >= from && event.tick < to)
            inputs.push_back(noteInput(event, lanes, from, event.drawn));
    return inputs;
}

// The events and alternatives of the range, alternatives not drawn, sorted
// stably by tick and then lane key in byte order, events before alternatives
// where both are equal. A rendered song keeps both lists in that order, so
// they are merged in the one pass that reads them; the order is checked on
// the way, and lists in any other order are sorted afterwards.
std::vector<NoteInput> mergedInputs(const RenderedSong& song, LaneTable& lanes, int from, int to)
{
    const auto before = [&](const NoteInput& a, const NoteInput& b) {
        return a.tick != b.tick ? a.tick < b.tick : lanes.rank(a.lane) < lanes.rank(b.lane);
    };
    struct Source
    {
        const std::vector<Event>& events;
        bool drawn;
        std::size_t at = 0;
        NoteInput next{};
        bool has = false;
    };
    Source played{song.events, true};
    Source alternatives{song.alternatives, false};
    bool inOrder = true;
    const auto advance = [&](Source& source) {
        const bool had = source.has;
        const NoteInput previous = source.next;
        source.has = false;
        while (source.at < source.events.size())
        {
            const Event& event = source.events[source.at++];
            if (event.tick >= from && event.tick < to)
            {
                source.next = noteInput(event, lanes, from, event.drawn && source.drawn);
                source.has = true;
                inOrder = inOrder && !(had && before(source.next, previous));
                return;
            }
        }
    };

    std::vector<NoteInput> inputs;
    inputs.reserve(song.events.size() + song.alternatives.size());
    advance(played);
    advance(alternatives);
    while (played.has || alternatives.has)
    {
        Source& taken = played.has && (!alternatives.has || !before(alternatives.next, played.next)) ? played
                                                                                                     : alternatives;
        inputs.push_back(taken.next);
        advance(taken);
    }
    if (!inOrder)
    {
        // A stable sort of the events followed by the alternatives.
        inputs = rangeInputs(song.events, lanes, from, to);
        for (const Event& alternative : song.alternatives)
            if (alternative.tick >= from && alternative.tick < to)
                inputs.push_back(noteInput(alternative, lanes, from, false));
        sortByTick(
            inputs, [](const NoteInput& input) { return input.tick; },
            [&](const NoteInput& a, const NoteInput& b) { return lanes.rank(a.lane) < lanes.rank(b.lane); });
    }
    return inputs;
}

} // namespace

std::vector<ClipEvent> buildClipEvents(const std::vector<Event>& events, const DrumMapping& mapping, int length)
{
    LaneTable lanes(mapping);
    std::vector<NoteInput> inputs = noteInputs(events, lanes);
    return clipEventsOf(std::move(inputs), lanes, false, mapping, length);
}

Clip buildPatternClip(const Pattern& pattern, const DrumMapping& mapping, double bpm, double swing)
{
    const int turns = pattern.loopBars();
    const int barTicks = pattern.meter.ticksPerBar();
    const int loopTicks = barTicks * turns;

    std::vector<Event> events;
    bool chancy = false;
    const std::vector<PlacedHit> hits = pattern.hits();
    for (int turn = 0; turn < turns; ++turn)
    {
        // A cycling open hat silences the closed hat of its step on the turns
        // it plays; non-cycling open hats were already cleared by the generator.
        std::vector<int> choked;
        for (const PlacedHit& placed : hits)
            if (placed.lane == "hat_open" && placed.hit.chance >= 1.0 && placed.hit.every > 1
                && firesOn(placed.hit, turn))
                choked.push_back(placed.step);

        for (const PlacedHit& placed : hits)
        {
            if (!firesOn(placed.hit, turn))
                continue;
            const bool drawsChance = placed.hit.chance < 1.0;
            chancy = chancy || drawsChance;
            if (placed.lane == "hat_closed" && std::find(choked.begin(), choked.end(), placed.step) != choked.end())
                continue;
            const std::int64_t key = drawsChance ? hitKey(turn, placed.lane, placed.step) : -1;
            const int swingDelay = swingTicks(pattern.meter, placed.step, swing);
            for (const auto& [strokeTick, velocity] : expandHit(pattern, placed.step, placed.hit, swingDelay))
            {
                // Strokes pushed before the loop's start or past its end wrap around.
                const std::int64_t raw = std::int64_t{turn} * barTicks + strokeTick;
                const auto tick = static_cast<int>(((raw % loopTicks) + loopTicks) % loopTicks);
                Event event;
                event.tick = tick;
                event.lane = placed.lane;
                event.velocity = velocity;
                event.endTick = loopTicks;
                event.section = -1;
                event.chance = placed.hit.chance;
                event.drawKey = key;
                event.drawn = true;
                events.push_back(std::move(event));
            }
        }
    }

    Clip clip;
    clip.events = buildClipEvents(events, mapping, loopTicks);
    clip.lengthTicks = loopTicks;
    clip.tempo = {{0, bpm}};
    clip.loop = true;
    clip.channel = channelNibble(mapping);
    clip.liveDraw = chancy;
    return clip;
}

Clip buildSongClip(const RenderedSong& song, const DrumMapping& mapping, int from, int to, bool loop, bool liveDraw,
                   bool fixedDraw)
{
    // A range given backwards is an empty clip, never a negative length.
    to = std::max(to, from);

    const bool withAlternatives = liveDraw || fixedDraw;
    LaneTable lanes(mapping);
    std::vector<NoteInput> kept = withAlternatives ? mergedInputs(song, lanes, from, to)
                                                   : rangeInputs(song.events, lanes, from, to);

    std::vector<TempoPoint> points = song.tempoChanges();
    if (points.empty())
        points.push_back({0, 120.0});
    double bpmAtFrom = points.front().bpm;
    for (const TempoPoint& point : points)
        if (point.tick <= from)
            bpmAtFrom = point.bpm;

    Clip clip;
    clip.tempo.push_back({0, bpmAtFrom});
    for (const TempoPoint& point : points)
        if (point.tick > from && point.tick < to)
            clip.tempo.push_back({point.tick - from, point.bpm});

    // Sorted, every tick at or after the range's start: in tick order when
    // merged with the alternatives, else as the song gives them.
    clip.events = clipEventsOf(std::move(kept), lanes, withAlternatives, mapping, to - from);
    clip.lengthTicks = to - from;
    clip.loop = loop;
    clip.channel = channelNibble(mapping);
    clip.startTick = from;
    clip.liveDraw = liveDraw;
    clip.fixedDraw = fixedDraw && !liveDraw;
    return clip;
}

double Clip::ticksToSeconds(double ticks) const noexcept
{
    double bpm = tempo.empty() ? 120.0 : tempo.front().bpm;
    double start = 0.0;
    double seconds = 0.0;
    for (std::size_t i = 1; i < tempo.size() && tempo[i].tick < ticks; ++i)
    {
        seconds += spanSeconds(tempo[i].tick - start, bpm);
        start = tempo[i].tick;
        bpm = tempo[i].bpm;
    }
    return seconds + spanSeconds(ticks - start, bpm);
}

double Clip::secondsToTicks(double seconds) const noexcept
{
    double bpm = tempo.empty() ? 120.0 : tempo.front().bpm;
    double start = 0.0;
    double elapsed = 0.0;
    for (std::size_t i = 1; i < tempo.size(); ++i)
    {
        const double atPoint = spanSeconds(tempo[i].tick - start, bpm) + elapsed;
        if (atPoint > seconds)
            break;
        elapsed = atPoint;
        start = tempo[i].tick;
        bpm = tempo[i].bpm;
    }
    return start + (seconds - elapsed) * bpm * ticksPerQuarter / 60.0;
}

std::optional<std::pair<int, int>> fillPlayRange(const RenderedSong& song, int sectionIndex)
{
    const SectionSpan& section = song.sections.at(static_cast<std::size_t>(sectionIndex));
    // By ticks, not by name: a duplicated section keeps its name, and its fill
    // must not play the original's ticks.
    const auto fill = std::find_if(song.fills.begin(), song.fills.end(),
                                   [&](const FillSpan& candidate) { return fillBelongsTo(candidate, section); });
    if (fill == song.fills.end())
        return std::nullopt;

    // The last bar starting at or before a tick, or none.
    auto barAt = [&](int tick) -> const SongBar* {
        const SongBar* found = nullptr;
        for (const SongBar& bar : song.bars)
            if (bar.tick <= tick)
                found = &bar;
        return found;
    };

    int start = section.startTick;
    if (!song.bars.empty())
    {
        const SongBar* fillBar = barAt(fill->startTick);
        const std::size_t index = fillBar ? static_cast<std::size_t>(fillBar - song.bars.data()) : 0;
        start = song.bars[index > 0 ? index - 1 : 0].tick;
    }

    int halfBar = 0;
    if (const SongBar* endBar = barAt(section.endTick))
        halfBar = TimeSignature(endBar->numerator, endBar->denominator, endBar->stepsPerQuarter).ticksPerBar() / 2;

    const int end = static_cast<int>(std::min<std::int64_t>(std::int64_t{section.endTick} + halfBar, song.lengthTicks));
    return std::make_pair(start, end);
}

} // namespace rv
