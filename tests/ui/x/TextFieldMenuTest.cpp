// The right-click menu of a text field is JUCE's own (Cut, Copy, Paste,
// Delete, Select All, Undo, Redo). Fault guarded: it stayed English in a
// German, French or Spanish interface, in the Structure tab's song-name
// field as in the file dialog's name field. The menu is opened by a right
// click on a real field in a real window and read as the window shows it.
#include "support/UiTestSupport.h"
#include "tests/ui/StructureTabFixture.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

using FieldWindow = test::StructureTabWindow;

// The item texts of the menu window shown, as its items tell them to
// assistive technology (JUCE's items keep their texts to themselves
// otherwise), the disabled ones (Copy without a selection, Undo with nothing
// to undo) included; separators have no text.
std::vector<juce::String> shownItems(juce::Component& menu)
{
    std::vector<juce::String> texts;
    std::function<void(juce::Component&)> walk = [&](juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle().isNotEmpty())
                texts.push_back(handler->getTitle());
            walk(*child);
        }
    };
    walk(menu);
    return texts;
}

class TextFieldMenu : public test::ThemedTest
{
protected:
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        setLanguage(test::builtinLibrary(), "en");
    }

    // Right-clicks the field and returns the menu window that opened.
    static juce::Component* rightClick(juce::Component& field)
    {
        const int before = juce::Desktop::getInstance().getNumComponents();
        test::click(field, field.getLocalBounds().getCentre().toFloat(),
                    juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
        if (!test::pumpUntil([&] { return juce::Desktop::getInstance().getNumComponents() > before; }))
            return nullptr;
        return juce::Desktop::getInstance().getComponent(juce::Desktop::getInstance().getNumComponents() - 1);
    }
};

TEST_F(TextFieldMenu, SpeaksTheLanguageInForce)
{
    struct Case
    {
        const char* language;
        std::vector<const char*> items;
    };
    const Case cases[] = {
        {"de", {"Ausschneiden", "Kopieren", "Einfügen", "Löschen", "Alles auswählen", "Rückgängig", "Wiederherstellen"}},
        {"fr", {"Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner", "Annuler", "Rétablir"}},
        {"es", {"Cortar", "Copiar", "Pegar", "Eliminar", "Seleccionar todo", "Deshacer", "Rehacer"}},
        {"en", {"Cut", "Copy", "Paste", "Delete", "Select All", "Undo", "Redo"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        std::vector<juce::String> expected;
        for (const char* item : c.items)
            expected.push_back(juce::String::fromUTF8(item));

        // The program's own field (the Structure tab's song name) and a
        // plain JUCE field (as the file dialog's name field is). The
        // processor starts in the language of its settings: the language is
        // chosen after it, as the Language menu does.
        FieldWindow window;
        ASSERT_TRUE(test::pumpUntil([&] { return window.isShowing(); }));
        setLanguage(test::builtinLibrary(), c.language);
        auto* songMenu = rightClick(window.f.tab->songName);
        ASSERT_NE(songMenu, nullptr) << "no menu opened on the song-name field";
        EXPECT_EQ(shownItems(*songMenu), expected);
        if (std::string(c.language) == "de")
            test::writeReviewPng(test::snapshot(*songMenu), "text-field-menu-de");
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();

        juce::TextEditor plain;
        plain.setText("Night drive");
        window.addAndMakeVisible(plain);
        plain.setBounds(20, 760, 300, 30);
        auto* plainMenu = rightClick(plain);
        ASSERT_NE(plainMenu, nullptr) << "no menu opened on a plain field";
        EXPECT_EQ(shownItems(*plainMenu), expected);
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        window.removeChildComponent(&plain);
    }
}

} // namespace
} // namespace rv::ui
