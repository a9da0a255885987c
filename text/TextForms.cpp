#include "text/DisplayNames.h"
#include "text/Translation.h"

#include <cmath>
#include <set>
#include <string>

namespace rv {
namespace {

constexpr char seedDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int maxSeedDigits = 12;

} // namespace

juce::String barsText(int n)
{
    if (n == 1)
        return rv::trArgs("{n} bar", {{"n", juce::String(1)}});
    return rv::trArgs("{n} bars", {{"n", juce::String(n)}});
}

juce::String seedText(std::int64_t seed)
{
    if (seed <= 0)
        return "0";
    std::string text;
    for (auto value = static_cast<std::uint64_t>(seed); value > 0; value /= 36)
        text.insert(text.begin(), seedDigits[value % 36]);
    return juce::String(text);
}

std::optional<std::int64_t> parseSeedText(const juce::String& text)
{
    // Lower case is read as upper case here, A..Z alone: a locale's case
    // mapping must not turn some other letter into a digit.
    const juce::String digits = text.trim();
    if (digits.isEmpty() || digits.length() > maxSeedDigits)
        return std::nullopt;
    std::int64_t value = 0;
    for (auto p = digits.getCharPointer(); !p.isEmpty();)
    {
        const juce::juce_wchar c = p.getAndAdvance();
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<int>(c - '0');
        else if (c >= 'A' && c <= 'Z')
            digit = static_cast<int>(c - 'A') + 10;
        else if (c >= 'a' && c <= 'z')
            digit = static_cast<int>(c - 'a') + 10;
        else
            return std::nullopt;
        value = value * 36 + digit;
    }
    return value;
}

juce::String decimalSign()
{
    // The languages written with a decimal comma; English, and a language
    // added without an entry here, write a point.
    static const std::set<std::string> comma{"de", "es", "fr", "it", "pt", "nl", "pl", "ru", "sv", "da", "nb", "fi"};
    return comma.count(currentLanguage()) > 0 ? "," : ".";
}

juce::String decimalText(double value, int places)
{
    const juce::String text(value, places);
    return places > 0 ? text.replace(".", decimalSign()) : text;
}

juce::String formatTempo(double bpm)
{
    // Document tempi have no upper bound: only a whole value that an int holds
    // takes the integer form; anything else is never converted to int.
    constexpr double intLimit = 2147483648.0; // 2^31
    if (std::isfinite(bpm) && std::floor(bpm) == bpm && std::abs(bpm) < intLimit)
        return juce::String(static_cast<int>(bpm));
    return decimalText(bpm, 1);
}

juce::String fileSizeText(std::int64_t bytes)
{
    if (bytes == 1)
        return rv::trArgs("{n} byte", {{"n", juce::String(1)}});
    if (bytes < 1024)
        return rv::trArgs("{n} bytes", {{"n", juce::String(bytes)}});
    // The next unit up once the tenth would round to a whole 1,024.
    const auto inUnits = [bytes](int power) { return static_cast<double>(bytes) / std::pow(1024.0, power); };
    const auto shown = [](double value) { return std::round(value * 10.0) / 10.0; };
    if (shown(inUnits(1)) < 1024.0)
        return rv::trArgs("{size} KB", {{"size", decimalText(inUnits(1), 1)}});
    if (shown(inUnits(2)) < 1024.0)
        return rv::trArgs("{size} MB", {{"size", decimalText(inUnits(2), 1)}});
    return rv::trArgs("{size} GB", {{"size", decimalText(inUnits(3), 1)}});
}

juce::String fileDateText(juce::Time time)
{
    return time.formatted("%Y-%m-%d %H:%M");
}

juce::String toBoxMarkup(const juce::String& text)
{
    return text.replace("<br>", "\n").replace("<b>", "**").replace("</b>", "**");
}

} // namespace rv
