// Compiled, never run: the names and types of the session, the processor and
// the player that the interface code reads, writes and calls. A rename or a
// changed type breaks the build here first, with the name in the message.
#include "player/Engine.h"
#include "plugin/Processor.h"
#include "session/PlaybackLog.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "session/files/FileNames.h"

#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// True only when the two types are identical, so a member that becomes a reference, gains const or
// widens from int to std::int64_t fails, where a convertibility check would let it through. The
// wanted type comes first and the type read from the code second.
template <typename Want, typename Got>
constexpr bool is = std::is_same_v<Want, Got>;

// Declared and never defined: it appears only inside decltype, an unevaluated operand, so nothing
// calls it and the link never needs it. It yields an lvalue of T, so member calls resolve as they
// would on a named object. a<const Session>() picks only const-qualified member functions, which
// is how the queries below are shown to work on a const session.
template <typename T>
T& a();

using std::optional;
using std::string;
using std::vector;
using rv::Session;

// The processor: what the editor and the views reach.
static_assert(is<rv::Engine, decltype(RhyvoProcessor::engine)>);
// decltype on an unparenthesized member name gives the member's declared type, so these checks
// read the declaration itself rather than the type of some expression that uses it.
static_assert(is<rv::Library, decltype(RhyvoProcessor::library)>);
// The session and the settings are held through std::unique_ptr, so callers reach them with -> and
// the processor owns them. A switch to a raw or shared pointer fails here.
static_assert(is<std::unique_ptr<Session>, decltype(RhyvoProcessor::session)>);
static_assert(is<std::unique_ptr<juce::PropertiesFile>, decltype(RhyvoProcessor::settings)>);
static_assert(is<juce::AudioProcessorEditor*, decltype(a<RhyvoProcessor>().createEditor())>);
// Only the result is held exact. Both calls are made on an lvalue processor, so they pass whether
// or not the member functions are const.
static_assert(is<void, decltype(a<RhyvoProcessor>().rescanLibrary())>);
static_assert(is<juce::File, decltype(rv::appDataFolder())>);
static_assert(is<juce::File, decltype(rv::tempFolder())>);
// This is the same std::int64_t that Session::songSeed and setSongSeed use, so a fresh seed can be
// stored without a narrowing conversion.
static_assert(is<std::int64_t, decltype(rv::randomSeed())>);

// The player.
static_assert(is<std::atomic<bool>, decltype(rv::Engine::followHost)>);
// Each flag and value is checked together with its std::atomic wrapper, so turning one into a
// plain bool, double or int fails even though code reading it would still compile.
static_assert(is<std::atomic<bool>, decltype(rv::Engine::hostPlaying)>);
static_assert(is<std::atomic<double>, decltype(rv::Engine::hostTempo)>);
static_assert(is<std::atomic<bool>, decltype(rv::Engine::learning)>);
static_assert(is<std::atomic<int>, decltype(rv::Engine::playState)>);
// a<int>() is an lvalue, so this passes whether the parameter is int, const int& or a non-const
// int& that the call writes into. Only the bool result is held exact.
static_assert(is<bool, decltype(a<rv::Engine>().popLearnedNote(a<int>()))>);
// The arguments are plain int literals, so a parameter of any type an int converts to passes,
// while the void result must match exactly.
static_assert(is<void, decltype(a<rv::Engine>().previewNote(1, 36))>);

// What the step grid shows.
static_assert(is<string, decltype(rv::GridContent::mode)>);
// Cell keys are pairs of a string and an int, and editedCells and extraHits use the same pair
// type, so one key value works for both.
static_assert(is<rv::Pattern, decltype(rv::GridContent::pattern)>);
static_assert(is<std::set<std::pair<string, int>>, decltype(rv::GridContent::editedCells)>);
static_assert(is<std::map<std::pair<string, int>, rv::Hit>, decltype(rv::GridContent::extraHits)>);
static_assert(is<optional<int>, decltype(rv::GridContent::fillStartStep)>);

// Undo steps and takes.
static_assert(is<juce::String, decltype(rv::Snapshot::name)>);
// The time is an unsigned 32-bit count, not a juce::Time, and the name is a juce::String, not a
// std::string.
static_assert(is<std::uint32_t, decltype(rv::Snapshot::time)>);
static_assert(is<vector<rv::Snapshot>, decltype(Session::undoSteps)>);
static_assert(is<vector<rv::Snapshot>, decltype(Session::redoSteps)>);
// Undo steps, redo steps and takes are vectors of whole values, not of pointers.
static_assert(is<vector<rv::Take>, decltype(Session::takes)>);

// Session state the views read or write.
static_assert(is<std::function<void()>, decltype(Session::onChange)>);
static_assert(is<std::function<void(const juce::String&)>, decltype(Session::onMessage)>);
// These two pass only because the members are declared as references, since decltype keeps the &.
// The session therefore refers to the library and engine it is given instead of holding copies of
// them.
static_assert(is<rv::Library&, decltype(Session::library)>);
static_assert(is<rv::Engine&, decltype(Session::engine)>);
static_assert(is<string, decltype(Session::styleName)>);
static_assert(is<std::int64_t, decltype(Session::songSeed)>);
static_assert(is<rv::Song, decltype(Session::song)>);
static_assert(is<vector<std::pair<string, int>>, decltype(Session::controlPercents)>);
static_assert(is<int, decltype(Session::complexity)>);
static_assert(is<optional<rv::Snapshot>, decltype(Session::complexityGesture)>);
static_assert(is<bool, decltype(Session::controlTouched)>);
static_assert(is<optional<rv::Pattern>, decltype(Session::editedMotif)>);
static_assert(is<string, decltype(Session::noteMapName)>);
static_assert(is<rv::DrumMapping, decltype(Session::noteMap)>);
static_assert(is<optional<rv::RenderedSong>, decltype(Session::rendered)>);
static_assert(is<optional<int>, decltype(Session::selectedSection)>);
static_assert(is<bool, decltype(Session::gridOnMotif)>);
static_assert(is<optional<int>, decltype(Session::gridFillBar)>);
static_assert(is<juce::File, decltype(Session::motifFolder)>);
// LibraryMotif is a type nested in Session, and its fields are checked one by one below.
static_assert(is<vector<Session::LibraryMotif>, decltype(Session::libraryMotifs)>);
static_assert(is<string, decltype(Session::range)>);
static_assert(is<bool, decltype(Session::loop)>);
static_assert(is<bool, decltype(Session::fixedDraw)>);
static_assert(is<string, decltype(Session::playTarget)>);
static_assert(is<bool, decltype(Session::hostPastEnd)>);
static_assert(is<bool, decltype(Session::building)>);
static_assert(is<juce::File, decltype(Session::LibraryMotif::file)>);
static_assert(is<juce::String, decltype(Session::LibraryMotif::name)>);
static_assert(is<string, decltype(Session::LibraryMotif::style)>);
static_assert(is<bool, decltype(Session::LibraryMotif::favorite)>);
static_assert(is<rv::Pattern, decltype(Session::LibraryMotif::pattern)>);
static_assert(is<rv::Controls, decltype(Session::LibraryMotif::params)>);

// Commands and queries, with the arguments the views pass.
static_assert(is<void, decltype(a<Session>().addMotif(true))>);
// The argument calls below go through overload resolution, so implicit conversions are allowed:
// redo(1) passes with either an int or a std::size_t parameter. The results are compared with is,
// so they must match exactly.
static_assert(is<void, decltype(a<Session>().addSection())>);
static_assert(is<void, decltype(a<Session>().anotherDraw())>);
static_assert(is<void, decltype(a<Session>().anotherLaneRhythm(a<string>()))>);
static_assert(is<void, decltype(a<Session>().anotherVersion(a<string>()))>);
static_assert(is<void, decltype(a<Session>().anotherSectionDraw())>);
static_assert(is<void, decltype(a<Session>().applyGridEdit(a<rv::Pattern>()))>);
static_assert(is<void, decltype(a<Session>().applyMotifToRole(0))>);
static_assert(is<void, decltype(a<Session>().backToTake(0))>);
static_assert(is<void, decltype(a<Session>().clearEdits(a<string>()))>);
static_assert(is<void, decltype(a<Session>().clearMotif())>);
static_assert(is<void, decltype(a<Session>().commitControl(a<string>()))>);
static_assert(is<void, decltype(a<Session>().commitComplexity())>);
static_assert(is<void, decltype(a<Session>().applyStyleDefaults())>);
// This is called on a<const Session>(), so controlPercent must be a const member function. The
// same holds for every query below that is written this way.
static_assert(is<int, decltype(a<const Session>().controlPercent(a<string>()))>);
// The style comes back as a const reference, so a version that returns a copy fails here.
static_assert(is<const rv::Style&, decltype(a<Session>().currentStyle())>);
static_assert(is<void, decltype(a<Session>().deleteSection(0))>);
static_assert(is<void, decltype(a<Session>().duplicateSection(0))>);
static_assert(is<void, decltype(a<Session>().editSection(0, a<rv::Section>()))>);
static_assert(is<optional<int>, decltype(a<const Session>().findKeptTake())>);
static_assert(is<void, decltype(a<Session>().followControls())>);
static_assert(is<void, decltype(a<Session>().forgetTakes())>);
static_assert(is<void, decltype(a<Session>().freezeSection())>);
// freezeWithMidi and importMotifMidi take a juce::String and return a bool, unlike the file
// commands further down, which return their error text.
static_assert(is<bool, decltype(a<Session>().freezeWithMidi(0, a<juce::String>()))>);
static_assert(is<rv::GridContent, decltype(a<const Session>().gridPattern())>);
// Sections are handed out as pointers to const SectionSpan, not as references or optionals.
static_assert(is<const rv::SectionSpan*, decltype(a<const Session>().gridSection())>);
static_assert(is<juce::String, decltype(a<const Session>().hostControlMessage())>);
static_assert(is<bool, decltype(a<Session>().importMotifMidi(a<juce::String>()))>);
static_assert(is<void, decltype(a<Session>().jumpSection(1))>);
// keepTake returns the same optional<int> as findKeptTake, but keepTake is not const.
static_assert(is<optional<int>, decltype(a<Session>().keepTake(false))>);
static_assert(is<void, decltype(a<Session>().loadFavorites())>);
static_assert(is<int, decltype(a<const Session>().motifCount())>);
static_assert(is<void, decltype(a<Session>().moveSection(0, 1))>);
static_assert(is<void, decltype(a<Session>().newMotif())>);
static_assert(is<void, decltype(a<Session>().newSong(a<string>()))>);
static_assert(is<void, decltype(a<Session>().newTake())>);
static_assert(is<void, decltype(a<Session>().play(a<string>()))>);
static_assert(is<optional<int>, decltype(a<const Session>().playingStep())>);
// playRange gives a pair of ints. styleTempoRange gives a pair of doubles, the same type as the
// 120.0 passed to setTempo.
static_assert(is<std::pair<int, int>, decltype(a<const Session>().playRange())>);
static_assert(is<void, decltype(a<Session>().pollHost())>);
static_assert(is<void, decltype(a<Session>().publishSong())>);
static_assert(is<void, decltype(a<Session>().pushUndo(a<juce::String>(), true))>);
static_assert(is<void, decltype(a<Session>().redo(1))>);
static_assert(is<vector<juce::String>, decltype(a<const Session>().redoNames())>);
static_assert(is<void, decltype(a<Session>().refreshPlayback())>);
static_assert(is<void, decltype(a<Session>().removeMotif(1))>);
static_assert(is<void, decltype(a<Session>().scanLibrary())>);
static_assert(is<vector<int>, decltype(a<const Session>().sectionsOnMotif(0))>);
static_assert(is<const rv::SectionSpan*, decltype(a<const Session>().selectedFrozenSection())>);
static_assert(is<const rv::SectionSpan*, decltype(a<const Session>().selectedLiveSection())>);
static_assert(is<void, decltype(a<Session>().selectMotif(0))>);
static_assert(is<void, decltype(a<Session>().selectSection(0))>);
static_assert(is<void, decltype(a<Session>().setComplexity(50))>);
static_assert(is<void, decltype(a<Session>().setControl(a<string>(), 50))>);
static_assert(is<void, decltype(a<Session>().setControlValues(a<rv::Controls>()))>);
static_assert(is<void, decltype(a<Session>().setFixedDraw(true))>);
static_assert(is<void, decltype(a<Session>().setLoop(true))>);
static_assert(is<void, decltype(a<Session>().setNoteMap(a<string>()))>);
static_assert(is<void, decltype(a<Session>().setPlayhead(0))>);
static_assert(is<void, decltype(a<Session>().setRange(a<string>()))>);
static_assert(is<void, decltype(a<Session>().setRangeEnd(0))>);
// A value-initialized std::optional is passed as a temporary, so the parameter may be by value,
// const& or &&, but not a non-const lvalue reference.
static_assert(is<void, decltype(a<Session>().setRoleColour(0, optional<std::int32_t>()))>);
static_assert(is<void, decltype(a<Session>().setSectionMotif(0, 1))>);
// The braced std::int64_t{1} has exactly the seed type, so this check does not depend on how an
// int literal would convert.
static_assert(is<void, decltype(a<Session>().setSongSeed(std::int64_t{1}))>);
static_assert(is<void, decltype(a<Session>().setSongSettings(a<string>(), 120.0, 4, 4))>);
static_assert(is<void, decltype(a<Session>().setStyle(a<string>()))>);
static_assert(is<void, decltype(a<Session>().setTempo(120.0))>);
static_assert(is<void, decltype(a<Session>().showFrozenBar(0))>);
static_assert(is<void, decltype(a<Session>().showMotif(0))>);
static_assert(is<optional<int>, decltype(a<const Session>().shownFillBar())>);
static_assert(is<int, decltype(a<const Session>().shownFrozenBar())>);
static_assert(is<void, decltype(a<Session>().stepSection(1))>);
static_assert(is<void, decltype(a<Session>().stop())>);
static_assert(is<std::pair<double, double>, decltype(a<const Session>().styleTempoRange(a<string>()))>);
static_assert(is<void, decltype(a<Session>().syncComplexity())>);
// takeLabel gives a juce::String, while most names elsewhere in the session are std::string.
static_assert(is<juce::String, decltype(a<const Session>().takeLabel(0))>);
static_assert(is<void, decltype(a<Session>().toggleLaneLock(a<string>()))>);
static_assert(is<void, decltype(a<Session>().togglePlay())>);
static_assert(is<void, decltype(a<Session>().undo(1))>);
static_assert(is<vector<juce::String>, decltype(a<const Session>().undoNames())>);
static_assert(is<void, decltype(a<Session>().unfreezeSection())>);

// Files: each command returns its error, empty on success.
static_assert(is<juce::String, decltype(a<Session>().openProject(a<juce::File>()))>);
// Each of these reads or writes a juce::File and reports through a juce::String. A command changed
// to return bool or void fails here.
static_assert(is<juce::String, decltype(a<Session>().saveProject(a<juce::File>()))>);
static_assert(is<juce::String, decltype(a<Session>().loadMotif(a<juce::File>()))>);
static_assert(is<juce::String, decltype(a<Session>().saveMotif(a<juce::File>()))>);
static_assert(is<juce::String, decltype(a<Session>().loadStructure(a<juce::File>()))>);
static_assert(is<juce::String, decltype(a<Session>().saveStructure(a<juce::File>()))>);
// The MIDI exports return files instead of error text: one file for the song or for a single
// section, and a juce::Array of files for all sections.
static_assert(is<juce::File, decltype(a<Session>().exportSongMidi())>);
static_assert(is<juce::File, decltype(a<Session>().exportSectionMidi(0))>);
static_assert(is<juce::Array<juce::File>, decltype(a<Session>().exportSectionsMidi())>);

// The motif library and the favourite styles, with their exact signatures.
static_assert(is<void (Session::*)(const juce::File&), decltype(&Session::loadLibraryMotif)>);
// Member function pointer types check every parameter with its const and reference, the return
// type and the function's own const qualification. If a second overload of one of these names were
// added, taking its address inside decltype would be ambiguous and the build would stop here.
static_assert(is<juce::String (Session::*)(const juce::String&), decltype(&Session::saveLibraryMotif)>);
// currentLibraryMotif is const and returns a pointer to a const LibraryMotif, so callers read the
// entry through the pointer without copying it.
static_assert(is<const Session::LibraryMotif* (Session::*)() const, decltype(&Session::currentLibraryMotif)>);
static_assert(is<juce::String (Session::*)() const, decltype(&Session::suggestLibraryName)>);
// libraryFile maps a juce::String to a juce::File and is const, so it leaves the session
// unchanged.
static_assert(is<juce::File (Session::*)(const juce::String&) const, decltype(&Session::libraryFile)>);
static_assert(is<void (Session::*)(const juce::File&), decltype(&Session::removeLibraryMotif)>);
// The style name goes by const std::string& together with a bool, and isFavoriteStyle also works
// on a const session.
static_assert(is<void (Session::*)(const string&, bool), decltype(&Session::setFavoriteStyle)>);
static_assert(is<bool (Session::*)(const string&) const, decltype(&Session::isFavoriteStyle)>);

} // namespace
