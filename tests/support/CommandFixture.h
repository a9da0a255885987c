#pragma once

// A real session over the built-in documents (and any user documents laid
// over them), with its messages collected and its clock in the test's hands.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/PatternDocument.h"
#include "model/ProjectDocument.h"
#include "player/Engine.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "support/SessionFixtures.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace rv::test {

inline Library libraryWith(const std::vector<std::tuple<std::string, std::string, std::string>>& user = {})
{
    return makeLibrary({}, user);
}

// A built-in style's document with one text replaced (the first match).
inline std::string editedStyle(const std::string& name, const std::string& from, const std::string& to)
{
    const Library builtins = libraryWith();
    std::string text = *builtins.find("styles", name);
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Random seeds drawn from a fixed start while it lives: a base, so that the
// seeds are fixed before the session is made.
struct FixedSeeds
{
    FixedSeeds() { seedRandomSeeds(1234); }
    ~FixedSeeds() { seedRandomSeeds(std::nullopt); }
};

struct CommandFixture : private FixedSeeds, Fixture
{
    std::uint32_t now = 100000;

    // An empty user folder: no motif library, no favourites.
    explicit CommandFixture(Library lib = libraryWith()) : Fixture(std::move(lib), juce::File())
    {
        session->milliseconds = [this] { return now; };
    }

    Session& s() { return *session; }

    // Everything a command may change, as text: the project, every slot with
    // its generated motif, the view state and both histories.
    std::string everything()
    {
        Session& x = *session;
        std::string text = writeProject(x.makeProject()).dump();
        for (const auto& state : x.allMotifStates())
        {
            for (const auto* pattern : {&state.motif, &state.generatedMotif})
                text += "|" + (*pattern ? writePattern(**pattern).dump(-1) : std::string("none"));
            text += "|seeds";
            for (const auto& [lane, seed] : state.laneSeeds)
                text += " " + lane + "=" + std::to_string(seed);
            text += "|locked";
            for (const auto& lane : state.lockedLanes)
                text += " " + lane;
        }
        text += "|current " + std::to_string(x.currentMotif) + " notemap " + x.noteMapName;
        text += "|selected " + (x.selectedSection ? std::to_string(*x.selectedSection) : "none");
        text += "|grid " + std::to_string(x.gridOnMotif) + (x.fillBar ? std::to_string(*x.fillBar) : "-");
        for (const auto* steps : {&x.undoSteps, &x.redoSteps})
        {
            text += "|steps";
            for (const auto& step : *steps)
                text += " " + step.name.toStdString() + "@" + std::to_string(step.time);
        }
        return text;
    }
};

} // namespace rv::test
