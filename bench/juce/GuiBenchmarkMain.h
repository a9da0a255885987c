#pragma once

// The main of a benchmark program that paints or builds components: JUCE's
// GUI side running, and a look set as the default while the benchmarks run
// when one is given.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace rv::bench {

inline int runWithGui(int argc, char** argv, juce::LookAndFeel* look = nullptr)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    juce::LookAndFeel::setDefaultLookAndFeel(look);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    return 0;
}

} // namespace rv::bench
