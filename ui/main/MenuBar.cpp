/*
 * Builds the popup menus of the main menu bar: File, Edit, View and Listen. Each menu is built
 * fresh from the session, the library, the step grid and a MenuBarHooks set, and every item's
 * action is passed through hooks.wrap. File and View actions reach the editor through optional
 * hooks, called via call() so an unset hook does nothing. Edit actions mostly act on the session
 * directly and are enabled from its undo and redo lists and the grid's selection. Actions capture
 * the session and the engine by reference, so those must outlive any menu built here.
 */
#include "ui/main/MenuBar.h"

#include "model/Library.h"
#include "player/Standalone.h"
#include "text/Translation.h"
#include "ui/main/MenuRules.h"
#include "ui/shell/Theme.h"
#include "ui/views/StepGrid.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace rv::ui {
namespace {

juce::String withShortcut(const juce::String& label, const juce::String& keys)
{
    // The label and the keys are joined by a tab, so one string carries both.
    return label + "\t" + keys;
}

// A Ctrl shortcut as the user's language writes it ("Strg+Z" in German).
juce::String ctrlKey(const char* key)
{
    // The key goes through the translated "Ctrl+{key}" pattern, so "0" reads "Ctrl+0" or its
    // translation.
    return trArgs("Ctrl+{key}", {{"key", key}});
}

// Runs the hook when the editor set one.
template <typename Hook, typename... Args>
std::function<void()> call(const Hook& hook, Args... args)
{
    // The hook and the arguments are copied into the action, so they stay valid after the builder
    // returns; an empty hook makes the action do nothing.
    return [hook, args...] {
        if (hook)
            hook(args...);
    };
}

juce::PopupMenu newSongMenu(Session& session, const ActionWrap& wrap)
{
    juce::PopupMenu menu;
    // An empty name asks the session for a new empty song.
    menu.addItem(tr("Empty (a single 8-bar section)"), wrap([&session] { session.newSong(""); }));
    for (const std::string& name : session.library.list("songs"))
    {
        juce::String text = juce::String::fromUTF8(name.c_str());
        // Only these two library names get a translated label; any other song is shown by its raw
        // UTF-8 name.
        if (name == "basic_song")
            text = tr("Basic form (intro, verses, choruses, outro)");
        else if (name == "example_song")
            text = tr("Example form (the one Tembrio opens with)");
        // The name is copied into the action and the session is captured by reference.
        menu.addItem(text, wrap([&session, name] { session.newSong(name); }));
    }
    return menu;
}

juce::PopupMenu themeMenu(const Library& library, const MenuBarHooks& hooks)
{
    struct Entry
    {
        juce::String text;
        std::string id;
    };
    std::vector<Entry> entries;
    for (const std::string& id : listThemes(library))
    {
        try
        {
            // loadTheme is called only to read the label, which is translated before sorting.
            entries.push_back({tr(loadTheme(library, id).label), id});
        }
        catch (const std::exception&)
        {
            // A theme that cannot be loaded cannot be chosen either: left out.
        }
    }
    // juce::String compares code point by code point, so case counts.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Equal labels are ordered by id, so two themes with the same label keep a fixed order
        // between builds.
        const int order = a.text.compare(b.text);
        return order != 0 ? order < 0 : a.id < b.id;
    });
    // The theme whose id matches the current theme's name is ticked.
    const std::string current = currentTheme().name;
    juce::PopupMenu menu;
    for (const Entry& entry : entries)
        menu.addItem(entry.text, true, entry.id == current, hooks.wrap(call(hooks.applyTheme, entry.id)));
    return menu;
}

juce::PopupMenu windowSizeMenu(const MenuBarHooks& hooks)
{
    // Without getScale, the menu assumes a scale of 1.0.
    const float scale = hooks.getScale ? hooks.getScale() : 1.0f;
    // A step with no value, or an unset onScale hook, makes the item do nothing.
    const auto scaleTo = [&hooks](std::optional<float> step) {
        return hooks.wrap([onScale = hooks.onScale, step] {
            if (step && onScale)
                onScale(*step);
        });
    };
    juce::PopupMenu menu;
    // The item is enabled only when a toggle hook is set, and ticked only when isFillScreen exists
    // and returns true.
    menu.addItem(withShortcut(tr("Fill the screen"), "F11"), hooks.onToggleFillScreen != nullptr,
                 hooks.isFillScreen && hooks.isFillScreen(), hooks.wrap(call(hooks.onToggleFillScreen)));
    menu.addSeparator();
    menu.addItem(tr("Larger"), scaleTo(largerScale(scale)));
    menu.addItem(tr("Smaller"), scaleTo(smallerScale(scale)));
    menu.addItem(withShortcut(tr("Normal size"), ctrlKey("0")), scaleTo(1.0f));
    menu.addSeparator();
    // Each preset scale gets its own item, ticked when isCurrentScale matches it to the current
    // scale.
    for (float step : scaleSteps)
        menu.addItem(scaleText(step), true, isCurrentScale(step, scale), scaleTo(step));
    return menu;
}

juce::PopupMenu languageMenu(const Library& library, const MenuBarHooks& hooks)
{
    const std::string current = currentLanguage();
    juce::PopupMenu menu;
    // Labels come from the library as UTF-8, and the current language's code is ticked.
    for (const auto& [code, label] : listLanguages(library))
        menu.addItem(juce::String::fromUTF8(label.c_str()), true, code == current,
                     hooks.wrap(call(hooks.chooseLanguage, code)));
    return menu;
}

} // namespace

juce::PopupMenu fileMenuFor(Session& session, const MenuBarHooks& hooks)
{
    // The song title is passed to each save hook as it stands when the menu is built.
    const juce::String title = juce::String::fromUTF8(session.song.title.c_str());
    const auto& wrap = hooks.wrap;
    juce::PopupMenu menu;
    menu.addSubMenu(tr("New song"), newSongMenu(session, wrap));
    menu.addSeparator();
    menu.addItem(tr("Open project…"), wrap(call(hooks.openProject)));
    menu.addItem(tr("Save project…"), wrap(call(hooks.saveProject, title)));
    menu.addSeparator();
    menu.addItem(tr("Load motif…"), wrap(call(hooks.loadMotif)));
    menu.addItem(tr("Save motif…"), wrap(call(hooks.saveMotif, title)));
    // Saving to the library is enabled only while the session has an edited motif.
    menu.addItem(tr("Save motif in the library…"), session.editedMotif.has_value(), false,
                 wrap(call(hooks.saveToLibrary)));
    menu.addItem(tr("Import motif from MIDI…"), wrap(call(hooks.importMotifMidi)));
    menu.addSeparator();
    menu.addItem(tr("Load structure…"), wrap(call(hooks.loadStructure)));
    menu.addItem(tr("Save structure…"), wrap(call(hooks.saveStructure, title)));
    menu.addSeparator();
    // Save MIDI is enabled only once a song is rendered.
    menu.addItem(tr("Save MIDI as…"), session.rendered.has_value(), false, wrap(call(hooks.saveMidiAs)));
    return menu;
}

juce::PopupMenu editMenuFor(Session& session, StepGrid* songGrid, const MenuBarHooks& hooks)
{
    const auto& wrap = hooks.wrap;
    const auto undo = session.undoNames();
    const auto redo = session.redoNames();
    // With no song grid, the three note items below are all disabled.
    const bool selectedHit = songGrid != nullptr && songGrid->hasSelectedHit();
    const bool frozen = songGrid != nullptr && songGrid->isFrozen();
    const bool selectedCell = songGrid != nullptr && songGrid->selectedCell().has_value();

    juce::PopupMenu menu;
    menu.addItem(withShortcut(undo.empty() ? tr("Undo") : trArgs("Undo: {action}", {{"action", undo.front()}}),
                              ctrlKey("Z")),
                 !undo.empty(), false, wrap([&session] { session.undo(1); }));
    menu.addItem(withShortcut(redo.empty() ? tr("Redo") : trArgs("Redo: {action}", {{"action", redo.front()}}),
                              ctrlKey("Y")),
                 !redo.empty(), false, wrap([&session] { session.redo(1); }));
    menu.addSeparator();
    // Cut needs a selected note on a grid that is not frozen. Its action dereferences songGrid,
    // and the item is enabled only when songGrid is non-null.
    menu.addItem(withShortcut(tr("Cut the note"), ctrlKey("X")), selectedHit && !frozen, false,
                 wrap([songGrid] { songGrid->cutHit(); }));
    menu.addItem(withShortcut(tr("Copy the note"), ctrlKey("C")), selectedHit, false, wrap([copy = hooks.copyNote] {
                     if (copy)
                         copy();
                 }));
    // Paste needs a grid, a note on the clipboard, a selected cell and a grid that is not frozen.
    menu.addItem(withShortcut(tr("Paste the note"), ctrlKey("V")),
                 songGrid != nullptr && noteClipboard.has_value() && !frozen && selectedCell, false,
                 wrap([paste = hooks.pasteNote] {
                     if (paste)
                         paste();
                 }));
    menu.addSeparator();
    menu.addItem(tr("New motif"), wrap([&session] { session.newMotif(); }));
    menu.addItem(tr("Clear motif"), wrap([&session] { session.clearMotif(); }));
    menu.addSeparator();
    menu.addItem(tr("Another draw (the notes with a chance, whole song)"), wrap([&session] { session.anotherDraw(); }));
    // The item is ticked when the draw is fixed, and choosing it sets the opposite state.
    menu.addItem(tr("Fixed draw (the one of the MIDI files)"), true, session.fixedDraw,
                 wrap([&session] { session.setFixedDraw(!session.fixedDraw); }));
    return menu;
}

juce::PopupMenu viewMenuFor(const Library& library, const MenuBarHooks& hooks)
{
    juce::PopupMenu menu;
    menu.addSubMenu(tr("Theme"), themeMenu(library, hooks));
    menu.addSubMenu(tr("Window size"), windowSizeMenu(hooks));
    menu.addSubMenu(tr("Language"), languageMenu(library, hooks));
    return menu;
}

juce::PopupMenu listenMenuFor(Engine& engine, const MenuBarHooks& hooks)
{
    juce::PopupMenu menu;
    // The standalone program has no host transport to play with.
    const bool host = !standaloneProgram();
    // In the standalone program, the item is disabled and never ticked.
    menu.addItem(tr("Play with the host transport"), host, host && engine.followHost.load(),
                 hooks.wrap([&engine, refresh = hooks.refreshState] {
                     // One exchange: the audio thread reads the flag meanwhile.
                     bool was = engine.followHost.load();
                     // A failed exchange writes the current value into was, so the loop retries on
                     // that value and the result is always the flag as found, flipped.
                     while (!engine.followHost.compare_exchange_weak(was, !was))
                     {
                     }
                     // The refresh hook lets the header show the new state, since this change goes
                     // straight to the engine.
                     if (refresh)
                         refresh();
                 }));
    return menu;
}

} // namespace rv::ui
