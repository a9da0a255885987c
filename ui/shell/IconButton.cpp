/*
 * Paints three small button faces from paths in the current theme's colours: IconButton draws a
 * named 14 x 14 vector icon in a rounded frame, StarButton a five-pointed star, and DiceButton a
 * die showing five. Each paint reads currentTheme() afresh, so a theme change shows on the next
 * repaint. The geometry helpers (iconBox, starPath, face) are static and depend only on the size
 * given, so they can be used without a button. An icon is chosen by comparing its name as a
 * string.
 */
#include "ui/shell/IconButton.h"

#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rv::ui {
namespace {

// All icon coordinates below are in this box's units, one per pixel, because paintButton applies
// only a translation.
constexpr float iconSize = 14.0f;

juce::Path triangle(juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path path;
    path.addTriangle(a, b, c);
    return path;
}

// Builds an unclosed polyline: the first point starts the sub-path and each later point is joined
// by a line; an empty list gives an empty path.
juce::Path openPath(std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    bool first = true;
    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath(p);
        else
            path.lineTo(p);
        first = false;
    }
    return path;
}

// The hooked arrow of "undo"; "redo" is its mirror image (mirror = true).
void drawHookedArrow(juce::Graphics& g, bool mirror)
{
    // Mirroring maps x to 14 - x, so the shaft's start at 2.8 becomes 11.2 and the arrowhead
    // points right instead of left.
    const auto x = [mirror](float value) { return mirror ? iconSize - value : value; };
    juce::Path shaft;
    shaft.startNewSubPath(x(2.8f), 5.32f);
    shaft.lineTo(x(8.68f), 5.32f);
    // The cubic bends the shaft back round to end below it at y 11.9, forming the hook; the
    // arrowhead is filled separately at the shaft's start.
    shaft.cubicTo(x(12.88f), 5.32f, x(12.88f), 11.9f, x(7.7f), 11.9f);
    g.strokePath(shaft, juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillPath(triangle({x(2.8f), 5.32f}, {x(5.88f), 2.24f}, {x(5.88f), 8.4f}));
}

void drawChevron(juce::Graphics& g, std::initializer_list<juce::Point<float>> points)
{
    g.strokePath(openPath(points),
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Draws the named icon in a 14 x 14 box whose top-left corner is the origin.
void drawIcon(juce::Graphics& g, const char* name)
{
    // Exact comparison, so an unknown name matches no branch below and only the frame shows.
    const auto is = [name](const char* candidate) { return std::strcmp(name, candidate) == 0; };
    if (is("play"))
    {
        g.fillPath(triangle({2.8f, 1.4f}, {12.6f, 7.0f}, {2.8f, 12.6f}));
    }
    else if (is("stop"))
    {
        g.fillRect(juce::Rectangle<float>(2.52f, 2.52f, 8.96f, 8.96f));
    }
    else if (is("prev"))
    {
        // Triangle pointing left with a bar at the left edge; "next" is its exact mirror, since
        // each x there is 14 minus the x here (12.32 and 1.68, 4.2 and 9.8).
        auto path = triangle({12.32f, 2.1f}, {4.2f, 7.0f}, {12.32f, 11.9f});
        path.addRectangle(1.68f, 2.1f, 1.96f, 9.8f);
        g.fillPath(path);
    }
    else if (is("next"))
    {
        auto path = triangle({1.68f, 2.1f}, {9.8f, 7.0f}, {1.68f, 11.9f});
        path.addRectangle(10.36f, 2.1f, 1.96f, 9.8f);
        g.fillPath(path);
    }
    else if (is("undo") || is("redo"))
    {
        drawHookedArrow(g, is("redo"));
    }
    else if (is("left"))
    {
        drawChevron(g, {{9.1f, 2.1f}, {4.2f, 7.0f}, {9.1f, 11.9f}});
    }
    else if (is("right"))
    {
        drawChevron(g, {{4.9f, 2.1f}, {9.8f, 7.0f}, {4.9f, 11.9f}});
    }
}

} // namespace

IconButton::IconButton(const char* iconName_) : juce::Button(iconName_), iconName(iconName_) {}

juce::Rectangle<float> IconButton::iconBox(float width, float height)
{
    // Centres the box on the frame's centre, which is inset half a pixel. Example: a 28 x 24
    // button gives x = 13.5 + 0.5 - 7 = 7 and y = 11.5 + 0.5 - 7 = 5, so the icon's centre lands
    // at (14, 12).
    const float w = std::max(0.0f, width - 1.0f);
    const float h = std::max(0.0f, height - 1.0f);
    return {w / 2.0f + 0.5f - iconSize / 2.0f, h / 2.0f + 0.5f - iconSize / 2.0f, iconSize, iconSize};
}

void IconButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    const auto& theme = currentTheme();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // The half-pixel inset puts the one-pixel outline on whole pixels; widths clamp at zero for
    // buttons under one pixel.
    const juce::Rectangle<float> frame(0.5f, 0.5f, std::max(0.0f, width - 1.0f), std::max(0.0f, height - 1.0f));
    const bool enabled = isEnabled();

    // Accent wins over pressed; a pressed button is filled in the border colour, otherwise in
    // "raised".
    g.setColour(theme.colour(accent ? "accent" : down ? "border" : "raised"));
    g.fillRoundedRectangle(frame, frameCorner);
    g.setColour(theme.colour((highlighted && enabled) || accent ? "accent" : "border"));
    g.drawRoundedRectangle(frame, frameCorner, 1.0f);

    // A disabled button always draws its icon muted, even when accent is set.
    g.setColour(theme.colour(!enabled ? "muted" : accent ? "on_accent" : "text"));
    const auto box = iconBox(width, height);
    // The saved state undoes the translation when the function returns, after drawIcon has run.
    const juce::Graphics::ScopedSaveState saved(g);
    g.addTransform(juce::AffineTransform::translation(box.getX(), box.getY()));
    drawIcon(g, iconName);
}

StarButton::StarButton() : juce::Button("star") {}

juce::Path StarButton::starPath(float width, float height)
{
    // Ten points alternate between outer and inner radius, 36 degrees apart, starting at -90
    // degrees (straight up, since y grows downward). Example: a 20 x 20 button gives outer 8.4,
    // inner 3.78, first point (10, 1.6).
    const float outer = std::min(width, height) * 0.42f;
    const float inner = 0.45f * outer;
    const juce::Point<float> centre(width / 2.0f, height / 2.0f);
    juce::Path star;
    for (int k = 0; k < 10; ++k)
    {
        const float angle = (static_cast<float>(k) / 5.0f - 0.5f) * juce::MathConstants<float>::pi;
        const float radius = k % 2 == 0 ? outer : inner;
        const juce::Point<float> point(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
        if (k == 0)
            star.startNewSubPath(point);
        else
            star.lineTo(point);
    }
    star.closeSubPath();
    return star;
}

void StarButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const auto& theme = currentTheme();
    const auto star = starPath(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    // On: a filled star that returns early; off: a thin outline, brighter while hovered.
    if (getToggleState())
    {
        g.setColour(theme.colour("lcd_text"));
        g.fillPath(star);
        return;
    }
    g.setColour(theme.colour(highlighted ? "lcd_text" : "lcd_muted"));
    g.strokePath(star, juce::PathStrokeType(1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

DiceButton::DiceButton() : juce::Button("dice") {}

DiceButton::Face DiceButton::face(float width, float height)
{
    // The die's side is 0.74 of the smaller dimension, centred. Example: 20 x 20 gives d = 14.8,
    // pips 2.516 across and 3.996 from the centre.
    const float d = std::min(width, height) * 0.74f;
    return {{width / 2.0f - d / 2.0f, height / 2.0f - d / 2.0f, d, d}, 0.17f * d, 0.27f * d};
}

void DiceButton::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const auto& theme = currentTheme();
    const auto geometry = face(static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    const bool on = getToggleState();
    const auto colour = theme.colour(on || highlighted ? "lcd_text" : "lcd_muted");
    const float corner = 0.2f * geometry.die.getWidth();

    g.setColour(colour);
    // On: a filled die with pips in the background colour so they read as holes; off: an outlined
    // die with pips in the outline colour.
    if (on)
    {
        g.fillRoundedRectangle(geometry.die, corner);
        g.setColour(theme.colour("lcd_bg"));
    }
    else
    {
        g.drawRoundedRectangle(geometry.die, corner, 1.3f);
    }
    const auto centre = geometry.die.getCentre();
    const float t = geometry.pipOffset;
    // Four corner pips and one in the centre, as on a die's five face.
    for (const auto offset : {juce::Point<float>(-t, -t), {t, -t}, {0.0f, 0.0f}, {-t, t}, {t, t}})
        g.fillEllipse(juce::Rectangle<float>(geometry.pipDiameter, geometry.pipDiameter).withCentre(centre + offset));
}

} // namespace rv::ui
