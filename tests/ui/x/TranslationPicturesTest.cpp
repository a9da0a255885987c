// The editor in German, French and Spanish as its users see it, written to
// <build>/review for a person to read: the Song and Structure tabs at the
// default size, the note-map window and the About panel, in a real window.
#include "support/EditorFixture.h"

#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "ui/shell/AboutPanel.h"
#include "ui/shell/Translation.h"
#include "ui/views/NoteMapPanel.h"

#include <string>

namespace rv::test {
namespace {

const Library& builtinDocuments()
{
    static const Library library = [] {
        Library store;
        addBuiltinDocuments(store);
        return store;
    }();
    return library;
}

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
        setLanguage(builtinDocuments(), "en");
    }

    // The editor in the language, at its default size, shown on the screen.
    RhyvoEditor& openIn(const std::string& code)
    {
        setLanguage(builtinDocuments(), code);
        EXPECT_EQ(currentLanguage(), code);
        auto& window = open();
        window.setTopLeftPosition(0, 0);
        window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        window.setVisible(true);
        EXPECT_TRUE(pumpUntil([&window] { return window.isShowing(); }));
        pumpMessages();
        return window;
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

} // namespace
} // namespace rv::test
