// Built and linked on the session's layer, never run (with
// SessionCommandNames.cpp): the session's state, the value types it keeps
// and hands out, and the free functions of its layer: the temp folder, the
// playback log, the random seeds, the files the commands read and the MIDI
// import they share.
#include "NameChecks.h"

#include "model/Json.h"
#include "model/MidiImport.h"
#include "model/NoteMap.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"
#include "player/Engine.h"
#include "session/PlaybackLog.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "session/SessionSections.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using rv::Session;
using rv::names::is;
using std::optional;
using std::string;
using std::vector;
using Percents = vector<std::pair<string, int>>;

// One motif slot: the edited motif, the generated one, its seeds and padlocks.
static_assert(is<optional<rv::Pattern>, decltype(rv::MotifState::motif)>);
static_assert(is<optional<rv::Pattern>, decltype(rv::MotifState::generatedMotif)>);
static_assert(is<rv::LaneSeeds, decltype(rv::MotifState::laneSeeds)>);
static_assert(is<std::set<string>, decltype(rv::MotifState::lockedLanes)>);
static_assert(std::is_copy_constructible_v<rv::MotifState> && std::is_move_constructible_v<rv::MotifState>);

// One undo step, its fields in order.
static_assert(is<optional<rv::Pattern>, decltype(rv::Snapshot::motif)>);
static_assert(is<optional<rv::Pattern>, decltype(rv::Snapshot::generatedMotif)>);
static_assert(is<rv::LaneSeeds, decltype(rv::Snapshot::laneSeeds)>);
static_assert(is<rv::Song, decltype(rv::Snapshot::song)>);
static_assert(is<std::set<string>, decltype(rv::Snapshot::lockedLanes)>);
static_assert(is<std::int64_t, decltype(rv::Snapshot::songSeed)>);
static_assert(is<string, decltype(rv::Snapshot::styleName)>);
static_assert(is<Percents, decltype(rv::Snapshot::controlPercents)>);
static_assert(is<juce::String, decltype(rv::Snapshot::name)>);
static_assert(is<std::uint32_t, decltype(rv::Snapshot::time)>);
static_assert(is<vector<rv::MotifState>, decltype(rv::Snapshot::motifs)>);
static_assert(is<int, decltype(rv::Snapshot::currentMotif)>);

// One kept take.
static_assert(is<juce::String, decltype(rv::Take::time)>);
static_assert(is<rv::Project, decltype(rv::Take::project)>);
static_assert(is<bool, decltype(rv::Take::automatic)>);
static_assert(is<vector<optional<rv::Pattern>>, decltype(rv::Take::generated)>);

// What the step grid shows.
static_assert(is<string, decltype(rv::GridContent::mode)>);
static_assert(is<rv::Pattern, decltype(rv::GridContent::pattern)>);
static_assert(is<std::set<std::pair<string, int>>, decltype(rv::GridContent::editedCells)>);
static_assert(is<std::map<std::pair<string, int>, rv::Hit>, decltype(rv::GridContent::extraHits)>);
static_assert(is<optional<int>, decltype(rv::GridContent::fillStartStep)>);

// One motif of the library.
static_assert(is<juce::File, decltype(Session::LibraryMotif::file)>);
static_assert(is<juce::String, decltype(Session::LibraryMotif::name)>);
static_assert(is<string, decltype(Session::LibraryMotif::style)>);
static_assert(is<bool, decltype(Session::LibraryMotif::favorite)>);
static_assert(is<rv::Pattern, decltype(Session::LibraryMotif::pattern)>);
static_assert(is<rv::Controls, decltype(Session::LibraryMotif::params)>);

// The session's members, in declaration order.
static_assert(is<std::function<void()>, decltype(Session::onChange)>);
static_assert(is<std::function<void(const juce::String&)>, decltype(Session::onMessage)>);
static_assert(is<rv::Library&, decltype(Session::library)>);
static_assert(is<rv::Engine&, decltype(Session::engine)>);
static_assert(is<std::map<string, rv::Style>, decltype(Session::styleCache)>);
static_assert(is<string, decltype(Session::styleName)>);
static_assert(is<std::int64_t, decltype(Session::songSeed)>);
static_assert(is<rv::Song, decltype(Session::song)>);
static_assert(is<Percents, decltype(Session::controlPercents)>);
static_assert(is<int, decltype(Session::complexity)>);
static_assert(is<optional<rv::Snapshot>, decltype(Session::pendingComplexityStep)>);
static_assert(is<bool, decltype(Session::controlsTouched)>);
static_assert(is<optional<rv::Pattern>, decltype(Session::motif)>);
static_assert(is<optional<rv::Pattern>, decltype(Session::generatedMotif)>);
static_assert(is<rv::LaneSeeds, decltype(Session::laneSeeds)>);
static_assert(is<std::set<string>, decltype(Session::lockedLanes)>);
static_assert(is<vector<rv::MotifState>, decltype(Session::motifs)>);
static_assert(is<int, decltype(Session::currentMotif)>);
static_assert(is<string, decltype(Session::noteMapName)>);
static_assert(is<rv::DrumMapping, decltype(Session::noteMap)>);
static_assert(is<optional<rv::RenderedSong>, decltype(Session::rendered)>);
static_assert(is<optional<int>, decltype(Session::selectedSection)>);
static_assert(is<bool, decltype(Session::gridOnMotif)>);
static_assert(is<optional<int>, decltype(Session::fillBar)>);
static_assert(is<int, decltype(Session::frozenBar)>);
static_assert(is<vector<rv::Snapshot>, decltype(Session::undoSteps)>);
static_assert(is<vector<rv::Snapshot>, decltype(Session::redoSteps)>);
static_assert(is<vector<rv::Take>, decltype(Session::takes)>);
// A version heard is the set of (lane, 32nd-note slot) of its notes.
static_assert(
    is<std::map<std::pair<string, string>, vector<std::set<std::pair<string, int>>>>, decltype(Session::versionHistory)>);
static_assert(is<std::map<string, vector<vector<bool>>>, decltype(Session::rhythmHistory)>);
static_assert(is<juce::File, decltype(Session::motifFolder)>);
static_assert(is<vector<Session::LibraryMotif>, decltype(Session::libraryMotifs)>);
static_assert(is<vector<string>, decltype(Session::favoriteStyles)>);
static_assert(is<string, decltype(Session::range)>);
static_assert(is<optional<std::pair<int, int>>, decltype(Session::customRange)>);
static_assert(is<bool, decltype(Session::loop)>);
static_assert(is<bool, decltype(Session::fixedDraw)>);
static_assert(is<int, decltype(Session::cursor)>);
static_assert(is<string, decltype(Session::playTarget)>);
static_assert(is<bool, decltype(Session::replaying)>);
static_assert(is<std::uint32_t, decltype(Session::playStartTime)>);
static_assert(is<bool, decltype(Session::pendingWarned)>);
static_assert(is<bool, decltype(Session::hostPastEnd)>);
static_assert(is<bool, decltype(Session::followingHost)>);
static_assert(is<double, decltype(Session::hostTempo)>);
static_assert(is<bool, decltype(Session::playLogged)>);
static_assert(is<std::int64_t, decltype(Session::blocksAtPlay)>);
static_assert(is<std::int64_t, decltype(Session::notesAtPlay)>);
static_assert(is<bool, decltype(Session::building)>);
// Four of them under the names the interface knows them by as well: each
// refers to its member, so that both names are one state.
static_assert(is<optional<rv::Snapshot>&, decltype(Session::complexityGesture)>);
static_assert(is<bool&, decltype(Session::controlTouched)>);
static_assert(is<optional<rv::Pattern>&, decltype(Session::editedMotif)>);
static_assert(is<optional<int>&, decltype(Session::gridFillBar)>);

// Made once by the processor on its store and player, never copied.
static_assert(std::is_constructible_v<Session, rv::Library&, rv::Engine&>);
static_assert(!std::is_copy_constructible_v<Session> && !std::is_copy_assignable_v<Session>);

} // namespace

// Never called: keeps the session's making and the layer's free functions in
// the program, each with its signature.
void keepSessionStateNames(rv::Library& library, rv::Engine& engine);
void keepSessionStateNames(rv::Library& library, rv::Engine& engine)
{
    using rv::names::keep;
    const Session made(library, engine);
    keep<juce::File (*)()>(&rv::tempFolder);
    keep<void (*)(const juce::String&)>(&rv::appendPlaybackLog);
    keep<std::int64_t (*)()>(&rv::randomSeed);
    keep<rv::Json (*)(const rv::Project&)>(&rv::projectKey);
    keep<optional<rv::Json> (*)(const juce::File&, juce::String&)>(&rv::readJsonFile);
    keep<juce::String (*)(const juce::File&, const juce::String&)>(&rv::fileBaseName);
    keep<optional<rv::MidiImport> (*)(const juce::File&, const rv::DrumMapping&, juce::String&)>(&rv::readMidiForImport);
    keep<juce::String (*)(const rv::MidiImport&)>(&rv::ignoredNotesMessage);
}
