#pragma once

#include "model/Controls.h"
#include "model/Pattern.h"
#include "model/TimeSignature.h"

#include <compare>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

// The fills that can end a section, and the crash modes of a section. The
// renderer, the fills and the interface read the same lists.
inline const std::vector<std::string> fillTypes{"none", "small", "medium", "large", "build", "stop", "drop"};
inline const std::vector<std::string> crashModes{"auto", "on", "off"};

// The longest section, in bars, that a document or a MIDI import may bring in:
// a damaged file must not make a host render for ever.
inline constexpr std::int32_t maxSectionBars = 10000;

// One user change of one cell of a groove or fill bar. Not validated when it is
// built or read: the hit is checked when the edit is applied.
struct StepEdit
{
    std::string lane;
    std::int32_t step = 0;
    std::int32_t vel = 0; // 0 or less clears the cell
    double offset = 0.0;  // fraction of a step
    std::int32_t repeat = 1;
    double chance = 1.0;
    std::int32_t every = 1;
    std::int32_t on = 1;
    std::vector<std::int32_t> levels{}; // empty: default stroke velocities

    bool operator==(const StepEdit&) const = default;
};

// An edit of one bar of a section's end fill; bar 0 is the first fill bar.
struct FillEdit
{
    std::int32_t bar = 0;
    StepEdit edit;

    bool operator==(const FillEdit&) const = default;
};

// One note of a frozen section. Ordered by tick, then lane (bytewise), then velocity.
struct FrozenEvent
{
    std::int32_t tick = 0; // from the start of the section
    std::string lane;
    std::int32_t velocity = 0;

    auto operator<=>(const FrozenEvent&) const = default;
};

// The notes of a frozen section, or none: an optional list that copies share.
// A song, its undo steps and its takes hold the same notes many times over,
// up to half a million each; a copy takes one pointer, not the list. The list
// never changes in place: a section gets other notes by being given a new
// list, which leaves every copy with the old one.
class FrozenNotes
{
public:
    FrozenNotes() = default;
    FrozenNotes(std::nullopt_t) {}
    FrozenNotes(std::vector<FrozenEvent> notes)
        : list(std::make_shared<const std::vector<FrozenEvent>>(std::move(notes)))
    {
    }

    bool has_value() const { return list != nullptr; }
    explicit operator bool() const { return list != nullptr; }
    // Only when has_value().
    const std::vector<FrozenEvent>& operator*() const { return *list; }
    const std::vector<FrozenEvent>* operator->() const { return list.get(); }
    void reset() { list.reset(); }
    // Set to an empty list: frozen without notes.
    void emplace() { list = std::make_shared<const std::vector<FrozenEvent>>(); }

    // Whether both hold the very same list (no note compared).
    bool shares(const FrozenNotes& other) const { return list == other.list; }

    // Both unset, or both set with equal notes.
    bool operator==(const FrozenNotes& other) const
    {
        if (list == other.list)
            return true;
        return list != nullptr && other.list != nullptr && *list == *other.list;
    }
    bool operator==(const std::vector<FrozenEvent>& notes) const { return list != nullptr && *list == notes; }

private:
    std::shared_ptr<const std::vector<FrozenEvent>> list;
};

// A section's own time signature as stored; validated only when a
// TimeSignature is built from it (Song::sectionMeter).
struct MeterPair
{
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;

    bool operator==(const MeterPair&) const = default;
};

// Per-lane seeds of a motif, in the order given.
using LaneSeeds = std::vector<std::pair<std::string, std::int64_t>>;

// One section of the song structure. Carries no validation of its own: the
// section reader and the session's commands keep it within its limits.
struct Section
{
    std::string name;
    std::int32_t bars = 4;                     // 1..maxSectionBars
    double energy = 0.5;                       // 0..1
    std::string fill = "none";                 // one of fillTypes
    std::optional<MeterPair> meter;            // unset: the song's
    std::optional<double> bpm;                 // unset: the song's
    Controls params;                           // override the song's controls here
    std::optional<std::int64_t> variationSeed; // unset: the song's seed
    std::optional<std::int64_t> fillSeed;      // unset: the song's seed
    FrozenNotes frozen;                        // set, even empty: the section is frozen
    std::vector<StepEdit> edits;
    std::string crash = "auto"; // one of crashModes
    std::vector<FillEdit> fillEdits;
    std::optional<std::int64_t> chanceSeed; // unset: the song's chance seed, else its seed
    std::int32_t fillEvery = 0;             // 0 = off, else 2..16 bars
    std::int32_t crashEvery = 0;            // 0 = off, else 2..16 bars
    std::int32_t motif = 0;                 // 0 = A, 1 = B, 2 = C
    std::optional<std::int32_t> color;

    // The role the section plays: the name without its trailing numbering
    // ("verse 2" and "verse_1" are both "verse"). A name made only of
    // numbering characters is its own role.
    std::string baseName() const;

    bool operator==(const Section&) const = default;
};

// The title of a song that has none of its own: the program's name, which the
// MIDI files and the host's track then carry.
inline constexpr const char* defaultSongTitle = "Tembrio";

// The structure and global settings of a song.
struct Song
{
    std::vector<Section> sections; // in playing order
    double bpm = 120.0;
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
    std::optional<std::int32_t> stepsPerQuarter; // unset: the caller's default
    std::optional<std::string> style;
    std::int64_t seed = 0;
    Controls params;
    std::string title = defaultSongTitle;
    std::optional<std::int64_t> chanceSeed;

    // The validated time signature the section plays in; throws
    // std::invalid_argument for an invalid one.
    TimeSignature sectionMeter(const Section& section, int defaultStepsPerQuarter) const;

    bool operator==(const Song&) const = default;
};

// Motif B or C of a project.
struct ProjectMotif
{
    Pattern pattern;
    LaneSeeds laneSeeds;
    std::vector<std::string> locked;

    bool operator==(const ProjectMotif&) const = default;
};

// What a project file and the plug-in state hold.
struct Project
{
    Song song;
    std::string style;
    std::string mapping = "gm";
    Controls params;
    std::optional<Pattern> pattern;   // motif A; unset when there is none
    LaneSeeds laneSeeds;              // of motif A
    std::vector<std::string> locked;  // lanes of motif A that regeneration leaves alone
    std::vector<ProjectMotif> motifs; // B and C, in letter order

    bool operator==(const Project&) const = default;
};

// The pattern with the edits applied in order; an edit outside the bar is
// skipped, an edit whose hit breaks the hit limits throws std::invalid_argument.
Pattern applyEdits(Pattern pattern, const std::vector<StepEdit>& edits);

// The edits that turn base into target under applyEdits: lanes in byte order,
// steps ascending. Both patterns are expected to share one meter.
std::vector<StepEdit> diffEdits(const Pattern& base, const Pattern& target);

// A copy of the song without its seeds, style, song controls, hand edits and
// frozen notes: what a structure file keeps.
Song songStructure(const Song& song);

} // namespace rv
