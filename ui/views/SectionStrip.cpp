/*
 * Draws the rendered song's sections as blocks laid out by the strip layout helpers, and maps
 * mouse positions back to blocks, pills and the closing ending bar. The strip keeps a copy of the
 * song model. setSong and showPlayhead update it and repaint only what changed. songRendered
 * compares a small snapshot of what each block shows (drawnBlocks) to decide whether to repaint.
 * Each paint clears and rebuilds the pill map that mouseMove and mouseDown read, so clicks hit the
 * areas last drawn. The event handlers and paint run inside callOwner with onMessage, and every
 * gesture leaves through a callback rather than a call into the session.
 */
#include "ui/views/SectionStrip.h"

#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/DragZone.h"
#include "ui/shell/OwnerCall.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/SpanText.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {

namespace {

// Inside a block: the inner width leaves 8 px on each side; below 170 px the
// length pill moves under the name and the energy row further down.
constexpr float innerInset = 16.0f;
// A block narrower than this counts as narrow. For example, a 160 px block puts its length pill
// under the name instead of at the top right.
constexpr float narrowBelow = 170.0f;
// The marker's height, measured from 2 px above the block's top, where blockAtTick places it.
constexpr float markerHeight = 80.0f;
// The tolerance of a block's hit band: from 5 px above to 5 px below it.
constexpr float bandAbove = 5.0f;
// Measured from the block's top, like bandAbove, not from its bottom: a point is inside while y <
// block.y + 81.
constexpr float bandBelow = 81.0f;
// The ending's band is 2 px above its top and 2 px below its bottom, because overEnding passes
// block.h + 2 as the lower bound.
constexpr float endingHover = 2.0f;

// The pills and the energy bar's track: the block's colour taken away from
// the text colour (darker under a light text, lighter under a dark one), so
// that what is written on them reads better than on the block itself.
juce::Colour shade()
{
    // Callers draw this at an alpha of 0.18 to 0.35, so it only tints the block colour.
    return themeColour("text").getPerceivedBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white;
}

// The marker: the accent between two lines of the text colour, which reads on
// every block the text reads on, whatever the accent does.
constexpr float markerEdge = 1.0f;

// The test is half-open: left and top edges are inside, right and bottom are not. Two touching
// blocks therefore never both claim the same x.
bool inBand(const BlockRect& block, juce::Point<float> point, float above, float below)
{
    return block.x <= point.x && point.x < block.x + block.w && block.y - above <= point.y && point.y < block.y + below;
}

} // namespace

SectionStrip::SectionStrip()
{
    fillsWith(*this, "display_bg");
}

void SectionStrip::setSong(const SongView& song)
{
    // An unchanged model costs nothing. The pills stay those of the last
    // paint, the ones on the screen, until the next paint replaces them, so a
    // click between a refresh and that paint still opens its popup.
    showSongView(
        model, song, [this] { repaint(); }, [this] { repaint(markerArea()); });
}

// Qualified so that the call reaches the namespace-level helper rather than this member function
// of the same name.
void SectionStrip::showPlayhead(std::optional<int> tick)
{
    rv::ui::showPlayhead(model, tick, [this] { repaint(markerArea()); });
}

// Copies only the fields a block draws, none of the section's heavy data.
SectionStrip::DrawnBlock::DrawnBlock(const SectionSpan& span)
    : name(span.name), startTick(span.startTick), endTick(span.endTick), firstBar(span.firstBar), bars(span.bars),
      energy(span.energy), numerator(span.numerator), denominator(span.denominator), fill(span.fill),
      frozen(span.frozen), motif(span.motif)
{
}

// Every field copied in the constructor must be compared here too. A field left out would let
// songRendered miss a visible change.
bool SectionStrip::DrawnBlock::shows(const SectionSpan& span) const
{
    return name == span.name && startTick == span.startTick && endTick == span.endTick && firstBar == span.firstBar
           && bars == span.bars && energy == span.energy && numerator == span.numerator
           && denominator == span.denominator && fill == span.fill && frozen == span.frozen && motif == span.motif;
}

// Four-iterator std::equal is false when the lengths differ, so an added or removed section counts
// as a change. No song and no snapshot are both empty, which compares equal.
bool SectionStrip::drawnAsShown() const
{
    const auto& shown = sections();
    return std::equal(drawnBlocks.begin(), drawnBlocks.end(), shown.begin(), shown.end(),
                      [](const DrawnBlock& drawn, const SectionSpan& span) { return drawn.shows(span); });
}

// drawnBlocks is only refreshed here, not in setSong, so this snapshot tracks renders alone.
void SectionStrip::songRendered()
{
    if (drawnAsShown())
        return;
    drawnBlocks = std::vector<DrawnBlock>(sections().begin(), sections().end());
    repaint();
}

// The static empty vector lets callers loop and index without a null check. The returned reference
// is valid only while model.rendered points at the same song.
const std::vector<SectionSpan>& SectionStrip::sections() const
{
    static const std::vector<SectionSpan> none;
    return model.rendered != nullptr ? model.rendered->sections : none;
}

// Recomputed on every call from the current width and rows. Nothing is cached, so each hit test
// lays out the strip again.
std::vector<BlockRect> SectionStrip::blockRects() const
{
    return strip::layOutStrip(sections(), getWidth(), rows).blocks;
}

// The ending bar is skipped, so it is never selected, given a menu or used as a drop target. The
// first block in layout order wins.
std::optional<int> SectionStrip::blockAt(juce::Point<float> point) const
{
    for (const BlockRect& block : blockRects())
        if (!strip::isEnding(sections()[static_cast<std::size_t>(block.index)])
            && inBand(block, point, bandAbove, bandBelow))
            return block.index;
    return std::nullopt;
}

std::optional<juce::Point<float>> SectionStrip::blockAtTick(int tick) const
{
    for (const BlockRect& block : blockRects())
    {
        const SectionSpan& span = sections()[static_cast<std::size_t>(block.index)];
        // The half-open test gives a tick equal to endTick to the next section. It also guarantees
        // endTick > startTick, so the division below never divides by zero.
        if (span.startTick <= tick && tick < span.endTick)
        {
            // A worked case: span 0..1920, tick 480 gives share 0.25. On a block at x 100 with
            // width 200, that puts the point at x 150, 2 px above the block's top.
            const float share = static_cast<float>(tick - span.startTick)
                                / static_cast<float>(span.endTick - span.startTick);
            return juce::Point<float>(share * block.w + block.x, block.y - 2.0f);
        }
    }
    return std::nullopt;
}

int SectionStrip::preferredWidth(int available) const
{
    // Uses the current rows, unlike rowsFor, which is asked about a width independent of them.
    return strip::preferredWidth(sections(), rows, available);
}

int SectionStrip::rowsFor(int width, int maxRows) const
{
    return strip::rowsFor(sections(), width, maxRows);
}

// Returns the section index and area: 0 for length, 1 for fill, 2 for the motif chip. An empty
// chip rectangle contains no point, so area 2 only matches where a chip was drawn.
std::optional<std::pair<int, int>> SectionStrip::pillAt(juce::Point<float> point) const
{
    for (const auto& [index, areas] : pills)
        for (std::size_t area = 0; area < areas.size(); ++area)
            if (areas[area].contains(point))
                return std::pair<int, int>(index, static_cast<int>(area));
    return std::nullopt;
}

bool SectionStrip::overEnding(juce::Point<float> point) const
{
    for (const BlockRect& block : blockRects())
        if (strip::isEnding(sections()[static_cast<std::size_t>(block.index)])
            && inBand(block, point, endingHover, block.h + endingHover))
            return true;
    return false;
}

// --- gestures --------------------------------------------------------------

void SectionStrip::mouseMove(const juce::MouseEvent& event)
{
    callOwner(onMessage, [&] {
        setMouseCursor(pillAt(event.position) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    });
}

void SectionStrip::mouseDown(const juce::MouseEvent& event)
{
    callOwner(onMessage, [&] {
        // A miss here becomes -1 for onSelect, which deselects.
        const std::optional<int> hit = blockAt(event.position);
        // Looked up before selecting: the areas the user saw and clicked.
        const auto pill = pillAt(event.position);
        // onSelect runs for every click, right clicks included, before any menu opens.
        if (onSelect)
            onSelect(hit.value_or(-1));
        const juce::Point<int> screen = event.getScreenPosition();
        if (event.mods.isRightButtonDown())
        {
            // A right click outside every block selects nothing and opens no menu.
            if (hit && onMenu)
                onMenu(*hit, screen);
            return;
        }
        if (pill)
        {
            // The area index picks the popup: 0 opens the length menu, 1 the fill menu, any other
            // the motif menu.
            const SectionMenu& menu = pill->second == 0 ? onBarsMenu : pill->second == 1 ? onFillMenu : onMotifMenu;
            if (menu)
                menu(pill->first, screen);
        }
    });
}

bool SectionStrip::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Only the first file is judged; any further files are ignored.
    return callOwner(onMessage, [&] { return !files.isEmpty() && isImportableMidiFile(files[0]); });
}

void SectionStrip::filesDropped(const juce::StringArray& files, int x, int y)
{
    callOwner(onMessage, [&] {
        const std::optional<int> hit = blockAt(juce::Point<int>(x, y).toFloat());
        // The file is checked again, because a drop can arrive without the interest test having
        // been asked. Drops on the ending bar or between blocks do nothing.
        if (hit && onFreezeWithMidi && !files.isEmpty() && isImportableMidiFile(files[0]))
            onFreezeWithMidi(*hit, juce::File(files[0]));
    });
}

// --- tooltip ----------------------------------------------------------------

juce::String SectionStrip::getTooltip()
{
    return callOwner(onMessage, [&] { return tooltipAt(getMouseXYRelative().toFloat()); });
}

juce::String SectionStrip::tooltipAt(juce::Point<float> point) const
{
    if (model.rendered == nullptr)
        return {};
    // Checked before blocks, because blockAt never reports the ending bar and it would otherwise
    // get no tooltip.
    if (overEnding(point))
        return tr("End of the song: one bar with a crash, added because the last section ends with a fill "
                  "(choose “none” as its fill to do without)");
    if (const std::optional<int> hit = blockAt(point))
        return blockTooltip(sections()[static_cast<std::size_t>(*hit)], *hit);
    return {};
}

juce::String SectionStrip::blockTooltip(const SectionSpan& span, int index) const
{
    // Bars are shown counting from one: firstBar 0 reads as "bar 1".
    juce::String tip = trArgs("{name} · bar {bar} · {length} of {meter}", {{"name", quotedName(span.name)},
                                                                           {"bar", juce::String(span.firstBar + 1)},
                                                                           {"length", barsText(span.bars)},
                                                                           {"meter", meterText(span)}});
    tip << juce::String::fromUTF8(" · ");
    // A frozen section replaces the energy and fill part with a single note, matching what its
    // block draws.
    if (span.frozen)
        tip << tr("frozen: its notes are played as they are");
    else
        tip << trArgs("energy {energy} % · fill {fill}",
                      {{"energy", percentText(span.energy)}, {"fill", fillNameText(span.fill)}});
    // The same condition that decides whether paintBlock draws a motif chip.
    if (model.motifCount > 1 && span.motif >= 0)
        tip << "\n" << trArgs("Built on motif {letter}", {{"letter", motifLetter(span.motif)}});
    if (model.varied.contains(index))
        tip << "\n" << tr("✦: a variation of its own (New take, Another variation)");
    if (model.edited.contains(index))
        tip << "\n" << tr("●: edited by hand (Clear my edits in its menu)");
    tip << "\n" << tr("Right click: freeze, colour and the other section actions");
    return tip;
}

// --- painting ---------------------------------------------------------------

void SectionStrip::paint(juce::Graphics& g)
{
    callOwner(onMessage, [&] {
        g.fillAll(currentTheme().colour("display_bg"));
        // Cleared before the no-song check, so a strip without a song keeps no stale pills from an
        // earlier paint.
        pills.clear();
        if (model.rendered == nullptr)
            return;
        for (const BlockRect& block : blockRects())
        {
            if (strip::isEnding(sections()[static_cast<std::size_t>(block.index)]))
                paintEnding(g, block);
            else
                paintBlock(g, block);
        }
        // Painted last so the marker lies over the blocks.
        paintMarker(g);
    });
}

void SectionStrip::paintEnding(juce::Graphics& g, const BlockRect& block) const
{
    const Theme& theme = currentTheme();
    g.setColour(theme.colour("raised"));
    g.fillRoundedRectangle(block.x, block.y, block.w, block.h, 4.0f);
    // The crash: a diamond 5 px from its centre to each corner.
    const float cx = block.x + block.w / 2.0f;
    // The crash diamond sits 14 px below the ending block's top, centred across its width.
    const float cy = block.y + 14.0f;
    juce::Path diamond;
    diamond.addQuadrilateral(cx, cy - 5.0f, cx + 5.0f, cy, cx, cy + 5.0f, cx - 5.0f, cy);
    g.setColour(theme.colour("hit_accent"));
    g.fillPath(diamond);
}

// Not const, because it records the block's clickable areas in pills.
void SectionStrip::paintBlock(juce::Graphics& g, const BlockRect& block)
{
    const Theme& theme = currentTheme();
    const SectionSpan& span = sections()[static_cast<std::size_t>(block.index)];
    const auto index = static_cast<std::size_t>(block.index);
    const juce::Rectangle<float> area(block.x, block.y, block.w, block.h);
    const float x = block.x;
    const float y = block.y;
    // Clamped so that a block narrower than 16 px gives widths of zero, not negative ones.
    const float v = std::max(block.w - innerInset, 0.0f);
    const bool narrow = block.w < narrowBelow;
    const bool live = !span.frozen;
    const juce::Font mono = theme.monoFont(12.0f);

    // Falls back to the theme's raised colour when the model has fewer colours than sections.
    g.setColour(index < model.colours.size() ? model.colours[index] : theme.colour("raised"));
    g.fillRoundedRectangle(area, 4.0f);
    if (model.selected == block.index)
    {
        g.setColour(theme.colour("selected"));
        g.drawRoundedRectangle(area.expanded(1.0f), 5.0f, 2.0f);
    }

    // The length pill comes first: on wide blocks the name stops short of it.
    juce::String length = barsText(span.bars);
    // The meter is appended only when it differs from the song's own meter.
    if (span.numerator != model.meterNumerator || span.denominator != model.meterDenominator)
        length << juce::String::fromUTF8(" · ") << meterText(span);
    if (live)
        length << juce::String::fromUTF8(" ▾");
    // The text width rounded up, plus 10 px, capped at the inner width plus 4. For example, a 200
    // px block has an inner width of 184 and a cap of 188.
    const float lengthWidth = std::min(std::ceil(mono.getStringWidthFloat(length)) + 10.0f, v + 4.0f);
    // The narrow pill ends at y + 40, which is why the energy row below moves to y + 44.
    const juce::Rectangle<float> lengthPill = narrow ? juce::Rectangle<float>(x + 6.0f, y + 23.0f, lengthWidth, 17.0f)
                                                     : juce::Rectangle<float>(x + block.w - 4.0f - lengthWidth,
                                                                              y + 3.0f, lengthWidth, 20.0f);

    juce::String name = model.edited.contains(block.index) ? juce::String::fromUTF8("● ") : juce::String();
    if (model.varied.contains(block.index))
        name << variedMark() << " ";
    // Narrow blocks give the name the full inner width; wide ones stop it 4 px before the length
    // pill.
    const float nameRight = narrow ? x + 8.0f + v : lengthPill.getX() - 4.0f;
    const float nameWidth = std::max(0.0f, nameRight - (x + 8.0f));
    name << shortenedUtf8(span.name, visibleCharacters(nameWidth, 13.0f));
    g.setColour(theme.colour(model.varied.contains(block.index) ? "changed" : "text"));
    g.setFont(theme.uiFont(13.0f, juce::Font::bold));
    g.drawText(fitToPlace(name, nameWidth, 13.0f), juce::Rectangle<float>(x + 8.0f, y + 6.0f, nameWidth, 18.0f),
               juce::Justification::topLeft, true);

    if (live)
    {
        g.setColour(shade().withAlpha(0.24f));
        g.fillRoundedRectangle(lengthPill, 4.0f);
    }
    g.setColour(theme.colour("text"));
    g.setFont(mono);
    g.drawFittedText(length, lengthPill.toNearestInt(), juce::Justification::centred, 1, 0.75f);

    // 44 px on narrow blocks clears the pill above it; 32 px on wide ones sits under the name.
    const float ey = y + (narrow ? 44.0f : 32.0f);
    // Frozen blocks return here, so they get no energy row, fill pill or motif chip and no pills
    // entry. Their length pill is therefore not clickable.
    if (!live)
    {
        g.setColour(theme.colour("text"));
        g.setFont(theme.uiFont(12.0f));
        g.drawFittedText(tr("❄ frozen"), juce::Rectangle<float>(x + 8.0f, ey - 6.0f, v, 14.0f).toNearestInt(),
                         juce::Justification::centredLeft, 1, 0.75f);
        return;
    }

    // Wide blocks leave 40 px at the right for the percent label. With an inner width of 184 the
    // bar is 144 px and the label starts at x + 156.
    const float barWidth = narrow ? std::max(v, 10.0f) : std::max(v - 40.0f, 10.0f);
    const float barHeight = narrow ? 4.0f : 5.0f;
    // Clamped so that the filled part never overruns its track. The label below still prints the
    // unclamped value.
    const float energy = static_cast<float>(std::clamp(span.energy, 0.0, 1.0));
    g.setColour(shade().withAlpha(0.35f));
    g.fillRoundedRectangle(x + 8.0f, ey, barWidth, barHeight, 2.0f);
    g.setColour(theme.colour("hit_accent"));
    g.fillRoundedRectangle(x + 8.0f, ey, energy * barWidth, barHeight, 2.0f);
    g.setColour(theme.colour("text"));
    if (!narrow)
        g.drawText(percentText(span.energy) + " %",
                   juce::Rectangle<float>(x + 8.0f + barWidth + 4.0f, ey - 5.0f, 40.0f, 14.0f),
                   juce::Justification::centredLeft, true);

    const bool noFill = span.fill == "none";
    juce::String fill = narrow ? juce::String() : juce::String::fromUTF8("→ ");
    fill << (noFill ? tr("no fill") : fillShortName(span.fill)) << juce::String::fromUTF8(" ▾");
    const float fillWidth = std::min(std::ceil(mono.getStringWidthFloat(fill)) + 14.0f, v + 4.0f);
    const juce::Rectangle<float> fillPill(x + block.w - 6.0f - fillWidth, y + block.h - 24.0f, fillWidth, 18.0f);
    // A section with no fill gets a fainter pill than one with a fill.
    g.setColour(shade().withAlpha(noFill ? 0.18f : 0.35f));
    g.fillRoundedRectangle(fillPill, 9.0f);
    g.setColour(theme.colour("text"));
    g.drawFittedText(fill, fillPill.toNearestInt(), juce::Justification::centred, 1, 0.75f);

    // Only live blocks reach this point, so only they get a pills entry. The motif slot stays
    // empty unless a chip is drawn below.
    auto& entry = pills[block.index];
    entry = {lengthPill, fillPill, juce::Rectangle<float>()};

    if (model.motifCount > 1 && span.motif >= 0)
    {
        const juce::Rectangle<float> chip(x + 6.0f, y + block.h - 24.0f, 30.0f, 18.0f);
        g.setColour(shade().withAlpha(0.35f));
        g.fillRoundedRectangle(chip, 4.0f);
        g.setColour(theme.colour("text"));
        g.setFont(theme.uiFont(12.0f, juce::Font::bold));
        g.drawText(motifLetter(span.motif) + juce::String::fromUTF8(" ▾"), chip, juce::Justification::centred, false);
        entry[2] = chip;
    }
}

juce::Rectangle<float> SectionStrip::markerRect() const
{
    // Follows the playhead while there is one, otherwise the cursor. A tick that falls on no block
    // leaves the rectangle empty and nothing is drawn.
    if (const auto point = blockAtTick(model.playhead.value_or(model.cursor)))
        return {point->x - 1.0f, point->y, 2.0f, markerHeight};
    return {};
}

juce::Rectangle<int> SectionStrip::markerArea() const
{
    // Widened by the edge lines and rounded outwards to whole pixels, so that a repaint of this
    // area covers the whole drawn marker.
    return markerRect().expanded(markerEdge, 0.0f).getSmallestIntegerContainer();
}

void SectionStrip::paintMarker(juce::Graphics& g) const
{
    if (const auto marker = markerRect(); !marker.isEmpty())
    {
        g.setColour(themeColour("text"));
        // The wider text-colour rectangle leaves a 1 px line on each side of the 2 px accent drawn
        // over it.
        g.fillRect(marker.expanded(markerEdge, 0.0f));
        g.setColour(themeColour("accent"));
        g.fillRect(marker);
    }
}

} // namespace rv::ui
