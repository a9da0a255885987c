// Gestures on the real tab become the session's commands: seen in the song,
// the last undo step and the status line, and in what refresh shows next.
#include "SongTabFixture.h"
#include "StepGridFixture.h"

#include "model/MidiWriter.h"
#include "ui/shell/Style.h"
#include "tests/support/LongSong.h"
#include "ui/views/Timeline.h"

namespace songtab {
namespace {

using SongTabGestures = SongTabTest;

// A point inside the block of that section, off its pills.
juce::Point<float> blockPoint(rv::ui::SectionStrip& strip, int index)
{
    for (const auto& block : strip.blockRects())
        if (block.index == index)
            for (float dy = 4.0f; dy < block.h; dy += 2.0f)
            {
                const juce::Point<float> point(block.x + block.w / 2.0f, block.y + dy);
                bool onPill = false;
                if (const auto pills = strip.pillMap().find(index); pills != strip.pillMap().end())
                    for (const auto& pill : pills->second)
                        onPill = onPill || pill.contains(point);
                if (!onPill && strip.blockAt(point) == index)
                    return point;
            }
    ADD_FAILURE() << "no free point in block " << index;
    return {};
}

juce::File midiFileOf(const rv::Session& session, int section, const juce::String& name)
{
    const auto bytes = rv::writeMidiFile(session.rendered->sectionSong(section), session.noteMap);
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

// Grid clicks edit what the grid shows: the motif, a section's groove, or one
// fill bar, each under its own undo name.
TEST_F(SongTabGestures, GridEditsOnMotifGrooveAndFill)
{
    auto& grid = tab->grid;
    ASSERT_EQ(grid.content.mode, "motif");
    const bool hadHit = session().editedMotif->hit("perc", 3).has_value();
    rv::test::click(grid, rv::test::cellCentre(grid, "perc", 3));
    EXPECT_EQ(session().editedMotif->hit("perc", 3).has_value(), !hadHit);
    EXPECT_EQ(lastUndoName(), "Motif edit");
    EXPECT_EQ(grid.content.pattern.hit("perc", 3).has_value(), !hadHit) << "the tab refreshed the grid";

    const int section = findSection([](const rv::SectionSpan& span, const rv::Section&) {
        return !span.fillPatterns.empty();
    });
    ASSERT_GE(section, 0);
    session().selectSection(section);
    ASSERT_EQ(grid.content.mode, "section");
    const juce::String name(session().song.sections[static_cast<std::size_t>(section)].name);
    rv::test::click(grid, rv::test::cellCentre(grid, "perc", 1));
    EXPECT_FALSE(session().song.sections[static_cast<std::size_t>(section)].edits.empty());
    EXPECT_EQ(lastUndoName(), utf8("Groove edit · ") + name);
    EXPECT_FALSE(grid.content.editedCells.empty());
    EXPECT_TRUE(tab->clearEditsButton.isEnabled());

    tab->fillTargets[0].triggerClick();
    rv::test::pumpMessages();
    ASSERT_EQ(session().shownFillBar(), 0);
    ASSERT_TRUE(grid.content.fillStartStep.has_value());
    rv::test::click(grid, rv::test::cellCentre(grid, "perc", grid.stepsPerBar() - 1));
    EXPECT_FALSE(session().song.sections[static_cast<std::size_t>(section)].fillEdits.empty());
    EXPECT_EQ(lastUndoName(), utf8("Fill edit · ") + name);
    EXPECT_TRUE(tab->sectionInfo.text.contains(utf8(" · fill edited")));

    // Clear my edits on the fill bar clears the fill's edits only...
    tab->clearEditsButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_TRUE(session().song.sections[static_cast<std::size_t>(section)].fillEdits.empty());
    EXPECT_FALSE(session().song.sections[static_cast<std::size_t>(section)].edits.empty());
    EXPECT_EQ(lastUndoName(), utf8("Clear my edits · ") + name);
    // ... and on the groove the groove's.
    tab->grooveTarget.triggerClick();
    rv::test::pumpMessages();
    ASSERT_FALSE(session().shownFillBar().has_value());
    tab->clearEditsButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_TRUE(session().song.sections[static_cast<std::size_t>(section)].edits.empty());
}

// A section without fill bars clears its groove even when a fill bar was
// asked for before.
TEST_F(SongTabGestures, ClearMyEditsWithoutFillBarsIsTheGroove)
{
    auto sections = session().song.sections;
    sections[0].fill = "none";
    session().editSection(0, sections[0]);
    session().selectSection(0);
    ASSERT_TRUE(session().selectedLiveSection()->fillPatterns.empty());
    rv::test::click(tab->grid, rv::test::cellCentre(tab->grid, "perc", 1));
    ASSERT_FALSE(session().song.sections[0].edits.empty());
    session().gridFillBar = 0; // left over from another section
    tab->clearEditsButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_TRUE(session().song.sections[0].edits.empty());
}

// The padlock and the dice of a motif row.
TEST_F(SongTabGestures, LaneDiceAndPadlock)
{
    auto& grid = tab->grid;
    const float y = rv::test::cellCentre(grid, "snare", 0).y;
    rv::test::click(grid, {15.0f, y});
    EXPECT_TRUE(session().lockedLanes.contains("snare"));
    EXPECT_EQ(lastUndoName(), "Lock Snare");
    EXPECT_TRUE(grid.lockedLanes.contains("snare")) << "the tab handed the grid the new padlocks";
    rv::test::click(grid, {15.0f, y});
    EXPECT_FALSE(session().lockedLanes.contains("snare"));

    rv::test::click(grid, {40.0f, rv::test::cellCentre(grid, "kick", 0).y});
    EXPECT_EQ(lastUndoName(), "Another rhythm for Kick");
}

// Section blocks and the ruler: selecting, the cursor, the playhead and the
// custom range from a right click, before and after the range's start.
TEST_F(SongTabGestures, BlocksAndRuler)
{
    rv::test::click(tab->strip, blockPoint(tab->strip, 2));
    EXPECT_EQ(session().selectedSection, 2);
    EXPECT_EQ(tab->lastSelected, 2);
    EXPECT_EQ(session().cursor, session().rendered->sections[2].startTick);

    tab->notesButton.triggerClick();
    rv::test::pumpMessages();
    auto& roll = tab->roll;
    const auto& bars = session().rendered->bars;
    const float rulerY = (rv::ui::PianoRoll::rulerTop + rv::ui::PianoRoll::rulerBottom) / 2.0f;
    const auto barX = [&](int bar) { return rv::ui::timelineX(bars[static_cast<std::size_t>(bar)].tick) + 4.0f; };

    rv::test::click(roll, {barX(6), rulerY});
    EXPECT_EQ(session().cursor, bars[6].tick);

    // After the start of the range in force: from that start to the end of bar 10.
    const int start = session().playRange().first;
    ASSERT_LT(start, bars[11].tick);
    rv::test::click(roll, {barX(10), rulerY}, rightButton);
    EXPECT_EQ(session().range, "custom");
    ASSERT_TRUE(session().customRange.has_value());
    EXPECT_EQ(*session().customRange, std::make_pair(start, bars[11].tick));

    // Moving its start on: a right click after it keeps the start...
    session().customRange = std::make_pair(bars[4].tick, bars[11].tick);
    rv::test::click(roll, {barX(8), rulerY}, rightButton);
    EXPECT_EQ(*session().customRange, std::make_pair(bars[4].tick, bars[9].tick));
    EXPECT_GE(session().cursor, bars[4].tick);
    EXPECT_LT(session().cursor, bars[9].tick);
    // ... and one before it starts the range at 0.
    rv::test::click(roll, {barX(2), rulerY}, rightButton);
    EXPECT_EQ(*session().customRange, std::make_pair(0, bars[3].tick));
    EXPECT_TRUE(tab->buildSongView().range.has_value());

    // A click below the ruler selects the section there.
    const int chorus = 2;
    rv::test::click(roll, {rv::ui::timelineX(session().rendered->sections[chorus].startTick) + 30.0f, 80.0f});
    EXPECT_EQ(session().selectedSection, chorus);
}

// A MIDI file dropped on a block freezes that section with the file's notes;
// one dropped on the grid becomes the motif.
TEST_F(SongTabGestures, MidiFilesDropped)
{
    const juce::File chorus = midiFileOf(session(), 2, "tab-chorus.mid");
    const auto point = blockPoint(tab->strip, 5);
    tab->strip.filesDropped({chorus.getFullPathName()}, juce::roundToInt(point.x), juce::roundToInt(point.y));
    const auto& section = session().song.sections[5];
    ASSERT_TRUE(section.frozen.has_value());
    EXPECT_FALSE(section.frozen->empty());
    EXPECT_EQ(lastUndoName(), "Freeze " + juce::String(section.name) + " with tab-chorus.mid");

    const rv::Pattern before = *session().editedMotif;
    session().selectSection(-1);
    tab->grid.filesDropped({chorus.getFullPathName()}, 300, 100);
    EXPECT_EQ(lastUndoName(), "Import motif");
    EXPECT_NE(*session().editedMotif, before);
    EXPECT_EQ(tab->grid.content.pattern, *session().editedMotif);
    chorus.deleteFile();
}

// The freeze button freezes the selected section, then unfreezes it.
TEST_F(SongTabGestures, FreezeThenUnfreeze)
{
    session().selectSection(1);
    tab->freezeButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_TRUE(session().song.sections[1].frozen.has_value());
    EXPECT_EQ(lastUndoName(), "Freeze verse1");
    EXPECT_EQ(tab->freezeButton.getButtonText(), utf8("❄ Unfreeze"));
    EXPECT_EQ(tab->grid.content.mode, "frozen");
    tab->freezeButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_FALSE(session().song.sections[1].frozen.has_value());
    EXPECT_EQ(lastUndoName(), "Unfreeze verse1");
    EXPECT_FALSE(tab->freezeButton.getToggleState());
}

// Another variation and Another fill bring the section into view in both
// song views, whatever the user scrolled to.
TEST_F(SongTabGestures, AnotherVariationAndFillScrollToTheSection)
{
    session().song.sections = songviews::longSongSections();
    session().publishSong();
    tab->setSize(smallestWidth, 690); // one row, wider than its viewport
    tab->refresh();
    ASSERT_GT(tab->strip.getWidth(), tab->stripViewport.getViewWidth());
    session().selectSection(14);
    for (auto* button : {&tab->variationButton, &tab->fillButton})
    {
        SCOPED_TRACE(button->getButtonText());
        tab->stripViewport.setViewPosition(0, 0);
        tab->rollViewport.setViewPosition(0, 0);
        const auto seeds = session().song.sections[14];
        button->triggerClick();
        rv::test::pumpMessages();
        EXPECT_NE(session().song.sections[14], seeds) << "a new seed";
        const auto block = tab->strip.blockRects()[14];
        const int vx = tab->stripViewport.getViewPositionX();
        EXPECT_LE(vx, block.x);
        EXPECT_LE(block.x + block.w, vx + tab->stripViewport.getViewWidth());
        const int x = static_cast<int>(rv::ui::timelineX(session().rendered->sections[14].startTick));
        EXPECT_EQ(tab->rollViewport.getViewPositionX(), std::max(0, x - 40)) << "scrolled while hidden";
    }
    EXPECT_TRUE(lastUndoName().isNotEmpty());
}

// Play grid plays the "motif" target, and a second click stops it.
TEST_F(SongTabGestures, PlayGridTwice)
{
    engine().followHost.store(false);
    tab->playGridButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(session().playTarget, "motif");
    EXPECT_TRUE(rv::ui::styleFlag(tab->playGridButton, "primary"));
    tab->playGridButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(session().playTarget, "");
}

// Section arrows, Clear motif and New motif.
TEST_F(SongTabGestures, SectionArrowsAndMotifButtons)
{
    session().selectSection(1);
    tab->nextSection.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(session().selectedSection, 2);
    tab->previousSection.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(session().selectedSection, 1);

    tab->letters[0]->triggerClick();
    rv::test::pumpMessages();
    ASSERT_TRUE(tab->clearMotifButton.isVisible());
    tab->clearMotifButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(lastUndoName(), "Clear motif");
    EXPECT_TRUE(session().editedMotif->hits().empty());
    tab->newMotifButton.triggerClick();
    rv::test::pumpMessages();
    EXPECT_EQ(lastUndoName(), "New motif");
}

// The "…" button and a right click on a block ask the main view for the
// section menu: without and with a position.
TEST_F(SongTabGestures, SectionMenusGoToTheMainView)
{
    std::vector<std::optional<juce::Point<int>>> asked;
    std::vector<std::pair<int, juce::Point<int>>> bars, fills;
    tab->onSectionMenu = [&](std::optional<juce::Point<int>> position) { asked.push_back(position); };
    tab->onBarsMenu = [&](int index, juce::Point<int> position) { bars.emplace_back(index, position); };
    tab->onFillMenu = [&](int index, juce::Point<int> position) { fills.emplace_back(index, position); };
    session().selectSection(1);
    tab->moreButton.triggerClick();
    rv::test::pumpMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].has_value());

    rv::test::click(tab->strip, blockPoint(tab->strip, 3), rightButton);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].has_value());
    EXPECT_EQ(session().selectedSection, 3);

    rv::test::snapshot(tab->strip); // the pills are where the last paint put them
    const auto pills = tab->strip.pillMap().at(3);
    ASSERT_FALSE(pills[0].isEmpty());
    ASSERT_FALSE(pills[1].isEmpty());
    rv::test::click(tab->strip, pills[0].getCentre());
    rv::test::snapshot(tab->strip);
    rv::test::click(tab->strip, pills[1].getCentre());
    ASSERT_EQ(bars.size(), 1u);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(bars[0].first, 3);
    EXPECT_EQ(fills[0].first, 3);
}

} // namespace
} // namespace songtab
