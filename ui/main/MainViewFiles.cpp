#include "ui/main/MainView.h"

#include "session/files/FileNames.h"
#include "text/Translation.h"
#include "ui/main/FileCommands.h"
#include "ui/main/MenuRules.h"

// The File menu's commands and the section popup's freeze with a MIDI file:
// each asks for a file and hands it to one session command. The session
// reads and writes; a failure comes back as a text for a box.

namespace rv::ui {
namespace {

// A session command on a file, returning its error text (empty on success).
using FileCommand = std::function<juce::String(const juce::File&)>;

void reportFailure(MainView& view, const juce::String& title, const juce::String& error)
{
    if (error.isNotEmpty() && view.messageBox)
        view.messageBox(title, error);
}

// The dialog asked before replacing the file the user chose, not the one the
// command writes: "beat" becomes beat.mid, "song" song.rhyvo.json. When those
// differ and the written one exists, the user is asked here.
void writeAfterAsking(MainView& view, const juce::String& title, const juce::File& chosen, const juce::File& written,
                      std::function<void()> write)
{
    if (!replacesUnasked(chosen, written))
    {
        write();
        return;
    }
    if (!view.askQuestion)
        return;
    view.askQuestion(title, trArgs("{file} already exists. Replace it?", {{"file", written.getFileName()}}),
                     {tr("Replace"), tr("Cancel")},
                     [safe = juce::Component::SafePointer<MainView>(&view), write = std::move(write)](int answer) {
                         if (safe != nullptr && answer == 0)
                             safe->guarded(write);
                     });
}

// A save dialog starting at the song title in the last folder; the session
// gives the chosen file its ending.
void saveDocument(MainView& view, const juce::String& title, const juce::String& ending, const juce::String& songTitle,
                  FileCommand save)
{
    view.chooseFile(title, "*" + ending, true, saveStartFile(view.lastFolder, songTitle, ending),
                    [owner = &view, title, ending, save = std::move(save)](const juce::File& chosen) {
                        writeAfterAsking(*owner, title, chosen, withExtension(chosen, ending),
                                         [owner, chosen, save] { reportFailure(*owner, tr("Error"), save(chosen)); });
                    });
}

void openDocument(MainView& view, const juce::String& title, const juce::String& patterns, FileCommand open)
{
    view.chooseFile(title, patterns, false, view.lastFolder,
                    [owner = &view, open = std::move(open)](const juce::File& chosen) {
                        reportFailure(*owner, tr("Cannot open the file"), open(chosen));
                    });
}

void chooseStructure(MainView& view)
{
    openDocument(view, tr("Load structure"), "*.json",
                 [session = view.session](const juce::File& file) { return session->loadStructure(file); });
}

} // namespace

// Every callback below runs only while the view lives (chooseFile checks it
// before calling onChosen), so they may hold the view itself.
void MainView::chooseFile(const juce::String& title, const juce::String& patterns, bool save, const juce::File& start,
                          std::function<void(const juce::File&)> onChosen)
{
    if (!fileDialog)
        return;
    fileDialog(title, patterns, save, start,
               [safe = juce::Component::SafePointer<MainView>(this),
                onChosen = std::move(onChosen)](const juce::File& file) {
                   if (safe == nullptr || file.getFullPathName().isEmpty())
                       return;
                   safe->guarded([&] {
                       // Also when the command then fails: the user was there.
                       safe->lastFolder = file.getParentDirectory();
                       onChosen(file);
                   });
               });
}

void MainView::openProject()
{
    openDocument(*this, tr("Open project"), "*.rhyvo.json",
                 [this](const juce::File& file) { return session->openProject(file); });
}

void MainView::saveProject(const juce::String& title)
{
    saveDocument(*this, tr("Save project"), ".rhyvo.json", title,
                 [this](const juce::File& file) { return session->saveProject(file); });
}

void MainView::loadMotif()
{
    openDocument(*this, tr("Load motif"), "*.json", [this](const juce::File& file) { return session->loadMotif(file); });
}

void MainView::saveMotif(const juce::String& title)
{
    saveDocument(*this, tr("Save motif"), ".motif.json", title,
                 [this](const juce::File& file) { return session->saveMotif(file); });
}

void MainView::importMotifMidi()
{
    // The session reports success and failure on the status line itself.
    chooseFile(tr("MIDI file"), "*.mid;*.midi", false, lastFolder,
               [this](const juce::File& file) { session->importMotifMidi(file.getFullPathName()); });
}

void MainView::loadStructure()
{
    if (!hasRetouchedSections(session->song))
    {
        chooseStructure(*this);
        return;
    }
    if (!askQuestion)
        return;
    askQuestion(tr("Load structure"),
                tr("The current sections have retouches (another variation or fill, edits, imported notes); they will "
                   "be lost. Load another structure?"),
                {tr("Yes"), tr("No")}, [safe = juce::Component::SafePointer<MainView>(this)](int answer) {
                    if (safe != nullptr && answer == 0)
                        safe->guarded([&] { chooseStructure(*safe); });
                });
}

void MainView::saveStructure(const juce::String& title)
{
    saveDocument(*this, tr("Save structure"), ".structure.json", title,
                 [this](const juce::File& file) { return session->saveStructure(file); });
}

void MainView::saveMidiAs()
{
    const juce::File exported = session->exportSongMidi();
    if (exported == juce::File() || !exported.existsAsFile())
    {
        // Nothing to save: no dialog that would end in nothing.
        reportFailure(*this, tr("Error"), unwrittenExportMessage());
        return;
    }
    const juce::String title = tr("Save MIDI");
    chooseFile(title, "*.mid", true, lastFolder.getChildFile(exported.getFileName()),
               [this, title, exported](const juce::File& chosen) {
                   const juce::File target = midiTarget(chosen);
                   writeAfterAsking(*this, title, chosen, target, [this, exported, target] {
                       const juce::String error = copyExportedMidi(exported, target);
                       if (error.isNotEmpty())
                           reportFailure(*this, tr("Error"), error);
                       else
                           showStatus(trArgs("Saved: {path}", {{"path", target.getFullPathName()}}));
                   });
               });
}

void MainView::freezeWithMidiFile(int section)
{
    chooseFile(tr("MIDI file"), "*.mid;*.midi", false, lastFolder,
               [this, section](const juce::File& file) { session->freezeWithMidi(section, file.getFullPathName()); });
}

} // namespace rv::ui
