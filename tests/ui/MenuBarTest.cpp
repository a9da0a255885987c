// The menu bar's four menus over a real processor's session, player and
// document store: every item's text, enabled and ticked state, and what
// choosing it does.
#include "StepGridFixture.h"
#include "plugin/Processor.h"
#include "support/MenuItems.h"
#include "support/UiTestSupport.h"
#include "text/Translation.h"
#include "ui/main/MenuBar.h"
#include "ui/shell/Theme.h"
#include "ui/views/StepGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv::ui {
namespace {

using test::choose;
using test::entryNamed;
using test::menuTexts;
using test::readMenu;

// The expected text for a separator in a `menuTexts` list, so each expected list shows where the
// menu's separators fall.
const juce::String emDash = juce::String::fromUTF8("—");

// Each test gets a fresh processor and hooks that only record what they are asked to do, so a test
// checks a menu's items and then the `calls` or `scales` that choosing them left.
class MenuBarTest : public test::ThemedTest
{
protected:
    RhyvoProcessor processor;
    // This binds into `processor` and relies on `processor` being declared first, since members
    // are built in declaration order.
    Session& session = *processor.session;
    MenuBarHooks hooks;
    std::vector<juce::String> calls;
    std::vector<float> scales;

    void SetUp() override
    {
        ThemedTest::SetUp();
        // Returning the action unchanged makes `choose` run an item's action at once, with nothing
        // deferred.
        hooks.wrap = [](std::function<void()> action) { return action; };
        // Each hook records its own name; `recordTitle` adds ":" and the title it received, so a
        // test can see which song title a save dialog was given.
        const auto record = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        const auto recordTitle = [this](const char* name) {
            return [this, name](const juce::String& title) { calls.push_back(juce::String(name) + ":" + title); };
        };
        hooks.openProject = record("openProject");
        hooks.loadMotif = record("loadMotif");
        hooks.importMotifMidi = record("importMotifMidi");
        hooks.loadStructure = record("loadStructure");
        hooks.saveToLibrary = record("saveToLibrary");
        hooks.saveMidiAs = record("saveMidiAs");
        hooks.saveProject = recordTitle("saveProject");
        hooks.saveMotif = recordTitle("saveMotif");
        hooks.saveStructure = recordTitle("saveStructure");
        hooks.refreshState = record("refreshState");
        hooks.onScale = [this](float scale) { scales.push_back(scale); };
        hooks.applyTheme = [this](const std::string& id) { calls.push_back("theme:" + juce::String(id)); };
        hooks.chooseLanguage = [this](const std::string& code) { calls.push_back("language:" + juce::String(code)); };
        hooks.copyNote = [this] {
            calls.push_back("copyNote");
            return true;
        };
        hooks.pasteNote = [this] {
            calls.push_back("pasteNote");
            return true;
        };
        // `noteClipboard` outlives a single test, so it is cleared before and after each one; a
        // Hit left over would otherwise enable Paste in the next test.
        noteClipboard.reset();
    }

    void TearDown() override { noteClipboard.reset(); }

    // Returns the submenu at `index` of the View menu: 0 holds themes, 1 window sizes and 2
    // languages. `at` throws instead of reading past the end.
    std::vector<test::MenuEntry> viewSub(int index)
    {
        return readMenu(viewMenuFor(processor.library, hooks)).at(static_cast<std::size_t>(index)).subMenu;
    }
};

TEST_F(MenuBarTest, FileMenu)
{
    session.song.title = "Night drive";
    auto items = readMenu(fileMenuFor(session, hooks));
    EXPECT_EQ(menuTexts(items),
              (std::vector<juce::String>{tr("New song"), emDash, tr("Open project…"), tr("Save project…"), emDash,
                                         tr("Load motif…"), tr("Save motif…"), tr("Save motif in the library…"),
                                         tr("Import motif from MIDI…"), emDash, tr("Load structure…"),
                                         tr("Save structure…"), emDash, tr("Save MIDI as…")}));
    // New song is a submenu and is skipped, so 9 of the 14 entries are chosen, in menu order.
    for (const auto& item : items)
        if (!item.separator && !item.isSubMenu)
            choose(item);
    EXPECT_EQ(calls, (std::vector<juce::String>{"openProject", "saveProject:Night drive", "loadMotif",
                                                "saveMotif:Night drive", "saveToLibrary", "importMotifMidi",
                                                "loadStructure", "saveStructure:Night drive", "saveMidiAs"}));

    // The title is the one the menu was built with.
    session.song.title = "Later";
    // Index 3 is "Save project…". It still reports the old title, so the title is captured when
    // the menu is built, not when the item is chosen.
    calls.clear();
    choose(items[3]);
    EXPECT_EQ(calls, std::vector<juce::String>{"saveProject:Night drive"});

    session.editedMotif.reset();
    session.rendered.reset();
    // With no edited motif and no rendered result, index 7 ("Save motif in the library…") and
    // index 13 ("Save MIDI as…") are disabled.
    items = readMenu(fileMenuFor(session, hooks));
    EXPECT_FALSE(items[7].enabled);
    EXPECT_FALSE(items[13].enabled);
}

// The built-in templates by their descriptions, a user's template by its name.
TEST_F(MenuBarTest, NewSongTemplates)
{
    // Storing a copy of the example song under a user name adds a fourth template that is listed
    // by its name.
    const auto example = processor.library.find("songs", "example_song");
    ASSERT_TRUE(example.has_value());
    processor.library.add("songs", "my_song", *example);
    const auto songs = readMenu(fileMenuFor(session, hooks)).front().subMenu;
    EXPECT_EQ(menuTexts(songs), (std::vector<juce::String>{tr("Empty (a single 8-bar section)"),
                                                           tr("Basic form (intro, verses, choruses, outro)"),
                                                           tr("Example form (the one Tembrio opens with)"), "my_song"}));
    // The empty template leaves one 8-bar section; the copied example at index 3 gives more than
    // one.
    choose(songs[0]);
    ASSERT_EQ(session.song.sections.size(), 1u);
    EXPECT_EQ(session.song.sections[0].bars, 8);
    choose(songs[3]);
    EXPECT_GT(session.song.sections.size(), 1u);
}

TEST_F(MenuBarTest, UndoAndRedoNames)
{
    // With empty undo and redo lists, both items show a bare label with their shortcut and are
    // disabled.
    session.undoSteps.clear();
    session.redoSteps.clear();
    auto items = readMenu(editMenuFor(session, nullptr, hooks));
    EXPECT_EQ(items[0].text, tr("Undo") + "\tCtrl+Z");
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[1].text, tr("Redo") + "\tCtrl+Y");
    EXPECT_FALSE(items[1].enabled);

    // Adding 7 BPM makes the tempo really change, so an undo step named "Tempo" is recorded.
    session.setTempo(session.song.bpm + 7.0);
    items = readMenu(editMenuFor(session, nullptr, hooks));
    EXPECT_EQ(items[0].text, trArgs("Undo: {action}", {{"action", tr("Tempo")}}) + "\tCtrl+Z");
    EXPECT_TRUE(items[0].enabled);
    // `tempo` is the changed value: Undo must move away from it and Redo must bring it back.
    const double tempo = session.song.bpm;
    choose(items[0]);
    EXPECT_NE(session.song.bpm, tempo);
    items = readMenu(editMenuFor(session, nullptr, hooks));
    EXPECT_EQ(items[1].text, trArgs("Redo: {action}", {{"action", tr("Tempo")}}) + "\tCtrl+Y");
    choose(items[1]);
    EXPECT_EQ(session.song.bpm, tempo);
}

// Without the Song tab current (no grid) the note items are disabled
// whatever the clipboard holds; with it, they follow the grid.
TEST_F(MenuBarTest, NoteItems)
{
    // Indices 3, 4 and 5 are Cut, Copy and Paste. A selected snare hit and a held clipboard note
    // would enable all three, so disabling without a grid comes only from the null grid.
    StepGrid grid;
    const Pattern pattern = session.editedMotif->withHit("snare", 4, Hit(100));
    test::show(grid, pattern);
    grid.selectCell("snare", 4);
    noteClipboard = Hit(90);

    auto items = readMenu(editMenuFor(session, nullptr, hooks));
    for (int i : {3, 4, 5})
        EXPECT_FALSE(items[static_cast<std::size_t>(i)].enabled) << items[static_cast<std::size_t>(i)].text;

    items = readMenu(editMenuFor(session, &grid, hooks));
    EXPECT_EQ(items[3].text, tr("Cut the note") + "\tCtrl+X");
    for (int i : {3, 4, 5})
        EXPECT_TRUE(items[static_cast<std::size_t>(i)].enabled) << items[static_cast<std::size_t>(i)].text;
    // Copy and Paste run through the hooks and are recorded; Cut is never chosen here.
    choose(items[4]);
    choose(items[5]);
    EXPECT_EQ(calls, (std::vector<juce::String>{"copyNote", "pasteNote"}));

    noteClipboard.reset();
    EXPECT_FALSE(readMenu(editMenuFor(session, &grid, hooks))[5].enabled);

    // Shown with "frozen", the grid disables Cut and Paste but keeps Copy enabled, even though a
    // cell is selected and the clipboard holds a note.
    test::show(grid, pattern, "frozen");
    grid.selectCell("snare", 4);
    noteClipboard = Hit(90);
    items = readMenu(editMenuFor(session, &grid, hooks));
    EXPECT_FALSE(items[3].enabled);
    EXPECT_TRUE(items[4].enabled);
    EXPECT_FALSE(items[5].enabled);
}

TEST_F(MenuBarTest, MotifAndDrawItems)
{
    auto items = readMenu(editMenuFor(session, nullptr, hooks));
    EXPECT_EQ(menuTexts(items).back(), tr("Fixed draw (the one of the MIDI files)"));
    // The last Edit item's tick mirrors `session.fixedDraw`; choosing it flips the flag, and a
    // menu built afterwards shows the new state.
    const bool fixed = session.fixedDraw;
    EXPECT_EQ(items.back().ticked, fixed);
    choose(items.back());
    EXPECT_EQ(session.fixedDraw, !fixed);
    EXPECT_EQ(readMenu(editMenuFor(session, nullptr, hooks)).back().ticked, !fixed);

    // "Clear motif" must leave `editedMotif` holding a different object than before.
    const auto before = session.editedMotif;
    choose(entryNamed(items, tr("Clear motif")));
    EXPECT_NE(session.editedMotif, before);
}

TEST_F(MenuBarTest, WindowSizes)
{
    struct Case
    {
        float scale;
        std::optional<float> larger, smaller;
        // This index covers the eight step entries at 6..13 of the submenu; for example, scale 1.0
        // ticks index 2, which is 100 %.
        int ticked; // index in the table, -1 for none
    };
    const Case cases[] = {{1.0f, 1.1f, 0.9f, 2},
                          {2.0f, std::nullopt, 1.75f, 7},
                          {0.75f, 0.9f, std::nullopt, 0},
                          {1.3f, 1.5f, 1.25f, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        const float scale = c.scale;
        // The scale is captured by value, so each case's menu reads its own scale.
        hooks.getScale = [scale] { return scale; };
        const auto sizes = viewSub(1);
        ASSERT_EQ(sizes.size(), 14u);
        EXPECT_EQ(sizes[2].text, tr("Larger"));
        EXPECT_EQ(sizes[4].text, tr("Normal size") + "\tCtrl+0");
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(sizes[static_cast<std::size_t>(6 + i)].ticked, i == c.ticked)
                << sizes[static_cast<std::size_t>(6 + i)].text;
        // Entries 2 and 3 are Larger and Smaller. An end of the range produces no `onScale` call,
        // so at 2.0 only 1.75 is recorded.
        scales.clear();
        choose(sizes[2]);
        choose(sizes[3]);
        std::vector<float> expected;
        if (c.larger)
            expected.push_back(*c.larger);
        if (c.smaller)
            expected.push_back(*c.smaller);
        EXPECT_EQ(scales, expected);
    }
    // The last of the 14 entries is the largest step.
    EXPECT_EQ(viewSub(1)[13].text, juce::String::fromUTF8("200 %"));
}

// Without the editor's callbacks the scale counts as 1 and nothing breaks.
TEST_F(MenuBarTest, WindowSizeWithoutCallbacks)
{
    // `getScale` is never set in this test, so the scale counts as 1 and entry 8 (100 %) is
    // ticked.
    hooks.onScale = nullptr;
    auto sizes = viewSub(1);
    EXPECT_EQ(sizes[0].text, tr("Fill the screen") + "\tF11");
    EXPECT_FALSE(sizes[0].enabled);
    EXPECT_FALSE(sizes[0].ticked);
    EXPECT_TRUE(sizes[8].ticked);
    // Larger, Smaller, Normal size and one step entry are chosen with `onScale` null; the test
    // only requires that nothing breaks.
    for (std::size_t i : {2u, 3u, 4u, 9u})
        choose(sizes[i]);

    bool toggled = false;
    // Without `onToggleFillScreen`, "Fill the screen" is disabled. Setting it enables the item,
    // and its tick follows `isFillScreen`.
    hooks.onToggleFillScreen = [&toggled] { toggled = true; };
    sizes = viewSub(1);
    EXPECT_TRUE(sizes[0].enabled);
    EXPECT_FALSE(sizes[0].ticked);
    choose(sizes[0]);
    EXPECT_TRUE(toggled);
    hooks.isFillScreen = [] { return true; };
    EXPECT_TRUE(viewSub(1)[0].ticked);
}

// Sorted by label whatever the order of the list; a user theme whose "name"
// differs from its document name is never ticked; a broken one is left out.
TEST_F(MenuBarTest, ThemeMenu)
{
    const auto studio = processor.library.find("themes", "studio");
    ASSERT_TRUE(studio.has_value());
    // This copy claims the current theme's "name" but is stored as "mine", so it must stay
    // unticked. Its label "aardvark" is expected after every capitalised label.
    Json mine = parseJson(*studio);
    mine.set("name", "studio");
    mine.set("label", "aardvark");
    processor.library.add("themes", "mine", mine.dump());
    // Unparsable JSON; this theme must not appear in the list.
    processor.library.add("themes", "broken", "{ not json");
    setCurrentTheme(loadTheme(processor.library, "studio"));

    const auto themes = viewSub(0);
    EXPECT_EQ(menuTexts(themes), (std::vector<juce::String>{"Dark studio", "Hardware panel", "Rhythm console",
                                                            "Synthwave night", "aardvark"}));
    std::vector<bool> ticks;
    for (const auto& theme : themes)
        ticks.push_back(theme.ticked);
    EXPECT_EQ(ticks, (std::vector<bool>{true, false, false, false, false}));
    choose(themes[4]);
    // Choosing a theme passes its document name, not the "name" field inside it.
    EXPECT_EQ(calls, std::vector<juce::String>{"theme:mine"});
}

// English first, then each translation document of the store by its own name.
TEST_F(MenuBarTest, LanguageMenu)
{
    processor.library.add("i18n", "xx", R"({"code": "xx", "language": "Xish", "strings": {}})");
    // Its "code" differs from its document name and it has no "strings", and its language name
    // must not be listed.
    processor.library.add("i18n", "yy", R"({"code": "zz", "language": "Wrong"})");
    const auto languages = viewSub(2);
    ASSERT_GE(languages.size(), 2u);
    EXPECT_EQ(languages.front().text, "English");
    EXPECT_TRUE(languages.front().ticked);
    const auto& xish = entryNamed(languages, "Xish");
    EXPECT_FALSE(xish.ticked);
    for (const auto& language : languages)
        EXPECT_NE(language.text, "Wrong");
    choose(xish);
    // Choosing a language passes the document name "xx".
    EXPECT_EQ(calls, std::vector<juce::String>{"language:xx"});
}

TEST_F(MenuBarTest, ListenFlippedTwice)
{
    // `followHost` is read with `load`, so it is an atomic flag, and the tick must match it before
    // and after each flip.
    const bool first = processor.engine.followHost.load();
    auto items = readMenu(listenMenuFor(processor.engine, hooks));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, tr("Play with the host transport"));
    EXPECT_EQ(items[0].ticked, first);
    choose(items[0]);
    EXPECT_EQ(processor.engine.followHost.load(), !first);
    items = readMenu(listenMenuFor(processor.engine, hooks));
    EXPECT_EQ(items[0].ticked, !first);
    choose(items[0]);
    EXPECT_EQ(processor.engine.followHost.load(), first);
    // Each flip asks the hooks to refresh the state once.
    EXPECT_EQ(calls, (std::vector<juce::String>{"refreshState", "refreshState"}));
}

} // namespace
} // namespace rv::ui
