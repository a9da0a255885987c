#include "ui/main/FileCommands.h"

#include "player/PlaybackLog.h"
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

namespace {

// The name field of JUCE's own Save dialog (the one used where the desktop
// offers none): the first text field of its file browser.
juce::TextEditor* nameFieldOf(juce::Component& component)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(&component))
    {
        for (auto* child : browser->getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*>(child))
                return field;
        return nullptr;
    }
    for (auto* child : component.getChildren())
        if (auto* field = nameFieldOf(*child))
            return field;
    return nullptr;
}

// Puts the keyboard focus into the name field of JUCE's open Save dialog, so
// that a typed name and Return save under that name in the dialog's folder.
// Nothing happens with a desktop's own dialog, which JUCE does not show as a
// component.
void focusSaveNameField()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i)))
            if (auto* field = nameFieldOf(*dialog))
            {
                // First in the focus order too: the window hands its focus to
                // that component when the desktop activates it, which may
                // come after this call.
                field->setExplicitFocusOrder(1);
                if (!field->hasKeyboardFocus(false))
                {
                    field->grabKeyboardFocus();
                    field->selectAll();
                }
                return;
            }
}

} // namespace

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
    if (save)
    {
        focusSaveNameField();
        // Again while the dialog's window is being shown and activated: the
        // window manager may give the focus to the window only then.
        for (const int delay : {0, 100, 300, 600})
            juce::Timer::callAfterDelay(delay, focusSaveNameField);
    }
}

} // namespace rv::ui
