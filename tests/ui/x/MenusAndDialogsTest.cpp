// The main view's menus, popups and dialogs as they open on a display: the
// menu bar's four menus, the style popup with its submenus, the section
// popups where the Song tab asks for them, and the real length, name and
// question dialogs typed into and answered with the keyboard. Pictures of
// each go to the review folder.
#include "support/MainViewFixture.h"
#include "support/MenuItems.h"
#include "support/TestFolders.h"

#include "plugin/Processor.h"
#include "text/Translation.h"
#include "ui/shell/Dialogs.h"
#include "ui/views/SongTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rv::test {
namespace {

juce::Desktop& desktop()
{
    return juce::Desktop::getInstance();
}

class MenusAndDialogsTest : public MainViewTest
{
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        ASSERT_TRUE(parkPointer());
        // As the user sees them: in a built-in theme.
        useThemeNamed("console");
        makeView();
        processor.engine.followHost = false;
        ASSERT_TRUE(show());
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeDialogs();
        pumpMessages();
        if (view != nullptr && view->isOnDesktop())
            view->removeFromDesktop();
        MainViewTest::TearDown();
    }

    // These tests choose in the menus with the keys. A menu that opens under
    // the resting pointer (the X server starts it in the middle of the screen,
    // where the Song tab's popups open on a 1280 x 1024 screen) highlights the
    // item under it on one of its timer ticks, and the keys then start from
    // that item. So the pointer waits in a far corner, away from every menu.
    static bool parkPointer()
    {
        const auto corner = desktop().getDisplays().getTotalBounds(true).getBottomRight() - juce::Point<int>(1, 1);
        juce::Desktop::setMousePosition(corner);
        return pumpUntil([corner] { return juce::Desktop::getMousePosition() == corner; });
    }

    bool show()
    {
        view->setTopLeftPosition(0, 0);
        view->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        view->setVisible(true);
        view->toFront(true);
        return pumpUntil([this] { return view->isShowing() && view->getPeer() != nullptr; });
    }

    static void closeDialogs()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        for (int i = modal.getNumModalComponents(); --i >= 0;)
            if (auto* dialog = dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(i)))
                dialog->exitModalState(0);
        pumpMessages();
    }


    static juce::AlertWindow* dialog()
    {
        juce::AlertWindow* found = nullptr;
        pumpUntil([&] {
            auto& modal = *juce::ModalComponentManager::getInstance();
            found = modal.getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(0))
                                                      : nullptr;
            return found != nullptr && found->isShowing();
        });
        pumpMessages();
        return found;
    }

    static void press(juce::Component& window, int key)
    {
        window.keyPressed(juce::KeyPress(key));
        pumpMessages();
    }

    // What the screen shows around the open windows: the view behind, the
    // windows over it, each where it stands on the screen.
    void picture(const std::vector<juce::Component*>& windows, const std::string& name, juce::Rectangle<int> also = {})
    {
        auto area = also;
        for (auto* window : windows)
            area = area.isEmpty() ? window->getScreenBounds() : area.getUnion(window->getScreenBounds());
        area = area.expanded(16).getIntersection(view->getScreenBounds().getUnion(area));
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics g(image);
            const auto viewArea = view->getScreenBounds();
            g.drawImageAt(snapshot(*view), viewArea.getX() - area.getX(), viewArea.getY() - area.getY());
            for (auto* window : windows)
                g.drawImageAt(snapshot(*window), window->getScreenX() - area.getX(), window->getScreenY() - area.getY());
        }
        writeReviewPng(image, name);
    }

    // Opens the submenu of the item `downs` steps down the newest menu window.
    std::vector<juce::Component*> openSubMenu(int before, int downs)
    {
        auto* menu = desktop().getComponent(desktop().getNumComponents() - 1);
        const int open = desktop().getNumComponents();
        for (int i = 0; i < downs; ++i)
            press(*menu, juce::KeyPress::downKey);
        press(*menu, juce::KeyPress::rightKey);
        if (!pumpUntil([&] { return desktop().getNumComponents() > open; }))
            return {};
        return windowsSince(before);
    }

    Section& section(int index) { return session().song.sections.at(static_cast<std::size_t>(index)); }

    // A box's text, as a screen reader is given it after the title: JUCE
    // keeps no other way to read it back.
    static juce::String messageOf(const juce::AlertWindow& box)
    {
        // What the box says, as it tells assistive technology: JUCE's own box
        // leads with its title, the box inside the window tells its text alone.
        const juce::String lead = box.getName() + ". ";
        const juce::String description = box.getDescription();
        return description.startsWith(lead) ? description.substring(lead.length()) : description;
    }

    static juce::StringArray buttonTexts(const juce::AlertWindow& box)
    {
        juce::StringArray texts;
        for (auto* child : box.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
                texts.add(button->getButtonText());
        return texts;
    }
};

TEST_F(MenusAndDialogsTest, TheMenuBarsMenusOpenForReview)
{
    session().setTempo(97.0);
    ASSERT_FALSE(session().undoNames().empty()) << "Undo names its step";
    const char* names[] = {"menu_bar_file", "menu_bar_edit", "menu_bar_view", "menu_bar_listen"};
    for (int index = 0; index < 4; ++index)
    {
        SCOPED_TRACE(names[index]);
        const int before = desktop().getNumComponents();
        view->menuBar.showMenu(index);
        auto windows = windowsSince(before);
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_NEAR(windows[0]->getScreenY(), view->menuBar.getScreenBounds().getBottom(), 4) << "under the bar";
        if (index == 2)
            windows = openSubMenu(before, 1);
        picture(windows, names[index], view->menuBar.getScreenBounds().withWidth(360));
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE(pumpUntil([&] { return desktop().getNumComponents() == before; }));
    }
}

TEST_F(MenusAndDialogsTest, TheStylePopupOpensWithItsSubmenusForReview)
{
    for (const char* key : {"boom_bap", "bossa_nova", "blues_shuffle"})
        session().setFavoriteStyle(key, true);
    for (const char* name : {"Verse groove", "Chorus lift", "Half-time break"})
        ASSERT_TRUE(session().saveLibraryMotif(name).isEmpty());

    const struct
    {
        int downs; // to the submenu, from the top of the popup
        const char* picture;
    } cases[] = {{1, "style_popup_favourites"}, {2, "style_popup_category"}, {-1, "style_popup_library"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.picture);
        const int before = desktop().getNumComponents();
        view->styleBox.mouseDown(mouseEvent(view->styleBox, {60.0f, 10.0f}, juce::ModifierKeys::leftButtonModifier));
        view->styleBox.mouseUp(mouseEvent(view->styleBox, {60.0f, 10.0f}));
        auto windows = windowsSince(before);
        ASSERT_EQ(windows.size(), 1u);
        // Up from the top wraps round to the last item, the library.
        windows = c.downs > 0 ? openSubMenu(before, c.downs) : [&] {
            press(*windows[0], juce::KeyPress::upKey);
            return openSubMenu(before, 0);
        }();
        ASSERT_EQ(windows.size(), 2u);
        picture(windows, c.picture, view->styleBox.getScreenBounds());
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE(pumpUntil([&] { return desktop().getNumComponents() == before; }));
    }
}

// The Song tab's callbacks open the popups: at the clicked point, or under
// the "…" button; an item chosen with the keyboard edits the section.
TEST_F(MenusAndDialogsTest, TheSongTabOpensTheSectionPopupsWhereAsked)
{
    session().selectSection(1);
    ui::SongTab& tab = *view->songTab;
    const juce::Point<int> point = view->getScreenBounds().getPosition() + juce::Point<int>(640, 420);

    int before = desktop().getNumComponents();
    tab.onSectionMenu(point);
    auto windows = windowsSince(before);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_NEAR(windows[0]->getScreenX(), point.x, 6);
    EXPECT_NEAR(windows[0]->getScreenY(), point.y, 6);
    // Freeze, freeze with a file, another draw (unfreeze is disabled), then the colours.
    windows = openSubMenu(before, 4);
    ASSERT_EQ(windows.size(), 2u);
    picture(windows, "section_popup_colours");
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(pumpUntil([&] { return desktop().getNumComponents() == before; }));

    // The view wider than the virtual screen: moved so that the button and a
    // popup beside it fit on it.
    const auto display = desktop().getDisplays().getPrimaryDisplay()->userArea;
    const int overhang = tab.moreButton.getScreenBounds().getRight() + 600 - display.getRight();
    if (overhang > 0)
        view->setTopLeftPosition(view->getX() - overhang, view->getY());
    pumpMessages();
    tab.moreButton.triggerClick();
    windows = windowsSince(before);
    ASSERT_EQ(windows.size(), 1u);
    const auto button = tab.moreButton.getScreenBounds();
    EXPECT_TRUE(windows[0]->getScreenY() >= button.getBottom() - 2 || windows[0]->getBottom() <= button.getY() + 2);
    EXPECT_LT(std::abs(windows[0]->getScreenX() - button.getX()), windows[0]->getWidth());
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(pumpUntil([&] { return desktop().getNumComponents() == before; }));

    tab.onBarsMenu(1, point);
    windows = windowsSince(before);
    ASSERT_EQ(windows.size(), 1u);
    press(*windows[0], juce::KeyPress::downKey);
    press(*windows[0], juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] { return section(1).bars == 1; }));

    tab.onFillMenu(1, point);
    windows = windowsSince(before);
    ASSERT_EQ(windows.size(), 1u);
    press(*windows[0], juce::KeyPress::downKey);
    press(*windows[0], juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] { return section(1).fill == "none"; }));

    session().selectSection(-1);
    tab.onSectionMenu(point);
    pumpMessages();
    EXPECT_EQ(desktop().getNumComponents(), before) << "no popup without a selected section";
}

// The real length dialog: its text selected at once, Return takes a length,
// a number too long for an int is refused, Escape leaves the section alone.
TEST_F(MenusAndDialogsTest, TheLengthDialogTypedInto)
{
    section(1).bars = 8;
    const struct
    {
        const char* typed;
        int key;
        int bars;
        const char* picture;
    } cases[] = {{nullptr, juce::KeyPress::escapeKey, 8, "length_dialog"},
                 {"12", juce::KeyPress::returnKey, 12, nullptr},
                 {"99999999999", juce::KeyPress::returnKey, 12, nullptr},
                 {"5", juce::KeyPress::escapeKey, 12, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed != nullptr ? c.typed : "as it opens");
        view->lengthDialog(1);
        auto* window = dialog();
        ASSERT_NE(window, nullptr);
        auto* field = window->getTextEditor("text");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->getHighlightedRegion().getLength(), field->getText().length()) << "typing replaces it";
        if (c.picture != nullptr)
        {
            EXPECT_EQ(field->getText(), "8");
            picture({window}, c.picture);
        }
        if (c.typed != nullptr)
            field->setText(c.typed);
        press(*window, c.key);
        ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        pumpMessages();
        EXPECT_EQ(section(1).bars, c.bars);
    }
}

// The real name dialog and replace question, as the user answers them.
TEST_F(MenusAndDialogsTest, SavingInTheLibraryThroughTheRealDialogs)
{
    const juce::File groove = session().libraryFile("groove");
    view->saveToLibrary();
    auto* window = dialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(view->isParentOf(window)) << "inside the view, not a window the window system may leave unfocused";
    EXPECT_TRUE(window->getTextEditor("text")->hasKeyboardFocus(false));
    EXPECT_EQ(window->getTextEditor("text")->getText(), session().suggestLibraryName());
    picture({window}, "save_in_library_dialog");
    window->getTextEditor("text")->setText(" groove ");
    press(*window, juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] { return groove.existsAsFile(); }));
    ASSERT_TRUE(groove.replaceWithText("as it was"));

    view->saveToLibrary();
    window = dialog();
    ASSERT_NE(window, nullptr);
    window->getTextEditor("text")->setText("groove");
    press(*window, juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] {
        auto* question = dialog();
        return question != nullptr && question != window && question->getName() == tr("Save in the library");
    }));
    window = dialog();
    picture({window}, "save_in_library_replace_question");
    press(*window, juce::KeyPress::escapeKey);
    ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_EQ(groove.loadFileAsString(), "as it was") << "Cancel replaces nothing";

    // An empty name: the session's refusal in the "Error" box.
    view->saveToLibrary();
    window = dialog();
    ASSERT_NE(window, nullptr);
    window->getTextEditor("text")->setText("   ");
    press(*window, juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&] {
        auto* error = dialog();
        return error != nullptr && error->getName() == tr("Error");
    }));
    closeDialogs();
}

TEST_F(MenusAndDialogsTest, RemovingFromTheLibraryThroughTheRealQuestion)
{
    ASSERT_TRUE(session().saveLibraryMotif("groove").isEmpty());
    const juce::File groove = session().libraryFile("groove");
    for (int key : {juce::KeyPress::escapeKey, juce::KeyPress::returnKey})
    {
        view->confirmRemoveFromLibrary(groove, "groove");
        auto* window = dialog();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), tr("Remove from the library"));
        press(*window, key);
        ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        pumpMessages();
        EXPECT_EQ(groove.existsAsFile(), key == juce::KeyPress::escapeKey);
    }
}

// Guards: a failure that needs acknowledging opened as a window of its own,
// which a window manager may leave without the keyboard: the box opens inside
// the view, with its title, its text and one "Close" button, holding the
// keyboard, so that Return typed into the window closes it. The main view's
// own file errors open the same box.
TEST_F(MenusAndDialogsTest, TheMessageBoxOpensInsideTheViewWithTheKeyboard)
{
    const juce::File broken = freshFolder("message_box").getChildFile("broken.json");
    ASSERT_TRUE(broken.replaceWithText("{ not a project"));
    view->fileDialog = [&broken](const juce::String&, const juce::String&, bool, const juce::File&,
                                 std::function<void(const juce::File&)> onChosen) { onChosen(broken); };
    const struct
    {
        const char* name;
        std::function<void()> open;
        juce::String title;
        juce::String text; // empty: the session's own error text
        const char* picture;
    } cases[] = {
        {"called", [this] { ui::showMessageBox(view.get(), tr("Error"), "The disk is full"); }, tr("Error"),
         "The disk is full", "message_box"},
        {"a file that cannot be opened",
         [this] { view->openProject(); },
         tr("Cannot open the file"),
         {},
         "message_box_file_error"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.open();
        auto* box = dialog();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(view->isParentOf(box)) << "inside the view";
        EXPECT_FALSE(box->isOnDesktop());
        EXPECT_EQ(box->getName(), c.title);
        if (c.text.isNotEmpty())
            EXPECT_EQ(messageOf(*box), c.text);
        else
            EXPECT_TRUE(messageOf(*box).isNotEmpty());
        EXPECT_EQ(buttonTexts(*box), juce::StringArray(tr("Close")));
        EXPECT_TRUE(box->hasKeyboardFocus(true)) << "the keys typed go to the box";
        picture({box}, c.picture);
        EXPECT_TRUE(view->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey)));
        ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }
}

// Guards: without an owner there is nothing to show the box inside; it opens
// on the desktop rather than being lost.
TEST_F(MenusAndDialogsTest, TheMessageBoxWithoutAnOwnerOpensOnTheDesktop)
{
    ui::showMessageBox(nullptr, tr("Error"), "The disk is full");
    auto* box = dialog();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isOnDesktop());
    EXPECT_EQ(box->getName(), tr("Error"));
    EXPECT_EQ(messageOf(*box), "The disk is full");
    EXPECT_EQ(buttonTexts(*box), juce::StringArray(tr("Close")));
    closeDialogs();
}

// The host closes the editor while a dialog is open: the dialog, inside the
// view, goes with it (left open, it would block every window of the program),
// and its answer reaches nothing.
TEST_F(MenusAndDialogsTest, ADialogGoesWithTheViewAndChangesNothing)
{
    section(1).bars = 8;
    view->lengthDialog(1);
    auto* window = dialog();
    ASSERT_NE(window, nullptr);
    window->getTextEditor("text")->setText("12");
    view->removeFromDesktop();
    view.reset();
    ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    pumpMessages();
    EXPECT_EQ(section(1).bars, 8);
}

} // namespace
} // namespace rv::test
