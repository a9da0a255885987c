/*
 * Helpers for the main view's file commands. They test whether a song's sections carry retouching,
 * name the .mid target of a chosen file and copy an exported MIDI file there, returning an empty
 * string on success or a message to show. They also pick the folder where a dialog first opens. A
 * file dialog is launched through the platform chooser when one is available, else through the
 * program's FileDialog, and it is kept in a slot that holds one dialog at a time.
 */
#include "ui/main/FileCommands.h"

#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "session/files/FileWrite.h"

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
    // A default File or a file not on disk means the export never produced a file; the message
    // names the temporary folder.
    if (exported == juce::File() || !exported.existsAsFile())
        return unwrittenExportMessage();
    // Checked before writing, so a missing folder gets its own message rather than the general one
    // about writing.
    if (const juce::String missing = missingFolderMessage(target); missing.isNotEmpty())
        return missing;
    if (!copyFileContent(exported, target))
        return cannotWriteMessage(target.getFullPathName());
    return {};
}

juce::File firstDialogFolder()
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    if (documents.isDirectory())
        return documents;
    // Used only when the documents location is not a directory.
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

bool systemFileDialogs()
{
    return juce::FileChooser::isPlatformDialogAvailable();
}

void showFileChooser(FileDialogSlot& slot, juce::Component& owner, const juce::String& title,
                     const juce::String& patterns, bool save, const juce::File& start,
                     std::function<void(const juce::File&)> onChosen)
{
    // The previous dialog goes first: it closes and its callback is dropped.
    slot.system.reset();
    slot.builtIn.reset();
    if (systemFileDialogs())
    {
        slot.system = std::make_unique<juce::FileChooser>(title, start, patterns);
        const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::warnAboutOverwriting
                               : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        slot.system->launchAsync(flags, [onChosen = std::move(onChosen)](const juce::FileChooser& chooser) {
            const juce::File result = chooser.getResult();
            // An empty path means the dialog was cancelled; onChosen is then not called.
            if (result.getFullPathName().isNotEmpty())
                onChosen(result);
        });
        return;
    }
    slot.builtIn = std::make_unique<FileDialog>(FileDialog::Options{title, patterns, save, start},
                                                [&slot, onChosen = std::move(onChosen)](const juce::File& file) {
                                                    // Called while the dialog lives, so the slot does too.
                                                    const auto closed = std::move(slot.builtIn);
                                                    onChosen(file);
                                                });
    slot.builtIn->show(owner);
}

} // namespace rv::ui
