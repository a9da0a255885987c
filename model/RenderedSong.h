#pragma once

#include "model/Json.h"
#include "model/Pattern.h"
#include "model/Song.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

// One drum note of a render. Ticks count 480 per quarter note from the start
// of the song.
struct Event
{
    Event() = default;
    template <typename Name>
    Event(int tick, Name&& lane, int velocity = 100, std::optional<int> endTick = std::nullopt, int section = 0,
          double chance = 1.0, std::int64_t drawKey = -1, bool drawn = true)
        : lane(std::forward<Name>(lane)), chance(chance), drawKey(drawKey), tick(tick), velocity(velocity),
          endTick(endTick), section(section), drawn(drawn)
    {
    }

    // The wide fields first and the flag last, so that a long song's many
    // notes carry no padding between them.
    std::string lane;
    double chance = 1.0;
    std::int64_t drawKey = -1; // hitKey of the chance draw when chance < 1
    int tick = 0;
    int velocity = 100; // 1..127
    // Latest tick at which the note must end: set on fill notes and frozen
    // notes, so that they never ring into the next bar or section.
    std::optional<int> endTick{};
    int section = 0;   // index of the section record; -1 in clip copies
    bool drawn = true; // false on alternatives merged into a clip

    bool operator==(const Event&) const = default;
};

// One bar of the song, as it plays.
struct SongBar
{
    int bar = 0;
    int tick = 0;
    int numerator = 4;
    int denominator = 4;
    int stepsPerQuarter = 4;
    double bpm = 120.0;
    std::string section; // "ending" for the closing bar
    int barInSection = 0;
    Pattern pattern;
    std::string fill = "none";
    std::optional<int> fillStartStep; // only where a fill plays

    bool operator==(const SongBar&) const = default;
};

// One section of the song, or the closing "ending" bar.
struct SectionSpan
{
    std::string name;
    int startTick = 0; // half-open [startTick, endTick)
    int endTick = 0;
    int firstBar = 0;
    int bars = 0;
    double energy = 0.5;
    int numerator = 4;
    int denominator = 4;
    int stepsPerQuarter = 4;
    double bpm = 120.0;
    std::string fill = "none";
    bool crash = false;
    Pattern pattern; // the groove after step edits
    bool frozen = false;
    std::vector<std::string> characters;
    std::optional<Pattern> unedited; // the groove before step edits
    std::vector<Pattern> fillPatterns;
    int motif = 0; // 0 = A, 1 = B, 2 = C, -1 = generated without a motif

    bool operator==(const SectionSpan&) const = default;
};

// One end fill.
struct FillSpan
{
    std::string section;
    std::string type;
    int startTick = 0;
    int endTick = 0; // the end of its section
    Pattern pattern; // the bar where the fill starts
    int startStep = 0;

    bool operator==(const FillSpan&) const = default;
};

struct SectionMarker
{
    int tick = 0;
    std::string name;

    bool operator==(const SectionMarker&) const = default;
};

struct MeterChange
{
    int tick = 0;
    int numerator = 4;
    int denominator = 4;
    int stepsPerQuarter = 4;

    bool operator==(const MeterChange&) const = default;
};

// One point of a tempo map: the tempo holds from its tick to the next point.
struct TempoPoint
{
    int tick = 0;
    double bpm = 120.0;

    bool operator==(const TempoPoint&) const = default;
};

// The result of rendering a song. `events` and `alternatives` are each ordered
// by tick, then lane key in byte order (stable); bars, sections and fills are in
// song order and do not overlap.
struct RenderedSong
{
    std::vector<Event> events;       // what this render plays
    std::vector<Event> alternatives; // hits whose chance draw failed in this render
    std::vector<SongBar> bars;
    std::vector<SectionSpan> sections;
    std::vector<FillSpan> fills;
    int lengthTicks = 0;
    std::string name = defaultSongTitle;
    Json info = Json::object();

    // The song of one section as if it were a song of its own; every event gets
    // an end tick within the section. index must lie in `sections`.
    RenderedSong sectionSong(int index) const;

    std::vector<SectionMarker> sectionMarkers() const;
    // A change of steps per quarter alone is no meter change.
    std::vector<MeterChange> meterChanges() const;
    std::vector<TempoPoint> tempoChanges() const;

    bool operator==(const RenderedSong&) const = default;
};

// True when the fill ends inside the section's tick range. Sections are told
// apart by their ticks, not their names: a duplicated section keeps its name.
bool fillBelongsTo(const FillSpan& fill, const SectionSpan& section);

// The identity of one chance draw: bar × 2048 + lane index × 128 + step, an
// unknown lane counting as index 13.
std::int64_t hitKey(int bar, const std::string& lane, int step);

} // namespace rv
