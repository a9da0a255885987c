// The Structure tab refreshes after every session change, and a row's edit
// goes through the session (the section edit, a render, the hand-off to the
// player) and back through the refresh. Goals (Release, one core): refresh
// of a 64-section song under 3 ms; a row commit on the example song, median
// under 16 ms.
#include "bench/juce/GuiBenchmarkMain.h"
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "plugin/Processor.h"
#include "tests/support/LongSong.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"
#include "ui/views/StructureTab.h"

#include <benchmark/benchmark.h>

namespace {

void useConsoleTheme()
{
    rv::Library themes;
    rv::addBuiltinDocuments(themes);
    rv::ui::setCurrentTheme(rv::ui::loadTheme(themes, "console"));
}

void refreshLongSong(benchmark::State& state)
{
    useConsoleTheme();
    RhyvoProcessor processor;
    rv::Session& session = *processor.session;
    std::vector<rv::Section> sections;
    for (int i = 0; i < 4; ++i)
        for (const auto& section : songviews::longSongSections())
            sections.push_back(section);
    session.commitStructure(sections, 3, {});
    rv::ui::StructureTab tab(session);
    tab.setSize(1300, 820);
    for (auto _ : state)
        tab.refresh();
    state.counters["rows"] = static_cast<double>(tab.rows.size());
}
BENCHMARK(refreshLongSong)->Unit(benchmark::kMillisecond);

void rowCommit(benchmark::State& state)
{
    useConsoleTheme();
    RhyvoProcessor processor;
    rv::Session& session = *processor.session;
    rv::ui::StructureTab tab(session);
    tab.setSize(1300, 820);
    tab.refresh();
    session.onChange = [&tab] { tab.refresh(); };
    auto& row = *tab.rows[2];
    int energy = 40;
    for (auto _ : state)
    {
        energy = energy == 40 ? 60 : 40;
        row.energy.setValue(energy);
        row.commit();
    }
    session.onChange = nullptr;
}
BENCHMARK(rowCommit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    rv::ui::Look look;
    return rv::bench::runWithGui(argc, argv, &look);
}
