/*
 * Turns internal keys and numbers into the text the interface shows. Lane and control keys are
 * looked up in fixed tables of English names, which pass through the translation, and a key
 * missing from its table is shown as it is. Bar counts choose the singular or plural phrase before
 * translation, and seeds are written in base 36.
 */
#include "ui/shell/DisplayNames.h"

#include "ui/shell/Translation.h"

namespace rv::ui {

juce::String displayText(const std::map<std::string, std::string>& table, const std::string& key)
{
    const auto found = table.find(key);
    if (found != table.end())
        return rv::tr(found->second);
    // A key missing from the table is shown raw, read as UTF-8, so an unlisted lane or control
    // still gets a label.
    return juce::String::fromUTF8(key.data(), static_cast<int>(key.size()));
}

juce::String laneDisplayName(const std::string& laneKey)
{
    static const std::map<std::string, std::string> names{
        {"kick", "Kick"},
        {"snare", "Snare"},
        {"rim", "Rimshot"},
        {"clap", "Clap"},
        {"hat_closed", "Closed hi-hat"},
        {"hat_pedal", "Pedal hi-hat"},
        {"hat_open", "Open hi-hat"},
        {"tom_low", "Low tom"},
        {"tom_mid", "Mid tom"},
        {"tom_high", "High tom"},
        {"crash", "Crash"},
        {"ride", "Ride"},
        {"perc", "Percussion"},
    };
    return displayText(names, laneKey);
}

juce::String controlDisplayName(const std::string& controlKey)
{
    static const std::map<std::string, std::string> names{
        {"density", "Density"},   {"syncopation", "Syncopation"}, {"ghosts", "Ghost notes"},
        {"swing", "Swing"},       {"humanize", "Humanize"},       {"intensity", "Intensity"},
        {"variation", "Variation"}, {"movement", "Movement"},
    };
    return displayText(names, controlKey);
}

juce::String barsText(int n)
{
    // Only exactly 1 takes the singular phrase; 0, negative counts and all larger counts take the
    // plural one.
    if (n == 1)
        return rv::trArgs("{n} bar", {{"n", juce::String(1)}});
    return rv::trArgs("{n} bars", {{"n", juce::String(n)}});
}

juce::String seedText(std::int64_t seed)
{
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Only positive seeds reach the unsigned cast below.
    if (seed <= 0)
        return "0";
    std::string text;
    // Digits are prepended, most significant last; for example 37 gives 37 % 36 = 1, then 1 % 36 =
    // 1, so "11".
    for (auto value = static_cast<std::uint64_t>(seed); value > 0; value /= 36)
        text.insert(text.begin(), digits[value % 36]);
    return juce::String(text);
}

} // namespace rv::ui
