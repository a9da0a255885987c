// The section strip under the Song tab's refresh, which hands it the model on
// every tick. Faults guarded: a click between a refresh and the next paint
// finding no pill (the popup never opens), and an unchanged model that still
// repaints the strip or changes what it shows.
#include "tests/ui/SongViewFixtures.h"
#include "ui/views/SectionStrip.h"

#include <gtest/gtest.h>

namespace {

// Counts the repaints asked of the component it is set on, and paints nothing.
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter(int& counter)
        : count(counter)
    {
    }
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate(const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}
    int& count;
};

struct RefreshedStrip
{
    songviews::SongSession song;
    rv::ui::SectionStrip view;
    std::vector<juce::String> opened;

    RefreshedStrip()
    {
        view.setSize(1600, 80);
        view.setVisible(true);
        view.setSong(song.view());
        rv::test::snapshot(view);
        view.onBarsMenu = [this](int i, juce::Point<int>) { opened.push_back("bars " + juce::String(i)); };
        view.onFillMenu = [this](int i, juce::Point<int>) { opened.push_back("fill " + juce::String(i)); };
    }

    // How many repaints the call asks for.
    int repaintsOf(const std::function<void()>& call)
    {
        int count = 0;
        view.setCachedComponentImage(new RepaintCounter(count));
        count = 0; // setting it asked for one
        call();
        view.setCachedComponentImage(nullptr);
        return count;
    }
};

TEST(StripRefresh, PillsOfTheLastPaintAnswerUntilTheNextPaint)
{
    RefreshedStrip s;
    ASSERT_TRUE(s.view.pillMap().contains(1));
    const auto pills = s.view.pillMap().at(1);

    // A tick while playing: the playhead moved, the strip waits for its paint.
    auto model = s.song.view();
    model.playhead = 960;
    s.view.setSong(model);
    rv::test::click(s.view, pills[0].getCentre());
    rv::test::click(s.view, pills[1].getCentre());
    EXPECT_EQ(s.opened, (std::vector<juce::String>{"bars 1", "fill 1"}));

    // The next paint replaces the areas with those of the song it shows.
    s.view.setSong({});
    rv::test::snapshot(s.view);
    EXPECT_TRUE(s.view.pillMap().empty());
}

TEST(StripRefresh, AnUnchangedModelRepaintsNothing)
{
    RefreshedStrip s;
    const auto pills = s.view.pillMap();
    EXPECT_EQ(s.repaintsOf([&s] { s.view.setSong(s.song.view()); }), 0);
    EXPECT_EQ(s.view.pillMap(), pills);

    // Any change of what the strip shows repaints it.
    const std::vector<std::function<void(rv::ui::SongView&)>> changes = {
        [](rv::ui::SongView& m) { m.selected = 2; },
        [](rv::ui::SongView& m) { m.playhead = 480; },
        [](rv::ui::SongView& m) { m.cursor = 1920; },
        [](rv::ui::SongView& m) { m.edited = {1}; },
        [](rv::ui::SongView& m) { m.varied = {0}; },
        [](rv::ui::SongView& m) { m.motifCount = 2; },
        [](rv::ui::SongView& m) { m.colours.front() = juce::Colours::red; },
        [](rv::ui::SongView& m) { m.rendered = nullptr; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
    {
        SCOPED_TRACE(i);
        auto model = s.song.view();
        changes[i](model);
        EXPECT_GT(s.repaintsOf([&] { s.view.setSong(model); }), 0);
        s.view.setSong(s.song.view());
    }
}

} // namespace
