#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rv {

// How large a document may be in the numbers that multiply the work of reading
// and rendering it. A host restores the plug-in's state on its message thread
// while the whole host waits, so a damaged or hostile document must be refused
// before the work starts rather than freeze the host. Every bound lies far
// above what the editor makes or a user writes.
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
// Bytes of the plug-in state a host hands back: reading JSON costs about a
// second per 16 MB and ten times its size in memory, while a state of 50 takes
// of a 300-section song holds about 3 MB.
inline constexpr std::size_t maxStateBytes = 16 * 1024 * 1024;

// "<owner>: <member> <value> is above the largest, <largest>".
std::string aboveLargest(const std::string& owner, const std::string& member, std::int64_t value, std::int64_t largest);

// Throws std::invalid_argument with the aboveLargest text when value is above largest.
void requireAtMost(const std::string& owner, const std::string& member, std::int64_t value, std::int64_t largest);

// The time signature and grid a document or a render asks for, against the
// bounds above: "<owner>: steps_per_quarter 480 is above the largest, 48", or
// "<owner>: time_signature 1000/4 is above the largest, 64/4".
void requireMeterWithinLimits(const std::string& owner, std::int64_t numerator, std::int64_t denominator,
                              std::int64_t stepsPerQuarter);

// A name's length against maxNameBytes (maxLaneNameBytes for a lane key).
void requireNameWithinLimits(const std::string& owner, const std::string& member, const std::string& name);
void requireLaneNameWithinLimits(const std::string& owner, const std::string& name);

} // namespace limits

} // namespace rv
