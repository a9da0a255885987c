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
            m.bySeed.push_back(measure(m.style, renderAsPlugin(song, m.style, seed), seed));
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
                EXPECT_EQ(section.figureShare, 1.0) << m.style.name << " seed " << songSeeds()[i] << " " << section.name;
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

// Guards fills a genre's drummer would not play: the quiet and groove-bound
// genres set up a phrase with pickups, accents, tom runs and kick-snare cells,
// never a rudimental snare roll, a 32nd roll or a whole bar of unison hits.
// Also guards the reading itself: every figure fill is traced to its figure.
void expectFillsOfTheGenre(const std::vector<Measured>& measured)
{
    const std::vector<std::string> noRolls{"jazz_swing",      "jazz_waltz", "bossa_nova", "lofi_hip_hop",
                                           "reggae_one_drop", "pop_ballad", "boom_bap",   "uk_garage"};
    for (const Measured& m : measured)
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
            for (const PlayedFill& fill : m.bySeed[i].fills)
            {
                if (fill.type == "build")
                    continue;
                const std::string where = m.style.name + " seed " + std::to_string(songSeeds()[i]) + " " + fill.section
                                          + " " + fill.type + " " + fill.figure;
                EXPECT_FALSE(fill.figure.empty()) << where;
                if (!rv::contains(noRolls, m.style.name))
                    continue;
                EXPECT_NE(fill.figure, "snare_roll") << where;
                EXPECT_NE(fill.figure, "roll32") << where;
                EXPECT_FALSE(fill.figure == "unison" && fill.type == "large") << where;
            }
}

// Guards fills that jump out of the band: no note of a fill or a build is
// more than 12 louder than the backbeat of the loudest groove, the chorus.
void expectFillsNearTheBackbeat(const std::vector<Measured>& measured)
{
    for (const Measured& m : measured)
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
        {
            const StyleFigures& f = m.bySeed[i];
            EXPECT_LE(loudestFill(f), f.chorusBackbeatMean + 12.0)
                << m.style.name << " seed " << songSeeds()[i] << ": backbeat " << f.chorusBackbeatMean;
        }
}

// Guards boom bap's swung hat pickups: heard in a good share of the bars, but
// not in every one, in every song.
void expectBoomBapHatPickups(const std::vector<Measured>& measured)
{
    for (const Measured& m : measured)
    {
        if (m.style.name != "boom_bap")
            continue;
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
            for (const auto& [name, share] : m.bySeed[i].colourShares)
                if (name == "hat pickups")
                {
                    EXPECT_GE(share, 0.25) << "seed " << songSeeds()[i];
                    EXPECT_LE(share, 0.75) << "seed " << songSeeds()[i];
                }
        return;
    }
    ADD_FAILURE() << "boom_bap not measured";
}

const std::vector<std::string> quietStyles{"jazz_swing",      "jazz_waltz", "bossa_nova", "lofi_hip_hop",
                                           "reggae_one_drop", "pop_ballad", "boom_bap",   "uk_garage"};

// Guards fills that phrase rather than hit the whole kit at once: in the quiet
// genres no figure fill strikes kick and snare together on more than a quarter
// of its accents. Also guards the reading: the accents are found.
void expectQuietFillsWithoutUnisons(const std::vector<Measured>& measured)
{
    int accents = 0;
    for (const Measured& m : measured)
    {
        if (!rv::contains(quietStyles, m.style.name))
            continue;
        for (std::size_t i = 0; i < m.bySeed.size(); ++i)
            for (const PlayedFill& fill : m.bySeed[i].fills)
            {
                if (fill.type == "build")
                    continue;
                accents += fill.accents;
                EXPECT_FALSE(unisonOnTheAccents(fill))
                    << m.style.name << " seed " << songSeeds()[i] << " " << fill.section << " " << fill.type << " "
                    << fill.figure << ": " << fill.unisonAccents << " of " << fill.accents << " accents";
            }
    }
    EXPECT_GT(accents, 0);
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
    expectFillsOfTheGenre(measured);
    expectFillsNearTheBackbeat(measured);
    expectBoomBapHatPickups(measured);
    expectQuietFillsWithoutUnisons(measured);
}

// Guards the Ghost notes control over the styles whose colour is their ghost
// notes (the blues' ghost triplets, boom bap's hat pickups): turned to 0 the
// song has none of them and fewer notes than at 100, where they play.
TEST(StyleFigures, GhostNotesControlGovernsTheGhostColours)
{
    const rv::Song song = exampleSong(builtinLibrary());
    std::vector<std::string> styles;
    for (const StyleProfile& profile : styleProfiles())
        for (const Colour& colour : profile.colours)
            if (colour.ghost && !rv::contains(styles, profile.style))
                styles.push_back(profile.style);
    EXPECT_TRUE(rv::contains(styles, "blues_shuffle"));
    EXPECT_TRUE(rv::contains(styles, "boom_bap"));

    for (const std::string& name : styles)
    {
        const rv::Style style = rv::loadStyle(builtinLibrary(), name);
        const StyleProfile& profile = styleProfile(name);
        for (const std::int64_t seed : songSeeds())
        {
            SCOPED_TRACE(name + " seed " + std::to_string(seed));
            rv::Controls silent;
            rv::setControl(silent, "ghosts", 0.0);
            rv::Controls full;
            rv::setControl(full, "ghosts", 1.0);
            const StyleFigures none = measure(style, renderAsPlugin(song, style, seed, &silent), seed);
            const StyleFigures all = measure(style, renderAsPlugin(song, style, seed, &full), seed);
            EXPECT_LT(none.notes, all.notes);
            for (std::size_t c = 0; c < profile.colours.size(); ++c)
                if (profile.colours[c].ghost)
                {
                    EXPECT_EQ(none.colourNotes[c].second, 0) << profile.colours[c].name;
                    EXPECT_GT(all.colourNotes[c].second, 0) << profile.colours[c].name;
                }
        }
    }
}

// Guards the unison reading against a figure known to strike the whole kit:
// with the kick among the voices, the "accents" figure doubles every accent
// on kick and snare, and every one of its fills is read so. The two plain
// snares it may close with sound as accents too when the fill's shape plays
// its last quarter at full level.
TEST(StyleFigures, UnisonReadingSeesTheAccentsFigure)
{
    const rv::Song song = exampleSong(builtinLibrary());
    rv::Style style = rv::loadStyle(builtinLibrary(), "boom_bap");
    rv::Json figures = rv::Json::object();
    figures.set("accents", rv::Json(1.0));
    style.fill.set("figures", figures);

    int fills = 0;
    for (const std::int64_t seed : songSeeds())
        for (const PlayedFill& fill : measure(style, renderAsPlugin(song, style, seed), seed).fills)
        {
            if (fill.type == "build")
                continue;
            ++fills;
            SCOPED_TRACE(std::to_string(seed) + " " + fill.section);
            EXPECT_EQ(fill.figure, "accents");
            EXPECT_GT(fill.accents, 0);
            EXPECT_GE(fill.unisonAccents, fill.accents - 2);
            EXPECT_TRUE(unisonOnTheAccents(fill));
        }
    EXPECT_EQ(fills, 16);
}

} // namespace
