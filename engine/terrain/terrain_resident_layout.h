// Where a texel of a terrain map's resident image lies. The image is kept
// page by page, as the level files cut it: bands of one page's rows from
// the top, each band's pages from the left, each page's rows one after
// another. A page and its padding are then read from a few runs lying
// together instead of rows a whole image width apart. Past the last whole
// page the pages are narrower (or the band shorter), so the image still
// holds exactly columns x rows texels. After it may follow each page's first
// and last few columns a second time (its edges), so that the sides of a
// padded page come from a few lines together rather than one line a row
// from each neighbour.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

namespace Zizuz {
namespace PTerrain {

struct PResidentLayout {
    std::uint64_t m_columns = 0;
    std::uint64_t m_rows = 0;
    // The page side in texels of the level; never 0 for a non-empty image.
    std::uint64_t m_side = 1;
    // side - 1 when the side is a power of two above 1 (as page sizes are):
    // the page of a texel is then a mask away rather than a division.
    std::uint64_t m_sideMask = 0;
    // The columns of each page edge kept after the image; 0 for none.
    std::uint64_t m_edge = 0;
    // Page runs across the image.
    std::uint64_t m_runCount = 0;

    // Edges edge columns wide are kept only where every page run is at
    // least that wide and they take at most half of each page.
    static PResidentLayout of(std::uint64_t columns, std::uint64_t rows, std::uint64_t side, std::uint64_t edge = 0) {
        const bool powerOfTwo = side > 1 && (side & (side - 1)) == 0;
        const std::uint64_t partRun = side != 0 ? columns % side : 0;
        const bool edges = edge != 0 && 2 * edge <= side && (partRun == 0 || partRun >= edge);
        const std::uint64_t runs = side != 0 ? columns / side + (partRun != 0 ? 1 : 0) : 0;
        return {columns, rows, side, powerOfTwo ? side - 1 : 0, edges ? edge : 0, runs};
    }

    // The page run of a row that holds a column: its first column and width.
    struct Run {
        std::uint64_t m_left;
        std::uint64_t m_width;
    };
    // The band of pages that holds a row: its first row and height, and the
    // texel offset at which it starts.
    struct Band {
        std::uint64_t m_top;
        std::uint64_t m_height;
        std::uint64_t m_start;
    };

    std::uint64_t pageStart(std::uint64_t texel) const {
        return m_sideMask != 0 ? texel & ~m_sideMask : texel - texel % m_side;
    }
    // The index of the page that holds a texel along either axis.
    std::uint64_t pageIndex(std::uint64_t texel) const {
        return m_sideMask != 0 ? texel >> std::countr_zero(m_side) : texel / m_side;
    }
    Run runOf(std::uint64_t column) const {
        const std::uint64_t left = pageStart(column);
        return {left, std::min(m_side, m_columns - left)};
    }
    Band bandOf(std::uint64_t row) const {
        const std::uint64_t top = pageStart(row);
        return {top, std::min(m_side, m_rows - top), top * m_columns};
    }
    // The texel offset of (column, row) of the page run in the band.
    static std::uint64_t offset(const Band& band, const Run& run, std::uint64_t column, std::uint64_t row) {
        return band.m_start + run.m_left * band.m_height + (row - band.m_top) * run.m_width + (column - run.m_left);
    }
    std::uint64_t offset(std::uint64_t column, std::uint64_t row) const {
        return offset(bandOf(row), runOf(column), column, row);
    }

    // Texels of the edges after the image: two a page run, down every row.
    std::uint64_t edgeTexels() const { return m_rows * m_runCount * 2 * m_edge; }
    // The texel offset, from the image's start, of (column, row) in the
    // kept copy of the run's first (last false) or last m_edge columns. A
    // band's edges lie run by run, the first before the last, each row
    // m_edge texels after the one above.
    std::uint64_t edgeOffset(const Band& band, const Run& run, bool last, std::uint64_t column, std::uint64_t row) const {
        const std::uint64_t firstColumn = last ? run.m_left + run.m_width - m_edge : run.m_left;
        const std::uint64_t edge = pageIndex(run.m_left) * 2 + (last ? 1 : 0);
        return m_columns * m_rows + band.m_top * m_runCount * 2 * m_edge + edge * band.m_height * m_edge +
               (row - band.m_top) * m_edge + (column - firstColumn);
    }
};

// Copies every page's edges out of the image into their place after it.
void keepPageEdges(const PResidentLayout& layout, std::uint8_t* image, std::uint32_t texel);

// Where a region of the image goes: rows x columns texels from (column,
// row), every step-th column and every (1 << rowShift)-th row, to rows
// targetPitch bytes apart. The region must lie inside the image.
struct PResidentRegion {
    std::uint64_t m_column = 0;
    std::uint64_t m_row = 0;
    std::uint32_t m_columns = 0;
    std::uint32_t m_rows = 0;
    std::uint64_t m_step = 1;
    std::uint32_t m_rowShift = 0;
    std::uint8_t* m_target = nullptr;
    std::uint64_t m_targetPitch = 0;
};
void copyResidentRegion(const PResidentLayout& layout, const std::uint8_t* image, std::uint32_t texel,
                        const PResidentRegion& region);

}  // namespace PTerrain
}  // namespace Zizuz
