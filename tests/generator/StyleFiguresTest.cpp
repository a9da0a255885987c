#include "RendererTestSupport.h"
#include "StyleFigures.h"

#include "generator/Style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rv::figures;
using rv::test::builtinLibrary;

struct Measured
{
    rv::Style style;
    std::vector<StyleFigures> bySeed; // in songSeeds() order
};

// Every built-in style rendered as the plug-in plays it, once per song seed.
std::vector<Measured> measureEveryStyle()
{
    std::vector<Measured> out;
    const rv::Song song = exampleSong(builtinLibrary());
    for (const std::string& name : builtinLibrary().list("styles"))
    {
        Measured m{rv::loadStyle(builtinLibrary(), name), {}};
        for (const std::int64_t seed : songSeeds())
            m.bySeed.push_back(measure(m.style, renderAsPlugin(song, m.style, seed)));
        out.push_back(std::move(m));
    }
    return out;
}

// Guards the measures themselves: every style has a profile, and the song is
// read back whole (seven sections, every 8-bar section with its groove bars).
void expectWholeSongMeasured(const std::vector<Measured>& measured)
{
    ASSERT_EQ(measured.size(), 40u);
    for (const Measured& m : measured)
    {
        SCOPED_TRACE(m.style.name);
        EXPECT_NO_THROW(styleProfile(m.style.name));
        for (const StyleFigures& f : m.bySeed)
        {
            ASSERT_EQ(f.sections.size(), 7u);
            EXPECT_EQ(f.sections[1].grooveBars, 6); // verse1 ends in a two-bar build
            EXPECT_EQ(f.sections[2].grooveBars, 7);
            EXPECT_GT(f.chorusBackbeats, 0);
        }
    }
}

// Guards the headroom of loud sections: a chorus backbeat pinned at velocity
// 127 has no accent left, and a chorus no louder than the verse has no lift.
void expectChorusHeadroomAndLift(const std::vector<Measured>& measured)
{
    for (const Measured& m : measured)
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
        {
            const StyleFigures& f = m.bySeed[i];
            EXPECT_LE(f.chorusAt127, 0.10) << m.style.name << " seed " << songSeeds()[i];
            EXPECT_GT(f.chorusMinusVerse, 0.0) << m.style.name << " seed " << songSeeds()[i];
        }
}

// Guards the colours a style's description names: each comes and goes from
// bar to bar (10-90 % of the groove bars) rather than playing in every bar or
// in none, in at least three of the four songs.
void expectColoursComeAndGo(const std::vector<Measured>& measured)
{
    for (const Measured& m : measured)
    {
        const StyleProfile& profile = styleProfile(m.style.name);
        for (std::size_t c = 0; c < profile.colours.size(); ++c)
        {
            int varied = 0;
            std::string shares;
            for (const StyleFigures& f : m.bySeed)
            {
                const double share = f.colourShares[c].second;
                varied += share >= 0.10 && share <= 0.90 ? 1 : 0;
                shares.append(" ").append(std::to_string(static_cast<int>(share * 100.0 + 0.5))).append("%");
            }
            EXPECT_GE(varied, 3) << m.style.name << " " << profile.colours[c].name << ":" << shares;
        }
    }
}

// Guards what makes each style its genre in a song: the defining figure is in
// every groove bar of every section, quiet intros and loud choruses included.
void expectFigureInEverySection(const std::vector<Measured>& measured)
{
    for (const Measured& m : measured)
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
            for (const SectionFigures& section : m.bySeed[i].sections)
                EXPECT_EQ(section.figureShare, 1.0)
                    << m.style.name << " seed " << songSeeds()[i] << " " << section.name;
}

// Guards a verse that breathes: an 8-bar section plays at least three
// different bars in every style, the loop-based electronic ones included.
void expectEightBarSectionsVary(const std::vector<Measured>& measured)
{
    for (const Measured& m : measured)
    {
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
            for (const SectionFigures& section : m.bySeed[i].sections)
                if (section.grooveBars >= 6)
                {
                    EXPECT_GE(section.distinctBars, 3)
                        << m.style.name << " seed " << songSeeds()[i] << " " << section.name;
                }
    }
}

// The 160 renders are the costly part, so one test makes them and holds every
// figure over them.
TEST(StyleFigures, EveryStylePlaysTheExampleSongAsItsGenre)
{
    const std::vector<Measured> measured = measureEveryStyle();
    expectWholeSongMeasured(measured);
    expectChorusHeadroomAndLift(measured);
    expectColoursComeAndGo(measured);
    expectFigureInEverySection(measured);
    expectEightBarSectionsVary(measured);
}

} // namespace
