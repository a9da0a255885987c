// rv::tr with a full language in force: 512 texts, as many as a built-in
// translation holds. Every visible text passes through it each time a view is
// built. Goal: under 1 microsecond median per call.
#include "model/Json.h"
#include "model/Library.h"
#include "text/Translation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int tableSize = 512;

std::string keyOf(int i)
{
    return "Interface text number " + std::to_string(i) + " with {n} in it";
}

// A language of 512 texts, in force while the benchmark runs.
struct FullLanguage
{
    FullLanguage()
    {
        rv::Json strings = rv::Json::object();
        for (int i = 0; i < tableSize; ++i)
            strings.set(keyOf(i), "Oberfl\xc3\xa4"
                                  "chentext Nummer "
                                      + std::to_string(i) + " mit {n} darin");
        rv::Json document = rv::Json::object();
        document.set("code", "de");
        document.set("strings", std::move(strings));
        library.add("i18n", "de", document.dump());
        rv::setLanguage(library, "de");
        for (int i = 0; i < tableSize; i += 37)
            keys.push_back(keyOf(i));
    }
    ~FullLanguage() { rv::setLanguage(library, "en"); }

    rv::Library library;
    std::vector<std::string> keys;
};

void translateKnownText(benchmark::State& state)
{
    FullLanguage language;
    if (rv::tr(language.keys.front()) == juce::String(language.keys.front()))
        state.SkipWithError("the language did not load");
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(rv::tr(language.keys[i]));
        i = (i + 1) % language.keys.size();
    }
}

void translateUnknownText(benchmark::State& state)
{
    FullLanguage language;
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::tr("A text the table does not hold"));
}

} // namespace

BENCHMARK(translateKnownText)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK(translateUnknownText)->Repetitions(5)->DisplayAggregatesOnly(true);
BENCHMARK_MAIN();
