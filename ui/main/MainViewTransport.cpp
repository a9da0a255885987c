// What the header shows after each session change, and the 33 ms poll of what
// changes without a command: the host's transport and the player's state.
#include "ui/main/MainView.h"

#include "player/Engine.h"
#include "player/Standalone.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"
#include "ui/shell/LcdField.h"
#include "ui/views/SongTab.h"

namespace rv::ui {

// Works out what the header shows, both after each session change and on each poll. Session state
// is read through the session's fields and its engine's atomics. refreshHeader sets the style,
// seed, tempo, draw, takes, undo, range and host controls, then ends with updateTransport.
// followTransport builds a short signature of the play state on each poll and calls
// updateTransport and the song tab's refresh only when that signature changes. pollCanRest and
// pollCanDoze let the poll choose a slower pace. Both return false until grabFocusOnce has set
// focusGrabbed.
bool MainView::hostHasControl() const
{
    const auto& engine = session->engine;
    // Both atomics are loaded separately. The host has control only while it is followed and also
    // playing; a followed host that stands still leaves the buttons to the user.
    return engine.followHost.load() && engine.hostPlaying.load();
}

bool MainView::pollCanRest() const
{
    return focusGrabbed && session->transportAtRest();
}

bool MainView::pollCanDoze()
{
    const auto& engine = session->engine;
    // Still means the focus was grabbed, the host is followed but not playing, and the player is
    // at rest; any other poll resets the timer.
    const bool still = focusGrabbed && engine.followHost.load() && !engine.hostPlaying.load() && session->playerAtRest();
    if (!still)
    {
        hostStillSince.reset();
        return false;
    }
    const double now = pacer.now();
    // The first still poll records its time. Dozing starts only once hostStillMs has passed since
    // then without a break. If the host was first still at time t, the poll at t + hostStillMs is
    // the first that can doze.
    if (!hostStillSince)
        hostStillSince = now;
    return now - *hostStillSince >= hostStillMs;
}

std::string MainView::transportState() const
{
    // The signature is the play state number followed by the play target, then "!" when the host
    // is past the end and "h" when the host has control. Play state 1 with target "song" and
    // nothing else gives "1song".
    std::string signature = std::to_string(session->engine.playState.load()) + session->playTarget;
    if (session->hostPastEnd)
        signature += "!";
    if (hostHasControl())
        signature += "h";
    return signature;
}

void MainView::updateTransport()
{
    const bool hostControl = hostHasControl();
    const int playState = session->engine.playState.load();
    // Lit only while the player really plays the song: a request that no
    // audio device takes up (the standalone program without one) plays nothing.
    const bool accent = (session->playTarget == "song" && playState == 1) || (playState == 2 && !session->hostPastEnd);
    // The button is repainted only when the accent actually changes.
    if (accent != playButton.accent)
    {
        playButton.accent = accent;
        playButton.repaint();
    }
    playButton.setEnabled(!hostControl);
    // Stop stays enabled while a target is set or the player is in any state but 0, unless the
    // host has control.
    stopButton.setEnabled(!hostControl && (!session->playTarget.empty() || playState != 0));
    hostLabel.setVisible(hostControl);
}

void MainView::refreshHeader()
{
    const auto label = styleLabel(session->styleName);
    styleBox.setText(label, juce::dontSendNotification);
    const bool favourite = session->isFavoriteStyle(session->styleName);
    favouriteStar.setToggleState(favourite, juce::dontSendNotification);
    favouriteStar.setTooltip(
        favourite ? trArgs("Favorite style “{style}”: click to remove it from the favorites", {{"style", label}})
                  : trArgs("Add the style “{style}” to the favorites: a shortcut at the top of the style menu",
                           {{"style", label}}));

    styleAsLcd(seedField, seedText(session->songSeed));

    const bool hostTempo = hostTempoInForce();
    tempoField.setEditable(!hostTempo);
    // While the host tempo is in force, the field shows the engine's host tempo and cannot be
    // edited; otherwise it shows the song's bpm.
    styleAsLcd(tempoField, formatTempo(hostTempo ? session->engine.hostTempo.load() : session->song.bpm));
    const auto tempoTip =
        hostTempo ? trArgs("Tempo of the host: with “With host” on, Tembrio plays at the host's tempo, Play button "
                           "included (change it in the host). The song's own tempo ({bpm}) is used with “With "
                           "host” off, and in the MIDI files.",
                           {{"bpm", formatTempo(session->song.bpm)}})
                  : tr("Tempo of the song in BPM: type it (Enter), or use the wheel (Shift: tenths). Sections "
                       "given their own tempo in the Structure tab keep it.");
    tempoField.setTooltip(tempoTip);
    tempoCaption.setTooltip(tempoTip);

    drawDice.setToggleState(session->fixedDraw, juce::dontSendNotification);
    drawDice.setTooltip(session->fixedDraw
                            ? tr("Fixed draw: the draw of the MIDI files, the same at every start; a loop draws "
                                 "again at each turn after the first. Click: drawn live, again at every pass.")
                            : tr("Drawn live: every pass draws the notes with a chance again (the MIDI files keep "
                                 "the fixed draw). Click: fixed draw."));

    const int takes = static_cast<int>(session->takes.size());
    // With no takes, setTakes gets no kept take and a count of 0.
    takeCounter.setTakes(takes > 0 ? session->findKeptTake() : std::nullopt, takes);

    const auto undo = session->undoNames();
    const auto redo = session->redoNames();
    undoButton.setEnabled(!undo.empty());
    redoButton.setEnabled(!redo.empty());
    historyButton.setEnabled(!undo.empty() || !redo.empty());
    // Each tooltip names the first entry of its list, matching the Undo and Redo items in the Edit
    // menu.
    undoButton.setTooltip(undo.empty() ? tr("Nothing to undo")
                                       : trArgs("Undo: {action} (Ctrl+Z)", {{"action", undo.front()}}));
    redoButton.setTooltip(redo.empty() ? tr("Nothing to redo")
                                       : trArgs("Redo: {action} (Ctrl+Y)", {{"action", redo.front()}}));

    songRangeButton.setToggleState(session->range == "song", juce::dontSendNotification);
    sectionRangeButton.setToggleState(session->range == "section", juce::dontSendNotification);
    fillRangeButton.setToggleState(session->range == "fill", juce::dontSendNotification);
    loopButton.setToggleState(session->loop, juce::dontSendNotification);
    // Never lit in the standalone program: it has no host to follow.
    withHostButton.setToggleState(session->engine.followHost.load() && !standaloneProgram(), juce::dontSendNotification);

    // The transport buttons are brought up to date on every header refresh, not only when the poll
    // sees a new signature.
    updateTransport();
}

void MainView::grabFocusOnce()
{
    // Once in the view's life: the shortcuts work without a first click.
    if (!focusGrabbed && isShowing())
    {
        // The flag is set before the grab, so it is attempted at most once while the view is
        // showing.
        focusGrabbed = true;
        grabKeyboardFocus();
    }
}

void MainView::followTransport()
{
    // Unchanged signatures return at once, which keeps the per-poll cost to building one short
    // string.
    auto signature = transportState();
    if (signature == transportSignature)
        return;
    transportSignature = std::move(signature);
    updateTransport();
    // The song tab is refreshed only after a transport change and may not exist yet, hence the
    // null check.
    if (songTab != nullptr)
        songTab->refresh();
}

} // namespace rv::ui
