// The editor's message-thread work with its repaints, as a window shows them:
// the editor (1500 x 900 logical px) on a screen whose peer paints only the
// regions asked for, with the software renderer. Release, one core. Goals:
// - an idle tick of the 33 ms timer (nothing plays, nothing changed) with its
//   repaint, on a 2,049-bar song, in each tab and song view: at most 0.2 ms;
// - one step of a control knob (the command, the render, the refresh) with its
//   repaint: at most 8 ms on the example song and 16 ms on 256 bars, at 100 %
//   and 200 % zoom, and within two frames (33 ms) on the long real song
//   (2,000 bars at 16 steps per quarter);
// - the whole editor painted at 200 % (3,000 x 1,800 px), and the step grid's
//   full repaint in it, for the cost of a frame (the grid's goal: 2 ms); both
//   at 100 % too, and a toggled step and a moved playhead with their repaints.
#include "bench/juce/GuiBenchmarkMain.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "tests/support/LongSong.h"
#include "tests/support/PaintedScreen.h"
#include "ui/main/MainView.h"
#include "ui/views/SongTab.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ShownEditor
{
    RhyvoProcessor processor;
    std::unique_ptr<RhyvoEditor> editor;
    std::unique_ptr<rv::test::PaintedScreen> screen;

    // bars: 0 for the example song, else 256 or 2,048 (and the closing bar),
    // or 2,000 for the long real song at 16 steps per quarter.
    ShownEditor(int bars, float zoom)
    {
        processor.prepareToPlay(48000.0, 512);
        processor.engine.followHost = false;
        rv::Session& session = *processor.session;
        if (bars == 256)
            session.song.sections = songviews::longSongSections();
        else if (bars == 2048)
            session.song.sections = songviews::sections2048();
        else if (bars == 2000)
        {
            session.song.sections = songviews::longRealSongSections();
            session.song.stepsPerQuarter = 16;
        }
        if (bars != 0)
            session.publishSong();
        editor.reset(static_cast<RhyvoEditor*>(processor.createEditor()));
        editor->applyZoom(zoom);
        screen = std::make_unique<rv::test::PaintedScreen>(*editor);
        view().timerCallback();
        screen->paintPending();
    }

    ~ShownEditor()
    {
        screen.reset();
        editor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    rv::ui::MainView& view() { return *editor->mainView; }

    // Shows a tab and song view: 0 Sections, 1 Notes, 2 the Structure tab.
    void showView(int which)
    {
        view().songTab->setView(which == 1 ? "notes" : "sections", false);
        view().tabs.setCurrentTabIndex(which == 2 ? 1 : 0);
        view().timerCallback();
        screen->paintPending();
    }
};

void idleTick2049Bars(benchmark::State& state)
{
    ShownEditor shown(2048, 1.0f);
    shown.showView(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        shown.view().timerCallback();
        benchmark::DoNotOptimize(shown.screen->paintPending());
    }
}
BENCHMARK(idleTick2049Bars)->ArgName("view")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void knobStep(benchmark::State& state)
{
    ShownEditor shown(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 100.0f);
    auto& knob = *shown.view().controlCells[0]->knob;
    int value = 30;
    for (auto _ : state)
    {
        value = value == 30 ? 31 : 30;
        knob.setValue(value, true);
        // A step that comes within a frame of the last one waits for its
        // frame: it renders here, as the frame would run it.
        shown.view().knobSteps.flush();
        benchmark::DoNotOptimize(shown.screen->paintPending());
    }
    knob.onGestureEnd();
}
BENCHMARK(knobStep)
    ->ArgNames({"bars", "zoom"})
    ->Args({0, 100})
    ->Args({0, 200})
    ->Args({256, 100})
    ->Args({256, 200})
    ->Args({2000, 100})
    ->Unit(benchmark::kMillisecond);

// The whole editor painted anew, at 100 % and 200 %.
void fullPaint(benchmark::State& state)
{
    ShownEditor shown(0, static_cast<float>(state.range(0)) / 100.0f);
    for (auto _ : state)
    {
        shown.editor->repaint();
        benchmark::DoNotOptimize(shown.screen->paintPending());
    }
}
BENCHMARK(fullPaint)->ArgName("zoom")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The step grid painted anew in the editor, at 100 % and 200 %.
void stepGridRepaint(benchmark::State& state)
{
    ShownEditor shown(0, static_cast<float>(state.range(0)) / 100.0f);
    auto& grid = shown.view().songTab->grid;
    for (auto _ : state)
    {
        grid.repaint();
        benchmark::DoNotOptimize(shown.screen->paintPending());
    }
}
BENCHMARK(stepGridRepaint)->ArgName("zoom")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// A step of the motif toggled through the session as a click does it (the
// command, the render, the refresh) with the repaints it asks for.
void stepToggle(benchmark::State& state)
{
    ShownEditor shown(0, static_cast<float>(state.range(0)) / 100.0f);
    auto& grid = shown.view().songTab->grid;
    for (auto _ : state)
    {
        grid.commitPattern(grid.content.pattern.withHit(
            "ride", 6, grid.content.pattern.hit("ride", 6) ? std::nullopt : std::optional<rv::Hit>(rv::Hit(90))));
        benchmark::DoNotOptimize(shown.screen->paintPending());
    }
}
BENCHMARK(stepToggle)->ArgName("zoom")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The playing step moved by one, with its repaint.
void playheadStep(benchmark::State& state)
{
    ShownEditor shown(0, static_cast<float>(state.range(0)) / 100.0f);
    auto& grid = shown.view().songTab->grid;
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % grid.stepsPerBar();
        grid.setPlayingStep(step);
        benchmark::DoNotOptimize(shown.screen->paintPending());
    }
}
BENCHMARK(playheadStep)->ArgName("zoom")->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return rv::bench::runWithGui(argc, argv);
}
