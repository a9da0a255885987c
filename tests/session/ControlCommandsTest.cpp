// Knobs, Complexity, tempo, seed, style and note map on a real session.
#include "generator/RenderProject.h"
#include "player/Standalone.h"
#include "session/SessionSupport.h"
#include "support/CommandFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rv::test::CommandFixture;
using rv::test::editedStyle;
using rv::test::libraryWith;

using Cells = std::set<std::pair<std::string, int>>;

Cells cellsOf(const rv::Pattern& pattern)
{
    Cells cells;
    for (const auto& placed : pattern.hits())
        cells.emplace(placed.lane, placed.step);
    return cells;
}

std::size_t missing(const Cells& from, const Cells& in)
{
    std::size_t n = 0;
    for (const auto& cell : from)
        n += in.count(cell) == 0 ? 1 : 0;
    return n;
}

std::shared_ptr<const rv::Clip> songClip(rv::Engine& engine)
{
    const juce::SpinLock::ScopedLockType lock(engine.lock);
    return engine.songClip;
}

// Guards: a knob drag is one undo step; the song follows every change, and
// only a followed control makes the motif follow when the knob is let go.
TEST(ControlCommands, DensityDragIsOneStepAndTheMotifFollowsOnRelease)
{
    CommandFixture f;
    auto& s = f.s();
    s.addMotif(false); // a second slot with notes follows too
    s.showMotif(0);
    s.undoSteps.clear();
    f.messages.clear();
    int changes = 0;
    s.onChange = [&] { ++changes; };

    s.setControl("density", 40);
    s.commitControl("density");
    s.undoSteps.clear();
    f.messages.clear();
    const auto beforeA = *s.motif;
    const auto beforeB = *s.motifs[1].motif;
    changes = 0;
    for (int percent = 41; percent <= 60; ++percent)
    {
        f.now += 120;
        s.setControl("density", percent);
    }
    EXPECT_GE(changes, 20);       // rendered and shown on every change
    EXPECT_EQ(*s.motif, beforeA); // not drawn while dragged
    s.commitControl("density");

    ASSERT_EQ(s.undoNames(), std::vector<juce::String>{"Density"});
    EXPECT_EQ(s.controlPercent("density"), 60);
    EXPECT_NE(*s.allMotifStates()[1].motif, beforeB);
    const std::size_t added = missing(cellsOf(*s.motif), cellsOf(beforeA));
    const std::size_t removed = missing(cellsOf(beforeA), cellsOf(*s.motif));
    ASSERT_GT(added + removed, 0u);
    const auto notes = [](std::size_t n, const char* what) {
        return juce::String(static_cast<juce::int64>(n)) + (n == 1 ? " note " : " notes ") + what;
    };
    EXPECT_EQ(f.messages,
              std::vector<juce::String>{"Density: the motif follows, " + notes(added, "added") + ", "
                                        + notes(removed, "removed") + " (your edits and the padlocked rows stay)"});

    // Undone, the whole gesture goes back at once.
    s.undo(1);
    EXPECT_EQ(s.controlPercent("density"), 40);
    EXPECT_EQ(*s.motif, beforeA);
}

// Guards: each step of a knob renders the song into the last render's note
// lists, whose pages are already in use, and the song is the one a render
// of its own gives.
TEST(ControlCommands, AStepRendersIntoTheLastRendersLists)
{
    CommandFixture f;
    auto& s = f.s();
    ASSERT_TRUE(s.rendered.has_value());
    ASSERT_FALSE(s.rendered->events.empty());
    // The first render after the session's own took its room as it grew.
    s.setControl("swing", s.controlPercent("swing") + 5);
    for (int step = 1; step <= 3; ++step)
    {
        // Swing moves notes without adding any: the lists have the room.
        const rv::Event* lists = s.rendered->events.data();
        s.setControl("swing", s.controlPercent("swing") + 5);
        ASSERT_TRUE(s.rendered.has_value());
        EXPECT_EQ(s.rendered->events.data(), lists) << step;
        EXPECT_TRUE(*s.rendered == rv::renderProject(s.makeProject(), s.currentStyle())) << step;
    }
}

// Guards: releasing a knob renders nothing more unless the motif follows it,
// and an unmoved knob does nothing at all.
TEST(ControlCommands, ReleasesThatChangeNothingMore)
{
    CommandFixture f;
    auto& s = f.s();
    f.messages.clear();

    s.setControl("swing", s.controlPercent("swing") + 10);
    const auto clip = songClip(f.engine);
    const auto motif = *s.motif;
    const auto steps = s.undoNames();
    s.commitControl("swing");
    EXPECT_EQ(songClip(f.engine), clip);
    EXPECT_EQ(*s.motif, motif);
    EXPECT_TRUE(f.messages.empty());
    EXPECT_FALSE(s.controlsTouched);

    const std::string before = f.everything();
    s.commitControl("density"); // not moved since the last release
    EXPECT_EQ(f.everything(), before);
    EXPECT_EQ(songClip(f.engine), clip);
    EXPECT_TRUE(f.messages.empty());

    s.setControl("density", s.controlPercent("density")); // the value it has
    s.setControl("no_such_control", 10);
    EXPECT_EQ(f.everything(), before);
    EXPECT_FALSE(s.controlsTouched);
}

// Guards: a Complexity drag is heard as the knob turns (each change renders
// the song and hands the player a new clip) yet makes one step "Complexity",
// recorded at the release, whose undo puts the controls of before the drag
// back; without a motif the release records nothing and renders nothing more.
TEST(ControlCommands, ComplexityDragRendersAsItTurns)
{
    CommandFixture f;
    auto& s = f.s();
    const int density = s.controlPercent("density");
    auto clip = songClip(f.engine);
    for (int percent = 55; percent <= 80; percent += 5)
    {
        SCOPED_TRACE(percent);
        f.now += 100;
        s.setComplexity(percent);
        const auto heard = songClip(f.engine);
        EXPECT_NE(heard, clip);
        clip = heard;
    }
    EXPECT_EQ(s.complexity, 80);
    EXPECT_GT(s.controlPercent("density"), density);
    EXPECT_TRUE(s.undoSteps.empty());
    const auto motif = s.motif;

    s.commitComplexity();
    EXPECT_EQ(s.undoNames(), std::vector<juce::String>{"Complexity"});
    EXPECT_NE(s.motif, motif) << "the motif follows on release";
    EXPECT_FALSE(s.pendingComplexityStep.has_value());
    s.undo(1);
    EXPECT_EQ(s.controlPercent("density"), density);

    CommandFixture bare;
    auto& b = bare.s();
    b.motif.reset();
    b.generatedMotif.reset();
    const auto heldClip = songClip(bare.engine);
    b.setComplexity(90);
    const auto dragged = songClip(bare.engine);
    EXPECT_NE(dragged, heldClip);
    b.commitComplexity();
    EXPECT_EQ(songClip(bare.engine), dragged);
    EXPECT_TRUE(b.undoSteps.empty());
    const auto project = b.makeProject();
    EXPECT_EQ(rv::controlValue(project.params, "density"), b.controlPercent("density") / 100.0);
}

// Guards: the tempo is clamped and rounded to a tenth; a value that is not a
// finite number is refused, since the project would no longer read back.
TEST(ControlCommands, TempoTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double given;
        double expected; // 0: unchanged, no step
    };
    const Case cases[] = {{29.0, 30.0},
                          {123.46, 123.5},
                          {301.0, 300.0},
                          {118.0, 0.0}, // the tempo it has
                          {std::numeric_limits<double>::quiet_NaN(), 0.0},
                          {inf, 0.0},
                          {-inf, 0.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        CommandFixture f;
        auto& s = f.s();
        const std::string before = f.everything();
        s.setTempo(c.given);
        if (c.expected == 0.0)
        {
            EXPECT_EQ(f.everything(), before);
            EXPECT_TRUE(s.undoSteps.empty());
            continue;
        }
        EXPECT_EQ(s.song.bpm, c.expected);
        EXPECT_EQ(s.undoNames(), std::vector<juce::String>{"Tempo"});
        EXPECT_EQ(s.rendered->sections.front().bpm, c.expected);
    }
}

// Guards: the song seed is kept within 0..2000000000 and named in base 36;
// the chance notes follow the new seed again.
TEST(ControlCommands, SongSeedTable)
{
    struct Case
    {
        std::int64_t given;
        std::int64_t expected;
        const char* step;
    };
    const Case cases[] = {{1295, 1295, "Song seed ZZ"},
                          {2000000001, 2000000000, "Song seed X2QXVK"},
                          {-5, 0, "Song seed 0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        CommandFixture f;
        auto& s = f.s();
        s.song.chanceSeed = 99;
        s.setSongSeed(c.given);
        EXPECT_EQ(s.songSeed, c.expected);
        EXPECT_EQ(s.undoNames(), std::vector<juce::String>{c.step});
        EXPECT_FALSE(s.song.chanceSeed.has_value());
        EXPECT_EQ(s.makeProject().song.seed, c.expected);

        const std::string before = f.everything();
        s.setSongSeed(c.expected);
        EXPECT_EQ(f.everything(), before);
    }
}

// Guards: choosing a style records its step and warns, with the style's label
// and its range, when the tempo in force does not suit it.
TEST(StyleCommands, TempoHint)
{
    const auto ranged = [](const char* range) { return editedStyle("rock_straight", "[100, 140]", range); };
    struct Case
    {
        const char* style;
        double bpm;
        const char* hint; // empty: none
    };
    const Case cases[] = {
        {"drum_and_bass", 118.0,
         "Drum & Bass is played at 165 to 178 BPM: at 118 BPM it loses its feel. Set the tempo of the song (or of the "
         "host) for it."},
        {"slow_one", 125.0,
         "Rock Straight is played at 80 to 100 BPM: at 125 BPM it loses its feel. Set the tempo of the song (or of the "
         "host) for it."},
        {"slow_one", 109.0, ""},
        {"slow_one", 72.0, ""},
        {"slow_one", 71.9,
         "Rock Straight is played at 80 to 100 BPM: at 71.9 BPM it loses its feel. Set the tempo of the song (or of "
         "the host) for it."},
        {"half_one", 125.0,
         "Rock Straight is played at 92.5 to 100 BPM: at 125 BPM it loses its feel. Set the tempo of the song (or of "
         "the host) for it."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.style) + " at " + std::to_string(c.bpm));
        CommandFixture f(libraryWith({{"styles", "slow_one", ranged("[80, 100]")},
                                      {"styles", "half_one", ranged("[92.5, 100]")}}));
        auto& s = f.s();
        s.setTempo(c.bpm);
        s.undoSteps.clear();
        f.messages.clear();
        s.setStyle(c.style);
        EXPECT_EQ(s.styleName, c.style);
        EXPECT_EQ(s.undoNames(), std::vector<juce::String>{juce::String("Style ") + c.style});
        EXPECT_EQ(s.song.bpm, c.bpm); // never changed by the style
        if (*c.hint == '\0')
            EXPECT_TRUE(f.messages.empty());
        else
            EXPECT_EQ(f.messages, std::vector<juce::String>{juce::String::fromUTF8(c.hint)});
    }

    // The standalone program has no host: the hint names the song's tempo only.
    {
        CommandFixture f;
        f.s().setTempo(118.0);
        f.messages.clear();
        rv::setStandaloneProgram(true);
        f.s().setStyle("drum_and_bass");
        rv::setStandaloneProgram(false);
        EXPECT_EQ(f.messages,
                  std::vector<juce::String>{"Drum & Bass is played at 165 to 178 BPM: at 118 BPM it loses its "
                                            "feel. Set the tempo of the song for it."});
    }

    CommandFixture f;
    EXPECT_EQ(f.s().styleTempoRange("drum_and_bass"), (std::pair<double, double>{165.0, 178.0}));
    EXPECT_EQ(f.s().styleTempoRange("no_such_style"), (std::pair<double, double>{0.0, 0.0}));
}

// Guards: a style that cannot be used is refused before anything changes; a
// broken user copy of a built-in style gives the built-in, as at start-up;
// the current or an unknown style does nothing.
TEST(StyleCommands, UnusableStylesAreRefused)
{
    CommandFixture f(libraryWith({{"styles", "broken_own", "{\"lanes\": "}, {"styles", "techno", "[1, 2"}}));
    auto& s = f.s();
    f.messages.clear();
    std::string before = f.everything();

    for (const char* key : {"synthwave_drive", "no_such_style"})
    {
        s.setStyle(key);
        EXPECT_EQ(f.everything(), before) << key;
        EXPECT_TRUE(f.messages.empty()) << key;
    }

    s.setStyle("broken_own");
    EXPECT_EQ(f.everything(), before);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_TRUE(f.messages[0].startsWith("Error: ")) << f.messages[0];
    s.newMotif(); // the session still works with its style
    EXPECT_EQ(s.undoNames(), std::vector<juce::String>{"New motif"});

    s.setStyle("techno");
    EXPECT_EQ(s.styleName, "techno");
    EXPECT_EQ(s.currentStyle(), rv::loadStyle(rv::sessionSupport::builtinLibrary(), "techno"));
    EXPECT_EQ(s.undoNames().front(), "Style techno");
}

// Guards: a new style plays its own groove: the unlocked lanes it has no spec
// for leave every slot, from the example song to each of the styles; a
// padlocked lane stays as it was.
TEST(StyleCommands, SwitchingGivesTheNewStylesLanes)
{
    CommandFixture f;
    auto& s = f.s();
    s.addMotif(true);
    s.showMotif(0);
    s.undoSteps.clear();
    const auto keys = f.library.list("styles");
    ASSERT_EQ(keys.size(), 40u);
    for (const auto& key : keys)
    {
        SCOPED_TRACE(key);
        s.setStyle(key);
        const rv::Style& style = s.currentStyle();
        for (const auto& state : s.allMotifStates())
            for (const auto* pattern : {&state.motif, &state.generatedMotif})
            {
                ASSERT_TRUE(pattern->has_value());
                for (const auto& placed : (*pattern)->hits())
                    EXPECT_NE(rv::findLaneSpec(style.lanes, placed.lane), nullptr) << placed.lane;
            }
        if (key != "synthwave_drive")
            s.undo(1);
        ASSERT_EQ(s.styleName, "synthwave_drive");
    }

    ASSERT_TRUE(s.motif->hasHits("clap"));
    const auto clap = s.motif->laneSteps("clap");
    s.toggleLaneLock("clap");
    s.setStyle("bossa_nova");
    EXPECT_EQ(s.motif->laneSteps("clap"), clap);
    EXPECT_FALSE(s.allMotifStates()[1].motif->hasHits("clap"));
}

// Guards: a note map that does not load keeps the one in use; a good one is
// taken without an undo step.
TEST(StyleCommands, NoteMap)
{
    CommandFixture f(libraryWith({{"mappings", "broken", "{\"notes\": "}}));
    auto& s = f.s();
    f.messages.clear();
    const auto map = s.noteMap;
    s.setNoteMap("broken");
    EXPECT_EQ(s.noteMapName, "gm");
    EXPECT_EQ(s.noteMap, map);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_TRUE(f.messages[0].startsWith("Error: "));
    EXPECT_TRUE(s.undoSteps.empty());

    for (const auto& name : f.library.list("mappings"))
        if (name != "gm" && name != "broken")
        {
            s.setNoteMap(name);
            EXPECT_EQ(s.noteMapName, name);
            EXPECT_EQ(s.noteMap, rv::loadNoteMap(f.library, name));
            EXPECT_TRUE(s.undoSteps.empty());
            break;
        }
}

} // namespace
