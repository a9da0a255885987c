// Reading and writing speed of the JSON library on a document of about 1 MB,
// shaped like the program's pattern and style documents (objects of lanes,
// arrays of hits with integer and fractional fields, names and labels), and
// reading speed on 16 MiB of small numbers and 16 MiB of small objects. Each
// text is also parsed by RapidJSON's DOM reader in the same run, the yardstick
// the reader is held to: at least as fast. (restore_bench parses the same
// texts in fresh processes, where the memory they take counts too.)
#include "JsonTexts.h"
#include "model/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

namespace {

const char* const laneKeys[] = {"kick",    "snare",   "rim",      "clap",  "hat_closed", "hat_pedal", "hat_open",
                                "tom_low", "tom_mid", "tom_high", "crash", "ride",       "perc"};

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

const std::string& text(int which)
{
    static const std::string compact = document().dump(-1);
    static const std::string indented = document().dump(1);
    static const std::string numbers = rv::bench::smallNumbersText();
    static const std::string objects = rv::bench::smallObjectsText();
    switch (which)
    {
    case 0: return indented;
    case 1: return compact;
    case 2: return numbers;
    default: return objects;
    }
}

const char* const textNames[] = {"library, indented", "library, compact", "16 MiB of small numbers",
                                 "16 MiB of small objects"};

// Minor page faults of this process so far: memory touched for the first
// time, or again after it went back to the system. On a loaded machine each
// costs more than the parse of a page of text.
long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

template <typename Parse>
void parseRow(benchmark::State& state, Parse parse)
{
    const std::string& bytes = text(static_cast<int>(state.range(0)));
    const long faultsBefore = minorFaults();
    for (auto _ : state)
        parse(bytes);
    state.counters["faults_per_parse"] = static_cast<double>(minorFaults() - faultsBefore)
                                         / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.counters["document_bytes"] = static_cast<double>(bytes.size());
    state.SetLabel(textNames[state.range(0)]);
}

void BM_Parse(benchmark::State& state)
{
    parseRow(state, [](const std::string& bytes) {
        rv::Json value = rv::parseJson(bytes);
        benchmark::DoNotOptimize(value);
    });
}

// RapidJSON's DOM parse with its default flags, and with correctly rounded
// doubles as ours reads them.
void BM_RapidJson(benchmark::State& state)
{
    parseRow(state, [](const std::string& bytes) {
        rapidjson::Document value;
        value.Parse(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(&value);
    });
}

void BM_RapidJsonFullPrecision(benchmark::State& state)
{
    parseRow(state, [](const std::string& bytes) {
        rapidjson::Document value;
        value.Parse<rapidjson::kParseFullPrecisionFlag>(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(&value);
    });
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

void BM_DumpIndented(benchmark::State& state)
{
    dumpText(state, 1);
}
void BM_DumpCompact(benchmark::State& state)
{
    dumpText(state, -1);
}

BENCHMARK(BM_Parse)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonFullPrecision)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpIndented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpCompact)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
