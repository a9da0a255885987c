#pragma once

#include "model/Json.h"
#include "model/Song.h"
#include "model/SongDocument.h"

#include <optional>
#include <string>
#include <vector>

namespace rv {

// The newest project document version this program reads and the one it writes.
inline constexpr std::int64_t projectVersion = 1;

// "project", "structure" or "motif" for the documents the user opens as files,
// or none. Never throws.
std::optional<std::string> documentKind(const Json& document);

// A project document; defaultTitle is the song's title when it has none.
// Throws std::invalid_argument "not a rhyvo project file" for another document,
// and passes on the errors of the song, section and pattern readers.
// Frozen notes are read through the pool when one is given (SongDocument.h).
Project readProject(const Json& document, const std::string& defaultTitle, FrozenNotesPool* pool = nullptr);
Json writeProject(const Project& project);

// A structure document: the song form, read whole and then reduced to its
// structure (seeds, edits, frozen notes, style and song controls dropped).
Song readStructure(const Json& document, const std::string& defaultTitle);
Json writeStructure(const Song& song);

// The lane seeds and locked lanes of a project or motif object.
struct LaneSeedsAndLocks
{
    LaneSeeds laneSeeds;
    std::vector<std::string> locked;
};

// "lane_seeds" and "locked" of the object, each when present.
LaneSeedsAndLocks readLaneSeeds(const Json& object);
// lane -> seed; a lane listed twice keeps its first place and its later seed.
Json writeLaneSeeds(const LaneSeeds& laneSeeds);
Json writeStringList(const std::vector<std::string>& list);

} // namespace rv
