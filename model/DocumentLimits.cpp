/*
 * Enforces the document size bounds by throwing LimitError when a count, a length or a meter value
 * goes past its limit. The require functions each test one bound and build the message text. The
 * check functions walk a pattern, section, song or project in the readers' order and stop at the
 * first bound passed. No state is kept between calls.
 */
#include "model/DocumentLimits.h"

#include "model/Song.h"

#include <optional>
#include <utility>

namespace rv {

LimitError::LimitError(LimitKind kind, const std::string& what, std::int64_t value, std::int64_t largest,
                       std::string subject)
    : std::invalid_argument(what), kind(kind), value(value), largest(largest), subject(std::move(subject))
{
}

namespace limits {

namespace {

std::int64_t count(std::size_t n)
{
    // Converts a size so it can be compared against the signed bounds and stored in LimitError's
    // value.
    return static_cast<std::int64_t>(n);
}

} // namespace

std::string aboveLargest(std::string_view owner, std::string_view member, std::int64_t value, std::int64_t largest)
{
    // Example: owner "pattern", member "lanes", value 70, largest 64 gives "pattern: lanes 70 is
    // above the largest, 64".
    return std::string(owner) + ": " + std::string(member) + " " + std::to_string(value) + " is above the largest, "
           + std::to_string(largest);
}

void requireAtMost(LimitKind kind, std::string_view owner, std::string_view member, std::int64_t value,
                   std::int64_t largest)
{
    // The test is strictly above, so a value equal to largest passes.
    if (value > largest)
        throw LimitError(kind, aboveLargest(owner, member, value, largest), value, largest);
}

void requireMeterWithinLimits(std::string_view owner, std::int64_t numerator, std::int64_t denominator,
                              std::int64_t stepsPerQuarter)
{
    // The grid is tested before the numerator, so a document past both reports steps_per_quarter.
    // The denominator is never bounded here.
    requireAtMost(LimitKind::stepsPerQuarter, owner, "steps_per_quarter", stepsPerQuarter, maxStepsPerQuarter);
    if (numerator > maxBeatsPerBar)
    {
        // The document's own denominator appears on both sides of the message: 1000/4 reads "above
        // the largest, 64/4", and the subject is "1000/4".
        const std::string beat = "/" + std::to_string(denominator);
        throw LimitError(LimitKind::beatsPerBar,
                         std::string(owner) + ": time_signature " + std::to_string(numerator) + beat
                             + " is above the largest, " + std::to_string(maxBeatsPerBar) + beat,
                         numerator, maxBeatsPerBar, std::to_string(numerator) + beat);
    }
}

void requireNameWithinLimits(std::string_view owner, std::string_view member, const std::string& name)
{
    // The length is compared before the member text is built, so a name within the bound allocates
    // nothing. Past it, requireAtMost always throws.
    if (name.size() > maxNameBytes)
        requireAtMost(LimitKind::name, owner, std::string(member) + " length", count(name.size()), count(maxNameBytes));
}

void requireLaneNameWithinLimits(std::string_view owner, const std::string& name)
{
    requireAtMost(LimitKind::laneName, owner, "lane name length", count(name.size()), count(maxLaneNameBytes));
}

void requireSections(std::size_t n)
{
    requireAtMost(LimitKind::sections, "song", "sections", count(n), count(maxSections));
}

void requireSectionBars(const std::string& name, std::int64_t bars)
{
    // This uses its own wording rather than aboveLargest's, and it keeps the section name as the
    // subject.
    if (bars > maxSectionBars)
        throw LimitError(LimitKind::sectionBars,
                         "section " + name + ": bars must be <= " + std::to_string(maxSectionBars), bars,
                         maxSectionBars, name);
}

void requireLanes(std::string_view owner, std::size_t n)
{
    requireAtMost(LimitKind::lanes, owner, "lanes", count(n), count(maxLanes));
}

void requireFurtherMotifs(std::size_t n)
{
    requireAtMost(LimitKind::furtherMotifs, "project", "motifs", count(n), count(maxFurtherMotifs));
}

void requireFrozenNotes(std::size_t n)
{
    requireAtMost(LimitKind::frozenNotes, "song", "frozen notes", count(n), count(maxFrozenNotes));
}

void requireEdits(std::size_t n)
{
    requireAtMost(LimitKind::edits, "song", "edits", count(n), count(maxEdits));
}

void checkPattern(const Pattern& pattern)
{
    requireMeterWithinLimits("pattern", pattern.meter.numerator, pattern.meter.denominator,
                             pattern.meter.stepsPerQuarter);
    requireLanes("pattern", pattern.lanes.size());
    for (const Lane& lane : pattern.lanes)
        requireLaneNameWithinLimits("pattern", lane.name);
}

void checkSection(const Section& section)
{
    requireNameWithinLimits("section", "name", section.name);
    requireSectionBars(section.name, section.bars);
    if (section.meter)
        requireMeterWithinLimits("section " + section.name, section.meter->numerator, section.meter->denominator, 0);
    if (section.frozen)
        for (const FrozenEvent& note : *section.frozen)
            requireLaneNameWithinLimits("frozen note", note.lane);
    for (const StepEdit& edit : section.edits)
        requireLaneNameWithinLimits("edit", edit.lane);
    for (const FillEdit& edit : section.fillEdits)
        requireLaneNameWithinLimits("edit", edit.edit.lane);
}

namespace {

// The song as the readers see it: a project writes its own style into its song.
void checkSongWithStyle(const Song& song, const std::optional<std::string>& style)
{
    requireSections(song.sections.size());
    std::size_t frozen = 0;
    std::size_t edits = 0;
    // Totals are summed over all sections first, so the song-wide frozen-note and edit counts are
    // refused before any single section is examined. Fill edits count toward the same edit total
    // as groove edits.
    for (const Section& section : song.sections)
    {
        frozen += section.frozen ? section.frozen->size() : 0;
        edits += section.edits.size() + section.fillEdits.size();
    }
    requireFrozenNotes(frozen);
    requireEdits(edits);
    for (const Section& section : song.sections)
        checkSection(section);
    // A song without its own grid counts as 0 steps per quarter and passes that bound.
    requireMeterWithinLimits("song", song.numerator, song.denominator, song.stepsPerQuarter.value_or(0));
    requireNameWithinLimits("song", "title", song.title);
    if (style)
        requireNameWithinLimits("song", "style", *style);
}

} // namespace

void checkSong(const Song& song)
{
    checkSongWithStyle(song, song.style);
}

void checkProject(const Project& project)
{
    // An empty project style is passed as no style. A style that is too long fails here first,
    // named as "song: style", before the project's own check below.
    checkSongWithStyle(project.song, project.style.empty() ? std::nullopt : std::optional<std::string>(project.style));
    requireNameWithinLimits("project", "style", project.style);
    requireNameWithinLimits("project", "mapping", project.mapping);
    if (project.pattern)
        checkPattern(*project.pattern);
    // For both lists the count is checked before any name, so an oversized list is refused without
    // scanning its names.
    const auto checkLanes = [](const LaneSeeds& seeds, const std::vector<std::string>& locked) {
        requireLanes("lane_seeds", seeds.size());
        for (const auto& [lane, seed] : seeds)
            requireLaneNameWithinLimits("lane_seeds", lane);
        requireLanes("locked", locked.size());
        for (const std::string& lane : locked)
            requireLaneNameWithinLimits("locked", lane);
    };
    checkLanes(project.laneSeeds, project.locked);
    // The number of motifs is checked before any motif is walked. Each motif's pattern is then
    // checked under the owner "pattern", the same owner the project pattern uses.
    requireFurtherMotifs(project.motifs.size());
    for (const ProjectMotif& motif : project.motifs)
    {
        checkPattern(motif.pattern);
        checkLanes(motif.laneSeeds, motif.locked);
    }
}

} // namespace limits

} // namespace rv
