/*
 * Maps between tick positions and x pixels on the timeline, at 22 pixels per quarter note after a
 * 6-pixel margin. It also gives each section a colour from the theme's palette, shared by all
 * sections with the same base name.
 */
#include "ui/views/Timeline.h"

#include "model/TimeSignature.h"
#include "ui/shell/Theme.h"

#include <map>
#include <string>

namespace rv::ui {

namespace {
constexpr float pixelsPerQuarter = 22.0f;
constexpr float rulerMargin = 6.0f;
} // namespace

float timelineX(int ticks)
{
    // One quarter, ticksPerQuarter ticks, lands at x = 6+22 = 28.
    return rulerMargin + static_cast<float>(ticks) / static_cast<float>(ticksPerQuarter) * pixelsPerQuarter;
}

float timelineTicks(float x)
{
    // This is the inverse of timelineX. The result is left unrounded and can be negative left of
    // the margin.
    return (x - rulerMargin) / pixelsPerQuarter * static_cast<float>(ticksPerQuarter);
}

std::vector<juce::Colour> sectionColours(const std::vector<Section>& sections)
{
    const Theme& theme = currentTheme();
    const std::vector<juce::Colour>& palette = theme.sectionColours;
    if (palette.empty())
        return std::vector<juce::Colour>(sections.size(), theme.colour("raised"));

    // In 64 bits, so that the wrap of any 32-bit colour index stays exact.
    const auto n = static_cast<std::int64_t>(palette.size());
    std::map<std::string, std::int64_t> fixed;
    std::map<std::string, std::int64_t> automatic;
    for (const Section& section : sections)
    {
        const std::string base = section.baseName();
        if (section.color && !fixed.contains(base))
            fixed[base] = ((*section.color % n) + n) % n;
        if (!automatic.contains(base))
        {
            // Every new base name takes the next slot, even one with its own colour. With 4
            // colours, the names A, B, C, D, E get 0, 1, 2, 3 and 0.
            const auto given = static_cast<std::int64_t>(automatic.size());
            automatic[base] = given % n;
        }
    }

    std::vector<juce::Colour> colours;
    colours.reserve(sections.size());
    for (const Section& section : sections)
    {
        const std::string base = section.baseName();
        const auto own = fixed.find(base);
        // A fixed colour, taken from the first section of that name that sets one, applies to
        // every section of the name, including the ones before it.
        const std::int64_t entry = own != fixed.end() ? own->second : automatic.at(base);
        colours.push_back(palette[static_cast<std::size_t>(entry)]);
    }
    return colours;
}

} // namespace rv::ui
