// The Structure tab in a real window, where the keyboard focus is real.
// Faults guarded: a refresh overwriting the field the user is typing in (or
// leaving the rest of the table stale), leaving a field without committing
// it, Ctrl+Z swallowed by an unchanged field instead of undoing the song's
// last step (or undoing the song while the user types), and a click on a
// row's field not selecting the row. On a song of 1,000 sections, of which
// only the rows in sight are built: Tab and Shift+Tab stopping at the edge of
// the built rows or reaching a row out of sight; the row being typed in
// handed to another section when it scrolls out of sight or the song changes.
#include "model/DocumentLimits.h"
#include "tests/ui/StructureTabFixture.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

// Stands in for the main view: the window holding the tab, taking Ctrl+Z
// and Ctrl+Y that the fields leave for the song's undo and redo.
struct TabWindow : test::StructureTabWindow
{
    std::vector<juce::KeyPress> keysReachingParent;

    bool keyPressed(const juce::KeyPress& key) override
    {
        keysReachingParent.push_back(key);
        const bool ctrl = key.getModifiers().isCtrlDown();
        if (ctrl && key.getKeyCode() == 'Z')
            f.session.undo(1);
        else if (ctrl && key.getKeyCode() == 'Y')
            f.session.redo(1);
        // Tab is left to the window, which moves the focus.
        return key.getKeyCode() != juce::KeyPress::tabKey;
    }

    bool type(const juce::KeyPress& key) { return getPeer()->handleKeyPress(key); }

    void typeText(const juce::String& text)
    {
        for (const auto c : text)
            type(juce::KeyPress(static_cast<int>(c), {}, c));
    }

    bool focus(juce::Component& field)
    {
        field.grabKeyboardFocus();
        return test::pumpUntil([&] { return field.hasKeyboardFocus(true); });
    }

    // A click as the window system delivers it: to the component under the
    // pointer, and to every mouse listener on the way.
    void click(juce::Component& target, juce::Point<int> local)
    {
        const auto position = getLocalPoint(&target, local).toFloat();
        auto* peer = getPeer();
        const auto now = juce::Time::currentTimeMillis();
        const auto down = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, down,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, now);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, {},
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               now + 20);
        test::pumpMessages();
    }
};

class StructureTabFocusTest : public test::ThemedTest
{
};

// As many sections as a document may hold, each named by its number.
void giveMostSections(test::StructureTabFixture& f)
{
    std::vector<Section> sections(limits::maxSections, f.section(0));
    for (std::size_t i = 0; i < sections.size(); ++i)
        sections[i].name = "part " + std::to_string(i + 1);
    f.session.commitStructure(sections, std::nullopt, {});
}

// The section of the row holding the focus, -1 when none does.
int focusedSection(const StructureTab& tab)
{
    for (const auto& row : tab.rows)
        if (row->index >= 0 && row->hasKeyboardFocus(true))
            return row->index;
    return -1;
}

bool wholyInSight(const StructureTab& tab, int index)
{
    return tab.viewport.getViewArea().contains(juce::Rectangle<int>(0, 36 * index, 1, 36));
}

TEST_F(StructureTabFocusTest, AFieldBeingTypedInSurvivesASessionChange)
{
    TabWindow window;
    auto& row = window.f.row(2);
    ASSERT_TRUE(window.focus(row.name));
    ASSERT_NE(row.name.editor(), nullptr);
    row.name.editor()->moveCaretToEnd();
    window.typeText(" hook");
    ASSERT_EQ(row.name.getText(), "chorus1 hook");

    // Elsewhere the section's energy and the song's tempo change.
    auto section = window.f.section(2);
    section.energy = 0.2;
    window.f.session.editSection(2, section);
    window.f.session.setSongSettings("example_song", 100.0, 4, 4);
    EXPECT_EQ(row.name.getText(), "chorus1 hook");
    EXPECT_TRUE(row.name.hasKeyboardFocus(true));
    EXPECT_EQ(row.energy.getText(), "20 %");
    EXPECT_EQ(row.tempo.getTextToShowWhenEmpty(), "100");
    EXPECT_EQ(window.f.row(3).tempo.getTextToShowWhenEmpty(), "100");
    EXPECT_EQ(window.f.tab->songTempo.getText(), "100 BPM");

    // A song field being typed in stays too, the other two follow the song.
    ASSERT_TRUE(window.focus(window.f.tab->songName));
    EXPECT_EQ(window.f.section(2).name, "chorus1 hook"); // leaving the row committed it
    ASSERT_NE(window.f.tab->songName.editor(), nullptr);
    window.f.tab->songName.editor()->moveCaretToEnd();
    window.typeText(" live");
    window.f.session.setSongSettings("example_song", 101.0, 3, 4);
    EXPECT_EQ(window.f.tab->songName.getText(), "example_song live");
    EXPECT_EQ(window.f.tab->songTempo.getText(), "101 BPM");
    EXPECT_EQ(window.f.tab->songMeter.getText(), "3/4");
}

TEST_F(StructureTabFocusTest, LeavingAFieldCommitsIt)
{
    TabWindow window;
    auto& row = window.f.row(1);
    const auto steps = window.f.session.undoSteps.size();
    ASSERT_TRUE(window.focus(row.bars));
    window.typeText("12");
    ASSERT_TRUE(window.focus(row.meter));
    EXPECT_EQ(window.f.section(1).bars, 12);
    window.typeText("5/4");
    ASSERT_TRUE(window.focus(window.f.tab->songTempo));
    EXPECT_EQ(window.f.section(1).meter, (MeterPair{5, 4}));
    window.typeText("98");
    ASSERT_TRUE(window.focus(row.name));
    EXPECT_EQ(window.f.session.song.bpm, 98.0);
    EXPECT_EQ(window.f.session.undoSteps.size(), steps + 3);
    EXPECT_TRUE(window.f.messages.empty());
}

TEST_F(StructureTabFocusTest, CtrlZInAnUnchangedFieldUndoesTheSongAfterTypingTheTyping)
{
    TabWindow window;
    auto& row = window.f.row(0);
    row.barButtons[3]->triggerClick();
    test::pumpMessages();
    ASSERT_EQ(window.f.section(0).bars, 8);

    ASSERT_TRUE(window.focus(row.name));
    window.type(juce::KeyPress('Z', test::ctrlKey, 0));
    test::pumpMessages();
    EXPECT_EQ(window.f.section(0).bars, 4);
    EXPECT_EQ(row.bars.getText(), "4");
    EXPECT_FALSE(row.name.hasKeyboardFocus(true));
    ASSERT_EQ(window.keysReachingParent.size(), 1u);

    const auto song = window.f.session.song;
    ASSERT_TRUE(window.focus(row.energy));
    window.typeText("7");
    ASSERT_EQ(row.energy.getText(), "7");
    window.type(juce::KeyPress('Z', test::ctrlKey, 0));
    EXPECT_EQ(row.energy.getText(), "30 %");
    EXPECT_TRUE(row.energy.hasKeyboardFocus(true));
    EXPECT_EQ(window.f.session.song, song);
    EXPECT_EQ(window.keysReachingParent.size(), 1u);
}

TEST_F(StructureTabFocusTest, AClickOnAFieldOfARowSelectsTheRow)
{
    TabWindow window;
    window.f.select(0);
    auto& row = window.f.row(4);
    window.click(row.energy, {20, 10});
    EXPECT_EQ(window.f.session.selectedSection, 4);
    EXPECT_TRUE(row.number.getToggleState());
    EXPECT_TRUE(row.energy.hasKeyboardFocus(true));
    window.click(window.f.row(5).meter, {20, 10});
    EXPECT_EQ(window.f.session.selectedSection, 5);
}

TEST_F(StructureTabFocusTest, TabAndShiftTabWalkEverySectionAndBringTheRowIntoSight)
{
    TabWindow window;
    auto& tab = *window.f.tab;
    giveMostSections(window.f);
    const auto tabKey = juce::KeyPress(juce::KeyPress::tabKey);
    const auto shiftTab = juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);

    // From the last row wholly in sight on, forty rows down by Tab: every key
    // lands on the next widget, its row built and in sight.
    const int lastInSight = tab.viewport.getViewHeight() / 36 - 1;
    ASSERT_TRUE(window.focus(window.f.row(lastInSight).crashEvery));
    const auto built = tab.rows.size();
    int at = lastInSight;
    while (at < lastInSight + 40)
    {
        ASSERT_TRUE(window.type(tabKey));
        const int now = focusedSection(tab);
        ASSERT_TRUE(now == at || now == at + 1) << at << " to " << now;
        ASSERT_TRUE(wholyInSight(tab, now)) << now;
        at = now;
    }
    EXPECT_TRUE(tab.rowFor(at)->number.hasKeyboardFocus(false));
    EXPECT_LE(tab.rows.size(), built + 2 * StructureTab::rowsBeyondSight) << "rows handed on, not made anew";

    // Shift+Tab from a row's first widget: the last of the row above.
    tab.viewport.setViewPosition(0, 36 * 600);
    ASSERT_TRUE(window.focus(window.f.row(600).number));
    ASSERT_TRUE(window.type(shiftTab));
    EXPECT_TRUE(tab.rowFor(599)->crashEvery.hasKeyboardFocus(false));
    EXPECT_TRUE(wholyInSight(tab, 599));

    // Into the table from the song fields above it: the first section, the
    // table scrolled back to its top.
    ASSERT_TRUE(window.focus(tab.songMeter));
    for (int i = 0; i < 3 && focusedSection(tab) < 0; ++i)
        ASSERT_TRUE(window.type(tabKey));
    EXPECT_EQ(focusedSection(tab), 0);
    EXPECT_TRUE(tab.rowFor(0)->number.hasKeyboardFocus(false));
    EXPECT_EQ(tab.viewport.getViewPositionY(), 0);

    // Out of the last section to the buttons, and back into it from them.
    const int last = static_cast<int>(limits::maxSections) - 1;
    ASSERT_TRUE(window.focus(window.f.row(last).crashEvery));
    ASSERT_TRUE(window.type(tabKey));
    EXPECT_TRUE(tab.addButton.hasKeyboardFocus(false));
    tab.viewport.setViewPosition(0, 0);
    ASSERT_TRUE(window.type(shiftTab));
    EXPECT_EQ(focusedSection(tab), last);
    EXPECT_TRUE(tab.rowFor(last)->crashEvery.hasKeyboardFocus(false));
    EXPECT_TRUE(wholyInSight(tab, last));
}

TEST_F(StructureTabFocusTest, TheRowBeingTypedInStaysThroughScrollsAndSongChanges)
{
    TabWindow window;
    auto& tab = *window.f.tab;
    giveMostSections(window.f);
    auto& row = window.f.row(10);
    ASSERT_TRUE(window.focus(row.name));
    ASSERT_NE(row.name.editor(), nullptr);
    row.name.editor()->moveCaretToEnd();
    window.typeText(" hook");

    // Scrolled far away, and the song changed meanwhile: the row stays where
    // it was, with its section, its focus and what was typed.
    tab.viewport.setViewPosition(0, 36 * 700);
    EXPECT_EQ(tab.rowFor(10), &row);
    auto section = window.f.section(11);
    section.energy = 0.2;
    window.f.session.editSection(11, section);
    window.f.session.setSongSettings("example_song", 100.0, 4, 4);
    tab.viewport.setViewPosition(0, 36 * 300);
    EXPECT_EQ(tab.rowFor(10), &row);
    EXPECT_EQ(row.index, 10);
    EXPECT_EQ(row.getY(), 36 * 10);
    EXPECT_TRUE(row.name.hasKeyboardFocus(true));
    EXPECT_EQ(row.name.getText(), "part 11 hook");
    EXPECT_EQ(row.tempo.getTextToShowWhenEmpty(), "100") << "the rest of the row follows the song";
    EXPECT_EQ(tab.viewport.getViewPositionY(), 36 * 300) << "a refresh keeps the scroll position";

    // Return commits to its section, wherever the table is scrolled.
    window.type(juce::KeyPress(juce::KeyPress::returnKey));
    test::pumpMessages(); // the field posts its Return
    EXPECT_EQ(window.f.section(10).name, "part 11 hook");
    EXPECT_EQ(window.f.section(300).name, "part 301");

    // Once the focus leaves it, the row is free to show another section.
    ASSERT_TRUE(window.focus(tab.songName));
    tab.viewport.setViewPosition(0, 36 * 500);
    EXPECT_EQ(tab.rowFor(10), nullptr);
    EXPECT_EQ(window.f.row(10).name.getText(), "part 11 hook");
    EXPECT_TRUE(window.f.messages.empty()) << window.f.messages.front();
}

} // namespace
} // namespace rv::ui
