/*
 * Builds the in-window file dialog around JUCE's FileBrowserComponent. The constructor themes the
 * browser and wires the name field, the buttons and the keys to confirm and cancel. show then lays
 * the dialog over its owner as a modal overlay. Every way to accept (Return, the action button, a
 * double click) goes through confirm: it enters folders, refuses files in missing folders, adds
 * the pattern's ending when saving and asks before replacing. cancel and finish both set ended, so
 * the dialog closes once; finish then calls onChosen asynchronously. Questions and warnings appear
 * inside the dialog through askInside, askTextInside and showMessageBox.
 */
#include "ui/main/FileDialog.h"

#include "session/files/FileNames.h"
#include "text/Translation.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Theme.h"

#include <algorithm>

namespace rv::ui {
namespace {

// Upper limits of the panel and the layout metrics; panelBounds shrinks the panel below these
// limits when the owner is smaller than them plus two margins.
constexpr int panelWidth = 680, panelHeight = 540;
constexpr int margin = 16, titleHeight = 44, buttonHeight = 30, buttonGap = 10;

// Only files are selectable as results; a folder that reaches confirm is entered rather than
// returned.
int browserFlags(bool save)
{
    // A name typed to save stays while the user goes through the folders.
    return (save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode)
           | juce::FileBrowserComponent::canSelectFiles | juce::FileBrowserComponent::doNotClearFileNameOnRootChange;
}

// Takes the first TextEditor among the browser's direct children as its file name field; nullptr
// when there is none, which nameField asserts against.
juce::TextEditor* findNameField(const juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            return field;
    return nullptr;
}

// Example: a label whose best width at 30 px is 60 gives max(96, 84) = 96; one of 100 gives 124.
int buttonWidth(juce::TextButton& button)
{
    return std::max(96, button.getBestWidthForHeight(buttonHeight) + 24);
}

} // namespace

// Example: " *.mid " trims to "*.mid", and ".mid" has no separator or wildcard, so ".mid" is
// returned; "*.mid;*.midi" contains ";" and gives empty, as do "*" and "mid".
juce::String patternEnding(const juce::String& patterns)
{
    // One pattern of the form "*.ending", nothing else.
    const auto pattern = patterns.trim();
    if (!pattern.startsWith("*.") || pattern.substring(1).containsAnyOf("*?;,| "))
        return {};
    return pattern.substring(1);
}

// The browser is built from filter and filter from options, so it relies on options and filter
// being initialised before browser. The directory pattern "*" shows every folder, and the browser
// gets no preview component.
FileDialog::FileDialog(Options dialogOptions, std::function<void(const juce::File&)> chosen)
    : options(std::move(dialogOptions)), filter(options.patterns, "*", options.title),
      browser(browserFlags(options.save), options.start, &filter, nullptr), onChosen(std::move(chosen))
{
    // The name is the heading that paint draws.
    setName(options.title);
    browser.addListener(this);

    // The browser's own parts in the theme: the folder box, the name field and the list.
    browser.setColour(juce::FileBrowserComponent::currentPathBoxBackgroundColourId, themeColour("raised"));
    browser.setColour(juce::FileBrowserComponent::currentPathBoxTextColourId, themeColour("text"));
    browser.setColour(juce::FileBrowserComponent::currentPathBoxArrowColourId, themeColour("muted"));
    browser.setColour(juce::FileBrowserComponent::filenameBoxBackgroundColourId, themeColour("raised"));
    browser.setColour(juce::FileBrowserComponent::filenameBoxTextColourId, themeColour("text"));
    // The list colours and row height apply only when the browser's display is a ListBox; any
    // other view keeps its own.
    if (auto* list = dynamic_cast<juce::ListBox*>(browser.getDisplayComponent()))
    {
        list->setColour(juce::ListBox::backgroundColourId, themeColour("window"));
        list->setColour(juce::ListBox::outlineColourId, themeColour("border"));
        list->setRowHeight(26);
    }
    // Tells the browser and its children to pick up the colours just set.
    browser.sendLookAndFeelChange();
    addAndMakeVisible(browser);

    auto& field = nameField();
    // The start name is selected once, when the dialog opens; the field coming
    // back into focus later must not select what the user typed since.
    field.setSelectAllWhenFocused(false);
    field.setIndents(8, 5);
    // A paste is cut to a path's length before the field lays it out.
    field.setInputRestrictions(pathCharacters);
    // Return in the field and the action button confirm the same file, chosenFile.
    field.onReturnKey = [this] { confirm(chosenFile()); };
    field.onEscapeKey = [this] { cancel(); };

    actionButton.setButtonText(tr(options.save ? "Save" : "Open"));
    actionButton.getProperties().set("primary", true);
    actionButton.onClick = [this] { confirm(chosenFile()); };
    cancelButton.setButtonText(tr("Cancel"));
    cancelButton.onClick = [this] { cancel(); };
    newFolderButton.setButtonText(tr("New Folder"));
    newFolderButton.onClick = [this] { askFolderName(); };
    addAndMakeVisible(actionButton);
    addAndMakeVisible(cancelButton);
    // Added hidden and shown only to save; resized still gives it bounds either way.
    addChildComponent(newFolderButton);
    newFolderButton.setVisible(options.save);
    // Sets the action button's first enabled state from the start file.
    selectionChanged();
}

FileDialog::~FileDialog()
{
    // Detaches before the browser member is destroyed, so the browser does not call back into a
    // dialog being torn down.
    browser.removeListener(this);
}

juce::TextEditor& FileDialog::nameField() const
{
    auto* field = findNameField(browser);
    jassert(field != nullptr);
    return *field;
}

void FileDialog::show(juce::Component& owner)
{
    // Covers the owner's whole area so the dimmed backdrop hides it. enterModalState(false) blocks
    // the components below without taking focus; the name field then takes the focus and selects
    // the start name.
    owner.addAndMakeVisible(this);
    setBounds(owner.getLocalBounds());
    toFront(false);
    enterModalState(false);
    auto& field = nameField();
    field.grabKeyboardFocus();
    field.selectAll();
}

juce::File FileDialog::chosenFile() const
{
    // The browser's first selected file: in this mode, the typed name resolved in the folder
    // shown.
    return browser.getSelectedFile(0);
}

void FileDialog::confirm(const juce::File& file)
{
    // Does nothing after the dialog ended, or while a question box of its own is modal above it
    // (such as the replace question).
    if (ended || isCurrentlyBlockedByAnotherModalComponent())
        return;
    if (refusedForMissingFolder(file))
        return;
    // The missing-folder check comes first, so a path through a folder that does not exist is
    // refused before it could be entered or saved.
    if (file.isDirectory())
    {
        browser.setRoot(file);
        // When opening, the name is cleared after entering a folder; when saving, the typed name
        // stays for the new folder.
        if (!options.save)
            nameField().clear();
        return;
    }
    // Opening a name that is no existing file leaves the dialog open, without a message.
    if (!options.save)
    {
        if (file.existsAsFile())
            finish(file);
        return;
    }
    const juce::String ending = patternEnding(options.patterns);
    // Example: "beat" with "*.mid" gives beat.mid; with several patterns the ending is empty and
    // the name is kept as typed.
    const juce::File target = ending.isNotEmpty() ? withExtension(file, ending) : file;
    // exists() counts a folder of that name too, so it is also asked about before being used as
    // the target.
    if (!target.exists())
    {
        finish(target);
        return;
    }
    // The answer comes later; the SafePointer drops it if the dialog is gone by then. Answer 0 is
    // Replace; any other answer returns the focus to the name field so the user can type a new
    // name.
    askInside(*this, options.title, trArgs("{file} already exists. Replace it?", {{"file", target.getFileName()}}),
              {tr("Replace"), tr("Cancel")},
              [safe = juce::Component::SafePointer<FileDialog>(this), target](int answer) {
                  if (safe != nullptr && answer == 0)
                      safe->finish(target);
                  else if (safe != nullptr)
                      safe->nameField().grabKeyboardFocus();
              });
}

void FileDialog::cancel()
{
    if (ended)
        return;
    // Setting ended first makes any later cancel, finish or confirm a no-op. The dialog is hidden,
    // not removed from its owner, and the owner takes the focus back for the keys.
    ended = true;
    exitModalState(0);
    setVisible(false);
    if (auto* owner = getParentComponent())
        owner->grabKeyboardFocus();
}

void FileDialog::finish(const juce::File& file)
{
    if (ended)
        return;
    // Closes the dialog before the callback, so onChosen never sees it still modal.
    cancel();
    // After the dialog has closed, and outside its own buttons: the caller
    // may delete it.
    juce::MessageManager::callAsync([safe = juce::Component::SafePointer<FileDialog>(this), file] {
        if (safe == nullptr)
            return;
        // A local copy keeps the function alive while it runs, even if the call deletes the
        // dialog.
        const auto chosen = safe->onChosen;
        if (chosen)
            chosen(file);
    });
}

void FileDialog::askFolderName()
{
    // The name arrives after the text box closes, so the SafePointer guards against the dialog
    // being gone by then.
    askTextInside(*this, tr("New Folder"), tr("Please enter the name for the folder"), {}, tr("Create Folder"),
                  [safe = juce::Component::SafePointer<FileDialog>(this)](const juce::String& name) {
                      if (safe != nullptr)
                          safe->createFolder(name);
                  });
}

void FileDialog::createFolder(const juce::String& typed)
{
    // A name may be a path below the folder shown, as in the name field, but
    // it makes one folder only, in a folder that exists.
    const auto wanted = browser.getRoot().getChildFile(typed.trim());
    if (typed.trim().isEmpty() || refusedForMissingFolder(wanted))
        return;
    const auto name = juce::File::createLegalFileName(wanted.getFileName());
    // A name that has no legal characters makes nothing, silently.
    if (name.isEmpty())
        return;
    const auto folder = wanted.getParentDirectory().getChildFile(name);
    // On failure the box is shown and the folder shown stays the same.
    if (!folder.createDirectory().wasOk())
    {
        showMessageBox(this, tr("New Folder"), tr("Couldn't create the folder!"));
        return;
    }
    browser.setRoot(folder);
    nameField().grabKeyboardFocus();
}

bool FileDialog::refusedForMissingFolder(const juce::File& file)
{
    const juce::File missing = missingFolder(file);
    // A default File from missingFolder means no folder on the path is missing.
    if (missing == juce::File())
        return false;
    showMessageBox(
        this, options.title,
        trArgs("There is no folder {folder}. A “/” in a name separates folders, and a typed name makes none: "
               "type the name without “/”, or choose a folder that exists.",
               {{"folder", missing.getFullPathName()}}));
    return true;
}

void FileDialog::selectionChanged()
{
    // A typed folder name is entered by the action button too.
    actionButton.setEnabled(browser.currentFileIsValid()
                            || (nameField().getText().isNotEmpty() && chosenFile().isDirectory()));
}

void FileDialog::fileDoubleClicked(const juce::File& file)
{
    // A double click takes the same path as Return, so a folder is entered and a file confirmed.
    confirm(file);
}

bool FileDialog::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        confirm(chosenFile());
        return true;
    }
    // Tab is left unhandled so that focus can still move between the browser, the field and the
    // buttons.
    if (key == juce::KeyPress::tabKey)
        return false;
    // Whatever else is typed while the dialog is open is the name's, wherever
    // the keyboard focus went meanwhile; nothing reaches the window below.
    auto& field = nameField();
    if (!field.hasKeyboardFocus(false))
        field.grabKeyboardFocus();
    field.keyPressed(key);
    return true;
}

juce::Rectangle<int> FileDialog::panelBounds() const
{
    const auto area = getLocalBounds();
    // Example: an owner of 800×500 gives min(680, 768) = 680 by min(540, 468) = 468, centred.
    return area.withSizeKeepingCentre(std::min(panelWidth, area.getWidth() - 2 * margin),
                                      std::min(panelHeight, area.getHeight() - 2 * margin));
}

void FileDialog::paint(juce::Graphics& g)
{
    // The window below is dimmed: it takes no input while the dialog is open.
    g.fillAll(themeColour("window").withAlpha(0.6f));
    const auto panel = panelBounds();
    g.setColour(themeColour("panel"));
    g.fillRect(panel);
    g.setColour(themeColour("border"));
    g.drawRect(panel, 1);
    g.setColour(themeColour("text"));
    g.setFont(currentTheme().uiFont(17.0f, juce::Font::bold));
    g.drawText(getName(), panel.withHeight(titleHeight).reduced(margin, 0), juce::Justification::centredLeft, true);
}

void FileDialog::resized()
{
    auto panel = panelBounds().reduced(margin, 0);
    panel.removeFromTop(titleHeight);
    // Example: a 680×540 panel, inset by 16 at each side, is 648 wide; the title takes 44 and the
    // button strip 30 + 32 = 62, with a 30-high row centred in it, which leaves 434 for the
    // browser.
    auto buttons = panel.removeFromBottom(buttonHeight + 2 * margin).withSizeKeepingCentre(panel.getWidth(), buttonHeight);
    browser.setBounds(panel);

    // Action at the right end, a 10 px gap, Cancel to its left, New Folder at the left end.
    actionButton.setBounds(buttons.removeFromRight(buttonWidth(actionButton)));
    buttons.removeFromRight(buttonGap);
    cancelButton.setBounds(buttons.removeFromRight(buttonWidth(cancelButton)));
    newFolderButton.setBounds(buttons.removeFromLeft(buttonWidth(newFolderButton)));
}

} // namespace rv::ui
