// The Song and Structure tabs, owned by the main view and shown by its
// tabbed component, which never deletes them.
#include "ui/main/MainView.h"

#include "text/Translation.h"
#include "ui/main/MainViewTabs.h"

namespace rv::ui {

void MainView::buildTabs()
{
    songTab = std::make_unique<SongTab>(*session, *plugin.settings);
    structureTab = std::make_unique<StructureTab>(*session);
    tabs.setTabBarDepth(36);
    tabs.setOutline(0);
    tabs.addTab(tr("Song"), juce::Colours::transparentBlack, songTab.get(), false);
    tabs.getTabbedButtonBar()
        .getTabButton(tabs.getNumTabs() - 1)
        ->setTooltip(tr("The song, its sections and the step grid"));
    tabs.addTab(tr("Structure"), juce::Colours::transparentBlack, structureTab.get(), false);
    tabs.getTabbedButtonBar()
        .getTabButton(tabs.getNumTabs() - 1)
        ->setTooltip(tr("The sections as a table: add, duplicate, move, rename; length, energy, fill, crash, tempo"));
    addAndMakeVisible(tabs);
    songTab->addComponentListener(this);
    structureTab->addComponentListener(this);
    // JUCE shows a clicked tab's content with the keyboard focus, which lands
    // on its first field or button: the view takes the keys back, and a text
    // field gets them only when the user clicks it.
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.getTabbedButtonBar().getTabButton(i)->onClick = [this] {
            guarded([this] {
                if (tabs.isParentOf(juce::Component::getCurrentlyFocusedComponent()))
                    grabKeyboardFocus();
            });
        };

    // The popups outlive the click that opened them: each runs only while the view stands.
    juce::Component::SafePointer<MainView> self(this);
    songTab->onBarsMenu = [self](int section, juce::Point<int> position) {
        if (self != nullptr)
            self->guarded([&] { self->barsMenu(section, position); });
    };
    songTab->onFillMenu = [self](int section, juce::Point<int> position) {
        if (self != nullptr)
            self->guarded([&] { self->fillMenu(section, position); });
    };
    songTab->onSectionMenu = [self](std::optional<juce::Point<int>> position) {
        if (self != nullptr)
            self->guarded([&] { self->sectionMenu(position); });
    };
}

void MainView::refreshTabs()
{
    // The tabbed component hides the tab not shown.
    if (songTab->isVisible())
        songTab->refresh();
    songTabStale = !songTab->isVisible();
    if (structureTab->isVisible())
        structureTab->refresh();
    structureTabStale = !structureTab->isVisible();
}

void MainView::syncTabs()
{
    if (songTab->isVisible())
        songTab->syncFromSession();
}

void MainView::componentVisibilityChanged(juce::Component& component)
{
    guarded([this, &component] {
        if (!component.isVisible())
            return;
        if (&component == songTab.get() && songTabStale)
        {
            songTabStale = false;
            songTab->refresh();
        }
        else if (&component == structureTab.get() && structureTabStale)
        {
            structureTabStale = false;
            structureTab->refresh();
        }
    });
}

void MainView::dropTabs()
{
    if (songTab != nullptr)
        songTab->removeComponentListener(this);
    if (structureTab != nullptr)
        structureTab->removeComponentListener(this);
    tabs.clearTabs();
    structureTab.reset();
    songTab.reset();
}

} // namespace rv::ui
