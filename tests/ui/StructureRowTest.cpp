// A row of the Structure tab over a real session. Faults guarded: a column
// edit that reaches the session as more or less than one section edit, or
// whose refresh shows something other than what was stored; unreadable texts
// changing the section; an impossible meter getting past the session; the bar
// buttons, the row click and the every-so-many-bars boxes acting on the wrong
// value; a frozen row left editable; a motif box out of step with the motifs;
// a commit of a row whose section is gone.
#include "StructureTabFixture.h"

#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

using StructureRowTest = test::StructureTabTestBase;

// Item texts in list order, compared as comma-joined strings below.
juce::StringArray itemTexts(const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add(box.getItemText(i));
    return texts;
}

TEST_F(StructureRowTest, EachColumnCommitsOneEditAndShowsWhatWasStored)
{
    using Row = StructureTab::Row;
    // shown and widget are null for the combo-box cases, and the widget check further down is
    // skipped for them.
    const struct
    {
        const char* what;
        std::function<void(Row&)> edit;
        std::function<void(const Section&)> check;
        const char* shown; // the edited widget's text after the refresh
        std::function<juce::String(Row&)> widget;
    } cases[] = {
        {"name",
         [](Row& r) {
             // Leading and trailing spaces are expected to be trimmed from the stored and shown
             // name.
             r.name.setText("  hook ");
             r.name.onReturnKey();
         },
         [](const Section& s) { EXPECT_EQ(s.name, "hook"); }, "hook", [](Row& r) { return r.name.getText(); }},
        {"bars",
         [](Row& r) {
             r.bars.setText("12");
             r.bars.commitText();
         },
         [](const Section& s) { EXPECT_EQ(s.bars, 12); }, "12", [](Row& r) { return r.bars.getText(); }},
        {"energy",
         [](Row& r) {
             // A percentage typed with a comma: 12,5 is expected to be stored as 0.12 and shown as
             // "12 %".
             r.energy.setText("12,5");
             r.energy.commitText();
         },
         [](const Section& s) { EXPECT_DOUBLE_EQ(s.energy, 0.12); }, "12 %", [](Row& r) { return r.energy.getText(); }},
        {"fill", [](Row& r) { r.fill.setSelectedId(6, juce::sendNotificationSync); },
         [](const Section& s) { EXPECT_EQ(s.fill, "stop"); }, nullptr, nullptr},
        {"crash", [](Row& r) { r.crash.setSelectedId(3, juce::sendNotificationSync); },
         [](const Section& s) { EXPECT_EQ(s.crash, "off"); }, nullptr, nullptr},
        {"meter",
         [](Row& r) {
             // Spaces around the parts are accepted, and the field is expected to show the compact
             // "7/8" afterwards.
             r.meter.setText(" 7 / 8 ");
             r.meter.onCommit();
         },
         [](const Section& s) {
             EXPECT_EQ(s.meter, (MeterPair{7, 8}));
         },
         "7/8", [](Row& r) { return r.meter.getText(); }},
        {"tempo",
         [](Row& r) {
             // A comma decimal is read as 97.5 and shown with a point in the default language.
             r.tempo.setText("97,5");
             r.tempo.onReturnKey();
         },
         [](const Section& s) { EXPECT_EQ(s.bpm, 97.5); }, "97.5", [](Row& r) { return r.tempo.getText(); }},
        {"fill every", [](Row& r) { r.fillEvery.setSelectedId(4, juce::sendNotificationSync); },
         [](const Section& s) { EXPECT_EQ(s.fillEvery, 4); }, nullptr, nullptr},
        {"crash every", [](Row& r) { r.crashEvery.setSelectedId(8, juce::sendNotificationSync); },
         [](const Section& s) { EXPECT_EQ(s.crashEvery, 8); }, nullptr, nullptr},
        {"bar button", [](Row& r) { r.barButtons[4]->triggerClick(); }, [](const Section& s) { EXPECT_EQ(s.bars, 16); },
         "16", [](Row& r) { return r.bars.getText(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case, so each case starts from the same song and undo history.
        f = std::make_unique<test::StructureTabFixture>();
        Session& session = f->session;
        const int row = 3;
        const auto before = session.song.sections;
        // Counted before the edit, so exactly one undo step per column edit is required.
        const auto steps = session.undoSteps.size();
        c.edit(f->row(row));
        // Some commits arrive through the message queue, so it is pumped before checking.
        test::pumpMessages();
        ASSERT_EQ(session.undoSteps.size(), steps + 1);
        c.check(f->section(row));
        // The undo step is named after the section as it is after the edit, e.g. "Edit hook" in
        // the name case.
        EXPECT_EQ(f->lastUndoName(), "Edit " + juce::String(f->section(row).name));
        EXPECT_EQ(session.selectedSection, row);
        // Every section other than the edited row must be unchanged.
        for (int i = 0; i < static_cast<int>(before.size()); ++i)
        {
            if (i == row)
                continue;
            EXPECT_EQ(f->section(i), before[static_cast<std::size_t>(i)]) << i;
        }
        if (c.widget)
        {
            EXPECT_EQ(c.widget(f->row(row)), c.shown);
        }
        // The streamed message is only built when the expectation fails, so front() is only read
        // when messages is non-empty.
        EXPECT_TRUE(f->messages.empty()) << f->messages.front();
    }
}

TEST_F(StructureRowTest, TheBarButtonEightSetsTheFieldAndCommits)
{
    f->press(*f->row(0).barButtons[3]);
    EXPECT_EQ(f->row(0).bars.value(), 8);
    EXPECT_EQ(f->section(0).bars, 8);
    // The button's tooltip is expected to be the same bars text the rest of the tab uses for 8.
    EXPECT_EQ(f->row(0).barButtons[3]->getTooltip(), barsText(8));
}

TEST_F(StructureRowTest, UnreadableMeterAndTempoKeepTheStoredValuesAndShowThemAgain)
{
    // Stored directly, then published and refreshed so the row shows 97.5 before the test types
    // into it.
    f->session.song.sections[1].bpm = 97.5;
    f->session.publishSong();
    f->tab->refresh();
    auto& row = f->row(4); // the bridge, in 7/8
    ASSERT_EQ(row.meter.getText(), "7/8");
    // Unreadable text must leave the stored 7/8 and bring its text back into the field.
    row.meter.setText("seven");
    row.meter.onCommit();
    EXPECT_EQ(f->section(4).meter, (MeterPair{7, 8}));
    EXPECT_EQ(row.meter.getText(), "7/8");

    auto& other = f->row(1);
    ASSERT_EQ(other.tempo.getText(), "97.5");
    // Zero, non-numbers and negatives are refused: the stored tempo stays and is shown again.
    for (const char* typed : {"0", "abc", "-20"})
    {
        other.tempo.setText(typed);
        other.tempo.onCommit();
        EXPECT_EQ(f->section(1).bpm, 97.5) << typed;
        EXPECT_EQ(other.tempo.getText(), "97.5") << typed;
    }
    // Too high a tempo is clamped to 300 and shown as "300".
    other.tempo.setText("400");
    other.tempo.onCommit();
    EXPECT_EQ(f->section(1).bpm, 300.0);
    EXPECT_EQ(other.tempo.getText(), "300");
    other.tempo.setText("");
    other.tempo.onCommit();
    EXPECT_FALSE(f->section(1).bpm.has_value());
    EXPECT_EQ(other.tempo.getTextToShowWhenEmpty(), "118");
    // An empty meter likewise clears the section's own meter.
    row.meter.setText("");
    row.meter.onCommit();
    EXPECT_FALSE(f->section(4).meter.has_value());
}

TEST_F(StructureRowTest, AnImpossibleMeterIsRefusedByTheSessionAndTheStoredOneShown)
{
    const auto song = f->session.song;
    const auto steps = f->session.undoSteps.size();
    auto& row = f->row(2);
    row.meter.setText("7/3");
    row.meter.onReturnKey();
    EXPECT_EQ(f->session.song, song);
    EXPECT_EQ(f->session.undoSteps.size(), steps);
    ASSERT_EQ(f->messages.size(), 1u);
    EXPECT_TRUE(f->messages[0].startsWith("Error: ")) << f->messages[0];
    EXPECT_EQ(row.meter.getText(), "");
    EXPECT_EQ(row.meter.getTextToShowWhenEmpty(), "4/4");
}

TEST_F(StructureRowTest, SectionFromRowReadsTheWidgetsOverTheStoredSection)
{
    const struct
    {
        const char* what;
        const char* name;
        const char* meter;
        const char* tempo;
        // sectionFromRow builds a section from the row's texts over the stored section, without
        // committing it.
        std::function<void(const Section&)> check;
    } cases[] = {
        {"empty name", "  ", "", "", [](const Section& s) { EXPECT_EQ(s.name, "section3"); }},
        {"empty meter and tempo follow the song", "chorus1", "", "",
         [](const Section& s) {
             EXPECT_FALSE(s.meter.has_value());
             EXPECT_FALSE(s.bpm.has_value());
         }},
        {"unreadable meter keeps the stored one", "chorus1", "5/4/4", "",
         [](const Section& s) {
             EXPECT_EQ(s.meter, (MeterPair{5, 4}));
         }},
        {"tempo 400", "chorus1", "", "400", [](const Section& s) { EXPECT_EQ(s.bpm, 300.0); }},
        {"tempo 12 is raised", "chorus1", "", "12", [](const Section& s) { EXPECT_EQ(s.bpm, 30.0); }},
        {"tempo 0 keeps it", "chorus1", "", "0", [](const Section& s) { EXPECT_EQ(s.bpm, 140.0); }},
        {"tempo abc keeps it", "chorus1", "", "abc", [](const Section& s) { EXPECT_EQ(s.bpm, 140.0); }},
        {"tempo with text after it", "chorus1", "", "99,5 bpm", [](const Section& s) { EXPECT_EQ(s.bpm, 99.5); }},
        {"tempo inf keeps it", "chorus1", "", "inf", [](const Section& s) { EXPECT_EQ(s.bpm, 140.0); }},
    };
    // Stored directly without publishing: sectionFromRow reads the stored section, and only the
    // row's texts are set per case.
    f->session.song.sections[2].meter = MeterPair{5, 4};
    f->session.song.sections[2].bpm = 140.0;
    f->session.song.sections[2].variationSeed = 77;
    for (const auto& c : cases)
    {
        auto& row = f->row(2);
        row.name.setText(juce::String::fromUTF8(c.name));
        row.meter.setText(c.meter);
        row.tempo.setText(c.tempo);
        const auto section = f->tab->sectionFromRow(2);
        SCOPED_TRACE(c.what);
        c.check(section);
        // variationSeed is not shown by the row, so it must come through from the stored section.
        EXPECT_EQ(section.variationSeed, 77); // the fields the row does not show pass through
    }
}

// The base choices are —, 2, 4 and 8; a value outside them is inserted in numeric order (3 between
// 2 and 4, 16 at the end), and 0 shows "—".
TEST_F(StructureRowTest, EveryBarsChoicesAddAValueFromAFileInItsPlace)
{
    const struct
    {
        int every;
        const char* items;
        const char* shown;
    } cases[] = {
        {0, "—,2,4,8", "—"},
        {4, "—,2,4,8", "4"},
        {3, "—,2,3,4,8", "3"},
        {16, "—,2,4,8,16", "16"},
    };
    for (const auto& c : cases)
    {
        juce::ComboBox box;
        StructureTab::everyBarsChoices(box, c.every);
        EXPECT_EQ(itemTexts(box).joinIntoString(","), juce::String::fromUTF8(c.items)) << c.every;
        EXPECT_EQ(box.getText(), juce::String::fromUTF8(c.shown)) << c.every;
    }
    // An existing box only changes its selection, without notifying.
    juce::ComboBox box;
    StructureTab::everyBarsChoices(box, 16);
    int changes = 0;
    box.onChange = [&] { ++changes; };
    // A second call keeps the existing items, so 16 stays, and selects by id: item ids count from
    // 1, so 2 gets id 2 and "—" gets id 1.
    StructureTab::everyBarsChoices(box, 2);
    EXPECT_EQ(itemTexts(box).joinIntoString(","), juce::String::fromUTF8("—,2,4,8,16"));
    EXPECT_EQ(box.getSelectedId(), 2);
    StructureTab::everyBarsChoices(box, 0);
    EXPECT_EQ(box.getSelectedId(), 1);
    // Neither reselection fires onChange.
    EXPECT_EQ(changes, 0);
}

TEST_F(StructureRowTest, AFillEveryOfSixteenFromAFileIsShownAndNoneStoresZero)
{
    f->session.song.sections[0].fillEvery = 16;
    f->session.publishSong();
    f->tab->refresh();
    auto& box = f->row(0).fillEvery;
    EXPECT_EQ(itemTexts(box).joinIntoString(","), juce::String::fromUTF8("—,2,4,8,16"));
    EXPECT_EQ(box.getText(), "16");
    // Id 1 is "—", which stores 0.
    box.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(f->section(0).fillEvery, 0);
}

TEST_F(StructureRowTest, AClickOnARowSelectsItsSection)
{
    f->select(0);
    auto& row = f->row(5);
    // A click at x 600 on the row, away from its number button, selects its section.
    test::click(row, {600.0f, 2.0f});
    EXPECT_EQ(f->session.selectedSection, 5);
    EXPECT_TRUE(row.number.getToggleState());
    EXPECT_FALSE(f->row(0).number.getToggleState());
    f->press(f->row(6).number);
    EXPECT_EQ(f->session.selectedSection, 6);
    EXPECT_TRUE(f->row(6).number.getToggleState());
    // Button texts count from 1, so the row at index 6 shows "7".
    EXPECT_EQ(f->row(6).number.getButtonText(), "7");
}

TEST_F(StructureRowTest, AFrozenRowDisablesItsBoxesAndUnfreezingRestoresTheHelp)
{
    f->select(1);
    f->session.freezeSection();
    ASSERT_TRUE(f->section(1).frozen.has_value());
    const auto frozenText = tr(
        "Frozen section: its notes are played as they are (❄ Unfreeze in the Song tab, or its right-click menu)");
    auto& row = f->row(1);
    // Freezing disables the choice boxes only; the text fields and the number button stay enabled.
    for (auto* box : {&row.fill, &row.crash, &row.motif, &row.fillEvery, &row.crashEvery})
        EXPECT_FALSE(box->isEnabled());
    for (juce::Component* c : {static_cast<juce::Component*>(&row.name), static_cast<juce::Component*>(&row.bars),
                               static_cast<juce::Component*>(&row.energy), static_cast<juce::Component*>(&row.meter),
                               static_cast<juce::Component*>(&row.tempo), static_cast<juce::Component*>(&row.number)})
        EXPECT_TRUE(c->isEnabled());
    EXPECT_EQ(row.name.getTooltip(), frozenText);
    EXPECT_EQ(row.fill.getTooltip(), frozenText);
    EXPECT_EQ(row.name.findColour(juce::TextEditor::textColourId), themeColour("frozen"));
    // The name carries the frozen mark, which a live row's has not: the
    // colour alone does not tell it in every theme.
    EXPECT_EQ(row.name.mark(), juce::String::fromUTF8("❄"));
    EXPECT_EQ(f->row(2).name.mark(), "");
    // The disabled boxes look it: a fainter fill than a live row's.
    const auto frozenBox = test::pixelAt(test::snapshot(row.fill), 40, 2);
    const auto liveBox = test::pixelAt(test::snapshot(f->row(2).fill), 40, 2);
    EXPECT_TRUE(test::sameColour(liveBox, themeColour("raised"))) << test::hex(liveBox);
    EXPECT_TRUE(test::sameColour(frozenBox, themeColour("raised").withAlpha(static_cast<juce::uint8>(153))))
        << test::hex(frozenBox);

    // Unfreezing must restore the boxes, the fill help tooltip, an empty name tooltip, the text
    // colour and an empty mark.
    f->session.unfreezeSection();
    ASSERT_FALSE(f->section(1).frozen.has_value());
    EXPECT_TRUE(row.fill.isEnabled());
    EXPECT_EQ(row.fill.getTooltip(), fillHelpText(f->section(1).fill));
    EXPECT_EQ(row.name.getTooltip(), "");
    EXPECT_EQ(row.name.findColour(juce::TextEditor::textColourId), themeColour("text"));
    EXPECT_EQ(row.name.mark(), "");
}

TEST_F(StructureRowTest, TheMotifBoxFollowsTheNumberOfMotifs)
{
    ASSERT_EQ(f->session.motifCount(), 1);
    f->session.addMotif(false);
    ASSERT_EQ(f->session.motifCount(), 2);
    auto& box = f->row(1).motif;
    EXPECT_EQ(itemTexts(box).joinIntoString(","), "A,B");
    // Ids are motif index plus one, so id 2 stores motif 1 (B).
    box.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(f->section(1).motif, 1);
    f->session.addMotif(false);
    EXPECT_EQ(itemTexts(box).joinIntoString(","), "A,B,C");
    // After a third motif is added the item list grows and the selection still matches the stored
    // motif.
    EXPECT_EQ(box.getSelectedId(), f->section(1).motif + 1);
}

TEST_F(StructureRowTest, ACommitOfARowWhoseSectionIsGoneDoesNothing)
{
    auto& last = f->row(6);
    // With onChange cleared the tab keeps its last row after the section is deleted; its commit
    // must add no undo step and send no message.
    f->session.onChange = nullptr; // the tab is not told: its last row outlives the section
    f->session.deleteSection(6);
    ASSERT_EQ(f->session.song.sections.size(), 6u);
    const auto steps = f->session.undoSteps.size();
    last.name.setText("gone");
    last.commit();
    EXPECT_EQ(f->session.undoSteps.size(), steps);
    EXPECT_TRUE(f->messages.empty());
}

// Guards: a section's tempo and the song's, shown as the field's text and its
// grey stand-in, took the English point in every language ("97.5" in a German
// table). They take the language's decimal sign, a tempo typed with it is
// read, and a commit of the text shown keeps the tempo.
TEST_F(StructureRowTest, TemposAreShownWithTheLanguagesDecimalSign)
{
    f->session.setSongSettings(f->session.song.title, 118.5, 4, 4);
    f->session.song.sections[1].bpm = 97.5;
    f->session.publishSong();
    setLanguage(test::builtinLibrary(), "de");
    f->tab->refresh();
    auto& row = f->row(1);
    // Refreshed directly with the row's own colour, after the language switch.
    row.refresh(f->section(1), f->session.song, false, row.colour, true);
    EXPECT_EQ(row.tempo.getText(), "97,5");
    EXPECT_EQ(row.tempo.getTextToShowWhenEmpty(), "118,5");
    // Committing the text as shown, "97,5", must keep 97.5.
    row.tempo.onCommit();
    EXPECT_EQ(f->section(1).bpm, 97.5);
    row.tempo.setText("101,5");
    row.tempo.onCommit();
    EXPECT_EQ(f->section(1).bpm, 101.5);
    EXPECT_EQ(row.tempo.getText(), "101,5");
    setLanguage(test::builtinLibrary(), "en");
    // Switching back to English shows the same stored tempo with a point.
    row.refresh(f->section(1), f->session.song, false, row.colour, true);
    EXPECT_EQ(row.tempo.getText(), "101.5");
}

} // namespace
} // namespace rv::ui
