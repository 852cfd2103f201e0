// Where a texel of a terrain map's resident image lies. The image is kept
// page by page, as the level files cut it: bands of one page's rows from
// the top, each band's pages from the left, each page's rows one after
// another. A page and its padding are then read from a few runs lying
// together instead of rows a whole image width apart. Past the last whole
// page the pages are narrower (or the band shorter), so the image still
// holds exactly columns x rows texels.
#pragma once

#include <algorithm>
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

    static PResidentLayout of(std::uint64_t columns, std::uint64_t rows, std::uint64_t side) {
        const bool powerOfTwo = side > 1 && (side & (side - 1)) == 0;
        return {columns, rows, side, powerOfTwo ? side - 1 : 0};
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
};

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
