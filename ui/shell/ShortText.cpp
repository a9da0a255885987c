#include "ui/shell/ShortText.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {
namespace {

// No font draws a visible glyph narrower than this share of its height.
constexpr float narrowestGlyph = 0.15f;
// Bounds the count for absurd sizes, far above any place on a screen.
constexpr double mostCharacters = 1 << 20;
// A message box's text: its width at most and the lines it shows on a screen.
constexpr float messageWidth = 600.0f;
constexpr float messageFont = 15.0f;
constexpr int messageLines = 40;

} // namespace

juce::String shortenedText(const juce::String& text, int maxCharacters)
{
    maxCharacters = std::max(1, maxCharacters);
    const auto start = text.getCharPointer();
    auto cut = start;
    for (int n = 0; n < maxCharacters - 1; ++n)
    {
        if (cut.isEmpty())
            return text;
        ++cut;
    }
    // The text fits when at most one character follows the cut.
    auto rest = cut;
    if (rest.isEmpty() || (++rest).isEmpty())
        return text;
    return juce::String(start, cut) + juce::String::fromUTF8("\xe2\x80\xa6");
}

int visibleCharacters(float width, float fontHeight, int lines)
{
    const double glyph = std::max(1.0, static_cast<double>(fontHeight) * narrowestGlyph);
    const double perLine = std::floor(std::max(0.0, static_cast<double>(width)) / glyph) + 2.0;
    const double all = perLine * std::max(1, lines);
    return static_cast<int>(std::min(all, mostCharacters));
}

juce::String fitToPlace(const juce::String& text, float width, float fontHeight, int lines)
{
    return shortenedText(text, visibleCharacters(width, fontHeight, lines));
}

juce::String messageText(const juce::String& text)
{
    return fitToPlace(text, messageWidth, messageFont, messageLines);
}

juce::String shortenedUtf8(const std::string& text, int maxCharacters)
{
    // The head is cut between characters and holds more than maxCharacters of
    // them when the text does (four bytes each at most), so a longer text
    // still ends in "…".
    const auto most = 4 * (static_cast<std::size_t>(std::max(1, maxCharacters)) + 2);
    std::size_t bytes = std::min(text.size(), most);
    while (bytes < text.size() && bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return shortenedText(juce::String::fromUTF8(text.data(), static_cast<int>(bytes)), maxCharacters);
}

juce::String quotedName(const std::string& name)
{
    return shortenedUtf8(name, nameCharacters);
}

} // namespace rv::ui
