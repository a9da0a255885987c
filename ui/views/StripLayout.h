#pragma once

#include "model/RenderedSong.h"

#include <vector>

namespace rv::ui {

// Where one section's block lies in the section strip. `index` is the
// section's index in the rendered song's section list.
struct BlockRect
{
    int index = 0;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// The section strip's geometry, apart from any component so that the Song tab
// can lay out its tab by the same rules. Every block is a fixed part (64 px, or
// 28 px for the closing "ending" bar) plus p pixels per quarter note of its
// section; blocks are 76 px high with 4 px between them, rows 86 px apart.
namespace strip {

constexpr float blockHeight = 76.0f;
constexpr float blockGap = 4.0f;
constexpr float rowPitch = 86.0f;
constexpr float top = 2.0f;
constexpr float endingWidth = 28.0f;
constexpr float fixedBlockWidth = 64.0f;
constexpr int mostRows = 3;

// The one-bar section the renderer adds after a closing fill.
bool isEnding(const SectionSpan& span);

// F: the fixed parts of all blocks and the gaps between them.
double fixedWidth(const std::vector<SectionSpan>& sections);

// Q: the quarter notes of all sections but "ending", each at least one tick
// long, and at least 1 in all.
double quarters(const std::vector<SectionSpan>& sections);

double blockWidth(const SectionSpan& span, double pixelsPerQuarter);

struct Layout
{
    std::vector<BlockRect> blocks;
    int rows = 0;
};

// Left to right from (0, 2); a block that would pass maxRowWidth (with half a
// pixel of tolerance) starts a new row unless it is the first of its row.
Layout layOut(const std::vector<SectionSpan>& sections, double maxRowWidth, double pixelsPerQuarter);

// One row: the blocks fill the width exactly. More rows: from rows × width
// worth of blocks, 3 % less per try until the blocks fit in `rows` rows; below
// 3 px per quarter the search gives up and the blocks take more rows.
double pixelsPerQuarter(const std::vector<SectionSpan>& sections, int width, int rows);

Layout layOutStrip(const std::vector<SectionSpan>& sections, int width, int rows);

// The fewest rows (at most 3) that give at least 6 px per quarter, else at
// least 3 px, else 1.
int rowsFor(const std::vector<SectionSpan>& sections, int width, int maxRows);

// A single row never drops below 3 px per quarter: it grows and scrolls.
int preferredWidth(const std::vector<SectionSpan>& sections, int rows, int available);

} // namespace strip
} // namespace rv::ui
