// The section, length and fill popups over a real processor's session: which
// items show, which are enabled and ticked, and what choosing them does.
#include "plugin/Processor.h"
#include "support/MenuItems.h"
#include "support/UiTestSupport.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/main/SectionMenus.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rv::ui {
namespace {

using test::choose;
using test::entryNamed;
using test::menuTexts;
using test::readMenu;

// A four-entry palette, set in SetUp, so the colour submenu shows four swatches after "Automatic";
// tests that need another palette size call useColours again.
const std::vector<juce::Colour> fourColours{juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                            juce::Colours::yellow};

// Builds the popups over a real processor's session and records what their actions hand back to
// the owner: status-line texts in messages, freeze-with-MIDI requests in midiFreezes and "Other
// length…" requests in lengthDialogs.
class SectionMenusTest : public test::ThemedTest
{
protected:
    RhyvoProcessor processor;
    // Binds to the processor's session, which works because processor is declared first and so is
    // constructed before this reference is taken.
    Session& session = *processor.session;
    std::vector<juce::String> messages;
    std::vector<int> midiFreezes, lengthDialogs;
    // The view's wrap stands in as it is: the action itself.
    ActionWrap wrap = [](std::function<void()> action) { return action; };

    // Selects section 1, so sectionItems describes section 1 unless a test changes the selection.
    void SetUp() override
    {
        ThemedTest::SetUp();
        useColours(fourColours);
        session.onMessage = [this](const juce::String& text) { messages.push_back(text); };
        session.selectSection(1);
    }

    // Drops the status-line callback, which captures this fixture.
    void TearDown() override { session.onMessage = nullptr; }

    // Replaces only the section palette of the test theme and makes that theme current, so the
    // popups built afterwards read the new palette.
    static void useColours(std::vector<juce::Colour> colours)
    {
        Theme theme = test::testTheme();
        theme.sectionColours = std::move(colours);
        test::useTheme(theme);
    }

    std::vector<test::MenuEntry> sectionItems()
    {
        return readMenu(sectionPopupFor(session, wrap, [this](int index) { midiFreezes.push_back(index); }));
    }

    std::vector<test::MenuEntry> barsItems(int index)
    {
        return readMenu(barsPopupFor(session, index, wrap, [this](int i) { lengthDialogs.push_back(i); }));
    }

    Section& section(int index) { return session.song.sections.at(static_cast<std::size_t>(index)); }

    // Counts separators: freeze 0, MIDI 1, unfreeze 2, separator 3, another draw 4, separator 5,
    // colour 6.
    const test::MenuEntry& colourMenuEntry(const std::vector<test::MenuEntry>& items) { return items.at(6); }
};

TEST_F(SectionMenusTest, ItemsOfALiveSection)
{
    const auto items = sectionItems();
    const juce::String name = juce::String::fromUTF8(section(1).name.c_str());
    EXPECT_EQ(menuTexts(items),
              (std::vector<juce::String>{
                  tr("Freeze the section as it plays now"), tr("Freeze it with a MIDI file (notes edited in the DAW)…"),
                  tr("Unfreeze the section (generated again)"), juce::String::fromUTF8("—"),
                  trArgs("Another draw of {name} (the notes with a chance, this section only)", {{"name", name}}),
                  juce::String::fromUTF8("—"),
                  trArgs("Colour of the “{role}” sections",
                         {{"role", juce::String::fromUTF8(section(1).baseName().c_str())}}),
                  juce::String::fromUTF8("—"), tr("Clear my edits of this section (groove and fill)"),
                  tr("Follow the song seeds again (forget “Another variation”, “Another fill” and "
                     "“Another draw”)")}));
    // Collects one flag per real item (seven, with separators skipped). On this fresh, live
    // section, unfreeze, clear edits and follow the song seeds are off.
    std::vector<bool> enabled;
    for (const auto& item : items)
        if (!item.separator)
            enabled.push_back(item.enabled);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, true, false, false}));

    // The MIDI item does not freeze anything itself; it only passes the section index to the
    // callback.
    choose(items[1]);
    EXPECT_EQ(midiFreezes, std::vector<int>{1});
}

// A frozen section cannot be frozen or drawn again, but can be unfrozen or
// frozen anew from a MIDI file.
TEST_F(SectionMenusTest, FrozenSection)
{
    // Acts on the selected section, which is section 1.
    session.freezeSection();
    ASSERT_TRUE(section(1).frozen.has_value());
    const auto items = sectionItems();
    EXPECT_FALSE(items[0].enabled);
    EXPECT_TRUE(items[1].enabled);
    EXPECT_TRUE(items[2].enabled);
    EXPECT_FALSE(items[4].enabled);

    choose(items[2]);
    EXPECT_FALSE(section(1).frozen.has_value());
}

TEST_F(SectionMenusTest, NoPopupWithoutASelectedSection)
{
    // Covers both ends: no selection at all, and an index one past the last section. Either gives
    // an empty popup.
    session.selectedSection.reset();
    EXPECT_TRUE(sectionItems().empty());
    session.selectedSection = static_cast<int>(session.song.sections.size());
    EXPECT_TRUE(sectionItems().empty());
}

TEST_F(SectionMenusTest, RoleOfANumberedSection)
{
    // Edits a copy and sends it through editSection; the colour item names the role "chorus"
    // without the trailing number.
    Section chorus = section(1);
    chorus.name = "chorus 2";
    session.editSection(1, chorus);
    EXPECT_EQ(colourMenuEntry(sectionItems()).text, trArgs("Colour of the “{role}” sections", {{"role", "chorus"}}));
}

// The tick wraps the colour into the palette as the song views paint it,
// also for a negative colour.
TEST_F(SectionMenusTest, ColourTick)
{
    struct Case
    {
        std::optional<std::int32_t> colour;
        std::size_t colours;
        int ticked; // -1: Automatic
    };
    // Worked wraps: 5 in 4 colours ticks 1; -1 in 6 ticks 5; INT32_MIN (-2147483648) leaves
    // remainder -2 in 6, which wraps to 4.
    const Case cases[] = {
        {std::nullopt, 4, -1}, {5, 4, 1}, {0, 4, 0}, {-1, 6, 5}, {std::numeric_limits<std::int32_t>::min(), 6, 4},
    };
    for (const Case& c : cases)
    {
        // The unset colour shows as 999 in the trace.
        SCOPED_TRACE(c.colour.value_or(999));
        useColours(std::vector<juce::Colour>(c.colours, juce::Colours::orange));
        section(1).color = c.colour;
        const auto colours = colourMenuEntry(sectionItems()).subMenu;
        ASSERT_EQ(colours.size(), c.colours + 1);
        EXPECT_EQ(colours[0].text, tr("Automatic (the theme's colours in turn, in the order the roles come)"));
        for (std::size_t i = 0; i < colours.size(); ++i)
        {
            // Entry i stands for palette index i - 1, so entry 0 (Automatic) is ticked only when
            // the expected value is -1.
            EXPECT_EQ(colours[i].ticked, static_cast<int>(i) - 1 == c.ticked) << i;
            // JUCE popups return 0 when dismissed, so every item needs a nonzero id to be told
            // apart.
            EXPECT_NE(colours[i].id, 0) << i;
            if (i > 0)
            {
                EXPECT_TRUE(colours[i].hasImage);
                EXPECT_TRUE(colours[i].text.isEmpty());
            }
        }
    }
}

TEST_F(SectionMenusTest, ChoosingAColourSetsTheRole)
{
    // Index 3 is palette entry 2, because entry 0 is Automatic; choosing Automatic then clears the
    // colour.
    choose(colourMenuEntry(sectionItems()).subMenu.at(3));
    EXPECT_EQ(section(1).color, 2);
    choose(colourMenuEntry(sectionItems()).subMenu.at(0));
    EXPECT_FALSE(section(1).color.has_value());
}

TEST_F(SectionMenusTest, ThemeWithoutSectionColours)
{
    // With an empty palette, the colour item is still a submenu, but it is disabled.
    useColours({});
    const test::MenuEntry colours = colourMenuEntry(sectionItems());
    EXPECT_TRUE(colours.isSubMenu);
    EXPECT_FALSE(colours.enabled);
}

TEST_F(SectionMenusTest, FillEditsAloneEnableClearing)
{
    // Fill edits alone enable "Clear my edits" (item 8) but not "Follow the song seeds" (item 9).
    section(1).fillEdits.push_back(FillEdit{0, StepEdit{"snare", 2, 100}});
    const auto items = sectionItems();
    EXPECT_TRUE(items[8].enabled);
    EXPECT_FALSE(items[9].enabled);
    choose(items[8]);
    EXPECT_TRUE(section(1).fillEdits.empty());
}

// Each is one undo step of its own, and neither says anything on the status line.
TEST_F(SectionMenusTest, AnotherDrawAndFollowingTheSongSeeds)
{
    // The undo list's front is the newest step, so each action must add exactly one step with its
    // own name.
    const auto undoSteps = session.undoNames().size();
    const juce::String name = juce::String::fromUTF8(section(1).name.c_str());
    messages.clear();

    choose(sectionItems()[4]);
    EXPECT_TRUE(section(1).chanceSeed.has_value());
    ASSERT_EQ(session.undoNames().size(), undoSteps + 1);
    EXPECT_EQ(session.undoNames().front(), trArgs("Another draw · {name}", {{"name", name}}));

    // Reads the menu again, because enabled states are fixed when the menu is built; only after a
    // draw is item 9 on.
    const auto items = sectionItems();
    ASSERT_TRUE(items[9].enabled);
    choose(items[9]);
    EXPECT_FALSE(section(1).chanceSeed.has_value());
    ASSERT_EQ(session.undoNames().size(), undoSteps + 2);
    EXPECT_EQ(session.undoNames().front(), trArgs("Follow the song seed · {name}", {{"name", name}}));
    // messages was cleared before both actions, so any status-line text from either would show
    // here.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SectionMenusTest, LengthPopup)
{
    // Eight bars ticks item 3; item 6, after the separator at 5, is "Other length…".
    section(0).bars = 8;
    auto items = barsItems(0);
    EXPECT_EQ(menuTexts(items),
              (std::vector<juce::String>{barsText(1), barsText(2), barsText(4), barsText(8), barsText(16),
                                         juce::String::fromUTF8("—"), tr("Other length…")}));
    EXPECT_TRUE(items[3].ticked);
    choose(items[1]);
    EXPECT_EQ(section(0).bars, 2);
    choose(items[6]);
    EXPECT_EQ(lengthDialogs, std::vector<int>{0});

    // Three bars is not one of the presets, so no item is ticked.
    section(0).bars = 3;
    items = barsItems(0);
    for (const auto& item : items)
        EXPECT_FALSE(item.ticked) << item.text;

    // Indexes below zero or past the last section give no menu.
    EXPECT_TRUE(barsItems(-1).empty());
    EXPECT_TRUE(barsItems(static_cast<int>(session.song.sections.size())).empty());
}

// The length dialog's text: only 1..999 is a length, a long number is not
// wrapped into one, and a section gone meanwhile is left alone.
TEST_F(SectionMenusTest, TypedLength)
{
    struct Case
    {
        const char* text;
        int bars;
    };
    // 4294967308 is 2^32 + 12, so wrapping it to 32 bits would give 12; it must instead leave the
    // 4 bars unchanged, like 0, 1000, text, and 99999999999.
    const Case cases[] = {{"12", 12},  {"12 bars", 12}, {" 7", 7},          {"0", 4},
                          {"1000", 4}, {"abc", 4},      {"99999999999", 4}, {"4294967308", 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Reset before each case, so a rejected text shows as 4.
        section(0).bars = 4;
        applyTypedBars(session, 0, juce::String::fromUTF8(c.text));
        EXPECT_EQ(section(0).bars, c.bars);
    }
    // Applying a typed length to an index out of range must leave the whole section list equal to
    // this copy.
    const auto sections = session.song.sections;
    applyTypedBars(session, static_cast<int>(sections.size()), "6");
    applyTypedBars(session, -1, "6");
    EXPECT_EQ(session.song.sections, sections);
}

TEST_F(SectionMenusTest, FillPopup)
{
    section(0).fill = "build";
    const auto items = readMenu(fillPopupFor(session, 0, wrap));
    ASSERT_EQ(items.size(), fillTypes.size());
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ(items[i].text, fillDisplayName(fillTypes[i]));
        EXPECT_EQ(items[i].ticked, fillTypes[i] == "build");
    }
    // Item 5 is the sixth fill type, "stop".
    choose(items[5]);
    EXPECT_EQ(section(0).fill, "stop");
    EXPECT_TRUE(readMenu(fillPopupFor(session, 99, wrap)).empty());
}

// The actions go through the view's wrap: once it drops them (the view gone),
// choosing changes nothing.
TEST_F(SectionMenusTest, ActionsRunThroughTheWrap)
{
    bool viewAlive = true;
    // The returned closure checks viewAlive when it is chosen, not when the menu is built; the
    // menu is read before viewAlive turns false.
    wrap = [&viewAlive](std::function<void()> action) {
        return [&viewAlive, action] {
            if (viewAlive)
                action();
        };
    };
    const auto items = readMenu(fillPopupFor(session, 0, wrap));
    viewAlive = false;
    const auto sections = session.song.sections;
    // Item 6 is a fill choice and sectionItems()[0] is the freeze item; with the view gone,
    // neither may touch the song.
    choose(items[6]);
    choose(sectionItems()[0]);
    EXPECT_EQ(session.song.sections, sections);
}

} // namespace
} // namespace rv::ui
