/*
 * Lists the English texts that JUCE's own components show, and hands JUCE their translations.
 * giveJuceTranslations walks that list and looks each text up in the table under its document key.
 * It writes every translation it finds as one line of a JUCE translation file and installs that
 * file as JUCE's current mappings; when nothing is found, it removes the mappings instead. A
 * singleton deleted at JUCE's shutdown clears the mappings then, and it is created before any
 * mappings are set.
 */
#include "text/JuceTexts.h"

#include <juce_events/juce_events.h>

namespace rv {

const std::vector<JuceText>& juceOwnTexts()
{
    // Built once, on the first call, and kept for the program's life. Each entry's first text is
    // what JUCE passes to its lookup; a second text, where one is given, is the key read from the
    // table instead.
    static const std::vector<JuceText> texts{
        {"Open"},
        {"OK"},
        {"Choose"},
        {"file:"},
        {"New Folder"},
        {"Go up to parent directory"},
        {"Home folder"},
        {"Documents"},
        {"Music"},
        {"Pictures"},
        {"Desktop"},
        {"File already exists"},
        {"There's already a file called: FLNM"},
        {"Are you sure you want to overwrite it?"},
        {"Overwrite"},
        {"Please enter the name for the folder"},
        {"Create Folder"},
        {"Couldn't create the folder!"},
        {"Audio/MIDI Settings..."},
        {"Audio/MIDI Settings"},
        {"Save current state..."},
        {"Load a saved state..."},
        {"Reset to default state"},
        {"Save current state"},
        {"Load a saved state"},
        {"Error whilst saving"},
        {"Error whilst loading"},
        {"Couldn't write to the specified file!"},
        {"Couldn't read from the specified file!"},
        {"Audio device type:"},
        {"Device:"},
        {"Output:"},
        {"Input:"},
        {"Sample rate:"},
        {"Audio buffer size:"},
        {"Active MIDI inputs:"},
        {"MIDI Output:"},
        {"No MIDI inputs available"},
        {"Active output channels:"},
        {"Active input channels:"},
        {"(no audio output channels found)"},
        {"(no audio input channels found)"},
        {"Error when trying to open audio device!"},
        {"Show advanced settings..."},
        {"Test"},
        {"Plays a test tone"},
        {"none", "none (no device chosen)"}, // "<< none >>": no output, input or MIDI output chosen
        {"Cancel"},
        {"Save"},
        {"Yes"},
        {"No"},
        // A text field's right-click menu.
        {"Cut"},
        {"Copy"},
        {"Paste"},
        {"Delete"},
        {"Select All"},
        {"Undo"},
        {"Redo"},
    };
    return texts;
}

namespace {

// JUCE keeps its mappings in a static of its own, which would outlive JUCE's
// count of its objects: they go with JUCE's shutdown instead.
struct MappingsAtShutdown : juce::DeletedAtShutdown
{
    ~MappingsAtShutdown() override
    {
        // Removing the mappings deletes the table JUCE took over, so it is gone before JUCE's
        // shutdown ends; clearing the singleton lets a later getInstance build a fresh one.
        juce::LocalisedStrings::setCurrentMappings(nullptr);
        clearSingletonInstance();
    }

    JUCE_DECLARE_SINGLETON(MappingsAtShutdown, false)
};

JUCE_IMPLEMENT_SINGLETON(MappingsAtShutdown)

// A text in the quoted form JUCE's translation files use.
juce::String quoted(const std::string& text)
{
    // Quotes and line breaks are escaped so that each text stays one quoted entry on one line. For
    // example, a text holding a double quote and a line break is written with backslash-quote and
    // backslash-n.
    return "\""
           + juce::String::fromUTF8(text.data(), static_cast<int>(text.size())).replace("\"", "\\\"").replace("\n", "\\n")
           + "\"";
}

} // namespace

void giveJuceTranslations(const std::map<std::string, std::string>& table)
{
    juce::String file;
    for (const JuceText& text : juceOwnTexts())
    {
        const auto found = table.find(text.documentKey());
        // A missing or empty translation writes no line, so JUCE shows its own English for that
        // text.
        if (found == table.end() || found->second.empty())
            continue;
        // One line per text, as JUCE's file form wants it: "OK" = "<translation>".
        file << quoted(text.juce) << " = " << quoted(found->second) << "\n";
    }
    // JUCE takes the mappings over; none at all is its English.
    if (file.isEmpty())
    {
        juce::LocalisedStrings::setCurrentMappings(nullptr);
        return;
    }
    // Created before JUCE holds any mappings, so the cleanup at shutdown exists whenever they do;
    // later calls return the same instance.
    MappingsAtShutdown::getInstance();
    // The false keeps the keys case-sensitive, as the English texts are written.
    juce::LocalisedStrings::setCurrentMappings(new juce::LocalisedStrings(file, false));
}

} // namespace rv
