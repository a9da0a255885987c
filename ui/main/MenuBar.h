#pragma once

#include "player/Engine.h"
#include "session/Session.h"
#include "ui/main/SectionMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace rv::ui {

class StepGrid;

// What the four menus of the menu bar call besides the session: the main
// view's dialogs and commands and the editor's callbacks (any may be unset
// where the editor offers none).
struct MenuBarHooks
{
    ActionWrap wrap;

    // File: the save commands get the song title read when the menu was built.
    std::function<void()> openProject, loadMotif, importMotifMidi, loadStructure, saveToLibrary, saveMidiAs;
    std::function<void(const juce::String&)> saveProject, saveMotif, saveStructure;

    // Edit.
    std::function<bool()> copyNote, pasteNote;

    // View.
    std::function<float()> getScale;
    std::function<bool()> isFillScreen;
    std::function<void()> onToggleFillScreen;
    std::function<void(float)> onScale;
    std::function<void(const std::string&)> applyTheme, chooseLanguage;

    // Listen: the transport controls shown again after the flag flipped.
    std::function<void()> refreshState;
};

juce::PopupMenu fileMenuFor(Session& session, const MenuBarHooks& hooks);

// songGrid: the Song tab's step grid when that tab is current, else null
// (the note items then stay disabled).
juce::PopupMenu editMenuFor(Session& session, StepGrid* songGrid, const MenuBarHooks& hooks);

juce::PopupMenu viewMenuFor(const Library& library, const MenuBarHooks& hooks);

juce::PopupMenu listenMenuFor(Engine& engine, const MenuBarHooks& hooks);

} // namespace rv::ui
