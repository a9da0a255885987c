// The views marked opaque, and the editor that leaves the main view's area to
// it, paint every pixel they own: JUCE paints nothing under an opaque view,
// so a pixel one of them skipped would show whatever was there before.
#include "support/EditorFixture.h"
#include "support/PaintedScreen.h"

#include "ui/views/SongTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const juce::Colour sentinel = juce::Colour(0xffff00ff);

// The pixels still showing the sentinel after the component painted itself
// over it, alone (its parents not painted).
int untouched(juce::Component& component, float scale)
{
    const auto size = (component.getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
    juce::Image image(juce::Image::ARGB, std::max(1, size.getWidth()), std::max(1, size.getHeight()), true);
    juce::Graphics g(image);
    g.fillAll(sentinel);
    g.addTransform(juce::AffineTransform::scale(scale));
    component.paintEntireComponent(g, true);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y) == sentinel)
                ++count;
    return count;
}

using OpaquePaintTest = rv::test::EditorTest;

// Guards the opaque flags: every view marked opaque covers its whole area,
// in each theme, at 100 % and 200 %.
TEST_F(OpaquePaintTest, AnOpaqueViewPaintsEveryPixel)
{
    for (const std::string theme : {"console", "hardware", "night", "studio"})
    {
        SCOPED_TRACE(theme);
        rv::ui::setCurrentTheme(rv::ui::loadTheme(processor.library, theme));
        auto& tab = *open().mainView->songTab;
        tab.setView("notes", false);
        const std::vector<std::pair<const char*, juce::Component*>> views{{"strip", &tab.strip},
                                                                          {"roll", &tab.roll},
                                                                          {"lane names", &tab.laneNames},
                                                                          {"grid", &tab.grid},
                                                                          {"step strip", &tab.stepStrip},
                                                                          {"velocity lane", &tab.velocityLane},
                                                                          {"note panel", &tab.notePanel}};
        for (const auto& [name, component] : views)
        {
            SCOPED_TRACE(name);
            EXPECT_TRUE(component->isOpaque());
            for (const float scale : {1.0f, 2.0f})
                EXPECT_EQ(untouched(*component, scale), 0) << scale;
        }
    }
}

// Guards the main view's ground, which it leaves out under the panels that
// it and the Song tab paint over wholly: with its children the view still
// paints every pixel, in each theme, tab and zoom.
TEST_F(OpaquePaintTest, TheMainViewPaintsEveryPixelAroundItsPanels)
{
    for (const std::string theme : {"console", "hardware", "night", "studio"})
    {
        SCOPED_TRACE(theme);
        rv::ui::setCurrentTheme(rv::ui::loadTheme(processor.library, theme));
        auto& view = *open().mainView;
        rv::test::PaintedScreen screen(view);
        for (const int tab : {0, 1})
        {
            SCOPED_TRACE(tab);
            view.tabs.setCurrentTabIndex(tab);
            for (const float scale : {1.0f, 2.0f})
                EXPECT_EQ(untouched(view, scale), 0) << scale;
        }
    }
}

// Guards the editor's own fill, which leaves the main view's area to the main
// view: at every zoom the picture is the one of the editor filling its whole
// area first.
TEST_F(OpaquePaintTest, TheEditorAndItsViewCoverEveryPixelAtEveryZoom)
{
    for (const float zoom : {0.6f, 1.0f, 1.25f, 2.0f})
    {
        SCOPED_TRACE(zoom);
        auto& editor = open();
        editor.applyZoom(zoom);
        // The same editor over a window-coloured background: the fill the
        // editor no longer makes under its view changes no pixel, not even a
        // pixel the view's edge covers in part.
        const auto picture = rv::test::snapshot(editor);
        juce::Image filledFirst(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        {
            juce::Graphics g(filledFirst);
            g.fillAll(rv::ui::themeColour("window"));
            editor.paintEntireComponent(g, true);
        }
        EXPECT_EQ(rv::test::differentPixels(picture, filledFirst).count, 0);
    }
}

} // namespace
