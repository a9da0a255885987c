// Constructing the plug-in, what a host waits for when it loads Tembrio: the
// built-in documents, the scan of the user folder, the settings file, the
// session and the first render with its clip. Goal: under 100 ms.
#include "plugin/Processor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace {

void constructProcessor(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    for (auto _ : state)
    {
        auto processor = std::make_unique<RhyvoProcessor>();
        benchmark::DoNotOptimize(processor->session.get());
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(constructProcessor)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
