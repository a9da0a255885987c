// The views over document texts of a million characters without a space (the
// song's title, every section's name, the style's label, a library motif's
// name, the note map's label and pads), one core. Goal: each view painted at
// the main view's size, each menu measured and drawn item by item, and the
// refresh after a change, each under 50 ms. Such a name used to crash the text
// layout, and half of it took 13 s to show. Ten million characters are
// measured too: a name of 10 MB hung the editor.
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "support/LongTexts.h"
#include "ui/main/MainView.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"
#include "ui/views/SongTab.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace {

struct LongView
{
    juce::ScopedJuceInitialiser_GUI gui;
    rv::ui::Look look;
    RhyvoProcessor processor;
    std::unique_ptr<rv::ui::MainView> view;

    // Texts of `megabytes` million characters; 0 keeps the example song's.
    explicit LongView(int megabytes = 1)
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        rv::ui::setCurrentTheme(rv::ui::loadTheme(processor.library, "console"));
        look.applyThemeColours();
        if (megabytes > 0)
            rv::test::putLongTexts(*processor.session, processor.library,
                                   std::string(static_cast<std::size_t>(megabytes) * 1000000, 'W'));
        else
            processor.session->selectSection(0);
        view = std::make_unique<rv::ui::MainView>(RhyvoEditor::pluginParts(processor), look);
        view->setBounds(0, 0, 1500, 900);
        view->refreshState();
    }

    ~LongView()
    {
        view.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
};

// 0: Song tab with the strip, 1: with the piano roll, 2: Structure tab,
// 3: the note-map window over the view; then the texts' length in millions
// of characters (0: the example song's own, to compare with).
void paintView(benchmark::State& state)
{
    LongView bench(static_cast<int>(state.range(1)));
    auto& view = *bench.view;
    const auto shown = state.range(0);
    view.tabs.setCurrentTabIndex(shown == 2 ? 1 : 0);
    view.songTab->setView(shown == 1 ? "notes" : "sections", false);
    if (shown == 3)
        view.openNoteMap();
    view.refreshState();
    juce::Image image(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        view.paintEntireComponent(g, false);
    }
}

// 0: style menu, 1: section menu, 2: motif menu of a section, 3: note maps.
void buildAndPaintMenu(benchmark::State& state)
{
    LongView bench;
    auto& view = *bench.view;
    const auto which = state.range(0);
    for (auto _ : state)
    {
        const juce::PopupMenu menu = which == 0   ? view.styleMenu()
                                     : which == 1 ? view.sectionPopup()
                                     : which == 2 ? view.songTab->sectionMotifMenu(0)
                                                  : *view.noteMapBox.getRootMenu();
        benchmark::DoNotOptimize(rv::test::paintMenuItems(bench.look, menu));
    }
}

// The texts' length in millions of characters.
void refreshAfterChange(benchmark::State& state)
{
    LongView bench(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bench.view->refreshState();
}

} // namespace

BENCHMARK(paintView)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 10}})->Unit(benchmark::kMillisecond);
BENCHMARK(buildAndPaintMenu)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(refreshAfterChange)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
