// View › Theme and View › Language in an editor over a real processor: the
// choice is stored, and the editor builds a new view in the new colours or
// language once the menu's action is over; the old view and its callbacks are
// gone. The language in use, chosen again, rebuilds nothing.
#include "support/EditorFixture.h"
#include "support/MenuItems.h"

#include "model/Library.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

namespace rv::test {
namespace {

class UiChoiceTest : public EditorTest
{
protected:
    void TearDown() override
    {
        setLanguage(processor.library, "en");
        EditorTest::TearDown();
    }

    std::vector<MenuEntry> viewSubMenu(int index)
    {
        return readMenu(view().getMenuForIndex(2, {})).at(static_cast<std::size_t>(index)).subMenu;
    }
};

TEST_F(UiChoiceTest, AThemeChoiceIsStoredAndRebuildsTheViewAfterTheMenu)
{
    open();
    ui::setCurrentTheme(ui::loadTheme(processor.library, "console"));
    juce::Component::SafePointer<ui::MainView> old(&view());
    // An action of the old view, for after the rebuild.
    const MenuEntry newMotif = entryNamed(readMenu(view().getMenuForIndex(1, {})), tr("New motif"));

    choose(entryNamed(viewSubMenu(0), "Synthwave night"));
    EXPECT_EQ(settings().getValue("theme"), "night");
    EXPECT_EQ(ui::currentTheme().name, "night");
    EXPECT_EQ(old.getComponent(), &view()) << "rebuilt only after the menu's action";

    pumpMessages();
    EXPECT_EQ(old.getComponent(), nullptr);
    ASSERT_NE(editor->mainView, nullptr);
    EXPECT_TRUE(entryNamed(viewSubMenu(0), "Synthwave night").ticked);

    const auto motif = processor.session->editedMotif;
    choose(newMotif);
    EXPECT_EQ(processor.session->editedMotif, motif) << "the old view's actions reach nothing";
    processor.session->setTempo(133.0);
    EXPECT_EQ(view().tempoField.getText(), "133") << "the session's callbacks are the new view's";
}

TEST_F(UiChoiceTest, AThemeThatCannotBeReadChangesNothing)
{
    open();
    processor.library.add("themes", "broken", "{ not json");
    settings().setValue("theme", "studio");
    ui::setCurrentTheme(ui::loadTheme(processor.library, "studio"));
    juce::Component::SafePointer<ui::MainView> shown(&view());
    view().applyTheme("broken");
    pumpMessages();
    EXPECT_EQ(settings().getValue("theme"), "studio");
    EXPECT_EQ(ui::currentTheme().name, "studio");
    EXPECT_EQ(shown.getComponent(), editor->mainView.get());
}

// A translation document the user put in the user folder: chosen, the view
// comes back with that language's menu names.
TEST_F(UiChoiceTest, ALanguageChoiceRebuildsTheViewInThatLanguage)
{
    const juce::File document = appDataFolder().getChildFile("i18n/xx.json");
    ASSERT_TRUE(document.getParentDirectory().createDirectory());
    ASSERT_TRUE(document.replaceWithText(
        R"({"code": "xx", "language": "Xish", "strings": {"File": "Fyle", "Edit": "Edyt", "View": "Vyew", "Listen": "Lysten"}})"));
    processor.rescanLibrary();
    open();
    juce::Component::SafePointer<ui::MainView> old(&view());

    choose(entryNamed(viewSubMenu(2), "Xish"));
    EXPECT_EQ(settings().getValue("language"), "xx");
    pumpMessages();
    EXPECT_EQ(old.getComponent(), nullptr);
    EXPECT_EQ(view().getMenuBarNames(), (juce::StringArray{"Fyle", "Edyt", "Vyew", "Lysten"}));
    EXPECT_TRUE(entryNamed(viewSubMenu(2), "Xish").ticked);
}

TEST_F(UiChoiceTest, TheLanguageInUseIsStoredAndRebuildsNothing)
{
    open();
    settings().setValue("language", "de");
    juce::Component::SafePointer<ui::MainView> shown(&view());
    const auto english = entryNamed(viewSubMenu(2), "English");
    EXPECT_TRUE(english.ticked);
    choose(english);
    pumpMessages();
    EXPECT_EQ(settings().getValue("language"), "en");
    EXPECT_EQ(shown.getComponent(), editor->mainView.get());
    EXPECT_EQ(view().getMenuBarNames()[0], "File");
}

} // namespace
} // namespace rv::test
