#include "ui/shell/Style.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Guards: the letters of German, French and Spanish texts get their capitals,
// ÿ and œ included (outside Latin-1's simple -32 rule), ß stays, and the result
// is the same whatever locale the host process has set.
TEST(UpperCase, MapsLettersOfEveryLanguage)
{
    const std::vector<std::pair<const char*, const char*>> cases{
        {"\xc3\xbf", "\xc5\xb8"},                                                 // ÿ -> Ÿ
        {"\xc5\x93", "\xc5\x92"},                                                 // œ -> Œ
        {"\xc3\xa9", "\xc3\x89"},                                                 // é -> É
        {"\xc3\x9f", "\xc3\x9f"},                                                 // ß stays
        {"\xc3\xb7", "\xc3\xb7"},                                                 // ÷ is no letter
        {"\xc3\xa0\xc3\xb6\xc3\xb8\xc3\xbe", "\xc3\x80\xc3\x96\xc3\x98\xc3\x9e"}, // àöøþ, the ends of both ranges
        {"\xc3\x89t\xc3\xa9 \xc3\xb1"
         "and\xc3\xba \xc2\xbfqu\xc3\xa9?",
         "\xc3\x89T\xc3\x89 \xc3\x91"
         "AND\xc3\x9a \xc2\xbfQU\xc3\x89?"},
        {"Ghost notes \xc2\xb7 16th", "GHOST NOTES \xc2\xb7 16TH"},
        {"\xc5\xbe\xc4\x8d \xce\xb1", "\xc5\xbd\xc4\x8c \xce\x91"},         // beyond Latin-1: žč α
        {"\xe2\x9d\x84 \xf0\x9f\xa5\x81", "\xe2\x9d\x84 \xf0\x9f\xa5\x81"}, // symbols and a four-byte character
        {"", ""},
    };
    for (const char* locale : {"C", "C.UTF-8"})
    {
        std::setlocale(LC_ALL, locale);
        for (const auto& [text, want] : cases)
            EXPECT_EQ(rv::ui::upperCase(juce::String::fromUTF8(text)), juce::String::fromUTF8(want))
                << locale << " " << text;
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
