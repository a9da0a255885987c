// The note panel and its stroke bars: what each state of the selection
// shows, and the exact hit each button, box, wheel and bar drag commits
// through the grid.
#include "StepGridFixture.h"

#include "ui/views/NotePanel.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

using juce::ModifierKeys;

// Each test runs after test::useTheme() in SetUp, so every panel and bar built in a test is made
// with a current theme in place.
class NotePanelTest : public testing::Test
{
protected:
    void SetUp() override { test::useTheme(); }
};

// A grid and its panel, the owner's part played by the fixture: each edit is
// recorded, shown again and the panel refreshed, as the session would.
struct NotePanelFixture
{
    // Declared first because members are built in declaration order: the recorder and the panel
    // below take the grid by reference and must be constructed after it.
    StepGrid grid;
    test::GridRecorder recorder{grid};
    NotePanel panel{grid};

    // onEdit is set only after test::show, so nothing done while showing the pattern reaches the
    // recorder. From then on each edit is stored, put back with setPattern and followed by a
    // refresh, so a second control used in one test starts from the first one's result.
    explicit NotePanelFixture(const Pattern& pattern, const std::string& mode = "section")
    {
        test::show(grid, pattern, mode);
        grid.onEdit = [this](const Pattern& p) {
            recorder.edits.push_back(p);
            grid.setPattern(p);
            panel.refresh();
        };
        // A fixed size gives the controls real bounds: ChanceWheel aims at chanceValue's bounds,
        // and the bar drags need bars wider than 100 px.
        panel.setSize(330, 180);
    }

    void select(const std::string& lane, int step)
    {
        grid.selectCell(lane, step);
        panel.refresh();
    }

    // Reads the grid's own pattern, which onEdit replaces on each commit; nullopt when the cell
    // holds no hit.
    std::optional<Hit> hitAt(const std::string& lane, int step) const { return grid.content.pattern.hit(lane, step); }
};

// Fixed order of 11 flags: the 4 stroke buttons, the 4 chance buttons, then resetLevels, everyBox
// and onBox. In the 75 % case, entries 8 and 10 are off because that hit has no levels and an
// every of 1.
std::vector<bool> enabledStates(NotePanel& p)
{
    std::vector<bool> states;
    for (auto& b : p.strokeButtons)
        states.push_back(b.isEnabled());
    for (auto& b : p.chanceButtons)
        states.push_back(b.isEnabled());
    states.push_back(p.resetLevels.isEnabled());
    states.push_back(p.everyBox.isEnabled());
    states.push_back(p.onBox.isEnabled());
    return states;
}

// Eight toggles: strokeButtons[0..3] stand for 1 to 4 strokes, and chanceButtons[0], [1] and [3]
// for 100, 75 and 25 %.
std::vector<bool> toggles(NotePanel& p)
{
    std::vector<bool> states;
    for (auto& b : p.strokeButtons)
        states.push_back(b.getToggleState());
    for (auto& b : p.chanceButtons)
        states.push_back(b.getToggleState());
    return states;
}

juce::StringArray onItems(NotePanel& p)
{
    juce::StringArray items;
    for (int i = 0; i < p.onBox.getNumItems(); ++i)
        items.add(p.onBox.getItemText(i));
    return items;
}

// Guards every state refresh shows, and that refresh itself never commits.
TEST_F(NotePanelTest, RefreshShowsTheSelection)
{
    // As the cases below read them, Hit's third to seventh arguments are stroke count, chance,
    // every, bar and levels. This hit plays 3 strokes at 60 %, on bar 2 of every 4, with two
    // levels.
    const Hit shaped(100, 0.0, 3, 0.6, 4, 2, {80, 60});
    const Pattern pattern = Pattern().withHit("snare", 2, shaped).withHit("kick", 0, Hit(90, 0.0, 1, 0.75));
    const std::vector<bool> allOff(11, false);
    struct Case
    {
        const char* name;
        std::string mode;
        std::optional<GridCell> cell;
        juce::String title;
        std::vector<bool> enabled;
        std::vector<bool> toggled;
        juce::String chance;
        int every;
        juce::StringArray on;
        int onId;
    };
    // No selection, an empty cell and both frozen cases disable all 11 controls, but frozen still
    // shows the hit's toggles, chance and cycle. With a hit, everyBox's id equals every, and onBox
    // lists bar 1 up to bar every, with the hit's bar selected.
    const Case cases[] = {
        {"no selection",
         "section",
         std::nullopt,
         "Note: click one in the grid",
         allOff,
         std::vector<bool>(8, false),
         "",
         1,
         {"bar 1"},
         1},
        {"empty cell",
         "section",
         GridCell{"kick", 4},
         juce::String::fromUTF8("Note · Kick · step 5 · empty"),
         allOff,
         std::vector<bool>(8, false),
         "",
         1,
         {"bar 1"},
         1},
        {"3 strokes at 60 %",
         "section",
         GridCell{"snare", 2},
         juce::String::fromUTF8("Note · Snare · step 3"),
         std::vector<bool>(11, true),
         {false, false, true, false, false, false, false, false},
         "60 %",
         4,
         {"bar 1", "bar 2", "bar 3", "bar 4"},
         2},
        {"75 %",
         "section",
         GridCell{"kick", 0},
         juce::String::fromUTF8("Note · Kick · step 1"),
         {true, true, true, true, true, true, true, true, false, true, false},
         {true, false, false, false, false, true, false, false},
         "75 %",
         1,
         {"bar 1"},
         1},
        {"frozen",
         "frozen",
         GridCell{"snare", 2},
         juce::String::fromUTF8("Note · Snare · step 3 · frozen"),
         allOff,
         {false, false, true, false, false, false, false, false},
         "60 %",
         4,
         {"bar 1", "bar 2", "bar 3", "bar 4"},
         2},
        {"frozen empty",
         "frozen",
         GridCell{"kick", 4},
         juce::String::fromUTF8("Note · Kick · step 5 · empty · frozen"),
         allOff,
         std::vector<bool>(8, false),
         "",
         1,
         {"bar 1"},
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NotePanelFixture f(pattern, c.mode);
        if (c.cell)
            f.select(c.cell->first, c.cell->second);
        // Refreshed once more even after select, so a repeated refresh over the same cell is also
        // held to sending no edit.
        f.panel.refresh();
        EXPECT_EQ(f.panel.title.getText(), c.title);
        EXPECT_EQ(enabledStates(f.panel), c.enabled);
        EXPECT_EQ(toggles(f.panel), c.toggled);
        EXPECT_EQ(f.panel.chanceValue.getText(), c.chance);
        EXPECT_EQ(f.panel.everyBox.getSelectedId(), c.every);
        EXPECT_EQ(onItems(f.panel), c.on);
        EXPECT_EQ(f.panel.onBox.getSelectedId(), c.onId);
        EXPECT_TRUE(f.recorder.edits.empty());
    }
}

// Guards each control's exact hit.
TEST_F(NotePanelTest, ButtonsAndBoxesCommitTheExactHit)
{
    // Three strokes carry two levels, one fewer than the strokes. Going to 4 strokes adds a third
    // level copied from the last, 60.
    const Hit three(100, 0.0, 3, 1.0, 1, 1, {80, 60});
    struct Case
    {
        const char* name;
        Hit before;
        std::function<void(NotePanel&)> act;
        std::optional<Hit> after; // none: nothing sent
    };
    // Clicking the stroke count already shown, or resetting levels the hit lacks, sends nothing.
    // Choosing every 4 from every 1 puts the hit on bar 4, and going back to every 1 drops the bar
    // as well.
    const Case cases[] = {
        {"strokes 1 drops levels", three, [](NotePanel& p) { p.strokeButtons[0].onClick(); }, Hit(100)},
        {"strokes 3 on one", Hit(100), [](NotePanel& p) { p.strokeButtons[2].onClick(); }, Hit(100, 0.0, 3)},
        {"strokes 4 pads levels", three, [](NotePanel& p) { p.strokeButtons[3].onClick(); },
         Hit(100, 0.0, 4, 1.0, 1, 1, {80, 60, 60})},
        {"strokes unchanged", three, [](NotePanel& p) { p.strokeButtons[2].onClick(); }, std::nullopt},
        {"chance 25", Hit(100), [](NotePanel& p) { p.chanceButtons[3].onClick(); }, Hit(100, 0.0, 1, 0.25)},
        {"chance 100", Hit(100, 0.0, 1, 0.6), [](NotePanel& p) { p.chanceButtons[0].onClick(); }, Hit(100)},
        {"reset levels", three, [](NotePanel& p) { p.resetLevels.onClick(); }, Hit(100, 0.0, 3)},
        {"reset without levels", Hit(100, 0.0, 3), [](NotePanel& p) { p.resetLevels.onClick(); }, std::nullopt},
        {"every 4", Hit(100), [](NotePanel& p) { p.everyBox.setSelectedId(4, juce::sendNotificationSync); },
         Hit(100, 0.0, 1, 1.0, 4, 4)},
        {"every 1 from 4", Hit(100, 0.0, 1, 1.0, 4, 2),
         [](NotePanel& p) { p.everyBox.setSelectedId(1, juce::sendNotificationSync); }, Hit(100)},
        {"on 2 of 4", Hit(100, 0.0, 1, 1.0, 4, 4),
         [](NotePanel& p) { p.onBox.setSelectedItemIndex(1, juce::sendNotificationSync); }, Hit(100, 0.0, 1, 1.0, 4, 2)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NotePanelFixture f(Pattern().withHit("snare", 6, c.before));
        f.select("snare", 6);
        c.act(f.panel);
        if (c.after)
        {
            ASSERT_EQ(f.recorder.edits.size(), 1u);
            // The whole pattern is compared, so the edit may change nothing but the snare hit at
            // step index 6.
            EXPECT_EQ(f.recorder.edits[0], Pattern().withHit("snare", 6, c.after));
        }
        else
            EXPECT_TRUE(f.recorder.edits.empty());
    }
}

// Guards the cycle set in two steps as a user does it: every 4, then bar 2.
TEST_F(NotePanelTest, CycleEveryThenOn)
{
    NotePanelFixture f(Pattern().withHit("hat_closed", 3, Hit(70)));
    f.select("hat_closed", 3);
    // Every 4 commits with bar 4. The refresh that onEdit runs then refills onBox with four bars
    // and enables it before the next choice.
    f.panel.everyBox.setSelectedId(4, juce::sendNotificationSync);
    EXPECT_EQ(f.hitAt("hat_closed", 3), Hit(70, 0.0, 1, 1.0, 4, 4));
    EXPECT_EQ(onItems(f.panel), juce::StringArray({"bar 1", "bar 2", "bar 3", "bar 4"}));
    EXPECT_TRUE(f.panel.onBox.isEnabled());
    f.panel.onBox.setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(f.hitAt("hat_closed", 3), Hit(70, 0.0, 1, 1.0, 4, 2));
    EXPECT_EQ(f.recorder.edits.size(), 2u);
}

// Guards the wheel over the chance value: 5 % a notch within 5..100 %, and
// nothing anywhere else over the panel.
TEST_F(NotePanelTest, ChanceWheel)
{
    // Each case wheels twice over the centre of chanceValue. Up from 60 % gives 65 and then 70 %.
    // Down from 10 % stops at 5 % on the first notch. Down from 5 % or up from 100 % stays put.
    struct Case
    {
        double start;
        float delta;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {0.6, 1.0f, {0.65, 0.7}},
        {0.05, -1.0f, {0.05, 0.05}},
        {1.0, 1.0f, {1.0, 1.0}},
        {0.1, -1.0f, {0.05, 0.05}},
    };
    for (const auto& c : cases)
    {
        NotePanelFixture f(Pattern().withHit("snare", 6, Hit(100, 0.0, 1, c.start)));
        f.select("snare", 6);
        const auto value = f.panel.chanceValue.getBounds().toFloat();
        for (const double chance : c.expected)
        {
            test::wheel(f.panel, value.getCentre(), c.delta);
            EXPECT_EQ(f.hitAt("snare", 6)->chance, chance) << c.start;
        }
        test::wheel(f.panel, value.getTopLeft() - juce::Point<float>(3.0f, 3.0f), c.delta); // inside the 4 px margin
        test::wheel(f.panel, {2.0f, 2.0f}, c.delta);
        test::wheel(f.panel, value.getBottomRight() + juce::Point<float>(5.0f, 5.0f), c.delta);
        // Counts the edits the centre notches can have made: none when the first notch left the
        // chance unchanged, else one per notch. The +1 allows for the notch inside the margin, so
        // 60 % up allows at most 3 and 100 % up at most 1.
        const std::size_t moved = c.expected.front() == c.start ? 0u : c.expected.size();
        EXPECT_LE(f.recorder.edits.size(), moved + 1) << "only the margin counts";
    }
}

// Guards the stroke bars' geometry and one drag as one change.
TEST_F(NotePanelTest, StrokeBarsDrag)
{
    // At 200 × 50 px with 3 strokes, each bar is 48 px wide and the scale 31 px high. x 54.9 is
    // still stroke 0 while x 55 is stroke 1, and any x past the last bar, such as 900, stays at
    // stroke 2.
    StrokeBars bars;
    bars.setSize(200, 50);
    EXPECT_EQ(bars.fullScale(), 31.0f);
    EXPECT_EQ(bars.barWidth(3), 48.0f);
    EXPECT_EQ(bars.strokeAtX(4.0f, 3), 0);
    EXPECT_EQ(bars.strokeAtX(54.9f, 3), 0);
    EXPECT_EQ(bars.strokeAtX(55.0f, 3), 1);
    EXPECT_EQ(bars.strokeAtX(58.0f, 3), 1);
    EXPECT_EQ(bars.strokeAtX(112.0f, 3), 2);
    EXPECT_EQ(bars.strokeAtX(900.0f, 3), 2);

    const Hit three(100, 0.0, 3);
    std::optional<Hit> shown = three;
    std::vector<Hit> changes;
    bars.getHit = [&] { return shown; };
    bars.onChange = [&](const Hit& h) { changes.push_back(h); };

    // x 82 lies in stroke 1's bar. A level v sits at y = 16 + 31 − v·31/127 (127 at y 16, 0 at y
    // 47), so dragging up to y 2 gives 127, while stroke 2 comes out at 92. The whole drag sends
    // one change.
    test::drag(bars, {82.0f, 40.0f}, {82.0f, 2.0f});
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], Hit(100, 0.0, 3, 1.0, 1, 1, {127, 92}));
    EXPECT_FALSE(bars.dragHit.has_value());

    // getHit still returns three, whose strokes the bars show at 92, so releasing stroke 1 at 92
    // sends nothing.
    test::drag(bars, {82.0f, 40.0f}, {82.0f, 16.0f + 31.0f - 92.0f * 31.0f / 127.0f});
    EXPECT_EQ(changes.size(), 1u) << "released on the old values";

    bars.canEdit = [] { return false; };
    test::drag(bars, {82.0f, 40.0f}, {82.0f, 2.0f});
    test::wheel(bars, {82.0f, 30.0f}, 1.0f);
    EXPECT_EQ(changes.size(), 1u);

    bars.canEdit = [] { return true; };
    // x 130 lies in stroke 2's bar. One notch down takes it from 92 to 88, and stroke 1 stays at
    // 92 because shown never took the first change.
    test::wheel(bars, {130.0f, 30.0f}, -1.0f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], Hit(100, 0.0, 3, 1.0, 1, 1, {92, 88}));

    shown = Hit(100);
    test::drag(bars, {20.0f, 40.0f}, {20.0f, 2.0f});
    test::wheel(bars, {20.0f, 30.0f}, 1.0f);
    EXPECT_EQ(changes.size(), 2u) << "one stroke has no bars to shape";
}

// Guards the panel's bars wired to the selected hit through the grid.
TEST_F(NotePanelTest, StrokeBarsCommitThroughTheGrid)
{
    NotePanelFixture f(Pattern().withHit("snare", 6, Hit(100, 0.0, 3)));
    f.select("snare", 6);
    auto& bars = f.panel.bars;
    ASSERT_GT(bars.getWidth(), 100);
    // This lands 2 px into stroke 1's bar: past the 4 px left margin, the first bar and the 6 px
    // gap, with the width taken from the panel's own bars.
    const float x = 4.0f + bars.barWidth(3) + 6.0f + 2.0f;
    test::drag(bars, {x, 40.0f}, {x, 0.0f});
    ASSERT_EQ(f.recorder.edits.size(), 1u);
    EXPECT_EQ(f.hitAt("snare", 6), Hit(100, 0.0, 3, 1.0, 1, 1, {127, 92}));

    NotePanelFixture frozen(Pattern().withHit("snare", 6, Hit(100, 0.0, 3)), "frozen");
    frozen.select("snare", 6);
    test::drag(frozen.panel.bars, {x, 40.0f}, {x, 0.0f});
    EXPECT_TRUE(frozen.recorder.edits.empty());
}

// Guards bars too low for any scale (19 px or less): no change, nothing drawn.
TEST_F(NotePanelTest, StrokeBarsTooLow)
{
    // At each of these heights, a drag and a click must send neither a change nor a message, and
    // painting must still run without throwing.
    for (const int height : {0, 10, 19})
    {
        StrokeBars bars;
        bars.setSize(200, height);
        std::vector<Hit> changes;
        std::vector<juce::String> messages;
        bars.getHit = [] { return Hit(100, 0.0, 3); };
        bars.onChange = [&](const Hit& h) { changes.push_back(h); };
        bars.onMessage = [&](const juce::String& m) { messages.push_back(m); };
        test::drag(bars, {60.0f, 0.0f}, {60.0f, 18.0f});
        test::click(bars, {60.0f, 5.0f});
        EXPECT_NO_THROW(test::snapshot(bars));
        EXPECT_TRUE(changes.empty()) << height;
        EXPECT_TRUE(messages.empty()) << height;
    }
}

} // namespace
} // namespace rv::ui
