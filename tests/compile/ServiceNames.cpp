// Compiled, never run: the names and types of the model and the generator that
// the interface code reads and writes. A rename or a changed type in the model
// breaks the build here first, with the name in the message.
#include "generator/Style.h"
#include "generator/StyleCatalogue.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/NoteMap.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Rounding.h"
#include "model/Song.h"
#include "model/TimeSignature.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Both types must match exactly: std::is_same_v neither decays nor strips cv or references, so
// is<string, const string&> is false, and is<int, std::int32_t> holds only where the alias is int.
template <typename Want, typename Got>
constexpr bool is = std::is_same_v<Want, Got>;

// A const value of the type, for unevaluated calls.
template <typename T>
const T& a();

using std::optional;
using std::string;
using std::vector;
using Strings = vector<string>;

// Note maps.
static_assert(is<int, decltype(rv::DrumMapping::channel)>);
static_assert(is<optional<string>, decltype(rv::DrumMapping::reserved)>);
// Calls made through a<T>() run on a const T&, so findNote must be callable on a const
// DrumMapping; a<T> has no definition and is used only inside decltype, where nothing is
// evaluated.
static_assert(is<optional<int>, decltype(a<rv::DrumMapping>().findNote(a<string>()))>);
static_assert(is<bool, decltype(rv::isBlackKey(0))>);
// The second argument is a bool; only the call's result type is checked.
static_assert(is<Strings, decltype(rv::listNoteMaps(a<rv::Library>(), true))>);
static_assert(is<string, decltype(rv::noteMapLabel(a<rv::Library>(), a<string>()))>);
// Parsing takes the document, a string and the store, and yields the mapping by value, the same
// type loadNoteMap gives.
static_assert(is<rv::DrumMapping, decltype(rv::parseNoteMap(a<rv::Json>(), a<string>(), a<rv::Library>()))>);
static_assert(is<rv::DrumMapping, decltype(rv::loadNoteMap(a<rv::Library>(), a<string>()))>);
static_assert(is<rv::Json, decltype(rv::noteMapDocument(a<rv::Library>(), a<string>()))>);

// Rendered notes, bars, sections and fills.
static_assert(is<int, decltype(rv::Event::tick)>);
static_assert(is<string, decltype(rv::Event::lane)>);
static_assert(is<int, decltype(rv::Event::velocity)>);
// A note's chance is a double while its velocity is an int, as in Hit.
static_assert(is<double, decltype(rv::Event::chance)>);
static_assert(is<int, decltype(rv::FillSpan::startTick)>);
static_assert(is<int, decltype(rv::FillSpan::endTick)>);
static_assert(is<int, decltype(rv::SongBar::bar)>);
static_assert(is<int, decltype(rv::SongBar::tick)>);
static_assert(is<vector<rv::Event>, decltype(rv::RenderedSong::events)>);
// Alternatives share the element type of events, so both lists are handled by the same code.
static_assert(is<vector<rv::Event>, decltype(rv::RenderedSong::alternatives)>);
static_assert(is<vector<rv::SongBar>, decltype(rv::RenderedSong::bars)>);
static_assert(is<vector<rv::SectionSpan>, decltype(rv::RenderedSong::sections)>);
static_assert(is<vector<rv::FillSpan>, decltype(rv::RenderedSong::fills)>);
// The length is an int, like every tick field checked here.
static_assert(is<int, decltype(rv::RenderedSong::lengthTicks)>);
static_assert(is<string, decltype(rv::SectionSpan::name)>);
static_assert(is<int, decltype(rv::SectionSpan::startTick)>);
static_assert(is<int, decltype(rv::SectionSpan::endTick)>);
static_assert(is<int, decltype(rv::SectionSpan::firstBar)>);
static_assert(is<int, decltype(rv::SectionSpan::bars)>);
static_assert(is<double, decltype(rv::SectionSpan::energy)>);
// A rendered span carries its meter and tempo as plain values, while Section holds them as
// optionals below.
static_assert(is<int, decltype(rv::SectionSpan::numerator)>);
static_assert(is<int, decltype(rv::SectionSpan::denominator)>);
static_assert(is<int, decltype(rv::SectionSpan::stepsPerQuarter)>);
static_assert(is<double, decltype(rv::SectionSpan::bpm)>);
// Here fill is a string and crash a bool; on Section crash is a string.
static_assert(is<string, decltype(rv::SectionSpan::fill)>);
static_assert(is<bool, decltype(rv::SectionSpan::crash)>);
static_assert(is<Strings, decltype(rv::SectionSpan::characters)>);
static_assert(is<vector<rv::Pattern>, decltype(rv::SectionSpan::fillPatterns)>);
// The span only flags freezing with a bool; the notes themselves sit in Section::frozen.
static_assert(is<bool, decltype(rv::SectionSpan::frozen)>);
static_assert(is<int, decltype(rv::SectionSpan::motif)>);

// Hits.
static_assert(is<int, decltype(rv::Hit::velocity)>);
static_assert(is<double, decltype(rv::Hit::offset)>);
static_assert(is<int, decltype(rv::Hit::repeat)>);
static_assert(is<double, decltype(rv::Hit::chance)>);
static_assert(is<int, decltype(rv::Hit::every)>);
static_assert(is<int, decltype(rv::Hit::on)>);
static_assert(is<vector<int>, decltype(rv::Hit::levels)>);
// The check is construction from these seven argument types in this order; only that expression is
// tested, not the names of the members it fills.
static_assert(std::is_constructible_v<rv::Hit, int, double, int, double, int, int, vector<int>>);
static_assert(is<int, decltype(a<rv::Hit>().strokeVelocity(0))>);
// withRepeat returns a new Hit by value, leaving the const original unchanged.
static_assert(is<rv::Hit, decltype(a<rv::Hit>().withRepeat(0))>);
// Requires == and != on Hit, which Pattern's own comparison relies on if it compares hits.
static_assert(std::equality_comparable<rv::Hit>);
static_assert(is<int, decltype(rv::velocityFromDouble(0.0))>);
static_assert(is<double, decltype(rv::quantiseChance(0.0))>);

// JSON values.
static_assert(std::derived_from<rv::JsonError, std::runtime_error>);
// std::declval<Json&> gives a non-const value because set changes the object; a<Json>() would
// reject a non-const set.
static_assert(is<void, decltype(std::declval<rv::Json&>().set(a<string>(), rv::Json(a<string>())))>);
static_assert(std::is_constructible_v<rv::Json, std::int64_t>);
static_assert(std::is_constructible_v<rv::Json, bool>);
static_assert(is<rv::Json, decltype(rv::Json::object())>);
static_assert(is<string, decltype(a<rv::Json>().dump(1))>);
// The accessors return const references into the value, so they must not be kept after the Json
// they came from is gone.
static_assert(is<const vector<rv::Json>&, decltype(a<rv::Json>().asArray())>);
static_assert(is<bool, decltype(a<rv::Json>().asBool())>);
static_assert(is<const rv::Json::Object&, decltype(a<rv::Json>().asObject())>);
// An object member is a pair whose key is JsonKey, not a plain string.
static_assert(is<rv::JsonKey, decltype(rv::Json::Member::first)>);
static_assert(is<rv::Json, decltype(rv::Json::Member::second)>);
static_assert(is<const string&, decltype(a<rv::Json>().asString())>);
static_assert(is<const rv::Json&, decltype(a<rv::Json>().at(a<string>()))>);
static_assert(is<const rv::Json*, decltype(a<rv::Json>().find(a<string>()))>);
// get takes a fallback Json and returns by value, unlike at, which returns a reference.
static_assert(is<rv::Json, decltype(a<rv::Json>().get(a<string>(), rv::Json()))>);
static_assert(is<rv::Json, decltype(rv::parseJson(a<string>()))>);

// The document store.
static_assert(is<optional<string>, decltype(a<rv::Library>().find(a<string>(), a<string>()))>);
static_assert(is<Strings, decltype(a<rv::Library>().list(a<string>()))>);
// scan is non-const, hence declval on a Library& rather than a<Library>().
static_assert(is<void, decltype(std::declval<rv::Library&>().scan(a<std::filesystem::path>()))>);

// Patterns and meters.
static_assert(is<const Strings, decltype(rv::laneKeys)>);
static_assert(is<rv::TimeSignature, decltype(rv::Pattern::meter)>);
static_assert(is<vector<rv::Lane>, decltype(rv::Pattern::lanes)>);
static_assert(is<string, decltype(rv::Lane::name)>);
static_assert(is<rv::LaneSteps, decltype(rv::Lane::steps)>);
// Indexing a const LaneSteps yields a const optional<Hit>&, so an empty step is an empty optional.
static_assert(is<const optional<rv::Hit>&, decltype(a<rv::LaneSteps>()[0])>);
static_assert(is<std::size_t, decltype(a<rv::LaneSteps>().size())>);
// laneSteps returns a vector by value, a different type from the LaneSteps stored in Lane.
static_assert(is<vector<optional<rv::Hit>>, decltype(a<rv::Pattern>().laneSteps(a<string>()))>);
static_assert(is<bool, decltype(a<rv::Pattern>().hasHits(a<string>()))>);
static_assert(is<optional<rv::Hit>, decltype(a<rv::Pattern>().hit(a<string>(), 0))>);
// withHit returns a new Pattern; an empty optional passed as the hit is accepted at the type
// level.
static_assert(is<rv::Pattern, decltype(a<rv::Pattern>().withHit(a<string>(), 0, optional<rv::Hit>()))>);
static_assert(std::equality_comparable<rv::Pattern>);
static_assert(std::is_constructible_v<rv::TimeSignature, int, int, int>);
static_assert(is<int, decltype(a<rv::TimeSignature>().stepsPerBar())>);
static_assert(is<int, decltype(a<rv::TimeSignature>().stepsPerBeat())>);
static_assert(is<string, decltype(a<rv::TimeSignature>().toString())>);

// Sections and songs.
static_assert(is<string, decltype(rv::Section::name)>);
// Section counts use std::int32_t; on platforms where that alias is int, a member declared int
// passes too.
static_assert(is<std::int32_t, decltype(rv::Section::bars)>);
static_assert(is<double, decltype(rv::Section::energy)>);
static_assert(is<string, decltype(rv::Section::fill)>);
// Meter and tempo are optional on a section; SectionSpan holds them resolved.
static_assert(is<optional<rv::MeterPair>, decltype(rv::Section::meter)>);
static_assert(is<std::int32_t, decltype(rv::MeterPair::numerator)>);
static_assert(is<std::int32_t, decltype(rv::MeterPair::denominator)>);
static_assert(is<optional<double>, decltype(rv::Section::bpm)>);
static_assert(is<rv::Controls, decltype(rv::Section::params)>);
// Seeds are optional 64-bit signed values.
static_assert(is<optional<std::int64_t>, decltype(rv::Section::variationSeed)>);
static_assert(is<optional<std::int64_t>, decltype(rv::Section::fillSeed)>);
// An optional list of frozen notes whose copies share one list.
static_assert(is<rv::FrozenNotes, decltype(rv::Section::frozen)>);
static_assert(is<bool, decltype(a<rv::FrozenNotes>().has_value())>);
// Dereferencing gives a const vector, so the shared list cannot be changed through FrozenNotes.
static_assert(is<const vector<rv::FrozenEvent>&, decltype(*a<rv::FrozenNotes>())>);
static_assert(is<std::size_t, decltype(a<rv::FrozenNotes>()->size())>);
static_assert(std::is_constructible_v<rv::FrozenNotes, vector<rv::FrozenEvent>>);
// Assigning std::nullopt empties it, as with std::optional.
static_assert(std::is_assignable_v<rv::FrozenNotes&, std::nullopt_t>);
// Copy and equality are required because Section, which holds it, must be copyable and comparable.
static_assert(std::copyable<rv::FrozenNotes> && std::equality_comparable<rv::FrozenNotes>);
static_assert(is<vector<rv::StepEdit>, decltype(rv::Section::edits)>);
static_assert(is<string, decltype(rv::Section::crash)>);
static_assert(is<vector<rv::FillEdit>, decltype(rv::Section::fillEdits)>);
static_assert(is<optional<std::int64_t>, decltype(rv::Section::chanceSeed)>);
static_assert(is<std::int32_t, decltype(rv::Section::fillEvery)>);
static_assert(is<std::int32_t, decltype(rv::Section::crashEvery)>);
static_assert(is<std::int32_t, decltype(rv::Section::motif)>);
// The colour is optional, the same type setRoleColour takes in the session.
static_assert(is<optional<std::int32_t>, decltype(rv::Section::color)>);
static_assert(is<string, decltype(a<rv::Section>().baseName())>);
// Sections are compared whole, so every member type needs ==.
static_assert(std::copyable<rv::Section> && std::equality_comparable<rv::Section>);
static_assert(is<vector<rv::Section>, decltype(rv::Song::sections)>);
static_assert(is<double, decltype(rv::Song::bpm)>);
static_assert(is<std::int32_t, decltype(rv::Song::numerator)>);
static_assert(is<std::int32_t, decltype(rv::Song::denominator)>);
static_assert(is<string, decltype(rv::Song::title)>);
static_assert(is<optional<std::int64_t>, decltype(rv::Song::chanceSeed)>);

// Controls, fills, crash modes and the style catalogue.
static_assert(is<const Strings, decltype(rv::controlKeys)>);
// Crash modes and fill types are runtime lists of strings, not enums.
static_assert(is<const Strings, decltype(rv::crashModes)>);
static_assert(is<const Strings, decltype(rv::fillTypes)>);
// Controls is exactly this vector of pairs, an alias and not a class, so it keeps order and allows
// a repeated key.
static_assert(is<vector<std::pair<string, double>>, rv::Controls>);
// The null pointer is cast so the call passes a const Controls*, the type the session passes when
// it has no controls.
static_assert(
    is<rv::Controls, decltype(rv::effectiveControls(a<rv::Style>(), static_cast<const rv::Controls*>(nullptr)))>);
static_assert(is<vector<std::pair<string, rv::LaneSpec>>, decltype(rv::Style::lanes)>);
static_assert(is<vector<rv::StyleCategory>, decltype(rv::styleCatalogue(a<rv::Library>()))>);
static_assert(is<string, decltype(rv::StyleCategory::name)>);
// Each style in a category is a pair of strings.
static_assert(is<vector<std::pair<string, string>>, decltype(rv::StyleCategory::styles)>);

} // namespace
