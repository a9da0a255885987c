// The menu bar, the style box's popup with the motif library, and the section,
// length and fill popups: each built by its builder over the session, with the
// view's commands and dialogs as hooks. Every action and every dialog's answer
// runs after its menu or dialog closed, through whileAlive.
#include "ui/main/MainView.h"

#include "text/Translation.h"
#include "ui/main/MenuBar.h"
#include "ui/main/SectionMenus.h"
#include "ui/main/StyleMenu.h"
#include "ui/shell/Look.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Theme.h"
#include "ui/views/SongTab.h"

#include <exception>

namespace rv::ui {
namespace {

// Gives the builders a function that passes each action through whileAlive. It holds the view by
// reference, so it serves only while the view exists.
ActionWrap wrapFor(MainView& view)
{
    return [&view](std::function<void()> action) { return view.whileAlive(std::move(action)); };
}

// A dialog's answer: it reaches the view only while the view lives, through its guard.
template <typename Answer, typename Call>
std::function<void(Answer)> answerTo(MainView& view, Call call)
{
    // The pointer is checked when the answer arrives. If the view was deleted meanwhile, the
    // answer is dropped; otherwise call runs inside guarded with the view and the answer.
    return [safe = juce::Component::SafePointer<MainView>(&view), call = std::move(call)](Answer answer) {
        if (auto* alive = safe.getComponent())
            alive->guarded([&] { call(*alive, answer); });
    };
}

// Read when a menu is built; the hooks themselves run only inside wrapped actions.
MenuBarHooks menuBarHooks(MainView& view)
{
    // Each hook forwards to the view's own method or callback, so the menu builders work from
    // these hooks rather than from the view.
    MenuBarHooks hooks;
    hooks.wrap = wrapFor(view);
    hooks.openProject = [&view] { view.openProject(); };
    hooks.loadMotif = [&view] { view.loadMotif(); };
    hooks.importMotifMidi = [&view] { view.importMotifMidi(); };
    hooks.loadStructure = [&view] { view.loadStructure(); };
    hooks.saveToLibrary = [&view] { view.saveToLibrary(); };
    hooks.saveMidiAs = [&view] { view.saveMidiAs(); };
    hooks.saveProject = [&view](const juce::String& title) { view.saveProject(title); };
    hooks.saveMotif = [&view](const juce::String& title) { view.saveMotif(title); };
    hooks.saveStructure = [&view](const juce::String& title) { view.saveStructure(title); };
    hooks.copyNote = [&view] { return view.copyNote(); };
    hooks.pasteNote = [&view] { return view.pasteNote(); };
    hooks.getScale = view.getScale;
    hooks.isFillScreen = view.isFillScreen;
    hooks.onToggleFillScreen = view.onToggleFillScreen;
    hooks.onScale = view.onScale;
    hooks.applyTheme = [&view](const std::string& id) { view.applyTheme(id); };
    hooks.chooseLanguage = [&view](const std::string& code) { view.chooseLanguage(code); };
    hooks.refreshState = [&view] { view.refreshState(); };
    return hooks;
}

StyleMenuHooks styleMenuHooks(MainView& view)
{
    StyleMenuHooks hooks;
    hooks.wrap = wrapFor(view);
    hooks.styleLabel = [&view](const std::string& key) { return view.styleLabel(key); };
    hooks.saveToLibrary = [&view] { view.saveToLibrary(); };
    hooks.confirmRemove = [&view](const juce::File& file, const juce::String& name) {
        view.confirmRemoveFromLibrary(file, name);
    };
    // Without an openFolder callback on the view, the request does nothing.
    hooks.openFolder = [&view](const juce::File& folder) {
        if (view.openFolder)
            view.openFolder(folder);
    };
    return hooks;
}

// The view's rebuild, posted: the editor deletes this view, so it must not
// happen inside one of its menu actions.
void postUiChanged(const std::function<void()>& onUiChanged)
{
    // An empty callback posts nothing.
    if (onUiChanged)
        juce::MessageManager::callAsync(onUiChanged);
}

void saveInLibrary(MainView& view, const juce::String& name)
{
    // An empty string from saveLibraryMotif means saved. An error is shown only when the view has
    // a messageBox callback.
    const juce::String error = view.session->saveLibraryMotif(name);
    if (error.isNotEmpty() && view.messageBox)
        view.messageBox(tr("Error"), error);
}

} // namespace

// --- menu bar ---------------------------------------------------------------------------------------------------------------

juce::StringArray MainView::getMenuBarNames()
{
    // This order is the index getMenuForIndex switches on: 0 File, 1 Edit, 2 View, 3 Listen.
    return {tr("File"), tr("Edit"), tr("View"), tr("Listen")};
}

juce::PopupMenu MainView::getMenuForIndex(int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;
    // The menu starts empty and is filled inside guarded.
    guarded([&] {
        switch (topLevelMenuIndex)
        {
        case 0: menu = fileMenu(); break;
        case 1: menu = editMenu(); break;
        case 2: menu = viewMenu(); break;
        // Any index past 2 builds the Listen menu.
        default: menu = listenMenu(); break;
        }
    });
    return menu;
}

void MainView::menuItemSelected(int, int)
{
    // Every item carries its own action.
}

juce::PopupMenu MainView::fileMenu()
{
    return fileMenuFor(*session, menuBarHooks(*this));
}

juce::PopupMenu MainView::editMenu()
{
    // The song grid goes to the Edit menu only while the first tab is shown and the song tab
    // exists; otherwise the builder gets nullptr.
    StepGrid* songGrid = tabs.getCurrentTabIndex() == 0 && songTab != nullptr ? &songTab->grid : nullptr;
    return editMenuFor(*session, songGrid, menuBarHooks(*this));
}

juce::PopupMenu MainView::viewMenu()
{
    return viewMenuFor(plugin.library, menuBarHooks(*this));
}

juce::PopupMenu MainView::listenMenu()
{
    return listenMenuFor(plugin.engine, menuBarHooks(*this));
}

void MainView::applyTheme(const std::string& id)
{
    // The theme is loaded before anything changes. If loading throws, the look, the saved setting
    // and the view stay as they were.
    try
    {
        setCurrentTheme(loadTheme(plugin.library, id));
    }
    catch (const std::exception&)
    {
        // A theme that cannot be read changes nothing.
        return;
    }
    look.applyThemeColours();
    // The theme id is saved only when there are settings; the rebuild is posted in any case.
    if (plugin.settings != nullptr)
        plugin.settings->setValue("theme", juce::String::fromUTF8(id.c_str()));
    postUiChanged(onUiChanged);
}

void MainView::chooseLanguage(const std::string& code)
{
    // The choice is saved even when it is already the current language. Only a real change reloads
    // the texts and rebuilds the view.
    if (plugin.settings != nullptr)
        plugin.settings->setValue("language", juce::String::fromUTF8(code.c_str()));
    if (code == currentLanguage())
        return;
    setLanguage(plugin.library, code);
    postUiChanged(onUiChanged);
}

// --- style box and motif library ------------------------------------------------------------------------------------------

juce::PopupMenu MainView::styleMenu()
{
    return styleMenuFor(*session, styleMenuHooks(*this));
}

juce::String MainView::styleTempoRange(const std::string& key)
{
    return styleTempoRangeText(*session, key);
}

juce::PopupMenu::Item MainView::styleItem(const std::string& key, const juce::String& label, bool ticked)
{
    return styleItemFor(*session, key, label, ticked, wrapFor(*this));
}

juce::PopupMenu::Item MainView::libraryMotifItem(const rv::Session::LibraryMotif& entry)
{
    return libraryMotifItemFor(*session, entry, styleMenuHooks(*this));
}

void MainView::saveToLibrary()
{
    // There is nothing to save without an edited motif, and no dialog without an askText hook.
    if (!session->editedMotif.has_value() || !askText)
        return;
    askText(tr("Save in the library"), tr("The motif is saved with its style and controls. Its name:"),
            session->suggestLibraryName(), tr("Save"),
            answerTo<const juce::String&>(*this, [](MainView& view, const juce::String& text) {
                // The typed name is trimmed. It is saved at once when no library file has that
                // name, or when there is no askQuestion hook. Otherwise replacing must be
                // confirmed first.
                const juce::String name = text.trim();
                if (!view.session->libraryFile(name).exists() || !view.askQuestion)
                {
                    saveInLibrary(view, name);
                    return;
                }
                view.askQuestion(tr("Save in the library"),
                                 trArgs("The library already has a motif “{name}”. Replace it?", {{"name", name}}),
                                 {tr("Replace"), tr("Cancel")}, answerTo<int>(view, [name](MainView& again, int answer) {
                                     if (answer == 0)
                                         saveInLibrary(again, name);
                                 }));
            }));
}

void MainView::confirmRemoveFromLibrary(const juce::File& file, const juce::String& name)
{
    // Without an askQuestion hook, nothing is removed.
    if (!askQuestion)
        return;
    askQuestion(tr("Remove from the library"),
                trArgs("Remove the motif “{name}” from the library? Its file goes to the recycle bin.",
                       {{"name", name}}),
                {tr("Remove"), tr("Cancel")}, answerTo<int>(*this, [file](MainView& view, int answer) {
                    // Answer 0 is the first button, Remove. The file captured when the dialog
                    // opened is the one removed.
                    if (answer == 0)
                        view.session->removeLibraryMotif(file);
                }));
}

// --- section, length and fill popups --------------------------------------------------------------------------------------

void MainView::sectionMenu(std::optional<juce::Point<int>> position)
{
    juce::PopupMenu menu = sectionPopup();
    // An empty popup shows nothing.
    if (menu.getNumItems() == 0)
        return;
    // With a position, the menu opens at that screen point, as a 1 px area. Without one, it hangs
    // from the song tab's more button.
    const auto options = position ? juce::PopupMenu::Options().withTargetScreenArea({position->x, position->y, 1, 1})
                                  : juce::PopupMenu::Options().withTargetComponent(&songTab->moreButton);
    menu.showMenuAsync(options);
}

void MainView::barsMenu(int section, juce::Point<int> position)
{
    // Shown only when the popup has items, at the given screen point; fillMenu below does the
    // same.
    juce::PopupMenu menu = barsPopup(section);
    if (menu.getNumItems() > 0)
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({position.x, position.y, 1, 1}));
}

void MainView::fillMenu(int section, juce::Point<int> position)
{
    juce::PopupMenu menu = fillPopup(section);
    if (menu.getNumItems() > 0)
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({position.x, position.y, 1, 1}));
}

juce::PopupMenu MainView::sectionPopup()
{
    // The builder gets the view's freezeWithMidiFile as its call for a section index.
    return sectionPopupFor(*session, wrapFor(*this), [this](int section) { freezeWithMidiFile(section); });
}

juce::PopupMenu MainView::barsPopup(int section)
{
    // The view's lengthDialog is passed as the builder's hook, called with a section index.
    return barsPopupFor(*session, section, wrapFor(*this), [this](int index) { lengthDialog(index); });
}

juce::PopupMenu MainView::fillPopup(int section)
{
    return fillPopupFor(*session, section, wrapFor(*this));
}

void MainView::lengthDialog(int section)
{
    // An invalid section or a missing askText hook opens nothing. The field starts with the
    // section's current bar count, and the typed text goes to applyTypedBars with the index
    // captured now.
    if (!session->validSectionIndex(section) || !askText)
        return;
    const Section& s = session->song.sections[static_cast<std::size_t>(section)];
    askText(tr("Length"), trArgs("Bars of {name}", {{"name", quotedName(s.name)}}), juce::String(s.bars), "OK",
            answerTo<const juce::String&>(*this, [section](MainView& view, const juce::String& text) {
                applyTypedBars(*view.session, section, text);
            }));
}

} // namespace rv::ui
