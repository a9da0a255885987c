#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <string_view>
#include <vector>

namespace rv::ui {

// A font of `family` when that family is embedded or installed, else of
// `fallback` when that one is, else JUCE's default sans-serif (the monospaced
// default for a monospaced fallback name), which resolves to the embedded
// DejaVu faces. `height` is the font height in pixels; bold comes from the
// family's bold file where it has one. Every font it returns draws a character
// its family lacks from the fallback faces, never as the missing-glyph box.
juce::Font makeFont(const std::string& family, const char* fallback, float height, int styleFlags);

// The font files compiled into the program: the theme families and the
// DejaVu faces that stand in for missing characters and families.
struct EmbeddedFontFile
{
    const char* family;
    bool bold;
    const char* fileName;
};
const std::vector<EmbeddedFontFile>& embeddedFontFiles();

// The bytes of one embedded file, compiled into the program; empty when it
// is not there.
std::string_view embeddedFontData(const EmbeddedFontFile& file);

// The plain face of one embedded file, without any fallback; null when the
// file does not load. It is read without JUCE's list of installed fonts.
juce::Typeface::Ptr loadEmbeddedFontFile(const EmbeddedFontFile& file);

// The face with fallback that makeFont uses for a typeface name and style: an
// embedded or installed family, the name of one of these faces ("Inter
// +fallback"), or one of JUCE's default family names. Any other name gets the
// DejaVu face, so a missing family never reaches JUCE by name (JUCE would draw
// it with no descent). JUCE looks a font up by name again when its style
// changes, and this answers it.
juce::Typeface::Ptr findTypeface(const juce::String& typefaceName, int styleFlags);

} // namespace rv::ui
