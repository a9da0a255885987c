#pragma once

// A popup menu read as a user sees it: each item's text, enabled and ticked
// state, shortcut column and action, and its submenu, through JUCE's own
// iterator, so the tests need no display to check or run a menu.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace rv::test {

struct MenuEntry
{
    juce::String text;
    juce::String shortcut;
    bool enabled = false;
    bool ticked = false;
    bool separator = false;
    bool hasImage = false;
    int id = 0;
    std::function<void()> action;
    std::vector<MenuEntry> subMenu;
    bool isSubMenu = false;
};

inline std::vector<MenuEntry> readMenu(const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        MenuEntry entry;
        entry.text = item.text;
        entry.shortcut = item.shortcutKeyDescription;
        entry.enabled = item.isEnabled;
        entry.ticked = item.isTicked;
        entry.separator = item.isSeparator;
        entry.hasImage = item.image != nullptr;
        entry.id = item.itemID;
        entry.action = item.action;
        if (item.subMenu != nullptr)
        {
            entry.isSubMenu = true;
            entry.subMenu = readMenu(*item.subMenu);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The texts in order, separators as "—".
inline std::vector<juce::String> menuTexts(const std::vector<MenuEntry>& entries)
{
    std::vector<juce::String> texts;
    for (const MenuEntry& entry : entries)
        texts.push_back(entry.separator ? juce::String::fromUTF8("—") : entry.text);
    return texts;
}

inline const MenuEntry& entryNamed(const std::vector<MenuEntry>& entries, const juce::String& text)
{
    for (const MenuEntry& entry : entries)
        if (entry.text == text)
            return entry;
    throw std::runtime_error("no menu item " + text.toStdString());
}

// The item chosen as JUCE does after the menu closed: its action, when it is enabled.
inline void choose(const MenuEntry& entry)
{
    if (!entry.enabled || !entry.action)
        throw std::runtime_error("menu item not choosable: " + entry.text.toStdString());
    entry.action();
}

} // namespace rv::test
