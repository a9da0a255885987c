// The session renders the whole song after every change, on the message thread,
// so a render must stay well below what a knob gesture can notice. Goals: the
// example song under 2 ms with any built-in style, a 256-bar song under 10 ms.
#include "generator/Renderer.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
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

} // namespace

BENCHMARK_MAIN();
