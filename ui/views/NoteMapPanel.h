#pragma once

#include "ui/shell/TextBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rv {
class Engine;
struct DrumMapping;
} // namespace rv

namespace rv::ui {

// "C1 · 36": the note's name, its octave (middle C is C3) and its number.
juce::String noteLabel(int note);

// The note a user typed into a note field: the digits of the part after the
// last blank ("C1 · 40" reads 40, "C3" reads 3); no digits read 0, and any run
// of digits past 127 reads 127.
int noteFromText(const juce::String& text);

// The file-name part of a user note map's id: the trimmed name with A to Z
// lowered, every other run of characters but a-z and 0-9 as one "_", none at
// either end; "map" when nothing is left. Lowering only A to Z keeps the id
// the same whatever locale a host has set.
std::string noteMapSlug(const juce::String& name);

// The "Note map" window: laid over the whole main view, it makes a note map of
// the user's own from a copy of the map in use. Notes are typed, stepped,
// learned from a pad of a MIDI controller or found by ear; "Save as…" writes
// them as a user document and reports its id through onClose. It talks only to
// the player: the learn flag, the learned-note queue and audition notes.
class NoteMapPanel : public juce::Component, public juce::Timer
{
public:
    // Where the panel reads the time; tests replace both.
    struct Clock
    {
        std::function<juce::uint32()> milliseconds = [] { return juce::Time::getMillisecondCounter(); };
        std::function<juce::Time()> now = [] { return juce::Time::getCurrentTime(); };
    };

    struct Row
    {
        std::string lane;
        juce::Label name;
        juce::Slider note{juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft};
        juce::TextButton learn;
        juce::TextButton play;
    };

    // Called once when the window is done: with the saved map's id, or with an
    // empty string when it was closed without saving. The owner must not delete
    // the panel from inside the call.
    std::function<void(const std::string&)> onClose;

    NoteMapPanel(const DrumMapping& map, Engine& engine, juce::File userFolder);
    ~NoteMapPanel() override;

    // True when no row conflicts with the black-keys option; else the status
    // line names the rows sitting on a black key.
    bool updateBlackKeyWarning();

    // Arms learning for a lane, or disarms with an empty key.
    void setLearning(const std::string& lane);
    // Sends the note now, then again 300 and 600 ms later.
    void playNote(int note);
    // The next note finding by ear asks about after `after` (from 24 to 84).
    std::optional<int> nextEarNote(std::optional<int> after) const;
    // A lane key, an empty string ("Nothing") or no value ("Skip").
    void answerEarNote(const std::optional<std::string>& lane);
    void startEarNotes();
    void updateFindByEar();

    // "Save as…": asks for a name unless a row conflicts with the black-keys
    // option.
    void saveAs();
    // The answer of the name dialog: with result 1 and a name that is not
    // blank, writes the map and closes the window.
    void writeNoteMap(int result, const juce::String& name);
    // "Close": leaves without saving.
    void close();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Read by the tests.
    const std::vector<std::unique_ptr<Row>>& rowList() const { return rows; }
    const std::vector<std::unique_ptr<juce::TextButton>>& answerList() const { return answers; }
    const juce::Label& statusLine() const { return status; }
    const juce::Label& questionLine() const { return question; }
    juce::TextButton& startButton() { return start; }
    juce::TextButton& againButton() { return again; }
    juce::TextButton& saveButton() { return save; }
    juce::TextButton& closeButton() { return closer; }
    juce::ToggleButton& blackKeysOption() { return blackKeys; }
    const std::optional<std::string>& learningLane() const { return learning; }
    std::optional<int> earNote() const { return heard; }
    juce::Rectangle<int> panelBounds() const { return panel; }

    Clock clock;

private:
    struct Repeat
    {
        juce::uint32 due = 0; // on clock.milliseconds
        int note = 0;
    };

    Engine& engine;
    juce::File userFolder;
    int channel = 10;
    std::vector<std::unique_ptr<Row>> rows;
    TextBox introduction;
    TextBox explanation;
    juce::Label title;
    juce::Label earCaption;
    juce::Label question;
    juce::Label status;
    juce::TextButton start;
    juce::TextButton again;
    juce::TextButton save;
    juce::TextButton closer;
    std::vector<std::unique_ptr<juce::TextButton>> answers;
    juce::ToggleButton blackKeys;
    std::optional<std::string> learning;
    std::optional<int> heard;
    std::vector<Repeat> repeats;
    juce::Rectangle<int> panel;

    void addRow(const std::string& lane, int note);
    void setStatus(const juce::String& text);
    // Runs one entry point: an exception becomes "Error: …" on the status line.
    void guarded(const std::function<void()>& call);
    void setLaneNote(const std::string& lane, int note);
    void takeLearnedNotes();
    void sendDueRepeats();
    // The 20 ms timer runs while a lane listens for a pad or repeats wait.
    void pollWhileNeeded();
    void paintNoteFields(juce::Graphics& g) const;
    void paintColumnCaptions(juce::Graphics& g) const;
};

} // namespace rv::ui
