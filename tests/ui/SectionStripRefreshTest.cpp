// The section strip under the Song tab's refresh, which hands it the model on
// every tick. Faults guarded: a click between a refresh and the next paint
// finding no pill (the popup never opens), an unchanged model that still
// repaints the strip or changes what it shows, and a render in place that
// changes a block without a repaint.
#include "tests/ui/SongViewFixtures.h"
#include "ui/views/SectionStrip.h"

#include <gtest/gtest.h>

namespace {

// Counts the repaints asked of the component it is set on, and paints nothing.
struct RepaintCounter : juce::CachedComponentImage
{
    explicit RepaintCounter(int& counter) : count(counter) {}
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

// The session renders again in place, behind an unchanged model: the strip
// repaints when anything its blocks show of a section changed, and not for
// what they do not show (the grooves, the fills' patterns, the characters).
TEST(StripRefresh, ARenderInPlaceRepaintsWhatTheBlocksShow)
{
    RefreshedStrip s;
    s.view.songRendered();
    auto& spans = s.song.session->rendered->sections;
    ASSERT_GE(spans.size(), 2u);
    EXPECT_EQ(s.repaintsOf([&s] { s.view.songRendered(); }), 0);

    struct Case
    {
        const char* name;
        std::function<void(rv::SectionSpan&)> change;
        bool shown;
    };
    const std::vector<Case> cases{
        {"name", [](rv::SectionSpan& span) { span.name += " 2"; }, true},
        {"start", [](rv::SectionSpan& span) { span.startTick += 480; }, true},
        {"end", [](rv::SectionSpan& span) { span.endTick += 480; }, true},
        {"first bar", [](rv::SectionSpan& span) { ++span.firstBar; }, true},
        {"bars", [](rv::SectionSpan& span) { ++span.bars; }, true},
        {"energy", [](rv::SectionSpan& span) { span.energy += 0.25; }, true},
        {"meter",
         [](rv::SectionSpan& span) {
             span.numerator = 7;
             span.denominator = 8;
         },
         true},
        {"fill", [](rv::SectionSpan& span) { span.fill = "drop"; }, true},
        {"frozen", [](rv::SectionSpan& span) { span.frozen = !span.frozen; }, true},
        {"motif", [](rv::SectionSpan& span) { span.motif = 2; }, true},
        {"groove", [](rv::SectionSpan& span) { span.pattern.lanes.clear(); }, false},
        {"fill patterns", [](rv::SectionSpan& span) { span.fillPatterns.clear(); }, false},
        {"characters", [](rv::SectionSpan& span) { span.characters.push_back("ride"); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const rv::SectionSpan before = spans[1];
        c.change(spans[1]);
        EXPECT_EQ(s.repaintsOf([&s] { s.view.songRendered(); }) > 0, c.shown);
        spans[1] = before;
        s.view.songRendered();
    }

    // A section more or less.
    spans.push_back(spans.back());
    EXPECT_GT(s.repaintsOf([&s] { s.view.songRendered(); }), 0);
    spans.pop_back();
    EXPECT_GT(s.repaintsOf([&s] { s.view.songRendered(); }), 0);
}

} // namespace
