#pragma once

// A session over the built-in documents with clocks the test moves, seeded
// seeds and the status lines it receives; and what a test compares to prove
// that a command changed nothing.
#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/ProjectDocument.h"
#include "player/Engine.h"
#include "session/RandomSeeds.h"
#include "session/Session.h"
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace songEdit {

// Everything a failed command must leave as it was.
struct Footprint
{
    std::string project;
    std::vector<juce::String> undo;
    std::vector<juce::String> redo;
    std::vector<rv::MotifState> motifs;
    int currentMotif = 0;
    std::optional<int> selected;
    std::size_t versionLists = 0;

    bool operator==(const Footprint&) const = default;
};

inline Footprint footprintOf(const rv::Session& s)
{
    return {rv::writeProject(s.makeProject()).dump(),
            s.undoNames(),
            s.redoNames(),
            s.allMotifStates(),
            s.currentMotif,
            s.selectedSection,
            s.versionHistory.size()};
}

inline juce::File scratchFolder(const juce::String& name)
{
    return rv::test::freshFolder(name);
}

struct SongEdit : ::testing::Test
{
    rv::Library library;
    std::unique_ptr<rv::Engine> enginePtr;
    std::unique_ptr<rv::Session> session;
    std::vector<juce::String> messages;
    std::uint32_t now = 100000;
    double hiRes = 0.0;

    void SetUp() override
    {
        rv::addBuiltinDocuments(library);
        restart();
    }

    // A fresh session, as a table's next case needs one.
    void restart()
    {
        rv::seedRandomSeeds(20261214);
        session.reset();
        messages.clear();
        enginePtr = std::make_unique<rv::Engine>();
        enginePtr->prepare(48000.0);
        session = std::make_unique<rv::Session>(library, *enginePtr, scratchFolder("user"));
        session->onMessage = [this](const juce::String& text) { messages.push_back(text); };
        session->milliseconds = [this] { return now; };
        session->highResMilliseconds = [this] { return hiRes; };
    }

    // The engine as the host's rolling transport leaves it.
    void hostRolls()
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setIsPlaying(true);
        position.setBpm(120.0);
        position.setPpqPosition(0.0);
        juce::MidiBuffer midi;
        enginePtr->process(midi, 512, position);
    }

    void TearDown() override { rv::seedRandomSeeds(std::nullopt); }

    rv::Session& s() { return *session; }
    rv::Engine& engine() { return *enginePtr; }
    juce::String lastMessage() const { return messages.empty() ? juce::String() : messages.back(); }
    std::size_t sectionCount() const { return session->song.sections.size(); }
};

} // namespace songEdit
