// The Song tab on the main view's timer and after every change. Goals (Release,
// one core): a timer tick (syncFromSession) of a 256-bar song while it plays,
// with the visible 1200 × 300 px of the section strip and of the piano roll
// painted, under 3 ms; refresh of the example song under 2 ms; a grid edit
// through the tab (the session's edit, render and hand-off to the player,
// then refresh) under 16 ms.
#include "bench/juce/GuiBenchmarkMain.h"
#include "plugin/Processor.h"
#include "tests/support/LongSong.h"
#include "ui/shell/Theme.h"
#include "ui/views/SongTab.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The plug-in's processor with its session, a settings file of its own and
// the tab at the main view's default size, refreshed on every change.
struct TabBench
{
    RhyvoProcessor processor;
    juce::TemporaryFile settingsFile{".settings"};
    juce::PropertiesFile settings{settingsFile.getFile(), juce::PropertiesFile::Options()};
    std::unique_ptr<rv::ui::SongTab> tab;

    explicit TabBench(bool longSong)
    {
        rv::ui::setCurrentTheme(rv::ui::loadTheme(processor.library, "console"));
        rv::Session& session = *processor.session;
        if (longSong)
        {
            session.song.sections = songviews::longSongSections();
            session.publishSong();
        }
        tab = std::make_unique<rv::ui::SongTab>(session, settings);
        tab->setSize(1216, 704);
        session.onChange = [this] { tab->refresh(); };
        tab->refresh();
    }

    ~TabBench() { processor.session->onChange = nullptr; }
};

// Paints what a viewport shows of its component, 1200 × 300 px.
void paintVisible(juce::Viewport& viewport, juce::Image& image)
{
    juce::Graphics g(image);
    g.setOrigin({-viewport.getViewPositionX(), 0});
    viewport.getViewedComponent()->paintEntireComponent(g, false);
}

void syncTick(benchmark::State& state)
{
    TabBench bench(true);
    rv::Session& session = *bench.processor.session;
    rv::ui::SongTab& tab = *bench.tab;
    session.playTarget = "song";
    bench.processor.engine.playState.store(1);
    const int length = session.rendered->lengthTicks;
    juce::Image stripImage(juce::Image::ARGB, 1200, 300, true);
    juce::Image rollImage(juce::Image::ARGB, 1200, 300, true);
    int tick = length / 2;
    for (auto _ : state)
    {
        tick = (tick + 64) % length;
        bench.processor.engine.playhead.store(tick);
        tab.syncFromSession();
        paintVisible(tab.stripViewport, stripImage);
        paintVisible(tab.rollViewport, rollImage);
    }
    bench.processor.engine.playState.store(0);
}
BENCHMARK(syncTick)->Unit(benchmark::kMillisecond);

void refreshExample(benchmark::State& state)
{
    TabBench bench(false);
    bench.processor.session->selectSection(1);
    for (auto _ : state)
        bench.tab->refresh();
}
BENCHMARK(refreshExample)->Unit(benchmark::kMillisecond);

void gridEdit(benchmark::State& state)
{
    TabBench bench(false);
    rv::ui::SongTab& tab = *bench.tab;
    bool on = false;
    for (auto _ : state)
    {
        on = !on;
        const rv::Pattern edited = tab.grid.content.pattern.withHit("perc", 3,
                                                                    on ? std::optional<rv::Hit>(rv::Hit(90))
                                                                       : std::nullopt);
        tab.grid.onEdit(edited);
    }
}
BENCHMARK(gridEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return rv::bench::runWithGui(argc, argv);
}
