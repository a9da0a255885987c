// Built and linked on the session's layer, never run (with the other session
// names): what the session's commands call in the layers below, by name and
// with the signature they call it with: the clips, the song model, the
// documents, the MIDI files, the controls, the generator and the texts.
#include "NameChecks.h"

#include "generator/MotifGenerator.h"
#include "generator/RenderProject.h"
#include "generator/SectionPlan.h"
#include "generator/Style.h"
#include "generator/StyleCatalogue.h"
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
#include "model/TimeSignature.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using std::optional;
using std::string;
using std::vector;
using rv::Json;

// The value types the commands pass, each complete where the session uses it.
template <typename... Types>
constexpr bool complete = ((sizeof(Types) > 0) && ...);
static_assert(complete<rv::Clip, rv::Controls, rv::DrumMapping, rv::FillEdit, rv::FrozenEvent, rv::Hit, rv::Json,
                       rv::Library, rv::MidiImport, rv::Pattern, rv::Project, rv::ProjectMotif, rv::RenderedSong,
                       rv::Section, rv::SectionSpan, rv::Song, rv::Style, rv::TimeSignature>);

// Clips and the song model.
void keepModel()
{
    using rv::names::keep;
    keep<rv::Clip (*)(const rv::Pattern&, const rv::DrumMapping&, double, double)>(&rv::buildPatternClip);
    // The song from one tick to another, looping, live draw, fixed draw.
    keep<rv::Clip (*)(const rv::RenderedSong&, const rv::DrumMapping&, int, int, bool, bool, bool)>(&rv::buildSongClip);
    keep<optional<std::pair<int, int>> (*)(const rv::RenderedSong&, int)>(&rv::fillPlayRange);
    keep<rv::RenderedSong (rv::RenderedSong::*)(int) const>(&rv::RenderedSong::sectionSong);
    keep<string (rv::Section::*)() const>(&rv::Section::baseName);
    keep<rv::TimeSignature (rv::Song::*)(const rv::Section&, int) const>(&rv::Song::sectionMeter);
    keep<rv::Pattern (rv::Pattern::*)(const rv::TimeSignature&) const>(&rv::Pattern::toMeter);
    keep<vector<rv::StepEdit> (*)(const rv::Pattern&, const rv::Pattern&)>(&rv::diffEdits);
    keep<rv::Pattern (*)(rv::Pattern, const vector<rv::StepEdit>&)>(&rv::applyEdits);
    keep<double (*)(double, int)>(&rv::roundTo);
    keep<int (*)(double)>(&rv::velocityFromDouble);
}

// Documents, note maps and MIDI files.
void keepDocuments()
{
    using rv::names::keep;
    keep<Json (*)(std::string_view)>(&rv::parseJson);
    keep<string (*)(double)>(&rv::formatShortest);
    keep<const Json& (Json::*)(std::string_view) const>(&Json::at);
    keep<Json (Json::*)(std::string_view, Json) const>(&Json::get);
    keep<string (Json::*)(int) const>(&Json::dump);
    keep<void (Json::*)(std::string_view)>(&Json::erase);
    keep<optional<string> (*)(const Json&)>(&rv::documentKind);
    // The default title of a song that names none; a pool for its frozen notes.
    keep<rv::Project (*)(const Json&, const string&, rv::FrozenNotesPool*)>(&rv::readProject);
    keep<Json (*)(const rv::Project&)>(&rv::writeProject);
    keep<rv::Song (*)(const Json&, const string&)>(&rv::readStructure);
    keep<Json (*)(const rv::Song&)>(&rv::writeStructure);
    keep<rv::Pattern (*)(const Json&)>(&rv::readPattern);
    keep<Json (*)(const rv::Pattern&)>(&rv::writePattern);
    keep<rv::DrumMapping (*)(const rv::Library&, const string&)>(&rv::loadNoteMap);
    keep<rv::MidiImport (*)(const vector<std::uint8_t>&, const rv::DrumMapping&)>(&rv::importMidi);
    keep<rv::Pattern (*)(const vector<rv::FrozenEvent>&, const rv::TimeSignature&, int)>(&rv::eventsToPattern);
    // The meter goes in as the section's and comes out as the import's.
    keep<rv::Section (*)(const rv::Section&, const rv::MidiImport&, rv::TimeSignature&)>(&rv::sectionFromImport);
    keep<int (rv::MidiImport::*)() const>(&rv::MidiImport::ignoredNoteCount);
    keep<vector<std::uint8_t> (*)(const rv::RenderedSong&, const rv::DrumMapping&)>(&rv::writeMidiFile);
    keep<string (*)(const rv::RenderedSong&, int)>(&rv::midiExportFileName);
}

// Controls, styles and the generator.
void keepGenerator()
{
    using rv::names::keep;
    keep<double (*)(const rv::Controls&, const string&)>(&rv::controlValue);
    keep<void (*)(rv::Controls&, const rv::Controls&)>(&rv::overrideControls);
    keep<rv::Controls (*)(const rv::Controls&, double)>(&rv::applyComplexity);
    keep<double (*)(double)>(&rv::intensityFactor);
    keep<rv::Controls (*)(const Json&)>(&rv::readControls);
    keep<Json (*)(const rv::Controls&)>(&rv::writeControls);
    // The style's defaults under the given controls; null: its defaults alone.
    keep<rv::Controls (*)(const rv::Style&, const rv::Controls*)>(&rv::effectiveControls);
    keep<rv::Style (*)(const rv::Library&, const string&)>(&rv::loadStyle);
    keep<vector<rv::StyleCategory> (*)(const rv::Library&)>(&rv::styleCatalogue);
    keep<rv::Pattern (*)(const rv::Style&, std::int64_t, const rv::GenerateOptions&)>(&rv::generatePattern);
    keep<rv::Pattern (*)(const rv::Pattern&)>(&rv::chokeHats);
    keep<rv::Controls (*)(const rv::Style&, const rv::Song&, const rv::Section&, const rv::Controls*)>(
        &rv::sectionControls);
    keep<rv::RenderedSong (*)(const rv::Project&, const rv::Style&)>(&rv::renderProject);
    // The render written into the last render's note lists.
    keep<rv::RenderedSong (*)(const rv::Project&, const rv::Style&, rv::RenderRoom)>(&rv::renderProject);
}

// The texts of the messages.
void keepTexts()
{
    using rv::names::keep;
    keep<juce::String (*)(const string&)>(&rv::tr);
    keep<juce::String (*)(const char*, std::initializer_list<std::pair<const char*, juce::String>>)>(&rv::trArgs);
    keep<juce::String (*)(int)>(&rv::barsText);
    keep<juce::String (*)(const string&)>(&rv::controlDisplayName);
    keep<juce::String (*)(const string&)>(&rv::laneDisplayName);
    keep<juce::String (*)(std::int64_t)>(&rv::seedText);
}

} // namespace

// Never called: keeps every function above in the program.
void keepSessionCallNames();
void keepSessionCallNames()
{
    keepModel();
    keepDocuments();
    keepGenerator();
    keepTexts();
}
