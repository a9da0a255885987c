// The LCD field in a real window: commits on Return, Escape and focus loss,
// the undo keys that pass through to the main view while the field holds no
// edit, and styleAsLcd leaving a field being typed in alone.
#include "support/UiTestSupport.h"
#include "ui/shell/LcdField.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv::ui {
namespace {

// Stands in for the main view: a parent that takes the keys its children
// leave, with a second field to move the focus to.
struct LcdWindow : juce::Component
{
    LcdField field;
    juce::TextEditor other;
    std::vector<juce::String> commits;
    std::vector<juce::KeyPress> keysReachingParent;

    LcdWindow()
    {
        addAndMakeVisible(field);
        addAndMakeVisible(other);
        field.setBounds(10, 10, 120, 24);
        other.setBounds(10, 50, 120, 24);
        field.onCommit = [this](const juce::String& text) { commits.push_back(text); };
        setSize(200, 100);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
        toFront(true);
    }

    ~LcdWindow() override { removeFromDesktop(); }

    bool keyPressed(const juce::KeyPress& key) override
    {
        keysReachingParent.push_back(key);
        return true;
    }

    // The key as the window system delivers it: to the focused component,
    // then up through its parents until one takes it.
    bool type(const juce::KeyPress& key) { return getPeer()->handleKeyPress(key); }

    void typeText(const juce::String& text)
    {
        for (const auto c : text)
            type(juce::KeyPress(static_cast<int>(c), {}, c));
    }

    // The window gives its first field the focus when it shows: the test
    // starts from the other field, so the focus gain under test is its own.
    bool focusField(const juce::String& text)
    {
        other.grabKeyboardFocus();
        if (!test::pumpUntil([this] { return other.hasKeyboardFocus(false); }))
            return false;
        commits.clear();
        field.setText(text, false);
        field.grabKeyboardFocus();
        return test::pumpUntil([this] { return field.hasKeyboardFocus(true); });
    }
};

class LcdFieldTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

TEST_F(LcdFieldTest, ReturnCommitsTwiceAndGivesAwayTheFocus)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("120"));
    window.field.selectAll();
    window.typeText("98.5");
    window.type(juce::KeyPress(juce::KeyPress::returnKey));
    test::pumpUntil([&] { return window.commits.size() >= 2; });
    test::pumpMessages();
    EXPECT_EQ(window.commits, (std::vector<juce::String>{"98.5", "98.5"}));
    EXPECT_FALSE(window.field.hasKeyboardFocus(true));
}

TEST_F(LcdFieldTest, EscapeCommitsOnceAndKeepsTheTypedText)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("120"));
    window.field.selectAll();
    window.typeText("77");
    window.type(juce::KeyPress(juce::KeyPress::escapeKey));
    test::pumpUntil([&] { return !window.commits.empty(); });
    test::pumpMessages();
    EXPECT_EQ(window.commits, (std::vector<juce::String>{"77"}));
    EXPECT_EQ(window.field.getText(), "77");
    EXPECT_FALSE(window.field.hasKeyboardFocus(true));
}

TEST_F(LcdFieldTest, LosingTheFocusCommitsOnce)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("A1"));
    window.other.grabKeyboardFocus();
    test::pumpMessages();
    EXPECT_EQ(window.commits, (std::vector<juce::String>{"A1"}));
    EXPECT_EQ(window.field.textAtFocus, "A1");
}

TEST_F(LcdFieldTest, UndoKeysOnAnUnchangedFieldReachTheParent)
{
    const juce::KeyPress keys[] = {
        juce::KeyPress('Z', test::ctrlKey, 0),
        juce::KeyPress('z', test::ctrlKey, 0),
        juce::KeyPress('Y', test::ctrlKey, 0),
        juce::KeyPress('Z', test::ctrlKey.withFlags(juce::ModifierKeys::shiftModifier), 0),
    };
    for (const auto& key : keys)
    {
        LcdWindow window;
        ASSERT_TRUE(window.focusField("140"));
        window.type(key);
        test::pumpMessages();
        EXPECT_FALSE(window.field.hasKeyboardFocus(true)) << key.getTextDescription();
        EXPECT_EQ(window.commits, (std::vector<juce::String>{"140"})) << key.getTextDescription();
        ASSERT_EQ(window.keysReachingParent.size(), 1u) << key.getTextDescription();
        EXPECT_EQ(window.keysReachingParent[0], key);
    }
}

TEST_F(LcdFieldTest, AfterTypingTheEditorUndoesItsOwnTyping)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("140"));
    window.field.moveCaretToEnd();
    window.typeText("5");
    ASSERT_EQ(window.field.getText(), "1405");
    window.type(juce::KeyPress('Z', test::ctrlKey, 0));
    test::pumpMessages();
    EXPECT_EQ(window.field.getText(), "140");
    EXPECT_TRUE(window.field.hasKeyboardFocus(true));
    EXPECT_TRUE(window.commits.empty());
    EXPECT_TRUE(window.keysReachingParent.empty());
}

TEST_F(LcdFieldTest, OtherKeysWithCtrlStayWithTheEditor)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("140"));
    window.type(juce::KeyPress('A', test::ctrlKey, 0));
    test::pumpMessages();
    EXPECT_TRUE(window.field.hasKeyboardFocus(true));
    EXPECT_TRUE(window.keysReachingParent.empty());
    // Z without Ctrl is text.
    EXPECT_TRUE(releaseFocusForUndoKeys(window.field, juce::KeyPress('Z', {}, 'Z'), "140") == false);
}

TEST_F(LcdFieldTest, StyleAsLcdWaitsUntilTheUserHasLeftTheField)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("120"));
    window.field.selectAll();
    window.typeText("9");
    styleAsLcd(window.field, "133");
    EXPECT_EQ(window.field.getText(), "9");

    window.other.grabKeyboardFocus();
    test::pumpMessages();
    auto theme = test::testTheme();
    theme.colours["lcd_text"] = juce::Colour(0xFF102030);
    test::useTheme(theme);
    styleAsLcd(window.field, "133");
    EXPECT_EQ(window.field.getText(), "133");
    EXPECT_EQ(window.field.findColour(juce::TextEditor::textColourId), juce::Colour(0xFF102030));
    EXPECT_EQ(window.field.getFont().getHeight(), 15.0f);
    EXPECT_EQ(window.commits, (std::vector<juce::String>{"9"})) << "setting the text commits nothing";
}

TEST_F(LcdFieldTest, WheelStepsGoToTheOwner)
{
    LcdWindow window;
    window.field.setText("120", false);
    std::vector<std::pair<int, bool>> steps;
    window.field.onWheel = [&steps](int step, bool shift) { steps.emplace_back(step, shift); };
    test::wheel(window.field, {20.0f, 10.0f}, 0.5f);
    test::wheel(window.field, {20.0f, 10.0f}, -0.5f, juce::ModifierKeys::shiftModifier);
    test::wheel(window.field, {20.0f, 10.0f}, 0.0f);
    EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{1, false}, {-1, true}, {-1, false}}));
    EXPECT_EQ(window.field.getText(), "120");
}

TEST_F(LcdFieldTest, ConstructionSetsTheLcdManner)
{
    LcdField field;
    EXPECT_TRUE(static_cast<bool>(field.getProperties()["lcd"]));
    EXPECT_EQ(field.getName(), "");
    EXPECT_EQ(field.findColour(juce::TextEditor::textColourId), currentTheme().colour("lcd_text"));
    EXPECT_EQ(field.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0x00000000u));
    EXPECT_EQ(field.getFont().getHeight(), 15.0f);
    EXPECT_EQ(field.getLeftIndent(), 2);
    EXPECT_EQ(field.getTopIndent(), 1);
    EXPECT_EQ(field.getJustificationType(), juce::Justification::centredLeft);
}

TEST_F(LcdFieldTest, AFailingCommitIsReportedAndTheFieldGoesOn)
{
    LcdWindow window;
    std::vector<juce::String> messages;
    window.field.onMessage = [&messages](const juce::String& m) { messages.push_back(m); };
    ASSERT_TRUE(window.focusField("x"));
    window.field.onCommit = [](const juce::String&) { throw std::runtime_error("bad tempo"); };
    window.other.grabKeyboardFocus();
    test::pumpMessages();
    EXPECT_EQ(messages, (std::vector<juce::String>{"Error: bad tempo"}));
    window.field.onCommit = [&window](const juce::String& t) { window.commits.push_back(t); };
    ASSERT_TRUE(window.focusField("y"));
    window.other.grabKeyboardFocus();
    test::pumpMessages();
    EXPECT_EQ(window.commits, (std::vector<juce::String>{"y"}));
}

} // namespace
} // namespace rv::ui
