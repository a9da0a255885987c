// Built and linked on the plug-in's library, never run: the processor's
// members, what the editor and the views reach through it, and the function
// through which JUCE's wrappers make it.
#include "NameChecks.h"

#include "model/Library.h"
#include "player/Engine.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "session/Session.h"
#include "text/Translation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace {

using rv::names::is;
using Layout = juce::AudioProcessor::BusesLayout;

// The plug-in and the timer that lets the player's clips go.
static_assert(std::is_base_of_v<juce::AudioProcessor, RhyvoProcessor>);
static_assert(std::is_base_of_v<juce::Timer, RhyvoProcessor>);
static_assert(!std::is_abstract_v<RhyvoProcessor>);
static_assert(std::is_default_constructible_v<RhyvoProcessor>);

// The members the editor and the views reach, in construction order.
static_assert(is<rv::Library, decltype(RhyvoProcessor::library)>);
static_assert(is<rv::Engine, decltype(RhyvoProcessor::engine)>);
static_assert(is<std::unique_ptr<juce::PropertiesFile>, decltype(RhyvoProcessor::settings)>);
static_assert(is<std::unique_ptr<rv::Session>, decltype(RhyvoProcessor::session)>);

// Each override is the processor's own, with JUCE's signature.
static_assert(is<const juce::String (RhyvoProcessor::*)() const, decltype(&RhyvoProcessor::getName)>);
static_assert(is<void (RhyvoProcessor::*)(double, int), decltype(&RhyvoProcessor::prepareToPlay)>);
static_assert(is<void (RhyvoProcessor::*)(), decltype(&RhyvoProcessor::releaseResources)>);
static_assert(is<double (RhyvoProcessor::*)() const, decltype(&RhyvoProcessor::getTailLengthSeconds)>);
static_assert(is<bool (RhyvoProcessor::*)() const, decltype(&RhyvoProcessor::acceptsMidi)>);
static_assert(is<bool (RhyvoProcessor::*)() const, decltype(&RhyvoProcessor::producesMidi)>);
static_assert(is<juce::AudioProcessorEditor* (RhyvoProcessor::*)(), decltype(&RhyvoProcessor::createEditor)>);
static_assert(is<bool (RhyvoProcessor::*)() const, decltype(&RhyvoProcessor::hasEditor)>);
static_assert(is<int (RhyvoProcessor::*)(), decltype(&RhyvoProcessor::getNumPrograms)>);
static_assert(is<int (RhyvoProcessor::*)(), decltype(&RhyvoProcessor::getCurrentProgram)>);
static_assert(is<void (RhyvoProcessor::*)(int), decltype(&RhyvoProcessor::setCurrentProgram)>);
static_assert(is<const juce::String (RhyvoProcessor::*)(int), decltype(&RhyvoProcessor::getProgramName)>);
static_assert(is<void (RhyvoProcessor::*)(int, const juce::String&), decltype(&RhyvoProcessor::changeProgramName)>);
static_assert(is<void (RhyvoProcessor::*)(juce::MemoryBlock&), decltype(&RhyvoProcessor::getStateInformation)>);
static_assert(is<void (RhyvoProcessor::*)(const void*, int), decltype(&RhyvoProcessor::setStateInformation)>);
static_assert(is<bool (RhyvoProcessor::*)(const Layout&) const, decltype(&RhyvoProcessor::isBusesLayoutSupported)>);
static_assert(is<void (RhyvoProcessor::*)(), decltype(&RhyvoProcessor::timerCallback)>);
static_assert(is<void (RhyvoProcessor::*)(), decltype(&RhyvoProcessor::rescanLibrary)>);

// The editor it makes.
static_assert(std::is_base_of_v<juce::AudioProcessorEditor, RhyvoEditor>);
static_assert(std::is_constructible_v<RhyvoEditor, RhyvoProcessor&>);

} // namespace

// Never called: keeps every member of the processor in the program, the
// overrides by their qualified names (their addresses would hold none), and
// what the processor calls below it by name.
void keepProcessorNames(RhyvoProcessor& processor, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi,
                        juce::MemoryBlock& state, const Layout& layout);
void keepProcessorNames(RhyvoProcessor& processor, juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi,
                        juce::MemoryBlock& state, const Layout& layout)
{
    using rv::names::keep;
    const RhyvoProcessor made;
    keep<juce::AudioProcessor* (*)()>(&createPluginFilter);
    const RhyvoEditor editor(processor);

    RhyvoProcessor& p = processor;
    (void)p.RhyvoProcessor::getName();
    p.RhyvoProcessor::prepareToPlay(44100.0, 512);
    p.RhyvoProcessor::releaseResources();
    p.RhyvoProcessor::processBlock(audio, midi);
    (void)p.RhyvoProcessor::getTailLengthSeconds();
    (void)p.RhyvoProcessor::acceptsMidi();
    (void)p.RhyvoProcessor::producesMidi();
    (void)p.RhyvoProcessor::createEditor();
    (void)p.RhyvoProcessor::hasEditor();
    (void)p.RhyvoProcessor::getNumPrograms();
    (void)p.RhyvoProcessor::getCurrentProgram();
    p.RhyvoProcessor::setCurrentProgram(0);
    (void)p.RhyvoProcessor::getProgramName(0);
    p.RhyvoProcessor::changeProgramName(0, {});
    p.RhyvoProcessor::getStateInformation(state);
    p.RhyvoProcessor::setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    (void)p.RhyvoProcessor::isBusesLayoutSupported(layout);
    p.RhyvoProcessor::timerCallback();
    keep<void (RhyvoProcessor::*)()>(&RhyvoProcessor::rescanLibrary);

    // The store the processor fills and scans, and the language it sets.
    keep<void (rv::Library::*)(const std::filesystem::path&)>(&rv::Library::scan);
    keep<void (*)(const rv::Library&, const std::string&)>(&rv::setLanguage);
}
