// The song views repaint on every refresh of the Song tab and follow the mouse
// for their tooltips. Over a 256-bar song, goals (Release, one core): taking
// the song and painting the visible 1200 × 300 px under 3 ms for the section
// strip, and for the piano roll with its lane names (the roll paints only what
// lies in its clip); finding the block and its tooltip on a mouse move under
// 1 ms.
#include "bench/juce/GuiBenchmarkMain.h"
#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "tests/support/LongSong.h"
#include "ui/shell/Theme.h"
#include "ui/views/LaneNames.h"
#include "ui/views/PianoRoll.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/Timeline.h"

#include <benchmark/benchmark.h>

namespace {

struct LongSong
{
    rv::Library library;
    rv::Song song;
    rv::RenderedSong rendered;
    rv::ui::SongView view;

    LongSong()
    {
        rv::addBuiltinDocuments(library);
        rv::ui::setCurrentTheme(rv::ui::loadTheme(library, "console"));
        song.seed = 42;
        song.sections = songviews::longSongSections();
        rendered = rv::renderSong(song, rv::loadStyle(library, "synthwave_drive"), nullptr, nullptr, nullptr, nullptr);
        view.rendered = &rendered;
        view.colours = rv::ui::sectionColours(song.sections);
        view.selected = 3;
        view.varied = {1, 5, 9};
        view.edited = {2};
        view.motifCount = 2;
        view.liveDraw = true;
        view.cursor = rendered.lengthTicks / 2;
        view.playhead = rendered.lengthTicks / 2 + 960;
        view.range = std::pair(rendered.lengthTicks / 4, rendered.lengthTicks / 2);
    }
};

const LongSong& longSong()
{
    static const LongSong song;
    return song;
}

void stripPaint(benchmark::State& state)
{
    const LongSong& song = longSong();
    rv::ui::SectionStrip strip;
    strip.rows = 3;
    strip.setSize(1200, 3 * 86 - 6);
    juce::Image image(juce::Image::ARGB, 1200, 300, true);
    for (auto _ : state)
    {
        strip.setSong(song.view);
        juce::Graphics g(image);
        strip.paintEntireComponent(g, false);
    }
}
BENCHMARK(stripPaint)->Unit(benchmark::kMillisecond);

void rollPaint(benchmark::State& state)
{
    const LongSong& song = longSong();
    rv::ui::PianoRoll roll;
    rv::ui::LaneNames names(roll);
    names.setSize(120, 13 * 13 + 46);
    juce::Image namesImage(juce::Image::ARGB, 120, 300, true);
    juce::Image image(juce::Image::ARGB, 1200, 300, true);
    // Scrolled to the middle of the song, where the playhead is.
    const int scrolled = static_cast<int>(rv::ui::timelineX(song.rendered.lengthTicks / 2)) - 600;
    for (auto _ : state)
    {
        roll.setSong(song.view);
        juce::Graphics g(image);
        g.setOrigin({-scrolled, 0});
        roll.paintEntireComponent(g, false);
        juce::Graphics n(namesImage);
        names.paintEntireComponent(n, false);
    }
}
BENCHMARK(rollPaint)->Unit(benchmark::kMillisecond);

void stripMouseMove(benchmark::State& state)
{
    const LongSong& song = longSong();
    rv::ui::SectionStrip strip;
    strip.rows = 3;
    strip.setSize(1200, 3 * 86 - 6);
    strip.setSong(song.view);
    const rv::ui::BlockRect block = strip.blockRects()[5];
    const juce::Point<float> point(block.x + block.w / 2.0f, block.y + 30.0f);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(strip.blockAt(point));
        benchmark::DoNotOptimize(strip.tooltipAt(point));
    }
}
BENCHMARK(stripMouseMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return rv::bench::runWithGui(argc, argv);
}
