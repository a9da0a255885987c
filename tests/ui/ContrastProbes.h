#pragma once

// Contrast read from painted pixels, as a user's eye meets it: a view is
// painted at a zoom, and a text or a mark is measured against the colour that
// covers most of the ground round it; two neighbouring states are compared
// by colour, or else by a shape one has and the other has not. Thresholds are
// the accessibility guidelines': 4.5:1 for text, 3:1 for marks, outlines and
// states that only their colour tells apart.

#include "support/PictureChecks.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace rv::test {

constexpr double textMinimum = 4.5;
constexpr double markMinimum = 3.0;

// The zooms the editor is used at most: the smallest a 1366 × 768 screen
// forces, the default and the largest.
inline const std::vector<float>& zooms()
{
    static const std::vector<float> scales{0.75f, 1.0f, 2.0f};
    return scales;
}

// The component as the editor paints it at that zoom.
inline juce::Image paintedAt(juce::Component& component, float zoom)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, zoom);
}

// The pixels that show a logical area at that zoom.
inline juce::Rectangle<int> pixelsOf(juce::Rectangle<float> area, float zoom)
{
    return (area * zoom).getSmallestIntegerContainer();
}

// The colour covering most pixels of the area, leaving out those of `skip`.
inline juce::Colour groundOf(const juce::Image& image, juce::Rectangle<int> area, juce::Rectangle<int> skip = {})
{
    auto counts = colourCounts(image, area);
    for (const auto& [argb, count] : colourCounts(image, skip.getIntersection(area)))
        counts[argb] -= count;
    return mostCommon(counts);
}

// What a measure found: the contrast, the pixel's colour and the ground's.
struct Measured
{
    double contrast = 1.0;
    juce::Colour ink;
    juce::Colour ground;
};

inline std::string describe(const Measured& m)
{
    return hex(m.ink) + " on " + hex(m.ground) + ": " + juce::String(m.contrast, 2).toStdString() + ":1";
}

// A mark: the pixel of the area that stands out most from the ground. A line
// thinner than a pixel at a small zoom never puts its full colour down; what
// it does put down is what the eye gets.
inline Measured markContrast(const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground)
{
    Measured m{1.0, ground, ground};
    const auto inside = area.getIntersection(image.getBounds());
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const auto pixel = ground.overlaidWith(image.getPixelAt(x, y));
            if (const double c = contrast(pixel, ground); c > m.contrast)
                m = {c, pixel, ground};
        }
    return m;
}

// A text: the contrast that its stems reach against the ground, so that a
// face too thin for its size, whose stems never put their full colour down,
// counts as the faint text it is. The stems are the most inked tenth of the
// text's pixels; at a zoom below 1, where a stem is thinner than a pixel and
// its edges outnumber its core, the most inked twentieth.
inline Measured textContrast(const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground, float zoom)
{
    std::vector<std::pair<double, juce::Colour>> inked;
    const auto inside = area.getIntersection(image.getBounds());
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const auto pixel = ground.overlaidWith(image.getPixelAt(x, y));
            if (const double c = contrast(pixel, ground); c > 1.05)
                inked.emplace_back(c, pixel);
        }
    if (inked.empty())
        return {1.0, ground, ground};
    std::sort(inked.begin(), inked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const double share = zoom < 1.0f ? 0.95 : 0.9;
    const auto& [c, pixel] = inked[static_cast<std::size_t>(static_cast<double>(inked.size()) * share)];
    return {c, pixel, ground};
}

// How many pixels of two equal areas differ by at least 3:1, position by
// position: a mark one state has and the other has not, whatever colours the
// two states share.
inline int pixelsApart(const juce::Image& image, juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    int apart = 0;
    for (int dy = 0; dy < std::min(a.getHeight(), b.getHeight()); ++dy)
        for (int dx = 0; dx < std::min(a.getWidth(), b.getWidth()); ++dx)
        {
            const auto pa = image.getPixelAt(a.getX() + dx, a.getY() + dy);
            const auto pb = image.getPixelAt(b.getX() + dx, b.getY() + dy);
            apart += contrast(pa, pb) >= markMinimum ? 1 : 0;
        }
    return apart;
}

// --- probes of a painted view -------------------------------------------------

enum class Kind
{
    text,
    mark
};

// One thing a view draws: where it lies (in the view's own coordinates) and
// where its ground shows, which is measured round it when not given.
struct Probe
{
    std::string what;
    Kind kind;
    juce::Rectangle<float> area;
    std::optional<juce::Rectangle<float>> ground = std::nullopt;
};

inline Measured measure(const juce::Image& image, float zoom, const Probe& probe)
{
    const auto area = pixelsOf(probe.area, zoom);
    const auto groundArea = probe.ground ? pixelsOf(*probe.ground, zoom) : area.expanded(juce::roundToInt(4 * zoom));
    const auto ground = groundOf(image, groundArea, probe.ground ? juce::Rectangle<int>() : area);
    return probe.kind == Kind::text ? textContrast(image, area, ground, zoom) : markContrast(image, area, ground);
}

// Every probe of a painted view, each failure with what it is, where and how
// far it falls short.
inline void expectReadable(const juce::Image& image, float zoom, const std::vector<Probe>& probes)
{
    for (const auto& probe : probes)
    {
        const Measured m = measure(image, zoom, probe);
        const double minimum = probe.kind == Kind::text ? textMinimum : markMinimum;
        EXPECT_GE(m.contrast, minimum) << probe.what << " at " << probe.area.toString() << ": " << describe(m);
    }
}

// Two states side by side: apart by at least 3:1 in colour, or else by a
// shape, which the given check finds in the picture.
struct StatePair
{
    std::string what;
    Probe first;
    Probe second;
    std::function<testing::AssertionResult(const juce::Image&, float)> shape = nullptr;
};

inline void expectApart(const juce::Image& image, float zoom, const std::vector<StatePair>& pairs)
{
    for (const auto& pair : pairs)
    {
        const Measured a = measure(image, zoom, pair.first);
        const Measured b = measure(image, zoom, pair.second);
        const double apart = contrast(a.ink, b.ink);
        if (apart >= markMinimum)
            continue;
        if (pair.shape)
            EXPECT_TRUE(pair.shape(image, zoom)) << pair.what << ": " << hex(a.ink) << " and " << hex(b.ink) << " are "
                                                 << juce::String(apart, 2) << ":1 apart, and no shape tells them";
        else
            ADD_FAILURE() << pair.what << ": " << hex(a.ink) << " and " << hex(b.ink) << " are only "
                          << juce::String(apart, 2) << ":1 apart";
    }
}

// A shape one state has and its neighbour has not: enough pixels of the two
// areas, position by position, at least 3:1 apart.
inline std::function<testing::AssertionResult(const juce::Image&, float)> shapeApart(juce::Rectangle<float> a,
                                                                                     juce::Rectangle<float> b)
{
    return [a, b](const juce::Image& image, float zoom) -> testing::AssertionResult {
        const int apart = pixelsApart(image, pixelsOf(a, zoom), pixelsOf(b, zoom));
        const int enough = juce::roundToInt(6.0f * zoom * zoom);
        if (apart >= enough)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "only " << apart << " pixels tell their shapes apart, " << enough << " needed";
    };
}

// The built-in themes.
inline const Library& themes()
{
    return builtinLibrary();
}

// "<theme> at 75 %": where a failure was seen.
inline std::string atZoom(const std::string& theme, float zoom)
{
    return theme + " at " + std::to_string(juce::roundToInt(zoom * 100)) + " %";
}

} // namespace rv::test
