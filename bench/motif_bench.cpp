// Drawing a motif must stay far below what a knob gesture can notice: the
// session redraws every unlocked lane of every motif on release, and the renderer
// draws motifs for sections without one. Goal: one full motif draw under 50 us.
#include "generator/MotifGenerator.h"
#include "generator/Random.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Json.h"
#include "model/Library.h"
#include "model/Pattern.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A style with all 13 lanes, each using ghosts, chances, ratchets, a cycle and
// pushes, so every branch of the step draw is exercised.
rv::Style fullStyle()
{
    std::string lanes;
    for (std::size_t k = 0; k < rv::laneKeys.size(); ++k)
    {
        std::string probs;
        std::string ghosts;
        for (int i = 0; i < 16; ++i)
        {
            if (i != 0)
            {
                probs += ", ";
                ghosts += ", ";
            }
            probs += i % 4 == 0 ? "0.95" : i % 2 == 0 ? "0.5" : "0.25";
            ghosts += i % 2 ? "0.3" : "0";
        }
        if (k != 0)
            lanes += ", ";
        lanes += '"';
        lanes += rv::laneKeys[k] + R"(": {"prob": [)" + probs + R"(], "ghost": {"prob": [)" + ghosts
                 + R"(], "chance": 0.8}, "ties": [[1, 9]], "push": 0.05, "accent": [)" + ghosts
                 + R"(], "play": {"chance": 0.9, "ratchet": 0.2, "strokes": [2, 3], "cycles": [{"step": 7, "every": 4, "on": 2, "prob": 0.5}]}})";
    }
    return rv::parseStyle(rv::parseJson(R"({"name": "bench", "lanes": {)" + lanes + "}}"));
}

void BM_GenerateMotif(benchmark::State& state)
{
    const rv::Style style = fullStyle();
    rv::GenerateOptions options;
    if (state.range(0) != 4)
        options.meter = rv::TimeSignature(4, 4, static_cast<int>(state.range(0)));
    std::int64_t seed = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(rv::generatePattern(style, seed, options));
        ++seed;
    }
}
BENCHMARK(BM_GenerateMotif)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The built-in styles in turn: what the session and the renderer really draw.
void BM_GenerateBuiltinMotif(benchmark::State& state)
{
    rv::Library library;
    rv::addBuiltinDocuments(library);
    std::vector<rv::Style> styles;
    for (const auto& name : library.list("styles"))
        styles.push_back(rv::loadStyle(library, name));
    if (styles.empty())
    {
        state.SkipWithError("no built-in styles");
        return;
    }
    std::size_t next = 0;
    std::int64_t seed = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(rv::generatePattern(styles[next], seed));
        next = (next + 1) % styles.size();
        ++seed;
    }
}
BENCHMARK(BM_GenerateBuiltinMotif)->Unit(benchmark::kMicrosecond);

void BM_OpenStream(benchmark::State& state)
{
    std::int64_t bar = 0;
    for (auto _ : state)
    {
        rv::Pcg32 stream(12345u, {"chance", "verse", bar, "hat_closed", 7});
        benchmark::DoNotOptimize(stream.next());
        ++bar;
    }
}
BENCHMARK(BM_OpenStream);

} // namespace

BENCHMARK_MAIN();
