// A bound told in the user's words: its numbers grouped as the language
// writes them, its text translated. "sections 1001 is above the largest,
// 1000" once reached the user as it was thrown.
#include "model/BuiltinDocuments.h"
#include "model/DocumentLimits.h"
#include "model/Library.h"
#include "session/LimitTexts.h"
#include "text/Translation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

class LimitTexts : public ::testing::Test
{
protected:
    void SetUp() override { rv::addBuiltinDocuments(library); }
    void TearDown() override { rv::setLanguage(library, "en"); }

    rv::Library library;
};

// Guards: digits come in groups of three with each language's separator,
// short numbers and negative ones included.
TEST_F(LimitTexts, NumbersAreGroupedTheLanguagesWay)
{
    const std::string thin = "\xe2\x80\xaf"; // the narrow no-break space French writes
    struct Case
    {
        const char* language;
        std::int64_t n;
        std::string text;
    };
    const std::vector<Case> cases{
        {"en", 0, "0"},
        {"en", 999, "999"},
        {"en", 1000, "1,000"},
        {"en", 262144, "262,144"},
        {"en", 10485760, "10,485,760"},
        {"en", -1234, "-1,234"},
        {"en", std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
        {"de", 1001, "1.001"},
        {"es", 500000, "500.000"},
        {"fr", 1000000, "1" + thin + "000" + thin + "000"},
    };
    for (const auto& c : cases)
    {
        rv::setLanguage(library, c.language);
        EXPECT_EQ(rv::countText(c.n).toStdString(), c.text) << c.language << " " << c.n;
    }
}

// Guards: the message of a bound is the translated text with the grouped
// numbers, worded for a document read and for a command that would make one.
TEST_F(LimitTexts, ABoundIsToldInTheLanguageOfTheUser)
{
    const rv::LimitError sections(rv::LimitKind::sections, "song: sections 1001 is above the largest, 1000", 1001, 1000);
    const rv::LimitError meter(rv::LimitKind::beatsPerBar, "song: time_signature 65/4 is above the largest, 64/4", 65,
                               64, "65/4");
    rv::setLanguage(library, "en");
    EXPECT_EQ(rv::limitMessage(sections, rv::LimitContext::document),
              "This song has 1,001 sections; Tembrio allows at most 1,000");
    EXPECT_EQ(rv::limitMessage(sections, rv::LimitContext::command),
              "The song would have 1,001 sections; Tembrio allows at most 1,000");
    EXPECT_EQ(rv::limitMessage(meter, rv::LimitContext::command),
              "A bar of 65/4 would have 65 beats; Tembrio allows at most 64");
    rv::setLanguage(library, "de");
    EXPECT_EQ(rv::limitMessage(sections, rv::LimitContext::document).toStdString(),
              "Dieser Song hat 1.001 Teile; Tembrio erlaubt h\xc3\xb6"
              "chstens 1.000");
    const std::runtime_error other("missing JSON key 'song'");
    EXPECT_EQ(rv::failureText(other, rv::LimitContext::document), "missing JSON key 'song'");
}

} // namespace
