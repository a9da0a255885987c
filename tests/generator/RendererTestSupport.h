#pragma once

#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace rv::test {

// Kick on 1 and 3, snare on 2 and 4, nothing drawn at random, and an energy
// that moves no control: a section plays its motif as given, so what a test
// sees is what the renderer did.
inline Style plainStyle()
{
    return parseStyle(parseJson(R"({"name": "plain", "time_signature": [4, 4], "steps_per_bar": 16,
        "lanes": {
          "kick": {"prob": [1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0], "vel": [100, 0], "jitter": 0},
          "snare": {"prob": [0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0], "vel": [100, 0], "jitter": 0}},
        "energy": {"density_swing": 0, "intensity_swing": 0}})"));
}

// One cell of a grid edit: the lane, the step, its velocity (0 clears it) and
// its chance and every/on condition.
inline StepEdit cellEdit(const std::string& lane, int step, int velocity, double chance = 1.0, int every = 1, int on = 1)
{
    StepEdit edit;
    edit.lane = lane;
    edit.step = step;
    edit.vel = velocity;
    edit.chance = chance;
    edit.every = every;
    edit.on = on;
    return edit;
}

inline const Library& builtinLibrary()
{
    static const Library library = [] {
        Library store;
        addBuiltinDocuments(store);
        return store;
    }();
    return library;
}

inline std::vector<std::string> builtinStyleNames()
{
    std::vector<std::string> names;
    for (const BuiltinDocument& document : builtinDocuments())
        if (std::string(document.category) == "styles")
            names.emplace_back(document.name);
    return names;
}

struct Cell
{
    std::string lane;
    int step = 0;
    Hit hit;
};

// A 4/4 bar at 4 steps per quarter with the given cells.
inline Pattern motif(const std::vector<Cell>& cells, const TimeSignature& meter = TimeSignature())
{
    Pattern pattern(meter);
    for (const Cell& cell : cells)
        pattern = pattern.withHit(cell.lane, cell.step, cell.hit);
    return pattern;
}

inline Section section(const std::string& name, int bars, double energy = 0.5, const std::string& fill = "none",
                       const std::string& crash = "off")
{
    Section s;
    s.name = name;
    s.bars = bars;
    s.energy = energy;
    s.fill = fill;
    s.crash = crash;
    return s;
}

// A song whose variation control is 0, so no variation touches a groove.
inline Song plainSong(std::vector<Section> sections, std::int64_t seed = 7)
{
    Song song;
    song.sections = std::move(sections);
    song.seed = seed;
    song.params = {{"variation", 0.0}};
    return song;
}

inline RenderedSong render(const Song& song, const Style& style, const Pattern* motifA,
                           const std::vector<Pattern>* further = nullptr)
{
    return renderSong(song, style, nullptr, motifA, nullptr, further);
}

// Events of one lane of one section, in order.
inline std::vector<Event> laneEvents(const std::vector<Event>& events, const std::string& lane, int section)
{
    std::vector<Event> found;
    for (const Event& event : events)
        if (event.lane == lane && event.section == section)
            found.push_back(event);
    return found;
}

inline std::vector<int> ticksOf(const std::vector<Event>& events)
{
    std::vector<int> ticks;
    for (const Event& event : events)
        ticks.push_back(event.tick);
    return ticks;
}

// FNV-1a 64 over every field of every event, with doubles by their bits.
inline std::uint64_t eventsHash(const RenderedSong& song)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](std::uint64_t value) {
        for (int i = 0; i < 8; ++i)
        {
            hash ^= (value >> (8 * i)) & 0xffU;
            hash *= 0x100000001b3ULL;
        }
    };
    for (const std::vector<Event>* list : {&song.events, &song.alternatives})
    {
        mix(list->size());
        for (const Event& event : *list)
        {
            mix(static_cast<std::uint64_t>(event.tick));
            for (char c : event.lane)
                mix(static_cast<unsigned char>(c));
            mix(static_cast<std::uint64_t>(event.velocity));
            mix(static_cast<std::uint64_t>(event.endTick.value_or(-1)));
            mix(static_cast<std::uint64_t>(event.section));
            mix(std::bit_cast<std::uint64_t>(event.chance));
            mix(static_cast<std::uint64_t>(event.drawKey));
        }
    }
    mix(static_cast<std::uint64_t>(song.lengthTicks));
    return hash;
}

} // namespace rv::test
