// The Structure tab in a real window, where the keyboard focus is real.
// Faults guarded: a refresh overwriting the field the user is typing in (or
// leaving the rest of the table stale), leaving a field without committing
// it, Ctrl+Z swallowed by an unchanged field instead of undoing the song's
// last step (or undoing the song while the user types), and a click on a
// row's field not selecting the row.
#include "tests/ui/StructureTabFixture.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

// Stands in for the main view: the window holding the tab, taking Ctrl+Z
// and Ctrl+Y that the fields leave for the song's undo and redo.
struct TabWindow : juce::Component
{
    test::StructureTabFixture f;
    std::vector<juce::KeyPress> keysReachingParent;

    TabWindow()
    {
        addAndMakeVisible(*f.tab);
        setSize(1300, 820);
        f.tab->setBounds(getLocalBounds());
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
        toFront(true);
        test::pumpMessages();
    }

    ~TabWindow() override { removeFromDesktop(); }

    bool keyPressed(const juce::KeyPress& key) override
    {
        keysReachingParent.push_back(key);
        const bool ctrl = key.getModifiers().isCtrlDown();
        if (ctrl && key.getKeyCode() == 'Z')
            f.session.undo(1);
        else if (ctrl && key.getKeyCode() == 'Y')
            f.session.redo(1);
        return true;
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

TEST_F(StructureTabFocusTest, AFieldBeingTypedInSurvivesASessionChange)
{
    TabWindow window;
    auto& row = window.f.row(2);
    ASSERT_TRUE(window.focus(row.name));
    row.name.moveCaretToEnd();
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
    window.f.tab->songName.moveCaretToEnd();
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

} // namespace
} // namespace rv::ui
