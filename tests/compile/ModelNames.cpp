// Built, never run, and linked against the model's library alone: every name
// of the model that the generator, the session and the interface rely on,
// with its type. A rename or a changed type breaks the compile here, and a
// definition that is gone (a clean-up of functions that seem unused) breaks
// the link, each with the name in the message.
#include "NameChecks.h"

#include "model/Clip.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/MidiImport.h"
#include "model/MidiWriter.h"
#include "model/NoteMap.h"
#include "model/Pattern.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "model/RenderedSong.h"
#include "model/Rounding.h"
#include "model/Song.h"
#include "model/SongDocument.h"
#include "model/TimeSignature.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace rv;
using namespace rv::names;
using std::optional;
using std::string;
using std::vector;
using Strings = vector<string>;
using Bytes = vector<std::uint8_t>;

// JSON values: the seven kinds in their order, construction, accessors,
// object and array operations, reading and writing.
static_assert(static_cast<int>(Json::Kind::Null) == 0 && static_cast<int>(Json::Kind::Boolean) == 1
              && static_cast<int>(Json::Kind::Integer) == 2 && static_cast<int>(Json::Kind::Double) == 3
              && static_cast<int>(Json::Kind::String) == 4 && static_cast<int>(Json::Kind::Array) == 5
              && static_cast<int>(Json::Kind::Object) == 6);
// JsonError derives from std::runtime_error, so a handler for runtime_error or std::exception also
// catches a JSON error, and it can be made from a std::string message.
static_assert(std::derived_from<JsonError, std::runtime_error>);
static_assert(std::is_constructible_v<JsonError, string>);
// Json::Array is a vector of Json declared inside Json itself; std::vector has allowed an element
// type that is still incomplete at that point since C++17.
static_assert(is<vector<Json>, Json::Array>);
// A Json can be default-constructed without throwing and copied, so it can sit as a member or a
// container element that is filled in later.
static_assert(std::is_nothrow_default_constructible_v<Json> && std::copyable<Json>);
static_assert(is<JsonKey, decltype(Json::Member::first)>);
static_assert(is<Json, decltype(Json::Member::second)>);
// Iterating a non-const object gives mutable Member references, so a loop can change member values
// in place; both checks hold whatever container backs Json::Object.
static_assert(is<Json::Member&, decltype(*a<Json::Object>().begin())>);
static_assert(is<std::size_t, decltype(a<const Json::Object>().size())>);

void keepJson()
{
    keepConstructor<Json, bool>();
    // The int constructor is what lets Json(3) compile: with only int64_t, double and bool, an int
    // argument reaches each by a conversion of equal rank and the call is ambiguous.
    keepConstructor<Json, int>();
    keepConstructor<Json, std::int64_t>();
    keepConstructor<Json, double>();
    // A string literal converts to bool by a standard conversion but to std::string only by a
    // user-defined one, so without a const char* constructor Json("x") would build a Boolean.
    keepConstructor<Json, const char*>();
    keepConstructor<Json, const string&>();
    keepConstructor<Json, string&&>();
    // The array and object-list constructors take rvalue references, so a named list must be moved
    // or copied explicitly at the call.
    keepConstructor<Json, Json::Array&&>();
    keepConstructor<Json, std::vector<std::pair<string, Json>>&&>();
    // array and object are static members, whose addresses are plain function pointers, which is
    // why they fit Json() rather than a member signature.
    function<Json()>(&Json::array);
    function<Json()>(&Json::object);
    method<Json::Kind() const>(&Json::kind);
    method<bool() const>(&Json::asBool);
    method<std::int64_t() const>(&Json::asInt);
    method<double() const>(&Json::asDouble);
    method<const string&() const>(&Json::asString);
    method<const Json::Array&() const>(&Json::asArray);
    // asArray and asObject each come as const and non-const overloads; the spelled signature is
    // what picks one, so both are checked on their own.
    method<Json::Array&()>(&Json::asArray);
    method<const Json::Object&() const>(&Json::asObject);
    method<Json::Object&()>(&Json::asObject);
    // find returns a pointer and at a reference, so only find's result can stand for a member that
    // is missing.
    method<const Json*(std::string_view) const>(&Json::find);
    method<Json*(std::string_view)>(&Json::find);
    method<bool(std::string_view) const>(&Json::has);
    // at is overloaded on a string_view key and on a size_t index, each const and non-const; these
    // four lines pick them one by one.
    method<const Json&(std::string_view) const>(&Json::at);
    method<Json&(std::string_view)>(&Json::at);
    method<Json(std::string_view, Json) const>(&Json::get);
    // operator[] takes a const std::string& where find, has, at and erase take std::string_view,
    // and a string_view does not convert to a string implicitly, so a string_view key has to be
    // turned into a string before it can be used here.
    method<Json&(const string&)>(&Json::operator[]);
    method<void(const string&, Json)>(&Json::set);
    method<void(std::string_view)>(&Json::erase);
    method<const Json&(std::size_t) const>(&Json::at);
    method<Json&(std::size_t)>(&Json::at);
    method<void(Json)>(&Json::push);
    method<std::size_t() const>(&Json::size);
    // Equality goes through a lambda, which compiles whether operator== is a member, a free
    // function or defaulted, and checks that two const Jsons compare.
    function<bool(const Json&, const Json&)>([](const Json& x, const Json& y) { return x == y; });
    method<string(int) const>(&Json::dump);
    function<Json(std::string_view)>(&parseJson);
    // parseJson takes a std::string_view, so a literal, a std::string or part of a larger buffer
    // can be passed as it is.
    function<string(double)>(&formatShortest);
}

// The document store.
void keepLibrary()
{
    // add takes its last argument by value, so a caller can move a large document text in.
    method<void(const string&, const string&, string)>(&Library::add);
    // find returns an optional string, so an absent entry has a value distinct from any text.
    method<optional<string>(const string&, const string&) const>(&Library::find);
    method<Strings(const string&) const>(&Library::list);
    method<void(const std::filesystem::path&)>(&Library::scan);
    function<string(const std::filesystem::path&)>(&readTextFile);
}

// Meters, hits, lanes and patterns.
static_assert(is<int, decltype(TimeSignature::numerator)>);
static_assert(is<int, decltype(TimeSignature::denominator)>);
static_assert(is<int, decltype(TimeSignature::stepsPerQuarter)>);
static_assert(is<int, decltype(Hit::velocity)>);
static_assert(is<double, decltype(Hit::offset)>);
static_assert(is<int, decltype(Hit::repeat)>);
static_assert(is<double, decltype(Hit::chance)>);
static_assert(is<int, decltype(Hit::every)>);
static_assert(is<int, decltype(Hit::on)>);
static_assert(is<vector<int>, decltype(Hit::levels)>);
static_assert(is<string, decltype(Lane::name)>);
// A lane's steps read as a list of optional hits, one per step.
static_assert(is<LaneSteps, decltype(Lane::steps)>);
// Indexing a const LaneSteps gives a const reference to the optional hit at that step and size
// gives a size_t, so readers index lanes as they would a vector.
static_assert(is<const optional<Hit>&, decltype(a<const LaneSteps>()[0])>);
static_assert(is<std::size_t, decltype(a<const LaneSteps>().size())>);
// is_convertible needs an implicit conversion, so the vector of optional hits that generateLane
// and laneSteps return can be passed where LaneSteps is wanted; an explicit constructor would fail
// this check.
static_assert(std::is_convertible_v<vector<optional<Hit>>, LaneSteps>);
static_assert(is<TimeSignature, decltype(Pattern::meter)>);
static_assert(is<vector<Lane>, decltype(Pattern::lanes)>);
// Patterns are copyable and default-initializable, so they can be held by value in optionals and
// vectors and passed by value, as the variation and character functions do.
static_assert(std::copyable<Pattern> && std::default_initializable<Pattern>);
static_assert(is<string, decltype(PlacedHit::lane)>);
static_assert(is<int, decltype(PlacedHit::step)>);
static_assert(is<Hit, decltype(PlacedHit::hit)>);

void keepPatterns()
{
    keepConstructor<TimeSignature, int, int, int>();
    method<int() const>(&TimeSignature::stepsPerBeat);
    method<int() const>(&TimeSignature::stepsPerBar);
    method<int() const>(&TimeSignature::ticksPerStep);
    method<int() const>(&TimeSignature::ticksPerBar);
    method<string() const>(&TimeSignature::toString);

    // The seven parameter types line up with the fields from velocity to levels in declared order;
    // three of them are ints, so swapping two of those at a call would still compile.
    keepConstructor<Hit, int, double, int, double, int, int, vector<int>>();
    method<bool() const>(&Hit::isConditional);
    method<int(int) const>(&Hit::strokeVelocity);
    method<Hit(int) const>(&Hit::withRepeat);
    method<bool(const Hit&) const>(&Hit::operator==);
    function<int(double)>(&velocityFromDouble);
    function<double(double)>(&quantiseOffset);
    function<double(double)>(&quantiseChance);
    function<double(double, int)>(&roundTo);
    function<string(double)>(&formatDouble);
    function<vector<std::pair<int, int>>(const Pattern&, int, const Hit&, int)>(&expandHit);

    object<Strings>(&laneKeys);
    function<int(std::string_view)>(&laneIndex);
    function<bool(const Strings&, std::string_view)>(&contains);
    // concat takes an initializer_list of lists; the elements of an initializer_list are const, so
    // each list given is copied from, never moved.
    function<Strings(std::initializer_list<Strings>)>(&concat);

    keepConstructor<Pattern, const TimeSignature&>();
    // The second Pattern constructor takes its lanes by rvalue reference, so a named vector of
    // lanes has to be moved in.
    keepConstructor<Pattern, const TimeSignature&, vector<Lane>&&>();
    method<bool(const Pattern&) const>(&Pattern::operator==);
    method<optional<Hit>(const string&, int) const>(&Pattern::hit);
    method<bool(const string&) const>(&Pattern::hasHits);
    method<int() const>(&Pattern::hitCount);
    method<vector<PlacedHit>() const>(&Pattern::hits);
    method<vector<optional<Hit>>(const string&) const>(&Pattern::laneSteps);
    method<Strings() const>(&Pattern::laneNames);
    // withHit, withLane, clearedLane and clearedSteps are const and return a Pattern, so they
    // build the result without changing the pattern they are called on.
    method<Pattern(const string&, int, optional<Hit>) const>(&Pattern::withHit);
    method<Pattern(const string&, LaneSteps) const>(&Pattern::withLane);
    method<Pattern(const string&) const>(&Pattern::clearedLane);
    method<Pattern(int, int) const>(&Pattern::clearedSteps);
    // clearedSteps has a form with a list of lane names and one without; each of these two lines
    // spells the signature that picks one of them.
    method<Pattern(int, int, const Strings&) const>(&Pattern::clearedSteps);
    method<int(const TimeSignature&, int) const>(&Pattern::sourceStep);
    method<Pattern(const TimeSignature&) const>(&Pattern::toMeter);
}

// The pattern document.
void keepPatternDocument()
{
    function<Pattern(const Json&)>(&readPattern);
    function<Json(const Pattern&)>(&writePattern);
}

// Sections, songs and projects.
static_assert(is<string, decltype(StepEdit::lane)>);
// The edit records use std::int32_t where Hit and TimeSignature use int, so their width stays
// fixed whatever int is on the platform.
static_assert(is<std::int32_t, decltype(StepEdit::step)>);
static_assert(is<std::int32_t, decltype(StepEdit::vel)>);
static_assert(is<double, decltype(StepEdit::offset)>);
static_assert(is<std::int32_t, decltype(StepEdit::repeat)>);
static_assert(is<double, decltype(StepEdit::chance)>);
static_assert(is<std::int32_t, decltype(StepEdit::every)>);
static_assert(is<std::int32_t, decltype(StepEdit::on)>);
static_assert(is<vector<std::int32_t>, decltype(StepEdit::levels)>);
static_assert(is<std::int32_t, decltype(FillEdit::bar)>);
static_assert(is<StepEdit, decltype(FillEdit::edit)>);
static_assert(is<std::int32_t, decltype(FrozenEvent::tick)>);
static_assert(is<string, decltype(FrozenEvent::lane)>);
static_assert(is<std::int32_t, decltype(FrozenEvent::velocity)>);
// Ordered by tick, lane and velocity through the three-way comparison.
static_assert(is<bool, decltype(a<const FrozenEvent>() < a<const FrozenEvent>())>);

static_assert(is<string, decltype(Section::name)>);
static_assert(is<std::int32_t, decltype(Section::bars)>);
static_assert(is<double, decltype(Section::energy)>);
static_assert(is<string, decltype(Section::fill)>);
// A section's meter, tempo and seeds are optionals, so each can be left unset, and an unset value
// is distinct from any number.
static_assert(is<optional<MeterPair>, decltype(Section::meter)>);
static_assert(is<std::int32_t, decltype(MeterPair::numerator)>);
static_assert(is<std::int32_t, decltype(MeterPair::denominator)>);
static_assert(is<optional<double>, decltype(Section::bpm)>);
static_assert(is<Controls, decltype(Section::params)>);
static_assert(is<optional<std::int64_t>, decltype(Section::variationSeed)>);
static_assert(is<optional<std::int64_t>, decltype(Section::fillSeed)>);
// An optional list of frozen notes whose copies share one list.
static_assert(is<FrozenNotes, decltype(Section::frozen)>);
// These checks ask only for what a std::optional offers, has_value, * and ->, so code written
// against them compiles with any holder type that provides the same.
static_assert(is<bool, decltype(a<const FrozenNotes>().has_value())>);
static_assert(is<const vector<FrozenEvent>&, decltype(*a<const FrozenNotes>())>);
static_assert(is<std::size_t, decltype(a<const FrozenNotes>()->size())>);
static_assert(std::is_constructible_v<FrozenNotes, vector<FrozenEvent>>);
static_assert(std::is_assignable_v<FrozenNotes&, std::nullopt_t>);
static_assert(std::copyable<FrozenNotes> && std::equality_comparable<FrozenNotes>);
static_assert(is<vector<StepEdit>, decltype(Section::edits)>);
static_assert(is<string, decltype(Section::crash)>);
static_assert(is<vector<FillEdit>, decltype(Section::fillEdits)>);
static_assert(is<optional<std::int64_t>, decltype(Section::chanceSeed)>);
static_assert(is<std::int32_t, decltype(Section::fillEvery)>);
static_assert(is<std::int32_t, decltype(Section::crashEvery)>);
static_assert(is<std::int32_t, decltype(Section::motif)>);
static_assert(is<optional<std::int32_t>, decltype(Section::color)>);
// Section is copyable, so readSection and sectionFromImport can hand back sections by value and
// callers can keep copies.
static_assert(std::copyable<Section>);

static_assert(is<vector<Section>, decltype(Song::sections)>);
static_assert(is<double, decltype(Song::bpm)>);
static_assert(is<std::int32_t, decltype(Song::numerator)>);
static_assert(is<std::int32_t, decltype(Song::denominator)>);
// The song's steps per quarter is optional, where TimeSignature and SongBar hold a plain int.
static_assert(is<optional<std::int32_t>, decltype(Song::stepsPerQuarter)>);
static_assert(is<optional<string>, decltype(Song::style)>);
static_assert(is<std::int64_t, decltype(Song::seed)>);
static_assert(is<Controls, decltype(Song::params)>);
static_assert(is<string, decltype(Song::title)>);
static_assert(is<optional<std::int64_t>, decltype(Song::chanceSeed)>);

// LaneSeeds is a list of lane and seed pairs in insertion order, the same type that
// GenerateOptions::laneSeeds points to in the generator.
static_assert(is<vector<std::pair<string, std::int64_t>>, LaneSeeds>);
static_assert(is<Song, decltype(Project::song)>);
static_assert(is<string, decltype(Project::style)>);
static_assert(is<string, decltype(Project::mapping)>);
static_assert(is<Controls, decltype(Project::params)>);
// The project's pattern is optional, while each ProjectMotif holds a Pattern outright.
static_assert(is<optional<Pattern>, decltype(Project::pattern)>);
static_assert(is<LaneSeeds, decltype(Project::laneSeeds)>);
static_assert(is<Strings, decltype(Project::locked)>);
static_assert(is<vector<ProjectMotif>, decltype(Project::motifs)>);
static_assert(is<Pattern, decltype(ProjectMotif::pattern)>);
static_assert(is<LaneSeeds, decltype(ProjectMotif::laneSeeds)>);
static_assert(is<Strings, decltype(ProjectMotif::locked)>);

void keepSongs()
{
    object<Strings>(&fillTypes);
    object<Strings>(&crashModes);
    // As with CycleSpec, frozen events compare through a lambda, because an operator< rewritten
    // from operator<=> has no function whose address could be taken.
    function<bool(const FrozenEvent&, const FrozenEvent&)>([](const FrozenEvent& x, const FrozenEvent& y) {
        return x < y;
    });
    method<bool(const StepEdit&) const>(&StepEdit::operator==);
    method<bool(const Section&) const>(&Section::operator==);
    method<string() const>(&Section::baseName);
    // sectionMeter is a const member of Song that takes a section and an int and returns a full
    // TimeSignature, where the section itself stores only an optional MeterPair.
    method<TimeSignature(const Section&, int) const>(&Song::sectionMeter);
    // applyEdits takes the pattern by value, so a caller can move it in, and diffEdits takes two
    // patterns and gives a list of StepEdits, the type applyEdits consumes.
    function<Pattern(Pattern, const vector<StepEdit>&)>(&applyEdits);
    function<vector<StepEdit>(const Pattern&, const Pattern&)>(&diffEdits);
    function<Song(const Song&)>(&songStructure);
}

// Section, song, project, structure and motif documents. The readers take an
// optional pool for the frozen notes they share.
static_assert(is<LaneSeeds, decltype(LaneSeedsAndLocks::laneSeeds)>);
// LaneSeedsAndLocks carries the lane seeds and the locked list together, the same two types that
// Project and ProjectMotif hold as separate fields.
static_assert(is<Strings, decltype(LaneSeedsAndLocks::locked)>);

void keepDocuments()
{
    function<StepEdit(const Json&)>(&readEdit);
    function<Json(const StepEdit&)>(&writeEdit);
    // Each reader that takes a FrozenNotesPool does so by pointer, so the pool is an object the
    // caller owns and passes in, while the writers take no pool.
    function<Section(const Json&, FrozenNotesPool*)>(&readSection);
    function<Json(const Section&)>(&writeSection);
    function<Song(const Json&, const string&, FrozenNotesPool*)>(&readSong);
    function<Json(const Song&)>(&writeSong);
    function<MeterPair(const Json&)>(&readMeterPair);
    function<Json(std::int32_t, std::int32_t)>(&writeMeterPair);
    function<string(const Json&)>(&jsonToText);
    function<std::int32_t(const Json&, const string&, const string&)>(&readEvery);

    // documentKind returns an optional string, so it can report no kind at all rather than some
    // string.
    function<optional<string>(const Json&)>(&documentKind);
    function<Project(const Json&, const string&, FrozenNotesPool*)>(&readProject);
    function<Json(const Project&)>(&writeProject);
    function<Song(const Json&, const string&)>(&readStructure);
    function<Json(const Song&)>(&writeStructure);
    function<LaneSeedsAndLocks(const Json&)>(&readLaneSeeds);
    function<Json(const LaneSeeds&)>(&writeLaneSeeds);
    function<Json(const Strings&)>(&writeStringList);
}

// The rendered song and its records.
static_assert(is<int, decltype(Event::tick)>);
static_assert(is<string, decltype(Event::lane)>);
static_assert(is<int, decltype(Event::velocity)>);
// endTick is optional, so an event need not carry an end.
static_assert(is<optional<int>, decltype(Event::endTick)>);
static_assert(is<int, decltype(Event::section)>);
static_assert(is<double, decltype(Event::chance)>);
// drawKey is int64_t, the type hitKey returns and the same field type that ClipEvent and Note
// carry.
static_assert(is<std::int64_t, decltype(Event::drawKey)>);
static_assert(is<bool, decltype(Event::drawn)>);
static_assert(is<int, decltype(SongBar::bar)>);
static_assert(is<int, decltype(SongBar::tick)>);
static_assert(is<int, decltype(SongBar::numerator)>);
static_assert(is<int, decltype(SongBar::denominator)>);
static_assert(is<int, decltype(SongBar::stepsPerQuarter)>);
static_assert(is<double, decltype(SongBar::bpm)>);
static_assert(is<string, decltype(SongBar::section)>);
static_assert(is<int, decltype(SongBar::barInSection)>);
static_assert(is<Pattern, decltype(SongBar::pattern)>);
static_assert(is<string, decltype(SongBar::fill)>);
static_assert(is<optional<int>, decltype(SongBar::fillStartStep)>);
static_assert(is<string, decltype(SectionSpan::name)>);
static_assert(is<int, decltype(SectionSpan::startTick)>);
static_assert(is<int, decltype(SectionSpan::endTick)>);
static_assert(is<int, decltype(SectionSpan::firstBar)>);
static_assert(is<int, decltype(SectionSpan::bars)>);
static_assert(is<double, decltype(SectionSpan::energy)>);
static_assert(is<int, decltype(SectionSpan::numerator)>);
static_assert(is<int, decltype(SectionSpan::denominator)>);
static_assert(is<int, decltype(SectionSpan::stepsPerQuarter)>);
static_assert(is<double, decltype(SectionSpan::bpm)>);
static_assert(is<string, decltype(SectionSpan::fill)>);
static_assert(is<bool, decltype(SectionSpan::crash)>);
static_assert(is<Pattern, decltype(SectionSpan::pattern)>);
static_assert(is<bool, decltype(SectionSpan::frozen)>);
static_assert(is<Strings, decltype(SectionSpan::characters)>);
static_assert(is<optional<Pattern>, decltype(SectionSpan::unedited)>);
static_assert(is<vector<Pattern>, decltype(SectionSpan::fillPatterns)>);
static_assert(is<int, decltype(SectionSpan::motif)>);
static_assert(is<string, decltype(FillSpan::section)>);
static_assert(is<string, decltype(FillSpan::type)>);
static_assert(is<int, decltype(FillSpan::startTick)>);
static_assert(is<int, decltype(FillSpan::endTick)>);
static_assert(is<Pattern, decltype(FillSpan::pattern)>);
static_assert(is<int, decltype(FillSpan::startStep)>);
// Events and alternatives share the Event type, so buildClipEvents and renderNotes, which take a
// vector of Event, fit either list.
static_assert(is<vector<Event>, decltype(RenderedSong::events)>);
static_assert(is<vector<Event>, decltype(RenderedSong::alternatives)>);
static_assert(is<vector<SongBar>, decltype(RenderedSong::bars)>);
static_assert(is<vector<SectionSpan>, decltype(RenderedSong::sections)>);
static_assert(is<vector<FillSpan>, decltype(RenderedSong::fills)>);
// Lengths and ticks in the rendered song are int, while the MIDI file's events count ticks in
// std::int64_t.
static_assert(is<int, decltype(RenderedSong::lengthTicks)>);
static_assert(is<string, decltype(RenderedSong::name)>);
static_assert(is<Json, decltype(RenderedSong::info)>);
static_assert(is<int, decltype(SectionMarker::tick)>);
static_assert(is<string, decltype(SectionMarker::name)>);
static_assert(is<int, decltype(MeterChange::tick)>);
static_assert(is<int, decltype(MeterChange::numerator)>);
static_assert(is<int, decltype(MeterChange::denominator)>);
static_assert(is<int, decltype(MeterChange::stepsPerQuarter)>);
static_assert(is<int, decltype(TempoPoint::tick)>);
static_assert(is<double, decltype(TempoPoint::bpm)>);

void keepRenderedSong()
{
    // sectionSong is const, takes an int and returns a whole RenderedSong.
    method<RenderedSong(int) const>(&RenderedSong::sectionSong);
    method<vector<SectionMarker>() const>(&RenderedSong::sectionMarkers);
    method<vector<MeterChange>() const>(&RenderedSong::meterChanges);
    method<vector<TempoPoint>() const>(&RenderedSong::tempoChanges);
    function<std::int64_t(int, const string&, int)>(&hitKey);
}

// Clips and the tempo map.
static_assert(is<int, decltype(ClipEvent::tick)>);
// status, data1 and data2 are single unsigned bytes, the status-and-two-data-bytes layout of a
// MIDI channel message.
static_assert(is<std::uint8_t, decltype(ClipEvent::status)>);
static_assert(is<std::uint8_t, decltype(ClipEvent::data1)>);
static_assert(is<std::uint8_t, decltype(ClipEvent::data2)>);
static_assert(is<std::int64_t, decltype(ClipEvent::drawKey)>);
static_assert(is<double, decltype(ClipEvent::chance)>);
static_assert(is<bool, decltype(ClipEvent::drawn)>);
static_assert(is<vector<ClipEvent>, decltype(Clip::events)>);
static_assert(is<int, decltype(Clip::lengthTicks)>);
static_assert(is<vector<TempoPoint>, decltype(Clip::tempo)>);
static_assert(is<bool, decltype(Clip::loop)>);
static_assert(is<int, decltype(Clip::channel)>);
static_assert(is<int, decltype(Clip::startTick)>);
static_assert(is<bool, decltype(Clip::liveDraw)>);
static_assert(is<bool, decltype(Clip::fixedDraw)>);
// drawSeed is unsigned 64-bit, like Pcg32's state, while drawKey stays signed.
static_assert(is<std::uint64_t, decltype(Clip::drawSeed)>);

void keepClips()
{
    method<int() const>(&Pattern::loopBars);
    function<Clip(const Pattern&, const DrumMapping&, double, double)>(&buildPatternClip);
    // buildSongClip takes three bools after its two ints, so their order at a call is not held by
    // type; swapping two of them still compiles.
    function<Clip(const RenderedSong&, const DrumMapping&, int, int, bool, bool, bool)>(&buildSongClip);
    function<vector<ClipEvent>(const vector<Event>&, const DrumMapping&, int)>(&buildClipEvents);
    function<int(const TimeSignature&, int, double)>(&swingTicks);
    // The player converts on the audio thread: read only, and noexcept.
    method<double(double) const noexcept>(&Clip::ticksToSeconds);
    // Since C++17 noexcept is part of a function's type: a noexcept member converts to a pointer
    // type without it but not the reverse, so if either conversion lost its noexcept, its pointer
    // would no longer convert to the type spelled here.
    method<double(double) const noexcept>(&Clip::secondsToTicks);
    function<optional<std::pair<int, int>>(const RenderedSong&, int)>(&fillPlayRange);
}

// Note maps.
static_assert(is<string, decltype(DrumMapping::name)>);
// The note map holds notes and pads as lists of pairs in insertion order, not as maps.
static_assert(is<vector<std::pair<string, int>>, decltype(DrumMapping::notes)>);
static_assert(is<int, decltype(DrumMapping::channel)>);
static_assert(is<bool, decltype(DrumMapping::verified)>);
static_assert(is<string, decltype(DrumMapping::description)>);
static_assert(is<vector<std::pair<string, string>>, decltype(DrumMapping::pads)>);
static_assert(is<optional<string>, decltype(DrumMapping::reserved)>);

void keepNoteMaps()
{
    function<DrumMapping(const Library&, const string&)>(&loadNoteMap);
    function<Json(const Library&, const string&)>(&noteMapDocument);
    function<DrumMapping(const Json&, const string&, const Library&)>(&parseNoteMap);
    // noteForLane returns a plain int while findNote returns an optional one, so only findNote's
    // result can show a lane that has no note.
    method<int(const string&) const>(&DrumMapping::noteForLane);
    method<optional<int>(const string&) const>(&DrumMapping::findNote);
    function<bool(int)>(&isBlackKey);
    function<Strings(const Library&, bool)>(&listNoteMaps);
    function<string(const Library&, const string&)>(&noteMapLabel);
}

// MIDI files: writing and reading.
static_assert(is<int, decltype(Note::start)>);
static_assert(is<int, decltype(Note::length)>);
static_assert(is<int, decltype(Note::note)>);
static_assert(is<int, decltype(Note::velocity)>);
static_assert(is<string, decltype(Note::lane)>);
static_assert(is<double, decltype(Note::chance)>);
static_assert(is<std::int64_t, decltype(Note::drawKey)>);
static_assert(is<bool, decltype(Note::drawn)>);
// SMF events and MIDI file events count ticks in std::int64_t, while Note::start and the clip's
// ticks are int.
static_assert(is<std::int64_t, decltype(SmfEvent::tick)>);
static_assert(is<int, decltype(SmfEvent::order)>);
static_assert(is<Bytes, decltype(SmfEvent::bytes)>);
static_assert(is<int, decltype(MidiFile::format)>);
static_assert(is<int, decltype(MidiFile::division)>);
// tracks is a list of event lists, one per track; each event is a tick and its raw bytes.
static_assert(is<vector<vector<MidiFile::Event>>, decltype(MidiFile::tracks)>);
static_assert(is<std::int64_t, decltype(MidiFile::Event::tick)>);
static_assert(is<Bytes, decltype(MidiFile::Event::bytes)>);
static_assert(is<vector<FrozenEvent>, decltype(MidiImport::events)>);
static_assert(is<int, decltype(MidiImport::lengthTicks)>);
static_assert(is<TimeSignature, decltype(MidiImport::timeSignature)>);
static_assert(is<bool, decltype(MidiImport::hasTimeSignature)>);
// unmapped is a std::map from int to int, so it iterates in ascending key order.
static_assert(is<std::map<int, int>, decltype(MidiImport::unmapped)>);

void keepMidi()
{
    function<vector<Note>(const vector<Event>&, const DrumMapping&)>(&renderNotes);
    function<Bytes(const RenderedSong&, const DrumMapping&)>(&writeMidiFile);
    function<string(const RenderedSong&, int)>(&midiExportFileName);
    // midiTrackChunk takes its events by value, so a caller can move the list in.
    function<Bytes(vector<SmfEvent>, string, std::int64_t)>(&midiTrackChunk);
    function<Bytes(int, const Bytes&)>(&metaEvent);
    function<void(Bytes&, std::uint64_t)>(&appendVarLen);
    function<Bytes(const string&)>(&toLatin1);

    function<MidiFile(const Bytes&)>(&parseMidiFile);
    function<std::map<int, string>(const DrumMapping&)>(&laneByNote);
    function<MidiImport(const Bytes&, const DrumMapping&)>(&importMidi);
    method<int() const>(&MidiImport::ignoredNoteCount);
    function<Pattern(const vector<FrozenEvent>&, const TimeSignature&, int)>(&eventsToPattern);
    // sectionFromImport takes the TimeSignature by non-const reference, so the caller's object can
    // be changed by the call.
    function<Section(const Section&, const MidiImport&, TimeSignature&)>(&sectionFromImport);
}

// Controls: the value, the tables behind them, their JSON form, Complexity and
// the intensity factor.
static_assert(is<vector<std::pair<string, double>>, Controls>);
static_assert(is<string, decltype(ComplexityRange::name)>);
static_assert(is<double, decltype(ComplexityRange::lo)>);
static_assert(is<double, decltype(ComplexityRange::hi)>);

void keepControls()
{
    object<Strings>(&controlKeys);
    object<Controls>(&controlDefaults);
    object<vector<ComplexityRange>>(&complexityRanges);
    function<double(const Controls&, const string&)>(&controlValue);
    function<void(Controls&, const string&, double)>(&setControl);
    // overrideControls changes its first argument through a non-const reference and only reads the
    // second.
    function<void(Controls&, const Controls&)>(&overrideControls);
    function<Controls(const Json&)>(&readControls);
    function<Json(const Controls&)>(&writeControls);
    function<Controls(const Controls&, double)>(&applyComplexity);
    function<double(double)>(&intensityFactor);
}

} // namespace

// main calls every keep function so that none is left unused and dropped along with the references
// that make a missing definition fail the link; with no return statement, main returns 0 by the
// language's rule.
int main()
{
    keepJson();
    keepLibrary();
    keepPatterns();
    keepPatternDocument();
    keepSongs();
    keepDocuments();
    keepRenderedSong();
    keepClips();
    keepNoteMaps();
    keepMidi();
    keepControls();
}
