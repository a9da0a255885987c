/*
 * Formats a rendered section's meter, fill name, energy, varied mark and motif letter for display.
 */
#include "ui/views/SpanText.h"

#include "model/Rounding.h"
#include "text/DisplayNames.h"
#include "ui/shell/ShortText.h"

#include <algorithm>
#include <cmath>

namespace rv::ui {

juce::String meterText(const SectionSpan& span)
{
    return juce::String(span.numerator) + "/" + juce::String(span.denominator);
}

juce::String fillNameText(const std::string& type)
{
    return quotedName(fillShortName(type).toStdString());
}

juce::String percentText(double energy)
{
    // NaN reads as 0, and the share is clamped, so 1.4 gives "100".
    const double share = std::isnan(energy) ? 0.0 : std::clamp(energy, 0.0, 1.0);
    return juce::String(static_cast<int>(roundHalfEven(share * 100.0)));
}

juce::String variedMark()
{
    return juce::String::fromUTF8("\xe2\x9c\xa6"); // ✦
}

juce::String motifLetter(int motif)
{
    static const char* const letters[] = {"A", "B", "C"};
    // Indexes are clamped: -1 gives "A", and 5 gives "C".
    return letters[std::clamp(motif, 0, 2)];
}

} // namespace rv::ui
