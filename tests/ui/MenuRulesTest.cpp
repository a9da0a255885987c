// The rules behind the main view's menus and dialogs, on their own values:
// the window-size steps, the length dialog's number, a style's tempo text,
// the colour tick and the file a save dialog starts at.
#include "ui/main/MenuRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace rv::ui {
namespace {

// Larger and Smaller must step from any scale, also one between two steps,
// and do nothing at the ends.
TEST(MenuRules, WindowSizeSteps)
{
    struct Case
    {
        float scale;
        std::optional<float> larger, smaller;
    };
    const Case cases[] = {
        {1.0f, 1.1f, 0.9f},  {2.0f, std::nullopt, 1.75f}, {0.75f, 0.9f, std::nullopt},
        {1.3f, 1.5f, 1.25f}, {1.005f, 1.1f, 0.9f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(largerScale(c.scale), c.larger);
        EXPECT_EQ(smallerScale(c.scale), c.smaller);
    }

    juce::StringArray texts;
    for (float step : scaleSteps)
        texts.add(scaleText(step));
    EXPECT_EQ(texts.joinIntoString(","), juce::String::fromUTF8("75 %,90 %,100 %,110 %,125 %,150 %,175 %,200 %"));

    int ticked = 0;
    for (float step : scaleSteps)
        ticked += isCurrentScale(step, 1.3f) ? 1 : 0;
    EXPECT_EQ(ticked, 0);
    EXPECT_TRUE(isCurrentScale(1.0f, 1.005f));
}

// The length dialog read its field with atoi, which is undefined past the int
// range: a long number must be refused, not wrapped into a length.
TEST(MenuRules, BarsTypedInTheLengthDialog)
{
    struct Case
    {
        const char* text;
        std::optional<int> bars;
    };
    const Case cases[] = {
        {"12", 12},
        {"12 bars", 12},
        {" 7", 7},
        {"\t+3", 3},
        {"1", 1},
        {"999", 999},
        {"0", std::nullopt},
        {"1000", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-4", std::nullopt},
        {"99999999999", std::nullopt},
        {"4294967308", std::nullopt}, // 2^32 + 12: wraps to 12 in a 32-bit int
        {"00000000000000000000012", 12},
        {"1e2", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseBars(juce::String::fromUTF8(c.text)), c.bars);
    }
}

// A user's style document may hold any number; casting one past the int range
// is undefined, and a range without a positive low shows nothing.
TEST(MenuRules, TempoRangeText)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double low, high;
        const char* text;
    };
    const Case cases[] = {
        {85.9, 110.0, "85–110 BPM"},
        {120.0, 120.0, "120–120 BPM"},
        {0.0, 0.0, ""},
        {-5.0, 100.0, ""},
        {nan, 100.0, ""},
        {90.0, nan, ""},
        {90.0, inf, ""},
        {2147483648.0, 2147483649.0, ""},
        {60.0, 2147483648.0, ""},
        {60.0, -1e300, ""},
        {2147483647.5, 2147483647.9, "2147483647–2147483647 BPM"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tempoRangeText(c.low, c.high), juce::String::fromUTF8(c.text));
    }
}

// C++ % keeps the sign, so a negative colour that the song views paint (-1 of
// 6 is the sixth) was never ticked in the colour submenu.
TEST(MenuRules, PaletteSlotWrapsNegativeColours)
{
    EXPECT_EQ(paletteSlot(5, 4), 1);
    EXPECT_EQ(paletteSlot(-1, 6), 5);
    EXPECT_EQ(paletteSlot(-6, 6), 0);
    EXPECT_EQ(paletteSlot(-7, 6), 5);
    EXPECT_EQ(paletteSlot(std::numeric_limits<int>::min(), 6), 4);
    EXPECT_EQ(paletteSlot(std::numeric_limits<int>::max(), 6), 1);
}

// The song title comes from files and host states; JUCE reads a name starting
// with "/" or "~" as a path of its own, which moved the dialog out of the
// folder it should open in.
TEST(MenuRules, SaveDialogStartsInsideTheLastFolder)
{
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("rv_start");
    struct Case
    {
        const char* title;
        const char* name;
    };
    const Case cases[] = {
        {"My song", "My song.rhyvo.json"}, {"", ".rhyvo.json"},          {"~bob", "bob.rhyvo.json"},
        {"~~root", "root.rhyvo.json"},     {"../x", "..x.rhyvo.json"},   {"/etc/passwd", "etcpasswd.rhyvo.json"},
        {"..", "...rhyvo.json"},           {"a:b*c?", "abc.rhyvo.json"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const juce::File start = saveStartFile(folder, juce::String::fromUTF8(c.title), ".rhyvo.json");
        EXPECT_EQ(start.getParentDirectory(), folder);
        EXPECT_EQ(start.getFileName(), juce::String::fromUTF8(c.name));
    }
}

// The file dialog asks about the chosen file only; a target that differs and
// exists would be replaced without a word.
TEST(MenuRules, ReplacingAFileTheDialogNeverAskedAbout)
{
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getNonexistentChildFile("rv_replace", "");
    ASSERT_TRUE(folder.createDirectory());
    const juce::File beat = folder.getChildFile("beat");
    const juce::File beatMid = folder.getChildFile("beat.mid");

    EXPECT_FALSE(replacesUnasked(beat, beatMid));
    ASSERT_TRUE(beatMid.replaceWithText("x"));
    EXPECT_TRUE(replacesUnasked(beat, beatMid));
    EXPECT_FALSE(replacesUnasked(beatMid, beatMid));
    folder.deleteRecursively();
}

} // namespace
} // namespace rv::ui
