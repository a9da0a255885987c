#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <vector>

namespace rv {
class Library;
}

namespace rv::ui {

// One colour theme: every colour of the interface by name, the look of the
// song controls and the grid cells, the font families and the colour lists.
// A value type; the interface reads the one process-wide current theme.
struct Theme
{
    std::string name;
    std::string label;
    std::map<std::string, juce::Colour> colours;
    std::string controls = "slider"; // exactly "knob" draws knobs, anything else sliders
    std::string cells = "filled";    // "filled" or "led"
    std::string uiFamily;
    std::string monoFamily;
    // The family of plain UI text smaller than smallTextBelow px, where the
    // theme's background needs heavier strokes; empty: uiFamily.
    std::string uiSmallFamily;
    bool uppercaseLabels = false;
    std::vector<juce::Colour> stepGroups;
    std::vector<juce::Colour> sectionColours;

    // Opaque magenta for a name the theme lacks: a missing colour shows on
    // screen instead of failing.
    juce::Colour colour(const std::string& name) const;
    juce::Colour colourWithAlpha(const std::string& name, juce::uint8 alpha) const;

    static constexpr float smallTextBelow = 14.0f;

    juce::Font uiFont(float height, int styleFlags = juce::Font::plain) const;
    juce::Font monoFont(float height) const;
};

// The colour names every theme document must give, in the order they are checked.
const std::vector<std::string>& requiredColourNames();

// "#RRGGBB" (opaque) or "#AARRGGBB": blanks around it are trimmed and every
// "#" removed; six characters left get "ff" in front; non-hexadecimal
// characters are skipped and only the last eight digits count.
juce::Colour parseHexColour(const std::string& text);

// Reads and checks the "themes" document `id`. Throws std::runtime_error
// "unknown theme <id>" or "theme <name>: missing colour <colour>", and the
// JSON library's errors for a broken document.
Theme loadTheme(const Library& library, const std::string& id);

// The names of every "themes" document: "console" first, then the rest in
// ascending byte order.
std::vector<std::string> listThemes(const Library& library);

// The one theme of the process, shared by every editor; empty (every colour
// magenta) until a theme is set. Message thread only.
Theme& currentTheme();
void setCurrentTheme(Theme&& theme);

// The current theme's colour of that name, read at paint time.
inline juce::Colour themeColour(const std::string& name)
{
    return currentTheme().colour(name);
}

} // namespace rv::ui
