#pragma once

#include "model/Song.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace rv::ui {

// The horizontal time scale of the piano roll and the Song tab's scrolling:
// 22 px per quarter note (480 ticks) after a 6 px margin.
float timelineX(int ticks);

// The inverse of timelineX: the tick under an x position, unrounded (negative
// left of the margin).
float timelineTicks(float x);

// One colour per section, from the current theme's section palette. Sections
// sharing a base name ("verse", "verse 2") share a colour: the first of them
// with a colour of its own fixes it for all, wrapped into the palette;
// otherwise the base names take the palette in turn, in order of appearance
// (a fixed base name still uses up its turn). An empty palette gives every
// section the theme's "raised".
std::vector<juce::Colour> sectionColours(const std::vector<Section>& sections);

} // namespace rv::ui
