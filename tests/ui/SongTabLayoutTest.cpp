// The Song tab's layout: the view switch and its setting, the strip's rows and
// viewport height, the song panel's rows, the grid toolbar and the right
// column, checked against the numbers they are built from.
#include "SongTabFixture.h"

#include "tests/support/LongSong.h"
#include "ui/shell/Fonts.h"
#include "ui/shell/Theme.h"

#include <cmath>

namespace songtab {
namespace {

int measured(const juce::String& text, bool bold)
{
    const auto& theme = rv::ui::currentTheme();
    const juce::Font font = rv::ui::makeFont(theme.uiFamily, "Segoe UI", 13.0f,
                                             bold ? juce::Font::bold : juce::Font::plain);
    return static_cast<int>(std::ceil(font.getStringWidthFloat(text)));
}

using SongTabLayout = SongTabTest;

// A missing or unknown setting must open the Sections view, and only the
// user's switch may write the setting: a constructor that wrote it would
// overwrite the user's choice with the default on every start.
TEST_F(SongTabLayout, ViewSettingReadAndWrittenOnlyBySwitching)
{
    struct Case
    {
        const char* stored; // null: no setting
        const char* view;
    };
    for (const Case c :
         {Case{nullptr, "sections"}, Case{"notes", "notes"}, Case{"Notes", "sections"}, Case{"piano", "sections"}})
    {
        SCOPED_TRACE(c.stored == nullptr ? "none" : c.stored);
        settings->clear();
        if (c.stored != nullptr)
            settings->setValue("song_view", c.stored);
        makeTab(defaultWidth, defaultHeight);
        EXPECT_EQ(tab->view, c.view);
        const bool notes = tab->view == "notes";
        EXPECT_EQ(tab->notesButton.getToggleState(), notes);
        EXPECT_EQ(tab->sectionsButton.getToggleState(), !notes);
        EXPECT_EQ(tab->rollViewport.isVisible(), notes);
        EXPECT_EQ(tab->laneNames.isVisible(), notes);
        EXPECT_EQ(tab->stripViewport.isVisible(), !notes);
        EXPECT_EQ(settings->containsKey("song_view"), c.stored != nullptr) << "the constructor wrote the setting";
    }

    settings->clear();
    makeTab(defaultWidth, defaultHeight);
    tab->notesButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(settings->getValue("song_view"), "notes");
    EXPECT_EQ(tab->view, "notes");
    tab->sectionsButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(settings->getValue("song_view"), "sections");
}

// The strip gets as many rows as the tab's height leaves room for: at 820 px
// with 13 lanes, max(0, 814 - 496 - 182) / 86 + 1 = 2 rows at most, even for a
// song that would like three (the fewest rows giving 6 px per quarter, else 3).
TEST_F(SongTabLayout, StripRowsFollowTheHeight)
{
    session().song.sections = songviews::longSongSections();
    session().publishSong();
    const int width = 1600;
    makeTab(width, 1100);
    ASSERT_EQ(tab->strip.rowsFor(width - 20, 3), 3) << "a long song wants three rows at this width";
    EXPECT_EQ(tab->strip.rows, 3);
    tab->setSize(width, 820);
    EXPECT_EQ(tab->strip.rows, tab->strip.rowsFor(width - 20, 2));
    EXPECT_LT(tab->strip.rows, 3);
    tab->setSize(width, 700);
    EXPECT_EQ(tab->strip.rows, 1);

    // The Notes view gives the strip a single row.
    tab->setSize(width, 1100);
    tab->setView("notes", false);
    EXPECT_EQ(tab->strip.rows, 1);
}

// The strip's viewport is one scroll bar (8 px) taller when the strip is wider
// than it: rows x 86 + 4 against rows x 86 - 6.
TEST_F(SongTabLayout, StripViewportMakesRoomForItsScrollBar)
{
    tab->setSize(defaultWidth, defaultHeight);
    const int rows = tab->strip.rows;
    ASSERT_LE(tab->strip.preferredWidth(defaultWidth - 20), defaultWidth - 20) << "the example song fits";
    EXPECT_EQ(tab->stripViewport.getHeight(), rows * 86 - 6);
    EXPECT_EQ(tab->songArea, juce::Rectangle<int>(0, 6, defaultWidth, rows * 86 - 6 + 94));

    session().song.sections = songviews::longSongSections();
    session().publishSong();
    tab->setSize(smallestWidth, 690); // room for one row only
    tab->refresh();
    ASSERT_EQ(tab->strip.rows, 1);
    ASSERT_GT(tab->strip.preferredWidth(smallestWidth - 20), smallestWidth - 20) << "256 bars in one row scroll";
    EXPECT_EQ(tab->stripViewport.getHeight(), 86 + 4);
    EXPECT_EQ(tab->strip.getWidth(), tab->strip.preferredWidth(tab->stripViewport.getWidth()));
    EXPECT_EQ(tab->strip.getHeight(), 80);
    EXPECT_TRUE(tab->stripViewport.getHorizontalScrollBar().isVisible());
    EXPECT_EQ(tab->stripViewport.getScrollBarThickness(), 8);
}

// Row 1 and the actions row are filled from the right with the widths the
// buttons' texts need in the UI font at 13 px, bold for the actions.
TEST_F(SongTabLayout, SongPanelRowsFromTheRight)
{
    const int w = defaultWidth - 20;
    EXPECT_EQ(tab->notesButton.getBounds(), juce::Rectangle<int>(10 + w - 80, 14, 80, 24));
    EXPECT_EQ(tab->sectionsButton.getBounds(), juce::Rectangle<int>(10 + w - 170, 14, 90, 24));
    EXPECT_EQ(tab->nextSection.getBounds(), juce::Rectangle<int>(10 + w - 210, 14, 30, 24));
    EXPECT_EQ(tab->previousSection.getBounds(), juce::Rectangle<int>(10 + w - 244, 14, 30, 24));
    EXPECT_EQ(tab->songLine.getBounds(), juce::Rectangle<int>(10, 14, 330, 24));
    EXPECT_EQ(tab->legend.getBounds(), juce::Rectangle<int>(340, 14, w - 244 - 330 - 8, 24));

    // A section selected: the buttons name it and grow with their texts.
    session().selectSection(1);
    const int actionsTop = tab->stripViewport.getBottom() + 6;
    int right = 10 + w;
    const auto expectButton = [&](juce::Button& button, int width) {
        SCOPED_TRACE(button.getButtonText());
        right -= width;
        EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(right, actionsTop + 6, width, 28));
        right -= 6;
    };
    expectButton(tab->moreButton, 36);
    expectButton(tab->fillButton, std::clamp(measured(tab->fillButton.getButtonText(), true) + 28, 130, 260));
    expectButton(tab->variationButton, std::clamp(measured(tab->variationButton.getButtonText(), true) + 28, 160, 300));
    const int freeze = measured(juce::String::fromUTF8("❄ Unfreeze"), true) + 28;
    expectButton(tab->freezeButton, freeze);
    EXPECT_EQ(tab->sectionInfo.getBounds(), juce::Rectangle<int>(10, actionsTop, right + 6 - 10 - 10, 40));
}

// The toolbar: letters at their text widths without gaps, 10 px, the targets
// (at least 150 and 100 px), the frozen-bar arrows, then the buttons from the
// right with 6 px between them and the caption in what is left.
TEST_F(SongTabLayout, GridToolbarWidths)
{
    session().addMotif(false);
    const int section = findSection([](const rv::SectionSpan& span, const rv::Section&) {
        return span.fillPatterns.size() == 2;
    });
    ASSERT_GE(section, 0) << "the example song has a section with two fill bars";
    session().selectSection(section);

    const juce::Rectangle<int> area(10, 400, 1100, 30);
    tab->layoutGridToolbar(area);
    int x = 10;
    for (auto& letter : tab->letters)
    {
        const int w = std::max(32, measured(letter->getButtonText(), false) + 24);
        EXPECT_EQ(letter->getBounds(), juce::Rectangle<int>(x, 400, w, 30)) << letter->getButtonText();
        x += w;
    }
    x += 10;
    ASSERT_TRUE(tab->grooveTarget.isVisible());
    const int groove = std::max(150, measured(tab->grooveTarget.getButtonText(), false) + 32);
    EXPECT_EQ(tab->grooveTarget.getBounds(), juce::Rectangle<int>(x, 400, groove, 30));
    x += groove;
    for (auto& fill : tab->fillTargets)
    {
        ASSERT_TRUE(fill.isVisible());
        const int w = std::max(100, measured(fill.getButtonText(), false) + 32);
        EXPECT_EQ(fill.getBounds(), juce::Rectangle<int>(x, 400, w, 30)) << fill.getButtonText();
        x += w;
    }
    EXPECT_FALSE(tab->previousBar.isVisible());
    const int start = x + 10;
    int rem = area.getRight() - start;
    ASSERT_FALSE(tab->newMotifButton.isVisible());
    ASSERT_FALSE(tab->clearMotifButton.isVisible());
    for (juce::TextButton* button : {&tab->clearEditsButton, &tab->playGridButton})
    {
        const int w = measured(button->getButtonText(), true) + 28;
        rem -= w;
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(start + rem, 400, w, 30)) << button->getButtonText();
        rem -= 6;
    }
    EXPECT_EQ(tab->gridCaption.getBounds(), juce::Rectangle<int>(start, 400, rem, 30));
}

// The right column is a quarter of the grid panel, within 300..440 px, or all
// of a narrower panel; the grid gets the rest less a gap of up to 14 px.
TEST_F(SongTabLayout, RightColumnWidth)
{
    struct Case
    {
        int tabWidth;
        int column;
    };
    for (const Case c :
         {Case{defaultWidth, 300}, Case{1500, 370}, Case{2000, 440}, Case{1000, 300}, Case{250, 230}, Case{312, 292}})
    {
        SCOPED_TRACE(c.tabWidth);
        tab->setSize(c.tabWidth, defaultHeight);
        const int gw = c.tabWidth - 20;
        EXPECT_EQ(tab->velocityLane.getWidth(), c.column);
        EXPECT_EQ(tab->velocityLane.getX(), 10 + gw - c.column);
        EXPECT_EQ(tab->notePanel.getWidth(), c.column);
        EXPECT_EQ(tab->gridViewport.getX(), 10);
        EXPECT_EQ(tab->gridViewport.getWidth(), gw - c.column - std::min(14, gw - c.column));
    }
}

// Top to bottom in the right column: the velocity lane (between
// min(110, R - 192) and 300 px), 8 px, the note panel (at most 180 px), 4 px,
// and the help text, hidden when it would not fit even at 10.5 px.
TEST_F(SongTabLayout, RightColumnHeights)
{
    for (const int height : {defaultHeight, smallestHeight, 1200, 560, 470})
    {
        SCOPED_TRACE(height);
        tab->setSize(defaultWidth, height);
        const auto grid = tab->gridArea;
        const int top = grid.getY() + 8 + 30 + 8;
        const int r = std::max(0, grid.getHeight() - 16 - 30 - 8);
        const int column = tab->velocityLane.getWidth();
        const int help = static_cast<int>(std::ceil(tab->helpText.textHeight(static_cast<float>(column), 0.0f)));
        const int avail = r - 192;
        const int lo = std::min(std::max(0, avail), 110);
        const int m = std::min(avail - help, avail / 2);
        const int lane = std::min(r, m > 300 ? 300 : std::max(lo, m));
        EXPECT_EQ(tab->velocityLane.getBounds(), juce::Rectangle<int>(tab->velocityLane.getX(), top, column, lane));
        EXPECT_LE(lane, 300);
        const int panelTop = top + lane + std::min(8, r - lane);
        const int panel = std::min(180, r - lane - std::min(8, r - lane));
        EXPECT_EQ(tab->notePanel.getBounds(), juce::Rectangle<int>(tab->velocityLane.getX(), panelTop, column, panel));
        const int helpHeight = std::max(0, r - lane - std::min(8, r - lane) - panel - 4);
        EXPECT_EQ(tab->helpText.getY(), panelTop + panel + 4);
        EXPECT_EQ(tab->helpText.getHeight(), helpHeight);
        EXPECT_EQ(tab->helpText.isVisible(),
                  static_cast<float>(helpHeight) >= tab->helpText.textHeight(static_cast<float>(column), 10.5f));
    }
    tab->setSize(defaultWidth, 1200);
    EXPECT_TRUE(tab->helpText.isVisible());
    tab->setSize(defaultWidth, 470);
    EXPECT_FALSE(tab->helpText.isVisible()) << "no room left for the help";
}

// The grid's viewport is as high as the grid (plus its scroll bar when the
// grid is wider), within what is left above the step strip.
TEST_F(SongTabLayout, GridViewportAndStepStrip)
{
    for (const int height : {defaultHeight, smallestHeight, 1200})
    {
        SCOPED_TRACE(height);
        tab->setSize(defaultWidth, height);
        const int r = std::max(0, tab->gridArea.getHeight() - 16 - 30 - 8);
        const int top = tab->gridArea.getY() + 8 + 30 + 8;
        ASSERT_TRUE(tab->stepStrip.isVisible()) << "the test theme has step groups";
        const int scrollBar = tab->grid.getWidth() > tab->gridViewport.getWidth()
                                  ? tab->gridViewport.getScrollBarThickness()
                                  : 0;
        const int viewport = std::min(r, std::min(tab->grid.getHeight() + 2 + scrollBar, r - 22));
        EXPECT_EQ(tab->gridViewport.getY(), top);
        EXPECT_EQ(tab->gridViewport.getHeight(), viewport);
        EXPECT_EQ(tab->stepStrip.getBounds(),
                  juce::Rectangle<int>(10, top + viewport, tab->gridViewport.getWidth(), std::min(22, r - viewport)));
    }
    auto theme = rv::test::testTheme();
    theme.stepGroups.clear();
    rv::test::useTheme(theme);
    tab->resized();
    EXPECT_FALSE(tab->stepStrip.isVisible());
}

// Every child stays inside the tab at any size, even one too small for it.
TEST_F(SongTabLayout, NothingNegativeAtTinySizes)
{
    for (const auto& size :
         {juce::Point<int>(0, 0), juce::Point<int>(40, 30), juce::Point<int>(300, 120), juce::Point<int>(1116, 200)})
        for (const char* view : {"sections", "notes"})
        {
            SCOPED_TRACE(juce::String(size.x) + "x" + juce::String(size.y) + " " + view);
            tab->setView(view, false);
            tab->setSize(size.x, size.y);
            for (auto* child : tab->getChildren())
            {
                EXPECT_GE(child->getWidth(), 0);
                EXPECT_GE(child->getHeight(), 0);
            }
            EXPECT_GE(tab->gridArea.getHeight(), 0);
            EXPECT_NO_THROW(rv::test::snapshot(*tab));
        }
}

} // namespace
} // namespace songtab
