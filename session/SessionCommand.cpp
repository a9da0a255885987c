#include "session/Session.h"

#include "session/LimitTexts.h"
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

void Session::readingDocument()
{
    if (activeCommand != nullptr)
        activeCommand->readsDocument = true;
}

bool Session::runCommand(const std::function<void()>& command, CommandFailure* failure)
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
    CommandFailure why;
    try
    {
        command();
        activeCommand = nullptr;
        return true;
    }
    catch (const LimitError& error)
    {
        why = {limitMessage(error, scope.readsDocument ? LimitContext::document : LimitContext::command), true};
    }
    catch (const std::exception& error)
    {
        why.text = juce::String::fromUTF8(error.what());
    }
    catch (...)
    {
        why.text = "unknown error";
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
                // The player keeps the previous clip, as after any render
                // error; a render let go for the failed one leaves an empty one.
                if (!rendered)
                    rendered.emplace();
            }
        }
    }
    catch (...)
    {
        // Putting back plain values does not fail; a failing re-render is no reason to throw.
    }

    try
    {
        // A bound says in full what stopped the command; anything else is an error.
        postMessage(why.limit ? why.text : trArgs("Error: {error}", {{"error", why.text}}));
        notifyChange();
    }
    catch (...)
    {
        // The views' own failures stay with the views.
    }
    if (failure != nullptr)
        *failure = why;
    return false;
}

void requireFinite(double value, const char* what)
{
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string(what) + " must be a finite number");
}

void requireFinite(const Project& project)
{
    // Every number the project document writes as a double: one that is not
    // finite would make a document that no reader takes back. Frozen notes
    // hold integers only.
    const auto number = [](double value) { requireFinite(value, "every number"); };
    const auto controls = [&](const Controls& values) {
        for (const auto& [key, value] : values)
            number(value);
    };
    const auto edit = [&](const StepEdit& e) {
        number(e.offset);
        number(e.chance);
    };
    const auto pattern = [&](const Pattern& p) {
        for (const Lane& lane : p.lanes)
            for (const auto& step : lane.steps)
                if (step)
                {
                    number(step->offset);
                    number(step->chance);
                }
    };

    const Song& song = project.song;
    number(song.bpm);
    controls(song.params);
    for (const Section& section : song.sections)
    {
        number(section.energy);
        if (section.bpm)
            number(*section.bpm);
        controls(section.params);
        for (const StepEdit& e : section.edits)
            edit(e);
        for (const FillEdit& e : section.fillEdits)
            edit(e.edit);
    }
    controls(project.params);
    if (project.pattern)
        pattern(*project.pattern);
    for (const ProjectMotif& motif : project.motifs)
        pattern(motif.pattern);
}

} // namespace rv
