// The editor in a real top-level window, driven as a user drives it: mouse and
// keys synthesised at the X server (xdotool), so they reach the program
// through the window system with its real timing, while the view's refresh
// timer runs. Faults guarded: the keys going to the first field or button of
// a tab just clicked; pill clicks lost to the refresh (a menu that never
// opens, or one that closes at once); a Complexity drag that is silent until
// the knob is let go; tooltips that no longer show, or whose timers keep
// running while the mouse rests; a release or key taken into Xlib's queue
// while the program was busy and left there until the mouse moves; in the
// Structure table of a long song, the row being typed in lost or handed to
// another section when the wheel scrolls it out of sight, and Tab stopping
// at the rows built for the sight; a header field that keeps a
// juce::TextEditor (and with it JUCE's global mouse poll) alive while the
// editor stands idle.
#include "model/DocumentLimits.h"
#include "plugin/Processor.h"
#include "plugin/RhyvoEditor.h"
#include "support/LargestSongs.h"
#include "support/UiTestSupport.h"
#include "ui/main/MainView.h"
#include "ui/views/SectionStrip.h"
#include "ui/views/SongTab.h"
#include "ui/views/StructureTab.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class RealUserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.session->selectSection(-1);
        editor.reset(static_cast<RhyvoEditor*>(processor.createEditor()));
        // Small enough for the whole window to lie on the virtual screen.
        editor->applyZoom(0.75f);
        editor->addToDesktop(0);
        editor->setTopLeftPosition(0, 0);
        editor->setVisible(true);
        editor->toFront(true);
        ASSERT_TRUE(rv::test::pumpUntil([this] { return editor->isShowing() && view().focusGrabbed; }, 5000));
        // The keys go where the window system sends them: to the window with its
        // focus, then inside it to the view, asked again until the window is viewable.
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", juce::String(windowId())}));
        ASSERT_TRUE(rv::test::pumpUntil(
            [this] {
                if (!view().hasKeyboardFocus(false))
                    view().grabKeyboardFocus();
                return view().hasKeyboardFocus(false);
            },
            5000));
    }

    void TearDown() override
    {
        // A test stopped by a failure between its press and its release leaves
        // the button held at the X server; a release lost on a busy machine
        // leaves JUCE's press held. Either way the clicks of every later test
        // of the process would be drags.
        if (juce::ModifierKeys::getCurrentModifiersRealtime().isLeftButtonDown())
            xdotool({"mouseup", "1"});
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
        auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
        if (peer != nullptr && mouse.getCurrentModifiers().isAnyMouseButtonDown())
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                                   peer->globalToLocal(mouse.getScreenPosition()), juce::ModifierKeys(),
                                   juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        juce::PopupMenu::dismissAllActiveMenus();
        rv::test::pumpMessages();
        if (processor.session != nullptr)
            processor.session->stop();
        editor.reset();
    }

    rv::ui::MainView& view() { return *editor->mainView; }
    rv::Session& session() { return *processor.session; }

    juce::uint64 windowId()
    {
        return static_cast<juce::uint64>(
            reinterpret_cast<juce::pointer_sized_uint>(editor->getPeer()->getNativeHandle()));
    }

    // Runs xdotool with these arguments, the program's messages delivered
    // meanwhile, and a little longer so that what the events caused is done.
    bool xdotool(const juce::StringArray& arguments, int settleMs = 60)
    {
        juce::ChildProcess tool;
        juce::StringArray command{"xdotool"};
        command.addArray(arguments);
        if (!tool.start(command, 0))
            return false;
        const bool ended = rv::test::pumpUntil([&tool] { return !tool.isRunning(); }, 10000);
        const auto until = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(settleMs);
        rv::test::pumpUntil([until] { return juce::Time::getMillisecondCounter() >= until; }, settleMs + 50);
        return ended && tool.getExitCode() == 0;
    }

    // Where a point of a component is on the screen.
    static juce::Point<int> onScreen(juce::Component& component, juce::Point<float> point)
    {
        return component.localPointToGlobal(point).roundToInt();
    }

    static juce::StringArray moveTo(juce::Point<int> at)
    {
        return {"mousemove", "--sync", juce::String(at.x), juce::String(at.y)};
    }

    // A press of a human's length at a point.
    bool clickAt(juce::Point<int> at, int delayMs = 0, int pressMs = 100)
    {
        auto arguments = moveTo(at);
        arguments.addArray({"sleep", juce::String(delayMs / 1000.0, 3), "mousedown", "1", "sleep",
                            juce::String(pressMs / 1000.0, 3), "mouseup", "1"});
        return xdotool(arguments);
    }

    bool clickTab(int index)
    {
        auto& button = *view().tabs.getTabbedButtonBar().getTabButton(index);
        return clickAt(onScreen(button, button.getLocalBounds().getCentre().toFloat()))
               && rv::test::pumpUntil([this, index] { return view().tabs.getCurrentTabIndex() == index; }, 5000);
    }

    static bool menuOpen()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && modal->getName() == "menu" && modal->isShowing();
    }

    RhyvoProcessor processor;
    std::unique_ptr<RhyvoEditor> editor;
};

TEST_F(RealUserTest, ClickATabThenTypeAShortcut)
{
    const auto name = session().song.title;
    ASSERT_TRUE(clickTab(1));
    ASSERT_TRUE(xdotool({"key", "BackSpace", "BackSpace", "space"}));
    // The window system may hand the keys over late on a busy machine.
    EXPECT_TRUE(rv::test::pumpUntil([this] { return session().playTarget == "song"; }, 5000)) << "Space plays";
    // A click elsewhere would commit a renamed song.
    const auto panel = view().knobPanel;
    ASSERT_TRUE(clickAt(onScreen(view(),
                                 {static_cast<float>(panel.getX() + 4), static_cast<float>(panel.getBottom() - 4)})));
    EXPECT_EQ(session().song.title, name);
    session().stop();

    session().selectSection(2);
    ASSERT_TRUE(clickTab(0));
    ASSERT_TRUE(xdotool({"key", "Return"}, 500));
    ASSERT_TRUE(session().selectedSection.has_value());
    EXPECT_EQ(*session().selectedSection, 2) << "Return stepped the section back";
}

// Guards: a key the X server delivered while the program was busy, and that
// a call of JUCE's outside its reading of events (here a query of the
// pointer) took into Xlib's queue, is handled at the next frame, not when the
// mouse next moves. This left a tab click's release waiting on a busy machine.
TEST_F(RealUserTest, AKeyTakenInWhileBusyIsHandledAtTheNextFrame)
{
    ASSERT_EQ(session().playTarget, "");
    // The program busy meanwhile: the key waits on the connection.
    juce::ChildProcess tool;
    ASSERT_TRUE(tool.start(juce::StringArray{"xdotool", "key", "space"}, 0));
    ASSERT_TRUE(tool.waitForProcessToFinish(10000));
    // A round trip of JUCE's own reads it into the queue, and nothing else
    // comes from the server while the view idles.
    juce::Desktop::getMousePosition();
    EXPECT_TRUE(rv::test::pumpUntil([this] { return session().playTarget == "song"; }, 2000)) << "Space plays";
    EXPECT_EQ(rv::ui::WaitingEventsWake::eventsWaiting(), 0);
}

TEST_F(RealUserTest, EveryPillOfEverySectionOpensItsMenu)
{
    session().addMotif(false); // every block shows its motif chip too
    rv::ui::SectionStrip& strip = view().songTab->strip;
    ASSERT_TRUE(rv::test::pumpUntil([&strip] { return !strip.pillMap().empty(); }));
    const auto visible = [&strip](juce::Rectangle<float> area) {
        auto* viewport = strip.findParentComponentOfClass<juce::Viewport>();
        const auto inView = viewport->getLocalArea(&strip, area);
        return viewport->getLocalBounds().toFloat().contains(inView)
               && juce::Desktop::getInstance().getDisplays().getTotalBounds(true).toFloat().contains(
                   strip.localAreaToGlobal(area));
    };

    // Counts the presses that reach the window's components.
    struct Presses : juce::MouseListener
    {
        int downs = 0;
        void mouseDown(const juce::MouseEvent&) override { ++downs; }
    } presses;
    editor->addMouseListener(&presses, true);
    juce::Random random(36);
    int clicks = 0;
    juce::StringArray missed;
    for (int round = 0; round < 3; ++round)
        for (const auto& [section, areas] : std::map(strip.pillMap()))
            for (int pill = 0; pill < 3; ++pill)
            {
                // Looked up again, as painted: a selection may scroll the strip.
                rv::test::pumpUntil([&strip, section] { return strip.pillMap().contains(section); }, 500);
                const auto found = strip.pillMap().find(section);
                if (found == strip.pillMap().end())
                    continue;
                const auto area = found->second[static_cast<std::size_t>(pill)];
                if (area.isEmpty() || !visible(area))
                    continue;
                const int downs = presses.downs;
                ASSERT_TRUE(clickAt(onScreen(strip, area.getCentre()), random.nextInt(34)));
                // The window system may hand the press over late on a busy machine.
                if (!rv::test::pumpUntil([&presses, downs] { return presses.downs > downs; }, 3000))
                    continue;
                ++clicks;
                const juce::String which = juce::String(section) + "/" + juce::String(pill);
                if (!rv::test::pumpUntil(menuOpen, 1000))
                    missed.add(which + " opened nothing");
                else if (rv::test::pumpUntil([] { return !menuOpen(); }, 300))
                    missed.add(which + " closed at once");
                juce::PopupMenu::dismissAllActiveMenus();
                rv::test::pumpUntil([] { return !menuOpen(); });
            }
    editor->removeMouseListener(&presses);
    EXPECT_GE(clicks, 30);
    EXPECT_TRUE(missed.isEmpty()) << missed.size() << " of " << clicks << " clicks: " << missed.joinIntoString(", ");
}

TEST_F(RealUserTest, TheStructureRowTypedInSurvivesTheWheelAndTabReachesRowsOutOfSight)
{
    session().commitStructure(rv::test::sectionsOfFourBars(rv::limits::maxSections), std::nullopt, {});
    ASSERT_TRUE(clickTab(1));
    auto& tab = *view().structureTab;
    ASSERT_TRUE(rv::test::pumpUntil([&tab] { return tab.rowFor(2) != nullptr; }));
    auto& row = *tab.rowFor(2);
    ASSERT_EQ(row.name.getText(), "chorus 1");
    ASSERT_TRUE(clickAt(onScreen(row.name, {30.0f, 14.0f})));
    ASSERT_TRUE(rv::test::pumpUntil([&row] { return row.name.hasKeyboardFocus(true); }, 5000));
    ASSERT_TRUE(xdotool({"key", "End", "type", " hook"}));

    // The wheel over the section numbers scrolls the table far down: the row
    // stays built where it was, with the focus and the text.
    ASSERT_TRUE(xdotool(moveTo(onScreen(tab.viewport, {20.0f, tab.viewport.getHeight() / 2.0f}))));
    for (int i = 0; i < 40 && tab.viewport.getViewPositionY() < 36 * 40; ++i)
        ASSERT_TRUE(xdotool({"click", "--repeat", "5", "5"}, 20));
    ASSERT_GE(tab.viewport.getViewPositionY(), 36 * 40);
    EXPECT_EQ(tab.rowFor(2), &row);
    EXPECT_TRUE(row.name.hasKeyboardFocus(true));
    ASSERT_TRUE(xdotool({"type", "s"}));
    ASSERT_TRUE(xdotool({"key", "Return"}, 300));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return session().song.sections[2].name == "chorus 1 hooks"; }, 5000))
        << session().song.sections[2].name;
    EXPECT_GE(tab.viewport.getViewPositionY(), 36 * 40) << "the commit left the table where it was";

    // Tab from the last row wholly in sight: the next row, brought into sight.
    const int last = tab.viewport.getViewArea().getBottom() / 36 - 1;
    auto& lastRow = *tab.rowFor(last);
    ASSERT_TRUE(clickAt(onScreen(lastRow.tempo, {20.0f, 14.0f})));
    ASSERT_TRUE(rv::test::pumpUntil([&lastRow] { return lastRow.tempo.hasKeyboardFocus(true); }, 5000));
    ASSERT_TRUE(xdotool({"key", "Tab", "Tab", "Tab", "Tab"}));
    EXPECT_TRUE(rv::test::pumpUntil(
        [&tab, last] {
            const auto* next = tab.rowFor(last + 1);
            return next != nullptr && next->number.hasKeyboardFocus(false);
        },
        5000));
    EXPECT_TRUE(tab.viewport.getViewArea().contains(juce::Rectangle<int>(0, 36 * (last + 1), 1, 36)));
}

TEST_F(RealUserTest, ComplexityIsHeardWhileTheKnobTurns)
{
    auto& knob = view().complexityKnob;
    const auto before = processor.engine.songClip;
    const int complexity = session().complexity;
    ASSERT_TRUE(xdotool(moveTo(onScreen(knob, knob.getLocalBounds().getCentre().toFloat()))));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    // The press reaches the knob before the hand moves, as a user's does; on
    // a busy machine the window system may hand either over late.
    ASSERT_TRUE(rv::test::pumpUntil([&knob] { return knob.isMouseButtonDown(true); }, 3000));
    // The knob turns with the mouse while the button is held.
    const auto turned = [this, complexity] { return session().complexity > complexity; };
    for (int step = 0; step < 6 && !turned(); ++step)
    {
        ASSERT_TRUE(xdotool({"mousemove_relative", "--sync", "--", "0", "-10"}));
        rv::test::pumpUntil(turned, 500);
    }
    ASSERT_TRUE(turned()) << "the knob did not follow the drag";
    const bool heard = processor.engine.songClip != before;
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    EXPECT_TRUE(rv::test::pumpUntil([&knob] { return !knob.isMouseButtonDown(true); }, 3000));
    EXPECT_TRUE(heard) << "the song did not change while the knob turned";
    EXPECT_TRUE(rv::test::pumpUntil([this] { return session().undoNames() == std::vector<juce::String>{"Complexity"}; }));
}

// Tooltips follow the mouse by its events: over a button the tip shows after
// JUCE's delay, and while the mouse rests (over the editor or elsewhere) no
// timer of theirs runs. JUCE's own tooltip window would ask the X server for
// the mouse position eighteen times a second for as long as the editor is open.
TEST_F(RealUserTest, ATipShowsAfterTheDelayAndARestingMouseRunsNoTimer)
{
    const auto below = editor->getScreenBounds().getBottomLeft() + juce::Point<int>(40, 60);
    ASSERT_TRUE(xdotool(moveTo(below)));
    EXPECT_FALSE(editor->tooltips.isVisible());
    EXPECT_FALSE(editor->tooltips.isWaiting());

    auto& button = view().historyButton;
    ASSERT_TRUE(xdotool(moveTo(onScreen(button, button.getLocalBounds().getCentre().toFloat()))));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return editor->tooltips.isVisible(); }, 3000))
        << "the tip shows after its delay";
    EXPECT_EQ(editor->tooltips.shownTip(), button.getTooltip());
    EXPECT_FALSE(editor->tooltips.isWaiting());

    ASSERT_TRUE(xdotool(moveTo(below)));
    EXPECT_FALSE(editor->tooltips.isVisible());
    EXPECT_FALSE(editor->tooltips.isWaiting());
}

// Guards the header's fields: no juce::TextEditor lies in the idle editor's
// shown views; a click on the tempo field still edits it, with the whole text
// selected, and Return commits what was typed; then none lies there again.
TEST_F(RealUserTest, AClickOnTheTempoFieldEditsItAndNoTextEditorLivesAtRest)
{
    EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*editor), 0);
    auto& field = view().tempoField;
    ASSERT_TRUE(clickAt(onScreen(field, field.getLocalBounds().getCentre().toFloat())));
    ASSERT_TRUE(rv::test::pumpUntil([&field] { return field.hasKeyboardFocus(true); }, 5000));
    EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*editor), 1);
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "98"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return session().song.bpm == 98.0; }, 5000));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return rv::test::countOf<juce::TextEditor>(*editor) == 0; }, 5000));
    EXPECT_EQ(field.getText(), "98");
    EXPECT_FALSE(field.hasKeyboardFocus(true));
}

// Guards the Structure tab's fields: on no tab does a juce::TextEditor lie in
// the idle editor, the tabs not shown included; a click on the song's name and
// on a section's name edits the field, Return commits what was typed, and once
// the focus has left no editor lies there again.
TEST_F(RealUserTest, AClickOnAStructureFieldEditsItAndNoTextEditorLivesAtRestOnAnyTab)
{
    // The Song tab last (a second click where the mouse already is waits in vain).
    for (int i = view().tabs.getNumTabs() - 1; i >= 0; --i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(clickTab(i));
        EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*editor), 0);
        EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*view().songTab), 0);
        EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*view().structureTab), 0);
    }
    ASSERT_TRUE(clickTab(1));
    auto& tab = *view().structureTab;
    ASSERT_TRUE(rv::test::pumpUntil([&tab] { return tab.rowFor(2) != nullptr; }));

    rv::test::writeReviewPng(tab.createComponentSnapshot(tab.getLocalBounds()), "structure_fields_at_rest");
    auto& songName = tab.songName;
    const auto title = session().song.title;
    ASSERT_TRUE(clickAt(onScreen(songName, {30.0f, songName.getHeight() / 2.0f})));
    ASSERT_TRUE(rv::test::pumpUntil([&songName] { return songName.hasKeyboardFocus(true); }, 5000));
    EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*editor), 1);
    ASSERT_TRUE(xdotool({"key", "End", "type", " live"}));
    ASSERT_TRUE(xdotool({"key", "Return"}, 300));
    EXPECT_TRUE(rv::test::pumpUntil([this, title] { return session().song.title == title + " live"; }, 5000))
        << session().song.title;

    auto& name = tab.rowFor(2)->name;
    const auto before = session().song.sections[2].name;
    ASSERT_TRUE(clickAt(onScreen(name, {30.0f, name.getHeight() / 2.0f})));
    ASSERT_TRUE(rv::test::pumpUntil([&name] { return name.hasKeyboardFocus(true); }, 5000));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return rv::test::countOf<juce::TextEditor>(*editor) == 1; }, 5000))
        << "the song's field is at rest again";
    ASSERT_TRUE(xdotool({"key", "End", "type", " hook"}));
    rv::test::writeReviewPng(tab.createComponentSnapshot(tab.getLocalBounds()), "structure_fields_editing");
    ASSERT_TRUE(xdotool({"key", "Return"}, 300));
    EXPECT_TRUE(rv::test::pumpUntil([this, before] { return session().song.sections[2].name == before + " hook"; }, 5000))
        << session().song.sections[2].name;
    EXPECT_TRUE(name.hasKeyboardFocus(true)) << "Return commits and the field keeps the keys";

    ASSERT_TRUE(clickTab(0));
    EXPECT_TRUE(rv::test::pumpUntil([this] { return rv::test::countOf<juce::TextEditor>(*editor) == 0; }, 5000));
    EXPECT_EQ(rv::test::countOf<juce::TextEditor>(*view().structureTab), 0);
}

} // namespace
