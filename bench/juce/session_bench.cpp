// publishSong of the example song: render, clip and hand-off to the player,
// the work behind every edit. Goal: a median under 3 ms.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "session/Engine.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

namespace {

void publishExampleSong(benchmark::State& state)
{
    rv::Library library;
    rv::addBuiltinDocuments(library);
    rv::Engine engine;
    engine.prepare(48000.0);
    rv::Session session(library, engine);
    for (auto _ : state)
    {
        session.publishSong();
        // The processor's timer lets go of the clips nobody plays any more.
        engine.collectGarbage();
    }
    benchmark::DoNotOptimize(session.rendered);
}

} // namespace

BENCHMARK(publishExampleSong)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
