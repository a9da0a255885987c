#include "ui/main/MainView.h"

namespace rv::ui {

void MainView::chooseFile(const juce::String&, const juce::String&, bool, const juce::File&,
                          std::function<void(const juce::File&)>)
{
}

void MainView::openProject()
{
}

void MainView::saveProject(const juce::String&)
{
}

void MainView::loadMotif()
{
}

void MainView::saveMotif(const juce::String&)
{
}

void MainView::importMotifMidi()
{
}

void MainView::loadStructure()
{
}

void MainView::saveStructure(const juce::String&)
{
}

void MainView::saveMidiAs()
{
}

void MainView::freezeWithMidiFile(int)
{
}

} // namespace rv::ui
