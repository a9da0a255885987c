#include "ui/views/EditFields.h"

#include "model/Rounding.h"
#include "ui/shell/LcdField.h"
#include "ui/shell/ShortText.h"
#include "ui/shell/Theme.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace rv::ui {
namespace {

const juce::String numberCharacters("0123456789.,");
constexpr int typedLength = 8;
// Nine digits always fit an int; a tenth could wrap.
constexpr int maxMeterDigits = 9;

// A digit group of a time signature: trimmed, only the digits 0-9, not empty.
std::optional<int> meterGroup(const juce::String& piece)
{
    const auto group = piece.trim();
    if (group.isEmpty() || group.length() > maxMeterDigits || !group.containsOnly("0123456789"))
        return std::nullopt;
    return group.getIntValue();
}

} // namespace

// The editor of an edit: the field's text, keys and wheel while it has the focus.
class CommittingField::Editor : public juce::TextEditor
{
public:
    explicit Editor(CommittingField& ownerField) : juce::TextEditor(juce::String(), 0), owner(ownerField)
    {
        owner.configure(*this);
        setTooltip(owner.getTooltip());
        onReturnKey = [this] {
            if (owner.onReturnKey)
                owner.onReturnKey();
        };
        onEscapeKey = [this] {
            if (owner.onEscapeKey)
                owner.onEscapeKey();
        };
    }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (releaseFocusForUndoKeys(*this, key, owner.committed))
            return false;
        return juce::TextEditor::keyPressed(key);
    }

    void focusGained(juce::Component::FocusChangeType cause) override
    {
        setCaretVisible(true);
        // The focus that started the edit, as the field was given it.
        juce::TextEditor::focusGained(owner.startCause == juce::Component::focusChangedDirectly ? cause
                                                                                                : owner.startCause);
        owner.startCause = juce::Component::focusChangedDirectly;
        owner.committed = getText();
    }

    void focusLost(juce::Component::FocusChangeType cause) override
    {
        juce::TextEditor::focusLost(cause);
        setCaretVisible(false);
        // Asked before the commit, which may take the field away with its view.
        owner.endEditingSoon();
        owner.left();
    }

    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        owner.mouseWheelMove(e.getEventRelativeTo(&owner), wheel);
    }

private:
    CommittingField& owner;
};

CommittingField::CommittingField()
{
    setWantsKeyboardFocus(true);
    setMouseCursor(juce::MouseCursor::IBeamCursor);
}

CommittingField::~CommittingField() = default;

void CommittingField::configure(juce::TextEditor& target) const
{
    target.setLookAndFeel(&getLookAndFeel());
    for (const auto id : {juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId})
        if (isColourSpecified(id))
            target.setColour(id, findColour(id));
    target.setFont(font);
    target.setJustification(justification);
    target.setIndents(leftIndent, topIndent);
    target.setBorder(border);
    target.setInputRestrictions(maxLength, allowedCharacters);
    target.setSelectAllWhenFocused(selectAllOnFocus);
    target.setTextToShowWhenEmpty(emptyText, emptyColour);
    target.setCaretVisible(false);
    target.setEnabled(isEnabled());
    target.setBounds(getLocalBounds());
    target.setText(text, false);
}

bool CommittingField::hasPendingEdit() const
{
    return hasKeyboardFocus(true) && getText() != committed;
}

juce::String CommittingField::getText() const
{
    return editing != nullptr ? editing->getText() : text;
}

void CommittingField::setText(const juce::String& newText)
{
    if (editing != nullptr)
        editing->setText(newText, false);
    if (newText == text)
        return;
    text = newText;
    if (editing == nullptr)
        repaint();
}

void CommittingField::setFont(const juce::Font& newFont)
{
    font = newFont;
    if (editing != nullptr)
    {
        editing->setFont(font);
        editing->applyFontToAllText(font);
    }
    repaint();
}

void CommittingField::setJustification(juce::Justification newJustification)
{
    justification = newJustification;
    if (editing != nullptr)
        editing->setJustification(justification);
    repaint();
}

void CommittingField::setIndents(int left, int top)
{
    leftIndent = left;
    topIndent = top;
    if (editing != nullptr)
        editing->setIndents(left, top);
    repaint();
}

void CommittingField::setBorder(juce::BorderSize<int> newBorder)
{
    border = newBorder;
    if (editing != nullptr)
        editing->setBorder(border);
    repaint();
}

void CommittingField::setInputRestrictions(int length, const juce::String& characters)
{
    maxLength = length;
    allowedCharacters = characters;
    if (editing != nullptr)
        editing->setInputRestrictions(length, characters);
}

void CommittingField::setSelectAllWhenFocused(bool shouldSelectAll)
{
    selectAllOnFocus = shouldSelectAll;
    if (editing != nullptr)
        editing->setSelectAllWhenFocused(shouldSelectAll);
}

void CommittingField::setTextToShowWhenEmpty(const juce::String& newText, juce::Colour colour)
{
    if (newText == emptyText && colour == emptyColour)
        return;
    emptyText = newText;
    emptyColour = colour;
    if (editing != nullptr)
        editing->setTextToShowWhenEmpty(newText, colour);
    repaint();
}

void CommittingField::setTooltip(const juce::String& newTooltip)
{
    juce::SettableTooltipClient::setTooltip(newTooltip);
    if (editing != nullptr)
        editing->setTooltip(newTooltip);
}

juce::TextEditor* CommittingField::editor() const
{
    return editing.get();
}

bool CommittingField::isCaretVisible() const
{
    return editing != nullptr && editing->isCaretVisible();
}

void CommittingField::startEditing()
{
    if (editing == nullptr)
    {
        editing = std::make_unique<Editor>(*this);
        // The editor takes the keys; shift-tab from it must not land here.
        setWantsKeyboardFocus(false);
        addAndMakeVisible(*editing);
    }
    editing->grabKeyboardFocus();
}

void CommittingField::endEditingSoon()
{
    juce::MessageManager::callAsync([field = juce::Component::SafePointer<CommittingField>(this)] {
        if (field != nullptr)
            field->endEditing();
    });
}

void CommittingField::endEditing()
{
    // Focused again since (a click, or the focus handed back): the edit goes on.
    if (editing == nullptr || editing->hasKeyboardFocus(true))
        return;
    text = editing->getText();
    editing.reset();
    setWantsKeyboardFocus(true);
    repaint();
}

void CommittingField::paint(juce::Graphics& g)
{
    if (editing != nullptr)
        return;
    // Painted by an editor made for the purpose and dropped again, so that the
    // field at rest looks exactly as while edited and unfocused.
    juce::TextEditor painter(juce::String(), 0);
    configure(painter);
    painter.paintEntireComponent(g, false);
}

void CommittingField::resized()
{
    if (editing != nullptr)
        editing->setBounds(getLocalBounds());
}

void CommittingField::colourChanged()
{
    if (editing != nullptr)
    {
        const auto colour = findColour(juce::TextEditor::textColourId);
        editing->setColour(juce::TextEditor::textColourId, colour);
        editing->applyColourToAllText(colour, true);
        editing->setColour(juce::TextEditor::backgroundColourId, findColour(juce::TextEditor::backgroundColourId));
    }
    repaint();
}

void CommittingField::enablementChanged()
{
    if (editing != nullptr)
        editing->setEnabled(isEnabled());
    repaint();
}

void CommittingField::focusGained(juce::Component::FocusChangeType cause)
{
    startCause = cause;
    startEditing();
}

void CommittingField::mouseDown(const juce::MouseEvent& e)
{
    // The click that starts the edit reaches the editor as if it had been there.
    startCause = juce::Component::focusChangedByMouseClick;
    startEditing();
    editing->mouseDown(e.getEventRelativeTo(editing.get()));
}

void CommittingField::mouseDrag(const juce::MouseEvent& e)
{
    if (editing != nullptr)
        editing->mouseDrag(e.getEventRelativeTo(editing.get()));
}

void CommittingField::mouseUp(const juce::MouseEvent& e)
{
    if (editing != nullptr)
        editing->mouseUp(e.getEventRelativeTo(editing.get()));
}

std::unique_ptr<juce::AccessibilityHandler> CommittingField::createAccessibilityHandler()
{
    // At rest the field reads as the editable text it becomes; a press edits it.
    struct Value : juce::AccessibilityTextValueInterface
    {
        explicit Value(CommittingField& f) : field(f) {}
        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return field.getText(); }
        void setValueAsString(const juce::String&) override {}
        CommittingField& field;
    };
    return std::make_unique<juce::AccessibilityHandler>(
        *this, juce::AccessibilityRole::editableText,
        juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [this] { startEditing(); }),
        juce::AccessibilityHandler::Interfaces{std::make_unique<Value>(*this)});
}

TextField::TextField()
{
    setInputRestrictions(fieldCharacters);
}

void TextField::setCommittedText(const juce::String& text)
{
    setCommittedUtf8(text.toStdString());
}

void TextField::setCommittedUtf8(const std::string& text)
{
    whole = text;
    const auto shown = shortenedUtf8(text, fieldCharacters);
    setText(shown);
    committed = shown;
}

juce::String TextField::fieldText() const
{
    const auto shown = getText();
    if (shown != shortenedUtf8(whole, fieldCharacters))
        return shown;
    return juce::String::fromUTF8(whole.data(), static_cast<int>(whole.size()));
}

void TextField::left()
{
    if (onCommit)
        onCommit();
}

namespace {

constexpr int markWidth = 16;

} // namespace

void TextField::setMark(const juce::String& glyph, const char* colourName)
{
    if (glyph == markGlyph && markColour == colourName)
        return;
    markGlyph = glyph;
    markColour = colourName;
    // JUCE's own border, with room on the right for the mark.
    setBorder(juce::BorderSize<int>(1, 1, 1, 3 + (glyph.isEmpty() ? 0 : markWidth)));
    repaint();
}

void TextField::paintOverChildren(juce::Graphics& g)
{
    CommittingField::paintOverChildren(g);
    if (markGlyph.isEmpty())
        return;
    g.setColour(themeColour(markColour));
    g.setFont(currentTheme().uiFont(13.0f, juce::Font::plain));
    g.drawText(markGlyph, getLocalBounds().removeFromRight(markWidth + 2).withTrimmedRight(4),
               juce::Justification::centred, false);
}

NumberField::NumberField(int minimumValue, int maximumValue, int stepSize, juce::String suffixText)
    : minimum(minimumValue), maximum(maximumValue), step(stepSize), suffix(std::move(suffixText))
{
    setInputRestrictions(typedLength, numberCharacters);
    setSelectAllWhenFocused(true);
    setJustification(juce::Justification::centredLeft);
    onReturnKey = [this] { commitText(); };
    onEscapeKey = [this] {
        setValue(current);
        if (auto* edited = editor())
            edited->giveAwayKeyboardFocus();
    };
    setValue(minimum);
}

void NumberField::setValue(int v)
{
    current = std::clamp(v, minimum, maximum);
    setInputRestrictions(0);
    setText(juce::String(current) + suffix);
    setInputRestrictions(typedLength + suffix.length(), numberCharacters);
    committed = getText();
}

void NumberField::commitText()
{
    const auto typed = getText().retainCharacters(numberCharacters).replaceCharacter(',', '.').toStdString();
    int next = current;
    if (!typed.empty())
    {
        double number = 0.0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), number);
        if (error == std::errc() && end != typed.data() && std::isfinite(number))
        {
            // Clamped while still a double: a long run of digits must not
            // overflow the conversion to int.
            const auto clamped = std::clamp(roundHalfEven(number), static_cast<double>(minimum),
                                            static_cast<double>(maximum));
            next = static_cast<int>(clamped);
        }
    }
    const int old = current;
    setValue(next);
    if (current != old && onChange)
        onChange(current);
}

void NumberField::left()
{
    commitText();
}

void NumberField::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int old = current;
    setValue(wheel.deltaY > 0.0f ? current + step : current - step);
    if (current != old && onChange)
        onChange(current);
}

void applyFieldStyle(CommittingField& field)
{
    field.setFont(currentTheme().uiFont(13.0f, juce::Font::plain));
    field.setJustification(juce::Justification::centredLeft);
    field.setIndents(6, 0);
}

std::optional<std::pair<int, int>> parseMeterText(const juce::String& text)
{
    const auto trimmed = text.trim();
    const int slash = trimmed.indexOfChar('/');
    if (slash < 0 || trimmed.indexOfChar(slash + 1, '/') >= 0)
        return std::nullopt;
    const auto numerator = meterGroup(trimmed.substring(0, slash));
    const auto denominator = meterGroup(trimmed.substring(slash + 1));
    if (!numerator || !denominator)
        return std::nullopt;
    return std::make_pair(*numerator, *denominator);
}

} // namespace rv::ui
