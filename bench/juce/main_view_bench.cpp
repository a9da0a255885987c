// The main view's header work on the example song, one core. Goals: the whole
// 33 ms timer tick while the song plays (host poll, the Song tab's sync, the
// transport signature) under 1 ms; a full refreshState after a command under
// 5 ms; building the history popup with 200 undo steps under 2 ms.
#include "player/Engine.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "ui/main/MainView.h"
#include "ui/shell/Look.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

struct ExampleView
{
    juce::ScopedJuceInitialiser_GUI gui;
    rv::ui::Look look;
    RhyvoProcessor processor;
    rv::ui::MainView view{RhyvoEditor::pluginParts(processor), look};

    ExampleView()
    {
        rv::seedRandomSeeds(7);
        processor.engine.followHost = false;
        view.setBounds(0, 0, 1500, 900);
    }
};

void timerTickWhilePlaying(benchmark::State& state)
{
    ExampleView example;
    auto& session = *example.processor.session;
    auto& engine = example.processor.engine;
    session.play("song");
    engine.playState = 1;
    double playhead = 0.0;
    for (auto _ : state)
    {
        // The playhead moves by a tick's worth at 120 BPM.
        playhead += 31.7;
        if (playhead >= session.rendered->lengthTicks)
            playhead = 0.0;
        engine.playhead = playhead;
        example.view.timerCallback();
    }
    benchmark::DoNotOptimize(example.view.transportSignature);
}

void refreshAfterCommand(benchmark::State& state)
{
    ExampleView example;
    auto& session = *example.processor.session;
    // The refresh the session asks for after a command, without the command.
    for (auto _ : state)
        session.onChange();
    benchmark::DoNotOptimize(example.view.styleBox.getText());
}

void historyPopupOf200Steps(benchmark::State& state)
{
    ExampleView example;
    auto& session = *example.processor.session;
    for (int i = 0; i < 200; ++i)
        session.pushUndo("Step " + juce::String(i), false);
    for (auto _ : state)
    {
        auto menu = example.view.historyPopup();
        benchmark::DoNotOptimize(menu.getNumItems());
    }
}

} // namespace

BENCHMARK(timerTickWhilePlaying)->Unit(benchmark::kMicrosecond);
BENCHMARK(refreshAfterCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(historyPopupOf200Steps)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
