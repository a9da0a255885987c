#include "ui/main/FileCommands.h"

#include "session/FileNames.h"
#include "session/FileWrite.h"
#include "session/PlaybackLog.h"

namespace rv::ui {

bool hasRetouchedSections(const Song& song)
{
    for (const Section& s : song.sections)
        if (s.variationSeed || s.fillSeed || s.chanceSeed || !s.edits.empty() || s.frozen)
            return true;
    return false;
}

juce::File midiTarget(const juce::File& chosen)
{
    return withExtension(chosen, ".mid");
}

juce::String unwrittenExportMessage()
{
    return cannotWriteMessage(tempFolder().getFullPathName());
}

juce::String copyExportedMidi(const juce::File& exported, const juce::File& target)
{
    if (exported == juce::File() || !exported.existsAsFile())
        return unwrittenExportMessage();
    if (!copyFileContent(exported, target))
        return cannotWriteMessage(target.getFullPathName());
    return {};
}

juce::File firstDialogFolder()
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    if (documents.isDirectory())
        return documents;
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

void showFileChooser(std::unique_ptr<juce::FileChooser>& slot, const juce::String& title, const juce::String& patterns,
                     bool save, const juce::File& start, std::function<void(const juce::File&)> onChosen)
{
    // The previous chooser goes first: its dialog closes and its callback is dropped.
    slot.reset();
    slot = std::make_unique<juce::FileChooser>(title, start, patterns);
    const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                 | juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    slot->launchAsync(flags, [onChosen = std::move(onChosen)](const juce::FileChooser& chooser) {
        const juce::File result = chooser.getResult();
        if (result.getFullPathName().isNotEmpty())
            onChosen(result);
    });
}

} // namespace rv::ui
