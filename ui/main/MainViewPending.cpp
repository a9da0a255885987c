/*
 * Gives MainView's menu-bar, menu, dialog and file-command members bodies that build nothing and
 * do nothing. getMenuBarNames returns an empty list, every menu and popup builder returns an empty
 * PopupMenu, and the project, motif, structure, MIDI, library, theme, language and dialog members
 * return without touching any state. The only values built are in styleItem and libraryMotifItem,
 * which each return a menu item carrying just a label.
 */
#include "ui/main/MainView.h"

namespace rv::ui {

juce::StringArray MainView::getMenuBarNames()
{
    // With no names, a JUCE menu bar model shows no menus, so getMenuForIndex is never asked for
    // one.
    return {};
}

juce::PopupMenu MainView::getMenuForIndex(int, const juce::String&)
{
    return {};
}

void MainView::menuItemSelected(int, int)
{
}

juce::PopupMenu MainView::fileMenu()
{
    return {};
}

juce::PopupMenu MainView::editMenu()
{
    return {};
}

juce::PopupMenu MainView::viewMenu()
{
    return {};
}

juce::PopupMenu MainView::listenMenu()
{
    return {};
}

void MainView::applyTheme(const std::string&)
{
}

void MainView::chooseLanguage(const std::string&)
{
}

void MainView::chooseFile(const juce::String&, const juce::String&, bool, const juce::File&,
                          std::function<void(const juce::File&)>)
{
}

void MainView::openProject()
{
}

void MainView::saveProject(const juce::String&)
{
}

void MainView::loadMotif()
{
}

void MainView::saveMotif(const juce::String&)
{
}

void MainView::importMotifMidi()
{
}

void MainView::loadStructure()
{
}

void MainView::saveStructure(const juce::String&)
{
}

void MainView::saveMidiAs()
{
}

void MainView::freezeWithMidiFile(int)
{
}

juce::PopupMenu MainView::styleMenu()
{
    return {};
}

juce::String MainView::styleTempoRange(const std::string&)
{
    return {};
}

juce::PopupMenu::Item MainView::styleItem(const std::string&, const juce::String& label, bool)
{
    // The id and the trailing flag are ignored: the item has no action, tick or enabled rule
    // beyond the label.
    return juce::PopupMenu::Item(label);
}

juce::PopupMenu::Item MainView::libraryMotifItem(const rv::Session::LibraryMotif& entry)
{
    // The item text is the entry's name as stored, with no translation.
    return juce::PopupMenu::Item(entry.name);
}

void MainView::saveToLibrary()
{
}

void MainView::confirmRemoveFromLibrary(const juce::File&, const juce::String&)
{
}

void MainView::sectionMenu(std::optional<juce::Point<int>>)
{
}

void MainView::barsMenu(int, juce::Point<int>)
{
}

void MainView::fillMenu(int, juce::Point<int>)
{
}

juce::PopupMenu MainView::sectionPopup()
{
    return {};
}

juce::PopupMenu MainView::barsPopup(int)
{
    return {};
}

juce::PopupMenu MainView::fillPopup(int)
{
    return {};
}

void MainView::lengthDialog(int)
{
}

} // namespace rv::ui
