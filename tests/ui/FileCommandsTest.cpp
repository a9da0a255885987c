// What the file commands decide on their own: the question before a
// structure replaces retouched sections, the file "Save MIDI as…" writes and
// what a failed export or copy reports.
#include "plugin/Processor.h"
#include "session/PlaybackLog.h"
#include "session/files/FileNames.h"
#include "support/UiTestSupport.h"
#include "ui/main/FileCommands.h"
#include "ui/main/MenuRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace rv::ui {
namespace {

// Each case changes only the last of three default sections, so the check must look past the first
// one. Seeds, groove edits and a frozen value, even an empty one, count as retouched; fill edits
// alone do not.
TEST(FileCommands, RetouchedSections)
{
    struct Case
    {
        const char* what;
        std::function<void(Section&)> change;
        bool retouched;
    };
    const Case cases[] = {
        {"nothing", [](Section&) {}, false},
        {"fill edits only",
         [](Section& s) {
             s.fillEdits.push_back(FillEdit{0, StepEdit{"snare", 1, 90}});
         },
         false},
        {"variation seed", [](Section& s) { s.variationSeed = 5; }, true},
        {"fill seed", [](Section& s) { s.fillSeed = 5; }, true},
        {"chance seed", [](Section& s) { s.chanceSeed = 5; }, true},
        {"groove edit",
         [](Section& s) {
             s.edits.push_back(StepEdit{"kick", 0, 100});
         },
         true},
        {"frozen, even empty", [](Section& s) { s.frozen.emplace(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Song song;
        song.sections.resize(3);
        c.change(song.sections[2]);
        EXPECT_EQ(hasRetouchedSections(song), c.retouched);
    }
}

// Each test gets its own processor, whose session exports MIDI, and a fresh folder under the temp
// directory that is deleted afterwards.
class SaveMidiTest : public testing::Test
{
protected:
    juce::File folder;
    RhyvoProcessor processor;

    void SetUp() override
    {
        // getNonexistentChildFile picks an unused name, so a folder left by another run is never
        // reused.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("rv_midi", "");
        ASSERT_TRUE(folder.createDirectory());
    }
    void TearDown() override { folder.deleteRecursively(); }
};

// groove.txt is saved as groove.mid; "beat" would land on an existing
// beat.mid the dialog never asked about, so that case needs the question.
TEST_F(SaveMidiTest, TargetAndReplacing)
{
    // The target swaps any extension for .mid or adds one: "groove.txt" becomes "groove.mid",
    // "beat" becomes "beat.mid", and "beat.mid" stays as it is.
    EXPECT_EQ(midiTarget(folder.getChildFile("groove.txt")), folder.getChildFile("groove.mid"));
    EXPECT_EQ(midiTarget(folder.getChildFile("beat")), folder.getChildFile("beat.mid"));
    EXPECT_EQ(midiTarget(folder.getChildFile("beat.mid")), folder.getChildFile("beat.mid"));

    const juce::File beat = folder.getChildFile("beat");
    // True only when the target differs from the chosen name and already exists: "beat" without
    // beat.mid gives false, once beat.mid is written it gives true, and choosing beat.mid itself
    // gives false because the dialog already asked about that name.
    EXPECT_FALSE(replacesUnasked(beat, midiTarget(beat)));
    ASSERT_TRUE(folder.getChildFile("beat.mid").replaceWithText("old"));
    EXPECT_TRUE(replacesUnasked(beat, midiTarget(beat)));
    EXPECT_FALSE(replacesUnasked(folder.getChildFile("beat.mid"), midiTarget(folder.getChildFile("beat.mid"))));
}

TEST_F(SaveMidiTest, CopyOfTheExportedSong)
{
    const juce::File exported = processor.session->exportSongMidi();
    ASSERT_TRUE(exported.existsAsFile());
    const juce::File target = midiTarget(folder.getChildFile("groove.txt"));
    // An empty message means success; the copy goes to the .mid target, and the name the user
    // typed is never created.
    EXPECT_TRUE(copyExportedMidi(exported, target).isEmpty());
    EXPECT_TRUE(target.hasIdenticalContentTo(exported));
    EXPECT_FALSE(folder.getChildFile("groove.txt").exists());
}

// A failure says what could not be written, never a success.
TEST_F(SaveMidiTest, FailedExportOrCopy)
{
    // With no exported file the copy fails, no target is written, and the message names the temp
    // folder's path instead of the target.
    EXPECT_EQ(copyExportedMidi(juce::File(), folder.getChildFile("x.mid")),
              cannotWriteMessage(tempFolder().getFullPathName()));
    EXPECT_FALSE(folder.getChildFile("x.mid").exists());

    const juce::File exported = processor.session->exportSongMidi();
    const juce::File inAFile = folder.getChildFile("plain").getChildFile("x.mid");
    // A plain file stands where the target's folder should be, so x.mid cannot be written and the
    // message names the full target path.
    ASSERT_TRUE(folder.getChildFile("plain").replaceWithText("not a folder"));
    EXPECT_EQ(copyExportedMidi(exported, inAFile), cannotWriteMessage(inAFile.getFullPathName()));
}

} // namespace
} // namespace rv::ui
