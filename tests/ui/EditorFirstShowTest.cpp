// The editor builds its views the first time it shows on the screen, not
// before. Faults guarded: a host that builds an editor only to learn whether
// there is one (JUCE's hosting does, and drops it at once) paying for every
// view and their first render; an editor put on the screen hidden and shown
// afterwards (the VST3 window does so) that never builds its views, or shows a
// frame without them; the window's size before the views exist differing from
// the size they get; a Structure tab never looked at holding a row of fields
// for every section of a long song, built when the editor opens and freed
// when it closes.
#include "support/EditorFixture.h"
#include "support/PaintedScreen.h"

#include "ui/views/SongTab.h"
#include "ui/views/StructureTab.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class EditorFirstShowTest : public rv::test::EditorTest
{
protected:
    // An editor as a host gets it, before anything shows it.
    std::unique_ptr<RhyvoEditor> created()
    {
        return std::unique_ptr<RhyvoEditor>(static_cast<RhyvoEditor*>(processor.createEditor()));
    }
};

TEST_F(EditorFirstShowTest, AnEditorNeverShownBuildsNoViews)
{
    settings().setValue("zoom", 1.25);
    settings().setValue("view_width", 1600);
    settings().setValue("view_height", 1000);
    auto probe = created();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mainView, nullptr);
    for (auto* child : probe->getChildren())
        EXPECT_EQ(dynamic_cast<rv::ui::MainView*>(child), nullptr);
    EXPECT_FALSE(probe->tooltips.isWaiting());
    EXPECT_FALSE(static_cast<bool>(processor.session->onChange)) << "nothing follows the session";
    // The host sizes its window by the editor before showing it.
    EXPECT_EQ(probe->getWidth(), 2000);
    EXPECT_EQ(probe->getHeight(), 1250);
    probe.reset();
    EXPECT_EQ(settings().getIntValue("view_width"), 1600) << "a dropped editor leaves the size alone";
    EXPECT_EQ(settings().getIntValue("view_height"), 1000);
}

// Shown at once, the editor has every view in place for its first frame, and
// that frame is the one an editor whose views were built directly paints.
TEST_F(EditorFirstShowTest, TheFirstShowBuildsEveryViewBeforeTheFirstFrame)
{
    juce::Image built;
    {
        auto& direct = open();
        rv::test::PaintedScreen screen(direct);
        built = screen.shown().createCopy();
    }
    editor.reset();

    auto shown = created();
    rv::test::PaintedScreen screen(*shown);
    ASSERT_NE(shown->mainView, nullptr);
    auto& view = *shown->mainView;
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.getBounds(), juce::Rectangle<int>(0, 0, RhyvoEditor::defaultWidth, RhyvoEditor::defaultHeight));
    EXPECT_TRUE(view.songTab->isShowing());
    EXPECT_FALSE(view.songTab->strip.getBounds().isEmpty()) << "the song views laid out";
    const auto difference = rv::test::differentPixels(screen.shown(), built);
    EXPECT_EQ(difference.count, 0) << difference.bounds.toString();
}

// The VST3 window puts the editor on the screen inside a parent that is still
// hidden, and shows the parent afterwards; other windows take the editor while
// they are hidden. The views come when the editor shows, not before.
TEST_F(EditorFirstShowTest, AnEditorShownLaterBuildsItsViewsWhenItShows)
{
    juce::Component wrapper;
    wrapper.setSize(RhyvoEditor::defaultWidth, RhyvoEditor::defaultHeight);
    rv::test::PaintedScreen screen(wrapper);
    wrapper.setVisible(false);
    auto later = created();
    wrapper.addAndMakeVisible(*later);
    EXPECT_EQ(later->mainView, nullptr) << "on the screen, but hidden";

    wrapper.setVisible(true);
    ASSERT_NE(later->mainView, nullptr);
    EXPECT_TRUE(later->mainView->isShowing());
    const auto* built = later->mainView.get();

    wrapper.setVisible(false);
    wrapper.setVisible(true);
    EXPECT_EQ(later->mainView.get(), built) << "built once";
    wrapper.removeChildComponent(later.get());
}

// The Structure tab makes its rows the first time it shows: an editor used in
// the Song tab alone never builds them; once the tab shows, the rows in sight
// are there, and the table follows the song from then on.
TEST_F(EditorFirstShowTest, TheStructureTabBuildsItsRowsWhenItFirstShows)
{
    auto& session = *processor.session;
    auto sections = session.song.sections;
    ASSERT_FALSE(sections.empty());
    while (sections.size() < 40)
        sections.push_back(sections[sections.size() % 4]);
    session.song.sections = sections;
    session.publishSong();

    auto shown = created();
    rv::test::PaintedScreen screen(*shown);
    ASSERT_NE(shown->mainView, nullptr);
    auto& view = *shown->mainView;
    view.timerCallback();
    screen.paintPending();
    ASSERT_TRUE(view.songTab->isShowing());
    EXPECT_TRUE(view.structureTab->rows.empty()) << "the tab never shown has no rows";

    view.tabs.setCurrentTabIndex(1);
    auto& tab = *view.structureTab;
    ASSERT_TRUE(tab.isShowing());
    ASSERT_EQ(tab.sectionCount(), static_cast<int>(sections.size()));
    ASSERT_FALSE(tab.rows.empty());
    EXPECT_LT(tab.rows.size(), sections.size()) << "only the rows in sight are built";
    EXPECT_EQ(tab.showRow(39).name.getText(), juce::String(sections.back().name));

    view.tabs.setCurrentTabIndex(0);
    session.deleteSection(0);
    view.tabs.setCurrentTabIndex(1);
    EXPECT_EQ(tab.sectionCount(), static_cast<int>(sections.size()) - 1) << "shown again, the rows follow the song";
    EXPECT_EQ(tab.rowsContainer.getHeight(), 36 * tab.sectionCount());
    EXPECT_EQ(tab.showRow(38).name.getText(), juce::String(sections.back().name));
}

} // namespace
