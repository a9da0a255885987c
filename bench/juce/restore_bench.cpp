// A host restores the plug-in's state when it opens a project, usually in a
// process that has not restored anything yet. Each row restores a state the
// session's own commands made (built at start, through a real processor):
//  - cold: in a fresh process (this program run again as a child), whose CPU
//    time (getrusage) and peak memory (ru_maxrss) are those of the restore;
//  - warm: the same restore again and again in this process;
//  - beside both, RapidJSON's DOM parse of the same bytes, cold and warm.
// The goals: the 1,000-section song restores cold in at most 0.5 s of CPU,
// the 49-take all-frozen song in at most 1.5 s, each with a peak within 8
// times the state's size; any state's peak within 20 times.
//
// Cold rows report "cpu_s" (the restore's CPU), "peak_MB" (what the restore
// added to the process's memory at its peak), "peak_per_state" (that over the
// state's size) and, for the breakdown, the CPU of each stage: the parse, the
// documents (the project and every take read), the render of the restored
// song and its clip, and the rest of the restore.
//
// The typical documents (the example song's and a worked project file) are
// also parsed here beside RapidJSON.
#include "generator/RenderProject.h"
#include "model/Clip.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "model/SongDocument.h"
#include "plugin/Processor.h"
#include "../JsonTexts.h"
#include "support/IsolatedHome.h"
#include "support/LongSong.h"
#include "support/ProcessorState.h"
#include "support/WorkedState.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <rapidjson/document.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Measures of this process

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

// ---------------------------------------------------------------------------
// The states, made through the session's commands

juce::File tempFile(const std::string& name)
{
    return juce::File(juce::String((rv::test::isolatedRoot() / name).string()));
}

void require(bool ok, const std::string& what)
{
    if (!ok)
    {
        std::cerr << "restore_bench: " << what << "\n";
        std::exit(2);
    }
}

// Opens a structure of these sections at 16 steps per quarter, as File > Open
// of a structure file does.
void loadStructure(rv::Session& session, std::vector<rv::Section> sections, const std::string& name)
{
    rv::Song song;
    song.title = name;
    song.sections = std::move(sections);
    song.stepsPerQuarter = 16;
    const juce::File file = tempFile(name + ".structure.json");
    require(file.replaceWithText(juce::String::fromUTF8(rv::writeStructure(song).dump(1).c_str())),
            "cannot write " + name);
    const juce::String error = session.loadStructure(file);
    require(error.isEmpty(), "structure " + name + " refused: " + error.toStdString());
}

// 1,000 sections of 4 bars: the roles take turns, each with its own seeds,
// phrase fills and an end fill.
std::vector<rv::Section> thousandSections()
{
    std::vector<rv::Section> sections;
    for (const rv::Section& model : songviews::longRealSongSections())
        sections.push_back(model);
    std::vector<rv::Section> thousand;
    for (int i = 0; i < 1000; ++i)
    {
        rv::Section section = sections[static_cast<std::size_t>(i) % sections.size()];
        section.name += " / " + std::to_string(i / static_cast<int>(sections.size()) + 1);
        section.bars = 4;
        section.variationSeed = 20000 + i;
        section.fillSeed = 30000 + i;
        thousand.push_back(section);
    }
    return thousand;
}

std::string thousandSectionState()
{
    auto processor = std::make_unique<RhyvoProcessor>();
    loadStructure(*processor->session, thousandSections(), "thousand");
    require(processor->session->song.sections.size() == 1000, "the 1,000 sections did not load");
    return rv::test::stateOf(*processor);
}

// The long real song (300 sections, 2,000 bars at 16 steps per quarter) with
// every section frozen, then 49 takes kept, each at another song seed.
std::string frozenTakesState()
{
    auto processor = std::make_unique<RhyvoProcessor>();
    rv::Session& session = *processor->session;
    loadStructure(session, songviews::longRealSongSections(), "frozen");
    for (int i = 0; i < static_cast<int>(session.song.sections.size()); ++i)
    {
        session.selectSection(i);
        session.freezeSection();
        require(session.song.sections[static_cast<std::size_t>(i)].frozen.has_value(), "section not frozen");
    }
    for (int take = 0; take < 49; ++take)
    {
        session.setSongSeed(900 + take);
        session.keepTake(false);
    }
    require(session.takes.size() == 49, "the 49 takes were not kept");
    return rv::test::stateOf(*processor);
}

std::string exampleSongState()
{
    auto processor = std::make_unique<RhyvoProcessor>();
    return rv::test::stateOf(*processor);
}

std::string workedState()
{
    auto processor = std::make_unique<RhyvoProcessor>();
    rv::test::buildWorkedState(*processor->session);
    return rv::test::stateOf(*processor);
}

struct Fixture
{
    std::string name;
    std::string path;
    std::size_t bytes = 0;
    bool isState = true; // else a JSON text that is only parsed
};

std::vector<Fixture>& fixtures()
{
    static std::vector<Fixture> all;
    return all;
}

// FNV-1a, so that two builds can show they restored the same bytes.
std::string hashOf(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// The states are made anew in every run, in this process's own folder. With
// RESTORE_BENCH_STATES naming a folder, they are kept there and read from
// there by later runs, so that two builds restore the very same bytes.
void makeFixtures()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<std::pair<std::string, std::string (*)()>> makers{{"example_song", exampleSongState},
                                                                        {"worked", workedState},
                                                                        {"1000_sections", thousandSectionState},
                                                                        {"49_frozen_takes", frozenTakesState}};
    // Beside the states, the two large texts of the parse benchmark
    // (json_bench), parsed here in fresh processes.
    const std::vector<std::pair<std::string, std::string (*)()>> texts{{"numbers_16MiB", rv::bench::smallNumbersText},
                                                                       {"objects_16MiB", rv::bench::smallObjectsText}};
    const char* kept = std::getenv("RESTORE_BENCH_STATES");
    const std::filesystem::path folder = kept != nullptr ? std::filesystem::path(kept) : rv::test::isolatedRoot();
    for (const auto& [name, make] : makers)
    {
        const double start = cpuSeconds();
        const std::string path = (folder / (name + ".state")).string();
        std::string text = kept != nullptr ? readFile(path) : std::string();
        if (text.empty())
        {
            text = make();
            std::ofstream(path, std::ios::binary) << text;
        }
        fixtures().push_back({name, path, text.size()});
        std::fprintf(stderr, "state %s: %zu bytes (%.2f MiB), hash %s, made in %.1f s of CPU\n", name.c_str(),
                     text.size(), static_cast<double>(text.size()) / (1024.0 * 1024.0), hashOf(text).c_str(),
                     cpuSeconds() - start);
    }
    for (const auto& [name, make] : texts)
    {
        const std::string path = (rv::test::isolatedRoot() / (name + ".json")).string();
        const std::string text = make();
        std::ofstream(path, std::ios::binary) << text;
        fixtures().push_back({name, path, text.size(), false});
    }
}

// ---------------------------------------------------------------------------
// The child: one measure in a fresh process, printed as "key=value" pairs

using Results = std::map<std::string, double>;

void print(const Results& results)
{
    std::printf("result");
    for (const auto& [key, value] : results)
        std::printf(" %s=%.6f", key.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

void parseWithRapidJson(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    require(!document.HasParseError(), "RapidJSON refused the state");
    benchmark::DoNotOptimize(&document);
}

// The documents a restore reads: the project and, per take, its project and
// its generated patterns.
void readDocuments(const rv::Json& state)
{
    const rv::Project project = rv::readProject(state.at("project"), "rhyvo");
    benchmark::DoNotOptimize(&project);
    if (const rv::Json* takes = state.find("takes"))
        for (const rv::Json& take : takes->asArray())
        {
            const rv::Project read = rv::readProject(take.at("project"), "rhyvo");
            benchmark::DoNotOptimize(&read);
            if (const rv::Json* generated = take.find("generated"))
                for (const rv::Json& pattern : generated->asArray())
                    if (pattern.kind() == rv::Json::Kind::Object)
                    {
                        const rv::Pattern motif = rv::readPattern(pattern);
                        benchmark::DoNotOptimize(&motif);
                    }
        }
}

int runChild(const std::string& mode, const std::string& path)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<RhyvoProcessor>();
    const std::string text = readFile(path);
    Results results;
    const double resident = residentMegabytes();
    const double start = cpuSeconds();
    if (mode == "host")
    {
        rv::test::setState(*processor, text);
        results["cpu_s"] = cpuSeconds() - start;
        results["sections"] = static_cast<double>(processor->session->song.sections.size());
        results["takes"] = static_cast<double>(processor->session->takes.size());
    }
    else if (mode == "restore")
    {
        // What the host call does past its size check: the parse, then the restore.
        const rv::Json document = rv::parseJson(text);
        processor->session->restoreState(document);
        results["cpu_s"] = cpuSeconds() - start;
        results["sections"] = static_cast<double>(processor->session->song.sections.size());
        results["takes"] = static_cast<double>(processor->session->takes.size());
    }
    else if (mode == "parse")
    {
        const rv::Json document = rv::parseJson(text);
        results["cpu_s"] = cpuSeconds() - start;
    }
    else if (mode == "rapidjson")
    {
        parseWithRapidJson(text);
        results["cpu_s"] = cpuSeconds() - start;
    }
    else if (mode == "breakdown")
    {
        const rv::Json document = rv::parseJson(text);
        const double parsed = cpuSeconds();
        readDocuments(document);
        const double read = cpuSeconds();
        rv::Session& session = *processor->session;
        session.restoreState(document);
        const double restored = cpuSeconds();
        // The render of what was restored, as the restore's publish does it.
        const rv::Project project = session.makeProject();
        const rv::RenderedSong song = rv::renderProject(project, session.currentStyle());
        const rv::Clip clip = rv::buildSongClip(song, session.noteMap, 0, song.lengthTicks, false, !session.fixedDraw,
                                                session.fixedDraw);
        benchmark::DoNotOptimize(&clip);
        const double rendered = cpuSeconds();
        results["parse_s"] = parsed - start;
        results["documents_s"] = read - parsed;
        results["restore_s"] = restored - read;
        results["render_s"] = rendered - restored;
        results["cpu_s"] = parsed - start + restored - read;
    }
    else
    {
        require(false, "unknown child mode " + mode);
    }
    results["peak_MB"] = peakMegabytes() - resident;
    results["process_peak_MB"] = peakMegabytes();
    print(results);
    return 0;
}

// The children are started by a launcher forked at the very start, while this
// process is still small: a process's ru_maxrss keeps the peak of the process
// that ran exec, so a child started from here, once the states are built,
// would report this process's peak as its own.
struct Launcher
{
    int requests = -1; // "mode path" lines to the launcher
    int replies = -1;  // the child's output, then "done <status>"
};

Launcher& launcher()
{
    static Launcher theLauncher;
    return theLauncher;
}

[[noreturn]] void runLauncher(int requests, int replies)
{
    FILE* in = fdopen(requests, "r");
    char line[8192];
    while (std::fgets(line, sizeof line, in) != nullptr)
    {
        std::istringstream words(line);
        std::string mode, path;
        words >> mode >> path;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, replies, STDOUT_FILENO);
        std::string self = "/proc/self/exe";
        std::string flag = "--child";
        std::vector<char*> argv{self.data(), flag.data(), mode.data(), path.data(), nullptr};
        pid_t child = 0;
        int status = -1;
        if (posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environ) == 0)
            waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        const std::string done = "done " + std::to_string(status) + "\n";
        if (write(replies, done.data(), done.size()) < 0)
            break;
    }
    std::_Exit(0);
}

void startLauncher()
{
    int requests[2], replies[2];
    require(pipe(requests) == 0 && pipe(replies) == 0, "no pipe");
    const pid_t pid = fork();
    require(pid >= 0, "cannot fork the launcher");
    if (pid == 0)
    {
        close(requests[1]);
        close(replies[0]);
        runLauncher(requests[0], replies[1]);
    }
    close(requests[0]);
    close(replies[1]);
    launcher() = {requests[1], replies[0]};
}

// Runs this program as a child for one measure and reads its results.
Results runInChild(const std::string& mode, const std::string& path)
{
    const std::string request = mode + " " + path + "\n";
    require(write(launcher().requests, request.data(), request.size()) == static_cast<ssize_t>(request.size()),
            "the launcher is gone");
    std::string output;
    char buffer[4096];
    while (output.find("done ") == std::string::npos || output.back() != '\n')
    {
        const ssize_t n = read(launcher().replies, buffer, sizeof buffer);
        require(n > 0, "the launcher is gone");
        output.append(buffer, static_cast<std::size_t>(n));
    }
    const int status = std::stoi(output.substr(output.find("done ") + 5));
    require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the child " + mode + " failed");

    Results results;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("result ", 0) != 0)
            continue;
        std::istringstream pairs(line.substr(7));
        for (std::string pair; pairs >> pair;)
        {
            const auto equals = pair.find('=');
            results[pair.substr(0, equals)] = std::stod(pair.substr(equals + 1));
        }
    }
    require(results.count("cpu_s") != 0, "the child " + mode + " printed no result");
    return results;
}

// ---------------------------------------------------------------------------
// The rows

const Fixture& fixtureAt(const benchmark::State& state)
{
    return fixtures().at(static_cast<std::size_t>(state.range(0)));
}

// Cold: each iteration a fresh process; its CPU is the iteration's time.
void coldRow(benchmark::State& state, const std::string& mode)
{
    const Fixture& fixture = fixtureAt(state);
    std::map<std::string, double> sums;
    for (auto _ : state)
    {
        const Results results = runInChild(mode, fixture.path);
        state.SetIterationTime(results.at("cpu_s"));
        for (const auto& [key, value] : results)
            sums[key] += value;
    }
    const double stateMegabytes = static_cast<double>(fixture.bytes) / (1024.0 * 1024.0);
    for (const auto& [key, sum] : sums)
        if (key != "cpu_s")
            state.counters[key] = sum / static_cast<double>(state.iterations());
    state.counters["state_MB"] = stateMegabytes;
    if (sums.count("peak_MB") != 0)
        state.counters["peak_per_state"] = sums["peak_MB"] / static_cast<double>(state.iterations()) / stateMegabytes;
    state.SetLabel(fixture.name);
}

void coldHost(benchmark::State& state)
{
    coldRow(state, "host");
}
void coldRestore(benchmark::State& state)
{
    coldRow(state, "restore");
}
void coldParse(benchmark::State& state)
{
    coldRow(state, "parse");
}
void coldRapidJson(benchmark::State& state)
{
    coldRow(state, "rapidjson");
}

// The stages of a cold restore; the row's time is the whole restore (parse
// and restoreState), its counters each stage.
void coldBreakdown(benchmark::State& state)
{
    coldRow(state, "breakdown");
    const auto counter = [&state](const char* key) { return static_cast<double>(state.counters[key]); };
    state.counters["rest_s"] = counter("restore_s") - counter("documents_s") - counter("render_s");
}

// Warm: the same restore again in this process, whose session holds the state already.
void warmRestore(benchmark::State& state)
{
    const Fixture& fixture = fixtureAt(state);
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<RhyvoProcessor>();
    const std::string text = readFile(fixture.path);
    const rv::Json first = rv::parseJson(text);
    processor->session->restoreState(first);
    for (auto _ : state)
    {
        const rv::Json document = rv::parseJson(text);
        processor->session->restoreState(document);
    }
    state.counters["state_MB"] = static_cast<double>(fixture.bytes) / (1024.0 * 1024.0);
    state.SetLabel(fixture.name);
}

void warmParse(benchmark::State& state)
{
    const Fixture& fixture = fixtureAt(state);
    const std::string text = readFile(fixture.path);
    for (auto _ : state)
    {
        rv::Json document = rv::parseJson(text);
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(fixture.name);
}

void warmRapidJson(benchmark::State& state)
{
    const Fixture& fixture = fixtureAt(state);
    const std::string text = readFile(fixture.path);
    for (auto _ : state)
        parseWithRapidJson(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(fixture.name);
}

// The project file (indent 1) of the example song's session and of a worked one.
std::string projectFile(bool worked)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<RhyvoProcessor>();
    if (worked)
        rv::test::buildWorkedState(*processor->session);
    return rv::writeProject(processor->session->makeProject()).dump(1);
}

const std::string& typicalProject(const benchmark::State& state)
{
    static const std::string example = projectFile(false);
    static const std::string worked = projectFile(true);
    return state.range(0) == 0 ? example : worked;
}

void parseProject(benchmark::State& state)
{
    const std::string& text = typicalProject(state);
    for (auto _ : state)
    {
        rv::Json document = rv::parseJson(text);
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(state.range(0) == 0 ? "example song project" : "worked project");
}

void parseProjectRapidJson(benchmark::State& state)
{
    const std::string& text = typicalProject(state);
    for (auto _ : state)
        parseWithRapidJson(text);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(state.range(0) == 0 ? "example song project" : "worked project");
}

void registerRows()
{
    // States are restored and parsed; the texts only parsed.
    const auto rows = [](benchmark::internal::Benchmark* row, bool statesOnly) {
        for (std::size_t i = 0; i < fixtures().size(); ++i)
            if (fixtures()[i].isState || !statesOnly)
                row->Arg(static_cast<std::int64_t>(i));
        row->Unit(benchmark::kMillisecond);
    };
    rows(benchmark::RegisterBenchmark("cold/host", coldHost)->UseManualTime()->Iterations(3), true);
    rows(benchmark::RegisterBenchmark("cold/restore", coldRestore)->UseManualTime()->Iterations(3), true);
    rows(benchmark::RegisterBenchmark("cold/breakdown", coldBreakdown)->UseManualTime()->Iterations(3), true);
    rows(benchmark::RegisterBenchmark("cold/parse", coldParse)->UseManualTime()->Iterations(3), false);
    rows(benchmark::RegisterBenchmark("cold/rapidjson_parse", coldRapidJson)->UseManualTime()->Iterations(3), false);
    rows(benchmark::RegisterBenchmark("warm/restore", warmRestore)->MeasureProcessCPUTime(), true);
    rows(benchmark::RegisterBenchmark("warm/parse", warmParse), false);
    rows(benchmark::RegisterBenchmark("warm/rapidjson_parse", warmRapidJson), false);
    benchmark::RegisterBenchmark("project/parse", parseProject)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("project/rapidjson_parse", parseProjectRapidJson)
        ->DenseRange(0, 1)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], argv[3]);
    startLauncher();
    makeFixtures();
    registerRows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
