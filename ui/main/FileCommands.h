#pragma once

#include "model/Song.h"
#include "ui/main/FileDialog.h"

#include <juce_core/juce_core.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace rv::ui {

// Whether loading a structure loses work: a section with a seed of its own,
// groove edits or frozen notes. Fill edits alone do not count.
bool hasRetouchedSections(const Song& song);

// The file "Save MIDI as…" writes for the chosen one: with the ".mid" ending
// the session gives its own exports ("groove.txt" and "groove" give groove.mid).
juce::File midiTarget(const juce::File& chosen);

// What an export that wrote no file reports: the temp folder it should have
// gone to, in full.
juce::String unwrittenExportMessage();

// The exported song copied onto target, replacing it. Empty on success, else
// the text for the "Error" box: an export that wrote nothing names the temp
// folder it should have gone to, a target whose folder is missing names that
// folder (never made), a failed copy names the target.
juce::String copyExportedMidi(const juce::File& exported, const juce::File& target);

// Where the file dialogs of a new main view open: the user's documents
// folder, or the home folder on a system that has none.
juce::File firstDialogFolder();

// Whether the desktop has a dialog program of its own (zenity, kdialog): its
// dialog is then used, as a desktop user expects; else the program's own.
bool systemFileDialogs();

// The file dialog in progress: the system's, or the program's own. A new
// dialog replaces it; destroying it closes the dialog without a call.
struct FileDialogSlot
{
    std::unique_ptr<juce::FileChooser> system;
    std::unique_ptr<FileDialog> builtIn;
};

// A file dialog over owner, kept in slot until it ends or the next one
// replaces it: the system's where it has one, else the program's own inside
// owner's window. onChosen is called once the dialog closed on a file, never on
// a cancel; a save dialog asks itself before replacing the chosen file.
void showFileChooser(FileDialogSlot& slot, juce::Component& owner, const juce::String& title,
                     const juce::String& patterns, bool save, const juce::File& start,
                     std::function<void(const juce::File&)> onChosen);

} // namespace rv::ui
