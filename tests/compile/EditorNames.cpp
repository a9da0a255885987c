// Built, never run: the names and types of the editor window that the
// processor creates and the main view calls back.
#include "NameChecks.h"

#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "ui/main/MainView.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Look.h"

#include <concepts>
#include <memory>

namespace {

using namespace rv::names;

static_assert(std::derived_from<RhyvoEditor, juce::AudioProcessorEditor>);
static_assert(is<std::unique_ptr<rv::ui::AboutPanel>, decltype(RhyvoEditor::about)>);
static_assert(is<rv::ui::Look, decltype(RhyvoEditor::look)>);
static_assert(is<std::unique_ptr<rv::ui::MainView>, decltype(RhyvoEditor::mainView)>);
static_assert(is<float, decltype(RhyvoEditor::zoom)>);

void keepEditor()
{
    keepConstructor<RhyvoEditor, RhyvoProcessor&>();
    keepOwn<void (RhyvoEditor::*)(juce::Graphics&)>(&RhyvoEditor::paint);
    keepOwn<void (RhyvoEditor::*)()>(&RhyvoEditor::resized);
    keepOwn<bool (RhyvoEditor::*)(const juce::KeyPress&)>(&RhyvoEditor::keyPressed);
    keepOwn<void (RhyvoEditor::*)()>(&RhyvoEditor::rebuild);
    keepOwn<void (RhyvoEditor::*)(float)>(&RhyvoEditor::applyZoom);
    keepOwn<void (RhyvoEditor::*)()>(&RhyvoEditor::updateResizeLimits);
    keepOwn<void (RhyvoEditor::*)()>(&RhyvoEditor::toggleFillScreen);
    keepOwn<void (RhyvoEditor::*)()>(&RhyvoEditor::showAbout);
    keepOwn<void (RhyvoEditor::*)()>(&RhyvoEditor::restoreTheme);
    // What the main view is lent of the processor.
    keepOwn<rv::ui::PluginParts (*)(RhyvoProcessor&)>(&RhyvoEditor::pluginParts);
}

} // namespace

int main()
{
    keepEditor();
    return 0;
}
