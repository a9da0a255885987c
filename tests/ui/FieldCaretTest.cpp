// The structure table's fields keep a caret only while they have the focus.
// Fault guarded: a caret for every field of a long table, each with a blink
// timer that wakes the message thread while the editor stands idle.
#include "support/UiTestSupport.h"
#include "ui/shell/LcdField.h"
#include "ui/views/EditFields.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rv::ui {
namespace {

TEST(FieldCaret, OnlyTheFocusedFieldHasACaret)
{
    std::vector<std::unique_ptr<CommittingField>> fields;
    fields.push_back(std::make_unique<TextField>());
    fields.push_back(std::make_unique<NumberField>(0, 100, 5, " %"));
    for (auto& field : fields)
    {
        field->setSize(120, 24);
        EXPECT_EQ(test::countOf<juce::CaretComponent>(*field), 0);
        EXPECT_EQ(field->editor(), nullptr) << "no editor at rest";
        field->startEditing();
        auto* editor = field->editor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(test::countOf<juce::CaretComponent>(*field), 0) << "not focused";
        editor->focusGained(juce::Component::focusChangedByMouseClick);
        EXPECT_TRUE(field->isCaretVisible());
        EXPECT_EQ(test::countOf<juce::CaretComponent>(*field), 1);
        editor->focusLost(juce::Component::focusChangedByMouseClick);
        EXPECT_EQ(test::countOf<juce::CaretComponent>(*field), 0);
    }
}

// The header's LCD fields likewise: none at rest, where no editor lives; the
// editor of an edit has one while focused; a read-only field (the host's
// tempo) has none even with the focus.
TEST(FieldCaret, AnLcdFieldHasACaretOnlyWhileFocusedAndEditable)
{
    LcdField field;
    field.setSize(80, 24);
    EXPECT_EQ(test::countOf<juce::CaretComponent>(field), 0);
    field.startEditing();
    auto* editor = field.editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(test::countOf<juce::CaretComponent>(field), 0) << "not focused";
    editor->focusGained(juce::Component::focusChangedByMouseClick);
    EXPECT_EQ(test::countOf<juce::CaretComponent>(field), 1);
    editor->focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_EQ(test::countOf<juce::CaretComponent>(field), 0);

    field.setEditable(false);
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_TRUE(editor->isReadOnly());
    editor->focusGained(juce::Component::focusChangedByMouseClick);
    EXPECT_EQ(test::countOf<juce::CaretComponent>(field), 0);
    editor->focusLost(juce::Component::focusChangedByMouseClick);
    field.setEditable(true);
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_EQ(test::countOf<juce::CaretComponent>(field), 0) << "not focused";
}

} // namespace
} // namespace rv::ui
