/*
 * Session holds the song, its style, note map, control percents and a list of motif slots, and
 * turns them into a render and a clip for the engine. The constructor loads each part with
 * fallbacks to the built-in library and logs failures instead of throwing; it clears building only
 * at the end, so publishSong and notifyChange stay silent until then. The current motif lives in
 * member fields and is copied back into its slot by selectMotif, and allMotifStates merges it in
 * for saving. gridPattern picks what the grid shows from the selected section's frozen bar, its
 * fill bar, its live pattern, or the motif.
 */
#include "session/Session.h"

#include "generator/MotifGenerator.h"
#include "generator/RenderProject.h"
#include "model/BuiltinDocuments.h"
#include "model/DocumentLimits.h"
#include "model/Library.h"
#include "model/SongDocument.h"
#include "player/Engine.h"
#include "session/PlaybackLog.h"
#include "session/RandomSeeds.h"
#include "session/SessionSupport.h"
#include "session/TakeTexts.h"
#include "session/files/FileNames.h"
#include "text/Translation.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace rv {

namespace sessionSupport {

const Library& builtinLibrary()
{
    // Built once, on the first call; later calls return the same library.
    static const Library library = [] {
        Library built;
        addBuiltinDocuments(built);
        return built;
    }();
    return library;
}

juce::String utf8(const std::string& text)
{
    // The explicit length makes exactly text.size() bytes be read.
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

juce::String errorMessage(const std::exception& error)
{
    return trArgs("Error: {error}", {{"error", juce::String::fromUTF8(error.what())}});
}

} // namespace sessionSupport

using sessionSupport::builtinLibrary;
using sessionSupport::errorMessage;
using sessionSupport::utf8;

namespace {

Song readSongDocument(const Library& store, const std::string& name)
{
    const auto text = store.find("songs", name);
    if (!text)
        throw std::runtime_error("unknown song '" + name + "'");
    // A missing song throws with its name, so the caller's log line says which document failed.
    return readSong(parseJson(*text), name);
}

// One section "verse" of 8 bars: the song when no example song can be read.
Song fallbackSong()
{
    Song fallback;
    Section verse;
    verse.name = "verse";
    verse.bars = 8;
    verse.energy = 0.5;
    verse.fill = "small";
    verse.crash = "auto";
    fallback.sections.push_back(verse);
    return fallback;
}

// A style whose grid or lanes are beyond what a document holds would give
// motifs that no save reads back: it is refused like a broken one.
Style loadBoundedStyle(const Library& store, const std::string& name)
{
    Style style = loadStyle(store, name);
    limits::requireMeterWithinLimits("style " + name, style.meter.numerator, style.meter.denominator,
                                     style.meter.stepsPerQuarter);
    // The default lane set and each per-meter lane set go through the same count and name checks.
    const auto checkLanes = [&](const LaneSpecs& lanes) {
        limits::requireLanes("style " + name, lanes.size());
        for (const auto& [lane, spec] : lanes)
            limits::requireLaneNameWithinLimits("style " + name, lane);
    };
    checkLanes(style.lanes);
    for (const auto& [meter, lanes] : style.meters)
        checkLanes(lanes);
    return style;
}

int ticksPerBarOf(int numerator, int denominator, int stepsPerQuarter)
{
    try
    {
        // An invalid meter gives 0 instead of throwing; shownFrozenBar raises that to 1 before
        // dividing.
        return TimeSignature(numerator, denominator, stepsPerQuarter).ticksPerBar();
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

} // namespace

Session::Session(Library& libraryRef, Engine& engineRef, const std::optional<juce::File>& userFolder)
    : library(libraryRef), engine(engineRef), takeTexts(std::make_unique<TakeTexts>())
{
    // Start-up never throws into the processor: a broken user document that
    // replaces a built-in one falls back to the built-in, and whatever still
    // fails is written to the playback log (no status line exists yet).
    const auto logFailure = [](const juce::String& what, const std::exception& error) {
        appendPlaybackLog(what + ": " + juce::String::fromUTF8(error.what()));
    };

    // The example song; when the store's copy cannot be read (a broken user
    // file replacing it), the built-in one; else one verse.
    if (library.find("songs", "example_song"))
    {
        try
        {
            song = readSongDocument(library, "example_song");
        }
        catch (const std::exception& userError)
        {
            logFailure("example_song unreadable", userError);
            try
            {
                // If the built-in copy fails as well, the one-verse song is used.
                song = readSongDocument(builtinLibrary(), "example_song");
            }
            catch (const std::exception&)
            {
                song = fallbackSong();
            }
        }
    }
    else
    {
        song = fallbackSong();
    }

    // Follows the song, since the song's own style name is preferred.
    chooseStartStyle();
    // songSeed seeds generation and new lane seeds and is written into the project in place of
    // song.seed.
    songSeed = song.seed;

    try
    {
        // If both the store's and the built-in note map fail, noteMap keeps the value it was
        // initialised with.
        noteMap = loadNoteMap(library, noteMapName);
    }
    catch (const std::exception& userError)
    {
        logFailure("note map " + utf8(noteMapName) + " unreadable, the built-in one is used", userError);
        try
        {
            noteMap = loadNoteMap(builtinLibrary(), noteMapName);
        }
        catch (const std::exception& error)
        {
            logFailure("note map " + utf8(noteMapName), error);
        }
    }

    try
    {
        // currentStyle throws when the style cannot be loaded; syncComplexity must follow
        // setControlValues because it reads the density percent just set.
        setControlValues(effectiveControls(currentStyle(), nullptr));
        syncComplexity();
    }
    catch (const std::exception& error)
    {
        // Without a style the built-in defaults keep the eight controls present.
        setControlValues(controlDefaults);
        logFailure("controls", error);
    }

    try
    {
        // Keeps existing lane seeds, draws every unlocked lane and keeps no edits; lanes without a
        // seed get songSeed.
        regenerate(false, nullptr, false);
    }
    catch (const std::exception& error)
    {
        logFailure("first motif", error);
    }

    // An empty folder leaves motifFolder unset, so no motif library is scanned from disk.
    const juce::File folder = userFolder ? *userFolder : appDataFolder();
    if (folder != juce::File())
        motifFolder = folder.getChildFile("motifs");
    try
    {
        scanLibrary();
        loadFavorites();
    }
    catch (const std::exception& error)
    {
        logFailure("motif library", error);
    }

    // Must come before publishSong, which returns at once while building is true.
    building = false;
    publishSong();
}

Session::~Session() = default;

void Session::chooseStartStyle()
{
    // Candidates are the preferred style, then the others in list order: with song style "rock"
    // and styles [a, rock, b], the order is rock, a, b. If none loads, nothing is cached and a
    // later currentStyle call throws.
    const auto names = library.list("styles");
    if (song.style && library.find("styles", *song.style))
        styleName = *song.style;
    else if (!names.empty())
        styleName = names.front();

    // The chosen style must load: a user file that replaces a built-in style and
    // cannot be read gives way to the built-in one; a user style of its own that
    // cannot be read gives way to the first style that loads.
    std::vector<std::string> candidates{styleName};
    for (const auto& name : names)
        if (name != styleName)
            candidates.push_back(name);
    for (const auto& name : candidates)
    {
        try
        {
            styleCache.insert_or_assign(name, loadBoundedStyle(library, name));
            styleName = name;
            return;
        }
        catch (const std::exception& userError)
        {
            appendPlaybackLog("style " + utf8(name) + " unreadable: " + juce::String::fromUTF8(userError.what()));
        }
        try
        {
            styleCache.insert_or_assign(name, loadBoundedStyle(builtinLibrary(), name));
            styleName = name;
            appendPlaybackLog("style " + utf8(name) + ": the built-in one is used");
            return;
        }
        catch (const std::exception&)
        {
            // Not a built-in style either: try the next one.
        }
    }
}

// ---------------------------------------------------------------------------

void Session::publishSong()
{
    if (building)
        return;
    // Inside a command a song that does not render fails the command, which
    // then puts everything back; on its own (a restore, a knob being dragged)
    // the error is shown and the last render and clip stay.
    if (activeCommand != nullptr)
    {
        // Set before rendering: publishRendered reads it to decide that the previous render may be
        // taken apart.
        activeCommand->published = true;
        publishRendered(true);
        return;
    }
    // Not strict: a clip that cannot be built is reported and the engine keeps its last clip; a
    // bound or render failure still throws out of publishRendered.
    runCommand([this] { publishRendered(false); });
}

void Session::publishRendered(bool strict)
{
    // The project is the render's alone: it goes before the clip is built.
    RenderedSong render = [this] {
        const Project project = makeProject();
        // Whatever a command leaves, the readers must take back: a song past a
        // bound fails the command here, before it reaches the player or a save.
        limits::checkProject(project);
        const Style& style = currentStyle();
        // Inside a command whose failure renders the song put back, the last
        // render goes before the new one is made: a long song's render is tens
        // of megabytes, and the two need not be held at once. Its note lists
        // take the new one's notes, on pages already in use. A style that
        // cannot be had fails before: nothing could render the song put back.
        RenderRoom room;
        if (activeCommand != nullptr && activeCommand->published && rendered)
        {
            room.events = std::move(rendered->events);
            room.alternatives = std::move(rendered->alternatives);
            rendered.reset();
        }
        return renderProject(project, style, std::move(room));
    }();
    const int length = render.lengthTicks;

    Clip clip;
    std::optional<std::string> clipError;
    try
    {
        // The clip carries the draw seed derived from the song and section seeds.
        clip = buildSongClip(render, noteMap, 0, length, false, !fixedDraw, fixedDraw);
        clip.drawSeed = drawSeed();
    }
    catch (const std::exception& error)
    {
        // Inside a command the clip error propagates so the command fails as a whole.
        if (strict)
            throw;
        clipError = error.what();
    }

    // The new render is kept even when the clip failed, so the grid follows the new song while the
    // engine plays the old clip.
    if (rendered)
        *rendered = std::move(render);
    else
        rendered.emplace(std::move(render));
    // A cursor outside 0..length-1 goes back to the start; with a length of 0 it is always 0.
    if (cursor < 0 || cursor >= length)
        cursor = 0;
    if (customRange)
    {
        const auto [start, end] = *customRange;
        // std::max(length, 0) keeps clamp's upper bound at or above 0. With length 300, (100, 500)
        // becomes (100, 300), while (400, 500) becomes (300, 300), which is empty and is dropped,
        // turning a "custom" range into "song".
        customRange = std::pair{std::clamp(start, 0, std::max(length, 0)), std::clamp(end, 0, std::max(length, 0))};
        if (customRange->first >= customRange->second)
        {
            customRange.reset();
            if (range == "custom")
                range = "song";
        }
    }

    if (clipError)
        postMessage(trArgs("Error: {error}", {{"error", juce::String::fromUTF8(clipError->c_str())}}));
    else
        engine.setSongClip(std::make_shared<const Clip>(std::move(clip)));

    refreshPlayback();
    notifyChange();
}

std::uint64_t Session::drawSeed() const
{
    // FNV-style folding: every section takes part, with or without a seed.
    constexpr std::uint64_t fnvPrime = 1099511628211ULL;
    // Starts from the song's chance seed, else songSeed; each section's seed (0 when absent) is
    // XORed in and multiplied by the prime, wrapping modulo 2^64, so the order of sections changes
    // the result.
    auto seed = static_cast<std::uint64_t>(song.chanceSeed ? *song.chanceSeed : songSeed);
    for (const auto& section : song.sections)
    {
        const auto c = static_cast<std::uint64_t>(section.chanceSeed ? *section.chanceSeed : 0);
        seed = (seed ^ c) * fnvPrime;
    }
    return seed;
}

Project Session::makeProject() const
{
    Project project;
    // The copy's seed and style are overwritten with the session's current ones.
    project.song = song;
    project.song.seed = songSeed;
    project.song.style = styleName;
    project.style = styleName;
    project.mapping = noteMapName;
    project.params = controls();

    // The first slot becomes the project's main pattern and locked lanes; each further slot
    // becomes an extra motif. With no slots the main pattern stays default.
    const auto states = allMotifStates();
    if (!states.empty())
    {
        const auto& first = states.front();
        project.pattern = first.motif;
        project.laneSeeds = first.laneSeeds;
        project.locked.assign(first.lockedLanes.begin(), first.lockedLanes.end());
    }
    // An empty slot is written in the style's meter, so that it reads back as it was.
    const auto style = styleCache.find(styleName);
    // With the style not cached, empty slots fall back to 4/4 with 4 steps per quarter.
    const TimeSignature emptyMeter = style != styleCache.end() ? style->second.meter : TimeSignature(4, 4, 4);
    for (std::size_t i = 1; i < states.size(); ++i)
    {
        ProjectMotif extra;
        extra.pattern = states[i].motif ? *states[i].motif : Pattern(emptyMeter);
        extra.laneSeeds = states[i].laneSeeds;
        extra.locked.assign(states[i].lockedLanes.begin(), states[i].lockedLanes.end());
        project.motifs.push_back(std::move(extra));
    }
    return project;
}

void Session::regenerate(bool newSeeds, const std::vector<std::string>* lanes, bool keepEdits)
{
    const Style& style = currentStyle();

    // The lanes to draw: the given list, else every style lane that is not locked.
    std::vector<std::string> list;
    if (lanes != nullptr)
        list = *lanes;
    else
        for (const auto& [lane, spec] : style.lanes)
            if (lockedLanes.count(lane) == 0)
                list.push_back(lane);

    // The motif brought into the style's meter, or an empty pattern of that meter when there is no
    // motif.
    const Pattern base = motif ? motif->toMeter(style.meter) : Pattern(style.meter);
    const std::optional<Pattern> previousGenerated = generatedMotif
                                                         ? std::optional<Pattern>(generatedMotif->toMeter(style.meter))
                                                         : std::nullopt;

    std::vector<StepEdit> keptEdits;
    // Edits are the differences between the last generator output and the current motif. With no
    // lane list every edit is kept; with one, edits on the lanes being redrawn are dropped.
    if (keepEdits && motif && previousGenerated)
    {
        for (auto& edit : diffEdits(*previousGenerated, base))
            if (lanes == nullptr || !contains(list, edit.lane))
                keptEdits.push_back(std::move(edit));
    }

    for (const auto& lane : list)
    {
        auto entry = std::find_if(laneSeeds.begin(), laneSeeds.end(), [&](const auto& e) { return e.first == lane; });
        // newSeeds gives each listed lane a fresh seed; otherwise existing seeds stay, and only
        // lanes without one get songSeed.
        if (newSeeds)
        {
            if (entry != laneSeeds.end())
                entry->second = randomSeed();
            else
                laneSeeds.emplace_back(lane, randomSeed());
        }
        else if (entry == laneSeeds.end())
        {
            laneSeeds.emplace_back(lane, songSeed);
        }
    }

    // Motifs are drawn at neutral intensity: intensity scales the whole song
    // when it is rendered, never the motif's own velocities.
    Controls generationControls = controls();
    rv::setControl(generationControls, "intensity", 0.5);

    GenerateOptions options;
    options.controls = &generationControls;
    options.lanes = &list;
    options.base = &base;
    options.laneSeeds = &laneSeeds;
    const Pattern generation = generatePattern(style, songSeed, options);

    // Lanes not drawn anew keep the previous generator output, so that the
    // user's edits on them still read as edits.
    Pattern newGenerated = generation;
    // Lanes outside the list take the previous generated steps, or are cleared when those had no
    // hits, so the next diff against the motif still finds the user's edits there.
    if (previousGenerated)
        for (const auto& lane : base.laneNames())
            if (!contains(list, lane))
            {
                if (previousGenerated->hasHits(lane))
                    newGenerated = newGenerated.withLane(lane, previousGenerated->laneSteps(lane));
                else
                    newGenerated = newGenerated.clearedLane(lane);
            }

    generatedMotif = newGenerated;
    // The kept edits are applied on the new generation, not on newGenerated.
    motif = keptEdits.empty() ? generation : applyEdits(generation, keptEdits);
}

bool Session::styleUsable(const std::string& name)
{
    // A cached style counts as usable without looking at the store again.
    if (styleCache.count(name) != 0)
        return true;
    // A name absent from the store is refused even when the built-in library has it.
    if (!library.find("styles", name))
        return false;
    try
    {
        styleCache.emplace(name, loadBoundedStyle(library, name));
        return true;
    }
    catch (const std::exception& userError)
    {
        appendPlaybackLog("style " + utf8(name) + " unreadable: " + juce::String::fromUTF8(userError.what()));
    }
    try
    {
        styleCache.emplace(name, loadBoundedStyle(builtinLibrary(), name));
        appendPlaybackLog("style " + utf8(name) + ": the built-in one is used");
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

const Style& Session::currentStyle()
{
    const auto cached = styleCache.find(styleName);
    if (cached != styleCache.end())
        return cached->second;
    // Loads from the store only, with no built-in fallback; a failure throws to the caller.
    return styleCache.emplace(styleName, loadBoundedStyle(library, styleName)).first->second;
}

Controls Session::controls() const
{
    Controls values;
    values.reserve(controlPercents.size());
    // Percents 0..100 become values 0..1.
    for (const auto& [key, percent] : controlPercents)
        values.emplace_back(key, percent / 100.0);
    return values;
}

int Session::controlPercent(const std::string& key) const
{
    for (const auto& [name, percent] : controlPercents)
        if (name == key)
            return percent;
    // An unknown key reads as 0.
    return 0;
}

void Session::forEachMotif(const std::function<void()>& fn)
{
    const int remembered = currentMotif;
    for (int index = 0; index < static_cast<int>(motifs.size()); ++index)
    {
        // selectMotif returns early for the slot already current, so fn runs on the live fields
        // there; each switch also clears rhythmHistory.
        selectMotif(index);
        fn();
    }
    // Restores the slot that was current before the loop.
    selectMotif(remembered);
}

void Session::notifyChange()
{
    if (onChange && !building)
        onChange();
}

void Session::postMessage(const juce::String& text)
{
    if (onMessage)
        onMessage(text);
}

void Session::selectMotif(int index)
{
    // Out-of-range or current indices are ignored; otherwise currentMotif must already be a valid
    // slot, since it is written to unchecked.
    if (index < 0 || index >= static_cast<int>(motifs.size()) || index == currentMotif)
        return;
    // The live fields are saved into their slot before the new slot is loaded; skipping this would
    // lose edits on the current motif.
    motifs[static_cast<std::size_t>(currentMotif)] = motifState();
    currentMotif = index;
    loadMotifState(motifs[static_cast<std::size_t>(index)]);
    rhythmHistory.clear();
}

std::vector<MotifState> Session::allMotifStates() const
{
    auto states = motifs;
    // The current slot in motifs is stale while it is live, so the live fields replace it in the
    // copy.
    if (currentMotif >= 0 && currentMotif < static_cast<int>(states.size()))
        states[static_cast<std::size_t>(currentMotif)] = motifState();
    return states;
}

MotifState Session::motifState() const
{
    return MotifState{motif, generatedMotif, laneSeeds, lockedLanes};
}

void Session::loadMotifState(const MotifState& state)
{
    motif = state.motif;
    generatedMotif = state.generatedMotif;
    laneSeeds = state.laneSeeds;
    lockedLanes = state.lockedLanes;
}

void Session::setControlValues(const Controls& values)
{
    // One entry per control key, in controlKeys order: 0.456 gives 46, 1.7 gives 100, -2 gives 0.
    std::vector<std::pair<std::string, int>> percents;
    percents.reserve(controlKeys.size());
    // Values from a file may lie anywhere; out of 0..1 they would not even fit an int.
    for (const auto& key : controlKeys)
        percents.emplace_back(key,
                              static_cast<int>(std::nearbyint(std::clamp(controlValue(values, key), 0.0, 1.0) * 100.0)));
    controlPercents = std::move(percents);
}

void Session::syncComplexity()
{
    // d is the style's density, v the user's. Up to d, complexity runs linearly 0..0.5; above it,
    // 0.5..1, reaching 1 at v = 0.9. With d = 0.6: v = 0.3 gives 25, v = 0.75 gives 75. With d at
    // 0.9 or more, any v above d gives 100.
    const double d = controlValue(effectiveControls(currentStyle(), nullptr), "density");
    const double v = controlPercent("density") / 100.0;
    double c = 0.0;
    if (v <= d)
        c = d > 0.0 ? v * 0.5 / d : 0.5;
    else
        c = d < 0.9 ? 0.5 + (v - d) * 0.5 / (0.9 - d) : 1.0;
    complexity = static_cast<int>(std::nearbyint(std::clamp(c, 0.0, 1.0) * 100.0));
}

// --- what the grid works on ---------------------------------------------------

const SectionSpan* Session::selectedFrozenSection() const
{
    // Null when the grid shows the motif, nothing is selected, nothing is rendered, or the index
    // lies past the song's sections; the render may hold a closing record beyond them.
    if (gridOnMotif || !selectedSection || !rendered)
        return nullptr;
    const int index = *selectedSection;
    if (index < 0 || index >= static_cast<int>(rendered->sections.size())
        || index >= static_cast<int>(song.sections.size()))
        return nullptr;
    const auto& span = rendered->sections[static_cast<std::size_t>(index)];
    return span.frozen ? &span : nullptr;
}

// Unlike the frozen lookup, this ignores gridOnMotif.
const SectionSpan* Session::selectedLiveSection() const
{
    if (!selectedSection || !rendered)
        return nullptr;
    const int index = *selectedSection;
    if (index < 0 || index >= static_cast<int>(rendered->sections.size())
        || index >= static_cast<int>(song.sections.size()))
        return nullptr;
    const auto& span = rendered->sections[static_cast<std::size_t>(index)];
    return span.frozen ? nullptr : &span;
}

std::optional<int> Session::shownFillBar() const
{
    if (gridOnMotif)
        return std::nullopt;
    const SectionSpan* span = selectedLiveSection();
    if (span == nullptr || !fillBar || span->fillPatterns.empty())
        return std::nullopt;
    // A stored fill bar past the section's fills shows the last fill.
    return std::min(*fillBar, static_cast<int>(span->fillPatterns.size()) - 1);
}

int Session::shownFrozenBar() const
{
    const SectionSpan* span = selectedFrozenSection();
    if (span == nullptr || span->bars <= 0)
        return 0;
    const int last = span->bars - 1;
    // While the playhead is inside the section, the bar under it is shown: start 0, 64 ticks per
    // bar and playhead 200 give bar 3, clamped to the last bar.
    if (const auto playhead = songPlayhead(); playhead && *playhead >= span->startTick && *playhead < span->endTick)
    {
        const int perBar = std::max(1, ticksPerBarOf(span->numerator, span->denominator, span->stepsPerQuarter));
        return std::clamp((*playhead - span->startTick) / perBar, 0, last);
    }
    return std::clamp(frozenBar, 0, last);
}

GridContent Session::gridPattern() const
{
    GridContent content;
    if (const SectionSpan* frozen = selectedFrozenSection())
    {
        const int bar = frozen->firstBar + shownFrozenBar();
        if (bar >= 0 && bar < static_cast<int>(rendered->bars.size()))
        {
            content.mode = "frozen";
            content.pattern = rendered->bars[static_cast<std::size_t>(bar)].pattern;
            return content;
        }
    }
    // Without a motif and no frozen bar to show, the content stays empty.
    if (!motif)
        return content;
    if (gridOnMotif)
    {
        content.pattern = *motif;
        return content;
    }
    const SectionSpan* span = selectedLiveSection();
    if (span == nullptr)
    {
        content.pattern = *motif;
        return content;
    }

    content.mode = "section";
    const auto cellsOf = [](const std::vector<StepEdit>& edits) {
        std::set<std::pair<std::string, int>> cells;
        for (const auto& edit : edits)
            cells.emplace(edit.lane, edit.step);
        return cells;
    };
    const auto& bars = rendered->bars;
    if (const auto fill = shownFillBar())
    {
        const int fillCount = static_cast<int>(span->fillPatterns.size());
        // Fills occupy the section's last bars: first bar 8, 4 bars, 2 fills and fill 1 give song
        // bar 11.
        const int bar = span->firstBar + span->bars - fillCount + *fill;
        if (bar >= 0 && bar < static_cast<int>(bars.size()))
        {
            const auto& songBar = bars[static_cast<std::size_t>(bar)];
            content.pattern = songBar.pattern;
            // Cells where the rendered bar differs from the fill pattern are marked as edited.
            content.editedCells = cellsOf(diffEdits(span->fillPatterns[static_cast<std::size_t>(*fill)],
                                                    songBar.pattern));
            content.fillStartStep = songBar.fillStartStep;
        }
        return content;
    }

    content.pattern = span->pattern;
    if (span->unedited)
        content.editedCells = cellsOf(diffEdits(*span->unedited, span->pattern));
    if (span->firstBar >= 0 && span->firstBar < static_cast<int>(bars.size()))
    {
        const auto& first = bars[static_cast<std::size_t>(span->firstBar)];
        // Hits of the section's first rendered bar, before any fill, that the section pattern
        // leaves empty are listed as extras for the grid.
        for (const auto& placed : first.pattern.hits())
        {
            if (first.fillStartStep && placed.step >= *first.fillStartStep)
                continue;
            const auto steps = span->pattern.laneSteps(placed.lane);
            const bool empty = placed.step >= static_cast<int>(steps.size())
                               || !steps[static_cast<std::size_t>(placed.step)].has_value();
            if (empty)
                content.extraHits.insert_or_assign(std::pair{placed.lane, placed.step}, placed.hit);
        }
    }
    return content;
}

void Session::selectSection(int index)
{
    // An index past the song's sections leaves everything unchanged; a negative one switches the
    // grid to the motif and clears the section and fill selection.
    runCommand([&] {
        // The render's closing "ending" record and indices past the song are no sections.
        if (index >= static_cast<int>(song.sections.size()))
            return;
        if (index < 0)
        {
            gridOnMotif = true;
            fillBar.reset();
            selectedSection.reset();
            refreshPlayback();
            notifyChange();
            return;
        }

        // The frozen bar restarts at 0 only when another section is chosen.
        if (!selectedSection || *selectedSection != index)
            frozenBar = 0;
        selectedSection = index;
        gridOnMotif = false;

        const SectionSpan* span = nullptr;
        if (rendered && index < static_cast<int>(rendered->sections.size()))
            span = &rendered->sections[static_cast<std::size_t>(index)];
        // The grid then edits the motif that section plays.
        if (span != nullptr && span->motif >= 0)
            selectMotif(span->motif);

        appendPlaybackLog("section " + juce::String(index) + " selected");

        if (span != nullptr)
        {
            // The cursor moves to the section's start, and a custom range becomes the section's
            // own.
            cursor = span->startTick;
            if (range == "custom")
                range = "section";
        }

        if (hostHasControl())
        {
            postMessage(hostControlMessage());
        }
        else if (playTarget == "song")
        {
            // replaying is set only for the duration of this play call.
            replaying = true;
            play("song");
            replaying = false;
        }
        else
        {
            refreshPlayback();
        }
        notifyChange();
    });
}

} // namespace rv
