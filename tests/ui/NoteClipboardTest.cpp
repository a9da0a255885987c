// Cut, copy, paste and delete of one note through the process-wide note
// clipboard, and the MIDI files the grid takes by drag and drop.
#include "StepGridFixture.h"

#include "session/PlaybackLog.h"

#include <gtest/gtest.h>

namespace rv::ui {
namespace {

class NoteClipboard : public testing::Test
{
protected:
    void SetUp() override
    {
        test::useTheme();
        noteClipboard.reset();
    }
    void TearDown() override { noteClipboard.reset(); }
};

const Hit shaped(70, 0.1, 3, 0.6, 4, 2, {120, 50});

// Guards the clipboard keeping every field, strokes and levels included, and
// cut being copy plus delete.
TEST_F(NoteClipboard, CopyCutPasteAndDelete)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const Pattern pattern = Pattern().withHit("snare", 4, shaped).withHit("kick", 0, Hit(100));
    test::show(grid, pattern);

    EXPECT_FALSE(grid.copyHit()) << "no selection";
    grid.selectCell("snare", 4);
    EXPECT_TRUE(grid.hasSelectedHit());
    ASSERT_TRUE(grid.copyHit());
    EXPECT_EQ(noteClipboard, shaped);
    EXPECT_TRUE(recorder.edits.empty());

    ASSERT_TRUE(grid.pasteHit(GridCell{"kick", 0}));
    ASSERT_EQ(recorder.edits.size(), 1u);
    EXPECT_EQ(recorder.edits[0], pattern.withHit("kick", 0, shaped));
    EXPECT_EQ(grid.selection, GridCell("kick", 0));

    grid.selectCell("snare", 4);
    ASSERT_TRUE(grid.deleteHit());
    EXPECT_EQ(recorder.edits.back(), pattern.withHit("snare", 4, std::nullopt));

    grid.selectCell("kick", 0);
    ASSERT_TRUE(grid.cutHit());
    EXPECT_EQ(noteClipboard, Hit(100));
    EXPECT_EQ(recorder.edits.back(), pattern.withHit("kick", 0, std::nullopt));
    EXPECT_EQ(recorder.edits.size(), 3u);
}

// Guards the failures: an empty cell copies nothing and keeps the old note;
// an empty clipboard pastes nothing; "frozen" pastes and cuts nothing.
TEST_F(NoteClipboard, WhatIsRefused)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const Pattern pattern = Pattern().withHit("snare", 4, shaped);
    test::show(grid, pattern);
    grid.selectCell("snare", 5);
    EXPECT_FALSE(grid.pasteHit(std::nullopt)) << "nothing copied yet";
    noteClipboard = Hit(33);
    EXPECT_FALSE(grid.hasSelectedHit());
    EXPECT_FALSE(grid.copyHit());
    EXPECT_FALSE(grid.cutHit());
    EXPECT_FALSE(grid.deleteHit());
    EXPECT_EQ(noteClipboard, Hit(33));
    EXPECT_FALSE(grid.pasteHit(GridCell{"snare", 16})) << "outside the bar";
    EXPECT_FALSE(grid.pasteHit(GridCell{"cowbell", 1})) << "no such row";
    EXPECT_TRUE(recorder.edits.empty());

    test::show(grid, pattern, "frozen");
    grid.selectCell("snare", 4);
    EXPECT_FALSE(grid.pasteHit(GridCell{"kick", 1}));
    EXPECT_FALSE(grid.cutHit());
    EXPECT_EQ(noteClipboard, Hit(33));
    EXPECT_TRUE(grid.copyHit()) << "a frozen note may be copied";
    EXPECT_TRUE(grid.deleteHit()) << "the key is used, the change dropped";
    EXPECT_TRUE(recorder.edits.empty());
}

// Guards the paste target: the given cell (another row: the lane and the
// selection follow), else the selected cell; without either, nothing.
TEST_F(NoteClipboard, PasteLandsOnTheGivenOrSelectedCell)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const Pattern pattern = Pattern().withHit("snare", 4, Hit(90));
    test::show(grid, pattern);
    noteClipboard = shaped;
    EXPECT_FALSE(grid.pasteHit(std::nullopt)) << "no selection and the mouse is elsewhere";

    grid.selectCell("snare", 4);
    recorder.laneChanges = recorder.selectionChanges = 0;
    ASSERT_TRUE(grid.pasteHit(GridCell{"hat_open", 9}));
    EXPECT_EQ(recorder.edits.back(), pattern.withHit("hat_open", 9, shaped));
    EXPECT_EQ(grid.selection, GridCell("hat_open", 9));
    EXPECT_EQ(grid.selectedLane, "hat_open");
    EXPECT_EQ(recorder.laneChanges, 1);
    EXPECT_EQ(recorder.selectionChanges, 1);

    grid.selectCell("snare", 4);
    ASSERT_TRUE(grid.pasteHit(std::nullopt));
    EXPECT_EQ(recorder.edits.back(), pattern.withHit("snare", 4, shaped)) << "replaces the hit there";
}

// Guards a selection that a meter change left outside the bar: it counts as
// no selection, and paste falls back to a given cell only.
TEST_F(NoteClipboard, ASelectionOutsideTheBarCountsAsNone)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    test::show(grid, Pattern().withHit("snare", 14, Hit(90)));
    grid.selectCell("snare", 14);
    ASSERT_TRUE(grid.copyHit());
    const Pattern shorter = Pattern(TimeSignature(6, 8, 4)).withHit("snare", 10, Hit(50));
    test::show(grid, shorter);
    EXPECT_EQ(grid.selection, GridCell("snare", 14)) << "kept for a later meter";
    EXPECT_EQ(grid.selectedCell(), std::nullopt);
    EXPECT_FALSE(grid.hasSelectedHit());
    EXPECT_FALSE(grid.copyHit());
    EXPECT_FALSE(grid.deleteHit());
    EXPECT_FALSE(grid.pasteHit(std::nullopt));
    EXPECT_TRUE(recorder.edits.empty());
    EXPECT_EQ(noteClipboard, Hit(90));
    ASSERT_TRUE(grid.pasteHit(GridCell{"kick", 11}));
    EXPECT_EQ(recorder.edits.back(), shorter.withHit("kick", 11, Hit(90)));
}

// Guards the drop: the first file decides, and the program's own exports
// (in its temporary folder) are not taken back.
TEST_F(NoteClipboard, DroppedMidiFiles)
{
    StepGrid grid;
    test::GridRecorder recorder(grid);
    const juce::String own = tempFolder().getChildFile("song.mid").getFullPathName();
    struct Case
    {
        juce::StringArray files;
        bool interested;
        const char* imported;
    };
    const Case cases[] = {
        {{"/music/a.wav", "/music/b.mid"}, false, "/music/b.mid"},
        {{"/music/b.mid", "/music/a.wav"}, true, "/music/b.mid"},
        {{"/music/B.MIDI"}, true, "/music/B.MIDI"},
        {{own}, false, nullptr},
        {{own, "/music/b.mid"}, false, "/music/b.mid"},
        {{}, false, nullptr},
        {{"/music/a.wav"}, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.files.joinIntoString(", ").toStdString());
        recorder.midiFiles.clear();
        EXPECT_EQ(grid.isInterestedInFileDrag(c.files), c.interested);
        grid.filesDropped(c.files, 300, 40);
        if (c.imported == nullptr)
            EXPECT_TRUE(recorder.midiFiles.empty());
        else
        {
            ASSERT_EQ(recorder.midiFiles.size(), 1u);
            EXPECT_EQ(recorder.midiFiles[0], juce::File(c.imported));
        }
    }
    grid.onMidiFile = nullptr;
    EXPECT_NO_THROW(grid.filesDropped({"/music/b.mid"}, 0, 0));
    EXPECT_TRUE(recorder.edits.empty()) << "a drop never edits the bar itself";
}

} // namespace
} // namespace rv::ui
