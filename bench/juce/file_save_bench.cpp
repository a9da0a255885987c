// Saving the example project as the session does it (a checked write: every
// byte checked, synced, renamed over the old file), next to the same document
// through JUCE's unchecked File::replaceWithData, the way the program wrote
// its files before. Goal: the checked save no slower than twice the other.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/ProjectDocument.h"
#include "player/Engine.h"
#include "session/Session.h"
#include "support/TestFolders.h"

#include <benchmark/benchmark.h>

namespace {

struct ExampleSession
{
    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<rv::Session> session;

    ExampleSession()
    {
        rv::addBuiltinDocuments(library);
        session = std::make_unique<rv::Session>(library, engine, rv::test::freshFolder("bench/user"));
    }
};

void saveExampleProject(benchmark::State& state)
{
    ExampleSession example;
    const auto file = rv::test::freshFolder("bench/checked").getChildFile("example.rhyvo.json");
    for (auto _ : state)
        if (example.session->saveProject(file).isNotEmpty())
            state.SkipWithError("not saved");
}

void saveExampleProjectUnchecked(benchmark::State& state)
{
    ExampleSession example;
    const auto file = rv::test::freshFolder("bench/unchecked").getChildFile("example.rhyvo.json");
    for (auto _ : state)
    {
        const std::string text = rv::writeProject(example.session->makeProject()).dump(1);
        if (!file.replaceWithData(text.data(), text.size()))
            state.SkipWithError("not saved");
    }
}

} // namespace

BENCHMARK(saveExampleProject)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(saveExampleProjectUnchecked)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
