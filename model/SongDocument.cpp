/*
 * Reads songs from JSON documents and writes them back. readSong first totals the frozen notes and
 * edits of all sections against the document limits, then reads each section with readSection,
 * which runs its checks in a fixed order before taking the optional members. The writers leave out
 * most members that hold their defaults, and the readers restore those defaults when the members
 * are missing. Frozen note lists can be read through a FrozenNotesPool, which hashes each note
 * array so that equal lists read into different documents come back as one shared FrozenNotes.
 * Integers are narrowed to 32 bits before any range check.
 */
#include "model/SongDocument.h"

#include "model/Controls.h"
#include "model/DocumentLimits.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace rv {

namespace {

// Phrase fills and crashes repeat every 2 to this many bars.
constexpr std::int32_t maxEvery = 16;

// Documents hold 64-bit integers; a 32-bit field keeps the low 32 bits, and
// limits are checked on what is kept.
std::int32_t asInt32(const Json& value)
{
    // For example, a stored 4294967299 (2^32 + 3) is kept as 3, so it passes a check that requires
    // bars of at least 1.
    return static_cast<std::int32_t>(value.asInt());
}

bool isOneOf(const std::vector<std::string>& list, const std::string& text)
{
    // A linear search, which is enough for the short fill and crash lists.
    return std::find(list.begin(), list.end(), text) != list.end();
}

[[noreturn]] void refuseSection(const std::string& name, const std::string& what)
{
    // The message reads "section <name>: <what>", using the name as text.
    throw std::invalid_argument("section " + name + ": " + what);
}

// FNV-1a over the notes' ticks, lanes and velocities.
struct NotesHash
{
    // The 64-bit FNV offset basis; the multiplier in add is the 64-bit FNV prime.
    std::uint64_t value = 14695981039346656037ULL;

    // Takes 64 bits so that a value above 255 can act as a separator that no byte of a lane name
    // can produce.
    void add(std::uint64_t byte) { value = (value ^ byte) * 1099511628211ULL; }
    void add(std::int32_t tick, const std::string& lane, std::int32_t velocity)
    {
        // The four bytes of the tick, lowest first; a negative tick is hashed through its
        // two's-complement bits.
        for (int shift = 0; shift < 32; shift += 8)
            add((static_cast<std::uint32_t>(tick) >> shift) & 0xFF);
        for (const char c : lane)
            add(static_cast<unsigned char>(c));
        // Without this marker, the lane "ab" followed by the velocity bytes could hash the same as
        // the lane "a" followed by other bytes.
        add(0x100); // ends the lane
        for (int shift = 0; shift < 32; shift += 8)
            add((static_cast<std::uint32_t>(velocity) >> shift) & 0xFF);
    }
};

// The note of an event written as [integer, string, integer, ...], the form
// the writer writes; none for any other form (the reader says why).
bool canonicalNote(const Json& event, std::int32_t& tick, const std::string*& lane, std::int32_t& velocity)
{
    // Elements beyond the third are ignored; a double in place of an integer makes the event
    // non-canonical, even when its value is whole.
    if (event.kind() != Json::Kind::Array || event.size() < 3)
        return false;
    const Json& t = event.at(std::size_t{0});
    const Json& l = event.at(std::size_t{1});
    const Json& v = event.at(std::size_t{2});
    if (t.kind() != Json::Kind::Integer || l.kind() != Json::Kind::String || v.kind() != Json::Kind::Integer)
        return false;
    // Narrowed the same way as asInt32, so the values match what readFrozenEvent would store.
    tick = static_cast<std::int32_t>(t.asInt());
    // Points into the event itself, so it stays valid only while the array does.
    lane = &l.asString();
    velocity = static_cast<std::int32_t>(v.asInt());
    return true;
}

std::optional<std::uint64_t> hashOfEvents(const Json::Array& events)
{
    NotesHash hash;
    std::int32_t tick = 0;
    std::int32_t velocity = 0;
    const std::string* lane = nullptr;
    for (const Json& event : events)
    {
        // One event in any other form makes the whole array unhashed, so the pool reads it without
        // looking for a match.
        if (!canonicalNote(event, tick, lane, velocity))
            return std::nullopt;
        hash.add(tick, *lane, velocity);
    }
    return hash.value;
}

// For a canonical array this gives the same value as hashOfEvents, because both narrow the same
// way and keep the lane text unchanged.
std::uint64_t hashOfNotes(const std::vector<FrozenEvent>& notes)
{
    NotesHash hash;
    for (const FrozenEvent& note : notes)
        hash.add(note.tick, note.lane, note.velocity);
    return hash.value;
}

// Whether the array, all in the writer's form, holds exactly these notes.
bool holdsNotes(const Json::Array& events, const std::vector<FrozenEvent>& notes)
{
    // Notes are compared by position, so the same notes in another order do not match.
    if (events.size() != notes.size())
        return false;
    std::int32_t tick = 0;
    std::int32_t velocity = 0;
    const std::string* lane = nullptr;
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (!canonicalNote(events[i], tick, lane, velocity) || tick != notes[i].tick || *lane != notes[i].lane
            || velocity != notes[i].velocity)
            return false;
    return true;
}

FrozenEvent readFrozenEvent(const Json& value)
{
    FrozenEvent event;
    event.tick = asInt32(value.at(std::size_t{0}));
    // jsonToText also accepts a number or another value as the lane name, which then turns into
    // text.
    event.lane = jsonToText(value.at(std::size_t{1}));
    limits::requireLaneNameWithinLimits("frozen note", event.lane);
    event.velocity = asInt32(value.at(std::size_t{2}));
    return event;
}

// The length of the member when it is an array, else 0 (the readers report the
// wrong shape when they come to it).
std::size_t storedCount(const Json& object, const char* key)
{
    // A non-object value, or a member that is missing or not an array, counts 0, so the limit
    // totals can never fail on shape alone.
    const Json* member = object.kind() == Json::Kind::Object ? object.find(key) : nullptr;
    return member != nullptr && member->kind() == Json::Kind::Array ? member->size() : 0;
}

// lane: the event's lane name as a value, shared by the notes of one lane.
Json writeFrozenEvent(const FrozenEvent& event, const Json& lane)
{
    Json::Array fields;
    fields.reserve(3);
    fields.emplace_back(event.tick);
    fields.push_back(lane);
    fields.emplace_back(event.velocity);
    return Json(std::move(fields));
}

std::vector<FrozenEvent> readFrozenNotes(const Json::Array& notes)
{
    std::vector<FrozenEvent> events;
    events.reserve(notes.size());
    for (const Json& event : notes)
        events.push_back(readFrozenEvent(event));
    return events;
}

} // namespace

// A hash only narrows the search: each list stored under the same value is compared note by note
// with holdsNotes before it is reused, so a collision never merges different notes. A list that is
// reused is returned as the pooled FrozenNotes itself, which makes its copies share one list.
FrozenNotes FrozenNotesPool::read(const Json::Array& events)
{
    const auto hash = hashOfEvents(events);
    if (hash)
        for (const FrozenNotes& notes : known[*hash])
            if (holdsNotes(events, *notes))
                return notes;
    FrozenNotes notes(readFrozenNotes(events));
    // An array that was not canonical is stored under the hash of the notes read from it, so a
    // later canonical array with the same notes can still find it.
    known[hash ? *hash : hashOfNotes(*notes)].push_back(notes);
    return notes;
}

StepEdit readEdit(const Json& value)
{
    StepEdit edit;
    if (const Json* levels = value.find("levels"))
        for (const Json& level : levels->asArray())
            edit.levels.push_back(asInt32(level));
    // The lane must be stored as a string, unlike a frozen note's lane, and is held to the lane
    // name limits.
    edit.lane = value.at("lane").asString();
    limits::requireLaneNameWithinLimits("edit", edit.lane);
    edit.step = asInt32(value.at("step"));
    edit.vel = asInt32(value.at("vel"));
    // Missing members take the defaults that writeEdit leaves out: offset 0, repeat 1, chance 1,
    // every 1, on 1. No value is range-checked here.
    edit.offset = value.get("offset", Json(0.0)).asDouble();
    edit.repeat = asInt32(value.get("repeat", Json(1)));
    edit.chance = value.get("chance", Json(1.0)).asDouble();
    edit.every = asInt32(value.get("every", Json(1)));
    edit.on = asInt32(value.get("on", Json(1)));
    return edit;
}

Json writeEdit(const StepEdit& edit)
{
    Json object = Json::object();
    object.set("lane", Json(edit.lane));
    object.set("step", Json(edit.step));
    object.set("vel", Json(edit.vel));
    object.set("offset", Json(edit.offset));
    object.set("repeat", Json(edit.repeat));
    // When chance and every are both 1, the three chance fields are left out and the reader's
    // defaults stand in for them.
    if (edit.chance != 1.0 || edit.every != 1)
    {
        object.set("chance", Json(edit.chance));
        object.set("every", Json(edit.every));
        object.set("on", Json(edit.on));
    }
    // Empty levels are left out, and the reader then leaves the list empty.
    if (!edit.levels.empty())
    {
        Json levels = Json::array();
        for (std::int32_t level : edit.levels)
            levels.push(Json(level));
        object.set("levels", std::move(levels));
    }
    return object;
}

// The checks run in a fixed order, which decides the error a bad document reports.
Section readSection(const Json& value, FrozenNotesPool* pool)
{
    const Json* nameMember = value.find("name");
    // The name is found, not required, so that every later refusal can name the section; a missing
    // name becomes the text of a default Json.
    const std::string name = jsonToText(nameMember ? *nameMember : Json());
    limits::requireNameWithinLimits("section", "name", name);

    Section section;
    const Json* fill = value.find("fill_at_end");
    section.fill = fill != nullptr ? fill->asString() : "none";
    if (!isOneOf(fillTypes, section.fill))
        refuseSection(name, "unknown fill '" + section.fill + "'");

    section.energy = value.get("energy", Json(0.5)).asDouble();
    // The condition is written negated so that NaN fails it too, since every comparison with NaN
    // is false.
    if (!(section.energy >= 0.0 && section.energy <= 1.0))
        refuseSection(name, "energy must be within [0, 1]");

    // The bar count is narrowed before it is checked, so the lower bound and the limit both see
    // the kept 32 bits.
    section.bars = asInt32(value.at("bars"));
    if (section.bars < 1)
        refuseSection(name, "bars must be >= 1");
    limits::requireSectionBars(name, section.bars);

    const Json* crash = value.find("crash");
    section.crash = crash != nullptr ? crash->asString() : "auto";
    if (!isOneOf(crashModes, section.crash))
        refuseSection(name, "unknown crash '" + section.crash + "'");

    // The stored name is taken only once fill, energy, bars and crash have passed.
    section.name = jsonToText(value.at("name"));

    // Only an array with at least one element is read as the meter; any other value is ignored
    // rather than refused.
    if (const Json* meter = value.find("time_signature");
        meter && meter->kind() == Json::Kind::Array && meter->size() >= 1)
    {
        section.meter = readMeterPair(*meter);
        // Passes 0 as the grid, because a section stores no steps per quarter of its own.
        limits::requireMeterWithinLimits("section " + name, section.meter->numerator, section.meter->denominator, 0);
    }
    if (const Json* bpm = value.find("bpm"))
    {
        // The player and the MIDI writer divide by the tempo.
        section.bpm = bpm->asDouble();
        // Negated so that zero, negative values and NaN are all refused.
        if (!(*section.bpm > 0.0))
            refuseSection(name, "bpm must be positive");
    }
    if (const Json* params = value.find("params"))
        section.params = readControls(*params);
    if (const Json* seed = value.find("variation_seed"))
        section.variationSeed = seed->asInt();
    if (const Json* seed = value.find("fill_seed"))
        section.fillSeed = seed->asInt();
    if (const Json* frozen = value.find("frozen"))
    {
        const Json::Array& notes = frozen->at("events").asArray();
        // The count is checked before any note is read, so an oversized array is refused without
        // being parsed.
        limits::requireAtMost(LimitKind::frozenNotes, "section " + name, "frozen notes",
                              static_cast<std::int64_t>(notes.size()),
                              static_cast<std::int64_t>(limits::maxFrozenNotes));
        // Without a pool, each section gets a list of its own, even when another section holds
        // equal notes.
        section.frozen = pool != nullptr ? pool->read(notes) : readFrozenNotes(notes);
    }
    // Edits and fill edits count together against one per-section limit, taken from the array
    // lengths before either is read.
    limits::requireAtMost(LimitKind::edits, "section " + name, "edits",
                          static_cast<std::int64_t>(storedCount(value, "edits") + storedCount(value, "fill_edits")),
                          static_cast<std::int64_t>(limits::maxEdits));
    if (const Json* edits = value.find("edits"))
        for (const Json& edit : edits->asArray())
            section.edits.push_back(readEdit(edit));
    if (const Json* fillEdits = value.find("fill_edits"))
        for (const Json& fillEdit : fillEdits->asArray())
        {
            FillEdit read;
            // A fill edit is one flat object: its bar, defaulting to 0, next to the members of the
            // edit it wraps.
            read.bar = asInt32(fillEdit.get("bar", Json(0)));
            read.edit = readEdit(fillEdit);
            section.fillEdits.push_back(std::move(read));
        }
    if (const Json* seed = value.find("chance_seed"))
        section.chanceSeed = seed->asInt();

    section.fillEvery = readEvery(value, "fill_every", name);
    section.crashEvery = readEvery(value, "crash_every", name);
    section.motif = asInt32(value.get("motif", Json(0)));
    // A color that is not a number is ignored rather than refused.
    if (const Json* color = value.find("color");
        color && (color->kind() == Json::Kind::Integer || color->kind() == Json::Kind::Double))
        section.color = asInt32(*color);
    return section;
}

Json writeSection(const Section& section)
{
    Json object = Json::object();
    object.set("name", Json(section.name));
    object.set("bars", Json(section.bars));
    object.set("energy", Json(section.energy));
    object.set("fill_at_end", Json(section.fill));
    // The fill is always written, while the crash mode is written only when it is not "auto".
    if (section.crash != "auto")
        object.set("crash", Json(section.crash));
    if (section.meter)
        object.set("time_signature", writeMeterPair(section.meter->numerator, section.meter->denominator));
    if (section.bpm)
        object.set("bpm", Json(*section.bpm));
    if (!section.params.empty())
        object.set("params", writeControls(section.params));
    if (section.variationSeed)
        object.set("variation_seed", Json(*section.variationSeed));
    if (section.fillSeed)
        object.set("fill_seed", Json(*section.fillSeed));
    // A frozen section with no notes is still written, with an empty array, so that the reader
    // sets it frozen again.
    if (section.frozen)
    {
        // A section's notes name a few lanes: each name is made once.
        std::vector<Json> laneNames;
        Json::Array events;
        events.reserve(section.frozen->size());
        for (const FrozenEvent& event : *section.frozen)
        {
            // A linear search over the names met so far, which stays short because a section uses
            // few lanes.
            auto lane = std::find_if(laneNames.begin(), laneNames.end(),
                                     [&event](const Json& name) { return name.asString() == event.lane; });
            if (lane == laneNames.end())
                lane = laneNames.insert(laneNames.end(), Json(event.lane));
            events.push_back(writeFrozenEvent(event, *lane));
        }
        Json frozen = Json::object();
        frozen.set("events", Json(std::move(events)));
        object.set("frozen", std::move(frozen));
    }
    if (!section.edits.empty())
    {
        Json edits = Json::array();
        for (const StepEdit& edit : section.edits)
            edits.push(writeEdit(edit));
        object.set("edits", std::move(edits));
    }
    if (!section.fillEdits.empty())
    {
        Json fillEdits = Json::array();
        for (const FillEdit& fillEdit : section.fillEdits)
        {
            Json written = Json::object();
            written.set("bar", Json(fillEdit.bar));
            Json edit = writeEdit(fillEdit.edit);
            // The edit's members are merged next to "bar", giving the flat form that readSection
            // expects.
            for (auto& [key, member] : edit.asObject())
                written.set(key, std::move(member));
            fillEdits.push(std::move(written));
        }
        object.set("fill_edits", std::move(fillEdits));
    }
    if (section.chanceSeed)
        object.set("chance_seed", Json(*section.chanceSeed));
    // 0 means off and is left out; readEvery turns an absent member back into 0.
    if (section.fillEvery != 0)
        object.set("fill_every", Json(section.fillEvery));
    if (section.crashEvery != 0)
        object.set("crash_every", Json(section.crashEvery));
    if (section.motif != 0)
        object.set("motif", Json(section.motif));
    if (section.color)
        object.set("color", Json(*section.color));
    return object;
}

Song readSong(const Json& document, const std::string& defaultTitle, FrozenNotesPool* pool)
{
    Song song;
    const Json::Array& sections = document.at("sections").asArray();
    limits::requireSections(sections.size());
    song.sections.reserve(sections.size());
    // What the sections store together is counted before any is read.
    std::size_t frozen = 0;
    std::size_t edits = 0;
    for (const Json& section : sections)
    {
        const Json* notes = section.kind() == Json::Kind::Object ? section.find("frozen") : nullptr;
        if (notes != nullptr && notes->kind() == Json::Kind::Object)
            frozen += storedCount(*notes, "events");
        edits += storedCount(section, "edits") + storedCount(section, "fill_edits");
    }
    limits::requireFrozenNotes(frozen);
    limits::requireEdits(edits);
    for (const Json& section : sections)
        song.sections.push_back(readSection(section, pool));
    // An empty list passes the limits and the loops above and is refused only here.
    if (song.sections.empty())
        throw std::invalid_argument("a song needs at least one section");

    song.bpm = document.get("bpm", Json(120.0)).asDouble();
    // The player and the MIDI writer divide by the tempo.
    if (!(song.bpm > 0.0))
        throw std::invalid_argument("song: bpm must be positive");
    // Unlike a section's meter, the song's meter is read whatever its shape.
    if (const Json* meter = document.find("time_signature"))
    {
        const MeterPair pair = readMeterPair(*meter);
        song.numerator = pair.numerator;
        song.denominator = pair.denominator;
    }
    // A null value counts as unset, the same as a missing member.
    if (const Json* steps = document.find("steps_per_quarter"); steps && steps->kind() != Json::Kind::Null)
    {
        // Every render of such a song would fail, and the writer leaves a 0
        // out, so it would come back at the default grid after a save.
        song.stepsPerQuarter = asInt32(*steps);
        if (*song.stepsPerQuarter < 1)
            throw std::invalid_argument("song: steps_per_quarter must be positive");
    }
    // Passes 0 as the grid when steps per quarter is unset.
    limits::requireMeterWithinLimits("song", song.numerator, song.denominator, song.stepsPerQuarter.value_or(0));
    // A style that is not a string is ignored.
    if (const Json* style = document.find("style"); style && style->kind() == Json::Kind::String)
        song.style = style->asString();
    song.seed = document.get("seed", Json(0)).asInt();
    if (const Json* seed = document.find("chance_seed"))
        song.chanceSeed = seed->asInt();
    if (const Json* params = document.find("params"))
        song.params = readControls(*params);
    song.title = document.get("title", Json(defaultTitle)).asString();
    limits::requireNameWithinLimits("song", "title", song.title);
    if (song.style)
        limits::requireNameWithinLimits("song", "style", *song.style);
    return song;
}

Json writeSong(const Song& song)
{
    // An unset style becomes the empty string, which the overload below leaves out.
    return writeSong(song, song.style ? *song.style : std::string());
}

Json writeSong(const Song& song, const std::string& style)
{
    Json object = Json::object();
    object.set("title", Json(song.title));
    object.set("bpm", Json(song.bpm));
    object.set("time_signature", writeMeterPair(song.numerator, song.denominator));
    // An unset value and 0 are both left out.
    if (song.stepsPerQuarter && *song.stepsPerQuarter != 0)
        object.set("steps_per_quarter", Json(*song.stepsPerQuarter));
    if (!style.empty())
        object.set("style", Json(style));
    object.set("seed", Json(song.seed));
    if (song.chanceSeed)
        object.set("chance_seed", Json(*song.chanceSeed));
    if (!song.params.empty())
        object.set("params", writeControls(song.params));
    Json sections = Json::array();
    for (const Section& section : song.sections)
        sections.push(writeSection(section));
    object.set("sections", std::move(sections));
    return object;
}

MeterPair readMeterPair(const Json& value)
{
    MeterPair pair;
    pair.numerator = asInt32(value.at(std::size_t{0}));
    pair.denominator = asInt32(value.at(std::size_t{1}));
    return pair;
}

Json writeMeterPair(std::int32_t numerator, std::int32_t denominator)
{
    return Json(Json::Array{Json(numerator), Json(denominator)});
}

std::string jsonToText(const Json& value)
{
    switch (value.kind())
    {
    case Json::Kind::String: return value.asString();
    // Integers are written in decimal and doubles through formatShortest; any other kind is
    // written as its JSON text.
    case Json::Kind::Integer: return std::to_string(value.asInt());
    case Json::Kind::Double: return formatShortest(value.asDouble());
    default: return value.dump(-1);
    }
}

std::int32_t readEvery(const Json& section, const std::string& key, const std::string& name)
{
    const std::int32_t every = asInt32(section.get(key, Json(0)));
    // 0 turns the repeat off, and 1 or anything above 16 is refused. A stored 4294967298 narrows
    // to 2 and is accepted.
    if (every != 0 && (every < 2 || every > maxEvery))
        refuseSection(name, key + " must be 0 or within [2, " + std::to_string(maxEvery) + "]");
    return every;
}

} // namespace rv
