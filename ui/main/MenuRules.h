#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

// The small rules behind the main view's menus and dialogs, apart from the
// view so that each can be checked on its own values.
namespace rv::ui {

// The window-size steps of View › Window size, smallest first.
inline constexpr std::array<float, 8> scaleSteps{0.75f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f, 1.75f, 2.0f};

// The first step above scale (by more than 0.01), none at the largest.
std::optional<float> largerScale(float scale);
// The first step below scale (by more than 0.01), none at the smallest.
std::optional<float> smallerScale(float scale);
// Whether a step is the scale in use (within 0.01).
bool isCurrentScale(float step, float scale);
// "75 %": the step in percent, rounded.
juce::String scaleText(float step);

// The bars typed into the length dialog, read as C reads a leading integer
// (white space, a sign, the leading digits; "12 bars" is 12), but without its
// overflow: the digits saturate, so a long number is refused, never wrapped.
// Only 1..999 is a length.
std::optional<int> parseBars(const juce::String& text);

// "85–110 BPM" for a style's tempo range, each end truncated toward zero;
// empty unless both ends are finite, low > 0 and both below 2^31 (a user's
// style document may hold any number).
juce::String tempoRangeText(double low, double high);

// The palette slot of a section colour: the colour wrapped into 0..count-1,
// also for a negative colour (the song views paint -1 of 6 as slot 5). count
// must be positive.
int paletteSlot(std::int64_t colour, std::size_t count);

// The file a save dialog starts at: the song title made a legal file name
// directly inside folder, followed by ending. A title comes from files and
// host states, and JUCE reads a leading "/" or "~" as a path of its own, so a
// leading "~" is dropped and the result never leaves folder; an empty title
// gives the ending alone (".rhyvo.json").
juce::File saveStartFile(const juce::File& folder, const juce::String& title, const juce::String& ending);

// Whether writing target after the user chose chosen needs asking first: the
// dialog asked about chosen only, so a different target that exists would be
// replaced unasked ("beat" saved as beat.mid over an existing beat.mid).
bool replacesUnasked(const juce::File& chosen, const juce::File& target);

} // namespace rv::ui
