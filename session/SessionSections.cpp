/*
 * Commands on the song's sections: new draws of chance notes, other versions of a section's
 * variation or fill, freezing and unfreezing, role colours and clearing edits. Most act on the
 * selected section, which selectedSongSection finds, inside runCommand with an undo step before
 * the change. anotherVersion tries random seeds and renders the project for each. It keeps the
 * seed whose section is farthest from that section's recent versions, measured with
 * versionFingerprint and distance, and uses sectionHash to reject any seed that changes another
 * section. Freezing stores the notes of the current render.
 */
#include "session/SessionSections.h"

#include "generator/RenderProject.h"
#include "model/Json.h"
#include "session/RandomSeeds.h"
#include "session/SessionSupport.h"
#include "text/Translation.h"

#include <algorithm>
#include <cmath>

namespace rv {

using sessionSupport::utf8;

namespace {

// The search stops at the first of three events: this many attempts, the time limit once a
// candidate exists, or a version at least farEnough away.
constexpr int maxVersionAttempts = 40;
constexpr double versionSearchMilliseconds = 600.0;
// A version this far from every recent one is different enough to stop looking.
constexpr double farEnough = 0.3;
// Only the last four fingerprints of a section's history are compared against.
constexpr std::size_t comparedVersions = 4;
constexpr int slotTicks = 60; // a 32nd note

// Returns the first fill that fillBelongsTo matches with the span, or null when there is none.
const FillSpan* fillOf(const RenderedSong& render, const SectionSpan& span)
{
    for (const auto& fill : render.fills)
        if (fillBelongsTo(fill, span))
            return &fill;
    return nullptr;
}

int slotOf(int tick, int reference)
{
    // Rounded to the nearest slot, with halves away from zero: tick 1030 with reference 960 gives
    // 70/60 = 1.17, so slot 1; tick 930 gives -0.5, so slot -1.
    return static_cast<int>(std::lround(static_cast<double>(tick - reference) / slotTicks));
}

double distance(const VersionFingerprint& a, const VersionFingerprint& b)
{
    // Two empty prints are equal; this also avoids dividing 0 by 0.
    if (a.empty() && b.empty())
        return 0.0;
    std::size_t common = 0;
    for (const auto& entry : a)
        common += b.count(entry);
    const std::size_t all = a.size() + b.size() - common;
    // One minus shared entries over entries in either (a Jaccard distance), so equal sets give 0
    // and disjoint sets give 1. For example, 3 shared with sizes 5 and 4 gives 1 - 3/6 = 0.5.
    return 1.0 - static_cast<double>(common) / static_cast<double>(all);
}

std::vector<std::uint64_t> otherSectionHashes(const RenderedSong& render, int except)
{
    std::vector<std::uint64_t> hashes;
    for (int i = 0; i < static_cast<int>(render.sections.size()); ++i)
        hashes.push_back(i == except ? 0 : sectionHash(render, i));
    return hashes;
}

} // namespace

std::uint64_t sectionHash(const RenderedSong& render, int index)
{
    // The section is taken out as its own song, so the text describes only that section's span and
    // events.
    const RenderedSong own = render.sectionSong(index);
    const SectionSpan& span = own.sections.front();
    // Name, meter, tempo, end tick and every event's tick, lane and velocity go into the hashed
    // text.
    std::string text = span.name + "|" + std::to_string(span.numerator) + "/" + std::to_string(span.denominator) + "/"
                       + std::to_string(span.stepsPerQuarter) + "|" + formatShortest(span.bpm) + "|"
                       + std::to_string(span.endTick);
    for (const auto& event : own.events)
        text += "|" + std::to_string(event.tick) + "," + event.lane + "," + std::to_string(event.velocity);

    // FNV-1a over the text's bytes: xor each byte into the hash, then multiply by the prime.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// A set of (lane, slot) pairs. For a fill it holds events from one slot before the fill start
// onwards, counted from the fill start; otherwise it holds events before the fill or section end,
// counted from the section start. Velocity is not part of it. It is empty for an out-of-range
// index or for a fill kind with no fill.
VersionFingerprint versionFingerprint(const RenderedSong& render, int index, const std::string& kind)
{
    VersionFingerprint print;
    if (index < 0 || index >= static_cast<int>(render.sections.size()))
        return print;
    const SectionSpan& span = render.sections[static_cast<std::size_t>(index)];
    const FillSpan* fill = fillOf(render, span);
    for (const auto& event : render.events)
    {
        if (event.section != index)
            continue;
        if (kind == "fill_seed")
        {
            if (fill != nullptr && event.tick >= fill->startTick - slotTicks)
                print.emplace(event.lane, slotOf(event.tick, fill->startTick));
        }
        else if (event.tick < (fill != nullptr ? fill->startTick : span.endTick))
        {
            print.emplace(event.lane, slotOf(event.tick, span.startTick));
        }
    }
    return print;
}

Section* Session::selectedSongSection()
{
    // Null when nothing is selected or the selection is out of range.
    if (!selectedSection || !validSectionIndex(*selectedSection))
        return nullptr;
    return &song.sections[static_cast<std::size_t>(*selectedSection)];
}

bool Session::hasChanceNotes() const
{
    if (!rendered)
        return false;
    // Alternatives, or any note with a chance below 1, mean a new draw can change something.
    if (!rendered->alternatives.empty())
        return true;
    return std::any_of(rendered->events.begin(), rendered->events.end(), [](const Event& e) { return e.chance < 1.0; });
}

void Session::anotherDraw()
{
    runCommand([&] {
        pushUndo(tr("Another draw"), false);
        // A new song chance seed, with every section's own seed cleared so all sections follow it.
        song.chanceSeed = randomSeed();
        for (auto& section : song.sections)
            section.chanceSeed.reset();
        publishSong();
        if (!hasChanceNotes())
            postMessage(tr("No note of the song has a chance: give some in the grid, or turn Movement up"));
    });
}

void Session::anotherSectionDraw()
{
    runCommand([&] {
        Section* section = selectedSongSection();
        if (section == nullptr)
            return;
        pushUndo(trArgs("Another draw · {name}", {{"name", utf8(section->name)}}), false);
        selectedSongSection()->chanceSeed = randomSeed();
        publishSong();
    });
}

void Session::setFixedDraw(bool on)
{
    runCommand([&] {
        // Setting the current value does nothing. fixedDraw is not in a snapshot, and no undo step
        // is taken.
        if (on == fixedDraw)
            return;
        fixedDraw = on;
        postMessage(
            on ? tr("Fixed draw: the song plays the draw of the MIDI files; a loop draws again at each turn after "
                    "the first (the same at every start)")
               : tr("Live draw: the notes with a chance are drawn again at every pass (the MIDI files keep the "
                    "fixed draw)"));
        publishSong();
    });
}

void Session::followSongSeed()
{
    runCommand([&] {
        Section* section = selectedSongSection();
        if (section == nullptr)
            return;
        pushUndo(trArgs("Follow the song seed · {name}", {{"name", utf8(section->name)}}), false);
        section = selectedSongSection();
        // Clearing all three of the section's own seeds makes it follow the song's seeds again.
        section->variationSeed.reset();
        section->fillSeed.reset();
        section->chanceSeed.reset();
        publishSong();
    });
}

void Session::anotherVersion(const std::string& kind)
{
    runCommand([&] {
        // A render must exist and cover the selected section.
        if (selectedSongSection() == nullptr || !rendered
            || *selectedSection >= static_cast<int>(rendered->sections.size()))
            return;
        const int index = *selectedSection;
        const bool fill = kind == "fill_seed";
        const std::string seedKind = fill ? "fill_seed" : "variation_seed";
        // The seed is looked up afresh on each call because song.sections is replaced below, which
        // would leave a stored reference stale.
        const auto seedOf = [this, index, fill]() -> std::optional<std::int64_t>& {
            auto& section = song.sections[static_cast<std::size_t>(index)];
            return fill ? section.fillSeed : section.variationSeed;
        };

        // The attempts below change the song; a failure must find it as it was.
        onFailure([this, before = song, history = versionHistory] {
            song = before;
            versionHistory = history;
        });

        const RenderedSong before = *rendered;
        const auto otherHashes = otherSectionHashes(before, index);
        const std::string sectionName = song.sections[static_cast<std::size_t>(index)].name;
        // The history is kept per section name and seed kind; the current version is added if it
        // is not already there.
        auto& history = versionHistory[{sectionName, seedKind}];
        const auto current = versionFingerprint(before, index, seedKind);
        if (std::find(history.begin(), history.end(), current) == history.end())
            history.push_back(current);
        // Never empty, since the current fingerprint was just ensured in history.
        const std::vector<VersionFingerprint> compared(
            history.end() - static_cast<std::ptrdiff_t>(std::min(history.size(), comparedVersions)), history.end());

        const juce::String stepName = trArgs(fill ? "Another fill · {name}" : "Another variation · {name}",
                                             {{"name", utf8(sectionName)}});
        const Song songBefore = song;
        const double deadline = highResMilliseconds() + versionSearchMilliseconds;
        // For a fill, the fill edits are cleared so candidates render without them; this is
        // repeated after the sections are restored.
        if (fill)
            song.sections[static_cast<std::size_t>(index)].fillEdits.clear();

        std::optional<std::int64_t> best;
        double bestDistance = -1.0;
        for (int attempt = 0; attempt < maxVersionAttempts; ++attempt)
        {
            // The deadline applies only once a usable candidate exists, so the search cannot end
            // empty just from running out of time.
            if (best && highResMilliseconds() > deadline)
                break;
            const std::int64_t seed = randomSeed();
            seedOf() = seed;
            RenderedSong render;
            try
            {
                render = renderProject(makeProject(), currentStyle());
            }
            catch (const std::exception&)
            {
                break;
            }
            // A candidate that changes the section count or any other section's notes is skipped.
            if (render.sections.size() != before.sections.size() || otherSectionHashes(render, index) != otherHashes)
                continue;
            const auto print = versionFingerprint(render, index, seedKind);
            // 2.0 is above any distance, so d becomes the distance to the nearest compared
            // version.
            double d = 2.0;
            for (const auto& seen : compared)
                d = std::min(d, distance(print, seen));
            // The kept seed is the one whose nearest compared version is farthest away.
            if (!best || d > bestDistance)
            {
                best = seed;
                bestDistance = d;
            }
            if (d >= farEnough)
                break;
        }

        // The sections go back to their state before the search; a render failure ends the loop
        // and may leave no candidate.
        song.sections = songBefore.sections;
        if (!best)
        {
            postMessage(tr("No other version possible for this section"));
            publishSong();
            return;
        }
        // The step holds the song as it was before the search.
        pushUndo(stepName, false);
        if (fill)
            song.sections[static_cast<std::size_t>(index)].fillEdits.clear();
        // The seed is set on the restored sections, after the undo step, so undo returns to the
        // previous seed.
        seedOf() = *best;
        publishSong();
        // The chosen version's fingerprint is taken from rendered and recorded, so the next call
        // moves away from it too.
        versionHistory[{sectionName, seedKind}].push_back(versionFingerprint(*rendered, index, seedKind));
    });
}

void Session::freezeSection()
{
    runCommand([&] {
        const Section* section = selectedSongSection();
        // Refused for no valid selection, an already frozen section, or a render that does not
        // cover it.
        if (section == nullptr || section->frozen || !rendered
            || *selectedSection >= static_cast<int>(rendered->sections.size()))
            return;
        const int index = *selectedSection;
        const int start = rendered->sections[static_cast<std::size_t>(index)].startTick;
        // What the current draw plays: chance notes it left out are not kept.
        std::vector<FrozenEvent> notes;
        for (const auto& event : rendered->events)
            if (event.section == index)
                notes.push_back(FrozenEvent{std::max(event.tick - start, 0), event.lane, event.velocity});
        // Sorted by FrozenEvent's own ordering.
        std::sort(notes.begin(), notes.end());

        const juce::String name = utf8(section->name);
        pushUndo(trArgs("Freeze {name}", {{"name", name}}), false);
        selectedSongSection()->frozen = std::move(notes);
        publishSong();
        postMessage(trArgs("Section {name} frozen: its notes no longer change", {{"name", name}}));
    });
}

void Session::unfreezeSection()
{
    runCommand([&] {
        const Section* section = selectedSongSection();
        if (section == nullptr || !section->frozen)
            return;
        const juce::String name = utf8(section->name);
        pushUndo(trArgs("Unfreeze {name}", {{"name", name}}), false);
        selectedSongSection()->frozen.reset();
        publishSong();
        postMessage(trArgs("Section {name} unfrozen: generated again", {{"name", name}}));
    });
}

void Session::toggleFreeze()
{
    // This decision runs outside runCommand; each branch runs its own command.
    const Section* section = selectedSongSection();
    if (section != nullptr && section->frozen)
        unfreezeSection();
    else
        freezeSection();
}

void Session::setRoleColour(int index, std::optional<std::int32_t> colour)
{
    runCommand([&] {
        if (!validSectionIndex(index))
            return;
        const std::string role = song.sections[static_cast<std::size_t>(index)].baseName();
        // Every section of the role gets the colour, frozen ones included; an empty colour clears
        // it.
        pushUndo(trArgs("Colour of the \xe2\x80\x9c{role}\xe2\x80\x9d sections", {{"role", utf8(role)}}), false);
        for (auto& section : song.sections)
            if (section.baseName() == role)
                section.color = colour;
        publishSong();
    });
}

void Session::clearEdits(const std::string& scope)
{
    runCommand([&] {
        const Section* section = selectedSongSection();
        if (section == nullptr)
            return;
        // Scope "groove", "fill" or "all"; any other text clears nothing. A step is taken only
        // when something would be cleared.
        const bool groove = (scope == "groove" || scope == "all") && !section->edits.empty();
        const bool fills = (scope == "fill" || scope == "all") && !section->fillEdits.empty();
        if (!groove && !fills)
            return;
        pushUndo(trArgs("Clear my edits · {name}", {{"name", utf8(section->name)}}), false);
        Section& target = *selectedSongSection();
        if (groove)
            target.edits.clear();
        if (fills)
            target.fillEdits.clear();
        publishSong();
    });
}

} // namespace rv
