#pragma once

#include "model/RenderedSong.h"

#include <juce_core/juce_core.h>

namespace rv::ui {

// A rendered section's meter as numerator "/" denominator, written as stored
// (never through the validating TimeSignature).
juce::String meterText(const SectionSpan& span);

// A section's fill as the information line and the block's tooltip name it:
// its short name, which in English is the key as stored ("small", "build")
// and in another language its translation; a key the tables lack (read from
// a document) as it is stored, cut to a name's length.
juce::String fillNameText(const std::string& type);

// An energy of 0..1 as a whole percentage, without the sign.
juce::String percentText(double energy);

// The mark before the name of a section with a variation of its own, in the
// strip, the roll and their legend: the name's colour alone cannot tell it
// from the others in every theme.
juce::String variedMark();

// "A", "B" or "C" for motif 0, 1 or 2.
juce::String motifLetter(int motif);

} // namespace rv::ui
