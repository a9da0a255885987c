#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// The program's own file dialog, where the desktop offers no dialog program:
// a panel over its owner's window (JUCE's file browser in the program's look
// and language, a name field, the action button, Cancel and, to save, "New
// Folder"). It is modal inside the window, so it needs no window of its own
// that the window system could hide or leave unfocused: every key typed while
// it is open reaches it (the name field takes the text), and every question it
// asks (replace a file, name a folder, a folder that could not be made) comes
// in front of it and is answered by Return or Escape. Message thread only.
class FileDialog : public juce::Component, private juce::FileBrowserListener
{
public:
    struct Options
    {
        juce::String title;
        // Wildcards of the files shown, ";"-separated ("*.mid;*.midi").
        juce::String patterns;
        bool save = false;
        // The folder shown at first; a file starts in its folder with its name
        // in the name field.
        juce::File start;
    };

    // onChosen gets the file once the dialog closed on it (never on a cancel):
    // to save, the file that will be written, the pattern's ending added to a
    // name typed without it ("beat" gives beat.mid for "*.mid"), asked about
    // first when it exists.
    FileDialog(Options options, std::function<void(const juce::File&)> onChosen);
    ~FileDialog() override;

    // Over owner (covering it), modal, with the keyboard in the name field and
    // the start name selected: what the user types replaces it.
    void show(juce::Component& owner);

    // The file the action button takes: the typed name (or path) in the
    // folder shown, to save with the ending added.
    juce::File chosenFile() const;
    // Ends the dialog on file: a folder is entered instead; to save, an
    // existing file is asked about first; to open, a missing file is ignored.
    // A file in a folder that does not exist (a typed "Verse/Chorus" where
    // there is no folder Verse) is refused with a warning naming the folder,
    // which is never made.
    void confirm(const juce::File& file);
    void cancel();

    const Options options;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::TextButton actionButton, cancelButton, newFolderButton;

    // The browser's name field.
    juce::TextEditor& nameField() const;
    // The panel inside the dialog's area: the rest is the dimmed window.
    juce::Rectangle<int> panelBounds() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;

private:
    void selectionChanged() override;
    void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked(const juce::File& file) override;
    void browserRootChanged(const juce::File&) override {}

    void finish(const juce::File& file);
    // Warns and gives true when the file's folder does not exist.
    bool refusedForMissingFolder(const juce::File& file);
    void askFolderName();
    void createFolder(const juce::String& name);

    std::function<void(const juce::File&)> onChosen;
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileDialog)
};

// The ending a save dialog's pattern gives its files: ".rhyvo.json" for
// "*.rhyvo.json"; empty for several patterns or none.
juce::String patternEnding(const juce::String& patterns);

} // namespace rv::ui
