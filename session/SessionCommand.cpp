#include "session/Session.h"

#include "model/ProjectDocument.h"
#include "session/SessionCommand.h"
#include "text/Translation.h"

#include <cmath>
#include <stdexcept>

namespace rv {

void Session::onFailure(std::function<void()> rollback)
{
    if (activeCommand != nullptr)
        activeCommand->rollbacks.push_back(std::move(rollback));
}

bool Session::runCommand(const std::function<void()>& command)
{
    if (activeCommand != nullptr)
    {
        command();
        return true;
    }

    CommandScope scope;
    scope.restoreView = [this, selected = selectedSection, onMotif = gridOnMotif, fill = fillBar, frozen = frozenBar,
                         playRange = range, custom = customRange, looping = loop, fixed = fixedDraw, at = cursor,
                         target = playTarget] {
        selectedSection = selected;
        gridOnMotif = onMotif;
        fillBar = fill;
        frozenBar = frozen;
        range = playRange;
        customRange = custom;
        loop = looping;
        fixedDraw = fixed;
        cursor = at;
        playTarget = target;
    };
    activeCommand = &scope;
    juce::String failure;
    try
    {
        command();
        activeCommand = nullptr;
        return true;
    }
    catch (const std::exception& error)
    {
        failure = juce::String::fromUTF8(error.what());
    }
    catch (...)
    {
        failure = "unknown error";
    }
    activeCommand = nullptr;

    try
    {
        for (auto rollback = scope.rollbacks.rbegin(); rollback != scope.rollbacks.rend(); ++rollback)
            (*rollback)();
        scope.restoreView();
        building = false;
        // The render and the player's clip may already hold the failed state.
        if (scope.published)
        {
            try
            {
                publishRendered(false);
            }
            catch (const std::exception&)
            {
                // The previous render and clip stay, as after any render error.
            }
        }
    }
    catch (...)
    {
        // Putting back plain values does not fail; a failing re-render is no reason to throw.
    }

    try
    {
        postMessage(trArgs("Error: {error}", {{"error", failure}}));
        notifyChange();
    }
    catch (...)
    {
        // The views' own failures stay with the views.
    }
    return false;
}

void requireFinite(double value, const char* what)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " must be a finite number");
}

namespace {

void requireFiniteJson(const Json& value)
{
    switch (value.kind())
    {
    case Json::Kind::Double:
        requireFinite(value.asDouble(), "every number");
        break;
    case Json::Kind::Array:
        for (const auto& element : value.asArray())
            requireFiniteJson(element);
        break;
    case Json::Kind::Object:
        for (const auto& [key, member] : value.asObject())
            requireFiniteJson(member);
        break;
    default:
        break;
    }
}

} // namespace

void requireFinite(const Project& project)
{
    // The project as it would be written: a number there that is not finite
    // would make a document that no reader takes back.
    requireFiniteJson(writeProject(project));
}

} // namespace rv
