// Opening the style box: its popup rereads the library folder and
// "favorites.json", and lists the whole catalogue with each style's tempo
// range. With the built-in styles, 10 favourites and 100 library motifs.
// Goal: median under 50 ms.
#include "bench/juce/GuiBenchmarkMain.h"
#include "generator/StyleCatalogue.h"
#include "plugin/Processor.h"
#include "ui/main/StyleMenu.h"

#include <memory>

namespace {

void buildStylePopup(benchmark::State& state)
{
    auto processor = std::make_unique<RhyvoProcessor>();
    rv::Session& session = *processor->session;
    int favourites = 0;
    for (const rv::StyleCategory& category : rv::styleCatalogue(session.library))
        for (const auto& style : category.styles)
            if (favourites++ < 10)
                session.setFavoriteStyle(style.first, true);
    for (int i = 1; i <= 100; ++i)
        session.saveLibraryMotif("motif " + juce::String(i));

    rv::ui::StyleMenuHooks hooks;
    hooks.wrap = [](std::function<void()> action) { return action; };
    // As the view finds a label: through the catalogue, at every call.
    hooks.styleLabel = [&session](const std::string& key) {
        for (const rv::StyleCategory& category : rv::styleCatalogue(session.library))
            for (const auto& [k, label] : category.styles)
                if (k == key)
                    return juce::String::fromUTF8(label.c_str());
        return juce::String::fromUTF8(key.c_str());
    };
    hooks.saveToLibrary = [] {};
    hooks.confirmRemove = [](const juce::File&, const juce::String&) {};
    hooks.openFolder = [](const juce::File&) {};
    for (auto _ : state)
    {
        juce::PopupMenu menu = rv::ui::styleMenuFor(session, hooks);
        benchmark::DoNotOptimize(menu.getNumItems());
    }
    processor.reset();
}

} // namespace

BENCHMARK(buildStylePopup)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return rv::bench::runWithGui(argc, argv);
}
