// The keyboard shortcuts of the main view, row by row of its key table, on a
// real session and the Song tab's step grid: what each key does, and whether
// it reports the key used (an unused key goes on to the host).
#include "support/HeaderFixture.h"

#include "ui/views/SongTab.h"
#include "ui/views/StepGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

class KeysTest : public rv::test::HeaderViewTest
{
protected:
    void SetUp() override
    {
        HeaderViewTest::SetUp();
        engine().followHost = false;
        rv::ui::noteClipboard.reset();
    }

    void TearDown() override
    {
        rv::ui::noteClipboard.reset();
        HeaderViewTest::TearDown();
    }

    rv::ui::StepGrid& grid() { return view->songTab->grid; }

    // What a row of the key table starts from: nothing playing, no history,
    // no take, nothing selected or copied, the Song tab, no editor callbacks.
    void reset()
    {
        session().stop();
        // As the audio thread would: the stop request taken, the player stopped.
        engine().handledSerial = engine().serialCounter.load();
        engine().playState = 0;
        session().undoSteps.clear();
        session().redoSteps.clear();
        session().takes.clear();
        rv::ui::noteClipboard.reset();
        view->onToggleFillScreen = nullptr;
        view->onScale = nullptr;
        view->tabs.setCurrentTabIndex(0);
        grid().selection.reset();
        session().onChange();
    }

    // Selects the first cell of the grid that holds a hit.
    void selectAHit()
    {
        const auto hits = grid().content.pattern.hits();
        ASSERT_FALSE(hits.empty());
        grid().selectCell(hits.front().lane, hits.front().step);
    }

    // Selects the first cell of the grid that holds none.
    void selectAnEmptyCell()
    {
        const auto& pattern = grid().content.pattern;
        for (const auto& lane : pattern.lanes)
            for (int step = 0; step < static_cast<int>(lane.steps.size()); ++step)
                if (!lane.steps[static_cast<std::size_t>(step)])
                {
                    grid().selectCell(lane.name, step);
                    return;
                }
        FAIL() << "no empty cell";
    }

    int hitCount() { return static_cast<int>(session().editedMotif->hits().size()); }
};

// Guards every row of the key table, its modifiers and what it returns:
// Space only bare; Delete only with a selected note on the Song tab; F11 and
// Ctrl+0 only with their callbacks; Ctrl+Z undo and Ctrl+Shift+Z, Ctrl+Y and
// Ctrl+Shift+Y redo; the letters in either case, Alt with Ctrl ignored; the
// note clipboard only on the Song tab and without Shift, and an unused
// clipboard key not consumed.
TEST_F(KeysTest, KeyTable)
{
    int fillScreenCalls = 0;
    float scale = 0.0f;
    struct Row
    {
        const char* what;
        int key;
        int mods;
        std::function<void()> setUp; // runs after the common state is made
        bool returns;
        std::function<void()> check; // what must hold afterwards
    };
    const auto undos = [this] { return session().undoNames().size(); };
    const auto redos = [this] { return session().redoNames().size(); };
    std::size_t undoBefore = 0;
    std::size_t redoBefore = 0;
    int hitsBefore = 0;
    const auto structureTab = [this] { view->tabs.setCurrentTabIndex(1); };
    const auto hostMenus = [&] {
        view->onToggleFillScreen = [&] { ++fillScreenCalls; };
        view->onScale = [&](float s) { scale = s; };
    };

    const std::vector<Row> rows{
        {"space plays", juce::KeyPress::spaceKey, 0, {}, true, [&] { EXPECT_EQ(session().playTarget, "song"); }},
        {"shift+space", juce::KeyPress::spaceKey, shift, {}, false, [&] { EXPECT_EQ(session().playTarget, ""); }},
        {"ctrl+space", juce::KeyPress::spaceKey, ctrl, {}, false, [&] { EXPECT_EQ(session().playTarget, ""); }},
        {"delete, note selected", juce::KeyPress::deleteKey, 0, [&] { selectAHit(); }, true,
         [&] { EXPECT_EQ(hitCount(), hitsBefore - 1); }},
        {"backspace, note selected", juce::KeyPress::backspaceKey, 0, [&] { selectAHit(); }, true,
         [&] { EXPECT_EQ(hitCount(), hitsBefore - 1); }},
        {"delete, nothing selected", juce::KeyPress::deleteKey, 0, {}, false, [&] { EXPECT_EQ(hitCount(), hitsBefore); }},
        {"delete, empty cell", juce::KeyPress::deleteKey, 0, [&] { selectAnEmptyCell(); }, false,
         [&] { EXPECT_EQ(hitCount(), hitsBefore); }},
        {"delete, structure tab", juce::KeyPress::deleteKey, 0,
         [&] {
             selectAHit();
             structureTab();
         },
         false, [&] { EXPECT_EQ(hitCount(), hitsBefore); }},
        {"shift+delete", juce::KeyPress::deleteKey, shift, [&] { selectAHit(); }, false,
         [&] { EXPECT_EQ(hitCount(), hitsBefore); }},
        {"f11 without callback", juce::KeyPress::F11Key, 0, {}, false, [&] { EXPECT_EQ(fillScreenCalls, 0); }},
        {"f11", juce::KeyPress::F11Key, 0, hostMenus, true, [&] { EXPECT_EQ(fillScreenCalls, 1); }},
        {"alt+f11", juce::KeyPress::F11Key, alt, hostMenus, false, [&] { EXPECT_EQ(fillScreenCalls, 0); }},
        {"ctrl+z", 'z', ctrl, {}, true, [&] { EXPECT_EQ(undos(), undoBefore - 1); }},
        {"ctrl+Z", 'Z', ctrl, {}, true, [&] { EXPECT_EQ(undos(), undoBefore - 1); }},
        {"ctrl+alt+z", 'z', ctrl | alt, {}, true, [&] { EXPECT_EQ(undos(), undoBefore - 1); }},
        {"alt+z", 'z', alt, {}, false, [&] { EXPECT_EQ(undos(), undoBefore); }},
        {"ctrl+shift+z", 'Z', ctrl | shift, [&] { session().undo(1); }, true,
         [&] { EXPECT_EQ(redos(), redoBefore - 1); }},
        {"ctrl+y", 'y', ctrl, [&] { session().undo(1); }, true, [&] { EXPECT_EQ(redos(), redoBefore - 1); }},
        {"ctrl+shift+y", 'Y', ctrl | shift, [&] { session().undo(1); }, true,
         [&] { EXPECT_EQ(redos(), redoBefore - 1); }},
        {"ctrl+b", 'b', ctrl, {}, true, [&] { EXPECT_EQ(session().takes.size(), 1u); }},
        {"ctrl+shift+B", 'B', ctrl | shift, {}, true, [&] { EXPECT_EQ(session().takes.size(), 1u); }},
        {"ctrl+c, note selected", 'c', ctrl, [&] { selectAHit(); }, true,
         [&] {
             EXPECT_TRUE(rv::ui::noteClipboard.has_value());
             EXPECT_TRUE(status().startsWith("Note copied (")) << status();
         }},
        {"ctrl+c, nothing selected", 'c', ctrl, {}, false, [&] { EXPECT_FALSE(rv::ui::noteClipboard.has_value()); }},
        {"ctrl+shift+c", 'C', ctrl | shift, [&] { selectAHit(); }, false,
         [&] { EXPECT_FALSE(rv::ui::noteClipboard.has_value()); }},
        {"ctrl+c, structure tab", 'c', ctrl,
         [&] {
             selectAHit();
             structureTab();
         },
         false, [&] { EXPECT_FALSE(rv::ui::noteClipboard.has_value()); }},
        {"ctrl+x, note selected", 'x', ctrl, [&] { selectAHit(); }, true,
         [&] {
             EXPECT_TRUE(rv::ui::noteClipboard.has_value());
             EXPECT_EQ(hitCount(), hitsBefore - 1);
         }},
        {"ctrl+x, nothing selected", 'x', ctrl, {}, false, [&] { EXPECT_EQ(hitCount(), hitsBefore); }},
        {"ctrl+v, clipboard empty", 'v', ctrl, [&] { selectAnEmptyCell(); }, false,
         [&] {
             EXPECT_EQ(hitCount(), hitsBefore);
             EXPECT_EQ(status(), "No note copied yet: select one in the grid, then Ctrl+C");
         }},
        {"ctrl+v, a note copied", 'V', ctrl,
         [&] {
             rv::ui::noteClipboard = rv::Hit(77);
             selectAnEmptyCell();
         },
         true, [&] { EXPECT_EQ(hitCount(), hitsBefore + 1); }},
        {"ctrl+v, structure tab", 'v', ctrl,
         [&] {
             rv::ui::noteClipboard = rv::Hit(77);
             selectAnEmptyCell();
             structureTab();
         },
         false, [&] { EXPECT_EQ(hitCount(), hitsBefore); }},
        {"ctrl+0 without callback", '0', ctrl, {}, false, [&] { EXPECT_EQ(scale, 0.0f); }},
        {"ctrl+0", '0', ctrl, hostMenus, true, [&] { EXPECT_EQ(scale, 1.0f); }},
        {"ctrl+shift+0", '0', ctrl | shift, hostMenus, true, [&] { EXPECT_EQ(scale, 1.0f); }},
        {"a plain letter", 'a', 0, {}, false, [&] { EXPECT_EQ(undos(), undoBefore); }},
        {"ctrl+another letter", 'q', ctrl, {}, false, [&] { EXPECT_EQ(undos(), undoBefore); }},
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        reset();
        fillScreenCalls = 0;
        scale = 0.0f;
        session().setTempo(100.0);
        session().setTempo(90.0);
        session().pushUndo("Second", false);
        view->statusLabel.setText({}, juce::dontSendNotification);
        if (row.setUp)
            row.setUp();
        undoBefore = undos();
        redoBefore = redos();
        hitsBefore = hitCount();
        EXPECT_EQ(rv::test::pressKey(*view, row.key, juce::ModifierKeys(row.mods)), row.returns);
        row.check();
    }
}

// Guards the host against an exception leaving a key or mouse callback: the
// editor's callbacks that the keys and the About label call fail, and the
// failure shows on the status line instead.
TEST_F(KeysTest, FailingCallbacksReportInsteadOfThrowing)
{
    const auto fail = [] { throw std::runtime_error("the window is gone"); };
    view->onToggleFillScreen = fail;
    view->onScale = [fail](float) { fail(); };
    view->onAbout = fail;
    const struct
    {
        const char* what;
        std::function<void()> trigger;
    } cases[] = {
        {"F11", [this] { rv::test::pressKey(*view, juce::KeyPress::F11Key); }},
        {"Ctrl+0", [this] { rv::test::pressKey(*view, '0', juce::ModifierKeys(ctrl)); }},
        {"About label",
         [this] {
             view->mouseDown(rv::test::mouseEvent(view->aboutLabel, {4.0f, 4.0f}));
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        view->statusLabel.setText({}, juce::dontSendNotification);
        EXPECT_NO_THROW(c.trigger());
        EXPECT_EQ(status(), "Error: the window is gone");
    }
}

} // namespace
