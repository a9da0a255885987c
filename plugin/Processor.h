#pragma once

#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

// The plug-in, in the VST3 module and in the standalone program alike. It owns
// the document store, the player, the settings file and the session for its
// whole life, passes every audio block to the player and every second lets go
// of the clips only the player still retains. It makes no sound: its one bus is
// a stereo output cleared in every block, and its product is MIDI. No host
// parameters, one program.
//
// Every entry point the host or JUCE calls catches what it could throw: a
// broken user document or a failing file system must never take the host down.
class RhyvoProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    RhyvoProcessor();
    ~RhyvoProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock; // the double-precision form stays JUCE's (never used)
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& data) override;
    void setStateInformation(const void* data, int size) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Every 1000 ms on the message thread: lets go of the clips that only the
    // player's retained list still holds.
    void timerCallback() override;

    // Reads the user folder into the store again, so that documents written
    // since the start (a note map just saved) can be found.
    void rescanLibrary();

    // The members the editor and the views reach, in construction order.
    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<rv::Session> session;

private:
    void scanUserFolder();
    // Runs call on the message thread's side: at once on that thread (or when
    // there is none), else holding the message manager's lock. False when the
    // lock could not be had (the thread is shutting down).
    static bool onMessageThread(const std::function<void()>& call);
    void rememberState(std::shared_ptr<const std::string> text);
    std::shared_ptr<const std::string> rememberedState() const;

    // The last state text given to or received from the host, kept without a
    // copy of its own: a long song's state runs to tens of megabytes.
    mutable std::mutex stateTextLock;
    std::shared_ptr<const std::string> lastStateText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RhyvoProcessor)
};
