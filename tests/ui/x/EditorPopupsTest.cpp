// Popup menus of the editor on a real display when the host closes the
// editor while one is open: the menu goes with the editor, and nothing the
// menu would have called reaches the views that are gone, not even an item
// chosen just before.
#include "support/EditorFixture.h"

#include "ui/views/SongTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rv::test {
namespace {

class EditorPopupsTest : public EditorTest
{
protected:
    struct Popup
    {
        const char* name;
        std::function<void(EditorPopupsTest&)> open;
        int itemsDown; // key presses down to the item chosen
    };

    // The popups of the header, the style and note-map boxes and the Song
    // tab: targeted at a widget of the editor, or only at a point of the
    // screen.
    static std::vector<Popup> popups()
    {
        return {
            {"history", [](EditorPopupsTest& t) { t.view().historyMenu(); }, 1},
            {"takes", [](EditorPopupsTest& t) { t.view().takesMenu(); }, 1},
            {"style box",
             [](EditorPopupsTest& t) {
                 auto& box = t.view().styleBox;
                 box.mouseDown(mouseEvent(box, {20.0f, 8.0f}, juce::ModifierKeys::leftButtonModifier));
                 box.mouseUp(mouseEvent(box, {20.0f, 8.0f}));
             },
             2},
            {"note map box",
             [](EditorPopupsTest& t) {
                 auto& box = t.view().noteMapBox;
                 box.mouseDown(mouseEvent(box, {20.0f, 8.0f}, juce::ModifierKeys::leftButtonModifier));
                 box.mouseUp(mouseEvent(box, {20.0f, 8.0f}));
             },
             1},
            {"section motif",
             [](EditorPopupsTest& t) { t.view().songTab->strip.onMotifMenu(0, t.editor->getScreenBounds().getCentre()); },
             1},
        };
    }

    // A session with a second motif, a take kept with it, and steps to undo.
    void SetUp() override
    {
        auto& session = *processor.session;
        session.addMotif(false);
        session.keepTake(false);
        session.setTempo(101.0);
    }

    // An editor on the desktop, as a host shows it, with a style box whose
    // items count their runs; the first section on the second motif, so
    // that the motif menu's first item changes it.
    RhyvoEditor& show()
    {
        processor.session->setSectionMotif(0, 1);
        auto& window = open();
        styleItemsRun = 0;
        view().styleBox.getMenu = [this] {
            juce::PopupMenu menu;
            for (const char* name : {"Disco", "Funk"})
                menu.addItem(name, [this] { ++styleItemsRun; });
            return menu;
        };
        desktopBefore = juce::Desktop::getInstance().getNumComponents();
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        EXPECT_TRUE(pumpUntil([&window] { return window.isShowing() && window.getPeer() != nullptr; }));
        return window;
    }

    static juce::Component* menuWindow()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        return modal.getNumModalComponents() > 0 ? modal.getModalComponent(0) : nullptr;
    }

    bool menuShown() const
    {
        return pumpUntil([this] {
            auto* menu = menuWindow();
            return menu != nullptr && menu->isShowing()
                   && juce::Desktop::getInstance().getNumComponents() == desktopBefore + 2;
        });
    }

    // The item chosen with the keys, as a user picks it: the menu closes at
    // once and its item runs on a later message.
    static void choose(const Popup& popup)
    {
        auto* menu = menuWindow();
        for (int i = 0; i < popup.itemsDown; ++i)
            menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    }

    // Everything a menu item of these popups changes.
    std::string sessionState() const
    {
        const auto& session = *processor.session;
        std::string state;
        for (const auto& name : session.undoNames())
            state += name.toStdString() + "|";
        for (const auto& name : session.redoNames())
            state += "redo " + name.toStdString() + "|";
        for (const auto& section : session.song.sections)
            state += std::to_string(section.motif);
        return state + " map " + session.noteMapName + " bpm " + std::to_string(session.song.bpm) + " takes "
               + std::to_string(session.takes.size());
    }

    void closeEditorAndSettle()
    {
        editor.reset();
        EXPECT_TRUE(pumpUntil([this] {
            return juce::Desktop::getInstance().getNumComponents() == desktopBefore && menuWindow() == nullptr;
        })) << "a window is left on the desktop";
        // The item actions and the menus' own callbacks, posted or due.
        juce::Thread::sleep(50);
        pumpMessages();
    }

    int desktopBefore = 0;
    int styleItemsRun = 0;
};

TEST_F(EditorPopupsTest, APopupOpenWhenTheEditorClosesGoesWithIt)
{
    for (const auto& popup : popups())
    {
        SCOPED_TRACE(popup.name);
        show();
        const auto state = sessionState();
        popup.open(*this);
        ASSERT_TRUE(menuShown());

        closeEditorAndSettle();
        EXPECT_EQ(sessionState(), state);
        EXPECT_EQ(styleItemsRun, 0);
        EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus()) << "no menu is left active";
    }
}

// The item runs after the menu has closed, on a later message: by then the
// host may have closed the editor, and the item must not reach it.
TEST_F(EditorPopupsTest, AnItemChosenJustBeforeTheEditorClosesDoesNotRun)
{
    for (const auto& popup : popups())
    {
        SCOPED_TRACE(popup.name);
        show();
        const auto state = sessionState();
        popup.open(*this);
        ASSERT_TRUE(menuShown());
        choose(popup);

        closeEditorAndSettle();
        EXPECT_EQ(sessionState(), state);
        EXPECT_EQ(styleItemsRun, 0);
    }
}

// The same choice with the editor still open does run: the items above
// were real ones.
TEST_F(EditorPopupsTest, TheSameItemsRunWhileTheEditorLives)
{
    for (const auto& popup : popups())
    {
        SCOPED_TRACE(popup.name);
        show();
        const auto state = sessionState();
        popup.open(*this);
        ASSERT_TRUE(menuShown());
        choose(popup);
        EXPECT_TRUE(pumpUntil([&] { return sessionState() != state || styleItemsRun == 1; }));
        closeEditorAndSettle();
    }
}

} // namespace
} // namespace rv::test
