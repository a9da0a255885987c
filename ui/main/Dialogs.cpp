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
    juce::AlertWindow::showAsync(options, [count, onAnswer = std::move(onAnswer)](int result) {
        if (onAnswer)
            onAnswer(result == 0 ? count - 1 : result - 1);
    });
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
                            juce::ModalCallbackFunction::create([dialog, onEntered = std::move(onEntered)](int result) {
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
