#pragma once

// The two tabs' complete types, for the files that create and delete them.
#include "ui/views/StructureTab.h"
#if __has_include("ui/views/SongTab.h")
#include "ui/views/SongTab.h"
#else
#include <juce_gui_basics/juce_gui_basics.h>
namespace rv::ui {
class SongTab : public juce::Component
{
};
} // namespace rv::ui
#endif
