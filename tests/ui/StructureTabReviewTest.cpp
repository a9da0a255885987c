// Pictures of the Structure tab in every built-in theme, for a person to look
// at: <build>/review/structure-tab-<theme>.png, the example song with a
// selected row, a frozen row, a row with its own time signature and tempo
// beside rows following the song's (shown muted) and a fill every 16 bars as a
// file may hold it; and structure-tab-small-<theme>.png, the tab at the
// smallest size the main view gives it (rows scrolling, columns cut).
#include "StructureTabFixture.h"

#include "model/BuiltinDocuments.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

// The example song worked as a user leaves it.
void workTheSong(Session& session)
{
    session.song.sections[4].bpm = 96.5;     // the bridge: 7/8 of its own, and its own tempo
    session.song.sections[0].fillEvery = 16; // a value only a file brings
    session.song.sections[3].crashEvery = 4;
    session.selectSection(1);
    session.freezeSection();
    session.selectSection(2);
    session.publishSong();
}

juce::Image onWindow(ui::StructureTab& tab)
{
    juce::Image image(juce::Image::ARGB, tab.getWidth(), tab.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(themeColour("window"));
    g.drawImageAt(test::snapshot(tab), 0, 0);
    return image;
}

TEST(StructureTabReview, EveryThemeWithTheExampleSong)
{
    Library themes;
    addBuiltinDocuments(themes);
    for (const auto& name : listThemes(themes))
    {
        SCOPED_TRACE(name);
        test::useTheme(loadTheme(themes, name));
        {
            test::StructureTabFixture f(1300, 820);
            workTheSong(f.session);
            ASSERT_TRUE(f.section(1).frozen.has_value());
            for (const auto& message : f.messages)
                EXPECT_FALSE(message.startsWith("Error")) << message;
            test::writeReviewPng(onWindow(*f.tab), "structure-tab-" + name);
        }
        {
            test::StructureTabFixture f(test::smallestTabWidth, test::smallestTabHeight);
            std::vector<Section> sections = f.session.song.sections;
            sections.insert(sections.end(), f.session.song.sections.begin(), f.session.song.sections.end());
            f.session.commitStructure(sections, 0, {});
            workTheSong(f.session);
            f.tab->viewport.setViewPosition(0, 36 * 3);
            EXPECT_TRUE(f.tab->viewport.isVerticalScrollBarShown());
            EXPECT_FALSE(f.tab->viewport.isHorizontalScrollBarShown());
            EXPECT_LT(f.tab->viewport.getViewWidth(), StructureTab::rowWidth);
            test::writeReviewPng(onWindow(*f.tab), "structure-tab-small-" + name);
        }
    }
    test::useTheme();
}

} // namespace
} // namespace rv::ui
