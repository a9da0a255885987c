// The commands behind a knob let go and a lane's dice on the example song.
// Goals (a UI frame is 16.7 ms): releasing the Density knob after a drag, with
// three motif slots to follow, median under 5 ms; another rhythm for one lane
// under 10 ms; a step of the Complexity knob while it turns, which renders the
// song again, within one frame.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>

namespace {

struct ExampleSession
{
    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<rv::Session> session;
    std::uint32_t now = 0;

    ExampleSession()
    {
        rv::addBuiltinDocuments(library);
        engine.prepare(48000.0);
        rv::seedRandomSeeds(7);
        session = std::make_unique<rv::Session>(library, engine, juce::File());
        session->milliseconds = [this] { return now; };
    }
};

void releaseDensityKnob(benchmark::State& state)
{
    ExampleSession example;
    auto& s = *example.session;
    s.addMotif(false);
    s.addMotif(true);
    int percent = 40;
    for (auto _ : state)
    {
        state.PauseTiming();
        percent = percent == 40 ? 60 : 40;
        example.now += 100;
        s.setControl("density", percent); // the drag, rendered as it goes
        example.engine.collectGarbage();
        state.ResumeTiming();
        s.commitControl("density");
    }
    benchmark::DoNotOptimize(s.motif);
}

void turnComplexityKnob(benchmark::State& state)
{
    ExampleSession example;
    auto& s = *example.session;
    int percent = 60;
    for (auto _ : state)
    {
        percent = percent == 60 ? 61 : 60;
        example.now += 20;
        s.setComplexity(percent);
        state.PauseTiming();
        example.engine.collectGarbage();
        state.ResumeTiming();
    }
    s.commitComplexity();
    benchmark::DoNotOptimize(s.motif);
}

void anotherKickRhythm(benchmark::State& state)
{
    ExampleSession example;
    auto& s = *example.session;
    for (auto _ : state)
    {
        s.anotherLaneRhythm("kick");
        state.PauseTiming();
        example.engine.collectGarbage();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(s.motif);
}

} // namespace

BENCHMARK(releaseDensityKnob)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(turnComplexityKnob)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(anotherKickRhythm)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
