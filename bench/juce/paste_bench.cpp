// A paste of 100,000 characters into a name field, one core: the field's cut,
// the insertion and the field's first paint after it. 0: a text field of the
// structure table (it takes 1,000 characters), 1: the file dialog's name field
// (a whole path, 4,096 characters). Goal: within one frame, under 16 ms. A
// paste reads the display's clipboard first and then inserts its text as
// here; the read itself is the X server's and the other program's.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "ui/main/FileDialog.h"
#include "ui/shell/Look.h"
#include "ui/shell/Theme.h"
#include "ui/views/EditFields.h"

#include <benchmark/benchmark.h>

namespace {

void pasteIntoANameField(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    rv::Library library;
    rv::addBuiltinDocuments(library);
    rv::ui::setCurrentTheme(rv::ui::loadTheme(library, "console"));
    rv::ui::Look look;
    juce::LookAndFeel::setDefaultLookAndFeel(&look);
    {
        rv::ui::TextField textField;
        // The editor of an edit, where the paste lands.
        textField.startEditing();
        rv::ui::FileDialog dialog({"Save project", "*.rhyvo.json", true,
                                   juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Night drive")},
                                  [](const juce::File&) {});
        juce::TextEditor& field = state.range(0) == 0 ? *textField.editor() : dialog.nameField();
        field.setBounds(0, 0, 400, 28);
        juce::String pasted;
        for (int i = 0; i < 100000; ++i)
            pasted << static_cast<juce::juce_wchar>('a' + i % 26);
        juce::Image image(juce::Image::ARGB, 400, 28, true);
        for (auto _ : state)
        {
            field.selectAll();
            field.insertTextAtCaret(pasted);
            juce::Graphics g(image);
            field.paintEntireComponent(g, false);
        }
        state.counters["characters"] = field.getTotalNumChars();
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace

BENCHMARK(pasteIntoANameField)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
