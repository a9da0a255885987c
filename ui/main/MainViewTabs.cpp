// The Song and Structure tabs, owned by the main view and shown by its
// tabbed component, which never deletes them.
#include "ui/main/MainView.h"

#include "ui/shell/Translation.h"
#include "ui/main/MainViewTabs.h"

namespace rv::ui {

void MainView::buildTabs()
{
    tabs.setTabBarDepth(36);
    tabs.setOutline(0);
    addAndMakeVisible(tabs);
}

void MainView::refreshTabs()
{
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
