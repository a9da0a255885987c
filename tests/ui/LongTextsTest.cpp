// Texts from documents of a million characters without a space. Such a
// section name crashed JUCE's text layout when the section was selected (half
// as long took 13 s to show, 10 MB hung the editor), and a crash in a
// plug-in's editor takes the host down with the user's work. Every view that
// shows these texts paints them cut to its place, menus stay as wide as a
// screen, editing fields show a cut text, and the documents keep theirs whole.
#include "support/LongTexts.h"
#include "support/MainViewFixture.h"
#include "support/MenuItems.h"

#include "model/NoteMap.h"
#include "ui/shell/ShortText.h"
#include "ui/views/SongTab.h"
#include "ui/views/StructureTab.h"

namespace {

using rv::test::millionCharacters;

// A menu's items, submenus included, whose text holds the start of the long text.
int itemsQuoting(const std::vector<rv::test::MenuEntry>& entries)
{
    int count = 0;
    for (const auto& entry : entries)
        count += (entry.text.contains("WWWWWWWWWW") ? 1 : 0) + itemsQuoting(entry.subMenu);
    return count;
}

class LongTexts : public rv::test::MainViewTest
{
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        rv::test::putLongTexts(session(), processor.library);
        makeView(1500, 900);
        view->refreshState();
    }

    juce::Image paintTab(int index, const std::string& name)
    {
        view->tabs.setCurrentTabIndex(index);
        view->refreshState();
        auto image = rv::test::snapshot(*view);
        rv::test::writeReviewPng(image, name);
        return image;
    }

    void expectDocumentsWhole()
    {
        const std::string& text = millionCharacters();
        EXPECT_EQ(session().song.title, rv::test::songText());
        for (const auto& section : session().song.sections)
            EXPECT_EQ(section.name, rv::test::songText());
        EXPECT_EQ(rv::noteMapLabel(session().library, "long_map"), text);
    }
};

TEST_F(LongTexts, SongTabWithStripAndRollPaintsTheTextsCut)
{
    ASSERT_EQ(session().styleName, "long_label");
    ASSERT_EQ(session().noteMapName, "long_map");
    ASSERT_TRUE(session().selectedSection.has_value());
    auto& tab = *view->songTab;

    tab.setView("sections", false);
    paintTab(0, "long_texts_song_strip");
    tab.setView("notes", false);
    paintTab(0, "long_texts_song_roll");

    // The information box quotes the name cut, so the rest of its text shows.
    EXPECT_LT(tab.sectionInfo.text.length(), 1000);
    EXPECT_TRUE(tab.sectionInfo.text.contains(juce::String::fromUTF8("\xe2\x80\xa6")));
    auto& look = rv::test::testLook();
    const auto tip = tab.gridCaption.getTooltip();
    const auto bounds = look.getTooltipBounds(tip, {10, 10}, {0, 0, 1500, 900});
    juce::Image tipImage(juce::Image::ARGB, std::max(1, bounds.getWidth()), std::max(1, bounds.getHeight()), true);
    juce::Graphics g(tipImage);
    look.drawTooltip(g, tip, bounds.getWidth(), bounds.getHeight());
    expectDocumentsWhole();
}

TEST_F(LongTexts, StructureTabShowsTheNamesCutAndKeepsThemWhole)
{
    paintTab(1, "long_texts_structure");
    auto& tab = *view->structureTab;
    auto& first = tab.showRow(0);
    EXPECT_EQ(tab.songName.getText().length(), rv::ui::fieldCharacters);
    EXPECT_EQ(first.name.getText().length(), rv::ui::fieldCharacters);

    // Committing fields the user left as they are changes no name.
    tab.commitSongSettings();
    tab.songName.onCommit();
    first.name.onCommit();
    expectDocumentsWhole();

    // A name typed over the cut one is taken as typed.
    first.name.setText("verse");
    first.name.onCommit();
    EXPECT_EQ(session().song.sections.front().name, "verse");
}

TEST_F(LongTexts, MenusQuotingTheTextsStayScreenWide)
{
    auto& tab = *view->songTab;
    std::vector<std::pair<std::string, juce::PopupMenu>> menus;
    menus.emplace_back("style menu", view->styleMenu());
    menus.emplace_back("section menu", view->sectionPopup());
    menus.emplace_back("motif menu", tab.sectionMotifMenu(0));
    menus.emplace_back("note maps", *view->noteMapBox.getRootMenu());
    ASSERT_EQ(session().libraryMotifs.size(), 1U);
    EXPECT_EQ(session().libraryMotifs.front().name.length(), 1000000);
    for (const auto& [name, menu] : menus)
    {
        EXPECT_GT(itemsQuoting(rv::test::readMenu(menu)), 0) << name;
        EXPECT_LT(rv::test::paintMenuItems(rv::test::testLook(), menu), 800) << name;
    }
    expectDocumentsWhole();
}

TEST_F(LongTexts, NoteMapWindowPaintsOverTheLongMap)
{
    view->openNoteMap();
    ASSERT_NE(view->noteMapPanel, nullptr);
    rv::test::writeReviewPng(rv::test::snapshot(*view), "long_texts_note_map");
    expectDocumentsWhole();
}

} // namespace
