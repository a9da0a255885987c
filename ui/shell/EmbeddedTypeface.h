#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace rv::ui {

// A face read from font data in memory, with its own FreeType library, never
// through JUCE's list of installed fonts: JUCE builds that list by opening
// every font file on the system (a second or more on a machine with many
// fonts) the first time any of its faces is made, and the editor would wait
// for it. Glyphs and kerning come out exactly as JUCE's own faces give them.
// The data must outlive the face. Null when FreeType cannot read the data.
juce::Typeface::Ptr makeEmbeddedTypeface(const void* data, std::size_t size);

} // namespace rv::ui
