#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rv {

class Json;
class Library;

// A note map: on which MIDI note each drum lane (and any other key of an
// instrument's layout) is sent, and on which channel. Its label is not kept:
// the list of maps reads it from the document (noteMapLabel).
struct DrumMapping
{
    std::string name;
    std::vector<std::pair<std::string, int>> notes; // key -> note 0..127, in the order keys were first set
    int channel = 10;                               // 1..16
    bool verified = true;                           // checked against its instrument
    std::string description;
    std::vector<std::pair<std::string, std::string>> pads; // key -> the instrument's pad label
    std::optional<std::string> reserved;                   // "black_keys" keeps the black keys free

    // The note of the first entry with that key. Throws std::out_of_range
    // "mapping '<name>' has no note for lane '<lane>'": an export of a song
    // using a lane the map lacks must fail as a whole.
    int noteForLane(const std::string& lane) const;
    std::optional<int> findNote(const std::string& lane) const;

    bool operator==(const DrumMapping&) const = default;
};

// The black keys (note mod 12 is 1, 3, 6, 8 or 10) switch patterns on some
// drum instruments. False for negative notes.
bool isBlackKey(int note);

// The parsed document of that name in the store's category "mappings".
// Throws std::runtime_error "unknown note map '<name>'" when there is none,
// JsonError when it is not valid JSON.
Json noteMapDocument(const Library& library, const std::string& name);

// The map of that name with all its base maps ("extends") read first.
// Passes every error on to the caller.
DrumMapping loadNoteMap(const Library& library, const std::string& name);

// Reads a note-map document named `name`; its base maps come from the store.
// Wrong JSON types fail with JsonError; an unknown base map with
// std::runtime_error; bad values (note, channel, reservation, a chain of
// "extends" that leads back to a map being read) with std::invalid_argument.
DrumMapping parseNoteMap(const Json& document, const std::string& name, const Library& library);

// Names of the store's note maps: "gm" first, then the rest in byte order.
// With onlyListed, maps whose "listed" is false are left out, and so is a
// document that cannot be read, so one broken user file does not empty the list.
std::vector<std::string> listNoteMaps(const Library& library, bool onlyListed);

// The document's "label" when it is a non-empty string, else (also on any
// error reading the document) the name itself. Never throws.
std::string noteMapLabel(const Library& library, const std::string& name);

} // namespace rv
