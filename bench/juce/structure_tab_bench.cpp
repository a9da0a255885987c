// The Structure tab refreshes after every session change, and a row's edit
// goes through the session (the section edit, a render, the hand-off to the
// player) and back through the refresh. Goals (Release, one core): refresh
// of a 64-section song under 3 ms; a row commit on the example song, median
// under 16 ms. On a song of as many sections as a document may hold (1,000),
// opening the tab, a refresh and a scroll by a page cost the rows in sight,
// not the song's length: each within a frame (16 ms).
#include "bench/juce/GuiBenchmarkMain.h"
#include "model/BuiltinDocuments.h"
#include "model/DocumentLimits.h"
#include "model/Library.h"
#include "plugin/Processor.h"
#include "tests/support/LargestSongs.h"
#include "tests/support/LongSong.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"
#include "ui/views/StructureTab.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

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
    auto& row = tab.showRow(2);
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

// As many sections as a song may hold, every fifth with a time signature and
// tempo of its own.
struct MostSections
{
    RhyvoProcessor processor;
    rv::Session& session;

    MostSections() : session(*processor.session)
    {
        useConsoleTheme();
        auto sections = rv::test::sectionsOfFourBars(rv::limits::maxSections);
        for (std::size_t i = 0; i < sections.size(); i += 5)
        {
            sections[i].meter = rv::MeterPair{7, 8};
            sections[i].bpm = 96.5;
        }
        session.song.sections = sections;
        session.publishSong();
    }
};

// The tab made, given its size and refreshed, as the main view does when it
// first shows it.
void openAtMostSections(benchmark::State& state)
{
    MostSections song;
    for (auto _ : state)
    {
        auto tab = std::make_unique<rv::ui::StructureTab>(song.session);
        tab->setSize(1300, 820);
        tab->refresh();
        state.PauseTiming();
        state.counters["rows"] = static_cast<double>(tab->rows.size());
        tab.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(openAtMostSections)->Unit(benchmark::kMillisecond)->Iterations(5);

void refreshAtMostSections(benchmark::State& state)
{
    MostSections song;
    rv::ui::StructureTab tab(song.session);
    tab.setSize(1300, 820);
    tab.refresh();
    for (auto _ : state)
        tab.refresh();
}
BENCHMARK(refreshAtMostSections)->Unit(benchmark::kMillisecond);

// The tab painted as it shows: the rows in sight, each with its fields at rest.
void paintAtMostSections(benchmark::State& state)
{
    MostSections song;
    rv::ui::StructureTab tab(song.session);
    tab.setSize(1300, 820);
    tab.refresh();
    juce::Image image(juce::Image::ARGB, tab.getWidth(), tab.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        tab.paintEntireComponent(g, false);
    }
}
BENCHMARK(paintAtMostSections)->Unit(benchmark::kMillisecond);

// Down the table a page at a time, from the top to the bottom and back.
void scrollAPageAtMostSections(benchmark::State& state)
{
    MostSections song;
    rv::ui::StructureTab tab(song.session);
    tab.setSize(1300, 820);
    tab.refresh();
    const int page = tab.viewport.getViewHeight();
    const int end = tab.rowsContainer.getHeight() - page;
    int y = 0;
    int step = page;
    for (auto _ : state)
    {
        if (y + step > end || y + step < 0)
            step = -step;
        y += step;
        tab.viewport.setViewPosition(0, y);
    }
}
BENCHMARK(scrollAPageAtMostSections)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    rv::ui::Look look;
    return rv::bench::runWithGui(argc, argv, &look);
}
