// Built and linked on the session's layer, never run (with
// SessionStateNames.cpp): every operation of the session, with the signature
// its callers rely on, job by job.
#include "NameChecks.h"

#include "model/Clip.h"
#include "model/Controls.h"
#include "model/Json.h"
#include "model/Pattern.h"
#include "model/RenderedSong.h"
#include "model/Song.h"
#include "session/Session.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using rv::Session;
using std::optional;
using std::string;
using std::vector;
using Span = const rv::SectionSpan*;
using Ticks = std::pair<int, int>;

// The core every command ends with, the style, the controls and the motif slots.
void keepCore()
{
    using rv::names::keep;
    // Spelling out the member-pointer type in keep's argument ties publishSong to exactly this
    // signature: a new parameter or return type stops the build here.
    keep<void (Session::*)()>(&Session::publishSong);
    // makeProject is const and returns the Project by value.
    keep<rv::Project (Session::*)() const>(&Session::makeProject);
    // The lanes: null for every unlocked lane of the style.
    keep<void (Session::*)(bool, const vector<string>*, bool)>(&Session::regenerate);
    // currentStyle is non-const although it returns a const reference, so it needs a mutable
    // session.
    keep<const rv::Style& (Session::*)()>(&Session::currentStyle);
    keep<rv::Controls (Session::*)() const>(&Session::controls);
    keep<int (Session::*)(const string&) const>(&Session::controlPercent);
    // The callback takes no argument.
    keep<void (Session::*)(const std::function<void()>&)>(&Session::forEachMotif);
    // The draw seed is unsigned 64-bit, while setSongSeed takes a signed one.
    keep<std::uint64_t (Session::*)() const>(&Session::drawSeed);
    keep<void (Session::*)()>(&Session::notifyChange);
    keep<void (Session::*)(const juce::String&)>(&Session::postMessage);
    keep<void (Session::*)(int)>(&Session::selectMotif);
    keep<vector<rv::MotifState> (Session::*)() const>(&Session::allMotifStates);
    keep<rv::MotifState (Session::*)() const>(&Session::motifState);
    // loadMotifState takes the type that motifState returns.
    keep<void (Session::*)(const rv::MotifState&)>(&Session::loadMotifState);
    keep<void (Session::*)(const rv::Controls&)>(&Session::setControlValues);
    keep<void (Session::*)()>(&Session::syncComplexity);
}

// Transport, ranges and host following.
void keepTransport()
{
    using rv::names::keep;
    // play, setRange and makePlaybackClip each take a string.
    keep<void (Session::*)(const string&)>(&Session::play);
    keep<void (Session::*)()>(&Session::togglePlay);
    keep<void (Session::*)()>(&Session::stop);
    keep<optional<rv::Clip> (Session::*)(const string&)>(&Session::makePlaybackClip);
    keep<void (Session::*)()>(&Session::refreshPlayback);
    keep<void (Session::*)(const string&)>(&Session::setRange);
    keep<void (Session::*)(bool)>(&Session::setLoop);
    keep<void (Session::*)(int)>(&Session::setPlayhead);
    keep<void (Session::*)(int)>(&Session::setRangeEnd);
    keep<void (Session::*)(int)>(&Session::jumpSection);
    // playRange always returns a pair, while loopRange and fillRange may be empty.
    keep<Ticks (Session::*)() const>(&Session::playRange);
    keep<int (Session::*)() const>(&Session::playFrom);
    keep<optional<Ticks> (Session::*)() const>(&Session::loopRange);
    keep<int (Session::*)() const>(&Session::rangeAnchor);
    keep<optional<Ticks> (Session::*)() const>(&Session::fillRange);
    // The playhead and the playing step are optional ints.
    keep<optional<int> (Session::*)() const>(&Session::songPlayhead);
    keep<optional<int> (Session::*)() const>(&Session::playingStep);
    keep<juce::String (Session::*)() const>(&Session::engineStatus);
    keep<juce::String (Session::*)() const>(&Session::hostControlMessage);
    keep<void (Session::*)()>(&Session::pollHost);
}

// Undo, redo and takes; the host state.
void keepHistory()
{
    using rv::names::keep;
    // makeSnapshot is const and takes a label; restoreSnapshot takes its result back.
    keep<rv::Snapshot (Session::*)(const juce::String&) const>(&Session::makeSnapshot);
    keep<void (Session::*)(const rv::Snapshot&)>(&Session::restoreSnapshot);
    keep<void (Session::*)(const juce::String&, bool)>(&Session::pushUndo);
    keep<void (Session::*)(int)>(&Session::undo);
    keep<void (Session::*)(int)>(&Session::redo);
    // The undo and redo names come back as lists of juce::String.
    keep<vector<juce::String> (Session::*)() const>(&Session::undoNames);
    keep<vector<juce::String> (Session::*)() const>(&Session::redoNames);
    keep<void (Session::*)(const rv::Project&)>(&Session::applyProject);
    keep<void (Session::*)()>(&Session::newTake);
    // keepTake takes a bool and may return no index.
    keep<optional<int> (Session::*)(bool)>(&Session::keepTake);
    keep<void (Session::*)(int)>(&Session::backToTake);
    keep<juce::String (Session::*)(int) const>(&Session::takeLabel);
    keep<optional<int> (Session::*)() const>(&Session::findKeptTake);
    keep<void (Session::*)()>(&Session::forgetTakes);
    // saveState is non-const and returns Json; restoreState takes that Json back.
    keep<rv::Json (Session::*)()>(&Session::saveState);
    keep<void (Session::*)(const rv::Json&)>(&Session::restoreState);
}

// File commands, MIDI export, the motif library and the favourite styles.
void keepFiles()
{
    using rv::names::keep;
    // Each returns its error, empty on success.
    keep<juce::String (Session::*)(const juce::File&)>(&Session::saveStructure);
    keep<juce::String (Session::*)(const juce::File&)>(&Session::loadStructure);
    keep<juce::String (Session::*)(const juce::File&)>(&Session::saveMotif);
    keep<juce::String (Session::*)(const juce::File&)>(&Session::loadMotif);
    keep<juce::String (Session::*)(const juce::File&)>(&Session::openProject);
    keep<juce::String (Session::*)(const juce::File&)>(&Session::saveProject);
    // Exports return the written file instead of an error string, unlike the commands above.
    keep<juce::File (Session::*)()>(&Session::exportSongMidi);
    keep<juce::File (Session::*)(int)>(&Session::exportSectionMidi);
    // Per-section export returns a juce::Array of files.
    keep<juce::Array<juce::File> (Session::*)()>(&Session::exportSectionsMidi);

    keep<void (Session::*)()>(&Session::scanLibrary);
    keep<void (Session::*)(const juce::File&)>(&Session::loadLibraryMotif);
    keep<juce::String (Session::*)(const juce::String&)>(&Session::saveLibraryMotif);
    // The current library motif comes back as a const pointer to the nested LibraryMotif type.
    keep<const Session::LibraryMotif* (Session::*)() const>(&Session::currentLibraryMotif);
    keep<juce::String (Session::*)() const>(&Session::suggestLibraryName);
    keep<juce::File (Session::*)(const juce::String&) const>(&Session::libraryFile);
    keep<void (Session::*)(const juce::File&)>(&Session::removeLibraryMotif);
    keep<void (Session::*)(const string&, bool)>(&Session::setFavoriteStyle);
    keep<void (Session::*)()>(&Session::loadFavorites);
    keep<bool (Session::*)(const string&) const>(&Session::isFavoriteStyle);
}

// Controls, style and tempo.
void keepControls()
{
    using rv::names::keep;
    // setControl takes an int, the same type that controlPercent returns.
    keep<void (Session::*)(const string&, int)>(&Session::setControl);
    keep<void (Session::*)(const string&)>(&Session::commitControl);
    keep<void (Session::*)()>(&Session::followControls);
    // Complexity follows the same pattern: an int setter and a commit with no argument.
    keep<void (Session::*)(int)>(&Session::setComplexity);
    keep<void (Session::*)()>(&Session::commitComplexity);
    keep<void (Session::*)()>(&Session::applyStyleDefaults);
    keep<void (Session::*)(double)>(&Session::setTempo);
    keep<void (Session::*)(std::int64_t)>(&Session::setSongSeed);
    keep<void (Session::*)(const string&)>(&Session::setStyle);
    // The tempo range is a pair of doubles.
    keep<std::pair<double, double> (Session::*)(const string&) const>(&Session::styleTempoRange);
    keep<void (Session::*)(const string&)>(&Session::setNoteMap);
}

// Motifs and the step grid.
void keepMotifs()
{
    using rv::names::keep;
    // The grid reads a GridContent but is edited with a Pattern.
    keep<rv::GridContent (Session::*)() const>(&Session::gridPattern);
    keep<void (Session::*)(const rv::Pattern&)>(&Session::applyGridEdit);
    // Span is a raw const SectionSpan pointer, so these may return null at the type level.
    keep<Span (Session::*)() const>(&Session::selectedFrozenSection);
    keep<Span (Session::*)() const>(&Session::selectedLiveSection);
    keep<Span (Session::*)() const>(&Session::gridSection);
    // The shown fill bar is optional, while shownFrozenBar returns a plain int.
    keep<optional<int> (Session::*)() const>(&Session::shownFillBar);
    keep<void (Session::*)(int)>(&Session::showFillBar);
    keep<void (Session::*)()>(&Session::showGroove);
    keep<void (Session::*)()>(&Session::showMotifGrid);
    keep<void (Session::*)(int)>(&Session::showFrozenBar);
    keep<int (Session::*)() const>(&Session::shownFrozenBar);
    keep<void (Session::*)(const string&)>(&Session::toggleLaneLock);
    keep<void (Session::*)(const string&)>(&Session::anotherLaneRhythm);
    keep<void (Session::*)()>(&Session::clearMotif);
    keep<void (Session::*)()>(&Session::newMotif);
    keep<void (Session::*)(bool)>(&Session::addMotif);
    keep<void (Session::*)(int)>(&Session::removeMotif);
    keep<void (Session::*)(int)>(&Session::applyMotifToRole);
    keep<void (Session::*)(int, int)>(&Session::setSectionMotif);
    // Returns a list of section indices for one motif index.
    keep<vector<int> (Session::*)(int) const>(&Session::sectionsOnMotif);
    keep<void (Session::*)(int)>(&Session::showMotif);
    keep<int (Session::*)() const>(&Session::motifCount);
    // regeneratedMotif is non-const and returns a Pattern that setMotifPattern can take.
    keep<rv::Pattern (Session::*)()>(&Session::regeneratedMotif);
    keep<void (Session::*)(const rv::Pattern&)>(&Session::setMotifPattern);
}

// Structure editing.
void keepStructure()
{
    using rv::names::keep;
    // The whole list of sections is committed at once, with an optional index and a label.
    keep<void (Session::*)(const vector<rv::Section>&, optional<int>, const juce::String&)>(&Session::commitStructure);
    keep<void (Session::*)()>(&Session::addSection);
    keep<void (Session::*)(int, int)>(&Session::moveSection);
    keep<void (Session::*)(int)>(&Session::deleteSection);
    keep<void (Session::*)(int)>(&Session::duplicateSection);
    keep<void (Session::*)(int, const rv::Section&)>(&Session::editSection);
    // The parameter types line up with Song's title, bpm, numerator and denominator.
    keep<void (Session::*)(const string&, double, int, int)>(&Session::setSongSettings);
    keep<void (Session::*)(const string&)>(&Session::newSong);
    keep<void (Session::*)(int)>(&Session::selectSection);
    keep<void (Session::*)(int)>(&Session::stepSection);
}

// Section draws, freezing, versions and MIDI import.
void keepSectionDraws()
{
    using rv::names::keep;
    keep<void (Session::*)()>(&Session::anotherDraw);
    keep<void (Session::*)()>(&Session::anotherSectionDraw);
    keep<bool (Session::*)() const>(&Session::hasChanceNotes);
    keep<void (Session::*)(bool)>(&Session::setFixedDraw);
    keep<void (Session::*)()>(&Session::followSongSeed);
    keep<void (Session::*)(const string&)>(&Session::anotherVersion);
    keep<void (Session::*)()>(&Session::freezeSection);
    keep<void (Session::*)()>(&Session::unfreezeSection);
    keep<void (Session::*)()>(&Session::toggleFreeze);
    // The file by its path; whether it was done.
    keep<bool (Session::*)(int, juce::String)>(&Session::freezeWithMidi);
    // The path is passed as a juce::String by value; the bool reports success.
    keep<bool (Session::*)(juce::String)>(&Session::importMotifMidi);
    // The colour parameter is optional, matching Section::color.
    keep<void (Session::*)(int, optional<int>)>(&Session::setRoleColour);
    keep<void (Session::*)(const string&)>(&Session::clearEdits);
}

} // namespace

// Never called: keeps every operation of the session in the program.
void keepSessionCommandNames();
// Calls each group in turn, so no function in the unnamed namespace is left unused.
void keepSessionCommandNames()
{
    keepCore();
    keepTransport();
    keepHistory();
    keepFiles();
    keepControls();
    keepMotifs();
    keepStructure();
    keepSectionDraws();
}
