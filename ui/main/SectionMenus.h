#pragma once

#include "session/Session.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace rv::ui {

// Every item's action is handed to the wrap before it goes into a menu: the
// main view runs it through its guard, and not at all once the view is gone
// (menus and dialogs call back after they close, maybe after the host closed
// the editor).
using ActionWrap = std::function<std::function<void()>(std::function<void()>)>;

// The popup of the selected section: freeze, unfreeze, another draw, the
// colour of its role, clearing hand edits, following the song seeds. Empty
// when no section of the song is selected. freezeWithMidiFile gets the
// section's index and asks for the file.
juce::PopupMenu sectionPopupFor(Session& session, const ActionWrap& wrap, std::function<void(int)> freezeWithMidiFile);

// The length popup of a section: 1, 2, 4, 8 and 16 bars, then "Other
// length…", which calls otherLength with the index. Empty for an index out of
// the song.
juce::PopupMenu barsPopupFor(Session& session, int section, const ActionWrap& wrap,
                             std::function<void(int)> otherLength);

// The fill popup of a section: every fill kind. Empty for an index out of the song.
juce::PopupMenu fillPopupFor(Session& session, int section, const ActionWrap& wrap);

// The section with the given bars (from the length dialog's text, 1..999)
// handed to the session; anything else, or an index no longer in the song,
// changes nothing.
void applyTypedBars(Session& session, int section, const juce::String& text);

} // namespace rv::ui
