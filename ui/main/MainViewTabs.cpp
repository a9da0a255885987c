// The Song and Structure tabs, owned by the main view and shown by its
// tabbed component, which never deletes them.
#include "ui/main/MainView.h"

#include "ui/shell/Translation.h"
#include "ui/main/MainViewTabs.h"

namespace rv::ui {

void MainView::buildTabs()
{
    structureTab = std::make_unique<StructureTab>(*session);
    tabs.setTabBarDepth(36);
    tabs.setOutline(0);
    tabs.addTab(tr("Structure"), juce::Colours::transparentBlack, structureTab.get(), false);
    tabs.getTabbedButtonBar().getTabButton(tabs.getNumTabs() - 1)->setTooltip(
        tr("The sections as a table: add, duplicate, move, rename; length, energy, fill, crash, tempo"));
    addAndMakeVisible(tabs);
}

void MainView::refreshTabs()
{
    structureTab->refresh();
}

void MainView::syncTabs()
{
}

void MainView::dropTabs()
{
    tabs.clearTabs();
    structureTab.reset();
    songTab.reset();
}

} // namespace rv::ui
