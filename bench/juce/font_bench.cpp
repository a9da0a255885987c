// rv::ui::makeFont, called for every text a view paints: goal under 1
// microsecond (median) once the faces are loaded, so painting never waits on
// font look-ups.
#include "ui/shell/Fonts.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

void makeFontOfAThemeFamily(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const int style = state.range(0) != 0 ? juce::Font::bold : juce::Font::plain;
    benchmark::DoNotOptimize(rv::ui::makeFont("Inter", "Segoe UI", 13.0f, style)); // loads the faces
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::ui::makeFont("Inter", "Segoe UI", 13.0f, style));
}
BENCHMARK(makeFontOfAThemeFamily)->Arg(0)->Arg(1);

void makeFontOfAMissingFamily(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    benchmark::DoNotOptimize(rv::ui::makeFont("No Such Mono", "Consolas", 15.0f, juce::Font::plain));
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::ui::makeFont("No Such Mono", "Consolas", 15.0f, juce::Font::plain));
}
BENCHMARK(makeFontOfAMissingFamily);

} // namespace

BENCHMARK_MAIN();
