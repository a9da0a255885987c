#pragma once

// Drawing faults a review picture must not have, checked on the picture
// itself: a region where content belongs left in one flat colour (nothing
// drawn there), a picture whose ground is not one of the current theme's
// colours (a colour from another theme or from JUCE's defaults), and a text
// too faint against its ground to read.

#include "support/UiTestSupport.h"
#include "ui/shell/Theme.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace rv::test {

// How many pixels of each colour the area holds.
inline std::map<juce::uint32, int> colourCounts(const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    const auto inside = area.getIntersection(image.getBounds());
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            ++counts[pixels.getPixelColour(x, y).getARGB()];
    return counts;
}

// The colour that covers the most of the pixels counted.
inline juce::Colour mostCommon(const std::map<juce::uint32, int>& counts)
{
    juce::uint32 most = 0;
    int best = -1;
    for (const auto& [argb, count] : counts)
        if (count > best)
        {
            best = count;
            most = argb;
        }
    return juce::Colour(most);
}

// The area shows something: more than a few colours (text and edges bring in
// their anti-aliased shades).
inline testing::AssertionResult showsContent(const juce::Image& image, juce::Rectangle<int> area,
                                             const std::string& what)
{
    const auto counts = colourCounts(image, area);
    if (counts.size() >= 4)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << " " << area.toString() << " is blank: " << counts.size() << " colours";
}

// The colour covering most of the picture is one of the current theme's own.
inline testing::AssertionResult groundFromTheme(const juce::Image& image, const std::string& what)
{
    const juce::Colour colour = mostCommon(colourCounts(image, image.getBounds()));
    const auto near = [&colour](juce::Colour c) {
        return std::abs(c.getRed() - colour.getRed()) <= 2 && std::abs(c.getGreen() - colour.getGreen()) <= 2
               && std::abs(c.getBlue() - colour.getBlue()) <= 2;
    };
    const auto& theme = ui::currentTheme();
    for (const auto& [name, c] : theme.colours)
        if (near(c))
            return testing::AssertionSuccess();
    for (const auto& c : theme.sectionColours)
        if (near(c))
            return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << ": its ground " << colour.toDisplayString(true)
                                       << " is no colour of the theme " << theme.name;
}

// The contrast a text drawn in the area reaches against the area's ground
// (its most common colour): the contrast that the most inked tenth of the
// pixels that differ from the ground reach, as the accessibility guidelines
// measure a text's colour (anti-aliased edges never reach it). 1 for an area
// with nothing drawn in it.
inline double inkContrast(const juce::Image& image, juce::Rectangle<int> area)
{
    const auto counts = colourCounts(image, area);
    juce::uint32 ground = 0;
    int most = -1;
    for (const auto& [argb, count] : counts)
        if (count > most)
        {
            most = count;
            ground = argb;
        }
    std::vector<double> inked;
    for (const auto& [argb, count] : counts)
        if (const double c = contrast(juce::Colour(argb), juce::Colour(ground)); c > 1.05)
            inked.insert(inked.end(), static_cast<std::size_t>(count), c);
    if (inked.empty())
        return 1.0;
    std::sort(inked.begin(), inked.end());
    return inked[inked.size() * 9 / 10];
}

} // namespace rv::test
