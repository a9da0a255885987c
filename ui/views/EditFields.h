#pragma once

#include "ui/shell/EditableField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace rv::ui {

// What the text and number fields share: the committed text, which is what
// the program last set or what the field held when it gained the focus.
// While the field has the focus and its text differs from it, the user is
// typing something not yet committed, and refreshes leave the field alone.
// Ctrl+Z and Ctrl+Y go on to the song's undo and redo until the user types.
// It is an editor only while edited; leaving the field ends the edit.
class CommittingField : public EditableField
{
public:
    bool hasPendingEdit() const;

    void setFont(const juce::Font& newFont);
    void setJustification(juce::Justification newJustification);
    void setIndents(int left, int top);
    void setBorder(juce::BorderSize<int> newBorder);
    void setSelectAllWhenFocused(bool shouldSelectAll);
    void setTextToShowWhenEmpty(const juce::String& text, juce::Colour colour);
    const juce::String& getTextToShowWhenEmpty() const { return emptyText; }

    std::function<void()> onReturnKey;
    std::function<void()> onEscapeKey;

    void colourChanged() override;

protected:
    void style(juce::TextEditor& target) const override;
    void returnPressed() override;
    void escapePressed() override;
    // Remembers the text as committed.
    void setCommitted(const juce::String& text) { textAtFocus = text; }

private:
    juce::Font font{14.0f};
    juce::Justification justification = juce::Justification::topLeft;
    int leftIndent = 4;
    int topIndent = 4;
    juce::BorderSize<int> border{1, 1, 1, 3};
    bool selectAllOnFocus = false;
    juce::String emptyText;
    juce::Colour emptyColour;
};

// A one-line field that commits when the user leaves it. A text longer than
// the field takes is shown cut; while the user leaves it as shown, the field
// still stands for the whole text.
class TextField : public CommittingField
{
public:
    TextField();

    std::function<void()> onCommit; // the focus left the field

    // The text, without a change notification, remembered as committed.
    void setCommittedText(const juce::String& text);
    // The same for a document's text (UTF-8), of which only what the field
    // shows is converted.
    void setCommittedUtf8(const std::string& text);
    // What the field holds: the whole text last set while what it shows is
    // unchanged, else what the user made of it.
    juce::String fieldText() const;

    // A glyph at the field's right end in a theme colour, which the text keeps
    // clear of: the state of what the field names, told by a shape as well as
    // by the colour of its text. An empty glyph takes it away.
    void setMark(const juce::String& glyph, const char* colourName);
    const juce::String& mark() const { return markGlyph; }

    void paintOverChildren(juce::Graphics& g) override;

protected:
    void left() override;

private:
    std::string whole; // the text last set, uncut, UTF-8
    juce::String markGlyph;
    std::string markColour;
};

// A whole number between fixed bounds, typed (digits, "." and ",") or stepped
// with the wheel, shown with a suffix such as " %". Return commits what was
// typed, Escape throws it away; leaving the field commits as well.
class NumberField : public CommittingField
{
public:
    NumberField(int minimum, int maximum, int step, juce::String suffix);

    std::function<void(int)> onChange; // a user action changed the value

    int value() const { return current; }
    // Clamped, shown with the suffix and remembered as committed; never
    // notifies.
    void setValue(int v);
    // Reads the typed text (nearest whole number, halves to even; empty keeps
    // the value), shows the clean value again and notifies when it changed.
    void commitText();

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    void left() override;

private:
    const int minimum;
    const int maximum;
    const int step;
    const juce::String suffix;
    int current = 0;
};

// The look every text and number field of the structure table shares: UI font
// 13, centred left, indented 6 px.
void applyFieldStyle(CommittingField& field);

// A time signature typed as two groups of digits around one "/" ("7/8",
// " 7 / 8 "), as (numerator, denominator). Anything else, and a group of more
// than nine digits (it would not fit an int), reads as nothing. The range is
// not checked here: "7/3" reads as (7, 3).
std::optional<std::pair<int, int>> parseMeterText(const juce::String& text);

} // namespace rv::ui
