/*
 * Reads and writes the project document: a tagged object holding a song, its style, mapping and
 * controls, an optional pattern, per-lane seeds and locked lanes, and further motifs that each
 * carry their own pattern, seeds and locks. readProject checks the format tag and the version
 * before it reads anything else, then hands the song, controls and patterns to their own readers;
 * writeProject writes the same keys back. documentKind sorts an opened object into a project,
 * structure or motif. The structure pair keeps only a song's form.
 */
#include "model/ProjectDocument.h"

#include "model/Controls.h"
#include "model/DocumentLimits.h"
#include "model/KeyedEntries.h"
#include "model/PatternDocument.h"
#include "model/SongDocument.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace rv {

namespace {

const std::string projectFormat = "rhyvo-project";

// The motif's "pattern" member is required. Lane seeds and locks are read from the motif object
// itself, beside the pattern.
ProjectMotif readMotif(const Json& value)
{
    ProjectMotif motif;
    motif.pattern = readPattern(value.at("pattern"));
    auto [laneSeeds, locked] = readLaneSeeds(value);
    motif.laneSeeds = std::move(laneSeeds);
    motif.locked = std::move(locked);
    return motif;
}

Json writeMotif(const ProjectMotif& motif)
{
    Json object = Json::object();
    object.set("pattern", writePattern(motif.pattern));
    object.set("lane_seeds", writeLaneSeeds(motif.laneSeeds));
    object.set("locked", writeStringList(motif.locked));
    return object;
}

} // namespace

std::optional<std::string> documentKind(const Json& document)
{
    // The format tag is checked first, so a project that also has "sections" or "lanes" is still a
    // project, and an object with both of those is a structure.
    if (document.kind() != Json::Kind::Object)
        return std::nullopt;
    if (const Json* format = document.find("format");
        format && format->kind() == Json::Kind::String && format->asString() == projectFormat)
        return "project";
    if (document.has("sections"))
        return "structure";
    if (document.has("lanes"))
        return "motif";
    return std::nullopt;
}

Project readProject(const Json& document, const std::string& defaultTitle, FrozenNotesPool* pool)
{
    // A missing format reads as an empty string, so a document without the tag fails with the same
    // message as one with another tag.
    const Json format = document.get("format", Json(""));
    if (format.kind() != Json::Kind::String || format.asString() != projectFormat)
        throw std::invalid_argument("not a rhyvo project file");
    // A missing version counts as 0. Only versions newer than projectVersion are refused; older
    // ones are read as they stand.
    const std::int64_t version = document.get("version", Json(0)).asInt();
    if (version > projectVersion)
        throw std::invalid_argument("project version " + std::to_string(version) + " is newer than this program ("
                                    + std::to_string(projectVersion) + ")");

    Project project;
    project.song = readSong(document.at("song"), defaultTitle, pool);

    // A non-empty top-level style string wins. Otherwise the song's own style is taken, and with
    // neither the project keeps the style it was built with.
    if (const Json* style = document.find("style");
        style && style->kind() == Json::Kind::String && !style->asString().empty())
        project.style = style->asString();
    else if (project.song.style)
        project.style = *project.song.style;
    project.mapping = document.get("mapping", Json("gm")).asString();
    limits::requireNameWithinLimits("project", "style", project.style);
    limits::requireNameWithinLimits("project", "mapping", project.mapping);
    if (const Json* params = document.find("params"))
        project.params = readControls(*params);
    // An empty object or a value that is not an object leaves the pattern unset. This is how the
    // empty value writeProject writes for a missing pattern reads back.
    if (const Json* pattern = document.find("pattern");
        pattern && pattern->kind() == Json::Kind::Object && pattern->size() > 0)
        project.pattern = readPattern(*pattern);

    auto [laneSeeds, locked] = readLaneSeeds(document);
    project.laneSeeds = std::move(laneSeeds);
    project.locked = std::move(locked);

    if (const Json* motifs = document.find("motifs"))
    {
        // The count is checked before reserving, so an oversized list fails before any memory is
        // set aside for it.
        limits::requireFurtherMotifs(motifs->asArray().size());
        project.motifs.reserve(motifs->asArray().size());
        for (const Json& motif : motifs->asArray())
            project.motifs.push_back(readMotif(motif));
    }
    return project;
}

Json writeProject(const Project& project)
{
    Json object = Json::object();
    object.set("format", Json(projectFormat));
    object.set("version", Json(projectVersion));
    object.set("style", Json(project.style));
    object.set("mapping", Json(project.mapping));
    object.set("params", writeControls(project.params));
    object.set("pattern", project.pattern ? writePattern(*project.pattern) : Json());
    object.set("lane_seeds", writeLaneSeeds(project.laneSeeds));
    object.set("locked", writeStringList(project.locked));
    // The song carries the project's style, so an empty one leaves the key out.
    object.set("song", writeSong(project.song, project.style));
    if (!project.motifs.empty())
    {
        Json motifs = Json::array();
        for (const ProjectMotif& motif : project.motifs)
            motifs.push(writeMotif(motif));
        object.set("motifs", std::move(motifs));
    }
    return object;
}

Song readStructure(const Json& document, const std::string& defaultTitle)
{
    return songStructure(readSong(document, defaultTitle));
}

Json writeStructure(const Song& song)
{
    Json object = writeSong(songStructure(song));
    object.erase("seed");
    return object;
}

LaneSeedsAndLocks readLaneSeeds(const Json& object)
{
    LaneSeedsAndLocks read;
    if (const Json* seeds = object.find("lane_seeds"))
    {
        const Json::Object& members = seeds->asObject();
        // The lane limit is checked for seeds and for locked lanes separately, and each lane name
        // is checked before its seed is stored.
        limits::requireLanes("lane_seeds", members.size());
        read.laneSeeds.reserve(members.size());
        for (const auto& [lane, seed] : members)
        {
            limits::requireLaneNameWithinLimits("lane_seeds", lane);
            read.laneSeeds.emplace_back(lane, seed.asInt());
        }
    }
    if (const Json* locked = object.find("locked"))
    {
        limits::requireLanes("locked", locked->asArray().size());
        for (const Json& lane : locked->asArray())
        {
            // The element is read as a string first, so an element that is not a string fails on
            // its type before the name limit is checked.
            read.locked.push_back(lane.asString());
            limits::requireLaneNameWithinLimits("locked", read.locked.back());
        }
    }
    return read;
}

Json writeLaneSeeds(const LaneSeeds& laneSeeds)
{
    Json::Object members;
    setEach(members, laneSeeds, [](std::int64_t seed) { return Json(seed); });
    return Json(std::move(members));
}

Json writeStringList(const std::vector<std::string>& list)
{
    Json array = Json::array();
    for (const std::string& text : list)
        array.push(Json(text));
    return array;
}

} // namespace rv
