/*
 * Connects the session's play controls to the audio engine. It builds a clip for the motif or for
 * the song, sends play, stop and replace requests, and works out the played span from range,
 * customRange, loop and cursor. It also maps the engine's playhead to a grid step. pollHost is
 * called repeatedly: it compares the engine's shared counters with the session's remembered values
 * to log changes, warn once, and clear playTarget when playback ends. A request is pending while
 * serialCounter differs from handledSerial. playState reads 0 as stopped, 1 as playing and 2 as
 * following the host.
 */
#include "player/Engine.h"
#include "player/Standalone.h"
#include "session/PlaybackLog.h"
#include "session/Session.h"
#include "session/SessionSupport.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <memory>

namespace rv {

using sessionSupport::utf8;

namespace {

// The engine's shared state is read one value at a time, without its lock:
// a status line may mix two audio blocks, which is harmless.
template <typename T>
T read(const std::atomic<T>& value)
{
    return value.load();
}

// This overload lets read() take engine fields that are not atomic, with the same call.
template <typename T>
T read(const T& value)
{
    return value;
}

juce::String fixed2(double value)
{
    std::array<char, 64> text{};
    // std::to_chars writes no terminator, so the length comes from result.ptr. For example, 97.456
    // becomes "97.46".
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 2);
    return juce::String(text.data(), static_cast<size_t>(result.ptr - text.data()));
}

// Six significant digits, in the general form ("-1", "1920", "1.5e+07").
juce::String general6(double value)
{
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, 6);
    return juce::String(text.data(), static_cast<size_t>(result.ptr - text.data()));
}

int stepsPerBarOf(const TimeSignature& meter)
{
    // A denominator of zero or less gives 0, which callers treat as no grid.
    if (meter.denominator <= 0)
        return 0;
    // For 4/4 with 4 steps a quarter, 4*4*4/4 = 16 steps. For 6/8, 4*6*4/8 = 12 steps.
    return meter.stepsPerQuarter * meter.numerator * 4 / meter.denominator;
}

int ticksPerStepOf(const TimeSignature& meter)
{
    // This is integer division, so any remainder ticks are dropped.
    return meter.stepsPerQuarter > 0 ? ticksPerQuarter / meter.stepsPerQuarter : 0;
}

int ticksPerBarOf(const SongBar& bar)
{
    if (bar.denominator <= 0)
        return 0;
    // A bar of 3/4 spans three quarters of ticks, and 6/8 spans the same.
    return ticksPerQuarter * 4 * bar.numerator / bar.denominator;
}

} // namespace

bool Session::hostHasControl() const
{
    // Control passes to the host only while "With host" is on and the host is rolling.
    return read(engine.followHost) && read(engine.hostPlaying);
}

juce::String Session::hostControlMessage() const
{
    return tr("The host has control: Tembrio follows its playhead, Play and Stop are the host's. To hear another "
              "place, move the host's playhead (or turn off “With host”).");
}

juce::String Session::engineStatus() const
{
    const int state = read(engine.playState);
    juce::String text = "engine ";
    // Any state other than 1 or 2 is shown as stopped.
    text << (state == 1 ? "playing" : state == 2 ? "host" : "stopped");
    if (read(engine.serialCounter) != read(engine.handledSerial))
        text << " (request pending)";
    text << ", position " << general6(read(engine.playhead));
    text << ", blocks " << juce::String(static_cast<juce::int64>(read(engine.blockCount)));
    text << ", notes " << juce::String(static_cast<juce::int64>(read(engine.noteCount)));
    text << ", host " << (read(engine.hostPlaying) ? "rolling" : "stopped");
    if (read(engine.followHost))
        text << ", follow host";
    if (const double tempo = read(engine.hostTempo); tempo > 0.0)
        text << ", host tempo " << fixed2(tempo);
    text << ", host jumps " << juce::String(static_cast<juce::int64>(read(engine.hostJumps)));
    text << ", drift max " << fixed2(read(engine.hostDriftMax)) << " ticks";
    return text;
}

std::optional<Clip> Session::makePlaybackClip(const std::string& target)
{
    try
    {
        const double swing = controlPercent("swing") / 100.0;
        std::optional<Clip> clip;
        if (target == "motif")
        {
            if (!motif)
                return std::nullopt;
            // A live section selected while the grid is not on the motif, or else a frozen
            // section, plays the grid's pattern at that section's tempo. Otherwise the motif plays
            // at the song tempo.
            const SectionSpan* span = !gridOnMotif ? selectedLiveSection() : nullptr;
            if (span == nullptr)
                span = selectedFrozenSection();
            if (span != nullptr)
                clip = buildPatternClip(gridPattern().pattern, noteMap, span->bpm, swing);
            else
                clip = buildPatternClip(*motif, noteMap, song.bpm, swing);
        }
        else
        {
            if (!rendered || rendered->sections.empty())
                return std::nullopt;
            const auto [start, end] = playRange();
            clip = buildSongClip(*rendered, noteMap, start, end, loop, !fixedDraw, fixedDraw && loop);
            // Only the song branch gets here, and in it a clip always exists once buildSongClip
            // returns.
            clip->drawSeed = drawSeed();
        }

        // While "With host" is on, Play plays at the host's tempo.
        const double tempo = read(engine.hostTempo);
        // The clip's tempo map is replaced by one point at tick 0.
        if (read(engine.followHost) && tempo > 0.0)
            clip->tempo = {TempoPoint{0, tempo}};
        return clip;
    }
    catch (const std::exception& error)
    {
        // A build error becomes a message, and no clip is returned.
        postMessage(trArgs("Cannot play: {error}", {{"error", juce::String::fromUTF8(error.what())}}));
        return std::nullopt;
    }
}

void Session::play(const std::string& target)
{
    runCommand([&] {
        if (hostHasControl())
        {
            postMessage(hostControlMessage());
            return;
        }

        auto clip = makePlaybackClip(target);
        // When the chosen range gives nothing to play, the whole song is tried once, and the
        // custom range is dropped.
        if (target == "song" && (!clip || clip->lengthTicks < 1) && range != "song")
        {
            range = "song";
            customRange.reset();
            clip = makePlaybackClip(target);
        }
        // Having nothing playable stops any current playback instead of sending an empty clip.
        if (!clip || clip->lengthTicks < 1)
        {
            stop();
            return;
        }

        playTarget = target;
        playStartTime = milliseconds();
        pendingWarned = false;
        // playFrom() is a song tick, while the engine wants an offset into the clip. With the
        // cursor at 1920 and the clip starting at 960, playback starts 960 ticks in. The motif
        // always starts at 0.
        const int from = target == "song" ? playFrom() - clip->startTick : 0;

        const auto [start, end] = playRange();
        juce::String line = "play " + utf8(target) + " range " + utf8(range);
        line << " [" << start << ", " << end << ") cursor " << cursor << " selected "
             << (selectedSection ? juce::String(*selectedSection) : juce::String("-")) << " clip " << clip->lengthTicks
             << " ticks, " << static_cast<int>(clip->events.size()) << " messages, from " << from << " | "
             << engineStatus();
        appendPlaybackLog(line);

        // These are the baselines for pollHost's report one second after play.
        playLogged = false;
        blocksAtPlay = read(engine.blockCount);
        notesAtPlay = read(engine.noteCount);
        engine.requestPlay(std::make_shared<const Clip>(std::move(*clip)), from);
        notifyChange();
    });
}

void Session::refreshPlayback()
{
    // Nothing is being played, so there is no clip to rebuild.
    if (playTarget.empty())
        return;
    runCommand([&] {
        // When the clip cannot be built, the clip already in the engine keeps playing.
        if (auto clip = makePlaybackClip(playTarget))
            engine.replaceClip(std::make_shared<const Clip>(std::move(*clip)));
    });
}

void Session::stop()
{
    runCommand([&] {
        // The log line is written only when something was playing or the engine was not stopped.
        if (!playTarget.empty() || read(engine.playState) != 0)
            appendPlaybackLog("stop | " + engineStatus());
        // While the host has control its transport stops the player, not us.
        if (!hostHasControl())
            engine.requestStop();
        // playTarget is cleared even when the host keeps the player running.
        playTarget.clear();
        notifyChange();
    });
}

void Session::togglePlay()
{
    runCommand([&] {
        if (hostHasControl())
        {
            postMessage(hostControlMessage());
            return;
        }
        // A pending request counts as busy, so a second press stops instead of queueing another
        // play.
        const bool idle = playTarget.empty() && read(engine.serialCounter) == read(engine.handledSerial)
                          && read(engine.playState) == 0;
        if (idle)
            play("song");
        else
            stop();
    });
}

void Session::setRange(const std::string& name)
{
    runCommand([&] {
        // "custom" without a stored custom range falls back to "song".
        range = (name == "custom" && !customRange) ? std::string("song") : name;
        // The fill range always loops.
        if (range == "fill")
        {
            loop = true;
            if (rendered && !fillRange())
                postMessage(tr("This section has no fill: the whole section is played"));
        }
        refreshPlayback();
        notifyChange();
    });
}

void Session::setLoop(bool on)
{
    runCommand([&] {
        loop = on;
        // Re-applying the current range refreshes the playing clip with the new loop setting.
        setRange(range);
    });
}

void Session::setPlayhead(int tick)
{
    runCommand([&] {
        // A custom range keeps its end unless the new tick is at or after it. Otherwise the end is
        // the song's length. From [0, 3840), a tick of 4000 gives [4000, song length).
        int end = (range == "custom" && customRange) ? customRange->second : 0;
        if (rendered && tick >= end)
            end = rendered->lengthTicks;
        appendPlaybackLog("playhead set at " + juce::String(tick));
        cursor = tick;
        customRange = std::pair{tick, end};
        setRange("custom");
        if (hostHasControl())
            postMessage(hostControlMessage());
        else if (playTarget == "song")
            play("song");
    });
}

void Session::setRangeEnd(int tick)
{
    runCommand([&] {
        const auto current = (range == "custom" && customRange) ? *customRange : playRange();
        // A tick at or before the start moves the start to 0. From [1920, 3840), a tick of 960
        // gives [0, 960).
        const int start = current.first < tick ? current.first : 0;
        customRange = std::pair{start, tick};
        // The cursor is pulled back to the start when it falls outside the new range.
        if (cursor < start || cursor >= tick)
            cursor = start;
        setRange("custom");
    });
}

void Session::jumpSection(int delta)
{
    runCommand([&] {
        if (!rendered)
            return;
        // The "ending" record is never a jump target.
        std::vector<int> candidates;
        for (int i = 0; i < static_cast<int>(rendered->sections.size()); ++i)
            if (rendered->sections[static_cast<std::size_t>(i)].name != "ending")
                candidates.push_back(i);
        if (candidates.empty())
            return;

        // A cursor inside no candidate section counts as being in the first one.
        int current = 0; // position in candidates
        for (int c = 0; c < static_cast<int>(candidates.size()); ++c)
        {
            const auto& span = rendered->sections[static_cast<std::size_t>(candidates[static_cast<std::size_t>(c)])];
            if (span.startTick <= cursor && cursor < span.endTick)
            {
                current = c;
                break;
            }
        }
        const auto&
            currentSpan = rendered->sections[static_cast<std::size_t>(candidates[static_cast<std::size_t>(current)])];
        int target = current;
        // Going back from inside a section first returns to its start.
        if (delta >= 0 || currentSpan.startTick >= cursor)
            target = std::clamp(current + delta, 0, static_cast<int>(candidates.size()) - 1);
        selectSection(candidates[static_cast<std::size_t>(target)]);
    });
}

std::pair<int, int> Session::playRange() const
{
    if (!rendered || rendered->sections.empty())
        return {0, 0};
    // With no fill in the section, "fill" falls through to the section branch below.
    if (range == "fill")
        if (const auto fill = fillRange())
            return *fill;
    if (range == "section" || range == "fill")
    {
        // The anchor is the live playhead during song playback, and the cursor otherwise.
        const int anchor = rangeAnchor();
        for (const auto& span : rendered->sections)
            if (span.startTick <= anchor && anchor < span.endTick)
                return {span.startTick, span.endTick};
        // An anchor outside every section falls back to the first one.
        const auto& first = rendered->sections.front();
        return {first.startTick, first.endTick};
    }
    if (range == "custom" && customRange)
        return {std::max(customRange->first, 0), std::min(customRange->second, rendered->lengthTicks)};
    return {0, rendered->lengthTicks};
}

int Session::playFrom() const
{
    const auto [start, end] = playRange();
    // A cursor outside the range starts playback at the range's start.
    return (start <= cursor && cursor < end) ? cursor : start;
}

std::optional<std::pair<int, int>> Session::loopRange() const
{
    // Only the whole song without loop has no loop range.
    if (range == "song" && !loop)
        return std::nullopt;
    return playRange();
}

int Session::rangeAnchor() const
{
    // While replaying is set, the cursor is used even during playback.
    if (replaying)
        return cursor;
    const double playhead = read(engine.playhead);
    if (playTarget == "song" && read(engine.playState) == 1 && playhead >= 0.0)
        return static_cast<int>(playhead);
    return cursor;
}

std::optional<std::pair<int, int>> Session::fillRange() const
{
    if (!rendered || rendered->sections.empty())
        return std::nullopt;
    const int count = static_cast<int>(rendered->sections.size());
    int index = 0;
    // The closing "ending" record is never the selected section.
    if (selectedSection && *selectedSection >= 0 && *selectedSection < count
        && *selectedSection < static_cast<int>(song.sections.size()))
    {
        index = *selectedSection;
    }
    else
    {
        // Without a usable selection, the section under the cursor is used, and section 0 when
        // none matches.
        for (int i = 0; i < count; ++i)
        {
            const auto& span = rendered->sections[static_cast<std::size_t>(i)];
            if (span.startTick <= cursor && cursor < span.endTick)
            {
                index = i;
                break;
            }
        }
    }
    return fillPlayRange(*rendered, index);
}

std::optional<int> Session::songPlayhead() const
{
    const double playhead = read(engine.playhead);
    const int state = read(engine.playState);
    // A host-followed playhead (state 2) always counts. A playing engine (state 1) counts only
    // when it plays the song.
    if (playhead >= 0.0 && (state == 2 || (state == 1 && playTarget == "song")))
        return static_cast<int>(playhead);
    return std::nullopt;
}

std::optional<int> Session::playingStep() const
{
    try
    {
        return findPlayingStep();
    }
    catch (const std::exception&)
    {
        return std::nullopt; // no marker rather than a failing paint
    }
}

std::optional<int> Session::findPlayingStep() const
{
    const GridContent grid = gridPattern();
    const TimeSignature& meter = grid.pattern.meter;
    const int stepsPerBar = stepsPerBarOf(meter);
    const int ticksPerStep = ticksPerStepOf(meter);
    if (stepsPerBar <= 0 || ticksPerStep <= 0)
        return std::nullopt;

    if (playTarget == "motif")
    {
        const double playhead = read(engine.playhead);
        if (read(engine.playState) == 1 && playhead >= 0.0)
            return (static_cast<int>(playhead) / ticksPerStep) % stepsPerBar;
        return std::nullopt;
    }

    const auto p = songPlayhead();
    if (!p || !rendered)
        return std::nullopt;
    int barIndex = -1;
    // The bar containing the playhead is found by a linear search over the rendered bars.
    for (int i = 0; i < static_cast<int>(rendered->bars.size()); ++i)
    {
        const auto& bar = rendered->bars[static_cast<std::size_t>(i)];
        if (bar.tick <= *p && *p < bar.tick + ticksPerBarOf(bar))
        {
            barIndex = i;
            break;
        }
    }
    if (barIndex < 0)
        return std::nullopt;
    const auto& bar = rendered->bars[static_cast<std::size_t>(barIndex)];
    // A bar in another meter than the grid shows no marker.
    if (bar.numerator != meter.numerator || bar.denominator != meter.denominator
        || bar.stepsPerQuarter != meter.stepsPerQuarter)
        return std::nullopt;

    if (const SectionSpan* frozen = selectedFrozenSection())
    {
        // In a frozen section, only the bar the grid shows gets the marker.
        if (barIndex != frozen->firstBar + shownFrozenBar())
            return std::nullopt;
    }
    else if (const SectionSpan* span = !gridOnMotif ? selectedLiveSection() : nullptr)
    {
        if (bar.section != span->name || bar.tick < span->startTick || bar.tick >= span->endTick)
            return std::nullopt;
        const int fillBars = static_cast<int>(span->fillPatterns.size());
        // u is the bar's offset from the first fill bar, and it is negative in the section's body.
        // In an 8-bar section with 2 fill bars, its bar 7 gives u = 7 - 6 = 1.
        const int u = (barIndex - span->firstBar) - (span->bars - fillBars);
        // With a fill bar chosen, only that fill bar is marked, clamped to the last one. Otherwise
        // only the body bars are marked.
        if (fillBar && fillBars > 0)
        {
            if (u != std::min(fillBars - 1, *fillBar))
                return std::nullopt;
        }
        else if (u >= 0)
        {
            return std::nullopt;
        }
    }

    // The clamp keeps the step inside the grid even when the bar is longer than the meter's steps.
    return std::clamp((*p - bar.tick) / ticksPerStep, 0, stepsPerBar - 1);
}

bool Session::transportAtRest() const
{
    // The transport is at rest only when "With host" is off and the player itself is at rest.
    return !engine.followHost.load() && playerAtRest();
}

bool Session::playerAtRest() const
{
    // playLogged also has to be set, so the player is not at rest until the one-second report of
    // the last play has been written.
    return engine.playState.load() == 0 && engine.serialCounter.load() == engine.handledSerial.load()
           && playTarget.empty() && playLogged;
}

void Session::pollHost()
{
    runCommand([&] {
        const int state = read(engine.playState);
        const double playhead = read(engine.playhead);

        // The followed host plays past the end of the song: say so once.
        const bool past = state == 2 && rendered && !rendered->bars.empty() && playhead >= rendered->lengthTicks;
        if (past != hostPastEnd)
        {
            hostPastEnd = past;
            if (past)
            {
                const int songBars = static_cast<int>(rendered->bars.size());
                const int perBar = std::max(1, ticksPerBarOf(rendered->bars.back()));
                // With an 8-bar song and the playhead 1.5 bars past its end, the quotient
                // truncates to 1, and 1 + 8 + 1 gives bar 10.
                const int bar = static_cast<int>((playhead - rendered->lengthTicks) / perBar) + songBars + 1;
                postMessage(trArgs("The host plays at bar {bar}, after the end of the song ({length}): Tembrio is "
                                   "silent. Move the host's playhead into the song, or turn off “With "
                                   "host”.",
                                   {{"bar", juce::String(bar)}, {"length", barsText(songBars)}}));
                appendPlaybackLog("host past the end of the song, bar " + juce::String(bar) + " | " + engineStatus());
            }
            else
            {
                // An empty message clears the warning once the host is back inside the song.
                postMessage({});
            }
            notifyChange();
        }

        const bool following = state == 2;
        if (following != followingHost)
        {
            followingHost = following;
            appendPlaybackLog(juce::String(following ? "following the host" : "no longer following the host") + " | "
                              + engineStatus());
        }

        const double engineTempo = read(engine.hostTempo);
        // A tempo of 0 stands for the song's own tempo.
        const double tempo = (read(engine.followHost) && engineTempo > 0.0) ? engineTempo : 0.0;
        if (tempo != hostTempo)
        {
            hostTempo = tempo;
            appendPlaybackLog("tempo " + (tempo > 0.0 ? "of the host " + fixed2(tempo) : juce::String("of the song"))
                              + " | " + engineStatus());
            // The clip is rebuilt so that it picks up the new tempo.
            refreshPlayback();
            notifyChange();
        }

        const std::uint32_t elapsed = milliseconds() - playStartTime; // wraps like the counter
        // playLogged limits the report to once per play.
        if (!playLogged && elapsed > 1000)
        {
            playLogged = true;
            const auto blocks = static_cast<juce::int64>(read(engine.blockCount) - blocksAtPlay);
            const auto notes = static_cast<juce::int64>(read(engine.noteCount) - notesAtPlay);
            appendPlaybackLog("1 s after play: " + juce::String(blocks) + " blocks, " + juce::String(notes)
                              + " notes sent | " + engineStatus());
        }

        if (!playTarget.empty())
        {
            const bool pending = read(engine.serialCounter) != read(engine.handledSerial);
            // The warning is given once per play, and only after a request has stayed unhandled
            // for more than 1.5 s.
            if (pending && !pendingWarned && elapsed > 1500)
            {
                pendingWarned = true;
                postMessage(standaloneProgram()
                                ? tr("No audio device is running, so Tembrio cannot play: choose one in the window's "
                                     "Options, Audio/MIDI Settings")
                                : tr("The host is not running Tembrio's audio: check that its track is active (not "
                                     "frozen, not disabled), or start the host's transport once"));
            }
            // Once nothing is pending and the engine is not playing, the play has ended and
            // playTarget is cleared. A host-followed state clears it too.
            if (!pending && read(engine.playState) != 1)
            {
                playTarget.clear();
                notifyChange();
            }
        }
    });
}

} // namespace rv
