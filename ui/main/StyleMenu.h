#pragma once

#include "session/Session.h"
#include "ui/main/SectionMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace rv::ui {

// What the style popup needs from the main view besides the session.
struct StyleMenuHooks
{
    ActionWrap wrap;
    // The catalogue label of a style key (the key itself when unknown).
    std::function<juce::String(const std::string&)> styleLabel;
    std::function<void()> saveToLibrary;
    std::function<void(const juce::File&, const juce::String&)> confirmRemove;
    // Opens a folder in the system's file browser.
    std::function<void(const juce::File&)> openFolder;
};

// The style box's popup: the favourite styles, the catalogue by category with
// each style's tempo range, and the motif library with its commands. Rereads
// the library folder and "favorites.json" first.
juce::PopupMenu styleMenuFor(Session& session, const StyleMenuHooks& hooks);

// A style's tempo range as "85–110 BPM", empty when the style has none to show.
juce::String styleTempoRangeText(const Session& session, const std::string& key);

// One style: its tempo range in the shortcut column, choosing it sets the style.
juce::PopupMenu::Item styleItemFor(Session& session, const std::string& key, const juce::String& label, bool ticked,
                                   const ActionWrap& wrap);

// One motif of the library: ticked when it is the current motif, its style's
// label in the shortcut column, choosing it loads it.
juce::PopupMenu::Item libraryMotifItemFor(Session& session, const Session::LibraryMotif& entry,
                                          const StyleMenuHooks& hooks);

// Creates the session's library folder when missing and opens it, when it is
// a folder. Never anything else: an empty folder would resolve under "/".
void showLibraryFolder(const Session& session, const std::function<void(const juce::File&)>& openFolder);

// The system's file browser on a folder (xdg-open on Linux; nothing without it).
void openFolderInBrowser(const juce::File& folder);

} // namespace rv::ui
