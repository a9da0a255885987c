// The step grid's paint and its two drag gestures, each under the time of
// one screen frame or less:
// - a full repaint of a crowded grid (13 lanes x 64 steps, every cell a hit
//   with strokes and a condition), at 100 % and 200 %: goal under 2 ms;
// - one velocity-lane drag event (the velocity set, the grid's pattern
//   replaced, grid and lane painted): goal under 16.7 ms;
// - one move-drag event onto a new target with its repaint: under 16.7 ms.
// Run on one core in a Release build.
#include "ui/shell/Theme.h"
#include "ui/views/StepGrid.h"
#include "ui/views/VelocityLane.h"

#include "model/BuiltinDocuments.h"
#include "model/Library.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

// 16/4 at 4 steps per quarter: 64 steps, every cell played.
rv::Pattern crowdedBar()
{
    rv::Pattern pattern(rv::TimeSignature(16, 4, 4));
    for (const auto& lane : rv::laneKeys)
        for (int step = 0; step < 64; ++step)
            pattern = pattern.withHit(lane, step,
                                      rv::Hit(30 + (step * 7) % 97, 0.0, 1 + step % 4, step % 3 == 0 ? 0.5 : 1.0,
                                              step % 5 == 0 ? 4 : 1, step % 5 == 0 ? 2 : 1));
    return pattern;
}

struct Views
{
    const juce::ScopedJuceInitialiser_GUI gui;
    rv::ui::StepGrid grid;
    rv::ui::VelocityLane lane{grid};
    juce::Image gridImage;
    juce::Image laneImage;
    float scale;

    explicit Views(const std::string& theme, float scale = 1.0f) : scale(scale)
    {
        rv::Library library;
        rv::addBuiltinDocuments(library);
        rv::ui::setCurrentTheme(rv::ui::loadTheme(library, theme));
        rv::GridContent content;
        content.mode = "section";
        content.pattern = crowdedBar();
        grid.setAvailableSize(1900, 400);
        grid.setContent(content, {}, {});
        grid.selectCell("snare", 5);
        grid.selectedLane = "snare";
        lane.setSize(420, 200);
        gridImage = juce::Image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(grid.getWidth()) * scale),
                                juce::roundToInt(static_cast<float>(grid.getHeight()) * scale), true);
        laneImage = juce::Image(juce::Image::ARGB, lane.getWidth(), lane.getHeight(), true);
    }

    void paintGrid()
    {
        juce::Graphics g(gridImage);
        g.addTransform(juce::AffineTransform::scale(scale));
        grid.paint(g);
    }

    void paintLane()
    {
        juce::Graphics g(laneImage);
        lane.paint(g);
    }
};

juce::MouseEvent eventAt(juce::Component& c, juce::Point<float> at, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys held(juce::ModifierKeys::leftButtonModifier);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, held, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, now, at, now, 1, dragged);
}

// Two themes of either cell style, each at 100 % and 200 %.
void themesAndZooms(benchmark::internal::Benchmark* run)
{
    run->ArgNames({"theme", "zoom"})->Unit(benchmark::kMicrosecond);
    for (const int zoom : {100, 200})
        for (const int theme : {0, 1})
            run->Args({theme, zoom});
}

// The grid kept as a picture: a repaint copies it.
void fullRepaintOfACrowdedGrid(benchmark::State& state)
{
    Views views(state.range(0) == 0 ? "console" : "hardware", static_cast<float>(state.range(1)) / 100.0f);
    for (auto _ : state)
        views.paintGrid();
}
BENCHMARK(fullRepaintOfACrowdedGrid)->Apply(themesAndZooms);

// Every cell drawn, as at the first paint or after a change of theme.
void crowdedGridDrawnAnew(benchmark::State& state)
{
    Views views(state.range(0) == 0 ? "console" : "hardware", static_cast<float>(state.range(1)) / 100.0f);
    views.grid.cachedPictures = false;
    for (auto _ : state)
        views.paintGrid();
}
BENCHMARK(crowdedGridDrawnAnew)->Apply(themesAndZooms);

void velocityLaneDragEvent(benchmark::State& state)
{
    Views views("console");
    views.lane.mouseDown(eventAt(views.lane, {10.0f, 60.0f}, false));
    float y = 60.0f;
    for (auto _ : state)
    {
        y = y > 150.0f ? 50.0f : y + 7.0f; // a new velocity at every event
        views.lane.setVelocityAt(eventAt(views.lane, {10.0f, y}, true));
        views.paintGrid();
        views.paintLane();
    }
    views.lane.mouseUp(eventAt(views.lane, {10.0f, y}, true));
}
BENCHMARK(velocityLaneDragEvent)->Unit(benchmark::kMicrosecond);

void moveDragEventToANewTarget(benchmark::State& state)
{
    Views views("console");
    auto centre = [&](int step) {
        return juce::Point<float>(static_cast<float>(views.grid.stepX(step) + 5),
                                  static_cast<float>(rv::ui::StepGrid::headerHeight + views.grid.rowHeight + 5));
    };
    views.grid.mouseDown(eventAt(views.grid, centre(5), false));
    int step = 5;
    for (auto _ : state)
    {
        step = step == 63 ? 6 : step + 1; // always another target
        views.grid.mouseDrag(eventAt(views.grid, centre(step), true));
        views.paintGrid();
    }
    views.grid.drag.reset();
}
BENCHMARK(moveDragEventToANewTarget)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
