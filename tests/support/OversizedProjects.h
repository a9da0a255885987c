#pragma once

#include "model/Json.h"

#include <functional>
#include <string>
#include <vector>

namespace rv::test {

// One change of a project document that makes it larger in one of the numbers
// that multiply the work of reading and rendering it, as a damaged or hostile
// host state or project file would carry it.
struct OversizedChange
{
    std::string name;                         // what the change does, for the test's and the benchmark's labels
    std::function<void(Json& project)> apply; // changes a project document in place
    bool accepted = false;                    // whether the project still opens
    std::string message;                      // on refusal, what the user is told
};

namespace oversized {

inline void setStepsPerQuarter(Json& project, long long steps)
{
    project.at("song").set("steps_per_quarter", Json(steps));
}

inline void setSongMeter(Json& project, int numerator)
{
    project.at("song").set("time_signature", Json(Json::Array{Json(numerator), Json(4)}));
}

// The song's sections repeated, each copy named apart, up to count sections.
inline void repeatSections(Json& project, std::size_t count)
{
    Json& sections = project.at("song").at("sections");
    const Json::Array pattern = sections.asArray();
    Json::Array repeated;
    repeated.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        Json section = pattern[i % pattern.size()];
        section.set("name", Json("part " + std::to_string(i + 1)));
        repeated.push_back(std::move(section));
    }
    sections = Json(std::move(repeated));
}

// Motif A with further lanes, each with one hit on the first step.
inline void addLanes(Json& project, std::size_t count)
{
    Json& lanes = project.at("pattern").at("lanes");
    const std::size_t steps = lanes.asObject().front().second.at("vel").size();
    Json::Array vel(steps, Json(0));
    vel.front() = Json(100);
    for (std::size_t i = 0; i < count; ++i)
    {
        Json lane = Json::object();
        lane.set("vel", Json(Json::Array(vel)));
        lanes.asObject().emplace_back("extra_" + std::to_string(i), std::move(lane));
    }
}

// Further motifs, each a copy of motif B; with small, an empty bar in motif
// B's meter (so that 100,000 of them still fit into a state a host may hand over).
inline void repeatMotifs(Json& project, std::size_t count, bool small)
{
    Json& motifs = project.at("motifs");
    Json motif = motifs.at(std::size_t{0});
    if (small)
    {
        motif.at("pattern").set("lanes", Json::object());
        motif.erase("lane_seeds");
        motif.erase("locked");
    }
    motifs = Json(Json::Array(count, motif));
}

inline void renameFirstLane(Json& project, std::size_t bytes)
{
    auto& lanes = project.at("pattern").at("lanes").asObject();
    lanes.front().first = std::string(bytes, 'k');
}

} // namespace oversized

// The sizes a restore was seen to freeze a host with, and what the program
// now does with each.
inline std::vector<OversizedChange> oversizedChanges()
{
    using namespace oversized;
    std::vector<OversizedChange> changes;
    for (const auto& [steps, text] :
         {std::pair{480LL, "480"}, std::pair{48000LL, "48,000"}, std::pair{100000LL, "100,000"},
          std::pair{1000000LL, "1,000,000"}, std::pair{100000000LL, "100,000,000"}})
        changes.push_back({"steps_per_quarter " + std::to_string(steps),
                           [steps](Json& project) { setStepsPerQuarter(project, steps); }, false,
                           std::string("The grid has ") + text + " steps per quarter note; Tembrio allows at most 48"});
    // Motif A's six lanes and the 100,000 added.
    changes.push_back({"pattern with 100000 lanes", [](Json& project) { addLanes(project, 100000); }, false,
                       "A motif has 100,006 drum lanes; Tembrio allows at most 64"});
    for (const auto& [numerator, text] : {std::pair{1000, "1,000"}, std::pair{4000, "4,000"}})
        changes.push_back({"time signature " + std::to_string(numerator) + "/4",
                           [numerator](Json& project) { setSongMeter(project, numerator); }, false,
                           "A bar of " + std::to_string(numerator) + "/4 has " + text
                               + " beats; Tembrio allows at most 64"});
    changes.push_back({"1000 sections", [](Json& project) { repeatSections(project, 1000); }, true, ""});
    for (const auto& [count, text] : {std::pair{std::size_t{3000}, "3,000"}, std::pair{std::size_t{10000}, "10,000"},
                                      std::pair{std::size_t{100000}, "100,000"}})
        changes.push_back({std::to_string(count) + " sections",
                           [count](Json& project) { repeatSections(project, count); }, false,
                           std::string("This song has ") + text + " sections; Tembrio allows at most 1,000"});
    changes.push_back({"100000 motifs", [](Json& project) { repeatMotifs(project, 100000, true); }, false,
                       "This song has 100,000 motifs besides motif A; Tembrio allows at most 16"});
    changes.push_back({"lane key of 10 MB", [](Json& project) { renameFirstLane(project, 10 * 1024 * 1024); }, false,
                       "A drum lane's name is 10,485,760 bytes long; Tembrio allows lane names of at most 64 bytes"});
    return changes;
}

} // namespace rv::test
