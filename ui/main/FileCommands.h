#pragma once

#include "model/Song.h"

#include <juce_core/juce_core.h>

namespace rv::ui {

// Whether loading a structure loses work: a section with a seed of its own,
// groove edits or frozen notes. Fill edits alone do not count.
bool hasRetouchedSections(const Song& song);

// The file "Save MIDI as…" writes for the chosen one: with the ".mid" ending
// the session gives its own exports ("groove.txt" and "groove" give groove.mid).
juce::File midiTarget(const juce::File& chosen);

// The exported song copied onto target, replacing it. Empty on success, else
// the text for the "Error" box: an export that wrote nothing names the temp
// folder it should have gone to, a failed copy names the target.
juce::String copyExportedMidi(const juce::File& exported, const juce::File& target);

} // namespace rv::ui
