/*
 * Draws a rendered song as a piano roll, one row per lane and time running across through
 * timelineX, and turns clicks and file drops into the owner's callbacks. setSong copies the
 * SongView, orders the rows (laneKeys first, then any other lane that has notes) and sizes the
 * component to the song's length. paint lays down bands, grid, section heads, ruler, cursor, notes
 * and the playhead in that order, so each lies over those before, and the helpers skip what falls
 * outside the clip. The mouse and drop handlers map x back with timelineTicks to a bar or a
 * section index; each entry point runs inside callOwner with onMessage.
 */
#include "ui/views/PianoRoll.h"

#include "model/Pattern.h"
#include "text/Translation.h"
#include "ui/shell/DragZone.h"
#include "ui/shell/OwnerCall.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/SpanText.h"
#include "ui/views/Timeline.h"

#include <algorithm>
#include <vector>
#include <cmath>
#include <unordered_map>

namespace rv::ui {

namespace {

// Section heads are a strip 14 px tall starting 3 px from the top.
constexpr int headTop = 3;
constexpr int headHeight = 14;
constexpr int rulerHeight = 16;
// Notes are 4 px wide at every zoom; paintNotes widens its tick range left by this much so a note
// starting just before the clip still draws.
constexpr float noteWidth = 4.0f;
// The song's end plus 20 px; the rows plus the heads and ruler above and 10 px below.
constexpr int rightMargin = 26;
constexpr int extraHeight = 46;
// The space given to each section's label, which may run past a short section's end;
// paintSectionHeads counts it when deciding what lies off the clip.
constexpr int headLabelWidth = 400;
constexpr float rangeLine = 2.0f; // the play range's line along the ruler's foot

float xOf(int tick)
{
    return timelineX(tick);
}

// Floors rather than truncates, so -0.5 lands on column -1 and lines fall on whole pixel columns.
int wholePixel(float x)
{
    return static_cast<int>(std::floor(x));
}

// A note's place in its row by velocity: ghosts a 3 px tick, hits 7 px tall
// (3 px short of the row's lines), accents 1 px short of them.
// Loudness reads by size too, where a theme's colours for it lie close.
juce::Rectangle<float> noteArea(float x, float rowTop, int velocity)
{
    // Ghosts are velocity 0 to 49, hits 50 to 99, accents 100 and up; the same bands pick the
    // colour below.
    if (velocity <= 49)
        return {x, rowTop + 5.0f, noteWidth, 3.0f};
    if (velocity <= 99)
        return {x, rowTop + 3.0f, noteWidth, 7.0f};
    return {x, rowTop + 1.0f, noteWidth, 11.0f};
}

// A note's colour by velocity, in the display's colours: ghosts, hits brighter
// as they get harder, and accents as the theme gives them. A chance note's
// outline, thinner than a filled note, takes its colour whole: its size tells
// its loudness.
juce::Colour noteColour(const Theme& theme, int velocity, bool outlined)
{
    if (velocity <= 49)
        return theme.colourWithAlpha("display_ghost", outlined ? 255 : 150);
    // Integer maths: velocity 50 gives alpha 110 + 7250 / 127 = 167, velocity 99 gives 110 + 113 =
    // 223.
    if (velocity <= 99)
        return theme.colourWithAlpha("display_hit",
                                     outlined ? 255 : static_cast<juce::uint8>(110 + velocity * 145 / 127));
    return theme.colour("display_hit_accent");
}

// A line at least one pixel of the screen wide, whatever the zoom.
float hairline(juce::Graphics& g)
{
    // A scale factor of 0.5 gives 2 units, one of 2 gives 1, and the result is never below 1.
    return std::max(1.0f, 1.0f / g.getInternalContext().getPhysicalPixelScaleFactor());
}

// The events of a tick-ordered list that can show between two ticks.
template <typename List>
auto visibleRange(const List& events, float firstTick, float lastTick)
{
    // Both binary searches need the list sorted by tick. begin is the first event at or after
    // firstTick, end the first after lastTick, so both ticks are included.
    const auto begin = std::lower_bound(events.begin(), events.end(), firstTick, [](const Event& event, float tick) {
        return static_cast<float>(event.tick) < tick;
    });
    const auto end = std::upper_bound(begin, events.end(), lastTick, [](float tick, const Event& event) {
        return tick < static_cast<float>(event.tick);
    });
    return std::pair(begin, end);
}

} // namespace

// Rows start as laneKeys, so the fixed lanes have places before any song is set.
PianoRoll::PianoRoll() : lanes(laneKeys)
{
    fillsWith(*this, "display_bg");
}

// Replaces the whole view; hitLanes is rebuilt from both the played events and the alternatives.
void PianoRoll::setSong(const SongView& song)
{
    model = song;
    hitLanes.clear();
    if (model.rendered != nullptr)
    {
        // A song plays few lanes in many notes: each note's lane is looked
        // for among the few seen so far, the last one first, and only the
        // distinct names go into the ordered set.
        std::vector<const std::string*> seen;
        // The pointers aim at lane strings inside model.rendered, which nothing changes while they
        // are in use.
        const std::string* last = nullptr;
        const auto note = [&](const std::string& lane) {
            if (last != nullptr && *last == lane)
                return;
            const auto found = std::find_if(seen.begin(), seen.end(),
                                            [&lane](const std::string* name) { return *name == lane; });
            if (found != seen.end())
            {
                last = *found;
                return;
            }
            seen.push_back(&lane);
            last = &lane;
        };
        for (const Event& event : model.rendered->events)
            note(event.lane);
        for (const Event& event : model.rendered->alternatives)
            note(event.lane);
        for (const std::string* lane : seen)
            hitLanes.insert(*lane);
    }
    // Known lanes keep their fixed rows even without notes; other played lanes follow in hitLanes'
    // order, each once.
    lanes = laneKeys;
    for (const std::string& lane : hitLanes)
        if (std::find(laneKeys.begin(), laneKeys.end(), lane) == laneKeys.end())
            lanes.push_back(lane);
    if (model.rendered != nullptr)
    {
        // 22 px per 480 ticks, floored: 7680 ticks give 352 px, so the width is 26 + 352 = 378.
        // Without a song the size stays as it was.
        const double songWidth = std::floor(model.rendered->lengthTicks / 480.0 * 22.0);
        setSize(rightMargin + static_cast<int>(songWidth), static_cast<int>(lanes.size()) * rowHeight + extraHeight);
    }
    repaint();
}

void PianoRoll::showPlayhead(std::optional<int> tick)
{
    // Qualified with rv::ui:: because this member of the same name hides the free function; the
    // callback repaints just the playhead's strip.
    rv::ui::showPlayhead(model, tick, [this] { repaint(playheadRect().getSmallestIntegerContainer()); });
}

float PianoRoll::rowsHeight() const
{
    return static_cast<float>(lanes.size()) * rowHeight;
}

juce::Rectangle<float> PianoRoll::playheadRect() const
{
    if (model.rendered == nullptr || !model.playhead)
        return {};
    // 2 px wide, centred on the tick's x, from the top to the foot of the rows; empty with no song
    // or no playhead.
    return {xOf(*model.playhead) - 1.0f, 0.0f, 2.0f, rowsTop + rowsHeight()};
}

// The index of the first section whose start ≤ tick < end; the "ending" section never counts, so
// clicks and drops over it find none.
std::optional<int> PianoRoll::sectionAtX(float x) const
{
    if (model.rendered == nullptr)
        return std::nullopt;
    const float tick = timelineTicks(x);
    const std::vector<SectionSpan>& sections = model.rendered->sections;
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i].name != "ending" && static_cast<float>(sections[i].startTick) <= tick
            && tick < static_cast<float>(sections[i].endTick))
            return static_cast<int>(i);
    return std::nullopt;
}

// --- gestures --------------------------------------------------------------

void PianoRoll::mouseDown(const juce::MouseEvent& event)
{
    callOwner(onMessage, [&] {
        const bool right = event.mods.isRightButtonDown();
        // The ruler band between rulerTop and rulerBottom is handled alone; everywhere else only x
        // matters, heads and rows alike.
        if (event.position.y >= rulerTop && event.position.y < rulerBottom)
        {
            rulerClick(event.position.x, right);
            return;
        }
        const std::optional<int> section = sectionAtX(event.position.x);
        // -1 tells onSelect that no section lies under the click; a right click over a section
        // also opens onMenu at the screen point.
        if (onSelect)
            onSelect(section.value_or(-1));
        if (right && section && onMenu)
            onMenu(*section, event.getScreenPosition());
    });
}

// Picks the bar holding the clicked tick. With bars at 0, 1920 and 3840 and a click at tick 2500,
// upper_bound finds 3840: a left click reports 1920, a right click 3840, or the song's end when
// the click lies in the last bar.
void PianoRoll::rulerClick(float x, bool right) const
{
    if (model.rendered == nullptr || model.rendered->bars.empty())
        return;
    const std::vector<SongBar>& bars = model.rendered->bars;
    const float tick = timelineTicks(x);
    if (tick < 0.0f || tick >= static_cast<float>(model.rendered->lengthTicks))
        return;
    const auto after = std::upper_bound(bars.begin(), bars.end(), tick,
                                        [](float t, const SongBar& bar) { return t < static_cast<float>(bar.tick); });
    // A tick before the first bar has no bar to report.
    if (after == bars.begin())
        return;
    if (right)
    {
        if (onRulerRightClick)
            onRulerRightClick(after != bars.end() ? after->tick : model.rendered->lengthTicks);
    }
    else if (onRulerClick)
        onRulerClick(std::prev(after)->tick);
}

bool PianoRoll::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Only the first of the dragged files is checked.
    return callOwner(onMessage, [&] { return !files.isEmpty() && isImportableMidiFile(files[0]); });
}

void PianoRoll::filesDropped(const juce::StringArray& files, int x, int /*y*/)
{
    callOwner(onMessage, [&] {
        // Only x chooses the section; the drop's y is ignored.
        const std::optional<int> section = sectionAtX(static_cast<float>(x));
        if (section && onFreezeWithMidi && !files.isEmpty() && isImportableMidiFile(files[0]))
            onFreezeWithMidi(*section, juce::File(files[0]));
    });
}

// --- painting ---------------------------------------------------------------

void PianoRoll::paint(juce::Graphics& g)
{
    callOwner(onMessage, [&] {
        const Theme& theme = currentTheme();
        g.fillAll(theme.colour("display_bg"));
        if (model.rendered == nullptr)
        {
            g.setColour(theme.colour("display_muted"));
            g.setFont(theme.monoFont(13.0f));
            g.drawText(tr("No song"), getLocalBounds(), juce::Justification::centred, true);
            return;
        }
        // The clip goes to the helpers so they draw only the bars, heads and notes that can show.
        const juce::Rectangle<int> clip = g.getClipBounds();
        const float rows = rowsHeight();
        paintBands(g, rows);
        paintGrid(g, clip, rows);
        paintSectionHeads(g, clip, rows);
        paintRuler(g, clip);
        paintCursor(g, rows);
        paintNotes(g, clip);
        if (model.playhead)
        {
            g.setColour(theme.colour("display_accent"));
            g.fillRect(playheadRect());
        }
    });
}

void PianoRoll::paintBands(juce::Graphics& g, float rowsHeight) const
{
    const Theme& theme = currentTheme();
    const auto band = [&](int start, int end) {
        g.fillRect(xOf(start), static_cast<float>(rowsTop), xOf(end) - xOf(start), rowsHeight);
    };
    const std::vector<SectionSpan>& sections = model.rendered->sections;
    // Frozen sections first, then the selected one, then fills, each faint, so they blend where
    // they overlap.
    g.setColour(theme.colourWithAlpha("display_frozen", 40));
    for (const SectionSpan& span : sections)
        if (span.frozen)
            band(span.startTick, span.endTick);
    // The selected index is checked against the sections, so a -1 or out-of-range selection draws
    // no band.
    if (model.selected && *model.selected >= 0 && *model.selected < static_cast<int>(sections.size()))
    {
        const SectionSpan& span = sections[static_cast<std::size_t>(*model.selected)];
        g.setColour(theme.colourWithAlpha("display_selected", 38));
        band(span.startTick, span.endTick);
    }
    g.setColour(theme.colourWithAlpha("fill_zone", 45));
    for (const FillSpan& fill : model.rendered->fills)
        band(fill.startTick, fill.endTick);
}

void PianoRoll::paintGrid(juce::Graphics& g, juce::Rectangle<int> clip, float rowsHeight) const
{
    g.setColour(currentTheme().colour("display_grid"));
    // Bar lines are 1 px wide at the floored x of each bar and only inside the clip; row lines run
    // from x 6 across the whole width, one at the top of each row.
    if (rowsHeight > 0.0f)
        for (const SongBar& bar : model.rendered->bars)
        {
            const int x = wholePixel(xOf(bar.tick));
            if (x >= clip.getX() && x < clip.getRight())
                g.fillRect(static_cast<float>(x), static_cast<float>(rowsTop), 1.0f, rowsHeight);
        }
    if (getWidth() > 6)
        for (std::size_t row = 0; row < lanes.size(); ++row)
            g.fillRect(6, rowsTop + rowHeight * static_cast<int>(row), getWidth() - 6, 1);
}

void PianoRoll::paintSectionHeads(juce::Graphics& g, juce::Rectangle<int> clip, float rowsHeight) const
{
    const Theme& theme = currentTheme();
    const std::vector<SectionSpan>& sections = model.rendered->sections;
    g.setFont(theme.monoFont(12.0f));
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        const SectionSpan& span = sections[i];
        const float left = xOf(span.startTick);
        const float right = xOf(span.endTick);
        const int labelLeft = wholePixel(left) + 4;
        // Skipped when both the head and its 400 px label end left of the clip, or the head starts
        // right of it.
        if (std::max(right, static_cast<float>(labelLeft + headLabelWidth)) < clip.getX()
            || left - 1.0f > clip.getRight())
            continue;
        const int index = static_cast<int>(i);
        // A theme without section colours gives its sections the display's own band.
        const juce::Colour colour = !theme.sectionColours.empty() && i < model.colours.size()
                                        ? model.colours[i]
                                        : theme.colour("display_section");
        const juce::Rectangle<float> head(left, static_cast<float>(headTop), right - left,
                                          static_cast<float>(headHeight));
        g.setColour(colour.withAlpha(static_cast<juce::uint8>(150)));
        g.fillRect(head);
        // model.selected holds an optional index; it equals index only when it holds this one.
        if (model.selected == index)
        {
            // The selected section's head is framed: its band alone is too faint a tint to tell.
            g.setColour(theme.colour("display_selected"));
            g.drawRect(head.expanded(0.0f, 1.0f), 2.0f);
        }
        g.setColour(theme.colour("display_text"));
        // Each section's start gets a 2 px line from the head down to the foot of the rows.
        g.drawLine(left, 4.0f, left, rowsTop + rowsHeight, 2.0f);

        // The label reads: an edited mark, the varied mark, the quoted name, the 1-based first
        // bar, the meter, then "frozen" or the energy as a percent.
        juce::String label = model.edited.contains(index) ? juce::String::fromUTF8("●  ") : juce::String();
        if (model.varied.contains(index))
            label << variedMark() << "  ";
        label << quotedName(span.name) << "  " << trArgs("b{bar}", {{"bar", juce::String(span.firstBar + 1)}}) << "  "
              << meterText(span);
        if (span.frozen)
            label << tr("  ❄ frozen");
        else
            label << "  " << percentText(span.energy) << " %";
        g.setColour(theme.colour(model.varied.contains(index) ? "display_changed" : "display_text"));
        g.drawText(fitToPlace(label, static_cast<float>(headLabelWidth), 12.0f), labelLeft, headTop, headLabelWidth,
                   headHeight, juce::Justification::centredLeft, true);
    }
}

void PianoRoll::paintRuler(juce::Graphics& g, juce::Rectangle<int> clip) const
{
    const Theme& theme = currentTheme();
    const float end = xOf(model.rendered->lengthTicks);
    g.setColour(theme.colourWithAlpha("display_grid", 90));
    g.fillRect(6.0f, static_cast<float>(rulerTop), end - 6.0f, static_cast<float>(rulerHeight));
    if (model.range)
    {
        // A light tint, so the bar numbers read on it, and a line along the
        // ruler's foot that marks the range.
        const float from = xOf(model.range->first);
        const float width = xOf(model.range->second) - from;
        g.setColour(theme.colourWithAlpha("display_accent", 45));
        g.fillRect(from, static_cast<float>(rulerTop), width, static_cast<float>(rulerHeight));
        g.setColour(theme.colour("display_accent"));
        g.fillRect(from, static_cast<float>(rulerTop + rulerHeight) - rangeLine, width, rangeLine);
    }
    // The bar numbers in the display's text colour: its muted colour does not
    // read at 10 px on the ruler and the range.
    g.setColour(theme.colour("display_text"));
    g.setFont(theme.monoFont(10.0f));
    for (const SongBar& bar : model.rendered->bars)
    {
        // Each number starts 3 px right of its bar line in a 40 × 14 box; the x + 40 test keeps
        // numbers whose box reaches into the clip from the left.
        const int x = wholePixel(xOf(bar.tick)) + 3;
        if (x + 40 >= clip.getX() && x < clip.getRight())
            g.drawText(juce::String(bar.bar + 1), x, rulerTop, 40, 14, juce::Justification::bottomLeft, true);
    }
}

void PianoRoll::paintCursor(juce::Graphics& g, float rowsHeight) const
{
    const float x = xOf(model.cursor);
    juce::Path triangle;
    // A 12 px wide triangle pointing down from y 18 to 32 marks the cursor; a dashed line, 4 px on
    // and 3 off, runs from 34 to the foot of the rows.
    triangle.addTriangle(x - 6.0f, 18.0f, x + 6.0f, 18.0f, x, 32.0f);
    const Theme& theme = currentTheme();
    g.setColour(theme.colour("display_accent"));
    g.fillPath(triangle);
    const float dashes[] = {4.0f, 3.0f};
    g.setColour(theme.colourWithAlpha("display_accent", 150));
    g.drawDashedLine(juce::Line<float>(x, 34.0f, x, rowsTop + rowsHeight), dashes, 2, hairline(g));
}

void PianoRoll::paintNotes(juce::Graphics& g, juce::Rectangle<int> clip) const
{
    const Theme& theme = currentTheme();
    // Lane to row, built once per paint; an event whose lane has no row is skipped.
    std::unordered_map<std::string, int> rowOf;
    for (std::size_t row = 0; row < lanes.size(); ++row)
        rowOf.emplace(lanes[row], static_cast<int>(row));
    // The range starts noteWidth px before the clip so a note that began just left of it still
    // draws its visible part.
    const float firstTick = timelineTicks(static_cast<float>(clip.getX()) - noteWidth);
    const float lastTick = timelineTicks(static_cast<float>(clip.getRight()));

    const float line = hairline(g);
    const auto draw = [&](const Event& event, bool outlined) {
        const auto row = rowOf.find(event.lane);
        if (row == rowOf.end())
            return;
        const juce::Rectangle<float> note = noteArea(xOf(event.tick),
                                                     static_cast<float>(rowsTop + rowHeight * row->second),
                                                     event.velocity);
        g.setColour(noteColour(theme, event.velocity, outlined));
        if (outlined)
            g.drawRect(note, line);
        else
            g.fillRect(note);
    };
    // Alternatives are drawn first as outlines; played events follow on top, outlined too when
    // liveDraw is set and their chance is below 1.
    const auto [alternativesBegin, alternativesEnd] = visibleRange(model.rendered->alternatives, firstTick, lastTick);
    for (auto it = alternativesBegin; it != alternativesEnd; ++it)
        draw(*it, true);
    const auto [eventsBegin, eventsEnd] = visibleRange(model.rendered->events, firstTick, lastTick);
    for (auto it = eventsBegin; it != eventsEnd; ++it)
        draw(*it, model.liveDraw && it->chance < 1.0);
}

} // namespace rv::ui
