// The Structure tab over a real session. Faults guarded: the song fields
// turning 97.4 BPM into 97 on a change of name, rounding halves up, or
// letting an unreadable time signature through; the five buttons acting
// without a selection, past either end or on the only section; rows out of
// step with the sections; a layout that drifts from its columns, loses the
// help box or a translated label; an exception of a session call reaching
// JUCE.
#include "StructureTabFixture.h"

#include "session/files/FileNames.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/Style.h"
#include "ui/views/Timeline.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

// Builds on the base's fixture f, held by pointer so a test can swap in a fresh fixture per case
// or drop it; the one shared check compares the rows with the session's song after a button press.
class StructureTabTest : public test::StructureTabTestBase
{
protected:
    // Every row shows its section, and only the selected one is toggled.
    void expectRowsMatchTheSong()
    {
        const auto& sections = f->session.song.sections;
        // ASSERT ends only this helper. It stops before row(i) is asked for a row the tab has not
        // got when the counts differ.
        ASSERT_EQ(f->tab->sectionCount(), static_cast<int>(sections.size()));
        // Each row is 36 high, so the container's height follows the section count: seven sections
        // give 252.
        EXPECT_EQ(f->tab->rowsContainer.getHeight(), 36 * static_cast<int>(sections.size()));
        for (std::size_t i = 0; i < sections.size(); ++i)
        {
            EXPECT_EQ(f->row(static_cast<int>(i)).name.getText(), juce::String(sections[i].name)) << i;
            // Exactly the row at selectedSection is toggled. With a selection of -1, no row is.
            EXPECT_EQ(f->row(static_cast<int>(i)).number.getToggleState(),
                      f->session.selectedSection == static_cast<int>(i))
                << i;
        }
    }
};

// The section names in song order, so a whole song can be compared with one expected list.
std::vector<std::string> names(const Song& song)
{
    std::vector<std::string> result;
    for (const auto& section : song.sections)
        result.push_back(section.name);
    return result;
}

TEST_F(StructureTabTest, TheButtonsCallTheSessionWithTheSelectedSection)
{
    // One case per button. The pointer-to-member lets one loop press each button on a fresh tab.
    // The example song starts as intro, verse1, chorus1, verse2, bridge, chorus2, outro.
    const struct
    {
        const char* what;
        int selected;
        juce::TextButton StructureTab::*button;
        std::vector<std::string> after;
        int selectedAfter;
    } cases[] = {
        {"add",
         2,
         &StructureTab::addButton,
         {"intro", "verse1", "chorus1", "verse2", "bridge", "chorus2", "outro", "section8"},
         7},
        {"duplicate",
         2,
         &StructureTab::duplicateButton,
         {"intro", "verse1", "chorus1", "chorus1", "verse2", "bridge", "chorus2", "outro"},
         3},
        {"delete", 2, &StructureTab::deleteButton, {"intro", "verse1", "verse2", "bridge", "chorus2", "outro"}, 2},
        {"move up",
         2,
         &StructureTab::moveUpButton,
         {"intro", "chorus1", "verse1", "verse2", "bridge", "chorus2", "outro"},
         1},
        {"move down",
         2,
         &StructureTab::moveDownButton,
         {"intro", "verse1", "verse2", "chorus1", "bridge", "chorus2", "outro"},
         3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new fixture per case, so each press starts from the unchanged seven-section song.
        f = std::make_unique<test::StructureTabFixture>();
        f->select(c.selected);
        // Every accepted press must leave exactly one undo step.
        const auto steps = f->session.undoSteps.size();
        const int helpBefore = f->tab->help.getHeight();
        f->press(f->tab.get()->*c.button);
        EXPECT_EQ(f->session.undoSteps.size(), steps + 1);
        EXPECT_EQ(names(f->session.song).size(), c.after.size());
        // For add only the count is compared, though the expected list spells out the new last
        // row.
        if (std::string(c.what) != "add")
        {
            EXPECT_EQ(names(f->session.song), c.after);
        }
        EXPECT_EQ(f->session.selectedSection, c.selectedAfter);
        expectRowsMatchTheSong();
        // One row more or less: the layout is redone.
        if (c.after.size() != 7)
        {
            EXPECT_NE(f->tab->help.getHeight(), helpBefore);
        }
    }
}

TEST_F(StructureTabTest, TheButtonsIgnoreWhatTheSessionCannotDo)
{
    // Each case is a press the session must refuse. No selection, the only section, or a move past
    // either end of the seven sections (index 6 is the last).
    const struct
    {
        const char* what;
        int selected; // -1: none
        bool oneSection;
        juce::TextButton StructureTab::*button;
    } cases[] = {
        {"duplicate without selection", -1, false, &StructureTab::duplicateButton},
        {"delete without selection", -1, false, &StructureTab::deleteButton},
        {"move up without selection", -1, false, &StructureTab::moveUpButton},
        {"move down without selection", -1, false, &StructureTab::moveDownButton},
        {"delete the only section", 0, true, &StructureTab::deleteButton},
        {"first up", 0, false, &StructureTab::moveUpButton},
        {"last down", 6, false, &StructureTab::moveDownButton},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        f = std::make_unique<test::StructureTabFixture>();
        // Cuts the song to its first section before index 0 is selected.
        if (c.oneSection)
            f->session.commitStructure({f->section(0)}, 0, {});
        f->select(c.selected);
        // A copy of the whole song, so any change at all, not only to names, fails the case.
        const auto song = f->session.song;
        const auto steps = f->session.undoSteps.size();
        f->press(f->tab.get()->*c.button);
        EXPECT_EQ(f->session.song, song);
        EXPECT_EQ(f->session.undoSteps.size(), steps);
        // A refused press is silent: no status message, no undo step, no change.
        EXPECT_TRUE(f->messages.empty());
        expectRowsMatchTheSong();
    }
}

TEST_F(StructureTabTest, TheSongTempoShowsHalvesToEvenAndKeepsItsFractionOnAChangeOfName)
{
    const struct
    {
        double bpm;
        int shown;
    } cases[] = {{96.5, 96}, {97.5, 98}, {97.4, 97}, {118.0, 118}};
    for (const auto& c : cases)
    {
        // Sets title, tempo and 4/4 together, as the session's song settings.
        f->session.setSongSettings("example_song", c.bpm, 4, 4);
        EXPECT_EQ(f->tab->songTempo.value(), c.shown) << c.bpm;
        EXPECT_EQ(f->tab->songTempo.getText(), juce::String(c.shown) + " BPM") << c.bpm;
    }

    // The field shows 97 here. Renaming must still store 97.4, committing the song settings as one
    // named undo step.
    f->session.setSongSettings("example_song", 97.4, 4, 4);
    f->tab->songName.setText("Night drive");
    f->tab->songName.onReturnKey();
    EXPECT_EQ(f->session.song.title, "Night drive");
    EXPECT_EQ(f->session.song.bpm, 97.4);
    EXPECT_EQ(f->lastUndoName(), "Song name, tempo and time signature");

    // A typed tempo replaces the stored one exactly and leaves the title as it was.
    f->tab->songTempo.setText("98");
    f->tab->songTempo.commitText();
    EXPECT_EQ(f->session.song.bpm, 98.0);
    EXPECT_EQ(f->session.song.title, "Night drive");

    // Nothing changed: no step.
    const auto steps = f->session.undoSteps.size();
    // Committing the time signature unchanged must add no undo step.
    f->tab->songMeter.onCommit();
    EXPECT_EQ(f->session.undoSteps.size(), steps);
}

TEST_F(StructureTabTest, TheSongTimeSignatureIsReadOrRefusedWithTheSessionsMessage)
{
    // Spaces around the numbers and the slash are accepted, and the field is rewritten as "7/8".
    f->tab->songMeter.setText(" 7 / 8 ");
    f->tab->songMeter.onReturnKey();
    EXPECT_EQ(f->session.song.numerator, 7);
    EXPECT_EQ(f->session.song.denominator, 8);
    EXPECT_EQ(f->tab->songMeter.getText(), "7/8");

    // Three parts, one part, letters, nothing, and a numerator beyond the range of a 32-bit
    // unsigned integer.
    for (const char* typed : {"7/8/4", "7", "a/b", "", "4294967297/8"})
    {
        SCOPED_TRACE(typed);
        f->messages.clear();
        const auto song = f->session.song;
        const auto steps = f->session.undoSteps.size();
        f->tab->songMeter.setText(typed);
        f->tab->songMeter.onCommit();
        EXPECT_EQ(f->session.song, song);
        EXPECT_EQ(f->session.undoSteps.size(), steps);
        // The refusal gives this one session message for each typed text, and nothing else.
        EXPECT_EQ(f->messages,
                  std::vector<juce::String>{"invalid time signature \"0/0\" (expected for example 4/4 or 7/8)"});
        // The field returns to the last accepted value, 7/8.
        EXPECT_EQ(f->tab->songMeter.getText(), "7/8");
    }
}

TEST_F(StructureTabTest, AnExceptionOfASessionCallBecomesAStatusMessage)
{
    // Every session change now throws from its refresh callback.
    f->session.onChange = [] { throw std::runtime_error("refresh failed"); };
    // The add button, a bar button of row 1, and a click on row 3 each reach the session. The tab
    // must catch the throw rather than let it reach JUCE.
    EXPECT_NO_THROW(f->press(f->tab->addButton));
    EXPECT_NO_THROW(f->press(*f->row(1).barButtons[0]));
    EXPECT_NO_THROW(test::click(f->row(3), {500.0f, 2.0f}));
    ASSERT_FALSE(f->messages.empty());
    // Each caught exception becomes "Error: " followed by its what() text.
    for (const auto& message : f->messages)
        EXPECT_EQ(message, "Error: refresh failed");
}

TEST_F(StructureTabTest, TheSongRowHeaderButtonsAndRowsSitOnTheirColumns)
{
    auto& tab = *f->tab;
    // The label is at least 90 wide, or as wide as its text plus 12.
    const int labelWidth = std::max(90, tab.songNameLabel.getFont().getStringWidth(tab.songNameLabel.getText()) + 12);
    // A 6 margin. Labels are 34 high at y 6, and fields are 28 high at y 9, so each field sits 3
    // inside its label's height.
    EXPECT_EQ(tab.songNameLabel.getBounds(), juce::Rectangle<int>(6, 6, labelWidth, 34));
    EXPECT_EQ(tab.songName.getBounds(), juce::Rectangle<int>(6 + labelWidth, 9, 300, 28));
    // The tempo label starts after the 300-wide name field and a 16 gap.
    const int tempoX = 6 + labelWidth + 300 + 16;
    EXPECT_EQ(tab.tempoLabel.getBounds(), juce::Rectangle<int>(tempoX, 6, 56, 34));
    EXPECT_EQ(tab.songTempo.getBounds(), juce::Rectangle<int>(tempoX + 56, 9, 100, 28));
    EXPECT_EQ(tab.meterLabel.getBounds(), juce::Rectangle<int>(tempoX + 56 + 100 + 16, 6, 110, 34));
    EXPECT_EQ(tab.songMeter.getBounds(), juce::Rectangle<int>(tempoX + 56 + 100 + 16 + 110, 9, 70, 28));

    // The header band starts at 46 (6 + 34 + 6) and is 1288 wide, the 1300 tab less 6 on each
    // side.
    EXPECT_EQ(tab.headerBand(), juce::Rectangle<int>(6, 46, 1288, 26));
    const char* headers[] = {"NAME",      "BARS",  "ENERGY", "FILL",       "CRASH",
                             "TIME SIG.", "TEMPO", "MOTIF",  "FILL EVERY", "CRASH EVERY"};
    // The widths add to 1058. Starting 40 into the band, at 46, the columns end at 1104, which is
    // 6 + rowWidth, so rowWidth is 1098.
    const int widths[] = {120, 180, 76, 160, 90, 76, 76, 60, 110, 110};
    const auto cells = tab.headerCells();
    ASSERT_EQ(cells.size(), 10u);
    int x = 46;
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        EXPECT_EQ(cells[i].first, headers[i]);
        // Each header cell is inset 4 on both sides of its column.
        EXPECT_EQ(cells[i].second, juce::Rectangle<int>(x + 4, 46, widths[i] - 8, 26)) << headers[i];
        x += widths[i];
    }
    EXPECT_EQ(x, 6 + StructureTab::rowWidth);

    // 820 high: 742 below the band; seven rows leave the help box 442.
    EXPECT_EQ(tab.viewport.getBounds(), juce::Rectangle<int>(6, 72, 1288, 742 - 442 - 36));
    // With the viewport at 72 + 264 = 336 and the buttons below it ending at 368, the help box
    // starts at 378 and is 430 high.
    EXPECT_EQ(tab.help.getBounds(), juce::Rectangle<int>(6, 72 + 742 - 442 + 6, 1288, 442 - 12));
    const juce::TextButton* buttons[] = {&tab.addButton, &tab.duplicateButton, &tab.deleteButton, &tab.moveUpButton,
                                         &tab.moveDownButton};
    // Five buttons, 110 wide, every 116 (a gap of 6), 4 below the viewport.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(buttons[i]->getBounds(), juce::Rectangle<int>(6 + 116 * i, tab.viewport.getBottom() + 4, 110, 28));
    EXPECT_EQ(tab.rowsContainer.getWidth(), 1098);
    EXPECT_EQ(tab.rowsContainer.getHeight(), 7 * 36);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f->row(i).getBounds(), juce::Rectangle<int>(0, 36 * i, 1098, 36));
    EXPECT_EQ(f->row(0).crashEvery.getBounds(), juce::Rectangle<int>(988, 4, 104, 28));
    EXPECT_EQ(f->row(0).barButtons[4]->getBounds(), juce::Rectangle<int>(310, 4, 24, 28));

    // A long song: the help box keeps at least 230 (or half the room).
    std::vector<Section> many(20, f->section(0));
    f->session.commitStructure(many, 0, {});
    // Help at its floor: 230 less 12 is 218. The viewport gets 742 - 230 - 36 = 476, less than
    // 720, so it scrolls vertically only.
    EXPECT_EQ(tab.help.getHeight(), 230 - 12);
    EXPECT_EQ(tab.viewport.getHeight(), 742 - 230 - 36);
    EXPECT_TRUE(tab.viewport.isVerticalScrollBarShown());
    EXPECT_FALSE(tab.viewport.isHorizontalScrollBarShown());
}

TEST_F(StructureTabTest, TheSongNameLabelWidensToALongTranslation)
{
    // Writes a language file "xx" with one translated label into the app data folder's i18n
    // folder.
    const auto folder = appDataFolder().getChildFile("i18n");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("xx.json").replaceWithText(
        R"({"code": "xx", "strings": {"Song name": "Name des Liedes im Projekt"}})"));
    f.reset();
    test::StructureTabFixture translated;
    // Rescans so the new language file is found before it is chosen.
    translated.processor.rescanLibrary();
    // The language is "xx" only while the tab is built and is set back right after. The label must
    // keep the text it took on construction.
    setLanguage(translated.processor.library, "xx");
    StructureTab tab(translated.session);
    setLanguage(translated.processor.library, "en");
    tab.setSize(1300, 820);
    ASSERT_EQ(tab.songNameLabel.getText(), "Name des Liedes im Projekt");
    const int width = tab.songNameLabel.getFont().getStringWidth(tab.songNameLabel.getText()) + 12;
    // The translated text plus 12 passes the 90 floor, so the label's width comes from the text.
    ASSERT_GT(width, 90);
    EXPECT_EQ(tab.songNameLabel.getWidth(), width);
    EXPECT_EQ(tab.songName.getX(), 6 + width);
}

TEST_F(StructureTabTest, TheHelpTextExplainsEveryColumnOnce)
{
    const auto& text = f->tab->help.text;
    // The text begins with the energy help after an em dash, then the Fill heading.
    EXPECT_TRUE(text.startsWith("**Energy**" + juce::String::fromUTF8(" — ") + energyHelpText() + "\n\n**Fill**\n"));
    // Every fill type but "none" has its own bold line, with three spaces before its help.
    for (const auto& type : fillTypes)
    {
        const auto line = "**" + fillDisplayName(type) + "**   " + fillHelpText(type) + "\n";
        EXPECT_EQ(text.contains(line), type != "none") << type;
    }
    EXPECT_TRUE(text.contains("\n\n**Motif**"));
    EXPECT_TRUE(text.endsWith("not in the bars of the section's fill."));
}

TEST_F(StructureTabTest, PaintedHeaderStripsAndSelectionUseTheThemeColours)
{
    f->select(2);
    auto image = test::snapshot(*f->tab);
    const auto band = f->tab->headerBand();
    // Two pixels into the header band is the theme's raised colour.
    EXPECT_TRUE(test::sameColour(test::pixelAt(image, band.getX() + 20, band.getY() + 2), themeColour("raised")));
    const auto colours = sectionColours(f->session.song.sections);
    for (int i = 0; i < 7; ++i)
    {
        // The row's place in the container plus the viewport's place gives its pixel in the tab.
        // This holds while the view is unscrolled.
        const auto at = f->row(i).getBoundsInParent().getPosition() + f->tab->viewport.getPosition();
        // Two pixels in, at mid-height (18 of 36), is the section's colour strip.
        EXPECT_TRUE(test::sameColour(test::pixelAt(image, at.x + 2, at.y + 18), colours[static_cast<std::size_t>(i)]))
            << i << " " << test::hex(test::pixelAt(image, at.x + 2, at.y + 18));
    }
    const auto selected = f->row(2).getBoundsInParent().getPosition() + f->tab->viewport.getPosition();
    // At x + 12 the selected row shows the text colour, and an unselected row shows raised.
    EXPECT_TRUE(test::sameColour(test::pixelAt(image, selected.x + 12, selected.y + 18), themeColour("text")));
    const auto other = f->row(3).getBoundsInParent().getPosition() + f->tab->viewport.getPosition();
    EXPECT_TRUE(test::sameColour(test::pixelAt(image, other.x + 12, other.y + 18), themeColour("raised")));
}

} // namespace
} // namespace rv::ui
