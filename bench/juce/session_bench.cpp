// publishSong of the example song: render, clip and hand-off to the player,
// the work behind every edit. Goal: a median under 3 ms. On songs of 128 to
// 2,048 bars it grows in step with the bars: the time per bar at 2,048 within
// 1.2 times that at 128.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"
#include "tests/support/LongSong.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A session over the built-in documents, with its player.
struct Publisher
{
    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<rv::Session> session;

    Publisher()
    {
        rv::addBuiltinDocuments(library);
        engine.prepare(48000.0);
        session = std::make_unique<rv::Session>(library, engine);
    }

    void publish()
    {
        session->publishSong();
        // The processor's timer lets go of the clips nobody plays any more.
        engine.collectGarbage();
    }
};

void publishExampleSong(benchmark::State& state)
{
    Publisher publisher;
    for (auto _ : state)
        publisher.publish();
    benchmark::DoNotOptimize(publisher.session->rendered);
}

// Sections of 16 bars, the argument's bars in all; shown per bar as per_bar.
void publishSongOfBars(benchmark::State& state)
{
    Publisher publisher;
    const auto bars = static_cast<int>(state.range(0));
    publisher.session->song.sections = songviews::longSongSections(bars / 16);
    publisher.publish();
    for (auto _ : state)
        publisher.publish();
    benchmark::DoNotOptimize(publisher.session->rendered);
    state.counters["per_bar"] = benchmark::Counter(bars, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(publishExampleSong)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(publishSongOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
