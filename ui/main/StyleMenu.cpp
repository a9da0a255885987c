/*
 * Builds the style box popup: a favourites submenu, one submenu per catalogue category, then the
 * motif library submenu. styleMenuFor first rereads the library folder and the favourites through
 * the session, then every submenu reads the session's lists to build items whose actions pass
 * through the hooks' wrap. Style labels come through a cache shared by all submenus. Ticks mark
 * the current style and library motif, and a submenu is ticked when it holds the current one.
 */
#include "ui/main/StyleMenu.h"

#include "generator/StyleCatalogue.h"
#include "model/Library.h"
#include "text/Translation.h"
#include "ui/main/MenuRules.h"

#include <algorithm>
#include <map>
#include <memory>

namespace rv::ui {
namespace {

// Prefix marking favourite styles in the category lists and the favourites title.
const char* const star = "★ ";

// Hand-built items need an id of their own (JUCE never triggers id 0); any
// positive one serves, since every item carries its action.
constexpr int itemId = 1;

// An empty menu also counts: the loop never runs and true is returned, which is how the submenus
// detect having no entries.
bool onlySeparators(const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (!it.getItem().isSeparator)
            return false;
    return true;
}

// Used to tick a category submenu that holds the current style.
bool holdsTicked(const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().isTicked)
            return true;
    return false;
}

juce::PopupMenu favouritesMenu(Session& session, const StyleMenuHooks& hooks, bool currentIsFavourite)
{
    const std::string current = session.styleName;
    juce::PopupMenu favourites, remove;
    // Each favourite appears twice: once to choose it, once in the removal submenu.
    for (const std::string& key : session.favoriteStyles)
    {
        favourites.addItem(styleItemFor(session, key, hooks.styleLabel(key), key == current, hooks.wrap));
        remove.addItem(hooks.styleLabel(key), hooks.wrap([&session, key] { session.setFavoriteStyle(key, false); }));
    }
    // A disabled placeholder with no action stands in for an empty list.
    if (onlySeparators(favourites))
        favourites.addItem(tr("No favorite yet: the star beside the style adds the current style"), false, false,
                           nullptr);
    favourites.addSeparator();
    // Adding is offered only while the current style is not already a favourite.
    if (!currentIsFavourite)
        favourites.addItem(trArgs("Add {style} to the favorites", {{"style", hooks.styleLabel(current)}}),
                           hooks.wrap([&session, current] { session.setFavoriteStyle(current, true); }));
    // The removal submenu appears only when there is something to remove.
    if (remove.getNumItems() > 0)
        favourites.addSubMenu(tr("Remove from the favorites"), remove);
    return favourites;
}

juce::PopupMenu libraryMenu(Session& session, const StyleMenuHooks& hooks, bool hasMotif)
{
    juce::PopupMenu library, remove;
    for (const Session::LibraryMotif& entry : session.libraryMotifs)
    {
        library.addItem(libraryMotifItemFor(session, entry, hooks));
        // Copied so the removal action holds its own file and name.
        const juce::File file = entry.file;
        const juce::String name = entry.name;
        // Nothing is removed here: confirmRemove gets the file and name and decides.
        remove.addItem(name, hooks.wrap([confirm = hooks.confirmRemove, file, name] { confirm(file, name); }));
    }
    if (onlySeparators(library))
        library.addItem(tr("Empty: the motifs you save come here"), false, false, nullptr);
    library.addSeparator();
    // Enabled only while there is an edited motif to save.
    library.addItem(tr("Save the current motif in the library…"), hasMotif, false,
                    hooks.wrap([save = hooks.saveToLibrary] { save(); }));
    if (remove.getNumItems() > 0)
        library.addSubMenu(tr("Remove from the library"), remove);
    library.addItem(tr("Show the library folder"),
                    hooks.wrap([&session, open = hooks.openFolder] { showLibraryFolder(session, open); }));
    return library;
}

} // namespace

juce::String styleTempoRangeText(const Session& session, const std::string& key)
{
    const auto [low, high] = session.styleTempoRange(key);
    // Whether anything shows is decided by tempoRangeText alone.
    return tempoRangeText(low, high);
}

juce::PopupMenu::Item styleItemFor(Session& session, const std::string& key, const juce::String& label, bool ticked,
                                   const ActionWrap& wrap)
{
    juce::PopupMenu::Item item(label);
    item.itemID = itemId;
    item.isTicked = ticked;
    // The shortcut column holds the tempo range, or stays empty when the range cannot be shown.
    item.shortcutKeyDescription = styleTempoRangeText(session, key);
    item.action = wrap([&session, key] { session.setStyle(key); });
    return item;
}

juce::PopupMenu::Item libraryMotifItemFor(Session& session, const Session::LibraryMotif& entry,
                                          const StyleMenuHooks& hooks)
{
    // Null when the current motif is not one of the library's, so no entry is ticked.
    const Session::LibraryMotif* current = session.currentLibraryMotif();
    juce::PopupMenu::Item item(entry.name);
    item.itemID = itemId;
    item.isTicked = current != nullptr && current->file == entry.file;
    // A motif with no style shows nothing in the shortcut column.
    if (!entry.style.empty())
        item.shortcutKeyDescription = hooks.styleLabel(entry.style);
    item.action = hooks.wrap([&session, file = entry.file] { session.loadLibraryMotif(file); });
    return item;
}

juce::PopupMenu styleMenuFor(Session& session, const StyleMenuHooks& given)
{
    // A hundred library motifs share a few styles: each label is looked up once.
    auto labels = std::make_shared<std::map<std::string, juce::String>>();
    StyleMenuHooks hooks = given;
    hooks.styleLabel = [labels, find = given.styleLabel](const std::string& key) {
        auto known = labels->find(key);
        if (known == labels->end())
            known = labels->emplace(key, find(key)).first;
        return known->second;
    };
    // The rescan and the favourites reload come before anything reads libraryMotifs, the favourite
    // flags or the current motif.
    session.scanLibrary();
    const bool hasMotif = session.editedMotif.has_value();
    session.loadFavorites();
    const std::string current = session.styleName;
    const bool currentIsFavourite = session.isFavoriteStyle(current);
    const bool currentInLibrary = session.currentLibraryMotif() != nullptr;

    juce::PopupMenu menu;
    menu.addSubMenu(juce::String::fromUTF8(star) + tr("Favorites"), favouritesMenu(session, hooks, currentIsFavourite),
                    true, nullptr, currentIsFavourite);
    menu.addSeparator();

    for (const StyleCategory& category : styleCatalogue(session.library))
    {
        juce::PopupMenu styles;
        for (const auto& [key, label] : category.styles)
        {
            const juce::String text = juce::String::fromUTF8(label.c_str());
            styles.addItem(styleItemFor(session, key,
                                        session.isFavoriteStyle(key) ? juce::String::fromUTF8(star) + text : text,
                                        key == current, hooks.wrap));
        }
        // A category is ticked when one of its styles is the current one.
        const bool holdsCurrent = holdsTicked(styles);
        menu.addSubMenu(juce::String::fromUTF8(category.name.c_str()), styles, true, nullptr, holdsCurrent);
    }
    menu.addSeparator();
    menu.addSubMenu(tr("Motif library"), libraryMenu(session, hooks, hasMotif), true, nullptr, currentInLibrary);
    return menu;
}

void showLibraryFolder(const Session& session, const std::function<void(const juce::File&)>& openFolder)
{
    const juce::File folder = session.motifFolder;
    // A default File has an empty path, so nothing is created or opened.
    if (folder == juce::File())
        return;
    // Creation may fail, so the folder is checked again before opening.
    if (!folder.isDirectory())
        folder.createDirectory();
    if (folder.isDirectory() && openFolder)
        openFolder(folder);
}

void openFolderInBrowser(const juce::File& folder)
{
    // The system's handler for a folder opens it.
    folder.startAsProcess();
}

} // namespace rv::ui
