// A host restores the plug-in's state on its message thread while the whole
// host waits, and a project file opens on the editor's. Each oversized change
// of the worked state (support/OversizedProjects.h) must be read, rendered or
// refused within a second; a long but real song must open and render as fast
// as before the size limits.
//
// Each row also reports the process's peak memory before the first restore
// ("setup_MB") and after the last ("peak_MB"): run one row per process for a
// row's own figures, e.g. --benchmark_filter='restore/3/'.
#include "model/ProjectDocument.h"
#include "plugin/Processor.h"
#include "support/LongSong.h"
#include "support/OversizedProjects.h"
#include "support/ProcessorState.h"
#include "support/WorkedState.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <sys/resource.h>

#include <memory>
#include <string>

namespace {

using rv::test::setState;
using rv::test::stateOf;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The worked state with the project changed by f.
template <typename Change>
std::string changedState(const std::string& worked, Change&& f)
{
    rv::Json state = rv::parseJson(worked);
    f(state.at("project"));
    return state.dump(-1);
}

// The worked state with the long real song in place of its own.
std::string longRealSongState(const std::string& worked)
{
    return changedState(worked, [](rv::Json& project) {
        rv::Project read = rv::readProject(project, "long");
        read.song.sections = songviews::longRealSongSections();
        read.song.stepsPerQuarter = 16;
        project = rv::writeProject(read);
    });
}

// setStateInformation of a worked session with one change; between runs the
// session goes back to the worked state.
void restore(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<RhyvoProcessor>();
    rv::test::buildWorkedState(*processor->session);
    const std::string worked = stateOf(*processor);
    const auto changes = rv::test::oversizedChanges();
    const std::size_t row = static_cast<std::size_t>(state.range(0));
    std::string text;
    if (row < changes.size())
    {
        text = changedState(worked, changes[row].apply);
        state.SetLabel(changes[row].name);
    }
    else if (row == changes.size())
    {
        text = changedState(worked,
                            [](rv::Json& project) { rv::test::oversized::repeatMotifs(project, 100000, false); });
        state.SetLabel("100000 whole motifs");
    }
    else if (row == changes.size() + 2)
    {
        text = changedState(worked, [](rv::Json& project) { rv::test::oversized::setStepsPerQuarter(project, 48); });
        state.SetLabel("at the limit: steps_per_quarter 48");
    }
    else if (row == changes.size() + 3)
    {
        text = changedState(worked, [](rv::Json& project) {
            rv::test::oversized::setStepsPerQuarter(project, 48);
            rv::test::oversized::setSongMeter(project, 64);
        });
        state.SetLabel("at the limit: 64/4 at 48 steps per quarter");
    }
    else if (row == changes.size() + 4)
    {
        text = changedState(worked, [](rv::Json& project) {
            rv::test::oversized::repeatSections(project, 1000);
            rv::test::oversized::setStepsPerQuarter(project, 16);
            for (auto& section : project.at("song").at("sections").asArray())
            {
                section.set("bars", 4);
                section.erase("frozen");
            }
        });
        state.SetLabel("at the limit: 1000 sections of 4 bars at 16 steps per quarter");
    }
    else
    {
        text = longRealSongState(worked);
        state.SetLabel("long real song: 300 sections, 2000 bars, 16 steps per quarter");
    }
    // The peak so far is the worked session and the document built for the
    // row; what the restore adds shows above it.
    state.counters["setup_MB"] = peakMegabytes();
    for (auto _ : state)
    {
        setState(*processor, text);
        state.PauseTiming();
        setState(*processor, worked);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["state_MB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
}

// The session's open command on the long real song as a project file.
void openLongRealSong(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<RhyvoProcessor>();
    rv::Session& session = *processor->session;
    rv::test::buildWorkedState(session);
    const rv::Json project = rv::parseJson(longRealSongState(stateOf(*processor))).at("project");
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("long.rhyvo.json");
    file.replaceWithText(juce::String::fromUTF8(project.dump(1).c_str()));
    for (auto _ : state)
        benchmark::DoNotOptimize(session.openProject(file));
    file.deleteFile();
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

// Rows 0 .. 13 are the oversized changes in their order, 14 a state of 100,000
// whole motifs (121 MB), 15 the long real song, 16 .. 18 songs at the limits.
BENCHMARK(restore)->DenseRange(0, 18)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openLongRealSong)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
