#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rv::ui {

// What the text and number fields share: the committed text, which is what
// the program last set or what the field held when it gained the focus.
// While the field has the focus and its text differs from it, the user is
// typing something not yet committed, and refreshes leave the field alone.
// Ctrl+Z and Ctrl+Y go on to the song's undo and redo until the user types.
// At rest the field is a plain component that paints its text as its editor
// would: a juce::TextEditor lives only while the field is edited, because
// every live one keeps JUCE's global mouse poll waking the message thread
// while the editor stands idle. A click, the keyboard focus or an
// accessibility press starts an edit; leaving the field ends it. The caret
// exists only while the field is edited.
class CommittingField : public juce::Component, public juce::SettableTooltipClient
{
public:
    CommittingField();
    ~CommittingField() override;

    const juce::String& committedText() const { return committed; }
    bool hasPendingEdit() const;

    // The text shown, or while the field is edited the text typed so far.
    juce::String getText() const;
    // Shows a text without a change notification; while the field is edited
    // it replaces what was typed.
    void setText(const juce::String& newText);

    void setFont(const juce::Font& newFont);
    void setJustification(juce::Justification newJustification);
    void setIndents(int left, int top);
    void setBorder(juce::BorderSize<int> newBorder);
    void setInputRestrictions(int maxLength, const juce::String& allowedCharacters = {});
    void setSelectAllWhenFocused(bool shouldSelectAll);
    void setTextToShowWhenEmpty(const juce::String& text, juce::Colour colour);
    const juce::String& getTextToShowWhenEmpty() const { return emptyText; }
    void setTooltip(const juce::String& newTooltip) override;

    // Starts an edit (if none runs) and gives its editor the focus.
    void startEditing();
    // The editor while the field is edited, else nullptr.
    juce::TextEditor* editor() const;
    bool isCaretVisible() const;

    std::function<void()> onReturnKey;
    std::function<void()> onEscapeKey;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;
    void enablementChanged() override;
    void focusGained(juce::Component::FocusChangeType cause) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    // The editor lost the focus: the field commits what it holds.
    virtual void left() {}

    juce::String committed;

private:
    class Editor;
    friend class Editor;

    // Sets an editor up as the field shows its text (the one that edits, or
    // the one that paints the field at rest).
    void configure(juce::TextEditor& target) const;
    void endEditingSoon();
    void endEditing();

    juce::String text;
    juce::Font font{14.0f};
    juce::Justification justification = juce::Justification::topLeft;
    int leftIndent = 4;
    int topIndent = 4;
    juce::BorderSize<int> border{1, 1, 1, 3};
    int maxLength = 0;
    juce::String allowedCharacters;
    bool selectAllOnFocus = false;
    juce::String emptyText;
    juce::Colour emptyColour;
    juce::Component::FocusChangeType startCause = juce::Component::focusChangedDirectly;
    std::unique_ptr<Editor> editing;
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
