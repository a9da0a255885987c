// The history and takes popups read as the user sees them (texts, ticks,
// enabled states, separators) and their items run, on a real session; and no
// item reaches a view that is gone.
#include "support/HeaderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Entry
{
    std::string text; // "---" for a separator, "# text" for a section header
    bool enabled = true;
    bool ticked = false;
    std::function<void()> action;
};

std::vector<Entry> entries(const juce::PopupMenu& menu)
{
    std::vector<Entry> result;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        Entry e;
        e.text = item.isSeparator       ? std::string("---")
                 : item.isSectionHeader ? "# " + item.text.toStdString()
                                        : item.text.toStdString();
        e.enabled = item.isEnabled;
        e.ticked = item.isTicked;
        e.action = item.action;
        result.push_back(std::move(e));
    }
    return result;
}

std::vector<std::string> texts(const juce::PopupMenu& menu)
{
    std::vector<std::string> result;
    for (const auto& e : entries(menu))
        result.push_back(e.text);
    return result;
}

const std::string redo = "\xe2\x86\xb7  ";
const std::string undo = "\xe2\x86\xb6  ";

using HistoryPopupTest = rv::test::HeaderViewTest;

// Guards the order of the history popup and the count each item goes back
// or forward: redo steps furthest first above "Now", undo steps most recent
// first below it; choosing one goes to just before (or after) it.
TEST_F(HistoryPopupTest, ListsRedoAboveNowAndUndoBelowAndJumps)
{
    EXPECT_EQ(texts(view->historyPopup()), (std::vector<std::string>{"# Now"}));

    for (const char* name : {"A", "B", "C"})
        session().pushUndo(name, false);
    auto items = entries(view->historyPopup());
    ASSERT_EQ(texts(view->historyPopup()), (std::vector<std::string>{"# Now", undo + "C", undo + "B", undo + "A"}));
    for (const auto& e : items)
        EXPECT_TRUE(e.enabled && !e.ticked) << e.text;
    items[2].action();
    EXPECT_EQ(session().undoNames(), (std::vector<juce::String>{"A"}));
    EXPECT_EQ(view->statusLabel.getText(), "Undone: B");

    items = entries(view->historyPopup());
    ASSERT_EQ(texts(view->historyPopup()),
              (std::vector<std::string>{redo + "C", redo + "B", "---", "# Now", undo + "A"}));
    items[0].action();
    EXPECT_EQ(session().undoNames(), (std::vector<juce::String>{"C", "B", "A"}));
    EXPECT_TRUE(session().redoNames().empty());
    EXPECT_EQ(view->statusLabel.getText(), "Redone: C");
}

// Guards the length of the popup: only the 40 most recent undo steps.
TEST_F(HistoryPopupTest, ListsTheFortyMostRecentSteps)
{
    for (int i = 1; i <= 55; ++i)
        session().pushUndo("step " + juce::String(i), false);
    const auto listed = texts(view->historyPopup());
    ASSERT_EQ(listed.size(), 41u);
    EXPECT_EQ(listed[1], undo + "step 55");
    EXPECT_EQ(listed[40], undo + "step 16");
}

// Guards the takes popup: one item per kept take with the session's label,
// the take equal to the song ticked, and "Forget the takes", which always
// refreshes, even with nothing to forget.
TEST_F(HistoryPopupTest, TakesPopupTicksTheCurrentTakeAndForgets)
{
    EXPECT_EQ(texts(view->takesPopup()), (std::vector<std::string>{"---", "Forget the takes"}));
    changes = 0;
    entries(view->takesPopup()).back().action();
    EXPECT_EQ(changes, 1);

    const double first = session().song.bpm;
    session().keepTake(false);
    session().setTempo(100.0);
    session().keepTake(false);
    auto items = entries(view->takesPopup());
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, session().takeLabel(0).toStdString());
    EXPECT_EQ(items[1].text, session().takeLabel(1).toStdString());
    EXPECT_FALSE(items[0].ticked);
    EXPECT_TRUE(items[1].ticked);
    EXPECT_EQ(items[2].text, "---");

    items[0].action();
    EXPECT_DOUBLE_EQ(session().song.bpm, first);
    EXPECT_EQ(session().findKeptTake(), std::optional<int>(0));
    EXPECT_TRUE(entries(view->takesPopup())[0].ticked);

    const auto undoSteps = session().undoNames().size();
    changes = 0;
    entries(view->takesPopup()).back().action();
    EXPECT_TRUE(session().takes.empty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(session().undoNames().size(), undoSteps) << "forgetting records no undo step";
    EXPECT_EQ(view->takeCounter.count, 0);
}

// Guards a popup left open while the host closes the editor: its items run
// later and must not reach the destroyed view (or its session callbacks).
TEST_F(HistoryPopupTest, ItemsOfAClosedViewDoNothing)
{
    session().pushUndo("A", false);
    session().keepTake(false);
    const auto history = entries(view->historyPopup());
    const auto takes = entries(view->takesPopup());
    view.reset();
    history.back().action();
    takes.front().action();
    takes.back().action();
    EXPECT_EQ(session().undoNames().size(), 1u);
    EXPECT_EQ(session().takes.size(), 1u);
}

} // namespace
