/*
 * Cuts a rendered song into a stand-alone song for one of its sections, with ticks and bars
 * counted from that section's start. It also derives section markers, meter changes and tempo
 * changes from the sections and bars, and packs a bar, lane and step into one hit key.
 */
#include "model/RenderedSong.h"

#include <algorithm>

namespace rv {

namespace {

// An event moved into a section of length `length` starting at `start`: every
// note of a section song ends inside the section.
Event shiftedIntoSection(const Event& event, int start, int length)
{
    Event shifted = event;
    // Ticks become relative to the section and are clamped into it. With a section starting at 960
    // and 1920 ticks long, an event from 900 to 3000 becomes 0 to 1920. An event with no end is
    // held to the section's end.
    shifted.tick = std::max(event.tick - start, 0);
    shifted.endTick = event.endTick ? std::min(*event.endTick - start, length) : length;
    shifted.section = 0;
    shifted.drawn = true;
    return shifted;
}

} // namespace

bool fillBelongsTo(const FillSpan& fill, const SectionSpan& section)
{
    // A fill belongs to the section its end falls in, with the start excluded and the end
    // included. A fill ending exactly at 960 belongs to the section ending there, not to the one
    // starting there.
    return fill.endTick > section.startTick && fill.endTick <= section.endTick;
}

RenderedSong RenderedSong::sectionSong(int index) const
{
    const SectionSpan& span = sections.at(static_cast<std::size_t>(index));
    const int start = span.startTick;
    const int length = span.endTick - span.startTick;

    RenderedSong song;
    for (const Event& event : events)
        if (event.section == index)
            song.events.push_back(shiftedIntoSection(event, start, length));
    for (const Event& event : alternatives)
        if (event.section == index)
            song.alternatives.push_back(shiftedIntoSection(event, start, length));

    for (const SongBar& bar : bars)
    {
        // Bars must match the section name and also fall in the tick range, so a section name that
        // occurs more than once picks only the bars of this span.
        if (bar.section != span.name || bar.tick < start || bar.tick >= span.endTick)
            continue;
        SongBar copy = bar;
        copy.tick -= start;
        copy.bar -= span.firstBar;
        song.bars.push_back(std::move(copy));
    }

    for (const FillSpan& fill : fills)
    {
        if (!fillBelongsTo(fill, span))
            continue;
        FillSpan copy = fill;
        // A fill that starts in the previous section is cut to start at 0 in the new song.
        copy.startTick = std::max(fill.startTick - start, 0);
        copy.endTick = fill.endTick - start;
        song.fills.push_back(std::move(copy));
    }

    SectionSpan only = span;
    only.startTick = 0;
    only.endTick = length;
    only.firstBar = 0;
    song.sections.push_back(std::move(only));

    song.lengthTicks = length;
    song.name = name + " - " + span.name;
    song.info = info.kind() == Json::Kind::Object ? info : Json::object();
    song.info.set("section", Json(span.name));
    // first_bar is stored one-based.
    song.info.set("first_bar", Json(span.firstBar + 1));
    return song;
}

std::vector<SectionMarker> RenderedSong::sectionMarkers() const
{
    std::vector<SectionMarker> markers;
    markers.reserve(sections.size());
    for (const SectionSpan& span : sections)
        markers.push_back({span.startTick, span.name});
    return markers;
}

std::vector<MeterChange> RenderedSong::meterChanges() const
{
    std::vector<MeterChange> changes;
    for (const SongBar& bar : bars)
    {
        // A new entry is made only when the numerator or the denominator changes; a change of
        // steps per quarter alone is not recorded.
        if (!changes.empty() && changes.back().numerator == bar.numerator
            && changes.back().denominator == bar.denominator)
            continue;
        changes.push_back({bar.tick, bar.numerator, bar.denominator, bar.stepsPerQuarter});
    }
    return changes;
}

std::vector<TempoPoint> RenderedSong::tempoChanges() const
{
    std::vector<TempoPoint> points;
    for (const SongBar& bar : bars)
    {
        if (!points.empty() && points.back().bpm == bar.bpm)
            continue;
        points.push_back({bar.tick, bar.bpm});
    }
    return points;
}

std::int64_t hitKey(int bar, const std::string& lane, int step)
{
    // Packs bar, lane index and step into one number: bar 2, lane 3, step 5 gives (2*16+3)*128+5 =
    // 4485. Keys stay distinct only while lane indices stay below 16 and steps below 128.
    return (static_cast<std::int64_t>(bar) * 16 + laneIndex(lane)) * 128 + step;
}

} // namespace rv
