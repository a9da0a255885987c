// Closing the editor costs what its views hold: on a song of as many sections
// as a document may hold (1,000), the editor shown on a screen in one of its
// views, then deleted as a host deletes it when its window closes. Release,
// one core. Goal: within a 60 Hz frame (16 ms), since the host's message
// thread waits on every close; the section strip's own teardown far within it.
// The Structure tab builds its 1,000 rows only once it is shown, and then
// frees them on the close.
#include "bench/juce/GuiBenchmarkMain.h"
#include "model/DocumentLimits.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "tests/support/PaintedScreen.h"
#include "ui/main/MainView.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/SongTab.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Verse and chorus taking turns, 2 bars each, every third with a fill: as
// many sections as a song may hold.
std::vector<rv::Section> mostSections()
{
    std::vector<rv::Section> sections;
    for (std::size_t i = 0; i < rv::limits::maxSections; ++i)
    {
        rv::Section section;
        section.name = (i % 2 == 0 ? "verse " : "chorus ") + std::to_string(i / 2 + 1);
        section.bars = 2;
        section.fill = i % 3 == 0 ? "small" : "none";
        sections.push_back(section);
    }
    return sections;
}

struct MostSections
{
    RhyvoProcessor processor;

    MostSections()
    {
        processor.prepareToPlay(48000.0, 512);
        processor.session->song.sections = mostSections();
        processor.session->publishSong();
    }
};

// The editor shown in a view (0 Sections, 1 Notes, 2 the Structure tab) and
// painted, then closed: the screen goes, then the editor.
void closeEditor(benchmark::State& state)
{
    MostSections song;
    const int view = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<RhyvoEditor> editor(static_cast<RhyvoEditor*>(song.processor.createEditor()));
        auto screen = std::make_unique<rv::test::PaintedScreen>(*editor);
        auto& main = *editor->mainView;
        main.songTab->setView(view == 1 ? "notes" : "sections", false);
        main.tabs.setCurrentTabIndex(view == 2 ? 1 : 0);
        main.timerCallback();
        screen->paintPending();
        state.ResumeTiming();
        screen.reset();
        editor.reset();
    }
}
BENCHMARK(closeEditor)->ArgName("view")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The section strip alone, after it drew the song and saw it rendered.
void stripTeardown(benchmark::State& state)
{
    MostSections song;
    rv::ui::SongView model;
    model.rendered = &*song.processor.session->rendered;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto strip = std::make_unique<rv::ui::SectionStrip>();
        strip->setSize(4000, 240);
        strip->rows = 3;
        strip->setSong(model);
        strip->songRendered();
        state.ResumeTiming();
        strip.reset();
    }
}
BENCHMARK(stripTeardown)->Unit(benchmark::kMicrosecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return rv::bench::runWithGui(argc, argv);
}
