// The host state and the takes of a worked session with 50 kept takes.
// Goals (one core): findKeptTake under 1 ms, getStateInformation under 5 ms,
// setStateInformation under 30 ms.
#include "plugin/Processor.h"
#include "support/WorkedState.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace {

// A worked session whose takes are filled up to 50 with other seeds.
std::unique_ptr<RhyvoProcessor> workedWithFiftyTakes()
{
    auto processor = std::make_unique<RhyvoProcessor>();
    rv::Session& session = *processor->session;
    rv::test::buildWorkedState(session);
    const auto seed = session.songSeed;
    for (int i = 0; session.takes.size() < 50; ++i)
    {
        session.songSeed = 5000 + i;
        session.keepTake(false);
    }
    session.songSeed = seed;
    session.publishSong();
    return processor;
}

// The slowest search: a state kept nowhere reads all 50 takes.
void findKeptTake(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = workedWithFiftyTakes();
    rv::Session& session = *processor->session;
    session.songSeed = 1; // kept nowhere
    for (auto _ : state)
        benchmark::DoNotOptimize(session.findKeptTake());
}

void getStateInformation(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = workedWithFiftyTakes();
    for (auto _ : state)
    {
        juce::MemoryBlock data;
        processor->getStateInformation(data);
        benchmark::DoNotOptimize(data.getData());
    }
}

void setStateInformation(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = workedWithFiftyTakes();
    juce::MemoryBlock data;
    processor->getStateInformation(data);
    for (auto _ : state)
        processor->setStateInformation(data.getData(), static_cast<int>(data.getSize()));
}

} // namespace

BENCHMARK(findKeptTake)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(getStateInformation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(setStateInformation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
