// Kept takes: keeping, labels, going back, new takes; and the session's
// changes that decide which section is selected and how a project is written.
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "player/Standalone.h"
#include "session/RandomSeeds.h"
#include "text/DisplayNames.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

namespace {

using rv::Session;
using rv::test::Fixture;

struct TakesFixture : Fixture
{
    TakesFixture()
    {
        session->clockText = [] { return juce::String("14:05:09"); };
        rv::seedRandomSeeds(7);
    }
    ~TakesFixture() { rv::seedRandomSeeds(std::nullopt); }

    // A state that no take holds yet.
    void change(std::int64_t seed)
    {
        session->songSeed = seed;
        session->publishSong();
    }
};

// Guards: the label the takes menu shows for a take of the example song names
// the style and the seed as the header does (the style's name, the seed in
// base 36), not by the style's key and the decimal seed.
TEST(Takes, LabelNamesNumberTimeStyleSeedAndSections)
{
    TakesFixture f;
    Session& s = *f.session;
    EXPECT_EQ(s.keepTake(false), 0);
    EXPECT_EQ(s.takeLabel(0), juce::String::fromUTF8("1 \xc2\xb7 14:05:09 \xc2\xb7 Synthwave Drive \xc2\xb7 seed 16 "
                                                     "\xc2\xb7 7 sections"));
    EXPECT_EQ(rv::seedText(s.songSeed), "16");
    EXPECT_EQ(f.messages.back(), "Take 1 kept: it is saved with the host's project");
    EXPECT_EQ(s.takeLabel(1), "");
    EXPECT_EQ(s.takeLabel(-1), "");

    // A style the store no longer has is named by its key.
    s.takes[0].project.style = "gone_style";
    EXPECT_TRUE(s.takeLabel(0).contains(juce::String::fromUTF8(" \xc2\xb7 gone_style \xc2\xb7 "))) << s.takeLabel(0);
}

// Guards: the standalone program has no host: the kept take is said to be
// kept in its own terms.
TEST(Takes, TheStandaloneProgramSaysWhereItKeepsATake)
{
    TakesFixture f;
    rv::setStandaloneProgram(true);
    f.session->keepTake(false);
    rv::setStandaloneProgram(false);
    EXPECT_EQ(f.messages.back(), "Take 1 kept: Tembrio keeps it for its next start");
}

// Guards: a take of a one-section song counts "1 section".
TEST(Takes, LabelOfOneSectionIsSingular)
{
    TakesFixture f;
    Session& s = *f.session;
    s.song.sections.resize(1);
    s.publishSong();
    EXPECT_EQ(s.keepTake(false), 0);
    EXPECT_TRUE(s.takeLabel(0).endsWith(juce::String::fromUTF8(" \xc2\xb7 1 section"))) << s.takeLabel(0);
}

// Guards: a state is kept once; the note map does not make another take.
TEST(Takes, KeepingTheSameStateNamesTheExistingTake)
{
    TakesFixture f;
    Session& s = *f.session;
    s.keepTake(false);
    f.change(9);
    EXPECT_EQ(s.keepTake(false), 1);
    s.noteMapName = "other";
    EXPECT_EQ(s.findKeptTake(), 1);
    EXPECT_EQ(s.keepTake(false), 1);
    EXPECT_EQ(s.takes.size(), 2u);
    EXPECT_EQ(f.messages.back(), "Take 2 kept: it is saved with the host's project");
}

// Guards: at 50 takes the oldest goes and the new one is take 50.
TEST(Takes, KeepsFiftyDroppingTheOldest)
{
    TakesFixture f;
    Session& s = *f.session;
    for (int i = 0; i < 51; ++i)
    {
        f.change(1000 + i);
        s.keepTake(false);
    }
    ASSERT_EQ(s.takes.size(), 50u);
    EXPECT_EQ(s.takes.front().project.song.seed, 1001);
    EXPECT_EQ(s.takes.back().project.song.seed, 1050);
    EXPECT_EQ(f.messages.back(), "Take 50 kept: it is saved with the host's project");
}

// Guards: going back from a state nobody kept keeps it first, marked as such,
// and is one undoable step.
TEST(Takes, BackToTakeKeepsAnUnkeptStateFirst)
{
    TakesFixture f;
    Session& s = *f.session;
    s.keepTake(false);
    f.change(9);
    const auto events = s.rendered->events;
    s.backToTake(0);
    ASSERT_EQ(s.takes.size(), 2u);
    EXPECT_TRUE(s.takes[1].automatic);
    EXPECT_TRUE(s.takeLabel(1).endsWith(juce::String::fromUTF8(" \xc2\xb7 kept before going back")));
    EXPECT_EQ(s.songSeed, 42);
    EXPECT_EQ(s.findKeptTake(), 0);
    EXPECT_EQ(f.messages.back(), "Back to take 1");
    EXPECT_EQ(s.undoNames().front(), "Back to take 1");
    s.undo(1);
    EXPECT_EQ(s.songSeed, 9);
    EXPECT_EQ(s.rendered->events, events);

    // Out of range: nothing.
    const auto undoCount = s.undoSteps.size();
    s.backToTake(2);
    s.backToTake(-1);
    EXPECT_EQ(s.undoSteps.size(), undoCount);
}

// Guards: at 50 takes, going back from an unkept state must not drop the take
// being recalled, and must name it by its number after the keep.
TEST(Takes, BackToTakeAtFiftyKeepsTheRecalledTake)
{
    struct Case
    {
        int index;
        std::int64_t seed; // the recalled take's
        const char* message;
        int kept; // the recalled take's index afterwards
    };
    for (const auto& c : {Case{0, 1000, "Back to take 1", 0}, Case{10, 1010, "Back to take 10", 9}})
    {
        SCOPED_TRACE(c.index);
        TakesFixture f;
        Session& s = *f.session;
        for (int i = 0; i < 50; ++i)
        {
            f.change(1000 + i);
            s.keepTake(false);
        }
        f.change(5);
        s.backToTake(c.index);
        ASSERT_EQ(s.takes.size(), 50u);
        EXPECT_EQ(s.songSeed, c.seed);
        EXPECT_EQ(s.findKeptTake(), c.kept);
        EXPECT_EQ(s.takes[static_cast<std::size_t>(c.kept)].project.song.seed, c.seed);
        EXPECT_EQ(s.takes.back().project.song.seed, 5);
        EXPECT_TRUE(s.takes.back().automatic);
        EXPECT_EQ(f.messages.back(), c.message);
    }
}

// Guards: a new take draws every unlocked lane afresh (the user's edits go),
// gives sections of one role one new variation seed, leaves frozen sections
// alone and is undone in one step.
TEST(Takes, NewTakeDrawsAgainByRole)
{
    TakesFixture f;
    Session& s = *f.session;
    auto& sections = s.song.sections;
    ASSERT_EQ(sections[1].name, "verse1");
    ASSERT_EQ(sections[3].name, "verse2");
    sections[2].frozen = std::vector<rv::FrozenEvent>{{0, "kick", 100}};
    sections[2].variationSeed = 77;
    sections[5].fillSeed = 5;
    sections[5].fillEdits.push_back(rv::FillEdit{0, rv::StepEdit{"snare", 3, 90}});
    s.motif = s.motif->withHit("snare", 5, rv::Hit(1));
    s.lockedLanes.insert("kick");
    const auto kickBefore = s.motif->laneSteps("kick");
    s.publishSong();
    const auto before = s.makeSnapshot("x");

    s.newTake();
    EXPECT_NE(s.songSeed, 42);
    ASSERT_TRUE(sections[1].variationSeed.has_value());
    EXPECT_EQ(sections[1].variationSeed, sections[3].variationSeed);
    EXPECT_NE(sections[0].variationSeed, sections[1].variationSeed);
    EXPECT_EQ(sections[2].variationSeed, 77);
    EXPECT_FALSE(sections[5].fillSeed.has_value());
    EXPECT_TRUE(sections[5].fillEdits.empty());
    // Drawn without the user's edits; the locked lane stays.
    EXPECT_EQ(s.motif->laneSteps("snare"), s.generatedMotif->laneSteps("snare"));
    EXPECT_NE(s.motif->hit("snare", 5), rv::Hit(1));
    EXPECT_EQ(s.motif->laneSteps("kick"), kickBefore);

    s.undo(1);
    EXPECT_EQ(s.undoSteps.size(), 0u);
    EXPECT_EQ(s.song, before.song);
    EXPECT_EQ(s.allMotifStates(), before.motifs);
}

// Guards: recalling a take brings back its slots with their generated motifs,
// so the user's edits in the take still read as edits.
TEST(Takes, RecalledTakeBringsBackEverySlot)
{
    TakesFixture f;
    Session& s = *f.session;
    s.motif = s.motif->withHit("perc", 5, rv::Hit(64));
    s.motifs.push_back(rv::MotifState{});
    s.selectMotif(1);
    s.regenerate(true, nullptr, false);
    s.selectMotif(0);
    s.publishSong();
    const auto slots = s.allMotifStates();
    s.keepTake(false);
    s.newTake();
    s.backToTake(0);
    EXPECT_EQ(s.allMotifStates(), slots);
    EXPECT_EQ(s.currentMotif, 0);
}

// Guards: the closing "ending" record of a render and indices past the song
// are no sections: never selected, never returned as the selected one.
TEST(Selection, OnlySongSectionsCanBeSelected)
{
    Fixture f;
    Session& s = *f.session;
    ASSERT_EQ(s.song.sections.size(), 7u);
    ASSERT_EQ(s.rendered->sections.size(), 8u); // with the ending
    for (const int index : {7, 50})
    {
        SCOPED_TRACE(index);
        s.selectSection(2);
        s.selectSection(index);
        EXPECT_EQ(s.selectedSection, 2);
    }
    s.selectedSection.reset();
    const auto fillWithoutSelection = s.fillRange();
    s.selectedSection = 7; // as an older state could hold it
    EXPECT_EQ(s.fillRange(), fillWithoutSelection);
    EXPECT_EQ(s.selectedLiveSection(), nullptr);
    EXPECT_EQ(s.selectedFrozenSection(), nullptr);
    EXPECT_EQ(s.gridPattern().mode, "motif");
}

// Guards: an empty motif slot is written in the style's meter, so a project
// in a 3/4 style reads back with the slot as it was.
TEST(ProjectWriting, EmptySlotIsWrittenInTheStylesMeter)
{
    Fixture f;
    Session& s = *f.session;
    s.styleName = "jazz_waltz";
    s.setControlValues(rv::effectiveControls(s.currentStyle(), nullptr));
    s.regenerate(false, nullptr, false);
    s.motifs.push_back(rv::MotifState{});
    const auto meter = s.currentStyle().meter;
    ASSERT_EQ(meter.numerator, 3);
    const auto project = rv::readProject(rv::writeProject(s.makeProject()), "rhyvo");
    ASSERT_EQ(project.motifs.size(), 1u);
    EXPECT_EQ(project.motifs[0].pattern, rv::Pattern(meter));
}

// Guards: a motif set from outside keeps what its seeds give as the generated
// motif, so only the notes they do not give count as edits.
TEST(MotifPatterns, SetMotifPatternCountsOnlyForeignNotesAsEdits)
{
    Fixture f;
    Session& s = *f.session;
    const rv::Pattern drawn = *s.generatedMotif;
    EXPECT_EQ(s.regeneratedMotif(), drawn);

    const auto withExtra = drawn.withHit("snare", 7, rv::Hit(1));
    s.setMotifPattern(withExtra);
    EXPECT_EQ(s.motif, withExtra);
    const auto edits = rv::diffEdits(*s.generatedMotif, *s.motif);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].lane, "snare");
    EXPECT_EQ(edits[0].step, 7);
}

// Guards: a project whose style the store does not have keeps the current
// style; the rest of the project is still put in.
TEST(ApplyProject, UnknownStyleKeepsTheCurrentOne)
{
    Fixture f;
    Session& s = *f.session;
    auto project = s.makeProject();
    project.style = "no_such_style";
    project.song.seed = 99;
    s.applyProject(project);
    EXPECT_EQ(s.styleName, "synthwave_drive");
    EXPECT_EQ(s.songSeed, 99);
    EXPECT_FALSE(s.styleUsable("no_such_style"));
}

// Guards: a user's style file that cannot be read gives way to the built-in
// document of that name, as at start-up.
TEST(ApplyProject, BrokenUserStyleFallsBackToTheBuiltIn)
{
    Fixture f(rv::test::makeLibrary({}, {{"styles", "techno", "{ broken"}}));
    Session& s = *f.session;
    EXPECT_TRUE(s.styleUsable("techno"));
    auto project = s.makeProject();
    project.style = "techno";
    s.applyProject(project);
    EXPECT_EQ(s.styleName, "techno");
}

} // namespace
