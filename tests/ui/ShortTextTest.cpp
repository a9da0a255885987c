// Cutting document texts for display. Off by one, a text that just fits
// would lose its last character to an ellipsis, or one too long would show
// whole; a name cut inside a character's UTF-8 bytes would show garbage.
#include "ui/shell/ShortText.h"

#include <gtest/gtest.h>

namespace {

const juce::String ellipsis = juce::String::fromUTF8("\xe2\x80\xa6");

TEST(ShortText, CutsOnlyTextsLongerThanTheLimit)
{
    const struct
    {
        const char* text;
        int limit;
        juce::String shown;
    } cases[] = {
        {"", 3, ""},           {"abc", 3, "abc"},     {"abcd", 3, "ab" + ellipsis},
        {"abcd", 1, ellipsis}, {"abcd", 0, ellipsis}, {"ab", -5, ellipsis},
        {"a", 0, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rv::ui::shortenedText(c.text, c.limit), c.shown) << c.text << " " << c.limit;

    // Counted in characters, not bytes.
    const auto umlauts = juce::String::fromUTF8("\xc3\xa4\xc3\xb6\xc3\xbc");
    EXPECT_EQ(rv::ui::shortenedText(umlauts, 3), umlauts);
    EXPECT_EQ(rv::ui::shortenedText(umlauts, 2), juce::String::fromUTF8("\xc3\xa4") + ellipsis);
}

TEST(ShortText, PlacesCountGenerouslyAndNeverBelowOneCharacter)
{
    // 13 px text in 100 px: far more characters than the narrowest real glyphs fill.
    EXPECT_GE(rv::ui::visibleCharacters(100.0f, 13.0f), 100 / 3);
    EXPECT_EQ(rv::ui::visibleCharacters(100.0f, 13.0f, 3), 3 * rv::ui::visibleCharacters(100.0f, 13.0f));
    EXPECT_GE(rv::ui::visibleCharacters(0.0f, 13.0f), 1);
    EXPECT_GE(rv::ui::visibleCharacters(-50.0f, 0.0f, 0), 1);
    EXPECT_LE(rv::ui::visibleCharacters(1.0e30f, 1.0f, 1000000), 1 << 20);
}

TEST(ShortText, QuotedNamesStopAtACharacterBoundary)
{
    const int n = rv::ui::nameCharacters;
    const std::string clef = "\xf0\x9d\x84\x9e"; // four bytes
    std::string clefs;
    for (int i = 0; i < 3 * n; ++i)
        clefs += clef;
    const auto quoted = rv::ui::quotedName(clefs);
    EXPECT_EQ(quoted.length(), n);
    EXPECT_TRUE(quoted.endsWith(ellipsis));
    EXPECT_EQ(quoted.substring(0, 1), juce::String::fromUTF8(clef.c_str()));

    // One byte more than a character's worth of bytes leaves a cut character
    // behind the limit, never in the result.
    const std::string mixed = "a" + clefs;
    EXPECT_FALSE(rv::ui::quotedName(mixed).containsChar(0xFFFD));
    EXPECT_EQ(rv::ui::quotedName(std::string(n, 'x')), juce::String(std::string(n, 'x')));
    EXPECT_EQ(rv::ui::quotedName(std::string(n + 1, 'x')).length(), n);
}

} // namespace
