// The editor's budgets over the example song, Release, one core: one step of a
// control knob through the view (the song rendered again, handed to the
// player, and the whole view refreshed) median under 16 ms, one frame; a tick
// of the view's 33 ms timer while the song plays under 1 ms; opening the
// editor (the main view, its tabs and the first refresh) under 150 ms, and an
// editor built but never shown (a host's question whether there is one)
// costing next to nothing.
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "ui/main/MainView.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Plugin
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RhyvoProcessor processor;

    Plugin() { processor.prepareToPlay(48000.0, 512); }
};

Plugin& plugin()
{
    static Plugin instance;
    return instance;
}

void openEditor(benchmark::State& state)
{
    auto& p = plugin();
    for (auto _ : state)
    {
        std::unique_ptr<RhyvoEditor> editor(static_cast<RhyvoEditor*>(p.processor.createEditor()));
        editor->buildViews();
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(openEditor)->Unit(benchmark::kMillisecond);

void editorNeverShown(benchmark::State& state)
{
    auto& p = plugin();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(p.processor.createEditor());
        benchmark::DoNotOptimize(editor.get());
        editor.reset();
    }
}
BENCHMARK(editorNeverShown)->Unit(benchmark::kMicrosecond);

void controlStepThroughTheView(benchmark::State& state)
{
    auto& p = plugin();
    std::unique_ptr<RhyvoEditor> editor(static_cast<RhyvoEditor*>(p.processor.createEditor()));
    editor->buildViews();
    auto& knob = *editor->mainView->controlCells[0]->knob;
    int value = 30;
    for (auto _ : state)
    {
        value = value == 30 ? 31 : 30;
        knob.setValue(value, true);
    }
    knob.onGestureEnd();
}
BENCHMARK(controlStepThroughTheView)->Unit(benchmark::kMillisecond);

void timerTickWhilePlaying(benchmark::State& state)
{
    auto& p = plugin();
    std::unique_ptr<RhyvoEditor> editor(static_cast<RhyvoEditor*>(p.processor.createEditor()));
    editor->buildViews();
    auto& view = *editor->mainView;
    p.processor.session->play("song");
    juce::AudioBuffer<float> audio(2, 512);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        state.PauseTiming();
        midi.clear();
        p.processor.processBlock(audio, midi);
        state.ResumeTiming();
        view.timerCallback();
    }
    p.processor.session->stop();
}
BENCHMARK(timerTickWhilePlaying)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
