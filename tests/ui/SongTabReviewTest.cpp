// Pictures of the whole Song tab for a person to look at, in every built-in
// theme, both views, at the sizes the main view gives it by default and at its
// smallest (each with its song view and grid drawn, on a ground of the theme);
// and of the grid panel's states. Pixel probes of the panels, a
// toggled target and the dimmed letters use the test theme.
#include "SongTabFixture.h"
#include "StepGridFixture.h"

#include "model/BuiltinDocuments.h"
#include "support/PictureChecks.h"
#include "ui/shell/Theme.h"

namespace songtab {
namespace {

using SongTabReview = SongTabTest;

// The tab over the window's colour, as the main view shows it.
juce::Image picture(rv::ui::SongTab& tab)
{
    juce::Image image(juce::Image::ARGB, std::max(1, tab.getWidth()), std::max(1, tab.getHeight()), true);
    juce::Graphics g(image);
    g.fillAll(rv::ui::themeColour("window"));
    g.drawImageAt(rv::test::snapshot(tab), 0, 0);
    return image;
}

int sectionWithFills(rv::Session& session, std::size_t fills)
{
    for (std::size_t i = 0; i < session.rendered->sections.size(); ++i)
        if (session.rendered->sections[i].fillPatterns.size() == fills)
            return static_cast<int>(i);
    return -1;
}

TEST_F(SongTabReview, EveryThemeBothViewsBothSizes)
{
    rv::Library themes;
    rv::addBuiltinDocuments(themes);
    session().selectSection(1);
    session().anotherVersion("variation_seed");
    session().addMotif(false);
    session().selectSection(1);
    rv::test::click(tab->grid, rv::test::cellCentre(tab->grid, "perc", 2)); // an edited cell
    for (const auto& name : rv::ui::listThemes(themes))
    {
        rv::test::useTheme(rv::ui::loadTheme(themes, name));
        for (const auto& [label, width, height] : {std::tuple{"default", defaultWidth, defaultHeight},
                                                   std::tuple{"smallest", smallestWidth, smallestHeight}})
            for (const char* view : {"sections", "notes"})
            {
                tab->setView(view, false);
                tab->setSize(width, height);
                tab->refresh();
                const auto image = picture(*tab);
                const std::string what = name + " " + label + " " + view;
                auto& song = std::string_view(view) == "sections" ? tab->stripViewport : tab->rollViewport;
                EXPECT_TRUE(rv::test::showsContent(image, tab->getLocalArea(&song, song.getLocalBounds()),
                                                   what + " song"));
                EXPECT_TRUE(rv::test::showsContent(
                    image, tab->getLocalArea(&tab->gridViewport, tab->gridViewport.getLocalBounds()), what + " grid"));
                EXPECT_TRUE(rv::test::groundFromTheme(image, what));
                rv::test::writeReviewPng(image, "song-tab-" + name + "-" + label + "-" + view);
            }
    }
}

TEST_F(SongTabReview, GridStates)
{
    rv::Library themes;
    rv::addBuiltinDocuments(themes);
    rv::test::useTheme(rv::ui::loadTheme(themes, "console"));
    const int two = sectionWithFills(session(), 2);
    ASSERT_GE(two, 0);

    session().selectSection(1);
    session().addMotif(false);
    session().showMotif(0);
    ASSERT_EQ(tab->gridCaption.getText().substring(0, 7), "Motif A");
    rv::test::writeReviewPng(picture(*tab), "song-tab-state-motif-a-of-two");

    session().selectSection(two);
    session().showGroove();
    ASSERT_TRUE(tab->fillTargets[1].isVisible());
    rv::test::writeReviewPng(picture(*tab), "song-tab-state-groove-two-fills");

    session().showFillBar(1);
    ASSERT_TRUE(tab->gridCaption.getText().endsWith(juce::String::fromUTF8(" · bar 2 of 2")));
    rv::test::writeReviewPng(picture(*tab), "song-tab-state-second-fill-bar");

    session().selectSection(0);
    session().freezeSection();
    session().showFrozenBar(1);
    ASSERT_TRUE(tab->nextBar.isVisible());
    rv::test::writeReviewPng(picture(*tab), "song-tab-state-frozen-bars");

    session().selectSection(3);
    session().anotherVersion("variation_seed");
    ASSERT_TRUE(tab->sectionInfo.text.contains("\nVariation: "));
    rv::test::writeReviewPng(picture(*tab), "song-tab-state-section-variation");
}

// Probes away from text: both panels in "panel", nothing painted between or
// above them, a toggled target filled in "text", the letters of motifs not
// made yet drawn whole, the one a click makes readable.
TEST_F(SongTabReview, PanelsTargetsAndDimmedLetters)
{
    const int two = sectionWithFills(session(), 2);
    ASSERT_GE(two, 0);
    session().selectSection(two);
    session().showFillBar(0);
    const juce::Image image = rv::test::snapshot(*tab);
    const juce::Colour panel = rv::ui::themeColour("panel");
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, 4, tab->songArea.getCentreY()), panel));
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, 4, tab->gridArea.getCentreY()), panel));
    EXPECT_EQ(rv::test::pixelAt(image, 600, 2).getAlpha(), 0) << "above the song panel";
    EXPECT_EQ(rv::test::pixelAt(image, 600, tab->songArea.getBottom() + 3).getAlpha(), 0) << "between the panels";

    const auto target = tab->fillTargets[0].getBounds();
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, target.getX() + 3, target.getY() + 4),
                                     rv::ui::themeColour("text")))
        << rv::test::hex(rv::test::pixelAt(image, target.getX() + 3, target.getY() + 4));
    const auto groove = tab->grooveTarget.getBounds();
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, groove.getRight() - 3, groove.getY() + 4),
                                     rv::ui::themeColour("raised")));

    // B can be made (enabled, drawn whole), C not yet (disabled: its fill at 0.6 alpha).
    const juce::Colour raised = rv::ui::themeColour("raised");
    const auto b = tab->letters[1]->getBounds();
    const auto c = tab->letters[2]->getBounds();
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, b.getCentreX(), b.getY() + 4), raised, 4))
        << rv::test::hex(rv::test::pixelAt(image, b.getCentreX(), b.getY() + 4));
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, c.getX() + 4, c.getY() + 4),
                                     panel.overlaidWith(raised.withAlpha(0.6f)), 4))
        << rv::test::hex(rv::test::pixelAt(image, c.getX() + 4, c.getY() + 4));
    const auto a = tab->letters[0]->getBounds();
    EXPECT_TRUE(rv::test::sameColour(rv::test::pixelAt(image, a.getX() + 4, a.getY() + 4), raised))
        << "A made and not lit: full alpha";
}

} // namespace
} // namespace songtab
