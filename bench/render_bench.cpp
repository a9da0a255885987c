// The session renders the whole song after every change, on the message thread,
// so a render must stay well below what a knob gesture can notice. Goals: the
// example song under 2 ms with any built-in style, a 256-bar song under 10 ms.
// The render and the clip built from it for the player grow in step with the
// song: the time per bar at 2,048 bars within 1.2 times that at 128 bars.
#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Clip.h"
#include "model/Library.h"
#include "model/NoteMap.h"
#include "model/Song.h"
#include "model/SongDocument.h"
#include "tests/support/LongSong.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const rv::Library& library()
{
    static const rv::Library store = [] {
        rv::Library documents;
        rv::addBuiltinDocuments(documents);
        return documents;
    }();
    return store;
}

std::vector<std::string> styleNames()
{
    std::vector<std::string> names;
    for (const rv::BuiltinDocument& document : rv::builtinDocuments())
        if (std::string(document.category) == "styles")
            names.emplace_back(document.name);
    return names;
}

rv::Song exampleSong()
{
    return rv::readSong(rv::parseJson(*library().find("songs", "example_song")), "example_song");
}

// The example song with one built-in style; the argument picks the style.
void BM_RenderExampleSong(benchmark::State& state)
{
    const std::vector<std::string> names = styleNames();
    const std::string& name = names.at(static_cast<std::size_t>(state.range(0)));
    const rv::Style style = rv::loadStyle(library(), name);
    const rv::Song song = exampleSong();
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::renderSong(song, style, nullptr, nullptr, nullptr, nullptr));
    state.SetLabel(name);
}
BENCHMARK(BM_RenderExampleSong)->DenseRange(0, 39)->Unit(benchmark::kMicrosecond);

// 256 bars in 16 sections of 16 bars, each with its own seeds, phrase fills and
// an end fill, as a long arrangement would have.
void BM_RenderLongSong(benchmark::State& state)
{
    const rv::Style style = rv::loadStyle(library(), "synthwave_drive");
    rv::Song song;
    song.seed = 42;
    song.sections = songviews::longSongSections();
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::renderSong(song, style, nullptr, nullptr, nullptr, nullptr));
}
BENCHMARK(BM_RenderLongSong)->Unit(benchmark::kMicrosecond);

// A song of the argument's bars, in sections of 16 bars as above.
rv::Song songOfBars(int bars)
{
    rv::Song song;
    song.seed = 42;
    song.sections = songviews::longSongSections(bars / 16);
    return song;
}

// Shown as per_bar: the time of one iteration divided by the bars.
void countPerBar(benchmark::State& state)
{
    state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate
                                                       | benchmark::Counter::kInvert);
}

void BM_RenderSongOfBars(benchmark::State& state)
{
    const rv::Style style = rv::loadStyle(library(), "synthwave_drive");
    const rv::Song song = songOfBars(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::renderSong(song, style, nullptr, nullptr, nullptr, nullptr));
    countPerBar(state);
}
BENCHMARK(BM_RenderSongOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);

// The whole song's clip with the render's alternatives, as the session hands
// it to the player after every change.
void BM_BuildSongClipOfBars(benchmark::State& state)
{
    const rv::Style style = rv::loadStyle(library(), "synthwave_drive");
    const rv::RenderedSong render = rv::renderSong(songOfBars(static_cast<int>(state.range(0))), style, nullptr,
                                                   nullptr, nullptr, nullptr);
    const rv::DrumMapping mapping = rv::loadNoteMap(library(), "gm");
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::buildSongClip(render, mapping, 0, render.lengthTicks, false, false, true));
    countPerBar(state);
}
BENCHMARK(BM_BuildSongClipOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
