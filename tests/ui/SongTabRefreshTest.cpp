// What refresh shows after a session change: the song line, the selected
// section's information and buttons, the motif letters, the grid targets, the
// caption, the help and the grid buttons.
#include "SongTabFixture.h"

#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/Style.h"

namespace songtab {
namespace {

using SongTabRefresh = SongTabTest;

// Tempos are listed smallest first, whatever order the sections play them in;
// a whole tempo has no decimals, a broken one keeps them.
TEST_F(SongTabRefresh, SongLineLengthTempoAndMapping)
{
    const int bars = static_cast<int>(session().rendered->bars.size());
    EXPECT_EQ(tab->songLine.getText(),
              "Song " + utf8("·") + " " + juce::String(bars) + " bars " + utf8("·") + " 118 BPM");

    auto sections = session().song.sections;
    sections[0].bpm = 120.0;
    sections[2].bpm = 96.0;
    session().editSection(0, sections[0]);
    session().editSection(2, sections[2]);
    EXPECT_TRUE(tab->songLine.getText().endsWith(utf8(" · 96–120 BPM"))) << tab->songLine.getText();

    session().setSongSettings(session().song.title, 97.5, 4, 4);
    for (int i : {0, 2})
    {
        auto section = session().song.sections[static_cast<std::size_t>(i)];
        section.bpm.reset();
        session().editSection(i, section);
    }
    EXPECT_TRUE(tab->songLine.getText().endsWith(utf8(" · 97.5 BPM"))) << tab->songLine.getText();

    session().noteMap.verified = false;
    tab->refresh();
    EXPECT_TRUE(tab->songLine.getText().endsWith(utf8("97.5 BPM · unverified mapping"))) << tab->songLine.getText();
}

// Guards: the fill in a section's information line and in its block's
// tooltip was the stored key in every language ("Energie 50 % · Fill build").
// In English it is still the key as stored, for every fill type; in German,
// French and Spanish it is the fill's short name in that language.
TEST_F(SongTabRefresh, TheFillIsNamedInTheUsersLanguage)
{
    const struct
    {
        const char* language;
        const char* lead;
        std::map<std::string, const char*> names;
    } cases[] = {
        {"en", "energy 50 % · fill ", {{"small", "small"}, {"build", "build"}, {"large", "large"}}},
        {"de", "Energie 50\xc2\xa0% · Fill ", {{"small", "kurz"}, {"build", "Build-up"}, {"large", "lang"}}},
        {"fr", "énergie 50\xc2\xa0% · fill ", {{"small", "court"}, {"build", "montée"}, {"large", "long"}}},
        {"es", "energía 50\xc2\xa0% · fill ", {{"small", "corto"}, {"build", "subida"}, {"large", "largo"}}},
    };
    for (const auto& c : cases)
        for (const auto& type : rv::fillTypes)
        {
            SCOPED_TRACE(std::string(c.language) + " " + type);
            setLanguage(rv::test::builtinLibrary(), c.language);
            auto section = session().song.sections[1];
            section.fill = type;
            section.energy = 0.5;
            session().editSection(1, section);
            session().selectSection(1);
            const auto named = c.names.find(type);
            const juce::String name = std::string(c.language) == "en" ? juce::String(type)
                                      : named != c.names.end()        ? utf8(named->second)
                                                                      : rv::fillShortName(type);
            const juce::String shown = utf8(c.lead) + name;
            EXPECT_TRUE(tab->sectionInfo.text.contains(shown + " ") || tab->sectionInfo.text.contains(shown + "\n")
                        || tab->sectionInfo.text.endsWith(shown))
                << tab->sectionInfo.text;
            const auto block = tab->strip.blockRects().at(1);
            const juce::String tip = tab->strip.tooltipAt({block.x + block.w / 2.0f, block.y + block.h / 2.0f});
            EXPECT_TRUE(tip.contains(shown + "\n")) << tip;
        }
    setLanguage(rv::test::builtinLibrary(), "en");
}

// Without a valid selection every section button is disabled and the text asks
// for a click; a selection index left beyond the song counts as none.
TEST_F(SongTabRefresh, NoSelectionDisablesTheSectionButtons)
{
    for (const std::optional<int> selected : {std::optional<int>(), std::optional<int>(99)})
    {
        session().selectedSection = selected;
        tab->refresh();
        EXPECT_EQ(tab->sectionInfo.text, "Click a section to edit it; the grid then shows its groove.");
        for (juce::Button* button :
             {static_cast<juce::Button*>(&tab->freezeButton), static_cast<juce::Button*>(&tab->variationButton),
              static_cast<juce::Button*>(&tab->fillButton), static_cast<juce::Button*>(&tab->moreButton)})
            EXPECT_FALSE(button->isEnabled()) << button->getButtonText();
        EXPECT_EQ(tab->variationButton.getButtonText(), "Another variation");
        EXPECT_EQ(tab->fillButton.getButtonText(), "Another fill");
        EXPECT_EQ(tab->freezeButton.getButtonText(), utf8("❄ Freeze"));
    }
}

// A live section: name in bold, length, energy and fill as stored, the notes
// that apply, and a Variation line when its span lists characters.
TEST_F(SongTabRefresh, SectionInformation)
{
    const int index = 1;
    session().selectSection(index);
    session().anotherVersion("variation_seed");
    ASSERT_FALSE(session().rendered->sections[1].characters.empty()) << "a variation of its own lists its characters";
    const rv::Section& s = session().song.sections[static_cast<std::size_t>(index)];
    const rv::SectionSpan& span = session().rendered->sections[static_cast<std::size_t>(index)];
    const juce::String name = juce::String(s.name);
    const juce::String text = tab->sectionInfo.text;
    EXPECT_TRUE(text.startsWith("**" + name + "** " + utf8("·") + " " + juce::String(s.bars) + " bars " + utf8("·")
                                + " energy " + juce::String(juce::roundToInt(s.energy * 100)) + " % " + utf8("·")
                                + " fill " + juce::String(s.fill)))
        << text;
    EXPECT_EQ(text.contains(utf8(" · crash on the downbeat")), span.crash);
    EXPECT_FALSE(text.contains(utf8(" · fill edited")));
    EXPECT_TRUE(text.contains("\nVariation: ")) << text;
    EXPECT_TRUE(tab->variationButton.isEnabled());
    EXPECT_EQ(tab->variationButton.getButtonText(), "Another variation of " + name);
    EXPECT_EQ(tab->fillButton.getButtonText(), "Another fill of " + name);
    EXPECT_EQ(tab->fillButton.isEnabled(), s.fill != "none");
    EXPECT_FALSE(tab->freezeButton.getToggleState());
    EXPECT_TRUE(tab->freezeButton.getTooltip().startsWith("Keeps the notes of the section"));

    session().anotherVersion("fill_seed");
    EXPECT_TRUE(tab->sectionInfo.text.contains(utf8(" · its own fill (Another fill)"))) << tab->sectionInfo.text;

    // Frozen: none of the live notes, the Variation line stays, nothing breaks.
    session().freezeSection();
    ASSERT_TRUE(session().song.sections[static_cast<std::size_t>(index)].frozen.has_value());
    const juce::String frozen = tab->sectionInfo.text;
    EXPECT_TRUE(frozen.startsWith("**" + name + "** " + utf8("·") + " " + juce::String(s.bars) + " bars " + utf8("·")
                                  + " frozen: its notes are played as they are"))
        << frozen;
    for (const char* note : {" · crash on the downbeat", " · fill edited", " · its own fill (Another fill)", "energy"})
        EXPECT_FALSE(frozen.contains(utf8(note))) << note;
    EXPECT_EQ(frozen.contains("\nVariation: "),
              !session().rendered->sections[static_cast<std::size_t>(index)].characters.empty());
    EXPECT_EQ(tab->freezeButton.getButtonText(), utf8("❄ Unfreeze"));
    EXPECT_TRUE(tab->freezeButton.getToggleState());
    EXPECT_TRUE(tab->freezeButton.isEnabled());
    EXPECT_FALSE(tab->variationButton.isEnabled());
    EXPECT_FALSE(tab->fillButton.isEnabled());
    EXPECT_TRUE(tab->freezeButton.getTooltip().startsWith("The section is generated again"));
}

// With one motif A speaks of the shared motif, B can be made (dimmed) and C
// cannot yet; with two, each letter lists its sections.
TEST_F(SongTabRefresh, MotifLetters)
{
    auto& letters = tab->letters;
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[0]->getButtonText(), "Motif A");
    EXPECT_EQ(letters[1]->getButtonText(), "B");
    EXPECT_EQ(letters[2]->getButtonText(), "C");
    EXPECT_EQ(letters[0]->getTooltip(), "The motif every section is built on: an edit here changes all the sections");
    EXPECT_TRUE(letters[0]->getToggleState());
    EXPECT_FLOAT_EQ(letters[0]->getAlpha(), 1.0f);
    // Letters not made yet are drawn whole, as placeholders: B, which a click
    // makes, enabled; C disabled.
    EXPECT_FALSE(rv::ui::styleFlag(*letters[0], "placeholder"));
    EXPECT_TRUE(letters[1]->isEnabled());
    EXPECT_FLOAT_EQ(letters[1]->getAlpha(), 1.0f);
    EXPECT_TRUE(rv::ui::styleFlag(*letters[1], "placeholder"));
    EXPECT_TRUE(letters[1]->getTooltip().startsWith("Motif B, not made yet: a click makes it"));
    EXPECT_FALSE(letters[2]->isEnabled());
    EXPECT_TRUE(rv::ui::styleFlag(*letters[2], "placeholder"));
    EXPECT_FALSE(letters[1]->getToggleState());

    session().selectSection(1); // verse1
    session().addMotif(false);  // its role moves to B
    ASSERT_EQ(session().motifCount(), 2);
    EXPECT_EQ(letters[1]->getTooltip(), utf8("Motif B: verse1, verse2 (right click: remove it)"));
    EXPECT_EQ(letters[0]->getTooltip(), utf8("Motif A: intro, chorus1, bridge, chorus2, outro"));
    EXPECT_TRUE(letters[2]->isEnabled());
    EXPECT_FALSE(rv::ui::styleFlag(*letters[1], "placeholder"));
    EXPECT_TRUE(rv::ui::styleFlag(*letters[2], "placeholder"));

    // On a section's groove no letter is lit.
    session().showGroove();
    ASSERT_NE(session().gridSection(), nullptr);
    for (auto& letter : letters)
        EXPECT_FALSE(letter->getToggleState());
}

// Targets: the groove target names the section (and its motif when there are
// several); one fill bar gives "Fill", two give "Fill · bar 1" and "Fill ·
// bar 2"; the caption of the second ends " · bar 2 of 2".
TEST_F(SongTabRefresh, TargetsCaptionAndHelp)
{
    EXPECT_FALSE(tab->grooveTarget.isVisible());
    EXPECT_EQ(tab->gridCaption.getText(), utf8("Motif · shared by all sections: an edit here changes every section"));
    EXPECT_TRUE(tab->helpText.text.startsWith("Click: add / select"));
    EXPECT_TRUE(tab->newMotifButton.isVisible());
    EXPECT_TRUE(tab->clearMotifButton.isVisible());
    EXPECT_FALSE(tab->clearEditsButton.isVisible());

    const int one = findSection([](const rv::SectionSpan& span, const rv::Section&) {
        return span.fillPatterns.size() == 1;
    });
    const int two = findSection([](const rv::SectionSpan& span, const rv::Section&) {
        return span.fillPatterns.size() == 2;
    });
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);

    session().selectSection(one);
    const rv::SectionSpan* span = session().gridSection();
    ASSERT_NE(span, nullptr);
    EXPECT_TRUE(tab->grooveTarget.isVisible());
    EXPECT_EQ(tab->grooveTarget.getButtonText(), "Section " + juce::String(span->name));
    EXPECT_EQ(rv::ui::segmentOf(tab->grooveTarget), "first");
    EXPECT_TRUE(tab->grooveTarget.getToggleState());
    EXPECT_TRUE(tab->fillTargets[0].isVisible());
    EXPECT_FALSE(tab->fillTargets[1].isVisible());
    EXPECT_EQ(tab->fillTargets[0].getButtonText(), "Fill");
    EXPECT_EQ(rv::ui::segmentOf(tab->fillTargets[0]), "last");
    EXPECT_EQ(tab->gridCaption.getText(), utf8("4/4 · your edits only change this section"));
    EXPECT_EQ(tab->gridCaption.getTooltip(), tab->gridCaption.getText());
    EXPECT_TRUE(tab->helpText.text.startsWith("Same mouse as for the motif"));
    EXPECT_FALSE(tab->newMotifButton.isVisible());
    EXPECT_TRUE(tab->clearEditsButton.isVisible());
    EXPECT_FALSE(tab->clearEditsButton.isEnabled()) << "nothing edited yet";
    EXPECT_EQ(tab->clearEditsButton.getTooltip(), "The section goes back to the groove computed from the motif");

    session().selectSection(two);
    session().addMotif(false);
    EXPECT_EQ(tab->fillTargets[0].getButtonText(), utf8("Fill · bar 1"));
    EXPECT_EQ(tab->fillTargets[1].getButtonText(), utf8("Fill · bar 2"));
    EXPECT_EQ(rv::ui::segmentOf(tab->fillTargets[0]), "middle");
    EXPECT_EQ(rv::ui::segmentOf(tab->fillTargets[1]), "last");
    const rv::SectionSpan* live = session().selectedLiveSection();
    EXPECT_EQ(tab->grooveTarget.getButtonText(), utf8("Section ") + juce::String(live->name) + utf8(" · on B"));
    tab->fillTargets[1].triggerClick();
    rv::test::pumpMessages();
    ASSERT_EQ(session().shownFillBar(), 1);
    EXPECT_FALSE(tab->grooveTarget.getToggleState());
    EXPECT_FALSE(tab->fillTargets[0].getToggleState());
    EXPECT_TRUE(tab->fillTargets[1].getToggleState());
    const juce::String kind = rv::fillShortName(live->fill);
    EXPECT_TRUE(tab->gridCaption.getText().contains(utf8(" · fill “") + kind
                                                    + utf8("”: your edits only change this fill")))
        << tab->gridCaption.getText();
    EXPECT_TRUE(tab->gridCaption.getText().endsWith(utf8(" · bar 2 of 2"))) << tab->gridCaption.getText();
    EXPECT_EQ(tab->clearEditsButton.getTooltip(), "The fill goes back to the generated one");
    EXPECT_TRUE(tab->helpText.text.startsWith("The shaded steps are the fill"));

    // Motif B with its sections in the caption.
    tab->letters[1]->triggerClick();
    rv::test::pumpMessages();
    juce::StringArray onB;
    for (const int i : session().sectionsOnMotif(1))
        onB.add(session().song.sections[static_cast<std::size_t>(i)].name);
    EXPECT_TRUE(onB.contains(juce::String(live->name)));
    EXPECT_EQ(tab->gridCaption.getText(), utf8("Motif B · ") + onB.joinIntoString(", "));
}

// A frozen section of several bars shows its bar arrows; the caption counts
// the bar shown, and the ends disable their arrow.
TEST_F(SongTabRefresh, FrozenSectionBars)
{
    session().selectSection(0);
    session().freezeSection();
    ASSERT_NE(session().selectedFrozenSection(), nullptr);
    const int bars = session().selectedFrozenSection()->bars;
    ASSERT_GT(bars, 1);
    EXPECT_FALSE(tab->grooveTarget.isVisible());
    EXPECT_FALSE(tab->fillTargets[0].isVisible());
    EXPECT_TRUE(tab->previousBar.isVisible());
    EXPECT_TRUE(tab->nextBar.isVisible());
    EXPECT_FALSE(tab->previousBar.isEnabled());
    EXPECT_TRUE(tab->nextBar.isEnabled());
    EXPECT_EQ(tab->gridCaption.getText(), utf8("❄ intro · bar 1 of ") + juce::String(bars)
                                              + utf8(" · frozen: its notes as they play, not editable"));
    EXPECT_TRUE(tab->helpText.text.startsWith("A frozen section plays its notes as they are"));
    EXPECT_FALSE(tab->newMotifButton.isVisible());
    EXPECT_FALSE(tab->clearEditsButton.isVisible());
    for (auto& letter : tab->letters)
        EXPECT_FALSE(letter->getToggleState());

    for (int i = 1; i < bars; ++i)
    {
        tab->nextBar.triggerClick();
        rv::test::pumpMessages();
    }
    EXPECT_EQ(session().shownFrozenBar(), bars - 1);
    EXPECT_EQ(tab->lastFrozenBar, bars - 1);
    EXPECT_TRUE(tab->previousBar.isEnabled());
    EXPECT_FALSE(tab->nextBar.isEnabled());
    EXPECT_TRUE(tab->gridCaption.getText().contains(" of " + juce::String(bars))) << tab->gridCaption.getText();
    tab->previousBar.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(session().shownFrozenBar(), bars - 2);
}

// "Play grid" is lit while the grid loop plays, and disabled while the host's
// transport plays the song.
TEST_F(SongTabRefresh, PlayGridState)
{
    EXPECT_FALSE(rv::ui::styleFlag(tab->playGridButton, "primary"));
    EXPECT_TRUE(rv::ui::styleFlag(tab->newMotifButton, "primary"));
    session().playTarget = "motif";
    tab->refresh();
    EXPECT_TRUE(rv::ui::styleFlag(tab->playGridButton, "primary"));
    EXPECT_TRUE(tab->playGridButton.isEnabled());
    engine().followHost.store(true);
    engine().hostPlaying.store(true);
    tab->refresh();
    EXPECT_FALSE(tab->playGridButton.isEnabled());
    engine().followHost.store(false);
    tab->refresh();
    EXPECT_TRUE(tab->playGridButton.isEnabled());
    engine().hostPlaying.store(false);
}

} // namespace
} // namespace songtab
