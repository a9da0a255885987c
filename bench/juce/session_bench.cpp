// publishSong of the example song: render, clip and hand-off to the player,
// the work behind every edit. Goal: a median under 3 ms. On songs of 128 to
// 2,048 bars it grows in step with the bars: the time per bar at 2,048 within
// 1.2 times that at 128. One step of a turned knob on the long real song
// (2,000 bars), the session's part of it: well within two frames (33 ms).
#include "generator/RenderProject.h"
#include "model/BuiltinDocuments.h"
#include "model/Clip.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"
#include "tests/support/LongSong.h"
#include "tests/support/WorkedState.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

// A session over the built-in documents, with its player.
struct Publisher
{
    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<rv::Session> session;

    Publisher()
    {
        rv::addBuiltinDocuments(library);
        engine.prepare(48000.0);
        session = std::make_unique<rv::Session>(library, engine);
    }

    void publish()
    {
        session->publishSong();
        // The processor's timer lets go of the clips nobody plays any more.
        engine.collectGarbage();
    }
};

void publishExampleSong(benchmark::State& state)
{
    Publisher publisher;
    for (auto _ : state)
        publisher.publish();
    benchmark::DoNotOptimize(publisher.session->rendered);
}

// Sections of 16 bars, the argument's bars in all, published once.
void publishBars(Publisher& publisher, int bars)
{
    publisher.session->song.sections = songviews::longSongSections(bars / 16);
    publisher.publish();
}

// Shown per bar as per_bar.
void countPerBar(benchmark::State& state, int bars)
{
    state.counters["per_bar"] = benchmark::Counter(bars, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

void publishSongOfBars(benchmark::State& state)
{
    Publisher publisher;
    const auto bars = static_cast<int>(state.range(0));
    publishBars(publisher, bars);
    for (auto _ : state)
        publisher.publish();
    benchmark::DoNotOptimize(publisher.session->rendered);
    countPerBar(state, bars);
}

// The two parts of publishing the same songs, to tell their growth apart: the
// render alone (the last one let go once the next is made, as the session
// does) and the song clip alone.
void publishRenderOfBars(benchmark::State& state)
{
    Publisher publisher;
    const auto bars = static_cast<int>(state.range(0));
    publishBars(publisher, bars);
    const rv::Project project = publisher.session->makeProject();
    const rv::Style& style = publisher.session->currentStyle();
    std::optional<rv::RenderedSong> last;
    for (auto _ : state)
    {
        rv::RenderedSong render = rv::renderProject(project, style);
        last = std::move(render);
    }
    benchmark::DoNotOptimize(last);
    countPerBar(state, bars);
}

void publishClipOfBars(benchmark::State& state)
{
    Publisher publisher;
    const auto bars = static_cast<int>(state.range(0));
    publishBars(publisher, bars);
    const rv::Session& session = *publisher.session;
    const rv::RenderedSong& render = *session.rendered;
    for (auto _ : state)
        benchmark::DoNotOptimize(rv::buildSongClip(render, session.noteMap, 0, render.lengthTicks, false,
                                                   !session.fixedDraw, session.fixedDraw));
    countPerBar(state, bars);
}

// One step of a turned knob (Density, or Complexity) on the worked session
// with the long real song (300 sections, 2,000 bars) at the argument's steps
// per quarter: the command with its undo step, the render, the clip and the
// hand-off to the player, as a drag makes them one after the other.
void knobStepOnLongRealSong(benchmark::State& state)
{
    Publisher publisher;
    rv::Session& session = *publisher.session;
    rv::test::buildWorkedState(session);
    session.song.sections = songviews::longRealSongSections();
    session.song.stepsPerQuarter = static_cast<int>(state.range(1));
    publisher.publish();
    const bool complexity = state.range(0) != 0;
    int value = 40;
    for (auto _ : state)
    {
        value = value == 40 ? 41 : 40;
        if (complexity)
            session.setComplexity(value);
        else
            session.setControl("density", value);
        publisher.engine.collectGarbage();
    }
    benchmark::DoNotOptimize(session.rendered);
    state.SetLabel(complexity ? "Complexity" : "Density");
}

} // namespace

BENCHMARK(knobStepOnLongRealSong)
    ->ArgNames({"complexity", "steps"})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({0, 16})
    ->Args({1, 16})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(publishExampleSong)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(publishSongOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK(publishRenderOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK(publishClipOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
