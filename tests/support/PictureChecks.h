#pragma once

// Drawing faults a review picture must not have, checked on the picture
// itself: a region where content belongs left in one flat colour (nothing
// drawn there), and a picture whose ground is not one of the current theme's
// colours (a colour from another theme or from JUCE's defaults).

#include "ui/shell/Theme.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <map>
#include <string>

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
inline testing::AssertionResult showsContent(const juce::Image& image, juce::Rectangle<int> area, const std::string& what)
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

} // namespace rv::test
