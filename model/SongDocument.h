#pragma once

#include "model/Json.h"
#include "model/Song.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rv {

// JSON forms of step edits, sections and songs. Readers are strict about the
// section limits and lenient about everything that has a default; they throw
// JsonError for shape errors and std::invalid_argument for limit errors.
// Writers leave out what is unset, zero or empty.

StepEdit readEdit(const Json& value);
Json writeEdit(const StepEdit& edit);

// The frozen note lists read so far, so that a document holding the same
// notes many times over (a host state: the song and each of its takes, up to
// half a million notes each) reads them into one list that all share, rather
// than into a list of their own each time.
class FrozenNotesPool
{
public:
    // The list of the "events" array: one read before when it holds the same
    // notes in the same forms, else the array read now (and kept).
    FrozenNotes read(const Json::Array& events);

private:
    std::unordered_map<std::uint64_t, std::vector<FrozenNotes>> known; // by a hash of their notes
};

// The notes of a frozen section are read through the pool when one is given.
Section readSection(const Json& value, FrozenNotesPool* pool = nullptr);
Json writeSection(const Section& section);

// defaultTitle is the title of a document without "title".
Song readSong(const Json& document, const std::string& defaultTitle, FrozenNotesPool* pool = nullptr);
Json writeSong(const Song& song);
// The song with `style` in place of its own (none when empty), without
// copying it: a project's song carries the project's style.
Json writeSong(const Song& song, const std::string& style);

// [numerator, denominator, ...]: members after the second are ignored.
MeterPair readMeterPair(const Json& value);
Json writeMeterPair(std::int32_t numerator, std::int32_t denominator);

// A string's text, an integer's decimal digits, a double's shortest form, and
// the compact JSON text of anything else (so a missing name reads as "null").
std::string jsonToText(const Json& value);

// A section's "fill_every" or "crash_every": 0 (off) or 2..16; name is the
// section's name text for the message.
std::int32_t readEvery(const Json& section, const std::string& key, const std::string& name);

} // namespace rv
