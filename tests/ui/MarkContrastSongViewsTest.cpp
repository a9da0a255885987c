// Readability of what the song views draw, read from their pixels in every
// built-in theme at 75 %, 100 % and 200 %: each text and each mark of the
// piano roll, its lane names and the section strip against the ground it is
// drawn on (a note on the display or on a section's band, a label on its
// block), and the states the views show (an accent among notes, a ghost, the
// selected section) apart from their neighbours by colour or by shape.
// Faults guarded: a panel colour drawn on the dark display where it cannot be
// read (the light theme's accent on the piano roll), a label on a band of
// nearly its own brightness, a state that shares its neighbour's colour with
// nothing else to tell it by.
#include "ContrastProbes.h"

#include "tests/ui/SongViewFixtures.h"
#include "ui/shell/Theme.h"
#include "ui/views/LaneNames.h"
#include "ui/views/PianoRoll.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/Timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace rv::ui {
namespace {

using test::Kind;
using test::Probe;
using test::StatePair;

// --- the piano roll and its lane names ---------------------------------------

// The example song, its sections' states spread over it, and beside the
// song's own notes a row of notes of every loudness on each ground a note
// meets: the bare display, the selected section, a fill and a frozen section.
struct RollScene
{
    songviews::SongSession song;
    RenderedSong rendered;
    SongView model;
    std::string lane; // a lane the song leaves silent, for the notes under test
    int plain = 1, selected = 2, frozen = 3;
    std::vector<int> velocities{30, 50, 99, 100, 127};

    struct PlacedNote
    {
        std::string ground;
        int velocity;
        bool outlined;
        int tick;
    };
    std::vector<PlacedNote> placed;

    RollScene()
    {
        rendered = song.rendered();
        model = song.view();
        PianoRoll probe;
        probe.setSong(model);
        for (const auto& key : laneKeys)
            if (!probe.hitLanes.contains(key))
            {
                lane = key;
                break;
            }
        rendered.sections[static_cast<std::size_t>(frozen)].frozen = true;
        // The longest fill: room for every note under test.
        const FillSpan& fill = *std::max_element(rendered.fills.begin(), rendered.fills.end(),
                                                 [](const FillSpan& a, const FillSpan& b) {
                                                     return a.endTick - a.startTick < b.endTick - b.startTick;
                                                 });
        const auto& spans = rendered.sections;
        const std::pair<const char*, int> grounds[] = {
            {"the display", spans[static_cast<std::size_t>(plain)].startTick + 240},
            {"the selected section", spans[static_cast<std::size_t>(selected)].startTick + 240},
            {"a fill", fill.startTick + 30},
            {"a frozen section", spans[static_cast<std::size_t>(frozen)].startTick + 240}};
        for (const auto& [ground, start] : grounds)
        {
            int tick = start;
            for (const bool outlined : {false, true})
                for (const int velocity : velocities)
                {
                    placed.push_back({ground, velocity, outlined, tick});
                    Event note{tick, lane, velocity};
                    note.chance = outlined ? 0.5 : 1.0;
                    rendered.events.push_back(note);
                    tick += 180; // 8.25 px apart: each note alone in its row
                }
        }
        std::stable_sort(rendered.events.begin(), rendered.events.end(),
                         [](const Event& a, const Event& b) { return a.tick < b.tick; });
        model.rendered = &rendered;
        model.selected = selected;
        model.varied = {plain, selected};
        model.edited = {plain};
        model.liveDraw = true;
        const auto& bars = rendered.bars;
        model.range = std::pair(bars[2].tick, bars[6].tick);
        model.cursor = bars[4].tick + 960;
        model.playhead = bars[8].tick + 700;
    }

    float rows(const PianoRoll& roll) const { return static_cast<float>(roll.lanes.size()) * PianoRoll::rowHeight; }

    int rowOf(const PianoRoll& roll, const std::string& key) const
    {
        return static_cast<int>(std::find(roll.lanes.begin(), roll.lanes.end(), key) - roll.lanes.begin());
    }
};

// The roll of a scene with its lane names beside it, as the Song tab shows them.
struct RollViews
{
    PianoRoll roll;
    LaneNames names{roll};

    explicit RollViews(const SongView& model)
    {
        roll.setSong(model);
        names.setSize(120, roll.getHeight());
    }
};

std::vector<Probe> rollProbes(const RollScene& s, const PianoRoll& roll)
{
    std::vector<Probe> probes;
    const float rowTop = static_cast<float>(PianoRoll::rowsTop + PianoRoll::rowHeight * s.rowOf(roll, s.lane));
    for (const auto& note : s.placed)
    {
        const juce::String kind = note.velocity < 50 ? "a ghost note" : note.velocity < 100 ? "a note" : "a loud note";
        // The note with 1 px round it; its ground is measured round that.
        const float x = timelineX(note.tick);
        probes.push_back({(kind + " (velocity " + juce::String(note.velocity) + (note.outlined ? ", a chance note" : "")
                           + ") on " + note.ground)
                              .toStdString(),
                          Kind::mark,
                          {x - 1.0f, rowTop + 1.0f, 6.0f, 12.0f}});
    }
    const float bottom = PianoRoll::rowsTop + s.rows(roll);
    const float cursor = timelineX(s.model.cursor);
    const float playhead = timelineX(*s.model.playhead);
    const float rulerTop = 18.0f;
    probes.push_back({"the cursor's triangle on the ruler",
                      Kind::mark,
                      {cursor - 6.0f, rulerTop, 12.0f, 14.0f},
                      juce::Rectangle<float>(cursor + 8.0f, rulerTop + 1.0f, 14.0f, 14.0f)});
    probes.push_back({"the cursor's line", Kind::mark, {cursor - 1.0f, 40.0f, 2.0f, bottom - 44.0f}, std::nullopt});
    probes.push_back({"the playhead", Kind::mark, {playhead - 1.0f, 40.0f, 2.0f, bottom - 44.0f}, std::nullopt});
    const auto& bars = s.rendered.bars;
    const float rangeStart = timelineX(s.model.range->first);
    const float rangeEnd = timelineX(s.model.range->second);
    probes.push_back({"the play range on the ruler",
                      Kind::mark,
                      {rangeStart + 30.0f, rulerTop, rangeEnd - rangeStart - 60.0f, 16.0f},
                      juce::Rectangle<float>(rangeEnd + 4.0f, rulerTop + 1.0f, 40.0f, 14.0f)});
    for (const std::size_t bar : {std::size_t{1}, std::size_t{3}})
    {
        const float x = std::floor(timelineX(bars[bar].tick)) + 3.0f;
        probes.push_back({std::string("a bar number ") + (bar == 3 ? "in the play range" : "on the ruler"),
                          Kind::text,
                          {x, rulerTop + 2.0f, 14.0f, 12.0f},
                          std::nullopt});
    }
    for (std::size_t i = 0; i < s.rendered.sections.size(); ++i)
    {
        const auto& span = s.rendered.sections[i];
        const float x = std::floor(timelineX(span.startTick));
        const float width = std::min(timelineX(span.endTick) - x - 6.0f, 150.0f);
        const int index = static_cast<int>(i);
        const std::string state = span.frozen ? "frozen" : s.model.varied.contains(index) ? "varied" : "plain";
        probes.push_back({"the head of a " + state + " section (" + span.name + ")",
                          Kind::text,
                          {x + 4.0f, 3.0f, width, 14.0f},
                          std::nullopt});
        probes.back().ground = juce::Rectangle<float>(x + 4.0f, 3.0f, width, 14.0f);
        probes.push_back(
            {"the start line of " + span.name, Kind::mark, {x - 1.0f, 40.0f, 3.0f, bottom - 44.0f}, std::nullopt});
        if (index == s.selected)
        {
            // The frame of the selected section's head, against the display
            // above it and the band inside it.
            const juce::Rectangle<float> frame(x + 40.0f, 1.5f, 60.0f, 3.0f);
            probes.push_back({"the selected section's frame on the display", Kind::mark, frame,
                              juce::Rectangle<float>(x + 40.0f, 0.0f, 60.0f, 1.5f)});
            probes.push_back({"the selected section's frame on its band", Kind::mark, frame,
                              juce::Rectangle<float>(x + 40.0f, 6.0f, 60.0f, 8.0f)});
        }
    }
    return probes;
}

// A loud note beside a plain one and beside a ghost, on the bare display.
std::vector<StatePair> rollPairs(const RollScene& s, const PianoRoll& roll)
{
    const float rowTop = static_cast<float>(PianoRoll::rowsTop + PianoRoll::rowHeight * s.rowOf(roll, s.lane));
    const auto column = [&](int velocity) {
        for (const auto& note : s.placed)
            if (note.ground == "the display" && !note.outlined && note.velocity == velocity)
                return juce::Rectangle<float>(std::floor(timelineX(note.tick)) - 1.0f, rowTop + 1.0f, 6.0f, 12.0f);
        return juce::Rectangle<float>();
    };
    const auto probe = [&](int velocity) { return Probe{"", Kind::mark, column(velocity)}; };
    return {{"a loud note (velocity 100) beside a note of velocity 99", probe(99), probe(100),
             test::shapeApart(column(99), column(100))},
            {"a note (velocity 50) beside a ghost note", probe(30), probe(50),
             test::shapeApart(column(30), column(50))}};
}

TEST(MarkContrast, PianoRollInEveryThemeAndZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        RollScene s;
        RollViews views(s.model);
        const PianoRoll& roll = views.roll;
        const auto probes = rollProbes(s, roll);
        const auto pairs = rollPairs(s, roll);
        for (const float zoom : test::zooms())
        {
            SCOPED_TRACE(test::atZoom(id, zoom));
            const juce::Image image = test::paintedAt(views.roll, zoom);
            test::expectReadable(image, zoom, probes);
            test::expectApart(image, zoom, pairs);

            std::vector<Probe> lanes;
            for (std::size_t row = 0; row < roll.lanes.size(); ++row)
                lanes.push_back({"the name of " + roll.lanes[row],
                                 Kind::text,
                                 {8.0f,
                                  static_cast<float>(PianoRoll::rowsTop + PianoRoll::rowHeight * static_cast<int>(row)),
                                  110.0f, static_cast<float>(PianoRoll::rowHeight)},
                                 juce::Rectangle<float>(8.0f, static_cast<float>(PianoRoll::rowsTop), 110.0f, 100.0f)});
            test::expectReadable(test::paintedAt(views.names, zoom), zoom, lanes);
        }
    }
}

// --- the section strip ---------------------------------------------------------

// Every block's name, pills and energy on every colour a block takes, the
// selected outline, the marker and the ending's crash.
TEST(MarkContrast, SectionStripInEveryThemeAndZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        RollScene s;
        // A section with no fill, and the palette turned so that each colour
        // meets each state once.
        RenderedSong& rendered = s.rendered;
        rendered.sections[0].fill = "none";
        s.model.motifCount = 2;
        const std::vector<juce::Colour> palette = currentTheme().sectionColours.empty()
                                                      ? std::vector<juce::Colour>{themeColour("raised")}
                                                      : currentTheme().sectionColours;
        for (std::size_t turn = 0; turn < palette.size(); ++turn)
        {
            for (std::size_t i = 0; i < s.model.colours.size(); ++i)
                s.model.colours[i] = palette[(i + turn) % palette.size()];
            SectionStrip strip;
            strip.setSong(s.model);
            strip.setSize(1400, 82);
            s.model.playhead = rendered.sections[static_cast<std::size_t>(s.selected)].startTick + 1920;
            strip.setSong(s.model);
            std::vector<Probe> probes;
            for (const BlockRect& block : strip.blockRects())
            {
                const auto& span = rendered.sections[static_cast<std::size_t>(block.index)];
                const juce::Rectangle<float> area(block.x, block.y, block.w, block.h);
                // The ending closes the song: it is no section of the song, and has no colour of its own.
                if (strip::isEnding(span))
                {
                    probes.push_back({"the ending's crash",
                                      Kind::mark,
                                      {block.x + block.w / 2.0f - 5.0f, block.y + 9.0f, 10.0f, 10.0f},
                                      area.withHeight(30.0f)});
                    continue;
                }
                const juce::String name = juce::String(span.name) + " on "
                                          + test::hex(s.model.colours.at(static_cast<std::size_t>(block.index)));
                const bool narrow = block.w < 170.0f;
                const std::string state = span.frozen                            ? "frozen"
                                          : s.model.varied.contains(block.index) ? "varied"
                                                                                 : "plain";
                probes.push_back({"the name of a " + state + " block, " + name.toStdString(),
                                  Kind::text,
                                  {block.x + 8.0f, block.y + 6.0f, narrow ? block.w - 16.0f : 60.0f, 16.0f},
                                  area.reduced(6.0f)});
                const float ey = block.y + (narrow ? 44.0f : 32.0f);
                if (span.frozen)
                    probes.push_back({"a frozen block's mark, " + name.toStdString(),
                                      Kind::text,
                                      {block.x + 8.0f, ey - 6.0f, 60.0f, 14.0f},
                                      area.reduced(6.0f)});
                else
                {
                    const float barWidth = narrow ? std::max(block.w - 16.0f, 10.0f) : std::max(block.w - 56.0f, 10.0f);
                    const float energy = static_cast<float>(span.energy) * barWidth;
                    probes.push_back({"the energy bar of " + name.toStdString(),
                                      Kind::mark,
                                      {block.x + 8.0f, ey, energy, 5.0f},
                                      juce::Rectangle<float>(block.x + 9.0f + energy, ey + 1.0f,
                                                             std::max(barWidth - energy - 2.0f, 1.0f), 3.0f)});
                    if (!narrow)
                        probes.push_back({"the energy of " + name.toStdString(),
                                          Kind::text,
                                          {block.x + 12.0f + barWidth, ey - 5.0f, 36.0f, 14.0f},
                                          area.reduced(6.0f)});
                }
                const auto pills = strip.pillMap().find(block.index);
                if (pills != strip.pillMap().end())
                {
                    const char* names[] = {"length pill", "fill pill", "motif chip"};
                    for (std::size_t k = 0; k < 3; ++k)
                        if (!pills->second[k].isEmpty())
                            probes.push_back({std::string("the ") + names[k] + " of " + name.toStdString(), Kind::text,
                                              pills->second[k].reduced(3.0f, 2.0f),
                                              pills->second[k].reduced(3.0f, 2.0f)});
                }
                if (block.index == s.selected)
                {
                    probes.push_back(
                        {"the selected outline against its block, " + name.toStdString(),
                         Kind::mark,
                         {block.x + 20.0f, block.y - 2.0f, 40.0f, 3.0f},
                         area.withTrimmedTop(4.0f).withHeight(4.0f).withTrimmedLeft(20.0f).withWidth(40.0f)});
                    probes.push_back({"the selected outline against the display, " + name.toStdString(),
                                      Kind::mark,
                                      {block.x + 20.0f, block.y - 2.0f, 40.0f, 3.0f},
                                      juce::Rectangle<float>(block.x + 20.0f, block.y + block.h + 2.0f, 40.0f, 2.0f)});
                }
            }
            if (const auto marker = strip.blockAtTick(*s.model.playhead))
                probes.push_back({"the marker in its block",
                                  Kind::mark,
                                  {marker->x - 2.0f, marker->y + 50.0f, 4.0f, 10.0f},
                                  juce::Rectangle<float>(marker->x + 4.0f, marker->y + 50.0f, 8.0f, 10.0f)});
            for (const float zoom : test::zooms())
            {
                SCOPED_TRACE(test::atZoom(id, zoom) + ", palette turned " + std::to_string(turn));
                test::expectReadable(test::paintedAt(strip, zoom), zoom, probes);
            }
        }
    }
}

// The roll and the strip painted as the tests read them, every built-in theme
// at every zoom, for a person to look at:
// <build>/review/marks-roll-<theme>-<zoom>.png and marks-strip-….
TEST(MarkContrast, SongViewPicturesAtEveryZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        RollScene roll;
        RollViews views(roll.model);
        SectionStrip strip;
        roll.model.motifCount = 2;
        strip.setSong(roll.model);
        strip.setSize(1400, 82);
        for (const float zoom : test::zooms())
        {
            const std::string suffix = id + "-" + std::to_string(juce::roundToInt(zoom * 100));
            // The roll's first 1400 px beside its names.
            const juce::Rectangle<int> shown(0, 0, 1400, views.roll.getHeight());
            juce::Image picture(juce::Image::ARGB, juce::roundToInt(1520 * zoom),
                                juce::roundToInt(static_cast<float>(shown.getHeight()) * zoom), true);
            {
                juce::Graphics g(picture);
                g.drawImageAt(test::paintedAt(views.names, zoom), 0, 0);
                g.drawImageAt(views.roll.createComponentSnapshot(shown, true, zoom), juce::roundToInt(120 * zoom), 0);
            }
            EXPECT_TRUE(test::writeReviewPng(picture, "marks-roll-" + suffix).existsAsFile());
            EXPECT_TRUE(test::writeReviewPng(test::paintedAt(strip, zoom), "marks-strip-" + suffix).existsAsFile());
        }
    }
}

} // namespace
} // namespace rv::ui
