#include "generator/FillResult.h"

#include "FillTestSupport.h"

#include <gtest/gtest.h>

namespace rv {
namespace {

using test::note;

struct KeyCase
{
    const char* what;
    TimeSignature meter;
    std::vector<std::pair<std::string, int>> hits;
    int firstStep;
    std::string type;
    std::string key;
};

// Guards the identity of a fill: its text decides which fills a song avoids,
// so order, separators and the first-step cut must be exact.
TEST(FillKey, ListsHitsFromTheFirstStepByLaneThenStep)
{
    const std::vector<KeyCase> cases{
        {"snare notes of a small fill",
         TimeSignature(4, 4, 4),
         {{"snare", 14}, {"snare", 12}},
         12,
         "small",
         "small|4/4|snare:12;snare:14;"},
        {"no hit at or after the first step", TimeSignature(4, 4, 4), {{"kick", 0}, {"snare", 4}}, 5, "drop", "drop|4/4|"},
        {"empty bar", TimeSignature(4, 4, 4), {}, 0, "drop", "drop|4/4|"},
        {"hits before the first step stay out",
         TimeSignature(4, 4, 4),
         {{"snare", 11}, {"snare", 12}},
         12,
         "small",
         "small|4/4|snare:12;"},
        // Bytewise lane order, not lane order: "hat_closed" < "kick" < "snare" < "tom_low".
        {"lanes sorted bytewise",
         TimeSignature(7, 8, 4),
         {{"tom_low", 13}, {"snare", 12}, {"kick", 13}, {"hat_closed", 12}, {"kick", 10}},
         10,
         "medium",
         "medium|7/8|hat_closed:12;kick:10;kick:13;snare:12;tom_low:13;"},
        {"steps counted from the bar's start",
         TimeSignature(6, 8, 6),
         {{"crash", 17}, {"clap", 9}},
         9,
         "stop",
         "stop|6/8|clap:9;crash:17;"},
    };
    for (const auto& c : cases)
    {
        Pattern bar(c.meter);
        for (const auto& [lane, step] : c.hits)
            bar = bar.withHit(lane, step, note(100));
        EXPECT_EQ(fillKey(bar, c.firstStep, c.type), c.key) << c.what;
    }
}

} // namespace
} // namespace rv
