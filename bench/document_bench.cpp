// Reading and writing documents whose objects hold many keys, as a damaged or
// hostile file can: each must take time linear in the number of keys, since a
// project is written at every save of the plug-in's state and style and note
// map documents are read whenever the store is scanned. Every document stays
// within the document limits, which bound some of these objects (a project's
// lane seeds: one per lane of a pattern); those take their largest size.
#include "generator/Style.h"
#include "model/Json.h"
#include "model/DocumentLimits.h"
#include "model/Library.h"
#include "model/NoteMap.h"
#include "model/ProjectDocument.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace {

std::string keyName(std::int64_t i)
{
    return "key_" + std::to_string(i);
}

// An object of `keys` members made by value(i).
template <typename Value>
rv::Json bigObject(std::int64_t keys, Value value)
{
    rv::Json::Object members;
    members.reserve(static_cast<std::size_t>(keys));
    for (std::int64_t i = 0; i < keys; ++i)
        members.emplace_back(keyName(i), value(i));
    return rv::Json(std::move(members));
}

// A project whose controls and one section's controls hold `keys` names
// each, and its lane seeds as many as a project may hold.
rv::Project bigProject(std::int64_t keys)
{
    rv::Project project;
    project.style = "synthwave_drive";
    rv::Section section;
    section.name = "verse";
    for (std::int64_t i = 0; i < keys; ++i)
    {
        const double value = static_cast<double>(i % 100) / 100.0;
        project.params.emplace_back(keyName(i), value);
        section.params.emplace_back(keyName(i), 1.0 - value);
    }
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(rv::limits::maxLanes); ++i)
        project.laneSeeds.emplace_back(keyName(i), i * 7919);
    project.song.sections = {section};
    return project;
}

long minorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The written tree of a big project takes megabytes that the C library gives
// back to the system when it is freed, so every write touches fresh pages:
// their count per write is shown beside the time, as their cost depends on the
// machine far more than the writer's own work does.
void writeProject(benchmark::State& state)
{
    const rv::Project project = bigProject(state.range(0));
    const long faultsBefore = minorPageFaults();
    for (auto _ : state)
    {
        rv::Json written = rv::writeProject(project);
        benchmark::DoNotOptimize(written);
    }
    state.counters["page_faults"] = benchmark::Counter(static_cast<double>(minorPageFaults() - faultsBefore),
                                                       benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}

// The same project read back from its text, for comparison: the reader was
// always linear.
void readProject(benchmark::State& state)
{
    const std::string text = rv::writeProject(bigProject(state.range(0))).dump();
    for (auto _ : state)
    {
        rv::Project project = rv::readProject(rv::parseJson(text), "big");
        benchmark::DoNotOptimize(project);
    }
    state.SetComplexityN(state.range(0));
}

void parseNoteMap(benchmark::State& state)
{
    rv::Json document = rv::Json::object();
    document.set("name", "big");
    document.set("notes", bigObject(state.range(0), [](std::int64_t i) { return rv::Json(i % 128); }));
    document.set("pads", bigObject(state.range(0), [](std::int64_t i) { return rv::Json("pad " + std::to_string(i)); }));
    const rv::Library library;
    for (auto _ : state)
    {
        rv::DrumMapping mapping = rv::parseNoteMap(document, "big", library);
        benchmark::DoNotOptimize(mapping);
    }
    state.SetComplexityN(state.range(0));
}

void parseStyle(benchmark::State& state)
{
    const auto number = [](std::int64_t i) { return rv::Json(static_cast<double>(i % 100) / 100.0); };
    rv::Json document = rv::Json::object();
    document.set("name", "big");
    document.set("lanes", rv::Json::object());
    document.set("defaults", bigObject(state.range(0), number));
    document.set("energy", bigObject(state.range(0), number));
    document.set("fill", bigObject(state.range(0), number));
    for (auto _ : state)
    {
        rv::Style style = rv::parseStyle(document);
        benchmark::DoNotOptimize(style);
    }
    state.SetComplexityN(state.range(0));
}

// Equal objects whose keys come in opposite orders.
void objectEquality(benchmark::State& state)
{
    const std::int64_t keys = state.range(0);
    const rv::Json forward = bigObject(keys, [](std::int64_t i) { return rv::Json(i); });
    rv::Json::Object members = forward.asObject();
    std::reverse(members.begin(), members.end());
    const rv::Json reversed(std::move(members));
    for (auto _ : state)
    {
        bool same = forward == reversed;
        benchmark::DoNotOptimize(same);
    }
    state.SetComplexityN(keys);
}

} // namespace

BENCHMARK(writeProject)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(readProject)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(parseNoteMap)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(parseStyle)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(objectEquality)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
