#include "ui/main/Dialogs.h"

#include "text/Translation.h"
#include "ui/shell/ShortText.h"

namespace rv::ui {

void showQuestion(juce::Component* owner, const juce::String& title, const juce::String& text,
                  const juce::StringArray& buttons, std::function<void(int)> onAnswer)
{
    auto options = juce::MessageBoxOptions()
                       .withIconType(juce::MessageBoxIconType::QuestionIcon)
                       .withTitle(title)
                       .withMessage(messageText(text))
                       .withAssociatedComponent(owner);
    for (const auto& button : buttons)
        options = options.withButton(button);
    // JUCE numbers the buttons 1, 2, … and the last one (the one Escape presses) 0.
    const int count = buttons.size();
    juce::AlertWindow::showAsync(
        options, [count, owner = juce::Component::SafePointer<juce::Component>(owner),
                  onAnswer = std::move(onAnswer)](int result) {
            repaintBehind(owner.getComponent());
            if (onAnswer)
                onAnswer(result == 0 ? count - 1 : result - 1);
        });
}

namespace {

// A box of parent's own, centred in it, modal; result is the number of the
// button pressed (the last one, Escape's, gives 0) or 0 on Escape.
void showInside(juce::Component& parent, juce::AlertWindow* box, std::function<void(int)> onResult)
{
    parent.addAndMakeVisible(box);
    box->setCentrePosition(parent.getLocalBounds().getCentre());
    box->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onResult)), true);
}

// Buttons numbered as JUCE numbers them: 1, 2, … and 0 for the last one.
void addButtons(juce::AlertWindow& box, const juce::StringArray& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        const bool last = i == buttons.size() - 1;
        const juce::KeyPress key = last ? juce::KeyPress(juce::KeyPress::escapeKey)
                                 : i == 0 ? juce::KeyPress(juce::KeyPress::returnKey)
                                          : juce::KeyPress();
        box.addButton(buttons[i], last ? 0 : i + 1, key);
    }
}

} // namespace

void askInside(juce::Component& parent, const juce::String& title, const juce::String& text,
               const juce::StringArray& buttons, std::function<void(int)> onAnswer)
{
    auto* box = new juce::AlertWindow(title, messageText(text), juce::MessageBoxIconType::QuestionIcon);
    addButtons(*box, buttons);
    const int count = buttons.size();
    showInside(parent, box, [count, onAnswer = std::move(onAnswer)](int result) {
        if (onAnswer)
            onAnswer(result == 0 ? count - 1 : result - 1);
    });
}

void askTextInside(juce::Component& parent, const juce::String& title, const juce::String& prompt,
                   const juce::String& okButton, std::function<void(const juce::String&)> onEntered)
{
    auto* box = new juce::AlertWindow(title, messageText(prompt), juce::MessageBoxIconType::NoIcon);
    box->addTextEditor("text", {});
    auto* field = box->getTextEditor("text");
    field->setInputRestrictions(fieldCharacters);
    field->setIndents(8, 5);
    addButtons(*box, {okButton, tr("Cancel")});
    // The callback runs before the box deletes itself: its field is still there.
    showInside(parent, box, [box, onEntered = std::move(onEntered)](int result) {
        if (result == 1 && onEntered)
            onEntered(box->getTextEditorContents("text"));
    });
    field->grabKeyboardFocus();
}

void warnInside(juce::Component& parent, const juce::String& title, const juce::String& text)
{
    auto* box = new juce::AlertWindow(title, messageText(text), juce::MessageBoxIconType::WarningIcon);
    box->addButton(tr("Close"), 0, juce::KeyPress(juce::KeyPress::escapeKey), juce::KeyPress(juce::KeyPress::returnKey));
    showInside(parent, box, [](int) {});
}

void repaintBehind(juce::Component* owner)
{
    if (owner != nullptr)
        if (auto* window = owner->getTopLevelComponent())
            window->repaint();
}

void showTextDialog(juce::Component* owner, const juce::String& title, const juce::String& prompt,
                    const juce::String& text, const juce::String& okButton,
                    std::function<void(const juce::String&)> onEntered)
{
    auto* dialog = new juce::AlertWindow(title, messageText(prompt), juce::MessageBoxIconType::NoIcon, owner);
    dialog->addTextEditor("text", shortenedText(text, fieldCharacters));
    dialog->getTextEditor("text")->setInputRestrictions(fieldCharacters);
    dialog->addButton(okButton, 1, juce::KeyPress(juce::KeyPress::returnKey));
    dialog->addButton(tr("Cancel"), 0, juce::KeyPress(juce::KeyPress::escapeKey));
    // The callback runs before the dialog deletes itself: its field is still there.
    dialog->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [dialog, owner = juce::Component::SafePointer<juce::Component>(owner),
                                 onEntered = std::move(onEntered)](int result) {
                                    repaintBehind(owner.getComponent());
                                    if (result == 1 && onEntered)
                                        onEntered(dialog->getTextEditorContents("text"));
                                }),
                            true);
    // Typed over at once, without a click into the field first.
    auto* field = dialog->getTextEditor("text");
    // Room inside the field's rounded outline, so its first glyph is not cut.
    field->setIndents(8, 5);
    field->grabKeyboardFocus();
    field->selectAll();
}

} // namespace rv::ui
