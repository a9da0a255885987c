/*
 * Keeps per-component style marks in a component's property set ("segment", "primary", "keep",
 * "placeholder", "size") that the look reads when it paints, with setters that repaint only when a
 * value changes. Adds an upper-casing for themes with upper-case labels, fills and opacity helpers
 * that take the current theme's named colours, and a label font fitting that stores the chosen
 * size as a property rather than setting a font.
 */
#include "ui/shell/Style.h"

#include "ui/shell/Theme.h"

#include <cmath>
#include <cwctype>
#include <locale.h>

namespace rv::ui {

bool styleFlag(const juce::Component& component, const char* name)
{
    // A property that was never set reads as false.
    const auto* value = component.getProperties().getVarPointer(name);
    return value != nullptr && static_cast<bool>(*value);
}

juce::String segmentOf(const juce::Button& button)
{
    const auto* value = button.getProperties().getVarPointer("segment");
    return value != nullptr ? value->toString() : juce::String();
}

void setSegment(juce::Component& component, const char* position)
{
    // The set call reports whether the value changed, so setting the same segment again costs no
    // repaint.
    if (component.getProperties().set("segment", juce::String(position)))
        component.repaint();
}

void setPrimary(juce::Component& component, bool on)
{
    if (component.getProperties().set("primary", on))
        component.repaint();
}

void setKeep(juce::Component& component)
{
    component.getProperties().set("keep", true);
}

void setPlaceholder(juce::Component& component, bool on)
{
    if (component.getProperties().set("placeholder", on))
        component.repaint();
}

namespace {

// The C library's wide upper case of C.UTF-8, whatever locale a host has set
// (the "C" locale maps ASCII alone); the process's own when C.UTF-8 is missing.
juce::juce_wchar libraryUpperCase(juce::juce_wchar c)
{
    // The static locale is created once, on the first call; when C.UTF-8 cannot be made, newlocale
    // gives null and every call falls back to std::towupper.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    const auto wide = static_cast<wint_t>(c);
    return static_cast<juce::juce_wchar>(utf8 != static_cast<locale_t>(nullptr) ? towupper_l(wide, utf8)
                                                                                : std::towupper(wide));
}

} // namespace

juce::String upperCase(const juce::String& text)
{
    juce::String result;
    // The result is reserved at the input's UTF-8 size; an upper-case letter may take a different
    // number of bytes.
    result.preallocateBytes(text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const juce::juce_wchar c = p.getAndAdvance();
        juce::juce_wchar upper;
        // Latin-1 letters are mapped directly, whatever the locale: à to ö and ø to þ by -32,
        // skipping ÷ at 0xf7, ÿ to Ÿ and œ to Œ; every other character goes to the C library.
        if ((c >= 0xe0 && c <= 0xf6) || (c >= 0xf8 && c <= 0xfe))
            upper = c - 32;
        else if (c == 0xff)
            upper = 0x178;
        else if (c == 0x153)
            upper = 0x152;
        else
            upper = libraryUpperCase(c);
        result += juce::String::charToString(upper);
    }
    return result;
}

juce::String upperIfTheme(const juce::String& text)
{
    return currentTheme().uppercaseLabels ? upperCase(text) : text;
}

void fillRounded(juce::Graphics& g, juce::Rectangle<float> area, const char* colourName, float cornerSize)
{
    g.setColour(currentTheme().colour(colourName));
    g.fillRoundedRectangle(area, cornerSize);
}

void addWhollyCovered(juce::RectangleList<int>& covered, juce::Rectangle<int> area, const char* colourName,
                      float cornerSize)
{
    // Only an opaque colour covers what lies behind it; the rounded corners are left out by adding
    // the area as two rectangles, one narrowed and one shortened by the corner, so 100 × 30 with
    // corner 4.5 adds 90 × 30 and 100 × 20.
    if (!currentTheme().colour(colourName).isOpaque())
        return;
    const int corner = static_cast<int>(std::ceil(cornerSize));
    covered.add(area.reduced(corner, 0));
    covered.add(area.reduced(0, corner));
}

void fillsWith(juce::Component& component, const char* colourName)
{
    // The component is marked opaque exactly when the theme's colour is.
    component.setOpaque(currentTheme().colour(colourName).isOpaque());
}

int textWidth(const juce::String& text, const juce::Font& font)
{
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

void fitLabelFont(juce::Label& label, float largest, float smallest)
{
    const int room = label.getBorderSize().subtractedFrom(label.getLocalBounds()).getWidth();
    // Steps down by 0.5 from largest until the text fits the label's room inside its border or the
    // next step would fall below smallest; with 16 and 12 the last size tried is 12, which is kept
    // even when the text still does not fit.
    float size = largest;
    while (size - 0.5f >= smallest
           && currentTheme().uiFont(size).getStringWidthFloat(label.getText()) > static_cast<float>(room))
        size -= 0.5f;
    label.getProperties().set("size", static_cast<double>(size));
}

} // namespace rv::ui
