// Pictures of the Structure tab in every built-in theme, for a person to look
// at: <build>/review/structure-tab-<theme>.png, the example song with a
// selected row, a frozen row, a row with its own time signature and tempo
// beside rows following the song's (shown muted) and a fill every 16 bars as a
// file may hold it; and structure-tab-small-<theme>.png, the tab at the
// smallest size the main view gives it (rows scrolling, columns cut); and
// structure-tab-long-<theme>-<zoom>.png, a song of 1,000 sections scrolled
// to its middle at 100 % and 200 %, checked for a painted row at every
// section in sight.
#include "StructureTabFixture.h"

#include "ContrastProbes.h"
#include "model/BuiltinDocuments.h"
#include "model/DocumentLimits.h"
#include "tests/support/LargestSongs.h"
#include "ui/views/Timeline.h"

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

TEST(StructureTabReview, ALongSongScrolledToItsMiddleAtOneAndTwoTimes)
{
    Library themes;
    addBuiltinDocuments(themes);
    for (const auto& name : listThemes(themes))
    {
        test::useTheme(loadTheme(themes, name));
        test::StructureTabFixture f(1300, 820);
        f.session.commitStructure(test::sectionsOfFourBars(limits::maxSections), 501, {});
        auto section = f.section(503);
        section.meter = MeterPair{7, 8};
        section.bpm = 96.5;
        f.session.editSection(503, section);
        f.select(501);
        f.tab->viewport.setViewPosition(0, 36 * 498 + 12);
        const auto colours = sectionColours(f.session.song.sections);
        const auto area = f.tab->viewport.getViewArea();
        for (const float zoom : {1.0f, 2.0f})
        {
            SCOPED_TRACE(name + " at " + std::to_string(zoom));
            const auto image = test::paintedAt(*f.tab, zoom);
            // The colour strip of every row wholly or mostly in sight.
            for (int i = (area.getY() + 18) / 36; i < (area.getBottom() - 18) / 36; ++i)
            {
                const auto at = juce::Point<float>(static_cast<float>(f.tab->viewport.getX() + 2),
                                                   static_cast<float>(f.tab->viewport.getY() + 36 * i + 18
                                                                      - area.getY()))
                                * zoom;
                const auto pixel = image.getPixelAt(juce::roundToInt(at.x), juce::roundToInt(at.y));
                EXPECT_TRUE(test::sameColour(pixel, colours[static_cast<std::size_t>(i)]))
                    << i << " " << test::hex(pixel);
            }
            juce::Image onGround(juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
            juce::Graphics g(onGround);
            g.fillAll(themeColour("window"));
            g.drawImageAt(image, 0, 0);
            test::writeReviewPng(onGround,
                                 "structure-tab-long-" + name + "-" + std::to_string(juce::roundToInt(zoom * 100)));
        }
    }
    test::useTheme();
}

} // namespace
} // namespace rv::ui
