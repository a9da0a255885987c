#include "generator/MotifGenerator.h"
#include "generator/Style.h"
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/NoteMap.h"
#include "model/SongDocument.h"
#include "player/Engine.h"
#include "session/PlaybackLog.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using rv::Library;
using rv::Session;
using rv::test::builtins;
using rv::test::Fixture;
using rv::test::freshFolder;
using rv::test::makeLibrary;

// The clip that reaches the host-following slot of the engine.
std::shared_ptr<const rv::Clip> songClipOf(rv::Engine& engine)
{
    const juce::SpinLock::ScopedLockType lock(engine.lock);
    return engine.songClip;
}

// Guards: the session must start with the example song, its style, "gm" and
// the style's default controls, and hand the first clip over before any block.
TEST(SessionStart, DefaultsComeFromTheExampleSong)
{
    Fixture f;
    const Session& s = *f.session;
    const rv::Song example = rv::readSong(rv::parseJson(*f.library.find("songs", "example_song")), "example_song");

    EXPECT_FALSE(s.building);
    EXPECT_EQ(s.song, example);
    EXPECT_EQ(s.styleName, *example.style);
    EXPECT_EQ(s.songSeed, example.seed);
    EXPECT_EQ(s.noteMapName, "gm");
    EXPECT_EQ(s.noteMap, rv::loadNoteMap(f.library, "gm"));
    ASSERT_EQ(s.controlPercents.size(), rv::controlKeys.size());
    for (std::size_t i = 0; i < rv::controlKeys.size(); ++i)
        EXPECT_EQ(s.controlPercents[i].first, rv::controlKeys[i]);
    EXPECT_EQ(s.complexity, 50); // the style's own density reads as 50
    EXPECT_TRUE(s.motif.has_value());
    EXPECT_TRUE(s.generatedMotif.has_value());
    EXPECT_EQ(s.motifs.size(), 1u);
    EXPECT_EQ(s.range, "song");
    EXPECT_TRUE(s.fixedDraw);
    ASSERT_TRUE(s.rendered.has_value());

    const auto clip = songClipOf(f.engine);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->lengthTicks, s.rendered->lengthTicks);
    EXPECT_FALSE(clip->events.empty());
    EXPECT_EQ(clip->drawSeed, s.drawSeed());
    EXPECT_TRUE(f.messages.empty());
}

// Guards: a missing example song or a song naming an unknown style must still
// give a playable session, with the documented fallbacks.
TEST(SessionStart, FallbacksForMissingSongAndStyle)
{
    {
        Fixture f(makeLibrary({{"songs", "example_song"}}));
        const auto& song = f.session->song;
        ASSERT_EQ(song.sections.size(), 1u);
        EXPECT_EQ(song.sections[0].name, "verse");
        EXPECT_EQ(song.sections[0].bars, 8);
        EXPECT_EQ(song.sections[0].energy, 0.5);
        EXPECT_EQ(song.sections[0].fill, "small");
        EXPECT_EQ(song.sections[0].crash, "auto");
        EXPECT_EQ(song.bpm, 120.0);
        EXPECT_EQ(song.numerator, 4);
        EXPECT_EQ(song.denominator, 4);
        EXPECT_EQ(song.seed, 0);
        EXPECT_EQ(song.title, "Tembrio");
        EXPECT_TRUE(f.session->rendered.has_value());
    }
    {
        Fixture f(makeLibrary({}, {{"songs", "example_song", R"({"style": "no_such_style", "seed": 7,
                                   "sections": [{"name": "a", "bars": 2}]})"}}));
        EXPECT_EQ(f.session->styleName, f.library.list("styles").front());
        EXPECT_EQ(f.session->songSeed, 7);
        EXPECT_TRUE(f.session->rendered.has_value());
    }
}

// Guards: a broken user file that replaces a built-in song, style or note map
// must not stop the plug-in from loading: the built-in one of that name is used.
TEST(SessionStart, BrokenUserDocumentsFallBackToTheBuiltIns)
{
    const Library clean = builtins();
    const auto example = rv::readSong(rv::parseJson(*clean.find("songs", "example_song")), "example_song");
    const std::string style = *example.style;

    struct Case
    {
        const char* what;
        std::string category;
        std::string name;
    };
    const std::vector<Case> cases{
        {"song", "songs", "example_song"},
        {"style", "styles", style},
        {"note map", "mappings", "gm"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Fixture> f;
        ASSERT_NO_THROW(f = std::make_unique<Fixture>(makeLibrary({}, {{c.category, c.name, "{ broken"}})));
        const Session& s = *f->session;
        EXPECT_EQ(s.song, example);
        EXPECT_EQ(s.styleName, style);
        ASSERT_EQ(s.styleCache.count(style), 1u);
        EXPECT_EQ(s.styleCache.at(style), rv::loadStyle(clean, style));
        EXPECT_EQ(s.noteMap, rv::loadNoteMap(clean, "gm"));
        ASSERT_TRUE(s.rendered.has_value());
        EXPECT_NE(songClipOf(f->engine), nullptr);
    }
}

// Guards: publishSong keeps the transport within the new song.
TEST(SessionPublish, ClampsCursorAndCustomRange)
{
    Fixture f;
    Session& s = *f.session;
    const int length = s.rendered->lengthTicks;
    ASSERT_GT(length, 200);

    struct Case
    {
        const char* what;
        int cursor;
        std::optional<std::pair<int, int>> custom;
        std::string range;
        int wantCursor;
        std::optional<std::pair<int, int>> wantCustom;
        std::string wantRange;
    };
    const std::vector<Case> cases{
        {"cursor at the end", length, std::nullopt, "song", 0, std::nullopt, "song"},
        {"negative cursor", -5, std::nullopt, "song", 0, std::nullopt, "song"},
        {"cursor inside", length - 1, std::nullopt, "song", length - 1, std::nullopt, "song"},
        {"custom end past the song", 0, std::pair{100, length + 50000}, "custom", 0, std::pair{100, length}, "custom"},
        {"custom start past the song", 0, std::pair{length, length + 10}, "custom", 0, std::nullopt, "song"},
        {"custom range emptied, range section kept", 0, std::pair{length + 1, length + 10}, "section", 0, std::nullopt,
         "section"},
        {"negative start", 0, std::pair{-100, 50}, "custom", 0, std::pair{0, 50}, "custom"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        s.cursor = c.cursor;
        s.customRange = c.custom;
        s.range = c.range;
        s.publishSong();
        EXPECT_EQ(s.cursor, c.wantCursor);
        EXPECT_EQ(s.customRange, c.wantCustom);
        EXPECT_EQ(s.range, c.wantRange);
    }
}

// Guards: a render error is reported and the previous render and clip stay in
// place; the views are still told.
TEST(SessionPublish, RenderErrorKeepsThePreviousSong)
{
    Fixture f;
    Session& s = *f.session;
    int changes = 0;
    s.onChange = [&] { ++changes; };
    const auto before = s.rendered;
    const auto clip = songClipOf(f.engine);

    s.styleName = "no_such_style";
    s.publishSong();

    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0], "Error: unknown style 'no_such_style'");
    EXPECT_EQ(s.rendered, before);
    EXPECT_EQ(songClipOf(f.engine), clip);
    EXPECT_EQ(changes, 1);
}

// Guards: the clip published for the host is actually played by the engine
// when the host rolls: notes on the note map's channel.
TEST(SessionPublish, EnginePlaysThePublishedSongWhenTheHostRolls)
{
    Fixture f;
    f.engine.prepare(48000.0);
    juce::AudioPlayHead::PositionInfo position;
    position.setIsPlaying(true);
    position.setBpm(120.0);
    int noteOns = 0;
    for (int block = 0; block < 200; ++block)
    {
        position.setPpqPosition(block * 512.0 * 2.0 / 48000.0);
        juce::MidiBuffer midi;
        f.engine.process(midi, 512, position);
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            if (message.isNoteOn())
            {
                ++noteOns;
                EXPECT_EQ(message.getChannel(), f.session->noteMap.channel);
            }
        }
    }
    EXPECT_EQ(f.engine.playState.load(), 2);
    EXPECT_GT(noteOns, 0);
}

// Guards: the draw seed folds every section in, with or without a seed.
TEST(SessionCore, DrawSeedFoldsEverySection)
{
    Fixture f;
    Session& s = *f.session;
    constexpr std::uint64_t prime = 1099511628211ULL;
    s.songSeed = 1234;
    s.song.chanceSeed.reset();
    s.song.sections.assign(3, rv::Section{});
    const std::uint64_t plain = 1234ULL * prime * prime * prime;
    EXPECT_EQ(s.drawSeed(), plain);

    s.song.chanceSeed = 99;
    s.song.sections[1].chanceSeed = 5;
    const std::uint64_t seeded = (((99ULL * prime) ^ 5ULL) * prime) * prime;
    EXPECT_EQ(s.drawSeed(), seeded);
}

// Guards: a seed of 0 or out of 1..999999 must never be drawn.
TEST(SessionCore, RandomSeedStaysInRange)
{
    for (int i = 0; i < 20000; ++i)
    {
        const auto seed = rv::randomSeed();
        ASSERT_GE(seed, 1);
        ASSERT_LE(seed, 999999);
    }
}

// Guards: the Complexity value read from the density, relative to the style's default.
TEST(SessionCore, SyncComplexityFollowsTheStyleDefault)
{
    Fixture f;
    Session& s = *f.session;
    rv::Style probe = s.currentStyle();
    rv::setControl(probe.defaults, "density", 0.5);
    s.styleCache.insert_or_assign("probe", probe);
    s.styleName = "probe";

    const std::vector<std::pair<int, int>> cases{{25, 25}, {50, 50}, {70, 75}, {90, 100}, {100, 100}, {0, 0}};
    for (const auto& [density, want] : cases)
    {
        for (auto& entry : s.controlPercents)
            if (entry.first == "density")
                entry.second = density;
        s.syncComplexity();
        EXPECT_EQ(s.complexity, want) << "density " << density;
    }
}

// Guards: the project carries the session's seed, style, controls and every
// motif slot (the current one from its working copy), locked lanes sorted.
TEST(SessionCore, MakeProjectPacksEverySlot)
{
    Fixture f;
    Session& s = *f.session;
    s.lockedLanes = {"snare", "kick"};
    s.songSeed = 777;
    const rv::Pattern b = s.motif->clearedLane("kick");
    s.motifs.push_back(rv::MotifState{b, b, {{"snare", 5}}, {"ride"}});
    s.motifs.push_back(rv::MotifState{});

    const rv::Project project = s.makeProject();
    EXPECT_EQ(project.song.seed, 777);
    EXPECT_EQ(project.song.style, s.styleName);
    EXPECT_EQ(project.style, s.styleName);
    EXPECT_EQ(project.mapping, "gm");
    EXPECT_EQ(project.params, s.controls());
    EXPECT_EQ(project.pattern, s.motif);
    EXPECT_EQ(project.laneSeeds, s.laneSeeds);
    EXPECT_EQ(project.locked, (std::vector<std::string>{"kick", "snare"}));
    ASSERT_EQ(project.motifs.size(), 2u);
    EXPECT_EQ(project.motifs[0].pattern, b);
    EXPECT_EQ(project.motifs[0].locked, std::vector<std::string>{"ride"});
    EXPECT_EQ(project.motifs[1].pattern, rv::Pattern(rv::TimeSignature(4, 4, 4)));
}

// Guards: forEachMotif visits every slot with its own working copy and comes
// back to the slot that was current.
TEST(SessionCore, ForEachMotifVisitsEverySlotAndRestores)
{
    Fixture f;
    Session& s = *f.session;
    const rv::Pattern a = *s.motif;
    const rv::Pattern b = a.clearedLane("kick");
    const rv::Pattern c = a.clearedLane("snare");
    s.motifs = {rv::MotifState{}, rv::MotifState{b, b, {}, {}}, rv::MotifState{c, c, {}, {}}};
    s.motifs[0] = rv::MotifState{a, a, {}, {}};
    s.currentMotif = 1;
    s.loadMotifState(s.motifs[1]);

    std::vector<std::pair<int, rv::Pattern>> seen;
    s.forEachMotif([&] { seen.emplace_back(s.currentMotif, *s.motif); });

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::pair{0, a}));
    EXPECT_EQ(seen[1], (std::pair{1, b}));
    EXPECT_EQ(seen[2], (std::pair{2, c}));
    EXPECT_EQ(s.currentMotif, 1);
    EXPECT_EQ(s.motif, b);
}

// The session and the views call four members by names of their own: both
// must name one state, or a view would write what the session never reads.
TEST(SessionCore, TheInterfacesNamesAreTheSessionsMembers)
{
    Fixture f;
    Session& s = *f.session;
    s.pushUndo(juce::String("Complexity"), false);
    const rv::Snapshot step = s.undoSteps.back();

    s.complexityGesture = step;
    s.controlTouched = true;
    s.editedMotif = std::nullopt;
    s.gridFillBar = 1;
    ASSERT_TRUE(s.pendingComplexityStep.has_value());
    EXPECT_EQ(s.pendingComplexityStep->name, step.name);
    EXPECT_TRUE(s.controlsTouched);
    EXPECT_FALSE(s.motif.has_value());
    EXPECT_EQ(s.fillBar, 1);

    s.pendingComplexityStep.reset();
    s.controlsTouched = false;
    s.motif = s.generatedMotif;
    s.fillBar.reset();
    EXPECT_FALSE(s.complexityGesture.has_value());
    EXPECT_FALSE(s.controlTouched);
    EXPECT_EQ(s.editedMotif, s.generatedMotif);
    EXPECT_FALSE(s.gridFillBar.has_value());
    EXPECT_EQ(&s.editedMotif, &s.motif);
}

// Guards: regenerate draws the unlocked lanes only and keeps the user's edits
// on the others; with every lane locked, nothing is drawn anew.
TEST(SessionCore, RegenerateRespectsLocksAndEdits)
{
    Fixture f;
    Session& s = *f.session;
    const rv::Style& style = s.currentStyle();

    // An edit on the kick, then every lane locked: the motif stays as it was.
    const rv::Pattern edited = s.motif->withHit("kick", 1, rv::Hit(77));
    s.motif = edited;
    for (const auto& [lane, spec] : style.lanes)
        s.lockedLanes.insert(lane);
    s.regenerate(true, nullptr, true);
    EXPECT_EQ(*s.motif, rv::chokeHats(edited.toMeter(style.meter)));

    // Redrawing the snare alone keeps the kick edit as an edit.
    const std::vector<std::string> snare{"snare"};
    s.regenerate(true, &snare, true);
    EXPECT_EQ(s.motif->hit("kick", 1), rv::Hit(77));
    EXPECT_NE(s.generatedMotif->hit("kick", 1), rv::Hit(77));
}

// Guards: the playback log starts afresh past 262144 bytes (not at exactly
// that size) and never writes carriage returns.
TEST(PlaybackLog, RotatesAndDropsCarriageReturns)
{
    const auto log = rv::tempFolder().getChildFile("playback.log");
    struct Case
    {
        const char* what;
        juce::int64 before;
        bool kept;
    };
    for (const auto& c : std::vector<Case>{{"exactly the limit", 262144, true}, {"one byte past", 262145, false}})
    {
        SCOPED_TRACE(c.what);
        log.deleteFile();
        log.replaceWithData(std::string(static_cast<std::size_t>(c.before), 'x').data(),
                            static_cast<std::size_t>(c.before));
        rv::appendPlaybackLog("first\r\nsecond");
        const juce::String text = log.loadFileAsString();
        EXPECT_EQ(log.getSize() > c.before, c.kept);
        const juce::String written = c.kept ? text.substring(static_cast<int>(c.before)) : text;
        // "YYYY-MM-DD HH:MM:SS " then the text with line feeds only.
        EXPECT_EQ(written.length(), 20 + 13);
        EXPECT_TRUE(written.endsWith(" first\nsecond\n")) << written;
        EXPECT_FALSE(written.containsChar('\r'));
    }
}

// Guards: the temp folder is private to the user: created 0700, an open one
// of ours is emptied and made private, a link or another user's folder is never used.
TEST(PlaybackLog, TempFolderIsPrivate)
{
    const auto modeOf = [](const juce::File& f) {
        struct stat info
        {
        };
        ::lstat(f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode;
    };
    const juce::String savedRuntime = juce::SystemStats::getEnvironmentVariable("XDG_RUNTIME_DIR", {});
    const auto root = freshFolder("temp");
    ::setenv("XDG_RUNTIME_DIR", root.getFullPathName().toRawUTF8(), 1);

    // Made with 0700.
    const auto folder = rv::tempFolder();
    EXPECT_EQ(folder, root.getChildFile("Tembrio"));
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);

    // Open to others: emptied and made private again.
    folder.getChildFile("planted").replaceWithText("x");
    ::chmod(folder.getFullPathName().toRawUTF8(), 0777);
    EXPECT_EQ(rv::tempFolder(), folder);
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    EXPECT_FALSE(folder.getChildFile("planted").exists());

    // A symbolic link in its place is refused: another private folder is used.
    folder.deleteRecursively();
    const auto elsewhere = freshFolder("elsewhere");
    ASSERT_TRUE(elsewhere.createSymbolicLink(folder, true));
    const auto other = rv::tempFolder();
    EXPECT_NE(other, folder);
    EXPECT_NE(other, juce::File());
    EXPECT_TRUE(S_ISDIR(modeOf(other)));
    EXPECT_EQ(modeOf(other) & 0777, 0700u);
    EXPECT_FALSE(other.isSymbolicLink());

    // Without a runtime folder: the shared temp folder, with the user id in the name.
    ::unsetenv("XDG_RUNTIME_DIR");
    const juce::String savedTmp = juce::SystemStats::getEnvironmentVariable("TMPDIR", {});
    ::setenv("TMPDIR", root.getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ(rv::tempFolder(), root.getChildFile("Tembrio-" + juce::String(static_cast<int>(::geteuid()))));
    EXPECT_EQ(modeOf(rv::tempFolder()) & 0777, 0700u);

    if (savedTmp.isEmpty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", savedTmp.toRawUTF8(), 1);
    ::setenv("XDG_RUNTIME_DIR", savedRuntime.toRawUTF8(), 1);
}

// Guards: the motif library lists readable motif files in natural order and
// skips broken or foreign files; favourites come from the file, else from
// the library's marked motifs, each known style once.
TEST(SessionLibrary, ScanAndFavorites)
{
    const auto user = freshFolder("library");
    const auto motifs = user.getChildFile("motifs");
    motifs.createDirectory();
    const std::string pattern = R"("time_signature": [4, 4], "steps_per_quarter": 4,
        "lanes": {"kick": {"vel": [100, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0]}})";
    const auto write = [&](const char* file, const std::string& members) {
        motifs.getChildFile(file).replaceWithText("{" + pattern + members + "}");
    };
    write("Funk 10.motif.json", R"(, "style": "funk_16ths", "favorite": true)");
    write("funk 2.motif.json", R"(, "style": "house", "favorite": true, "params": {"density": 0.7})");
    write("Bossa.motif.json", R"(, "name": "Bossa", "style": "funk_16ths", "favorite": true)");
    motifs.getChildFile("broken.motif.json").replaceWithText("{ nope");
    motifs.getChildFile("project.motif.json").replaceWithText(R"({"version": 1, "song": {}})");

    {
        Fixture f(builtins(), user);
        std::vector<juce::String> names;
        for (const auto& entry : f.session->libraryMotifs)
            names.push_back(entry.name);
        EXPECT_EQ(names, (std::vector<juce::String>{"Bossa", "funk 2", "Funk 10"}));
        EXPECT_EQ(f.session->libraryMotifs[1].params, (rv::Controls{{"density", 0.7}}));
        // No favorites.json yet: the marked motifs' styles, each once.
        EXPECT_EQ(f.session->favoriteStyles, (std::vector<std::string>{"funk_16ths", "house"}));
    }

    user.getChildFile("favorites.json")
        .replaceWithText(R"({"styles": ["techno", "no_such_style", "techno", 3, "house"]})");
    {
        Fixture f(builtins(), user);
        EXPECT_EQ(f.session->favoriteStyles, (std::vector<std::string>{"techno", "house"}));
    }

    user.getChildFile("favorites.json").replaceWithText("not json");
    {
        Fixture f(builtins(), user);
        EXPECT_TRUE(f.session->favoriteStyles.empty());
    }

    // No user folder at all: nothing to list, nothing read elsewhere.
    {
        Fixture f(builtins(), juce::File());
        EXPECT_EQ(f.session->motifFolder, juce::File());
        EXPECT_TRUE(f.session->libraryMotifs.empty());
        EXPECT_TRUE(f.session->favoriteStyles.empty());
    }
}

} // namespace
