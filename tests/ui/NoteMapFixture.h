#pragma once

// The note-map window over a real player and the built-in note maps: a fresh
// user folder, a clock the test moves by hand, and the player's blocks read
// back as the MIDI they write.

#include "model/BuiltinDocuments.h"
#include "model/Library.h"
#include "model/NoteMap.h"
#include "player/Engine.h"
#include "player/EngineFixtures.h"
#include "support/UiTestSupport.h"
#include "ui/views/NoteMapPanel.h"

#include <memory>
#include <string>
#include <vector>

namespace rv::test {

class NoteMapTest : public ThemedTest
{
protected:
    Library library;
    Engine engine;
    juce::File userFolder;
    juce::uint32 now = 1000; // the panel's millisecond clock
    std::unique_ptr<ui::NoteMapPanel> panel;
    std::vector<std::string> closed; // every onClose, in order

    NoteMapTest()
    {
        addBuiltinDocuments(library);
        engine.prepare(48000.0);
        const juce::File root(juce::SystemStats::getEnvironmentVariable("TEMBRIO_TEST_ROOT", {}));
        userFolder = root.getNonexistentChildFile("user", {});
        userFolder.createDirectory();
    }

    ~NoteMapTest() override
    {
        panel.reset();
        userFolder.deleteRecursively();
    }

    DrumMapping map(const std::string& name) const { return loadNoteMap(library, name); }

    // Opens the window on the map, in a component of the main view's size.
    ui::NoteMapPanel& open(const DrumMapping& mapping, int width = 1500, int height = 900)
    {
        panel = std::make_unique<ui::NoteMapPanel>(mapping, engine, userFolder);
        panel->clock.milliseconds = [this] { return now; };
        panel->clock.now = [] { return juce::Time(2026, 2, 5, 23, 30, 0, 0, true); }; // 5 March 2026, local
        panel->onClose = [this](const std::string& id) { closed.push_back(id); };
        panel->setSize(width, height);
        return *panel;
    }

    ui::NoteMapPanel::Row& row(const std::string& lane) const
    {
        for (const auto& each : panel->rowList())
            if (each->lane == lane)
                return *each;
        throw std::logic_error("no row " + lane);
    }

    int noteOf(const std::string& lane) const { return static_cast<int>(row(lane).note.getValue()); }

    std::vector<int> notes() const
    {
        std::vector<int> result;
        for (const auto& each : panel->rowList())
            result.push_back(static_cast<int>(each->note.getValue()));
        return result;
    }

    // The answer button of a lane key, "Nothing" or "Skip".
    juce::TextButton& answer(const std::string& key) const
    {
        const auto& answers = panel->answerList();
        if (key == "Nothing")
            return *answers[answers.size() - 2];
        if (key == "Skip")
            return *answers.back();
        for (std::size_t i = 0; i < panel->rowList().size(); ++i)
            if (panel->rowList()[i]->lane == key)
                return *answers[i];
        throw std::logic_error("no answer " + key);
    }

    // A click as the mouse makes it: nothing happens on a disabled button.
    static void press(juce::Button& button) { click(button, button.getLocalBounds().getCentre().toFloat()); }

    // One block of the player with the given incoming MIDI; what it wrote.
    std::vector<Message> block(juce::MidiBuffer midi = {})
    {
        engine.process(midi, 256, std::nullopt);
        return messagesOf(midi);
    }

    // Pads hit on a controller, all within one block.
    void hitPads(const std::vector<int>& pads)
    {
        juce::MidiBuffer midi;
        int sample = 0;
        for (const int pad : pads)
            midi.addEvent(juce::MidiMessage::noteOn(1, pad, static_cast<juce::uint8>(100)), sample += 10);
        block(std::move(midi));
    }

    // The audition notes the next block sends, as (channel, note).
    std::vector<std::pair<int, int>> previews()
    {
        std::vector<std::pair<int, int>> sent;
        for (const auto& message : block())
            if ((message.status & 0xF0) == 0x90)
                sent.emplace_back((message.status & 0x0F) + 1, message.data1);
        return sent;
    }
};

} // namespace rv::test
