// publishSong of the example song: render, clip and hand-off to the player,
// the work behind every edit. Goal: a median under 3 ms. On songs of 128 to
// 2,048 bars it grows in step with the bars: the time per bar at 2,048 within
// 1.2 times that at 128.
#include "generator/RenderProject.h"
#include "model/BuiltinDocuments.h"
#include "model/Clip.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"
#include "tests/support/LongSong.h"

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
        benchmark::DoNotOptimize(
            rv::buildSongClip(render, session.noteMap, 0, render.lengthTicks, false, !session.fixedDraw, session.fixedDraw));
    countPerBar(state, bars);
}

} // namespace

BENCHMARK(publishExampleSong)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(publishSongOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK(publishRenderOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK(publishClipOfBars)->RangeMultiplier(2)->Range(128, 2048)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
