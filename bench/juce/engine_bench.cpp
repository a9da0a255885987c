// rv::Engine::process for one block of 512 samples at 48 kHz while playing:
// the audio thread's whole share of the work. Goal: under 5 microseconds on
// average, a small part of the 10.7 ms such a block lasts.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "player/Engine.h"
#include "session/Session.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>

namespace {

constexpr int blockSize = 512;
constexpr double rate = 48000.0;

// The example song, as the session publishes it at start-up.
struct ExampleSong
{
    ExampleSong()
    {
        rv::addBuiltinDocuments(library);
        engine.prepare(rate);
        session = std::make_unique<rv::Session>(library, engine);
        midi.ensureSize(64 * 1024);
    }

    rv::Library library;
    rv::Engine engine;
    std::unique_ptr<rv::Session> session;
    juce::MidiBuffer midi;
};

// The own transport playing the whole example song, looped.
void ownTransport(benchmark::State& state)
{
    ExampleSong song;
    song.session->setLoop(true);
    song.session->play("song");
    for (auto _ : state)
    {
        song.midi.clear();
        song.engine.process(song.midi, blockSize, std::nullopt);
        benchmark::DoNotOptimize(song.midi);
    }
    state.counters["notes"] = static_cast<double>(song.engine.noteCount.load());
    if (song.engine.playState.load() != 1)
        state.SkipWithError("the own transport did not play");
}

// Following a host that rolls through the example song and loops back to its
// start at the end.
void followingHost(benchmark::State& state)
{
    ExampleSong song;
    const double songQuarters = song.session->rendered ? song.session->rendered->lengthTicks / 480.0 : 64.0;
    double ppq = 0.0;
    for (auto _ : state)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setIsPlaying(true);
        position.setBpm(120.0);
        position.setPpqPosition(ppq);
        ppq += blockSize * 120.0 / (60.0 * rate);
        if (ppq >= songQuarters)
            ppq = 0.0;
        song.midi.clear();
        song.engine.process(song.midi, blockSize, position);
        benchmark::DoNotOptimize(song.midi);
    }
    state.counters["notes"] = static_cast<double>(song.engine.noteCount.load());
    if (song.engine.playState.load() != 2)
        state.SkipWithError("the engine did not follow the host");
}

} // namespace

BENCHMARK(ownTransport)->Unit(benchmark::kMicrosecond);
BENCHMARK(followingHost)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
