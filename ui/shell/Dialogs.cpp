#include "ui/shell/Dialogs.h"

#include "text/Translation.h"
#include "ui/shell/ShortText.h"

namespace rv::ui {

namespace {

// A box inside its parent that ends, as if cancelled, when the parent goes.
class InsideBox : public juce::AlertWindow, private juce::ComponentListener
{
public:
    InsideBox(const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon)
        : juce::AlertWindow(title, messageText(text), icon)
    {
        // What the box says, told to assistive technology (JUCE's box tells
        // only its title).
        setDescription(messageText(text));
    }

    ~InsideBox() override
    {
        if (parent != nullptr)
            parent->removeComponentListener(this);
    }

    // Centred in parent, modal; onResult gets the number of the button pressed
    // (the last one, Escape's, gives 0), or 0 when the parent goes first.
    void showIn(juce::Component& owner, std::function<void(int)> onResult)
    {
        parent = &owner;
        owner.addComponentListener(this);
        owner.addAndMakeVisible(this);
        setCentrePosition(owner.getLocalBounds().getCentre());
        enterModalState(true, juce::ModalCallbackFunction::create(std::move(onResult)), true);
    }

private:
    void componentBeingDeleted(juce::Component& component) override
    {
        component.removeComponentListener(this);
        parent = nullptr;
        // The answer comes later, when the caller's owner may be gone too.
        exitModalState(0);
    }

    juce::Component* parent = nullptr;
};

// Buttons numbered as JUCE numbers them: 1, 2, … and 0 for the last one.
void addButtons(juce::AlertWindow& box, const juce::StringArray& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        const bool last = i == buttons.size() - 1;
        const juce::KeyPress key = last     ? juce::KeyPress(juce::KeyPress::escapeKey)
                                   : i == 0 ? juce::KeyPress(juce::KeyPress::returnKey)
                                            : juce::KeyPress();
        box.addButton(buttons[i], last ? 0 : i + 1, key);
    }
}

} // namespace

void askInside(juce::Component& parent, const juce::String& title, const juce::String& text,
               const juce::StringArray& buttons, std::function<void(int)> onAnswer)
{
    auto* box = new InsideBox(title, text, juce::MessageBoxIconType::QuestionIcon);
    addButtons(*box, buttons);
    const int count = buttons.size();
    box->showIn(parent, [count, onAnswer = std::move(onAnswer)](int result) {
        if (onAnswer)
            onAnswer(result == 0 ? count - 1 : result - 1);
    });
}

void askTextInside(juce::Component& parent, const juce::String& title, const juce::String& prompt,
                   const juce::String& text, const juce::String& okButton,
                   std::function<void(const juce::String&)> onEntered)
{
    auto* box = new InsideBox(title, prompt, juce::MessageBoxIconType::NoIcon);
    box->addTextEditor("text", shortenedText(text, fieldCharacters));
    auto* field = box->getTextEditor("text");
    field->setInputRestrictions(fieldCharacters);
    // Room inside the field's rounded outline, so its first glyph is not cut.
    field->setIndents(8, 5);
    addButtons(*box, {okButton, tr("Cancel")});
    // The callback runs before the box deletes itself: its field is still there.
    box->showIn(parent, [box, onEntered = std::move(onEntered)](int result) {
        if (result == 1 && onEntered)
            onEntered(box->getTextEditorContents("text"));
    });
    // Typed over at once, without a click into the field first.
    field->grabKeyboardFocus();
    field->selectAll();
}

void showMessageBox(juce::Component* owner, const juce::String& title, const juce::String& text)
{
    if (owner == nullptr)
    {
        juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                         .withIconType(juce::MessageBoxIconType::WarningIcon)
                                         .withTitle(title)
                                         .withMessage(messageText(text))
                                         .withButton(tr("Close")),
                                     nullptr);
        return;
    }
    auto* box = new InsideBox(title, text, juce::MessageBoxIconType::WarningIcon);
    box->addButton(tr("Close"), 0, juce::KeyPress(juce::KeyPress::escapeKey), juce::KeyPress(juce::KeyPress::returnKey));
    box->showIn(*owner, [](int) {});
}

} // namespace rv::ui
