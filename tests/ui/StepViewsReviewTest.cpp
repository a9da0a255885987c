// Pictures of the step grid and its companions in every built-in theme, over
// the example song as the session shows it, for a person to look at:
// <build>/review/step-grid-<theme>.png and step-views-<theme>.png.
#include "StepGridFixture.h"

#include "model/BuiltinDocuments.h"
#include "ui/views/NotePanel.h"
#include "ui/views/StepStrip.h"
#include "ui/views/VelocityLane.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

// Pictures stacked top to bottom, each under its caption.
struct Sheet
{
    juce::Image image;
    // Declared after image because members are built in declaration order, so the image already
    // exists when this Graphics is bound to it in the constructor.
    juce::Graphics g;
    // Top of the next caption or picture, starting 8 px below the sheet's edge and only ever
    // moving down.
    int y = 8;

    Sheet(int width, int height) : image(juce::Image::ARGB, width, height, true), g(image)
    {
        g.fillAll(themeColour("window"));
    }

    void caption(const juce::String& text)
    {
        g.setColour(themeColour("text"));
        g.setFont(currentTheme().uiFont(14.0f, juce::Font::bold));
        // The caption takes an 18 px high band with 8 px margins on both sides, and y moves on by
        // 20, so the picture below starts 2 px under the text.
        g.drawText(text, 8, y, image.getWidth() - 16, 18, juce::Justification::centredLeft);
        y += 20;
    }

    // Leaves y alone, so two pictures can be placed side by side at different x before a single
    // next() moves past them.
    void place(const juce::Image& picture, int x = 8) { g.drawImageAt(picture, x, y); }

    // Moves past a picture of the given height plus a 12 px gap; a grid 300 px high moves y on by
    // 312.
    void next(int height) { y += height + 12; }
};

class StepViewsReview : public testing::Test
{
protected:
    test::SessionFixture session;
    // Filled with the built-in documents in SetUp, and read again by listThemes and loadTheme for
    // each theme the test draws.
    Library themes;

    void SetUp() override { addBuiltinDocuments(themes); }
};

// The session's groove of the first section, with the marks a user's work
// leaves: hand edits, conditional and multi-stroke hits.
GridContent worked(GridContent content)
{
    // Cells recorded as hand-edited; the pattern below puts hits on the same two cells.
    content.editedCells.insert({"snare", 6});
    content.editedCells.insert({"hat_closed", 3});
    // Each withHit returns a new pattern, so the chain must be assigned back to take effect.
    content.pattern = content.pattern.withHit("snare", 6, Hit(42))
                          .withHit("hat_closed", 3, Hit(100, 0.0, 3, 1.0, 1, 1, {70, 45}))
                          .withHit("hat_open", 14, Hit(90, 0.0, 1, 0.75))
                          .withHit("tom_high", 15, Hit(110, 0.0, 2, 1.0, 4, 4))
                          .withHit("perc", 5, Hit(35, 0.0, 1, 0.5));
    return content;
}

TEST_F(StepViewsReview, EveryThemeWithTheExampleSong)
{
    Session& s = *session.session;
    // Taken before any section is selected, and asserted to be the session's motif view.
    const GridContent motif = s.gridPattern();
    ASSERT_EQ(motif.mode, "motif");
    // The first section whose first bar opens with a crash of its own.
    GridContent groove;
    // Stops at the first section whose grid shows extra hits; if none has any, groove ends as the
    // last section's view and the expectation further down reports it.
    for (int i = 0; i < static_cast<int>(s.song.sections.size()) && groove.extraHits.empty(); ++i)
    {
        s.selectSection(i);
        groove = s.gridPattern();
    }
    ASSERT_EQ(groove.mode, "section");
    int fillSection = -1;
    // The first section of the rendered song that has fill patterns supplies the fill bar.
    for (std::size_t i = 0; i < s.rendered->sections.size() && fillSection < 0; ++i)
        if (!s.rendered->sections[i].fillPatterns.empty())
            fillSection = static_cast<int>(i);
    ASSERT_GE(fillSection, 0) << "the example song has fills";
    s.selectSection(fillSection);
    // Picks that section's first fill bar before its grid is read.
    s.gridFillBar = 0;
    const GridContent fill = s.gridPattern();
    ASSERT_TRUE(fill.fillStartStep.has_value());
    EXPECT_FALSE(groove.extraHits.empty()) << "the first bar's crash";
    GridContent frozen = groove;
    frozen.mode = "frozen";
    // Frozen view: the groove's content with bar 1's rendered pattern, no hand edits and no extra
    // hits.
    frozen.pattern = s.rendered->bars[1].pattern;
    frozen.editedCells.clear();
    frozen.extraHits.clear();

    // Padlocked rows apply only to the motif grid; the regenerated rows go to every grid.
    const std::set<std::string> locked{"hat_closed", "ride"};
    const std::set<std::string> regen{"kick", "snare", "hat_closed", "hat_open", "crash"};

    for (const auto& name : listThemes(themes))
    {
        // Names the theme in any failure raised inside this loop.
        SCOPED_TRACE(name);
        test::useTheme(loadTheme(themes, name));
        StepGrid grid;
        grid.setAvailableSize(900, 330);
        // One 400 px slot for each of the four grids, 1000 px wide around the 900 px the grid is
        // given.
        Sheet sheet(1000, 4 * 400);
        const std::pair<const char*, GridContent> grids[] = {
            {"motif: padlocks shut on two rows, live dice on five", motif},
            {"section groove: first-bar crash, hand edits, conditions, strokes, selection, playing step",
             worked(groove)},
            {"fill bar", fill},
            {"frozen bar", frozen},
        };
        for (const auto& [caption, content] : grids)
        {
            grid.setContent(content, content.mode == "motif" ? locked : std::set<std::string>{}, regen);
            // Cleared for every grid so the previous grid's selection and playing step do not
            // carry over; only the non-motif grids then select a cell and mark step 9 as playing.
            grid.selection.reset();
            grid.setPlayingStep(std::nullopt);
            if (content.mode != "motif")
            {
                grid.selectCell("hat_closed", 3);
                grid.setPlayingStep(9);
            }
            sheet.caption(caption);
            sheet.place(test::snapshot(grid));
            // Read after setContent, so the slot fits this content's grid.
            sheet.next(grid.getHeight());
        }
        test::writeReviewPng(sheet.image, "step-grid-" + name);

        // The companions, over the worked groove.
        grid.setContent(worked(groove), {}, regen);
        grid.setPlayingStep(std::nullopt);
        Sheet views(1000, 820);
        // Set before the lane is made; the caption shows the closed hi-hat lane.
        grid.selectedLane = "hat_closed";
        VelocityLane lane(grid);
        lane.setSize(420, 180);
        views.caption("velocity lane: closed hi-hat, a 3-stroke hit on step 4");
        views.place(test::snapshot(lane));
        views.next(lane.getHeight());

        juce::Viewport viewport;
        // The viewport does not own the grid; the strip is drawn against the viewport's scroll
        // position, first unscrolled, then scrolled 100 px and placed beside it at x 620.
        viewport.setViewedComponent(&grid, false);
        viewport.setBounds(0, 0, 600, grid.getHeight());
        StepStrip strip(grid, viewport);
        strip.setBounds(0, 0, 600, 22);
        views.caption("step strip, then scrolled 100 px");
        views.place(test::snapshot(strip));
        viewport.setViewPosition(100, 0);
        views.place(test::snapshot(strip), 620);
        views.next(strip.getHeight());
        // Detaches the grid again before the note panel works with it.
        viewport.setViewedComponent(nullptr, false);

        NotePanel panel(grid);
        panel.setSize(330, 160);
        struct State
        {
            const char* caption;
            std::optional<GridCell> cell;
            Hit hit;
            const char* mode;
        };
        const State states[] = {
            {"note panel: no selection", std::nullopt, Hit(96), "section"},
            {"on an empty cell", GridCell{"kick", 4}, Hit(96), "section"},
            {"a 3-stroke hit at 60 %", GridCell{"snare", 6}, Hit(100, 0.0, 3, 0.6, 4, 2, {80, 55}), "section"},
            {"frozen", GridCell{"snare", 6}, Hit(100, 0.0, 3, 0.6, 4, 2, {80, 55}), "frozen"},
        };
        int column = 0;
        for (const auto& state : states)
        {
            GridContent content = worked(groove);
            content.mode = state.mode;
            // Each state puts its own hit on snare step 6 and clears kick step 4, so the "empty
            // cell" state really selects an empty cell.
            content.pattern = content.pattern.withHit("snare", 6, state.hit).withHit("kick", 4, std::nullopt);
            grid.setContent(content, {}, {});
            // The selection is set directly, so the panel is refreshed by hand to show it.
            grid.selection = state.cell;
            panel.refresh();
            // Two panels to a row at x 8 and 358: an even column writes one caption for itself and
            // its right neighbour (none after the fourth), and an odd column moves down.
            if (column % 2 == 0)
                views.caption(juce::String(state.caption)
                              + (column + 1 < 4 ? juce::String(" | ") + states[column + 1].caption : ""));
            views.place(test::snapshot(panel), 8 + (column % 2) * 350);
            if (column % 2 == 1)
                views.next(panel.getHeight());
            ++column;
        }
        test::writeReviewPng(views.image, "step-views-" + name);
    }
}

} // namespace
} // namespace rv::ui
