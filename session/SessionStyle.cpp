/*
 * Switches the session to another style and reports a style's tempo range. setStyle does all its
 * work inside one runCommand. It records an undo step and resets the controls to the new style's.
 * It clears the rhythm history, which a failure handler restores. It strips each motif of unlocked
 * lanes the style has no spec for and regenerates it. It then publishes the song and warns when
 * the tempo in use lies well outside the style's range. styleTempoRange loads a style on its own
 * and turns any load error into a zero range.
 */
#include "session/Session.h"

#include "model/Library.h"
#include "model/Rounding.h"
#include "player/Engine.h"
#include "player/Standalone.h"
#include "session/SessionSupport.h"
#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <cmath>
#include <stdexcept>

namespace rv {

namespace {

// A tempo as the hint shows it: whole when integral, else with one decimal.
juce::String tempoText(double bpm)
{
    // An integral tempo prints without decimals, so 120.0 gives "120".
    if (std::floor(bpm) == bpm)
        return juce::String(static_cast<juce::int64>(bpm));
    // tenths is the tempo times ten as a whole number. When rounding carries it to a multiple of
    // ten, for example 1200 for a tempo just under 120, the next check prints the whole number
    // rather than "120.0".
    const auto tenths = static_cast<juce::int64>(std::llround(roundTo(bpm, 1) * 10.0));
    if (tenths % 10 == 0)
        return juce::String(tenths / 10);
    // The remainder's sign is dropped so only the whole part carries the minus: tenths -975 gives
    // "-97", the decimal sign, then "5".
    return juce::String(tenths / 10) + decimalSign() + juce::String(std::abs(tenths % 10));
}

// The motif without the unlocked lanes the style has no spec for: a new style
// draws only its own lanes, and the old style's would otherwise play on.
std::optional<Pattern> withoutForeignLanes(const std::optional<Pattern>& pattern, const Style& style,
                                           const std::set<std::string>& locked)
{
    // An absent motif stays absent.
    if (!pattern)
        return pattern;
    Pattern kept = *pattern;
    // Lane names come from the original pattern while lanes are cleared from the copy. A locked
    // lane is kept even when the style has no spec for it.
    for (const auto& lane : pattern->laneNames())
        if (locked.count(lane) == 0 && findLaneSpec(style.lanes, lane) == nullptr)
            kept = kept.clearedLane(lane);
    return kept;
}

} // namespace

void Session::setStyle(const std::string& key)
{
    runCommand([&] {
        // Choosing the current style, or a key with no "styles" entry in the library, does nothing
        // and pushes no undo step.
        if (key == styleName || !library.find("styles", key))
            return;
        // A style that exists but cannot be read aborts the command before any state changes.
        if (!styleUsable(key))
            throw std::runtime_error("style " + key + " cannot be read");

        pushUndo(trArgs("Style {name}", {{"name", sessionSupport::utf8(key)}}), false);
        // The handler captures the history before it is cleared below, so a failure later in the
        // command puts it back.
        onFailure([this, history = rhythmHistory] { rhythmHistory = history; });
        styleName = key;
        const Style& style = currentStyle();
        // Passing nullptr gives the style's own control values, with no project parameters laid
        // over them.
        setControlValues(effectiveControls(style, nullptr));
        syncComplexity();
        rhythmHistory.clear();
        // Both the edited and the generated motif lose the foreign lanes before regenerating, so
        // neither brings back the old style's lanes.
        forEachMotif([&] {
            motif = withoutForeignLanes(motif, style, lockedLanes);
            generatedMotif = withoutForeignLanes(generatedMotif, style, lockedLanes);
            regenerate(false, nullptr, false);
        });
        publishSong();

        const double hostBpm = engine.hostTempo.load();
        // The host's tempo counts only while the engine follows the host and reports a positive
        // tempo. Otherwise the song's tempo is used.
        const double bpm = engine.followsHost() && hostBpm > 0.0 ? hostBpm : song.bpm;
        // There is 10% slack on each side. For a 90 to 120 BPM style, the warning appears below 81
        // or above 132 BPM.
        if (bpm < style.bpmLow * 0.9 || bpm > style.bpmHigh * 1.1)
            postMessage(trArgs(standaloneProgram() ? "{style} is played at {low} to {high} BPM: at {bpm} BPM it "
                                                     "loses its feel. Set the tempo of the song for it."
                                                   : "{style} is played at {low} to {high} BPM: at {bpm} BPM it "
                                                     "loses its feel. Set the tempo of the song (or of the host) "
                                                     "for it.",
                               {{"style", sessionSupport::utf8(style.label.empty() ? key : style.label)},
                                {"low", tempoText(style.bpmLow)},
                                {"high", tempoText(style.bpmHigh)},
                                {"bpm", tempoText(bpm)}}));
    });
}

std::pair<double, double> Session::styleTempoRange(const std::string& key) const
{
    try
    {
        // Any std::exception from loading is caught below.
        const Style style = loadStyle(library, key);
        return {style.bpmLow, style.bpmHigh};
    }
    catch (const std::exception&)
    {
        // A zero range tells the caller that no range is known.
        return {0.0, 0.0};
    }
}

} // namespace rv
