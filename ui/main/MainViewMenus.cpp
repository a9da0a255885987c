#include "ui/main/MainView.h"

namespace rv::ui {

juce::StringArray MainView::getMenuBarNames()
{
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
    return juce::PopupMenu::Item(label);
}

juce::PopupMenu::Item MainView::libraryMotifItem(const rv::Session::LibraryMotif& entry)
{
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
