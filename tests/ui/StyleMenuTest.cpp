// The style popup over a real processor's session in the test's own home:
// favourites, the catalogue with tempo ranges, the motif library and its
// commands.
#include "generator/StyleCatalogue.h"
#include "plugin/Processor.h"
#include "support/MenuItems.h"
#include "support/UiTestSupport.h"
#include "text/Translation.h"
#include "ui/main/StyleMenu.h"

#include <gtest/gtest.h>

#include <vector>

namespace rv::ui {
namespace {

using test::choose;
using test::entryNamed;
using test::menuTexts;
using test::readMenu;

// The prefix of the favourites heading and of each favourite style in the catalogue.
const juce::String starMark = juce::String::fromUTF8("★ ");

// A real processor's session, with hooks that only record what the menu asks for, so each test can
// inspect saves, removals and opened folders.
class StyleMenuTest : public test::ThemedTest
{
protected:
    RhyvoProcessor processor;
    // Bound to the processor's session; this needs processor declared, and so built, first.
    Session& session = *processor.session;
    int saves = 0;
    std::vector<std::pair<juce::File, juce::String>> removals;
    std::vector<juce::File> opened;
    StyleMenuHooks hooks;

    void SetUp() override
    {
        ThemedTest::SetUp();
        // Returns the action unwrapped, so choosing an item runs it at once.
        hooks.wrap = [](std::function<void()> action) { return action; };
        hooks.styleLabel = [this](const std::string& key) { return labelOf(key); };
        hooks.saveToLibrary = [this] { ++saves; };
        // Only records the file and name. Nothing is deleted, so a "removed" motif file still
        // exists afterwards.
        hooks.confirmRemove = [this](const juce::File& file, const juce::String& name) {
            removals.emplace_back(file, name);
        };
        hooks.openFolder = [this](const juce::File& folder) { opened.push_back(folder); };
    }

    juce::String labelOf(const std::string& key) const
    {
        // The catalogue label of a style key, or the key itself when no category lists it.
        for (const StyleCategory& category : styleCatalogue(session.library))
            for (const auto& [k, label] : category.styles)
                if (k == key)
                    return juce::String::fromUTF8(label.c_str());
        return juce::String::fromUTF8(key.c_str());
    }

    // Builds the popup for the current session and reads it into plain entries.
    std::vector<test::MenuEntry> items() { return readMenu(styleMenuFor(session, hooks)); }
    // Favourites is the first entry and the motif library the last.
    const test::MenuEntry& favourites(const std::vector<test::MenuEntry>& menu) { return menu.front(); }
    const test::MenuEntry& library(const std::vector<test::MenuEntry>& menu) { return menu.back(); }

    // The first catalogue style other than the current one, or an empty string when there is none.
    std::string otherStyle() const
    {
        for (const StyleCategory& category : styleCatalogue(session.library))
            for (const auto& [key, label] : category.styles)
                if (key != session.styleName)
                    return key;
        return {};
    }
};

TEST_F(StyleMenuTest, NoFavouritesYet)
{
    const auto menu = items();
    const auto& fav = favourites(menu);
    EXPECT_EQ(fav.text, starMark + tr("Favorites"));
    EXPECT_FALSE(fav.ticked);
    // A disabled hint, a dash, then an item adding the current style by its label.
    EXPECT_EQ(menuTexts(fav.subMenu),
              (std::vector<juce::String>{
                  tr("No favorite yet: the star beside the style adds the current style"), juce::String::fromUTF8("—"),
                  trArgs("Add {style} to the favorites", {{"style", labelOf(session.styleName)}})}));
    EXPECT_FALSE(fav.subMenu[0].enabled);

    // Choosing the add item makes the current style a favourite.
    choose(fav.subMenu[2]);
    EXPECT_TRUE(session.isFavoriteStyle(session.styleName));
}

// The current style a favourite: no "Add" item, the submenu ticked, and in
// the catalogue the style starred and ticked inside a ticked category.
TEST_F(StyleMenuTest, CurrentStyleAFavourite)
{
    const std::string current = session.styleName;
    const std::string other = otherStyle();
    // Other is added before current, so the order of favoriteStyles is checked rather than
    // assumed.
    session.setFavoriteStyle(other, true);
    session.setFavoriteStyle(current, true);

    const auto menu = items();
    const auto& fav = favourites(menu);
    EXPECT_TRUE(fav.ticked);
    // In the order of "favorites.json".
    ASSERT_EQ(session.favoriteStyles.size(), 2u);
    const std::string first = session.favoriteStyles[0];
    const std::string second = session.favoriteStyles[1];
    EXPECT_EQ(menuTexts(fav.subMenu),
              (std::vector<juce::String>{labelOf(first), labelOf(second), juce::String::fromUTF8("—"),
                                         tr("Remove from the favorites")}));
    // The tick goes to whichever listed favourite is the current style.
    EXPECT_EQ(fav.subMenu[0].ticked, first == current);
    EXPECT_EQ(fav.subMenu[1].ticked, second == current);
    // The shortcut column carries the style's tempo range.
    EXPECT_EQ(fav.subMenu[0].shortcut, styleTempoRangeText(session, first));
    EXPECT_FALSE(fav.subMenu[0].shortcut.isEmpty());

    int tickedCategories = 0;
    // Category entries run from index 2 up to, but not including, the last two entries.
    for (std::size_t i = 2; i + 2 < menu.size(); ++i)
    {
        if (!menu[i].ticked)
            continue;
        ++tickedCategories;
        // Inside its category the current style is listed with the star prefix.
        const auto& style = entryNamed(menu[i].subMenu, starMark + labelOf(current));
        EXPECT_TRUE(style.ticked);
        EXPECT_NE(style.id, 0);
    }
    EXPECT_EQ(tickedCategories, 1);

    // The fourth favourites item opens a removal list. Choosing other unfavourites only that
    // style.
    choose(entryNamed(fav.subMenu[3].subMenu, labelOf(other)));
    EXPECT_FALSE(session.isFavoriteStyle(other));
    EXPECT_TRUE(session.isFavoriteStyle(current));
}

// Every category of the catalogue in order, every style with its tempo range,
// choosing one sets it.
TEST_F(StyleMenuTest, Catalogue)
{
    const auto menu = items();
    const auto catalogue = styleCatalogue(session.library);
    // Besides one entry per category, the menu holds four more.
    ASSERT_EQ(menu.size(), catalogue.size() + 4);
    for (std::size_t c = 0; c < catalogue.size(); ++c)
    {
        // Category c sits at menu index c + 2, in catalogue order.
        const auto& entry = menu[c + 2];
        EXPECT_EQ(entry.text, juce::String::fromUTF8(catalogue[c].name.c_str()));
        ASSERT_EQ(entry.subMenu.size(), catalogue[c].styles.size());
        for (std::size_t s = 0; s < entry.subMenu.size(); ++s)
        {
            EXPECT_TRUE(entry.subMenu[s].shortcut.endsWith(" BPM")) << entry.subMenu[s].text;
            EXPECT_NE(entry.subMenu[s].id, 0);
        }
    }
    const std::string other = otherStyle();
    // Chooses the entry that matches other's key in the catalogue.
    for (std::size_t c = 0; c < catalogue.size(); ++c)
        for (std::size_t s = 0; s < catalogue[c].styles.size(); ++s)
            if (catalogue[c].styles[s].first == other)
                choose(menu[c + 2].subMenu[s]);
    EXPECT_EQ(session.styleName, other);
}

TEST_F(StyleMenuTest, EmptyLibrary)
{
    const auto lib = library(items());
    EXPECT_EQ(lib.text, tr("Motif library"));
    EXPECT_FALSE(lib.ticked);
    // A disabled hint, a dash, the save command, and the folder command.
    EXPECT_EQ(menuTexts(lib.subMenu),
              (std::vector<juce::String>{tr("Empty: the motifs you save come here"), juce::String::fromUTF8("—"),
                                         tr("Save the current motif in the library…"), tr("Show the library folder")}));
    EXPECT_FALSE(lib.subMenu[0].enabled);
    EXPECT_TRUE(lib.subMenu[2].enabled);
    // Choosing save goes through the saveToLibrary hook, once.
    choose(lib.subMenu[2]);
    EXPECT_EQ(saves, 1);
}

TEST_F(StyleMenuTest, NoMotifNoSaving)
{
    session.editedMotif.reset();
    // Without an edited motif there is nothing to save, so the item is disabled.
    EXPECT_FALSE(library(items()).subMenu[2].enabled);
}

// A saved motif is listed and ticked while it is the current motif, shows its
// style's label, and its removal goes through the confirmation.
TEST_F(StyleMenuTest, LibraryEntries)
{
    // An empty return means the save succeeded.
    ASSERT_TRUE(session.saveLibraryMotif("groove").isEmpty());
    const auto lib = library(items());
    // The heading and the entry are ticked while the saved motif is the current one.
    EXPECT_TRUE(lib.ticked);
    const auto& groove = entryNamed(lib.subMenu, "groove");
    EXPECT_TRUE(groove.ticked);
    EXPECT_NE(groove.id, 0);
    // A library entry's shortcut is the label of the style saved with it.
    EXPECT_EQ(groove.shortcut, labelOf(session.styleName));

    const auto& remove = entryNamed(lib.subMenu, tr("Remove from the library"));
    choose(entryNamed(remove.subMenu, "groove"));
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].first, session.libraryFile("groove"));
    EXPECT_EQ(removals[0].second, "groove");
    EXPECT_TRUE(removals[0].first.existsAsFile());

    // A new motif is no longer the saved one, so the ticks go. Choosing the entry makes it current
    // again.
    session.newMotif();
    const auto changed = library(items());
    EXPECT_FALSE(changed.ticked);
    EXPECT_FALSE(entryNamed(changed.subMenu, "groove").ticked);
    choose(entryNamed(changed.subMenu, "groove"));
    EXPECT_TRUE(library(items()).ticked);
}

TEST_F(StyleMenuTest, LibraryEntryWithoutAStyle)
{
    // Library motifs are stored as "<name>.motif.json" in motifFolder.
    const juce::File file = session.motifFolder.getChildFile("plain.motif.json");
    ASSERT_TRUE(session.saveLibraryMotif("plain").isEmpty());
    auto document = juce::JSON::parse(file);
    ASSERT_TRUE(document.getDynamicObject() != nullptr);
    // The file is rewritten without its style, so the entry shows no label.
    document.getDynamicObject()->removeProperty("style");
    ASSERT_TRUE(file.replaceWithText(juce::JSON::toString(document)));
    EXPECT_TRUE(entryNamed(library(items()).subMenu, "plain").shortcut.isEmpty());
}

// The folder is made when missing and only it is handed to the opener; with
// no library folder at all nothing opens (an empty path resolves under "/").
TEST_F(StyleMenuTest, ShowTheLibraryFolder)
{
    session.motifFolder.deleteRecursively();
    ASSERT_FALSE(session.motifFolder.exists());
    choose(entryNamed(library(items()).subMenu, tr("Show the library folder")));
    EXPECT_TRUE(session.motifFolder.isDirectory());
    EXPECT_EQ(opened, std::vector<juce::File>{session.motifFolder});

    opened.clear();
    const juce::File kept = session.motifFolder;
    // An empty File for the folder: nothing must be opened.
    session.motifFolder = juce::File();
    showLibraryFolder(session, hooks.openFolder);
    EXPECT_TRUE(opened.empty());

    // A plain file in the folder's place is not handed to the opener either.
    const juce::File plainFile = kept.getChildFile("not-a-folder");
    ASSERT_TRUE(plainFile.replaceWithText("x"));
    session.motifFolder = plainFile;
    showLibraryFolder(session, hooks.openFolder);
    EXPECT_TRUE(opened.empty());
    // Restores the real folder for whatever runs next.
    session.motifFolder = kept;
}

} // namespace
} // namespace rv::ui
