// The structure table's fields. Faults guarded: a time signature read from
// text that is not two digit groups around one "/", or from a digit group so
// long that it wraps into another meter; a number field that rounds halves up,
// lets a value out of its range, loses its value on an empty text, notifies on
// Escape or when nothing changed, steps the wrong amount on the wheel, or
// takes more than eight typed characters.
#include "support/PaintedScreen.h"
#include "support/TestFolders.h"
#include "support/UiTestSupport.h"
#include "ui/main/FileDialog.h"
#include "ui/shell/ShortText.h"
#include "ui/views/EditFields.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace rv::ui {
namespace {

TEST(ParseMeterText, ReadsTwoDigitGroupsAroundOneSlash)
{
    const struct
    {
        const char* text;
        std::optional<std::pair<int, int>> meter;
    } cases[] = {
        {"7/8", std::pair{7, 8}},
        {" 7 / 8 ", std::pair{7, 8}},
        {"7/3", std::pair{7, 3}}, // the model's limits are the session's to check
        {"999999999/4", std::pair{999999999, 4}},
        {"7/8/4", std::nullopt},
        {"7", std::nullopt},
        {"a/b", std::nullopt},
        {"", std::nullopt},
        {"/8", std::nullopt},
        {"7/", std::nullopt},
        {"-7/8", std::nullopt},
        {"7.5/8", std::nullopt},
        {"4294967297/8", std::nullopt}, // would wrap to 1/8
        {"4/0000000008", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseMeterText(juce::String::fromUTF8(c.text)), c.meter) << "\"" << c.text << "\"";
}

class NumberFieldTest : public test::ThemedTest
{
};

TEST_F(NumberFieldTest, CommitReadsTheTypedNumberRoundedHalfToEvenAndClamped)
{
    const struct
    {
        int minimum, maximum;
        const char* suffix;
        int before;
        const char* typed;
        int after;
        bool notified;
    } cases[] = {
        {0, 100, " %", 50, "12,5", 12, true},   {0, 100, " %", 50, "13.5", 14, true},
        {0, 100, " %", 50, "250", 100, true},   {0, 100, " %", 50, "", 50, false},
        {0, 100, " %", 50, "50", 50, false},    {0, 100, " %", 50, "50 %", 50, false},
        {0, 100, " %", 50, ".", 50, false},     {1, 256, "", 8, "0", 1, true},
        {1, 256, "", 8, "99999999", 256, true}, {30, 300, " BPM", 120, "2.5", 30, true},
    };
    for (const auto& c : cases)
    {
        NumberField field(c.minimum, c.maximum, 1, c.suffix);
        field.setValue(c.before);
        std::vector<int> changes;
        field.onChange = [&](int v) { changes.push_back(v); };
        field.setText(juce::String::fromUTF8(c.typed));
        field.commitText();
        EXPECT_EQ(field.value(), c.after) << c.typed;
        EXPECT_EQ(field.getText(), juce::String(c.after) + c.suffix) << c.typed;
        EXPECT_EQ(changes, c.notified ? std::vector<int>{c.after} : std::vector<int>{}) << c.typed;
    }
}

TEST_F(NumberFieldTest, ReturnCommitsAndEscapeRestoresWithoutNotifying)
{
    NumberField field(0, 100, 5, " %");
    field.setValue(40);
    std::vector<int> changes;
    field.onChange = [&](int v) { changes.push_back(v); };

    // The keys reach the editor of an edit.
    field.startEditing();
    ASSERT_NE(field.editor(), nullptr);
    field.setText("12,5");
    EXPECT_TRUE(test::pressKey(*field.editor(), juce::KeyPress::returnKey));
    test::pumpMessages(); // the editor posts its Return
    EXPECT_EQ(field.value(), 12);
    EXPECT_EQ(changes, std::vector<int>{12});

    field.setText("77");
    EXPECT_TRUE(test::pressKey(*field.editor(), juce::KeyPress::escapeKey));
    test::pumpMessages();
    EXPECT_EQ(field.value(), 12);
    EXPECT_EQ(field.getText(), "12 %");
    EXPECT_EQ(changes, std::vector<int>{12});
}

TEST_F(NumberFieldTest, TheWheelStepsByTheFieldsStepWithinTheRange)
{
    const struct
    {
        int minimum, maximum, step, before;
        float delta;
        int after;
    } cases[] = {
        {0, 100, 5, 50, 1.0f, 55}, {0, 100, 5, 50, -1.0f, 45}, {0, 100, 5, 98, 1.0f, 100},
        {0, 100, 5, 0, -1.0f, 0},  {1, 256, 1, 8, 1.0f, 9},    {1, 256, 1, 1, -1.0f, 1},
    };
    for (const auto& c : cases)
    {
        NumberField field(c.minimum, c.maximum, c.step, {});
        field.setSize(70, 28);
        field.setValue(c.before);
        std::vector<int> changes;
        field.onChange = [&](int v) { changes.push_back(v); };
        test::wheel(field, {10.0f, 10.0f}, c.delta);
        EXPECT_EQ(field.value(), c.after);
        EXPECT_EQ(changes, c.after != c.before ? std::vector<int>{c.after} : std::vector<int>{});
    }
}

TEST_F(NumberFieldTest, TypingKeepsToEightDigitsAndSeparators)
{
    NumberField field(0, 100, 5, " %");
    field.startEditing();
    ASSERT_NE(field.editor(), nullptr);
    field.editor()->selectAll();
    field.editor()->insertTextAtCaret("12a3-4 5,6.789");
    EXPECT_EQ(field.getText(), "12345,6.78"); // eight plus the suffix's two

    NumberField bare(1, 256, 1, {});
    bare.startEditing();
    ASSERT_NE(bare.editor(), nullptr);
    bare.editor()->selectAll();
    bare.editor()->insertTextAtCaret("1234567890");
    EXPECT_EQ(bare.getText(), "12345678");
    // The program's own text is not cut by the restriction.
    field.setValue(100);
    EXPECT_EQ(field.getText(), "100 %");
}

TEST_F(NumberFieldTest, SetValueClampsAndNeverNotifies)
{
    NumberField field(30, 300, 1, " BPM");
    int calls = 0;
    field.onChange = [&](int) { ++calls; };
    field.setValue(1000);
    EXPECT_EQ(field.value(), 300);
    EXPECT_EQ(field.getText(), "300 BPM");
    field.setValue(-4);
    EXPECT_EQ(field.value(), 30);
    EXPECT_EQ(field.committedText(), "30 BPM");
    EXPECT_EQ(calls, 0);
}

// At rest a field holds no editor and paints as its editor does, unfocused;
// an accessibility press starts an edit with the same text.
TEST_F(NumberFieldTest, AtRestAFieldPaintsAsItsEditorAndAPressStartsAnEdit)
{
    TextField name;
    name.setCommittedText("chorus");
    name.setMark(juce::String::fromUTF8("❄"), "frozen");
    TextField empty;
    empty.setTextToShowWhenEmpty("7/8", themeColour("muted"));
    NumberField energy(0, 100, 5, " %");
    energy.setValue(85);
    for (CommittingField* field : {static_cast<CommittingField*>(&name), static_cast<CommittingField*>(&empty),
                                   static_cast<CommittingField*>(&energy)})
    {
        SCOPED_TRACE(field->getText());
        applyFieldStyle(*field);
        field->setSize(120, 28);
        const auto text = field->getText();
        const auto atRest = field->createComponentSnapshot(field->getLocalBounds());
        EXPECT_EQ(field->editor(), nullptr);
        // The handler a screen reader would be given (off screen, JUCE lends none).
        const auto handler = field->createAccessibilityHandler();
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::editableText);
        EXPECT_TRUE(handler->getActions().invoke(juce::AccessibilityActionType::press));
        ASSERT_NE(field->editor(), nullptr);
        EXPECT_EQ(field->editor()->getText(), text);
        EXPECT_EQ(test::differentPixels(atRest, field->createComponentSnapshot(field->getLocalBounds())).count, 0);
    }
}

// A field at rest keeps the editor that paints it from one paint to the next.
// Whatever changed in between (its text, font, colours, size, enablement, the
// text shown when empty), it paints exactly as a field made in that state.
TEST_F(NumberFieldTest, AFieldAtRestPaintsEachChangeAsAFieldMadeSoWould)
{
    using Change = std::function<void(TextField&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"text", [](TextField& f) { f.setCommittedText("chorus"); }},
        {"font", [](TextField& f) { f.setFont(juce::Font(20.0f, juce::Font::bold)); }},
        {"text colour", [](TextField& f) { f.setColour(juce::TextEditor::textColourId, juce::Colours::orangered); }},
        {"background", [](TextField& f) { f.setColour(juce::TextEditor::backgroundColourId, juce::Colours::navy); }},
        {"longer than the field", [](TextField& f) { f.setCommittedText("a bridge far longer than its field"); }},
        {"smaller", [](TextField& f) { f.setSize(90, 24); }},
        {"disabled", [](TextField& f) { f.setEnabled(false); }},
        {"empty",
         [](TextField& f) {
             f.setTextToShowWhenEmpty("7/8", juce::Colours::grey);
             f.setCommittedText({});
         }},
        {"indents", [](TextField& f) { f.setIndents(9, 2); }},
    };
    const auto made = [](TextField& field) {
        applyFieldStyle(field);
        field.setSize(160, 30);
        field.setCommittedText("verse");
    };
    TextField kept;
    made(kept);
    static_cast<void>(kept.createComponentSnapshot(kept.getLocalBounds()));
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        SCOPED_TRACE(changes[i].first);
        changes[i].second(kept);
        TextField fresh;
        made(fresh);
        for (std::size_t j = 0; j <= i; ++j)
            changes[j].second(fresh);
        const auto expected = fresh.createComponentSnapshot(fresh.getLocalBounds());
        EXPECT_EQ(test::differentPixels(expected, kept.createComponentSnapshot(kept.getLocalBounds())).count, 0);
        EXPECT_EQ(kept.editor(), nullptr);
    }
}

// A field at rest is painted through an editor made for that paint, and each
// one asks the display for the pointer: a repaint of what lies around the
// field shows its kept picture, and only a change of its own paints it again.
TEST_F(NumberFieldTest, AFieldAtRestPaintsAgainOnlyWhenItChanges)
{
    struct CountedField : TextField
    {
        int paints = 0;
        void paint(juce::Graphics& g) override
        {
            ++paints;
            TextField::paint(g);
        }
    };
    juce::Component table;
    table.setSize(200, 40);
    CountedField field;
    applyFieldStyle(field);
    field.setCommittedText("verse");
    table.addAndMakeVisible(field);
    field.setBounds(10, 5, 160, 30);
    const auto paintTable = [&table] { static_cast<void>(table.createComponentSnapshot(table.getLocalBounds())); };

    paintTable();
    EXPECT_EQ(field.paints, 1);
    paintTable();
    table.repaint();
    paintTable();
    EXPECT_EQ(field.paints, 1) << "repaints around an unchanged field";
    field.setCommittedText("chorus");
    paintTable();
    EXPECT_EQ(field.paints, 2);
    field.setEnabled(false);
    paintTable();
    EXPECT_EQ(field.paints, 3);
}

TEST_F(NumberFieldTest, TextFieldCommittedTextIsWhatTheProgramSet)
{
    TextField field;
    field.setCommittedText("verse");
    EXPECT_EQ(field.getText(), "verse");
    EXPECT_EQ(field.committedText(), "verse");
    field.setText("chorus");
    // Without the focus nothing is pending.
    EXPECT_FALSE(field.hasPendingEdit());
}

} // namespace
} // namespace rv::ui

namespace rv::ui {
namespace {

// Guards: a paste far longer than a name field takes (100,000 characters) is
// cut to what the field takes before the field lays anything out, and ends as
// one text the field holds whole: in the structure's text fields and in the
// file dialog's name field, which takes a whole path.
TEST(PasteIntoANameField, IsCutToWhatTheFieldTakes)
{
    rv::test::useTheme();
    TextField textField;
    textField.setCommittedText("Night drive");
    textField.startEditing();
    ASSERT_NE(textField.editor(), nullptr);
    FileDialog dialog({"Save project", "*.rhyvo.json", true, rv::test::freshFolder("paste").getChildFile("Night drive")},
                      [](const juce::File&) {});
    struct Case
    {
        const char* field;
        juce::TextEditor& editor;
        int takes;
    };
    const Case cases[] = {
        {"text field", *textField.editor(), fieldCharacters},
        {"file dialog's name", dialog.nameField(), pathCharacters},
    };
    juce::String pasted;
    for (int i = 0; i < 100000; ++i)
        pasted << static_cast<juce::juce_wchar>('a' + i % 26);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        c.editor.setSize(300, 28);
        c.editor.selectAll();
        // What a paste does with the clipboard's text (the system's clipboard is
        // the display's, which these tests do without).
        c.editor.insertTextAtCaret(pasted);
        EXPECT_EQ(c.editor.getTotalNumChars(), c.takes);
        EXPECT_TRUE(c.editor.getText() == pasted.substring(0, c.takes)) << "not the paste's head";
    }
}

} // namespace
} // namespace rv::ui
