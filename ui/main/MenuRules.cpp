/*
 * Pure helpers behind the main view's menus and dialogs: stepping through the window-size steps,
 * reading a typed bar count, formatting a tempo range, wrapping a section colour into a palette
 * slot and picking where a save dialog starts. None keeps state, so each result follows from its
 * arguments alone.
 */
#include "ui/main/MenuRules.h"

#include <cmath>
#include <limits>

namespace rv::ui {

std::optional<float> largerScale(float scale)
{
    // The 0.01 margin keeps a scale already on a step from returning that same step: from 1.0 the
    // first step above 1.01 is 1.1.
    for (float step : scaleSteps)
        if (step > scale + 0.01f)
            return step;
    return std::nullopt;
}

std::optional<float> smallerScale(float scale)
{
    // Walking from the largest step makes the first match the nearest one below; from 0.75 nothing
    // lies under 0.74.
    for (auto step = scaleSteps.rbegin(); step != scaleSteps.rend(); ++step)
        if (*step < scale - 0.01f)
            return *step;
    return std::nullopt;
}

bool isCurrentScale(float step, float scale)
{
    return std::abs(step - scale) < 0.01f;
}

juce::String scaleText(float step)
{
    return juce::String(juce::roundToInt(step * 100.0f)) + juce::String::fromUTF8(" %");
}

std::optional<int> parseBars(const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    std::size_t at = 0;
    // The white space C's isspace knows in the "C" locale.
    while (at < utf8.size() && (utf8[at] == ' ' || (utf8[at] >= '\t' && utf8[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < utf8.size() && (utf8[at] == '+' || utf8[at] == '-'))
        negative = utf8[at++] == '-';

    // Saturating at a million keeps value * 10 far from int64 overflow, and any value held there
    // is above 999 and refused.
    constexpr std::int64_t ceiling = 1000000;
    std::int64_t value = 0;
    for (; at < utf8.size() && utf8[at] >= '0' && utf8[at] <= '9'; ++at)
        value = std::min(ceiling, value * 10 + (utf8[at] - '0'));
    // "-5" becomes -5 and is refused below; "+12" gives 12; text with no digits stays 0 and is
    // refused too.
    if (negative)
        value = -value;
    if (value < 1 || value > 999)
        return std::nullopt;
    return static_cast<int>(value);
}

juce::String tempoRangeText(double low, double high)
{
    constexpr double limit = 2147483648.0;
    // Ends below 2^31 and above -2^31 keep the int64 cast well in range; high may be zero or
    // negative, low may not.
    if (!std::isfinite(low) || !std::isfinite(high) || !(low > 0.0) || low >= limit || high >= limit || high <= -limit)
        return {};
    const auto whole = [](double value) { return juce::String(static_cast<std::int64_t>(std::trunc(value))); };
    return whole(low) + juce::String::fromUTF8("–") + whole(high) + " BPM";
}

int paletteSlot(std::int64_t colour, std::size_t count)
{
    const auto n = static_cast<std::int64_t>(count);
    // C++ % keeps the dividend's sign: with 6 slots, -1 % 6 is -1, +6 is 5, % 6 is 5; a colour of
    // 7 gives 1, 7, then 1.
    return static_cast<int>(((colour % n) + n) % n);
}

juce::File saveStartFile(const juce::File& folder, const juce::String& title, const juce::String& ending)
{
    juce::String name = juce::File::createLegalFileName(title);
    while (name.startsWithChar('~'))
        name = name.substring(1);
    const juce::File start = folder.getChildFile(name + ending);
    // A name that would still resolve outside folder falls back to the ending alone inside it.
    if (start.getParentDirectory() == folder)
        return start;
    return folder.getChildFile(ending);
}

bool replacesUnasked(const juce::File& chosen, const juce::File& target)
{
    return target != chosen && target.exists();
}

} // namespace rv::ui
