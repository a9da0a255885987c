// The main view's menus, style popup, library dialogs and section popups as
// the view wires them over a real processor: what the menu bar asks the view
// for, what the dialogs (answered through the view's replaceable dialogs) do
// with the answers, where a removed library motif goes, and that nothing runs
// once the view is gone.
#include "support/MainViewFixture.h"
#include "support/MenuItems.h"

#include "model/Json.h"
#include "plugin/Processor.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/views/SongTab.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rv::test {
namespace {

const juce::String dash = juce::String::fromUTF8("—");

// A recorded askQuestion call. Its answer takes the index of the chosen button: the tests below
// use 0 for the first button (Replace or Remove) and 1 for Cancel.
struct Question
{
    juce::String title, text;
    juce::StringArray buttons;
    std::function<void(int)> answer;
};

// A recorded askText call; enter is what the view runs with the typed text when the user confirms.
struct TextRequest
{
    juce::String title, prompt, text, okButton;
    std::function<void(const juce::String&)> enter;
};

// The view with its dialogs answered by the test: each question and text
// request is kept with its callback, for the test to answer (or not).
class MainViewMenusTest : public MainViewTest
{
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        open();
    }

    // The view's four dialog hooks are replaced so that no real dialog, folder window or message
    // box appears. Each hook appends to a vector below, and the test answers later through the
    // stored callbacks.
    ui::MainView& open()
    {
        auto& shown = makeView();
        shown.askQuestion = [this](const juce::String& title, const juce::String& text,
                                   const juce::StringArray& buttons, std::function<void(int)> answer) {
            questions.push_back({title, text, buttons, std::move(answer)});
        };
        shown.askText = [this](const juce::String& title, const juce::String& prompt, const juce::String& text,
                               const juce::String& okButton, std::function<void(const juce::String&)> enter) {
            texts.push_back({title, prompt, text, okButton, std::move(enter)});
        };
        shown.openFolder = [this](const juce::File& folder) { opened.push_back(folder); };
        shown.messageBox = [this](const juce::String& title, const juce::String& text) {
            boxes.push_back(title + ": " + text);
        };
        return shown;
    }

    // readMenu turns a built PopupMenu into MenuEntry values whose actions can be run by the test.
    // Menu indexes follow the view's own numbering.
    std::vector<MenuEntry> menu(int index) { return readMenu(view->getMenuForIndex(index, {})); }
    std::vector<MenuEntry> styleItems() { return readMenu(view->styleBox.getMenu()); }
    // The motif library submenu is always the style popup's last entry.
    const MenuEntry& libraryMenu(const std::vector<MenuEntry>& items) { return items.back(); }

    // at() throws on a bad index instead of reading past the song's sections.
    Section& section(int index) { return session().song.sections.at(static_cast<std::size_t>(index)); }

    // A library motif saved under name, through the session.
    juce::File saved(const juce::String& name)
    {
        // An empty string back from saveLibraryMotif means the save succeeded.
        EXPECT_TRUE(session().saveLibraryMotif(name).isEmpty());
        return session().libraryFile(name);
    }

    // Entries are kept in the order the view asked, so a test addresses each dialog by its index.
    std::vector<Question> questions;
    std::vector<TextRequest> texts;
    std::vector<juce::File> opened;
    std::vector<juce::String> boxes;
};

TEST_F(MainViewMenusTest, TheMenuBarNamesItsFourMenusAndBuildsEachByIndex)
{
    EXPECT_EQ(view->getMenuBarNames(), (juce::StringArray{tr("File"), tr("Edit"), tr("View"), tr("Listen")}));
    EXPECT_EQ(menu(0).front().text, tr("New song"));
    EXPECT_EQ(menu(1).front().text, tr("Undo") + "\tCtrl+Z");
    EXPECT_EQ(menuTexts(menu(2)), (std::vector<juce::String>{tr("Theme"), tr("Window size"), tr("Language")}));
    // Every index from 3 on builds the Listen menu, even 99.
    for (int index : {3, 4, 99})
        EXPECT_EQ(menuTexts(menu(index)), std::vector<juce::String>{tr("Play with the host transport")}) << index;
}

// The note items read the Song tab's grid only while that tab is current.
TEST_F(MainViewMenusTest, NoteItemsFollowTheSongTabsGridOnlyWhileItIsCurrent)
{
    ui::StepGrid& grid = view->songTab->grid;
    // With no section selected, the first set step of the edited motif is searched lane by lane.
    // The search stops at the first hit, and the test needs at least one.
    session().selectSection(-1);
    const Pattern& motif = *session().editedMotif;
    std::optional<std::pair<std::string, int>> hit;
    for (const Lane& lane : motif.lanes)
        for (std::size_t step = 0; step < lane.steps.size() && !hit; ++step)
            if (lane.steps[step])
                hit = std::make_pair(lane.name, static_cast<int>(step));
    ASSERT_TRUE(hit.has_value());
    grid.selectCell(hit->first, hit->second);
    ASSERT_TRUE(grid.hasSelectedHit());

    // On tab 1, Edit items 3 to 5 are disabled despite the grid's selected hit. On tab 0 they are
    // enabled, and item 4 copies the note.
    view->tabs.setCurrentTabIndex(1);
    auto items = menu(1);
    for (std::size_t i : {3u, 4u, 5u})
        EXPECT_FALSE(items[i].enabled) << items[i].text;

    view->tabs.setCurrentTabIndex(0);
    items = menu(1);
    EXPECT_TRUE(items[3].enabled);
    ASSERT_TRUE(items[4].enabled);
    choose(items[4]);
    // The status line shows the lane's display name and a 1-based step, so step index 0 reads as
    // step 1.
    EXPECT_EQ(status(), trArgs("Note copied ({lane}, step {step}): Ctrl+V pastes it on the cell under the mouse, in "
                               "any motif or section",
                               {{"lane", laneDisplayName(hit->first)}, {"step", juce::String(hit->second + 1)}}));
    // noteClipboard is shared state that outlives the view; it is cleared so later tests start
    // without a copied note.
    ui::noteClipboard.reset();
}

TEST_F(MainViewMenusTest, ListenFlipsTheFollowHostFlagAndShowsItOnTheTransport)
{
    // The Listen item flips the engine's atomic flag each time it is chosen. The menu tick and the
    // transport's toggle both follow it.
    processor.engine.followHost = false;
    choose(menu(3).front());
    EXPECT_TRUE(processor.engine.followHost.load());
    EXPECT_TRUE(menu(3).front().ticked);
    EXPECT_TRUE(view->withHostButton.getToggleState());
    choose(menu(3).front());
    EXPECT_FALSE(processor.engine.followHost.load());
    EXPECT_FALSE(view->withHostButton.getToggleState());
}

// The style box opens the view's style popup; its items act on the session.
TEST_F(MainViewMenusTest, TheStyleBoxShowsTheStylePopup)
{
    // The popup has at least four entries: favorites first, style categories from index 2, the
    // library last.
    const auto items = styleItems();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items.front().text, juce::String::fromUTF8("★ ") + tr("Favorites"));
    EXPECT_EQ(libraryMenu(items).text, tr("Motif library"));

    const MenuEntry& category = items[2];
    ASSERT_TRUE(category.isSubMenu);
    const MenuEntry* other = nullptr;
    // The last unticked, non-separator style in the category is taken, so choosing it changes the
    // current style.
    for (const MenuEntry& style : category.subMenu)
        if (!style.ticked && !style.separator)
            other = &style;
    ASSERT_NE(other, nullptr);
    choose(*other);
    EXPECT_EQ(view->styleLabel(session().styleName), other->text);

    // The favorites submenu offers an "add" item for the style just chosen.
    const juce::String add = trArgs("Add {style} to the favorites", {{"style", other->text}});
    choose(entryNamed(styleItems().front().subMenu, add));
    EXPECT_TRUE(session().isFavoriteStyle(session().styleName));
    EXPECT_TRUE(styleItems().front().ticked);
}

// The tempo range of a user's style document, whatever numbers it holds.
TEST_F(MainViewMenusTest, TempoRangesOfUserStyles)
{
    // Each case copies the built-in document, replaces its bpm_range and stores it under a new
    // user key. Only positive bounds that fit in an int give a text, with 85.9 shown as 85. Zero,
    // negative, above-int and below-int bounds give empty text.
    const auto builtin = processor.library.find("styles", "boom_bap");
    ASSERT_TRUE(builtin.has_value());
    const double huge = 1e300;
    const struct
    {
        const char* key;
        double low, high;
        const char* text;
    } cases[] = {
        {"user_slow", 85.9, 110.0, "85–110 BPM"}, {"user_huge", huge, 2 * huge, ""},
        {"user_above_int", 100.0, 3e9, ""},       {"user_zero", 0.0, 100.0, ""},
        {"user_negative", -5.0, 100.0, ""},       {"user_lowest_int", -2147483649.0, 100.0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        Json style = parseJson(*builtin);
        Json range = Json::array();
        range.push(c.low);
        range.push(c.high);
        style.set("bpm_range", std::move(range));
        processor.library.add("styles", c.key, style.dump());
        EXPECT_EQ(view->styleTempoRange(c.key), juce::String::fromUTF8(c.text));
        // The same range text is the style item's shortcut key description in the menu.
        EXPECT_EQ(view->styleItem(c.key, "x", false).shortcutKeyDescription, juce::String::fromUTF8(c.text));
    }
    EXPECT_EQ(view->styleTempoRange("no_such_style"), "");
}

TEST_F(MainViewMenusTest, SavingInTheLibraryAsksForANameAndTrimsIt)
{
    choose(entryNamed(menu(0), tr("Save motif in the library…")));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].title, tr("Save in the library"));
    EXPECT_EQ(texts[0].prompt, tr("The motif is saved with its style and controls. Its name:"));
    EXPECT_EQ(texts[0].text, session().suggestLibraryName());
    EXPECT_EQ(texts[0].okButton, tr("Save"));
    // The surrounding blanks are trimmed before saving. Because the name is new, no replace
    // question is asked.
    texts[0].enter("  groove  ");
    EXPECT_TRUE(session().libraryFile("groove").existsAsFile());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(status(), trArgs("Motif {name} saved in the library", {{"name", "groove"}}));
}

// A name already in the library asks first; Cancel writes nothing.
TEST_F(MainViewMenusTest, SavingOverALibraryMotifAsksFirst)
{
    const juce::File file = saved("groove");
    // The file's text is changed so the test can tell whether Replace wrote over it.
    ASSERT_TRUE(file.replaceWithText("kept as it was"));

    // Answer 1 (Cancel) must leave the text; answer 0 (Replace) must rewrite it. The recorded
    // dialogs are cleared at the start of each pass.
    for (int answer : {1, 0})
    {
        SCOPED_TRACE(answer);
        texts.clear();
        questions.clear();
        choose(entryNamed(libraryMenu(styleItems()).subMenu, tr("Save the current motif in the library…")));
        ASSERT_EQ(texts.size(), 1u);
        texts[0].enter("groove");
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].title, tr("Save in the library"));
        EXPECT_EQ(questions[0].text,
                  trArgs("The library already has a motif “{name}”. Replace it?", {{"name", "groove"}}));
        EXPECT_EQ(questions[0].buttons, (juce::StringArray{tr("Replace"), tr("Cancel")}));
        questions[0].answer(answer);
        EXPECT_EQ(file.loadFileAsString() == "kept as it was", answer == 1);
    }
}

// A name of blanks only: the session refuses it, and says why in the "Error" box.
TEST_F(MainViewMenusTest, AnEmptyNameIsRefusedInTheErrorBox)
{
    // The same dialog as the menu items, started by a direct call.
    view->saveToLibrary();
    ASSERT_EQ(texts.size(), 1u);
    texts[0].enter("   ");
    EXPECT_EQ(boxes, std::vector<juce::String>{tr("Error") + ": " + tr("Give the motif a name")});
    EXPECT_TRUE(questions.empty());
}

TEST_F(MainViewMenusTest, WithoutAMotifNothingIsSaved)
{
    // Without an edited motif, both save items are disabled, and even a direct call asks nothing.
    session().editedMotif.reset();
    EXPECT_FALSE(entryNamed(menu(0), tr("Save motif in the library…")).enabled);
    EXPECT_FALSE(entryNamed(libraryMenu(styleItems()).subMenu, tr("Save the current motif in the library…")).enabled);
    view->saveToLibrary();
    EXPECT_TRUE(texts.empty());
}

// Removal asks first; on "Remove" the file goes to the trash of the (test's) home.
TEST_F(MainViewMenusTest, ARemovedLibraryMotifLandsInTheTrash)
{
    const juce::File file = saved("groove");
    const auto removeItem = [this] {
        return entryNamed(entryNamed(libraryMenu(styleItems()).subMenu, tr("Remove from the library")).subMenu,
                          "groove");
    };
    choose(removeItem());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, tr("Remove from the library"));
    EXPECT_EQ(questions[0].text, trArgs("Remove the motif “{name}” from the library? Its file goes to the recycle bin.",
                                        {{"name", "groove"}}));
    EXPECT_EQ(questions[0].buttons, (juce::StringArray{tr("Remove"), tr("Cancel")}));
    // 1 is Cancel, so the file stays.
    questions[0].answer(1);
    EXPECT_TRUE(file.existsAsFile()) << "Cancel keeps it";

    choose(removeItem());
    ASSERT_EQ(questions.size(), 2u);
    questions[1].answer(0);
    EXPECT_FALSE(file.exists());
    // The trash is expected under XDG_DATA_HOME in the freedesktop layout, Trash/files, with the
    // file's own name.
    const juce::File trash = juce::File(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}))
                                 .getChildFile("Trash/files")
                                 .getChildFile(file.getFileName());
    EXPECT_TRUE(trash.existsAsFile()) << trash.getFullPathName();
    EXPECT_EQ(status(),
              trArgs("Motif {name} removed from the library (it is in the recycle bin)", {{"name", "groove"}}));
    const auto library = libraryMenu(styleItems()).subMenu;
    // Once its only motif is gone, the library submenu shows its placeholder entry first.
    EXPECT_EQ(library.front().text, tr("Empty: the motifs you save come here"));
}

TEST_F(MainViewMenusTest, ShowingTheLibraryFolderCreatesItAndOpensOnlyIt)
{
    const juce::File folder = session().motifFolder;
    ASSERT_NE(folder, juce::File());
    // The folder is deleted first to show that the item creates it. Only that folder may be handed
    // to openFolder.
    folder.deleteRecursively();
    choose(entryNamed(libraryMenu(styleItems()).subMenu, tr("Show the library folder")));
    EXPECT_TRUE(folder.isDirectory());
    EXPECT_EQ(opened, std::vector<juce::File>{folder});
}

// The section popups through the view: the selected section's popup, and the
// length dialog, whose text only changes the section for 1..999.
TEST_F(MainViewMenusTest, TheLengthDialogTakesOnlyALength)
{
    // Setting 8 bars makes the dialog prefill "8" and gives every rejected input a value to fall
    // back to.
    section(1).bars = 8;
    const auto bars = view->barsPopup(1);
    choose(entryNamed(readMenu(bars), tr("Other length…")));
    ASSERT_EQ(texts.size(), 1u);
    const juce::String name = juce::String::fromUTF8(section(1).name.c_str());
    EXPECT_EQ(texts[0].title, tr("Length"));
    EXPECT_EQ(texts[0].prompt, trArgs("Bars of {name}", {{"name", name}}));
    EXPECT_EQ(texts[0].text, "8");
    EXPECT_EQ(texts[0].okButton, "OK");

    const struct
    {
        const char* typed;
        int bars;
    } cases[] = {{"12", 12}, {" 7", 7}, {"0", 8}, {"1000", 8}, {"abc", 8}, {"99999999999", 8}, {"-3", 8}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        section(1).bars = 8;
        // The same stored callback is run once per case, so one dialog is answered many times.
        texts[0].enter(c.typed);
        EXPECT_EQ(section(1).bars, c.bars);
    }
}

TEST_F(MainViewMenusTest, ANegativeColourTicksItsSlotFromTheEnd)
{
    ui::Theme theme = testTheme();
    // With six theme colours the colour submenu has seven entries, and colour -1 ticks index 6,
    // the last.
    theme.sectionColours.assign(6, juce::Colours::orange);
    useTheme(theme);
    session().selectSection(1);
    section(1).color = -1;
    const auto colours = readMenu(view->sectionPopup()).at(6).subMenu;
    ASSERT_EQ(colours.size(), 7u);
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i].ticked, i == 6) << i;
}

// Each is one undo step of its own and says nothing on the status line.
TEST_F(MainViewMenusTest, AnotherDrawAndFollowingTheSongSeedAreOneUndoStepEach)
{
    session().selectSection(1);
    view->showStatus("before");
    const auto steps = session().undoNames().size();
    const juce::String name = juce::String::fromUTF8(section(1).name.c_str());

    // In the section popup, item 4 sets a chance seed of the section's own and item 9 clears it.
    // Each adds one undo step named after the section, newest first, and neither writes to the
    // status line.
    choose(readMenu(view->sectionPopup()).at(4));
    EXPECT_TRUE(section(1).chanceSeed.has_value());
    ASSERT_EQ(session().undoNames().size(), steps + 1);
    EXPECT_EQ(session().undoNames().front(), trArgs("Another draw · {name}", {{"name", name}}));

    choose(readMenu(view->sectionPopup()).at(9));
    EXPECT_FALSE(section(1).chanceSeed.has_value());
    ASSERT_EQ(session().undoNames().size(), steps + 2);
    EXPECT_EQ(session().undoNames().front(), trArgs("Follow the song seed · {name}", {{"name", name}}));
    EXPECT_EQ(status(), "before");

    // Undoing both steps leaves the section without a seed.
    session().undo(2);
    EXPECT_FALSE(section(1).chanceSeed.has_value());
}

// Every action of every menu and popup, and every dialog's answer, runs after
// its menu or dialog closed: once the view is gone, none of them does anything.
TEST_F(MainViewMenusTest, NoActionReachesADestroyedView)
{
    // Every entry of the four menu bar menus, the style popup and three section popups is
    // collected. Then two text dialogs (length, save name) and one question (remove groove) are
    // left open.
    const juce::File groove = saved("groove");
    session().selectSection(1);
    std::vector<MenuEntry> all;
    for (int index = 0; index < 4; ++index)
        for (auto& item : menu(index))
            all.push_back(item);
    for (auto& item : styleItems())
        all.push_back(item);
    for (const juce::PopupMenu& popup : {view->sectionPopup(), view->barsPopup(1), view->fillPopup(1)})
        for (auto& item : readMenu(popup))
            all.push_back(item);
    choose(entryNamed(readMenu(view->barsPopup(1)), tr("Other length…")));
    choose(entryNamed(entryNamed(libraryMenu(styleItems()).subMenu, tr("Remove from the library")).subMenu, "groove"));
    view->saveToLibrary();
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(questions.size(), 1u);

    // The state is saved so it can be compared after the view is gone.
    const auto song = session().song;
    const auto undo = session().undoNames();
    const auto style = session().styleName;
    const bool follow = processor.engine.followHost.load();
    const auto theme = processor.settings->getValue("theme");
    const auto language = processor.settings->getValue("language");
    // The view is destroyed while the collected actions and the stored dialog callbacks still
    // exist.
    view.reset();

    // Submenus are walked recursively, so nested actions such as favorites and removal run too.
    std::function<void(const std::vector<MenuEntry>&)> runAll = [&](const std::vector<MenuEntry>& items) {
        for (const auto& item : items)
        {
            if (item.action)
                item.action();
            runAll(item.subMenu);
        }
    };
    runAll(all);
    // texts[0] is the length dialog and texts[1] the save name. Answer 0 of the question would
    // mean Remove.
    texts[0].enter("12");
    texts[1].enter("another");
    questions[0].answer(0);

    EXPECT_EQ(session().song, song);
    EXPECT_EQ(session().undoNames(), undo);
    EXPECT_EQ(session().styleName, style);
    EXPECT_EQ(processor.engine.followHost.load(), follow);
    EXPECT_EQ(processor.settings->getValue("theme"), theme);
    EXPECT_EQ(processor.settings->getValue("language"), language);
    EXPECT_TRUE(groove.existsAsFile());
    EXPECT_FALSE(session().libraryFile("another").exists());
    EXPECT_TRUE(opened.empty());
}

// An exception inside an action ends on the status line, not in JUCE.
TEST_F(MainViewMenusTest, AFailingActionIsReportedOnTheStatusLine)
{
    // A dialog hook that throws stands in for any failing action; choose must not let the
    // exception out.
    view->askText = [](const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                       std::function<void(const juce::String&)>) { throw std::runtime_error("no dialog today"); };
    ASSERT_NO_THROW(choose(entryNamed(readMenu(view->barsPopup(0)), tr("Other length…"))));
    EXPECT_EQ(status(), trArgs("Error: {error}", {{"error", "no dialog today"}}));
}

} // namespace
} // namespace rv::test
