// The motif letters and the three motif popups, read through the menu's
// items and run through their actions; and the tab's guard: a broken style or
// a popup outliving the tab must never take the host down.
#include "SongTabFixture.h"
#include "StepGridFixture.h"

namespace songtab {
namespace {

using SongTabMenus = SongTabTest;

// Letters: a click on a made letter puts the grid on that motif; on the next
// letter it offers the two ways to make it; a right click offers to remove B
// or C and nothing else.
TEST_F(SongTabMenus, LetterClicks)
{
    session().addMotif(false);
    session().showMotif(0);
    ASSERT_EQ(session().motifCount(), 2);
    ASSERT_EQ(session().currentMotif, 0);

    press(*tab->letters[2]);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].options.getTargetComponent(), tab->letters[2].get());
    auto items = choicesOf(popups[0].menu);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "New motif: a copy of A");
    EXPECT_EQ(items[1].text, "New motif: a new draw from the style");

    session().selectSection(2);
    press(*tab->letters[1]);
    EXPECT_EQ(session().currentMotif, 1);
    EXPECT_TRUE(session().gridOnMotif);
    EXPECT_FALSE(session().gridFillBar.has_value());
    EXPECT_EQ(session().gridSection(), nullptr);
    EXPECT_TRUE(tab->letters[1]->getToggleState());
    EXPECT_FALSE(tab->letters[0]->getToggleState());

    // Right clicks, as the tab hears them as the letters' mouse listener.
    popups.clear();
    const auto rightClick = [&](int i) {
        tab->mouseDown(rv::test::mouseEvent(*tab->letters[static_cast<std::size_t>(i)], {5.0f, 5.0f}, rightButton));
        press(*tab->letters[static_cast<std::size_t>(i)]); // the button's own click of that press
    };
    rightClick(0);
    EXPECT_TRUE(popups.empty()) << "A cannot be removed";
    EXPECT_EQ(session().currentMotif, 1) << "a right click is no click";
    rightClick(2);
    EXPECT_TRUE(popups.empty()) << "C does not exist";
    rightClick(1);
    ASSERT_EQ(popups.size(), 1u);
    items = choicesOf(popups[0].menu);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Remove motif B (its sections go back to A)");
    items[0].action();
    EXPECT_EQ(session().motifCount(), 1);
    EXPECT_EQ(lastUndoName(), "Remove motif B");
    EXPECT_FALSE(tab->letters[2]->isEnabled()) << "refreshed";

    // A left press after a right one clicks again.
    tab->mouseDown(rv::test::mouseEvent(*tab->letters[0], {5.0f, 5.0f}));
    press(*tab->letters[1]);
    EXPECT_EQ(popups.size(), 2u) << "B is not made: the add menu";
}

// The add menu's items make the next motif; only the next letter gets one.
TEST_F(SongTabMenus, AddMotifMenu)
{
    EXPECT_EQ(tab->addMotifMenu(0).getNumItems(), 0);
    EXPECT_EQ(tab->addMotifMenu(2).getNumItems(), 0);
    auto items = choicesOf(tab->addMotifMenu(1));
    ASSERT_EQ(items.size(), 2u);
    items[0].action();
    EXPECT_EQ(session().motifCount(), 2);
    EXPECT_EQ(lastUndoName(), "Motif B: a copy of A");
    items = choicesOf(tab->addMotifMenu(2));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "New motif: a copy of B");
    items[1].action();
    EXPECT_EQ(session().motifCount(), 3);
    EXPECT_EQ(lastUndoName(), "Motif C: a new draw");
    EXPECT_EQ(tab->addMotifMenu(3).getNumItems(), 0);
    EXPECT_EQ(tab->motifMenu(0).getNumItems(), 0);
    EXPECT_EQ(tab->motifMenu(3).getNumItems(), 0);
    EXPECT_EQ(choicesOf(tab->motifMenu(2))[0].text, "Remove motif C (its sections go back to A)");
}

// The chip's popup: the motifs with the section's ticked (a motif index past
// the motifs counts as A), the role item only when another unfrozen section
// shares the role and enabled only when it would change one, and the clear
// item only for groove edits.
TEST_F(SongTabMenus, SectionMotifMenu)
{
    EXPECT_EQ(tab->sectionMotifMenu(-1).getNumItems(), 0);
    EXPECT_EQ(tab->sectionMotifMenu(7).getNumItems(), 0);

    session().selectSection(1); // verse1
    session().addMotif(false);  // verse1 and verse2 on B
    ASSERT_EQ(session().song.sections[3].motif, 1);

    auto items = itemsOf(tab->sectionMotifMenu(1));
    ASSERT_GE(items.size(), 5u);
    EXPECT_TRUE(items[0].header);
    EXPECT_EQ(items[0].text, "verse1 is built on");
    EXPECT_EQ(items[1].text, "Motif A");
    EXPECT_FALSE(items[1].ticked);
    EXPECT_EQ(items[2].text, "Motif B");
    EXPECT_TRUE(items[2].ticked);
    EXPECT_TRUE(items[3].separator);
    EXPECT_EQ(items[4].text, "Every verse on motif B");
    EXPECT_FALSE(items[4].enabled) << "verse2 is on B already";
    EXPECT_FALSE(items[4].ticked);
    EXPECT_EQ(items.size(), 5u) << "no groove edits, no clear item";

    // verse2 moved to A through the chip: the role item can bring it back.
    items[1].action(); // verse1 on A
    EXPECT_EQ(session().song.sections[1].motif, 0);
    EXPECT_EQ(lastUndoName(), "verse1 on motif A");
    items = itemsOf(tab->sectionMotifMenu(3));
    EXPECT_EQ(items[4].text, "Every verse on motif B");
    ASSERT_TRUE(items[4].enabled);
    items[4].action();
    EXPECT_EQ(session().song.sections[1].motif, 1);
    EXPECT_EQ(lastUndoName(), "Every verse on motif B");

    // A stored motif past the motifs counts as A.
    session().song.sections[0].motif = 2;
    items = itemsOf(tab->sectionMotifMenu(0));
    EXPECT_TRUE(items[1].ticked);
    EXPECT_FALSE(items[2].ticked);
    EXPECT_EQ(items.size(), 3u) << "intro has no role to share";

    // A frozen partner is not counted.
    session().selectSection(3);
    session().freezeSection();
    items = itemsOf(tab->sectionMotifMenu(1));
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(SongTabMenus, SectionMotifMenuClearItemOnlyForGrooveEdits)
{
    session().selectSection(2);
    rv::test::click(tab->grid, rv::test::cellCentre(tab->grid, "perc", 1));
    ASSERT_FALSE(session().song.sections[2].edits.empty());
    session().selectSection(0);
    auto items = itemsOf(tab->sectionMotifMenu(2));
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(items[items.size() - 2].separator);
    EXPECT_EQ(items.back().text, "Clear my edits: chorus1 plays its motif as it is");
    items.back().action();
    EXPECT_TRUE(session().song.sections[2].edits.empty());
    EXPECT_EQ(session().selectedSection, 2);
    EXPECT_EQ(lastUndoName(), utf8("Clear my edits · chorus1"));

    // Fill edits alone give no clear item.
    auto section = session().song.sections[2];
    section.fillEdits.push_back({0, {"snare", 14, 90}});
    session().song.sections[2] = section;
    items = itemsOf(tab->sectionMotifMenu(2));
    EXPECT_NE(items.back().text.substring(0, 14), "Clear my edits");
}

// The strip's chip opens the popup on a 1 × 1 px area at the mouse.
TEST_F(SongTabMenus, ChipOpensAtTheMouse)
{
    tab->strip.onMotifMenu(2, {321, 654});
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].options.getTargetScreenArea(), juce::Rectangle<int>(321, 654, 1, 1));
    EXPECT_EQ(itemsOf(popups[0].menu)[0].text, "chorus1 is built on");
    tab->strip.onMotifMenu(12, {0, 0});
    EXPECT_EQ(popups.size(), 1u) << "no section, no popup";
}

// An item chosen after the tab went (the editor closed while the menu was
// open) does nothing.
TEST_F(SongTabMenus, ItemAfterTheTabIsGone)
{
    const auto items = choicesOf(tab->addMotifMenu(1));
    const auto chip = choicesOf(tab->sectionMotifMenu(0));
    tab.reset();
    items[0].action();
    chip[0].action();
    EXPECT_EQ(session().motifCount(), 1);
    EXPECT_TRUE(session().undoNames().empty());
}

// A style document that no longer parses: the session throws where it reads
// the style, refresh and the timer report it on the status line and carry
// on, and the tab still paints.
TEST_F(SongTabMenus, BrokenStyleIsReportedNotThrown)
{
    session().selectSection(1);
    session().styleCache.clear();
    processor->library.add("styles", session().styleName, "{ \"lanes\": ");
    EXPECT_ANY_THROW(session().currentStyle());

    messages.clear();
    EXPECT_NO_THROW(tab->refresh());
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().startsWith("Error: ")) << messages.back();
    EXPECT_TRUE(tab->grid.regenLanes.empty());
    EXPECT_EQ(tab->grid.content.mode, "section") << "the rest of the refresh ran";
    EXPECT_TRUE(tab->sectionInfo.text.startsWith("**verse1**"));
    EXPECT_NO_THROW(tab->syncFromSession());
    for (const char* view : {"sections", "notes"})
    {
        tab->setView(view, false);
        const juce::Image picture = rv::test::snapshot(*tab);
        EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(picture, 4, tab->gridArea.getCentreY()),
                                         rv::ui::themeColour("panel")));
    }
    // Gestures that reach the style report too.
    messages.clear();
    EXPECT_NO_THROW(press(tab->newMotifButton));
    EXPECT_NO_THROW(press(*tab->letters[1]));
    EXPECT_NO_THROW(for (auto& item : choicesOf(tab->addMotifMenu(1))) item.action());

    // The child views report on the same line.
    messages.clear();
    for (rv::ui::MessageSink* sink : {&tab->grid.onMessage, &tab->stepStrip.onMessage, &tab->velocityLane.onMessage,
                                      &tab->notePanel.onMessage, &tab->strip.onMessage, &tab->roll.onMessage})
        (*sink)("Error: x");
    EXPECT_EQ(messages.size(), 6u);
}

} // namespace
} // namespace songtab
