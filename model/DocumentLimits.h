#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rv {

class Pattern;
struct Project;
struct Section;
struct Song;

// How large a document may be in the numbers that multiply the work of reading
// and rendering it. A host restores the plug-in's state on its message thread
// while the whole host waits, so a damaged or hostile document must be refused
// before the work starts rather than freeze the host.
//
// Each bound is a promise to both sides: the readers take everything up to
// it, and every command that would go past it refuses before it changes
// anything, so that whatever the program makes it also reads back. Both sides
// check through the functions below, one home per bound.
namespace limits {

// The grid: the built-in styles play at 4 steps per quarter; 48 (a 192nd note)
// is twelve times finer and still divides the 480 ticks of a quarter.
inline constexpr std::int64_t maxStepsPerQuarter = 48;
// Beats per bar: meters beyond 64 beats are no meters a drummer counts.
inline constexpr std::int64_t maxBeatsPerBar = 64;
// Lanes of one pattern: the drum kit has 13.
inline constexpr std::size_t maxLanes = 64;
// Sections of a song: a long live set has a few hundred.
inline constexpr std::size_t maxSections = 1000;
// Further motifs of a project: the session keeps two besides motif A.
inline constexpr std::size_t maxFurtherMotifs = 16;
// Bytes of a lane key (the kit's longest has 10) and of any other name a
// document carries: section names, titles, style and note-map names. Names are
// copied into every bar and event and hashed into every random draw. The
// editor's text fields take up to 1,000 characters, 4,000 bytes at most in
// UTF-8, so whatever a user types there is read back.
inline constexpr std::size_t maxLaneNameBytes = 64;
inline constexpr std::size_t maxNameBytes = 4096;
// What one render may produce: steps of all bars together (twice a song of
// 2,000 bars of 4/4 at 16 steps per quarter), and notes (played and
// alternative ones together, frozen ones included).
inline constexpr std::int64_t maxRenderSteps = 262144;
inline constexpr std::size_t maxRenderEvents = 500000;
// Frozen notes a song stores, all sections together: no more than one render
// plays. A freeze keeps what the render played, so it never needs more; notes
// a section keeps past its end after it was shortened count as well, as they
// are saved, read and copied into every take.
inline constexpr std::size_t maxFrozenNotes = maxRenderEvents;
// Hand edits a song stores, groove and fill edits of all sections together.
// The grid writes at most one edit per cell of the bar it shows, so this is
// every cell of 26 bars of the 13-lane kit at the finest grid in 4/4
// (2,496 cells a bar), or of 315 such bars at 4 steps per quarter: far more
// than hands retouch. Each edit is applied in one pass over the bar, and
// 65,536 of them are about 4.5 MB of a compact project document.
inline constexpr std::size_t maxEdits = 65536;
// The host's state has no byte bound of its own. It holds the project and up
// to 50 takes, each a whole project with its frozen notes, so the largest a
// session makes is 51 songs at the bounds above: several hundred megabytes.
// Any smaller cap would refuse the user's own work, and a larger one would
// bound nothing the host's own 2 GB does not; the bounds above keep every
// step after the parse in proportion to what is read.

} // namespace limits

// What a bound is about: the session words each kind for the user.
enum class LimitKind
{
    sections,
    sectionBars,
    frozenNotes,
    edits,
    name,
    laneName,
    lanes,
    furtherMotifs,
    stepsPerQuarter,
    beatsPerBar,
    renderSteps,
    renderNotes,
};

// A document or a song past one of the bounds. what() names the owner and the
// member, "<owner>: <member> <value> is above the largest, <largest>", for the
// log and whoever looks closer; the kind, the value and the largest are kept
// for the message in the user's words.
class LimitError : public std::invalid_argument
{
public:
    LimitError(LimitKind kind, const std::string& what, std::int64_t value, std::int64_t largest,
               std::string subject = {});

    LimitKind kind;
    std::int64_t value;
    std::int64_t largest;
    // What the value belongs to, where the user needs it: the section's name
    // (sectionBars) or the meter as "N/D" (beatsPerBar); else empty.
    std::string subject;
};

namespace limits {

// "<owner>: <member> <value> is above the largest, <largest>".
std::string aboveLargest(std::string_view owner, std::string_view member, std::int64_t value, std::int64_t largest);

// Throws LimitError of that kind, with the aboveLargest text, when value is above largest.
void requireAtMost(LimitKind kind, std::string_view owner, std::string_view member, std::int64_t value,
                   std::int64_t largest);

// The time signature and grid a document or a render asks for, against the
// bounds above: "<owner>: steps_per_quarter 480 is above the largest, 48", or
// "<owner>: time_signature 1000/4 is above the largest, 64/4".
void requireMeterWithinLimits(std::string_view owner, std::int64_t numerator, std::int64_t denominator,
                              std::int64_t stepsPerQuarter);

// A name's length against maxNameBytes (maxLaneNameBytes for a lane key).
// Nothing is allocated unless the bound is passed: lane names are checked for
// every note read.
void requireNameWithinLimits(std::string_view owner, std::string_view member, const std::string& name);
void requireLaneNameWithinLimits(std::string_view owner, const std::string& name);

// The counts the readers check before they read what is counted.
void requireSections(std::size_t count);
void requireSectionBars(const std::string& name, std::int64_t bars);
void requireLanes(std::string_view owner, std::size_t count);
void requireFurtherMotifs(std::size_t count);
void requireFrozenNotes(std::size_t count);
void requireEdits(std::size_t count);

// Values against every bound above that a document reader holds them to, in
// the order the readers check: what a command is about to make, refused with
// the reader's own error before it is made. A pattern's owner names it in the
// text ("pattern").
void checkPattern(const Pattern& pattern);
void checkSection(const Section& section);
void checkSong(const Song& song);
void checkProject(const Project& project);

} // namespace limits

} // namespace rv
