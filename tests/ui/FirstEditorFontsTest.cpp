// The first editor of a process, as a host opens it (often only to learn
// whether there is one), must not wait for JUCE to read every font file on
// the machine: with hundreds installed that takes a second or more.
#include "plugin/Processor.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(FirstEditorFonts, OpenAndPaintWithoutListingTheInstalledFonts)
{
    if (testing::UnitTest::GetInstance()->test_to_run_count() != 1)
        GTEST_SKIP() << "needs a process of its own, as CTest runs it";

    // JUCE lists the installed fonts once per process, from the folders this
    // variable names when it is set. Pointed at a folder that gets its one
    // font file only once the editor has painted, the list tells when it was
    // made: before this test (the machine's fonts), with the editor (none) or
    // only when asked for below (the one file).
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("fonts", "");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_EQ(setenv("JUCE_FONT_PATH", folder.getFullPathName().toRawUTF8(), 1), 0);

    {
        RhyvoProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);
        const juce::Image frame = rv::test::snapshot(*editor);
        EXPECT_GT(frame.getWidth(), 0);
        editor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel(&rv::test::testLook());
    }
    const juce::File installed("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    ASSERT_TRUE(installed.copyFileTo(folder.getChildFile("probe.ttf")));

    EXPECT_EQ(juce::Font::findAllTypefaceNames().joinIntoString(", "), "DejaVu Sans Mono")
        << "JUCE listed the fonts before (the machine's fonts) or while (none) the first editor opened";
    unsetenv("JUCE_FONT_PATH");
    folder.deleteRecursively();
}

} // namespace
