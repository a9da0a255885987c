#pragma once

// Small rendered songs and the General MIDI map, built in code for the tests of
// the rendered song, clips and MIDI files.

#include "model/NoteMap.h"
#include "model/RenderedSong.h"
#include "model/TimeSignature.h"

#include <string>
#include <vector>

namespace rv::test {

inline DrumMapping gmMapping()
{
    DrumMapping map;
    map.name = "gm";
    map.notes = {{"kick", 36},      {"snare", 38},    {"rim", 37},     {"clap", 39},    {"hat_closed", 42},
                 {"hat_pedal", 44}, {"hat_open", 46}, {"tom_low", 45}, {"tom_mid", 47}, {"tom_high", 50},
                 {"crash", 49},     {"ride", 51},     {"perc", 54}};
    return map;
}

struct SectionSpec
{
    std::string name;
    int bars = 1;
    int numerator = 4;
    int denominator = 4;
    int stepsPerQuarter = 4;
    double bpm = 120.0;
};

// A song whose sections follow one another, with one bar record per bar and
// no events; the last section may be named "ending" like the closing bar.
inline RenderedSong songOf(const std::vector<SectionSpec>& specs, const std::string& name = "song")
{
    RenderedSong song;
    song.name = name;
    int tick = 0;
    int bar = 0;
    for (const SectionSpec& spec : specs)
    {
        const int barTicks = TimeSignature(spec.numerator, spec.denominator, spec.stepsPerQuarter).ticksPerBar();
        SectionSpan span;
        span.name = spec.name;
        span.startTick = tick;
        span.firstBar = bar;
        span.bars = spec.bars;
        span.numerator = spec.numerator;
        span.denominator = spec.denominator;
        span.stepsPerQuarter = spec.stepsPerQuarter;
        span.bpm = spec.bpm;
        for (int i = 0; i < spec.bars; ++i)
        {
            SongBar record;
            record.bar = bar++;
            record.tick = tick;
            record.numerator = spec.numerator;
            record.denominator = spec.denominator;
            record.stepsPerQuarter = spec.stepsPerQuarter;
            record.bpm = spec.bpm;
            record.section = spec.name;
            record.barInSection = i;
            song.bars.push_back(record);
            tick += barTicks;
        }
        span.endTick = tick;
        song.sections.push_back(span);
    }
    song.lengthTicks = tick;
    return song;
}

inline Event eventAt(int tick, const std::string& lane, int velocity, int section = 0)
{
    Event event;
    event.tick = tick;
    event.lane = lane;
    event.velocity = velocity;
    event.section = section;
    return event;
}

// An end fill of a section, starting at a bar and step of 16 steps per bar.
inline FillSpan fillOf(const RenderedSong& song, int sectionIndex, int bar, int step, const std::string& type = "small")
{
    const SectionSpan& span = song.sections.at(static_cast<std::size_t>(sectionIndex));
    FillSpan fill;
    fill.section = span.name;
    fill.type = type;
    fill.startTick = song.bars.at(static_cast<std::size_t>(bar)).tick + step * 120;
    fill.endTick = span.endTick;
    fill.startStep = step;
    return fill;
}

} // namespace rv::test
