// The LCD field in a real window: commits on Return, Escape and focus loss,
// the undo keys that pass through to the main view while the field holds no
// edit, styleAsLcd leaving a field being typed in alone, and the editor that
// lives only while the field is edited.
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
        field.setText(text);
        field.grabKeyboardFocus();
        return test::pumpUntil([this] { return field.hasKeyboardFocus(true); });
    }

    // The focus elsewhere and the field at rest, without an editor.
    bool restField()
    {
        other.grabKeyboardFocus();
        return test::pumpUntil([this] { return other.hasKeyboardFocus(false) && field.editor() == nullptr; });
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
    window.field.editor()->selectAll();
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
    window.field.editor()->selectAll();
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
    EXPECT_EQ(window.field.committedText(), "A1");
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
    window.field.editor()->moveCaretToEnd();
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
    EXPECT_TRUE(releaseFocusForUndoKeys(*window.field.editor(), juce::KeyPress('Z', {}, 'Z'), "140") == false);
}

TEST_F(LcdFieldTest, StyleAsLcdWaitsUntilTheUserHasLeftTheField)
{
    LcdWindow window;
    ASSERT_TRUE(window.focusField("120"));
    window.field.editor()->selectAll();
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
    EXPECT_EQ(window.commits, (std::vector<juce::String>{"9"})) << "setting the text commits nothing";
    // At rest the field paints its text in the new theme's colour.
    const auto picture = window.field.createComponentSnapshot(window.field.getLocalBounds(), false);
    bool inNewColour = false;
    for (int y = 0; y < picture.getHeight() && !inNewColour; ++y)
        for (int x = 0; x < picture.getWidth() && !inNewColour; ++x)
            inNewColour = picture.getPixelAt(x, y) == juce::Colour(0xFF102030);
    EXPECT_TRUE(inNewColour);
}

TEST_F(LcdFieldTest, WheelStepsGoToTheOwner)
{
    LcdWindow window;
    window.field.setText("120");
    std::vector<std::pair<int, bool>> steps;
    window.field.onWheel = [&steps](int step, bool shift) { steps.emplace_back(step, shift); };
    test::wheel(window.field, {20.0f, 10.0f}, 0.5f);
    test::wheel(window.field, {20.0f, 10.0f}, -0.5f, juce::ModifierKeys::shiftModifier);
    test::wheel(window.field, {20.0f, 10.0f}, 0.0f);
    EXPECT_EQ(steps, (std::vector<std::pair<int, bool>>{{1, false}, {-1, true}, {-1, false}}));
    EXPECT_EQ(window.field.getText(), "120");
}

TEST_F(LcdFieldTest, TheEditorOfAnEditHasTheLcdManner)
{
    LcdField field;
    field.setSize(120, 24);
    field.setText("120");
    field.setInputRestrictions(6, "0123456789.,");
    field.startEditing();
    const auto* editor = field.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(static_cast<bool>(editor->getProperties()["lcd"]));
    EXPECT_EQ(editor->findColour(juce::TextEditor::textColourId), currentTheme().colour("lcd_text"));
    EXPECT_EQ(editor->findColour(juce::TextEditor::backgroundColourId), juce::Colour(0x00000000u));
    EXPECT_EQ(editor->getFont().getHeight(), 15.0f);
    EXPECT_EQ(editor->getLeftIndent(), 2);
    EXPECT_EQ(editor->getTopIndent(), 1);
    EXPECT_EQ(editor->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ(editor->getText(), "120");
    EXPECT_EQ(editor->getBounds(), field.getLocalBounds());
}

// Guards the idle editor: no juce::TextEditor lives while the field is at
// rest (each keeps JUCE's global mouse poll running); one lives from the
// focus to the focus loss, and the field at rest looks as the editor did.
TEST_F(LcdFieldTest, AnEditorLivesOnlyWhileTheFieldIsEdited)
{
    LcdWindow window;
    ASSERT_TRUE(window.restField());
    window.field.setText("120");
    EXPECT_EQ(window.field.editor(), nullptr);
    EXPECT_EQ(window.field.getNumChildComponents(), 0);
    const auto atRest = window.field.createComponentSnapshot(window.field.getLocalBounds(), false);

    ASSERT_TRUE(window.focusField("120"));
    ASSERT_NE(window.field.editor(), nullptr);
    EXPECT_TRUE(window.field.editor()->hasKeyboardFocus(false));
    EXPECT_EQ(window.field.editor()->getHighlightedText(), "120") << "the whole text selected";
    EXPECT_FALSE(window.field.getWantsKeyboardFocus()) << "shift-tab from the editor leaves the field";

    window.other.grabKeyboardFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return window.field.editor() == nullptr; }));
    EXPECT_EQ(window.field.getNumChildComponents(), 0);
    EXPECT_TRUE(window.field.getWantsKeyboardFocus());
    EXPECT_EQ(window.field.getText(), "120");
    const auto again = window.field.createComponentSnapshot(window.field.getLocalBounds(), false);
    ASSERT_EQ(again.getBounds(), atRest.getBounds());
    for (int y = 0; y < atRest.getHeight(); ++y)
        for (int x = 0; x < atRest.getWidth(); ++x)
            ASSERT_EQ(again.getPixelAt(x, y), atRest.getPixelAt(x, y)) << x << "," << y;
}

// Guards the ways into an edit: a click (which reaches the editor), an
// accessibility press, and the focus arriving by the keyboard.
TEST_F(LcdFieldTest, AClickAPressOrTheFocusStartsAnEdit)
{
    {
        LcdWindow window;
        ASSERT_TRUE(window.restField());
        window.field.setText("120");
        test::click(window.field, window.field.getLocalBounds().toFloat().getCentre());
        test::pumpMessages();
        ASSERT_NE(window.field.editor(), nullptr);
        EXPECT_TRUE(window.field.hasKeyboardFocus(true));
        window.typeText("98");
        EXPECT_EQ(window.field.getText(), "98") << "the click selected the whole text";
    }
    {
        LcdWindow window;
        ASSERT_TRUE(window.restField());
        auto* handler = window.field.getAccessibilityHandler();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::editableText);
        window.field.setText("77");
        ASSERT_NE(handler->getValueInterface(), nullptr);
        EXPECT_EQ(handler->getValueInterface()->getCurrentValueAsString(), "77");
        EXPECT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
        EXPECT_NE(window.field.editor(), nullptr);
    }
    {
        LcdWindow window;
        window.field.setTooltip("Tempo");
        ASSERT_TRUE(window.focusField("5"));
        EXPECT_EQ(window.field.editor()->getTooltip(), "Tempo") << "the tip stays while the field is edited";
    }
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
