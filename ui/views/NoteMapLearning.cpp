// Learning notes from pads, auditions and finding notes by ear.
#include "ui/views/NoteMapPanel.h"

#include "model/NoteMap.h"
#include "player/Engine.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

namespace rv::ui {
namespace {

constexpr int firstEarNote = 24; // C0
constexpr int lastEarNote = 84;  // C5
constexpr juce::uint32 repeatGapMs = 300;

} // namespace

void NoteMapPanel::setLearning(const std::string& lane)
{
    if (lane.empty())
        learning.reset();
    else
        learning = lane;
    for (auto& row : rows)
    {
        const bool armed = row->lane == lane;
        row->learn.setToggleState(armed, juce::dontSendNotification);
        row->learn.setButtonText(armed ? tr("Listening…") : tr("Learn"));
    }
    engine.learning.store(learning.has_value());
    // A pad hit before this moment belongs to no lane.
    int dropped = 0;
    while (engine.popLearnedNote(dropped))
    {
    }
    pollWhileNeeded();
    setStatus(learning ? trArgs("Press the pad that plays: {lane}", {{"lane", laneDisplayName(lane)}}) : juce::String());
}

void NoteMapPanel::timerCallback()
{
    guarded([this] {
        takeLearnedNotes();
        sendDueRepeats();
    });
    pollWhileNeeded();
}

void NoteMapPanel::pollWhileNeeded()
{
    // Between a learned note and the repeats of a played one there is nothing
    // to take or send: the window then costs no wake-ups.
    if (!learning && repeats.empty())
        stopTimer();
    else if (!isTimerRunning())
        startTimer(20);
}

void NoteMapPanel::takeLearnedNotes()
{
    int note = 0;
    while (engine.popLearnedNote(note))
    {
        if (!learning)
            continue;
        const std::string lane = *learning;
        setLaneNote(lane, note);
        // Disarming also drops whatever else waits in the queue.
        setLearning({});
        setStatus(trArgs("{lane}: {note}", {{"lane", laneDisplayName(lane)}, {"note", noteLabel(note)}}));
    }
}

void NoteMapPanel::sendDueRepeats()
{
    const auto now = clock.milliseconds();
    // The millisecond counter wraps every 49.7 days: the signed difference
    // stays right across the wrap, where "due <= now" would not.
    std::erase_if(repeats, [this, now](const Repeat& repeat) {
        if (static_cast<juce::int32>(now - repeat.due) < 0)
            return false;
        engine.previewNote(channel, repeat.note);
        return true;
    });
}

void NoteMapPanel::playNote(int note)
{
    repeats.clear();
    engine.previewNote(channel, note);
    const auto now = clock.milliseconds();
    repeats.push_back({now + repeatGapMs, note});
    repeats.push_back({now + 2 * repeatGapMs, note});
    pollWhileNeeded();
}

std::optional<int> NoteMapPanel::nextEarNote(std::optional<int> after) const
{
    int candidate = after ? *after + 1 : firstEarNote;
    // The option is read at every call, so switching it counts from the next note.
    while (candidate <= lastEarNote && blackKeys.getToggleState() && isBlackKey(candidate))
        ++candidate;
    if (candidate > lastEarNote)
        return std::nullopt;
    return candidate;
}

void NoteMapPanel::startEarNotes()
{
    heard = nextEarNote(std::nullopt);
    updateFindByEar();
    if (heard)
        playNote(*heard);
}

void NoteMapPanel::answerEarNote(const std::optional<std::string>& lane)
{
    if (!heard)
        return;
    if (lane && !lane->empty())
        setLaneNote(*lane, *heard);
    heard = nextEarNote(heard);
    updateFindByEar();
    if (heard)
        playNote(*heard);
}

void NoteMapPanel::updateFindByEar()
{
    if (heard)
    {
        question.setText(trArgs("{note}: what did you hear?", {{"note", noteLabel(*heard)}}),
                         juce::dontSendNotification);
        start.setButtonText(tr("Restart"));
    }
    else
    {
        question.setText(tr("Press Start, then answer after each note."), juce::dontSendNotification);
        start.setButtonText(tr("Start"));
    }
    again.setEnabled(heard.has_value());
    for (auto& answer : answers)
        answer->setEnabled(heard.has_value());
}

} // namespace rv::ui
