// Readability of what the step views draw, read from their pixels in every
// built-in theme at 75 %, 100 % and 200 %: each hit, mark and label of the
// step grid against the cell or panel it lies on, the velocity lane's bars
// and numbers, the step strip's numbers, the letter of a motif not made yet
// and a frozen section's name; and the states a cell shows (an accent beside
// a hit, a ghost, an edited cell under the selection) apart by colour or by
// shape. Faults guarded: an accent or an edit told only by a colour the
// theme draws alike elsewhere, a hit too faint on a light cell, a label too
// thin to read on its bar.
#include "ContrastProbes.h"

#include "ui/shell/Style.h"
#include "ui/shell/Theme.h"
#include "ui/views/EditFields.h"
#include "ui/views/StepGrid.h"
#include "ui/views/StepStrip.h"
#include "ui/views/VelocityLane.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace rv::ui {
namespace {

using test::Kind;
using test::Probe;
using test::StatePair;

// --- the step grid, its velocity lane and step strip --------------------------

// A groove holding every state a cell shows, each in both kinds of beat
// group: hits soft, plain and loud, conditions, strokes, hand edits, a
// selected cell, the first bar's crash and the playing step.
struct GridScene
{
    StepGrid grid;
    GridContent content;

    GridScene()
    {
        Pattern pattern(TimeSignature(4, 4, 4));
        const std::vector<std::tuple<const char*, int, Hit>> hits{
            {"kick", 0, Hit(30)},
            {"kick", 4, Hit(50)},
            {"kick", 8, Hit(99)},
            {"kick", 12, Hit(100)},
            {"snare", 1, Hit(127)},
            {"snare", 5, Hit(30)},
            {"snare", 9, Hit(50)},
            {"snare", 13, Hit(99)},
            {"hat_closed", 2, Hit(80, 0.0, 1, 0.5)},
            {"hat_closed", 6, Hit(110, 0.0, 1, 1.0, 2, 1)},
            {"hat_closed", 10, Hit(40, 0.0, 1, 0.75)},
            {"hat_closed", 14, Hit(90, 0.0, 3, 1.0, 1, 1, {70, 45})},
            {"clap", 3, Hit(100)},
            {"clap", 7, Hit(60)},
            {"clap", 11, Hit(110)},
            {"clap", 15, Hit(30)},
        };
        for (const auto& [lane, step, h] : hits)
            pattern = pattern.withHit(lane, step, h);
        content.mode = "section";
        content.pattern = pattern;
        for (const int step : {3, 7, 11, 15})
            content.editedCells.insert({"clap", step});
        content.editedCells.insert({"clap", 1});
        content.extraHits.emplace(GridCell{"crash", 0}, Hit(100));
        grid.setAvailableSize(900, 330);
        grid.setContent(content, {}, {});
        grid.selectedLane = "clap";
        grid.selectCell("clap", 3);
        grid.setPlayingStep(9);
    }

    juce::Rectangle<float> box(const std::string& lane, int step) const
    {
        return juce::Rectangle<int>(grid.stepX(step), StepGrid::headerHeight + laneIndex(lane) * grid.rowHeight + 2,
                                    grid.stepWidth - 3, grid.rowHeight - 5)
            .toFloat();
    }
};

std::vector<Probe> gridProbes(const GridScene& s)
{
    std::vector<Probe> probes;
    const auto cells = [&](const char* lane, const char* what) {
        for (int step = 0; step < 16; ++step)
            if (s.content.pattern.hit(lane, step))
            {
                const auto hit = *s.content.pattern.hit(lane, step);
                // Its ground: the same column's cell in a silent row.
                probes.push_back({std::string(what) + " (" + lane + ", velocity " + std::to_string(hit.velocity)
                                      + ", group " + std::to_string(step / 4 % 2) + ")",
                                  Kind::mark, s.box(lane, step), s.box("tom_mid", step)});
            }
    };
    cells("kick", "a hit");
    cells("snare", "a hit");
    cells("hat_closed", "a hit with a condition or strokes");
    // A condition's label along the bottom of its cell.
    for (int step = 0; step < 16; ++step)
        if (const auto hit = s.content.pattern.hit("hat_closed", step); hit && hit->isConditional())
        {
            const auto box = s.box("hat_closed", step);
            const float band = std::min(box.getHeight() - 1.0f, 11.0f);
            probes.push_back({"the condition's label (hat_closed, velocity " + std::to_string(hit->velocity) + ")",
                              Kind::text, box.withTop(box.getBottom() - 1.0f - band).reduced(3.0f, 1.0f), std::nullopt});
        }
    const auto selected = s.box("clap", 3).expanded(3.0f);
    // Its ground: the panel above the grid, in the cell's column.
    probes.push_back({"the selected cell's outline on the panel", Kind::mark, selected.withHeight(2.5f),
                      juce::Rectangle<float>(selected.getX(), 0.0f, selected.getWidth(), 2.0f)});
    for (const int step : {1, 7, 11, 15})
    {
        const auto box = s.box("clap", step);
        probes.push_back({"an edited cell's corner (clap, step " + std::to_string(step + 1) + ")",
                          Kind::mark,
                          {box.getRight() - 7.0f, box.getY(), 7.0f, 4.0f},
                          juce::Rectangle<float>(box.getX() + 2.0f, box.getY() + 1.0f, 6.0f, 3.0f)});
    }
    probes.push_back({"the first bar's crash", Kind::mark, s.box("crash", 0), s.box("tom_mid", 0)});
    const int playing = *s.grid.playingStep;
    probes.push_back({"the playing step's bar",
                      Kind::mark,
                      {static_cast<float>(s.grid.stepX(playing)), 17.0f, static_cast<float>(s.grid.stepWidth - 3), 3.0f},
                      juce::Rectangle<float>(static_cast<float>(s.grid.stepX(playing)), 12.0f,
                                             static_cast<float>(s.grid.stepWidth - 3), 4.0f)});
    for (const auto& [lane, what] : {std::pair{"clap", "the selected lane's name"}, std::pair{"kick", "a lane's name"},
                                     std::pair{"ride", "a silent lane's name"}})
        probes.push_back({what,
                          Kind::text,
                          {6.0f, static_cast<float>(StepGrid::headerHeight + laneIndex(lane) * s.grid.rowHeight), 90.0f,
                           static_cast<float>(s.grid.rowHeight - 2)},
                          std::nullopt});
    if (currentTheme().stepGroups.empty())
        probes.push_back({"a beat's number",
                          Kind::text,
                          {static_cast<float>(s.grid.stepX(4) + 3), 2.0f, 10.0f, 16.0f},
                          std::nullopt});
    return probes;
}

std::vector<StatePair> gridPairs(const GridScene& s)
{
    std::vector<StatePair> pairs;
    // The hits' notes are notes of one beat group each: the plain and the
    // loud hit lie in groups of one colour.
    pairs.push_back({"a loud hit beside a plain one (kick)",
                     {"", Kind::mark, s.box("kick", 8), s.box("tom_mid", 8)},
                     {"", Kind::mark, s.box("kick", 12), s.box("tom_mid", 12)},
                     test::shapeApart(s.box("kick", 8), s.box("kick", 12))});
    pairs.push_back({"a loud hit beside a plain one (snare)",
                     {"", Kind::mark, s.box("snare", 13), s.box("tom_mid", 13)},
                     {"", Kind::mark, s.box("snare", 1), s.box("tom_mid", 1)},
                     test::shapeApart(s.box("snare", 13), s.box("snare", 1))});
    pairs.push_back({"a ghost beside a plain hit (kick)",
                     {"", Kind::mark, s.box("kick", 0), s.box("tom_mid", 0)},
                     {"", Kind::mark, s.box("kick", 8), s.box("tom_mid", 8)},
                     test::shapeApart(s.box("kick", 0), s.box("kick", 8))});
    // The corner of an edited cell under the selected cell's outline: a rim
    // of the cell's own ground parts the two, whatever their colours.
    const auto box = s.box("clap", 3);
    const auto corner = juce::Rectangle<float>(box.getRight() - 6.0f, box.getY() + 2.0f, 4.0f, 2.0f);
    const auto outline = box.expanded(3.0f).withHeight(2.5f).withTrimmedLeft(4.0f).withTrimmedRight(10.0f);
    pairs.push_back({"an edited cell's corner beside the selected cell's outline",
                     {"", Kind::mark, corner, juce::Rectangle<float>(box.getX() + 2.0f, box.getY() + 1.0f, 6.0f, 3.0f)},
                     {"", Kind::mark, outline, juce::Rectangle<float>(box.getX(), 0.0f, box.getWidth(), 2.0f)},
                     [box](const juce::Image& image, float zoom) -> testing::AssertionResult {
                         // Between the corner and the outline: the rim.
                         const auto at = [zoom](float x, float y) {
                             return juce::Point<int>(static_cast<int>(x * zoom), static_cast<int>(y * zoom));
                         };
                         const auto rim = at(box.getRight() - 1.5f, box.getY() + 1.5f);
                         const auto ink = at(box.getRight() - 4.0f, box.getY() + 3.5f);
                         const double apart = test::contrast(image.getPixelAt(rim.x, rim.y),
                                                             image.getPixelAt(ink.x, ink.y));
                         if (apart >= test::markMinimum)
                             return testing::AssertionSuccess();
                         return testing::AssertionFailure() << "the rim is only " << apart << ":1 from the corner";
                     }});
    return pairs;
}

TEST(MarkContrast, StepGridInEveryThemeAndZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        GridScene s;
        const auto probes = gridProbes(s);
        const auto pairs = gridPairs(s);
        for (const float zoom : test::zooms())
        {
            SCOPED_TRACE(test::atZoom(id, zoom));
            const juce::Image image = test::paintedAt(s.grid, zoom);
            test::expectReadable(image, zoom, probes);
            test::expectApart(image, zoom, pairs);
        }
    }
}

TEST(MarkContrast, VelocityLaneAndStepStripInEveryThemeAndZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        GridScene s;
        // The lane of the kick: a ghost, plain hits and a loud one, and a
        // snare hit in three strokes for the lane of the snare.
        VelocityLane lane(s.grid);
        lane.setSize(420, 180);
        juce::Viewport viewport;
        viewport.setViewedComponent(&s.grid, false);
        viewport.setBounds(0, 0, 600, s.grid.getHeight());
        StepStrip strip(s.grid, viewport);
        strip.setBounds(0, 0, 600, 22);
        for (const char* selected : {"kick", "hat_closed"})
        {
            s.grid.selectedLane = selected;
            const float sw = lane.stepWidth();
            const float c = lane.scale();
            const float baseline = 44.0f + c;
            std::vector<Probe> probes{
                {"the lane's caption", Kind::text, {6.0f, 2.0f, 80.0f, 18.0f}, std::nullopt},
                {"the selected lane's name", Kind::text, {6.0f, 20.0f, 80.0f, 20.0f}, std::nullopt}};
            for (int step = 0; step < 16; ++step)
                if (const auto hit = s.content.pattern.hit(selected, step); hit && hit->repeat == 1)
                {
                    const float x0 = 6.0f + static_cast<float>(step) * sw;
                    const float height = c * static_cast<float>(hit->velocity) / 127.0f;
                    const juce::String what = juce::String(selected) + ", velocity " + juce::String(hit->velocity);
                    // Its ground: the lane, over a step without a hit.
                    probes.push_back({("the bar of " + what).toStdString(),
                                      Kind::mark,
                                      {x0 + 1.0f, baseline - height, sw - 2.0f, height},
                                      juce::Rectangle<float>(6.0f + 15.0f * sw + 1.0f, 50.0f, sw - 2.0f, c - 10.0f)});
                    const bool inside = height >= c - 13.0f;
                    const float top = baseline - height;
                    probes.push_back({("the number of " + what + (inside ? ", in its bar" : "")).toStdString(),
                                      Kind::text,
                                      {x0, inside ? top + 1.0f : top - 13.0f, sw, 12.0f},
                                      std::nullopt});
                }
            for (const float zoom : test::zooms())
            {
                SCOPED_TRACE(test::atZoom(id, zoom) + ", lane " + selected);
                test::expectReadable(test::paintedAt(lane, zoom), zoom, probes);
            }
        }
        if (currentTheme().stepGroups.empty())
            continue;
        std::vector<Probe> numbers;
        for (int step = 0; step < 16 && s.grid.stepX(step) + s.grid.stepWidth < strip.getWidth(); ++step)
            numbers.push_back({"the number of step " + std::to_string(step + 1), Kind::text,
                               juce::Rectangle<int>(s.grid.stepX(step), 2, s.grid.stepWidth - 3, 18).toFloat(),
                               std::nullopt});
        for (const float zoom : test::zooms())
        {
            SCOPED_TRACE(test::atZoom(id, zoom) + ", step strip");
            test::expectReadable(test::paintedAt(strip, zoom), zoom, numbers);
        }
        viewport.setViewedComponent(nullptr, false);
    }
}

// The letter of the next motif, which a click makes, and the name of a
// frozen section in the Structure tab: each told by a shape, and readable.
TEST(MarkContrast, PlaceholderLetterAndFrozenNameInEveryThemeAndZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        juce::TextButton letter("B");
        setPlaceholder(letter, true);
        letter.setSize(40, 28);
        TextField plain, frozen;
        for (auto* field : {&plain, &frozen})
        {
            applyFieldStyle(*field);
            field->setSize(114, 28);
            field->setCommittedText("chorus");
        }
        frozen.setMark(juce::String::fromUTF8("❄"), "frozen");
        frozen.setColour(juce::TextEditor::textColourId, themeColour("frozen"));
        for (const float zoom : test::zooms())
        {
            SCOPED_TRACE(test::atZoom(id, zoom));
            test::expectReadable(
                test::paintedAt(letter, zoom), zoom,
                {{"the letter of a motif not made yet", Kind::text, {10.0f, 4.0f, 20.0f, 20.0f}, std::nullopt}});
            const auto marked = test::paintedAt(frozen, zoom);
            const juce::Rectangle<float> mark(94.0f, 6.0f, 16.0f, 16.0f);
            test::expectReadable(marked, zoom,
                                 {{"a frozen section's name", Kind::text, {6.0f, 6.0f, 50.0f, 16.0f}, std::nullopt},
                                  {"a frozen section's mark", Kind::mark, mark,
                                   juce::Rectangle<float>(70.0f, 6.0f, 20.0f, 16.0f)}});
            // Beside a plain name, the mark is what a frozen one has and it has not.
            const auto unmarked = test::paintedAt(plain, zoom);
            int apart = 0;
            const auto area = test::pixelsOf(mark, zoom);
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    apart += test::contrast(marked.getPixelAt(x, y), unmarked.getPixelAt(x, y)) >= test::markMinimum
                                 ? 1
                                 : 0;
            EXPECT_GE(apart, juce::roundToInt(6.0f * zoom * zoom)) << "the frozen name's mark";
        }
    }
}

// The views painted as the tests read them, every built-in theme at every
// zoom, for a person to look at: <build>/review/marks-<view>-<theme>-<zoom>.png.

// The grid painted as the tests read it, every built-in theme at every zoom,
// for a person to look at: <build>/review/marks-grid-<theme>-<zoom>.png.
TEST(MarkContrast, StepGridPicturesAtEveryZoom)
{
    for (const auto& id : listThemes(test::themes()))
    {
        test::useTheme(loadTheme(test::themes(), id));
        GridScene grid;
        for (const float zoom : test::zooms())
            EXPECT_TRUE(test::writeReviewPng(test::paintedAt(grid.grid, zoom),
                                             "marks-grid-" + id + "-" + std::to_string(juce::roundToInt(zoom * 100)))
                            .existsAsFile());
    }
}

} // namespace
} // namespace rv::ui
