#include "plugin/Processor.h"

#include "model/BuiltinDocuments.h"
#include "model/DocumentLimits.h"
#include "player/Standalone.h"
#include "plugin/RhyvoEditor.h"
#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"

#include <array>
#include <charconv>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tembrio";
    options.filenameSuffix = ".settings";
    options.folderName = "Tembrio";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

// The sample rate as the host gave it, in the general form with at most six
// significant digits ("44100", "0", "88200", "1e+06"), independent of the locale.
juce::String generalNumber(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
    return juce::String(text.data(), static_cast<size_t>(result.ptr - text.data()));
}

void logError(const juce::String& what, const char* error)
{
    try
    {
        rv::appendPlaybackLog(what + ": " + juce::String::fromUTF8(error));
    }
    catch (...)
    {
    }
}

} // namespace

RhyvoProcessor::RhyvoProcessor()
    : juce::AudioProcessor(BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo(), true))
{
    // The settings file lives in the user folder under the name JUCE's own
    // default would not give it on Linux; when the user folder is unknown the
    // settings are kept in memory only for this run. JUCE's standalone window
    // keeps its own keys ("audioSetup", "filterState", its position) in a file
    // of its own (on Linux ~/.config/Tembrio.settings), so neither file object
    // ever writes over the other's keys.
    settings = std::make_unique<juce::PropertiesFile>(rv::settingsFile(), settingsOptions());

    rv::addBuiltinDocuments(library);
    scanUserFolder();

    try
    {
        rv::setLanguage(library, settings->getValue("language", "en").toStdString());
    }
    catch (const std::exception& error)
    {
        logError("language not set", error.what());
    }

    // The session falls back to the built-in document of the same name when a
    // user's style, note map or song cannot be read. Should it fail all the
    // same, it starts again over the built-in documents alone: the plug-in
    // still loads, without the user's documents.
    try
    {
        session = std::make_unique<rv::Session>(library, engine, rv::appDataFolder());
    }
    catch (const std::exception& error)
    {
        logError("user documents ignored", error.what());
    }
    catch (...)
    {
        logError("user documents ignored", "unknown error");
    }
    if (session == nullptr)
    {
        try
        {
            library = rv::Library{};
            rv::addBuiltinDocuments(library);
            session = std::make_unique<rv::Session>(library, engine, rv::appDataFolder());
        }
        catch (const std::exception& error)
        {
            logError("session not started", error.what());
        }
        catch (...)
        {
            logError("session not started", "unknown error");
        }
    }
    // Without an audio device the standalone program never plays: the session
    // says where to choose one rather than speak of a host.
    rv::setStandaloneProgram(wrapperType == juce::AudioProcessor::wrapperType_Standalone);

    startTimer(1000);
}

RhyvoProcessor::~RhyvoProcessor()
{
    stopTimer();
    session.reset();  // writes nothing
    settings.reset(); // writes pending changes
    // The player (dropping its clips) and the store go with the members.
}

void RhyvoProcessor::scanUserFolder()
{
    // A file that cannot be read stops the scan: the documents read before it
    // stay, and the failure is noted in the playback log.
    try
    {
        const auto folder = rv::appDataFolder();
        if (folder != juce::File())
            library.scan(std::filesystem::path(folder.getFullPathName().toStdString()));
    }
    catch (const std::exception& error)
    {
        logError("user folder not fully read", error.what());
    }
}

void RhyvoProcessor::rescanLibrary()
{
    scanUserFolder();
}

const juce::String RhyvoProcessor::getName() const
{
    return "Tembrio";
}

void RhyvoProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    try
    {
        engine.prepare(sampleRate);
        rv::appendPlaybackLog("prepare " + generalNumber(sampleRate) + " Hz, " + juce::String(samplesPerBlock)
                              + " samples");
    }
    catch (...)
    {
    }
}

void RhyvoProcessor::releaseResources() {}

void RhyvoProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    std::optional<juce::AudioPlayHead::PositionInfo> position;
    try
    {
        if (auto* head = getPlayHead())
            if (const auto info = head->getPosition())
                position = *info;
    }
    catch (...)
    {
        position.reset();
    }
    // The incoming MIDI stays in the buffer and goes out with what the player adds.
    engine.process(midi, buffer.getNumSamples(), position);
}

double RhyvoProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool RhyvoProcessor::acceptsMidi() const
{
    return true;
}

bool RhyvoProcessor::producesMidi() const
{
    return true;
}

// The editor exists only while the window is open; the wrapper deletes it,
// always before the processor.
juce::AudioProcessorEditor* RhyvoProcessor::createEditor()
{
    try
    {
        rv::appendPlaybackLog(juce::String("window opened | ")
                              + juce::AudioProcessor::getWrapperTypeDescription(wrapperType));
    }
    catch (...)
    {
    }
    try
    {
        return new RhyvoEditor(*this);
    }
    catch (const std::exception& error)
    {
        logError("window not opened", error.what());
    }
    catch (...)
    {
        logError("window not opened", "unknown error");
    }
    return nullptr;
}

bool RhyvoProcessor::hasEditor() const
{
    return true;
}

int RhyvoProcessor::getNumPrograms()
{
    return 1;
}

int RhyvoProcessor::getCurrentProgram()
{
    return 0;
}

void RhyvoProcessor::setCurrentProgram(int) {}

const juce::String RhyvoProcessor::getProgramName(int)
{
    return {};
}

void RhyvoProcessor::changeProgramName(int, const juce::String&) {}

// The host asks for the state and hands it back on a thread of its own, while
// JUCE's message thread (and the timer) may run beside it: the session and the
// translation table are the message thread's, so the calls run under its lock.
bool RhyvoProcessor::onMessageThread(const std::function<void()>& call)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr || messages->isThisTheMessageThread() || messages->currentThreadHasLockedMessageManager())
    {
        call();
        return true;
    }
    const juce::MessageManagerLock lock;
    if (!lock.lockWasGained())
        return false;
    call();
    return true;
}

void RhyvoProcessor::rememberState(std::shared_ptr<const std::string> text)
{
    const std::lock_guard<std::mutex> hold(stateTextLock);
    lastStateText = std::move(text);
}

std::shared_ptr<const std::string> RhyvoProcessor::rememberedState() const
{
    const std::lock_guard<std::mutex> hold(stateTextLock);
    return lastStateText;
}

// The session's state document as compact JSON text. Should the session fail
// to give it, the host gets the last state produced or received rather than
// nothing, so a project saved then keeps the user's song.
void RhyvoProcessor::getStateInformation(juce::MemoryBlock& data)
{
    std::shared_ptr<const std::string> text;
    try
    {
        bool produced = false;
        onMessageThread([&] {
            if (session == nullptr)
                return;
            try
            {
                text = session->sharedStateText();
                produced = true;
            }
            catch (const std::exception& error)
            {
                logError("state not saved", error.what());
            }
        });
        if (produced)
            rememberState(text);
        else
            text = rememberedState();
        if (text != nullptr)
            data.replaceAll(text->data(), text->size());
        else
            data.reset();
    }
    catch (...)
    {
        try
        {
            text = rememberedState();
            if (text != nullptr)
                data.replaceAll(text->data(), text->size());
            else
                data.reset();
        }
        catch (...)
        {
        }
    }
}

// The session takes what it can of the state; a state it refuses (no JSON, a
// member it cannot read, a bound it passes, a style it lacks) it holds, and
// hands back to the host byte for byte until the user changes the song. The
// processor and the session keep the one text.
void RhyvoProcessor::setStateInformation(const void* data, int size)
{
    try
    {
        if (data == nullptr || size <= 0)
            return;
        const auto text = std::make_shared<const std::string>(static_cast<const char*>(data),
                                                              static_cast<std::size_t>(size));
        rememberState(text);
        onMessageThread([&] {
            if (session != nullptr)
                session->restoreStateText(text);
        });
    }
    catch (...)
    {
    }
}

bool RhyvoProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return layouts.getMainInputChannelSet().size() == 0
           && (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo());
}

void RhyvoProcessor::timerCallback()
{
    try
    {
        engine.collectGarbage();
    }
    catch (...)
    {
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new RhyvoProcessor();
}
