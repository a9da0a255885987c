// Painting the main view's help box: a framed 300 px wide box with the
// longest help text, which only fits once the font has shrunk from 12.5 px
// towards 10 px, so each size on the way is laid out once per paint. At 90 px
// high (the help box) the default theme's font fits at 10.5 px; at 76 px no
// size fits and every step down to 10 px is tried. Goal: under 2 ms.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "text/DisplayNames.h"
#include "ui/shell/TextBox.h"
#include "ui/shell/Theme.h"

#include <benchmark/benchmark.h>

namespace {

void paintShrinkingHelpBox(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    rv::Library library;
    rv::addBuiltinDocuments(library);
    rv::ui::setCurrentTheme(rv::ui::loadTheme(library, "console"));

    const int height = static_cast<int>(state.range(0));
    rv::ui::TextBox box;
    box.framed = true;
    box.minFontSize = 10.0f;
    box.setText(rv::energyHelpText());
    box.setBounds(0, 0, 300, height);
    juce::Image image(juce::Image::ARGB, 300, height, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        box.paint(g);
    }
    state.counters["font"] = box.fitFontSize();
}

} // namespace

BENCHMARK(paintShrinkingHelpBox)
    ->Arg(90)
    ->Arg(76)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
