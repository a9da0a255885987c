#pragma once

#include "session/Session.h"

namespace rv {

// What a command that replaces the whole song (an open, a host's restore)
// puts back when it fails: the song and view, the note map, both histories
// and a Complexity gesture under way. Commands that replace more keep the
// rest themselves.
struct WholeSession
{
    Snapshot song;
    std::string noteMapName;
    DrumMapping noteMap;
    std::vector<Snapshot> undoSteps;
    std::vector<Snapshot> redoSteps;
    std::optional<Snapshot> pendingComplexityStep;
    bool controlsTouched = false;

    static WholeSession of(const Session& session)
    {
        return {session.makeSnapshot({}), session.noteMapName,           session.noteMap,        session.undoSteps,
                session.redoSteps,        session.pendingComplexityStep, session.controlsTouched};
    }

    void putBack(Session& session) const
    {
        session.building = false;
        session.restoreSnapshot(song);
        session.noteMapName = noteMapName;
        session.noteMap = noteMap;
        session.undoSteps = undoSteps;
        session.redoSteps = redoSteps;
        session.pendingComplexityStep = pendingComplexityStep;
        session.controlsTouched = controlsTouched;
    }
};

} // namespace rv
