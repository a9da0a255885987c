#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::ui {

// A popup that opens at a point of the screen (a right click, a click on a
// part of a view) for a component of the window. JUCE draws a menu at the
// scale of its target component, and at 100 % when it has none: the
// component is its target, so the menu follows the editor's zoom as the menu
// bar's and the boxes' menus do, and the 1 x 1 area at the point is where it
// opens.
juce::PopupMenu::Options menuAt(juce::Component& owner, juce::Point<int> screenPoint);

} // namespace rv::ui
