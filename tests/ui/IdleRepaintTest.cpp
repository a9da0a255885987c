// What the main view repaints on its 33 ms tick and after a command, seen
// through a window's peer that paints only the regions asked for: a tick
// with nothing new asks for nothing, and after every kind of change the
// picture on the screen equals the whole view painted anew (a region not
// asked for would leave stale pixels there).
#include "support/MainViewFixture.h"
#include "support/PaintedScreen.h"

#include "player/Engine.h"
#include "ui/views/SongTab.h"
#include "ui/views/StructureTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using rv::test::PaintedScreen;

class IdleRepaintTest : public rv::test::MainViewTest
{
protected:
    // The view on the screen, its first tick run (it takes the keyboard
    // focus) and everything painted.
    PaintedScreen& show()
    {
        makeView();
        screen = std::make_unique<PaintedScreen>(*view);
        view->timerCallback();
        screen->paintPending();
        return *screen;
    }

    // The pixels where the screen differs from the view painted anew.
    int staleAfter(const std::string& what)
    {
        screen->paintPending();
        const auto difference = rv::test::differentPixels(screen->shown(), screen->paintedAnew(), 2);
        const int stale = difference.count;
        if (stale != 0)
        {
            staleArea = difference.bounds.toString().toStdString();
            rv::test::writeReviewPng(screen->shown(), "idle_repaint_" + what + "_screen");
            rv::test::writeReviewPng(screen->paintedAnew(), "idle_repaint_" + what + "_anew");
        }
        return stale;
    }

    void TearDown() override
    {
        processor.engine.playState.store(0);
        screen.reset();
        MainViewTest::TearDown();
    }

    std::unique_ptr<PaintedScreen> screen;
    std::string staleArea; // where the last stale pixels were
};

// Guards the idle cost: in each tab and song view, a tick with nothing new
// asks for no repaint at all, and what the screen shows is still exact.
TEST_F(IdleRepaintTest, ATickWithNothingNewRepaintsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(rv::ui::MainView&)> show;
    };
    const std::vector<Case> cases{
        {"sections", [](rv::ui::MainView& v) { v.songTab->setView("sections", false); }},
        {"notes", [](rv::ui::MainView& v) { v.songTab->setView("notes", false); }},
        {"structure", [](rv::ui::MainView& v) { v.tabs.setCurrentTabIndex(1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        show();
        c.show(*view);
        view->timerCallback();
        screen->paintPending();
        for (int tick = 0; tick < 3; ++tick)
        {
            view->timerCallback();
            EXPECT_EQ(screen->requests(), 0);
            EXPECT_TRUE(screen->pending().isEmpty()) << screen->pending().getBounds().toString();
        }
        EXPECT_EQ(staleAfter(c.name), 0) << staleArea;
    }
}

// Guards the repaints that replaced the full one: after each kind of change,
// and the tick that follows it, no pixel on the screen is stale.
TEST_F(IdleRepaintTest, EveryKindOfChangeLeavesTheScreenExact)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"knob", [this] { view->controlCells[0]->knob->setValue(view->controlCells[0]->knob->value + 7, true); }},
        {"complexity", [this] { view->complexityKnob.setValue(view->complexityKnob.value + 9, true); }},
        {"section_select", [this] { session().selectSection(1); }},
        {"section_edit",
         [this] {
             auto section = session().song.sections[0];
             section.energy = 0.95;
             section.bars += 2;
             session().editSection(0, section);
         }},
        {"motif_edit",
         [this] {
             auto& grid = view->songTab->grid;
             grid.onEdit(grid.content.pattern.withHit("perc", 3, rv::Hit(77)));
         }},
        {"tempo", [this] { session().setTempo(97.0); }},
        {"undo",
         [this] {
             session().setTempo(101.0);
             session().undo(1);
         }},
        {"notes_view", [this] { view->songTab->setView("notes", true); }},
        {"structure_tab_and_back",
         [this] {
             view->tabs.setCurrentTabIndex(1);
             session().editSection(1, [this] {
                 auto s = session().song.sections[1];
                 s.name = "refrain";
                 return s;
             }());
             view->tabs.setCurrentTabIndex(0);
         }},
        {"song_edit_while_structure_shown",
         [this] {
             view->tabs.setCurrentTabIndex(1);
             session().setTempo(133.0);
         }},
        {"playhead",
         [this] {
             session().playTarget = "song";
             processor.engine.playState.store(1);
             processor.engine.playhead.store(session().rendered->lengthTicks / 3);
         }},
        {"playhead_in_notes",
         [this] {
             view->songTab->setView("notes", true);
             session().playTarget = "song";
             processor.engine.playState.store(1);
             processor.engine.playhead.store(1900);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        show();
        c.change();
        EXPECT_EQ(staleAfter(std::string(c.name) + "_command"), 0) << staleArea;
        view->timerCallback();
        EXPECT_EQ(staleAfter(std::string(c.name) + "_tick"), 0) << staleArea;
    }
}

// Guards the playhead's own repaint: while the song plays, a tick moves the
// song view's playhead and the grid's playing step by repainting their old
// and new places, not the views.
TEST_F(IdleRepaintTest, APlayingTickRepaintsOnlyWhereThePlayheadWas)
{
    for (const char* songView : {"sections", "notes"})
    {
        SCOPED_TRACE(songView);
        show();
        auto& tab = *view->songTab;
        tab.setView(songView, false);
        session().playTarget = "song";
        processor.engine.playState.store(1);
        processor.engine.playhead.store(480);
        view->timerCallback();
        screen->paintPending();
        const juce::Component& shownView = tab.view == "notes" ? static_cast<juce::Component&>(tab.rollViewport)
                                                               : tab.stripViewport;
        const auto viewArea = screen->getLocalArea(&shownView, shownView.getLocalBounds());
        const auto gridArea = screen->getLocalArea(&tab.gridViewport, tab.gridViewport.getLocalBounds());
        for (int tick = 600; tick <= 1920; tick += 330)
        {
            processor.engine.playhead.store(tick);
            view->timerCallback();
            // Narrow strips only, each far narrower than the view it is in.
            auto inView = screen->pending();
            inView.clipTo(viewArea);
            EXPECT_FALSE(inView.isEmpty());
            for (const auto& strip : inView)
                EXPECT_LE(strip.getWidth(), viewArea.getWidth() / 8) << strip.toString();
            auto inGrid = screen->pending();
            inGrid.clipTo(gridArea);
            for (const auto& strip : inGrid)
                EXPECT_LE(strip.getWidth(), gridArea.getWidth() / 8) << strip.toString();
            EXPECT_EQ(staleAfter(std::string("playing_") + songView), 0) << staleArea;
        }
        // For review: the screen after the playhead's own repaints.
        rv::test::writeReviewPng(screen->shown(), std::string("idle_repaint_playing_") + songView);
    }
}

// Guards the layout: a command whose widgets keep their measures does not lay
// the view out again (a child moved by hand stays where it is), while a
// changed measured text does.
TEST_F(IdleRepaintTest, ACommandLaysOutOnlyWhenALayoutInputChanged)
{
    show();
    const auto statusBounds = view->statusLabel.getBounds();
    view->statusLabel.setBounds(0, 0, 10, 10);
    view->controlCells[1]->knob->setValue(view->controlCells[1]->knob->value + 3, true);
    EXPECT_EQ(view->statusLabel.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    // The repaint covers what changed, not the whole editor: the logo stays.
    EXPECT_FALSE(screen->pending().intersects(view->logo.getBounds())) << screen->pending().getBounds().toString();

    view->withHostButton.setButtonText("With the host, and a longer text");
    session().setTempo(111.0);
    EXPECT_EQ(view->statusLabel.getBounds(), statusBounds);
}

} // namespace
