// Reading and writing speed of the JSON library on a document of about 1 MB,
// shaped like the program's pattern and style documents (objects of lanes,
// arrays of hits with integer and fractional fields, names and labels).
#include "model/Json.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

const char* const laneKeys[] = {"kick",    "snare",   "rim",     "clap",     "hat_closed", "hat_pedal", "hat_open",
                                "tom_low", "tom_mid", "tom_high", "crash",   "ride",       "perc"};

rv::Json buildDocument(std::size_t targetBytes)
{
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };

    rv::Json doc;
    doc["name"] = "Benchmark library";
    doc["description"] = "Patterns with \"quoted\" words, a tab\tand non-ASCII text: caf\xC3\xA9";
    doc["patterns"] = rv::Json::array();
    rv::Json& patterns = doc["patterns"];
    int index = 0;
    while (doc.dump(-1).size() < targetBytes)
    {
        for (int batch = 0; batch < 8; ++batch, ++index)
        {
            rv::Json pattern;
            pattern["name"] = "pattern_" + std::to_string(index);
            pattern["time_signature"] = rv::Json(std::vector<rv::Json>{4, 4});
            pattern["steps_per_quarter"] = 4;
            pattern["swing"] = static_cast<double>(next() % 1000) / 1000.0;
            rv::Json lanes;
            for (const char* key : laneKeys)
            {
                rv::Json hits = rv::Json::array();
                for (int step = 0; step < 16; ++step)
                {
                    if (next() % 3 != 0)
                        continue;
                    rv::Json hit;
                    hit["step"] = step;
                    hit["velocity"] = static_cast<int>(1 + next() % 127);
                    hit["offset"] = (static_cast<double>(next() % 2001) - 1000.0) / 8000.0;
                    if (next() % 4 == 0)
                        hit["chance"] = 0.05 + static_cast<double>(next() % 96) / 100.0;
                    hits.push(std::move(hit));
                }
                lanes[key] = std::move(hits);
            }
            pattern["lanes"] = std::move(lanes);
            patterns.push(std::move(pattern));
        }
    }
    return doc;
}

const rv::Json& document()
{
    static const rv::Json doc = buildDocument(1 << 20);
    return doc;
}

void parseText(benchmark::State& state, int indent)
{
    const std::string text = document().dump(indent);
    for (auto _ : state)
    {
        rv::Json value = rv::parseJson(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["document_bytes"] = static_cast<double>(text.size());
}

void dumpText(benchmark::State& state, int indent)
{
    const rv::Json& doc = document();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        std::string text = doc.dump(indent);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    state.counters["document_bytes"] = static_cast<double>(bytes);
}

void BM_ParseIndented(benchmark::State& state) { parseText(state, 1); }
void BM_ParseCompact(benchmark::State& state) { parseText(state, -1); }
void BM_DumpIndented(benchmark::State& state) { dumpText(state, 1); }
void BM_DumpCompact(benchmark::State& state) { dumpText(state, -1); }

BENCHMARK(BM_ParseIndented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCompact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpIndented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpCompact)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
