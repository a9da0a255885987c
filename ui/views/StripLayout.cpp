/*
 * Works out the section strip's geometry. Each block's width comes from its length in quarter
 * notes and a pixels-per-quarter scale, and layOut places the blocks in rows from left to right.
 * pixelsPerQuarter finds the scale for a width and row count. rowsFor picks the row count, and
 * preferredWidth the width, by trying those scales.
 */
#include "ui/views/StripLayout.h"

#include "model/TimeSignature.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rv::ui::strip {

namespace {
constexpr double tolerance = 0.5;
constexpr double searchStep = 0.97;
constexpr double minimumPixels = 3.0;
constexpr double comfortablePixels = 6.0;

double sectionQuarters(const SectionSpan& span)
{
    // A zero-length or reversed span still counts as one tick, so no section has zero length.
    return std::max(1, span.endTick - span.startTick) / static_cast<double>(ticksPerQuarter);
}
} // namespace

bool isEnding(const SectionSpan& span)
{
    return span.name == "ending";
}

double fixedWidth(const std::vector<SectionSpan>& sections)
{
    if (sections.empty())
        return 0.0;
    // Gaps fall only between blocks: three sections, one of them the ending, give 2 × 4 + 64 + 64
    // + 28 = 164.
    double width = blockGap * static_cast<double>(sections.size() - 1);
    for (const SectionSpan& span : sections)
        width += isEnding(span) ? endingWidth : fixedBlockWidth;
    return width;
}

double quarters(const std::vector<SectionSpan>& sections)
{
    double sum = 0.0;
    for (const SectionSpan& span : sections)
        if (!isEnding(span))
            sum += sectionQuarters(span);
    return std::max(1.0, sum);
}

double blockWidth(const SectionSpan& span, double pixelsPerQuarter)
{
    if (isEnding(span))
        return endingWidth;
    return sectionQuarters(span) * pixelsPerQuarter + fixedBlockWidth;
}

Layout layOut(const std::vector<SectionSpan>& sections, double maxRowWidth, double pixelsPerQuarter)
{
    Layout layout;
    if (sections.empty())
        return layout;
    layout.rows = 1;
    double x = 0.0;
    double y = top;
    bool rowHasBlock = false;
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        const double w = blockWidth(sections[i], pixelsPerQuarter);
        // The first block of a row is placed even when it is wider than the row, so an oversized
        // block gets a row of its own.
        if (rowHasBlock && x + w > maxRowWidth + tolerance)
        {
            y += rowPitch;
            x = 0.0;
            ++layout.rows;
        }
        layout.blocks.push_back({static_cast<int>(i), static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(w), blockHeight});
        rowHasBlock = true;
        x += w + blockGap;
    }
    return layout;
}

double pixelsPerQuarter(const std::vector<SectionSpan>& sections, int width, int rows)
{
    const double f = fixedWidth(sections);
    const double q = quarters(sections);
    if (rows < 2)
        return std::max(0.0, (width - f) / q);
    // Clamped like the one-row case: a strip narrower than its fixed parts
    // would otherwise get negative block widths.
    double p = std::max(0.0, (static_cast<double>(rows) * width - f) / q);
    while (p >= minimumPixels)
    {
        // The loop can end with p below 3 px; rowsFor counts such a row count as failing both of
        // its thresholds.
        if (layOut(sections, width, p).rows <= rows)
            break;
        p *= searchStep;
    }
    return p;
}

Layout layOutStrip(const std::vector<SectionSpan>& sections, int width, int rows)
{
    // A single row has no width limit, so it never wraps, even when the blocks pass the width.
    const double maxRowWidth = rows < 2 ? std::numeric_limits<double>::infinity() : static_cast<double>(width);
    return layOut(sections, maxRowWidth, pixelsPerQuarter(sections, width, rows));
}

int rowsFor(const std::vector<SectionSpan>& sections, int width, int maxRows)
{
    if (sections.empty())
        return 1;
    std::vector<double> pixels;
    // maxRows is clamped to 1 to 3, so at most three scales are computed.
    for (int rows = 1; rows <= std::clamp(maxRows, 1, mostRows); ++rows)
        pixels.push_back(pixelsPerQuarter(sections, width, rows));
    for (const double wanted : {comfortablePixels, minimumPixels})
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] >= wanted)
                return static_cast<int>(i) + 1;
    return 1;
}

int preferredWidth(const std::vector<SectionSpan>& sections, int rows, int available)
{
    if (rows > 1 || sections.empty())
        return available;
    // This is the width at which one row gets exactly 3 px per quarter: with Q 32 and F 164 it is
    // 3 × 32 + 164 = 260.
    const double narrowest = std::ceil(minimumPixels * quarters(sections) + fixedWidth(sections));
    return std::max(available, static_cast<int>(narrowest));
}

} // namespace rv::ui::strip
