// The editor in German, French and Spanish as its users see it, written to
// <build>/review for a person to read: the Song and Structure tabs at the
// default size, the note-map window, the About panel and the menu bar's four
// menus opened (the View menu with each of its submenus), in a real window.
#include "support/EditorFixture.h"

#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "text/Translation.h"
#include "ui/shell/AboutPanel.h"
#include "ui/views/NoteMapPanel.h"

#include <string>
#include <vector>

namespace rv::test {
namespace {

class TranslationPictures : public EditorTest
{
protected:
    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages();
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();
        EditorTest::TearDown();
        setLanguage(builtinLibrary(), "en");
    }

    // The editor in the language, at its default size, shown on the screen.
    RhyvoEditor& openIn(const std::string& code)
    {
        setLanguage(builtinLibrary(), code);
        EXPECT_EQ(currentLanguage(), code);
        auto& window = open();
        window.setTopLeftPosition(0, 0);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        EXPECT_TRUE(pumpUntil([&window] { return window.isShowing(); }));
        pumpMessages();
        return window;
    }

    static juce::Desktop& desktop() { return juce::Desktop::getInstance(); }


    // The submenu of the newest menu window's item `item` (from 0), opened
    // with the keys as a user would; every menu window open then.
    static std::vector<juce::Component*> openSubMenu(int before, int item)
    {
        auto* menu = desktop().getComponent(desktop().getNumComponents() - 1);
        const int open = desktop().getNumComponents();
        // The first press highlights the first item.
        for (int i = 0; i <= item; ++i)
            menu->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        menu->keyPressed(juce::KeyPress(juce::KeyPress::rightKey));
        if (!pumpUntil([&] { return desktop().getNumComponents() > open; }))
            return {};
        return windowsSince(before);
    }

    // The editor with the menu windows over it, each where it stands on the
    // screen.
    juce::Image withWindows(const std::vector<juce::Component*>& windows)
    {
        auto area = editor->getScreenBounds();
        for (auto* window : windows)
            area = area.getUnion(window->getScreenBounds());
        juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g(image);
        g.drawImageAt(snapshot(*editor), editor->getScreenX() - area.getX(), editor->getScreenY() - area.getY());
        for (auto* window : windows)
            g.drawImageAt(snapshot(*window), window->getScreenX() - area.getX(), window->getScreenY() - area.getY());
        return image;
    }

    static void write(const juce::Image& image, const std::string& code, const std::string& what)
    {
        ASSERT_TRUE(image.isValid()) << code << " " << what;
        writeReviewPng(image, "translation_" + code + "_" + what);
    }
};

TEST_F(TranslationPictures, TabsNoteMapAndAboutInEachLanguage)
{
    for (const std::string code : {"de", "fr", "es"})
    {
        auto& window = openIn(code);
        EXPECT_EQ(window.getWidth(), 1500);
        EXPECT_EQ(window.getHeight(), 900);

        view().tabs.setCurrentTabIndex(0);
        write(snapshot(window), code, "song");
        view().tabs.setCurrentTabIndex(1);
        write(snapshot(window), code, "structure");
        view().tabs.setCurrentTabIndex(0);

        view().openNoteMap();
        ASSERT_NE(view().noteMapPanel, nullptr);
        write(snapshot(*view().noteMapPanel), code, "note_map");
        view().noteMapPanel.reset();

        window.showAbout();
        ASSERT_NE(window.about, nullptr);
        write(snapshot(window), code, "about");
        window.about.reset();
        window.removeFromDesktop();
    }
}

TEST_F(TranslationPictures, MenusInEachLanguage)
{
    for (const std::string code : {"de", "fr", "es"})
    {
        openIn(code);
        const auto titles = view().getMenuBarNames();
        ASSERT_EQ(titles.size(), 4);
        // File, also with its New song submenu, Edit, View with each of its
        // three submenus, Listen.
        const struct
        {
            int menu;
            int submenu; // its item in the menu; -1: none
            const char* name;
        } shown[] = {{0, -1, "menu_file"},      {0, 0, "menu_file_new_song"},    {1, -1, "menu_edit"},
                     {2, 0, "menu_view_theme"}, {2, 1, "menu_view_window_size"}, {2, 2, "menu_view_language"},
                     {3, -1, "menu_listen"}};
        for (const auto& s : shown)
        {
            SCOPED_TRACE(code + " " + s.name);
            const int before = desktop().getNumComponents();
            view().menuBar.showMenu(s.menu);
            auto windows = windowsSince(before);
            ASSERT_EQ(windows.size(), 1u);
            if (s.submenu >= 0)
            {
                windows = openSubMenu(before, s.submenu);
                ASSERT_EQ(windows.size(), 2u);
            }
            write(withWindows(windows), code, s.name);
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE(pumpUntil([&] { return desktop().getNumComponents() == before; }));
        }
        editor->removeFromDesktop();
    }
}

} // namespace
} // namespace rv::test
