// The history popup (every step that can be redone or undone, reached in one
// click) and the takes popup (the kept takes, and forgetting them).
#include "ui/main/MainView.h"

#include "text/Translation.h"

#include <algorithm>

namespace rv::ui {
namespace {

// Older steps stay reachable through repeated undo; the popup stays readable.
constexpr int listedUndoSteps = 40;

juce::String redoArrow()
{
    return juce::String::fromUTF8("↷  ");
}

juce::String undoArrow()
{
    return juce::String::fromUTF8("↶  ");
}

} // namespace

juce::PopupMenu MainView::historyPopup()
{
    const auto undo = session->undoNames();
    const auto redo = session->redoNames();
    juce::PopupMenu menu;
    // The step furthest ahead first, the next redo step last, just above "Now".
    for (int k = static_cast<int>(redo.size()) - 1; k >= 0; --k)
    {
        juce::PopupMenu::Item item(redoArrow() + redo[static_cast<std::size_t>(k)]);
        item.setAction(whileAlive([this, k] { session->redo(k + 1); }));
        menu.addItem(std::move(item));
    }
    if (!redo.empty())
        menu.addSeparator();
    menu.addSectionHeader(tr("Now"));
    const int listed = std::min(listedUndoSteps, static_cast<int>(undo.size()));
    for (int k = 0; k < listed; ++k)
    {
        juce::PopupMenu::Item item(undoArrow() + undo[static_cast<std::size_t>(k)]);
        item.setAction(whileAlive([this, k] { session->undo(k + 1); }));
        menu.addItem(std::move(item));
    }
    return menu;
}

juce::PopupMenu MainView::takesPopup()
{
    const auto kept = session->findKeptTake();
    juce::PopupMenu menu;
    for (int i = 0; i < static_cast<int>(session->takes.size()); ++i)
    {
        juce::PopupMenu::Item item(session->takeLabel(i));
        item.setTicked(kept == i);
        item.setAction(whileAlive([this, i] { session->backToTake(i); }));
        menu.addItem(std::move(item));
    }
    // Added as an item: addSeparator drops a separator that would come first,
    // and the line stays even when no take is kept.
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    menu.addItem(std::move(separator));
    juce::PopupMenu::Item forget(tr("Forget the takes"));
    forget.setAction(whileAlive([this] { session->forgetTakes(); }));
    menu.addItem(std::move(forget));
    return menu;
}

void MainView::historyMenu()
{
    historyPopup().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&historyButton).withMaximumNumColumns(1));
}

void MainView::takesMenu()
{
    takesPopup().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&takeCounter));
}

} // namespace rv::ui
