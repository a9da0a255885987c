#include "ui/views/StepGrid.h"

#include "model/Rounding.h"
#include "text/Translation.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {
namespace {

constexpr float pi = juce::MathConstants<float>::pi;

void strokeDashed(juce::Graphics& g, juce::Rectangle<float> area, float on, float off, float thickness)
{
    juce::Path outline;
    outline.addRoundedRectangle(area, 3.0f);
    const float dashes[] = {on, off};
    juce::Path dashed;
    juce::PathStrokeType(thickness).createDashedStroke(dashed, outline, dashes, 2);
    g.fillPath(dashed);
}

float barHeight(int velocity, float boxHeight)
{
    return (0.45f + 0.55f * static_cast<float>(velocity) / 127.0f) * boxHeight;
}

// The stroke dots stay readable on whatever they lie on.
juce::Colour contrastOn(juce::Colour background)
{
    const juce::Colour onAccent = themeColour("on_accent");
    const juce::Colour text = themeColour("text");
    const float brightness = background.getPerceivedBrightness();
    const float fromOnAccent = std::abs(onAccent.getPerceivedBrightness() - brightness);
    const float fromText = std::abs(text.getPerceivedBrightness() - brightness);
    return fromText > fromOnAccent ? text : onAccent;
}

void drawStrokeDots(juce::Graphics& g, juce::Rectangle<float> box, int strokes, juce::Colour background, float top)
{
    g.setColour(contrastOn(background));
    const float n = static_cast<float>(strokes);
    const float first = box.getCentreX() - (3.0f * n + 2.0f * (n - 1.0f)) / 2.0f;
    for (int k = 0; k < strokes; ++k)
        g.fillEllipse(first + static_cast<float>(k) * 5.0f, top, 3.0f, 2.5f);
}

// An accent's cap: a line across the top of its bar. The bar's colour alone
// cannot tell an accent from a hit where the beat group colours them alike or
// the theme's two colours lie close; the cap does in every theme.
constexpr float capTop = 2.0f;
constexpr float capHeight = 1.6f;

juce::Rectangle<float> accentCap(juce::Rectangle<float> box, int velocity)
{
    const float top = box.getBottom() - barHeight(velocity, box.getHeight());
    return {box.getX() + 3.0f, top + capTop, std::max(box.getWidth() - 6.0f, 0.0f), capHeight};
}

// The padlock and the dice of a motif row, with their top at y.
void paintControls(juce::Graphics& g, bool locked, bool live, float y)
{
    const Theme& theme = currentTheme();
    const juce::PathStrokeType line(1.4f);
    g.setColour(theme.colour(locked ? "lock_on" : "muted"));
    g.drawRoundedRectangle(9.0f, y + 8.0f, 10.0f, 7.0f, 1.5f, 1.4f);
    juce::Path shackle;
    shackle.addCentredArc(locked ? 14.0f : 17.0f, y + 7.5f, 3.0f, 4.5f, 0.0f, -pi / 2.0f, pi / 2.0f, true);
    g.strokePath(shackle, line);

    g.setColour(live ? theme.colour("regen") : theme.colourWithAlpha("muted", 90));
    juce::Path dice;
    dice.addCentredArc(38.5f, y + 8.5f, 5.5f, 5.5f, 0.0f, pi / 6.0f, 11.0f * pi / 6.0f, true);
    dice.startNewSubPath(41.0f, y + 2.0f);
    dice.lineTo(42.0f, y + 6.0f);
    dice.lineTo(38.0f, y + 6.0f);
    g.strokePath(dice, line);
}

// The controls' picture: this wide and high, their top 1 px below its top.
constexpr int controlsWidth = 50;
constexpr int controlsHeight = 20;

void drawSprite(juce::Graphics& g, const juce::Image& sprite, int x, int y)
{
    g.setOpacity(1.0f);
    g.drawImageAt(sprite, x, y);
}

juce::String conditionMark(const Hit& hit)
{
    if (hit.every > 1)
        return juce::String(hit.on) + ":" + juce::String(hit.every);
    return juce::String(static_cast<int>(roundHalfEven(hit.chance * 100.0)));
}

} // namespace

// What one cell's picture depends on, besides the theme.
struct CellLook
{
    bool led;
    juce::Colour cellColour;
    std::optional<juce::Colour> groupColour;
    const std::optional<Hit>& hit;
    bool largeMarks;
};

namespace {

// The box in its style, the stroke dots and the condition's outline and
// label: everything of a cell that depends only on its look.
void paintCell(juce::Graphics& g, juce::Rectangle<float> box, const CellLook& look)
{
    const Theme& theme = currentTheme();
    const auto& hit = look.hit;
    if (look.led)
        drawLedCell(g, box, look.cellColour, hit);
    else
        drawFilledCell(g, box, look.cellColour, look.groupColour, hit);

    const bool capped = hit && !look.led && hit->velocity >= 100;
    if (capped)
    {
        g.setColour(contrastOn(hitColour(look.groupColour, hit->velocity)));
        g.fillRect(accentCap(box, hit->velocity));
    }
    if (hit && hit->repeat > 1)
    {
        const bool onBar = !look.led && hit->velocity >= 50
                           && box.getY() + 2.0f >= box.getBottom() - barHeight(hit->velocity, box.getHeight());
        const float top = capped ? accentCap(box, hit->velocity).getBottom() + 1.5f : box.getY() + 2.0f;
        drawStrokeDots(g, box, hit->repeat, onBar ? hitColour(look.groupColour, hit->velocity) : look.cellColour, top);
    }
    if (hit && hit->isConditional())
    {
        g.setColour(theme.colour("accent"));
        strokeDashed(g, box.reduced(0.5f), 2.5f, 2.0f, 1.2f);
        // Bold: the monospaced face is too thin at this size to read on a bar.
        g.setFont(theme.uiFont(look.largeMarks ? 10.0f : 9.0f, juce::Font::bold));
        g.setColour(theme.colour(!look.led && hit->velocity > 49 ? "on_accent" : "text"));
        const float b = std::max(box.getHeight() - 1.0f, 0.0f);
        const float band = std::min(b, 11.0f);
        g.drawText(conditionMark(*hit), juce::Rectangle<float>(box.getX(), box.getY() + b - band, box.getWidth(), band),
                   juce::Justification::centred, false);
    }
}

} // namespace

std::string themeFingerprint(const Theme& theme)
{
    std::string text;
    auto add = [&](const std::string& part) {
        text += part;
        text += '|';
    };
    for (const auto* part :
         {&theme.name, &theme.cells, &theme.controls, &theme.uiFamily, &theme.monoFamily, &theme.uiSmallFamily})
        add(*part);
    add(theme.uppercaseLabels ? "upper" : "as is");
    auto addColour = [&](juce::Colour colour) {
        add(juce::String::toHexString(static_cast<juce::int64>(colour.getARGB())).toStdString());
    };
    for (const auto& [name, colour] : theme.colours)
    {
        add(name);
        addColour(colour);
    }
    add("groups");
    for (const auto colour : theme.stepGroups)
        addColour(colour);
    return text;
}

void StepGrid::forgetSpritesOfAnotherTheme(const std::string& theme)
{
    // Every look of a 64-step bar fits many times over; a crowd of others is dropped at once.
    if (sprites.theme != theme || sprites.images.size() > 4096)
    {
        sprites.images.clear();
        sprites.controls.clear();
        sprites.theme = theme;
    }
}

bool StepGrid::drawsPictures(juce::Graphics& g) const
{
    return cachedPictures && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
}

const juce::Image& StepGrid::controlsSprite(bool locked, bool live)
{
    const CellSprites::ControlsKey key{locked, live};
    auto found = sprites.controls.find(key);
    if (found == sprites.controls.end())
    {
        juce::Image image(juce::Image::ARGB, controlsWidth, controlsHeight, true);
        juce::Graphics g(image);
        paintControls(g, locked, live, 1.0f);
        found = sprites.controls.emplace(key, image).first;
    }
    return found->second;
}

const juce::Image& StepGrid::cellSprite(const CellLook& look, float width, float height)
{
    const auto& hit = look.hit;
    const CellSprites::Key key{look.led,
                               look.cellColour.getARGB(),
                               look.groupColour ? static_cast<juce::int64>(look.groupColour->getARGB()) : -1,
                               hit ? hit->velocity : -1,
                               hit ? hit->repeat : 0,
                               hit && hit->isConditional() ? conditionMark(*hit).toStdString() : std::string(),
                               look.largeMarks,
                               juce::roundToInt(width),
                               juce::roundToInt(height)};
    auto found = sprites.images.find(key);
    if (found == sprites.images.end())
    {
        // A 1 px margin for the outlines, 2 more below for the LED shadow.
        juce::Image image(juce::Image::ARGB, juce::roundToInt(width) + 2, juce::roundToInt(height) + 4, true);
        juce::Graphics g(image);
        paintCell(g, {1.0f, 1.0f, width, height}, look);
        found = sprites.images.emplace(key, image).first;
    }
    return found->second;
}

juce::Colour hitColour(std::optional<juce::Colour> groupColour, int velocity)
{
    if (groupColour)
        return *groupColour;
    return themeColour(velocity < 100 ? "hit" : "hit_accent");
}

void drawFilledCell(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour cellColour,
                    std::optional<juce::Colour> groupColour, const std::optional<Hit>& hit)
{
    g.setColour(cellColour);
    g.fillRoundedRectangle(box, 3.0f);
    if (!hit)
        return;
    if (hit->velocity >= 50)
    {
        const float height = barHeight(hit->velocity, box.getHeight());
        g.setColour(hitColour(groupColour, hit->velocity));
        g.fillRoundedRectangle(box.withTop(box.getBottom() - height), 3.0f);
        return;
    }
    g.setColour(groupColour ? *groupColour : themeColour("ghost"));
    const auto inner = juce::Rectangle<float>(box.getX() + 1.5f, box.getY() + 1.5f,
                                              std::max(box.getWidth() - 3.0f, 0.0f),
                                              std::max(box.getHeight() - 3.0f, 0.0f));
    g.drawRoundedRectangle(inner, 3.0f, 1.8f);
}

void drawLedCell(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour cellColour, const std::optional<Hit>& hit)
{
    g.setColour(themeColour("cell_shadow"));
    g.fillRoundedRectangle(box.translated(0.0f, 2.0f), 3.0f);
    g.setColour(cellColour);
    g.fillRoundedRectangle(box, 3.0f);
    const auto centre = box.getCentre();
    auto dot = [&](juce::Colour colour, float radius) {
        g.setColour(colour);
        g.fillEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    };
    // A ghost is an unlit ring, a hit a lit dot, an accent a dot in a ring of
    // its glow: each tells its kind by its shape as well as its colour.
    auto ring = [&](juce::Colour colour, float radius, float thickness) {
        g.setColour(colour);
        g.drawEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f, thickness);
    };
    const Theme& theme = currentTheme();
    if (!hit)
        dot(theme.colour("led_off"), 2.5f);
    else if (hit->velocity < 50)
        ring(theme.colour("ghost"), 3.0f, 1.4f);
    else if (hit->velocity < 100)
        dot(theme.colour("hit"), 3.5f);
    else
    {
        dot(theme.colourWithAlpha("hit_accent", 70), 7.0f);
        ring(theme.colour("hit_accent"), 6.2f, 1.2f);
        dot(theme.colour("hit_accent"), 4.2f);
    }
}

// Draws only what meets the clip: a paint of a few cells costs those cells.
void StepGrid::paintGrid(juce::Graphics& g)
{
    const Theme& theme = currentTheme();
    g.fillAll(theme.colour("panel"));
    const int steps = stepsPerBar();
    if (steps <= 0)
        return;
    const auto clip = g.getClipBounds();
    const int perBeat = stepsPerBeat();
    g.setFont(theme.monoFont(12.0f)); // the beat numbers' and the fill zone's
    if (theme.stepGroups.empty() && clip.getY() < headerHeight)
    {
        g.setColour(theme.colour("muted"));
        for (int k = 0; k * perBeat < steps; ++k)
            g.drawText(juce::String(k + 1), stepX(k * perBeat) + 3, 2, 30, 16, juce::Justification::centredLeft, true);
    }
    paintMarks(g, steps);

    const bool motif = content.mode == "motif";
    const bool led = theme.cells == "led";
    const juce::Font labelFont = theme.uiFont(12.5f, juce::Font::plain);
    const juce::Font selectedLabelFont = theme.uiFont(12.5f, juce::Font::bold);
    // At the physical scale of 1 every cell is a cached picture; a zoomed
    // grid draws them directly, so they stay sharp.
    const bool pictures = drawsPictures(g);
    if (pictures)
        forgetSpritesOfAnotherTheme(themeFingerprint(theme));
    const auto selected = selectedCell();
    for (std::size_t r = 0; r < laneKeys.size(); ++r)
    {
        const std::string& lane = laneKeys[r];
        const int y = headerHeight + static_cast<int>(r) * rowHeight;
        // A cell's shadow and selection ring reach a few pixels past its row.
        if (!clip.intersects(juce::Rectangle<int>(0, y - 4, getWidth(), rowHeight + 8)))
            continue;
        if (clip.getX() < labelWidth)
        {
            if (motif)
                paintRowControls(g, lane, y, pictures);

            // The selected lane's name in the accent and in bold: its weight
            // tells it where the accent lies close to the text colour.
            const bool selectedRow = lane == selectedLane;
            g.setFont(selectedRow ? selectedLabelFont : labelFont);
            g.setColour(theme.colour(selectedRow ? "accent" : content.pattern.hasHits(lane) ? "text" : "muted"));
            g.drawText(fitToPlace(laneLabel(lane), 140.0f, labelFont.getHeight()), motif ? 56 : 6, y, 140,
                       rowHeight - 2, juce::Justification::centredLeft, true);
        }

        const auto laneSteps = content.pattern.laneSteps(lane);
        for (int i = 0; i < steps; ++i)
        {
            if (!clip.intersects(cellArea(r, i)))
                continue;
            const auto box = juce::Rectangle<int>(stepX(i), y + 2, stepWidth - 3, rowHeight - 5).toFloat();
            const std::optional<Hit>& hit = laneSteps[static_cast<std::size_t>(i)];
            const int group = i / perBeat;
            const juce::Colour cellColour = theme.colour(group % 2 == 1 ? "cell_b" : "cell_a");
            std::optional<juce::Colour> groupColour;
            if (!theme.stepGroups.empty())
                groupColour = theme.stepGroups[static_cast<std::size_t>(group) % theme.stepGroups.size()];

            const CellLook look{led, cellColour, groupColour, hit, stepWidth > 33};
            if (pictures)
                drawSprite(g, cellSprite(look, box.getWidth(), box.getHeight()), juce::roundToInt(box.getX()) - 1,
                           juce::roundToInt(box.getY()) - 1);
            else
                paintCell(g, box, look);
            if (selected && selected->first == lane && selected->second == i)
            {
                g.setColour(theme.colour("accent"));
                g.drawRoundedRectangle(box.expanded(1.5f), 4.0f, 1.6f);
            }
            if (!hit && content.extraHits.count({lane, i}) != 0)
            {
                g.setColour(theme.colour("hit_accent"));
                strokeDashed(g, box.reduced(1.0f), 3.0f, 2.0f, 1.4f);
                g.setFont(labelFont);
                g.drawText("1", box, juce::Justification::centred, true);
            }
            if (content.editedCells.count({lane, i}) != 0)
                paintEditedCorner(g, box, cellColour);
        }
    }
}

// An edited cell's corner, inset from the cell's edge and rimmed in the
// cell's colour: the rim parts it from a bar of its own colour under it and
// from the selected cell's outline round it, which some themes draw alike.
void StepGrid::paintEditedCorner(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour cellColour) const
{
    constexpr float inset = 2.0f;
    constexpr float size = 6.0f;
    const float right = box.getRight() - inset;
    const float top = box.getY() + inset;
    juce::Path corner;
    corner.addTriangle(right - size, top, right, top, right, top + size);
    g.setColour(cellColour);
    g.strokePath(corner, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered));
    g.setColour(themeColour("changed"));
    g.fillPath(corner);
}

// The fill zone, the frozen tint and the playing step, behind the rows.
void StepGrid::paintMarks(juce::Graphics& g, int steps) const
{
    const Theme& theme = currentTheme();
    const float height = static_cast<float>(13 * rowHeight + 4);
    const float right = static_cast<float>(stepX(steps - 1) + stepWidth + 1);
    auto zoneFrom = [&](int step) {
        const float left = static_cast<float>(stepX(step) - 3);
        return juce::Rectangle<float>(left, 18.0f, right - left, height);
    };
    if (content.fillStartStep && *content.fillStartStep >= 0 && *content.fillStartStep < steps)
    {
        const auto zone = zoneFrom(*content.fillStartStep);
        g.setColour(theme.colourWithAlpha("fill_zone", 70));
        g.fillRect(zone);
        g.setColour(theme.colour("text"));
        g.drawText(tr("FILL"), zone.withY(2.0f).withHeight(14.0f), juce::Justification::centredRight, true);
    }
    if (isFrozen())
    {
        g.setColour(theme.colourWithAlpha("frozen", 45));
        g.fillRect(zoneFrom(0));
    }
    if (playingStep && *playingStep >= 0 && *playingStep < steps)
    {
        const int x = stepX(*playingStep);
        g.setColour(theme.colourWithAlpha("accent", 45));
        g.fillRect(juce::Rectangle<float>(static_cast<float>(x - 1), 18.0f, static_cast<float>(stepWidth - 1), height));
        g.setColour(theme.colour("accent"));
        g.fillRect(x, 17, stepWidth - 3, 3);
    }
}

// The padlock and the dice of a row in "motif" mode, drawn as line icons.
void StepGrid::paintRowControls(juce::Graphics& g, const std::string& lane, int rowTop, bool pictures)
{
    const int top = rowTop + (rowHeight - 18) / 2;
    const bool locked = lockedLanes.count(lane) != 0;
    const bool live = regenLanes.count(lane) != 0 && !locked;
    if (pictures)
        drawSprite(g, controlsSprite(locked, live), 0, top - 1);
    else
        paintControls(g, locked, live, static_cast<float>(top));
}

} // namespace rv::ui
