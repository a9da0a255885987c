// Choosing a language in the View menu: the whole document read into the
// table, then the editor's main view built again in it and shown once. Goal
// (Release, one core): under 150 ms for each built-in language.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "text/Translation.h"
#include "ui/main/MainView.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace {

void chooseLanguage(benchmark::State& state, const std::string& code)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    rv::Library library;
    rv::addBuiltinDocuments(library);
    RhyvoProcessor processor;
    std::unique_ptr<RhyvoEditor> editor(static_cast<RhyvoEditor*>(processor.createEditor()));
    for (auto _ : state)
    {
        rv::setLanguage(library, code);
        editor->rebuild();
        benchmark::DoNotOptimize(editor->mainView.get());
    }
    // The rebuilt view speaks the language: its tabs are no longer both in English.
    const auto tabs = editor->mainView->tabs.getTabNames();
    if (rv::currentLanguage() != code || tabs == juce::StringArray{"Song", "Structure"})
        state.SkipWithError("the language did not load");
    editor.reset();
    rv::setLanguage(library, "en");
}

} // namespace

BENCHMARK_CAPTURE(chooseLanguage, de, std::string("de"))->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_CAPTURE(chooseLanguage, fr, std::string("fr"))->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_CAPTURE(chooseLanguage, es, std::string("es"))->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);
BENCHMARK_MAIN();
