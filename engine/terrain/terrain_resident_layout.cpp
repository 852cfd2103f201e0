// Region copies out of a resident image kept page by page.
#include "engine/terrain/terrain_resident_layout.h"

#include <cstddef>
#include <cstring>

#include "engine/terrain/padded_rows_copy.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Row runs up to this long are copied in place rather than by the library.
constexpr std::uint64_t kFewBytes = 32;
// The page runs of a row copied side by side, row after row: a page and
// its padding lie across three.
constexpr std::uint32_t kRunsAtOnce = 3;

// bytes bytes, kWord to 2 x kWord of them, by two moves that may overlap.
template <std::size_t kWord>
[[gnu::always_inline]] inline void copyByTwoMoves(std::uint8_t* target, const std::uint8_t* source, std::uint64_t bytes) {
    std::uint8_t head[kWord];
    std::uint8_t tail[kWord];
    std::memcpy(head, source, kWord);
    std::memcpy(tail, source + bytes - kWord, kWord);
    std::memcpy(target, head, kWord);
    std::memcpy(target + bytes - kWord, tail, kWord);
}

// A few bytes moved in place: the padding's runs at the sides of a page
// are two or four texels a row, where a library call costs more than the
// copy.
[[gnu::always_inline]] inline void copyFew(std::uint8_t* target, const std::uint8_t* source, std::uint64_t bytes) {
    if (bytes >= 16) {
        copyByTwoMoves<16>(target, source, bytes);
    } else if (bytes >= 8) {
        copyByTwoMoves<8>(target, source, bytes);
    } else if (bytes >= 4) {
        copyByTwoMoves<4>(target, source, bytes);
    } else {
        for (; bytes != 0; --bytes) {
            *target++ = *source++;
        }
    }
}

// Every step-th texel of a row: a copy of a size known here is a move, not
// a library call per texel (coarser levels are read this way).
template <std::uint32_t kTexel>
void copyEveryStep(std::uint8_t* target, const std::uint8_t* source, std::uint32_t columns, std::uint64_t step) {
    for (std::uint32_t column = 0; column < columns; ++column) {
        std::memcpy(target + std::uint64_t{column} * kTexel, source + column * step * kTexel, kTexel);
    }
}

// Every step-th of columns texels.
void copyEvery(std::uint8_t* target, const std::uint8_t* source, std::uint32_t columns, std::uint64_t step,
               std::uint32_t texel) {
    if (texel == 2) {
        copyEveryStep<2>(target, source, columns, step);
    } else if (texel == 4) {
        copyEveryStep<4>(target, source, columns, step);
    } else {
        for (std::uint32_t column = 0; column < columns; ++column) {
            std::memcpy(target + std::uint64_t{column} * texel, source + column * step * texel, texel);
        }
    }
}

// Whole runs of texels side by side, row after row: the common read of a
// page at the resident level, with the runs' pointers kept at hand.
template <std::uint32_t kRuns>
[[gnu::always_inline]] inline void copyRuns(std::uint8_t* const* firstTargets, std::uint64_t targetPitch,
                                            const std::uint8_t* const* firstSources, const std::uint64_t* pitches,
                                            const std::uint64_t* bytes, std::uint32_t rows) {
    std::uint8_t* targets[kRuns];
    const std::uint8_t* sources[kRuns];
    std::uint64_t sourcePitches[kRuns];
    std::uint64_t runBytes[kRuns];
#pragma GCC unroll 4
    for (std::uint32_t j = 0; j < kRuns; ++j) {
        sourcePitches[j] = pitches[j];
        runBytes[j] = bytes[j];
        targets[j] = firstTargets[j];
        sources[j] = firstSources[j];
    }
    for (std::uint32_t r = 0; r < rows; ++r) {
#pragma GCC unroll 4
        for (std::uint32_t j = 0; j < kRuns; ++j) {
            if (runBytes[j] <= kFewBytes) {
                copyFew(targets[j], sources[j], runBytes[j]);
            } else {
                std::memcpy(targets[j], sources[j], runBytes[j]);
            }
            targets[j] += targetPitch;
            sources[j] += sourcePitches[j];
        }
    }
}

// The part of a region's row that lies in one page run, and which of the
// run's kept edges holds it, if one does.
enum class EdgeOfRun { kNone, kFirst, kLast };
struct RowPart {
    PResidentLayout::Run m_run;
    std::uint64_t m_column;
    std::uint64_t m_targetOffset;
    std::uint32_t m_columns;
    EdgeOfRun m_edge;
    // Bytes from one source row to the next, and bytes a row: the same in
    // every band.
    std::uint64_t m_pitch;
    std::uint64_t m_bytes;
};

EdgeOfRun edgeHolding(const PResidentLayout& layout, const RowPart& part, std::uint64_t step) {
    if (layout.m_edge == 0 || step != 1 || part.m_columns != layout.m_edge) {
        return EdgeOfRun::kNone;
    }
    if (part.m_column == part.m_run.m_left) {
        return EdgeOfRun::kFirst;
    }
    return part.m_column + layout.m_edge == part.m_run.m_left + part.m_run.m_width ? EdgeOfRun::kLast : EdgeOfRun::kNone;
}

}  // namespace

void keepPageEdges(const PResidentLayout& layout, std::uint8_t* image, std::uint32_t texel) {
    if (layout.m_edge == 0) {
        return;
    }
    const std::uint64_t bytes = layout.m_edge * texel;
    for (std::uint64_t top = 0; top < layout.m_rows; top += layout.m_side) {
        const PResidentLayout::Band band = layout.bandOf(top);
        for (std::uint64_t left = 0; left < layout.m_columns; left += layout.m_side) {
            const PResidentLayout::Run run = layout.runOf(left);
            const std::uint64_t lastColumn = run.m_left + run.m_width - layout.m_edge;
            for (std::uint64_t row = band.m_top; row < band.m_top + band.m_height; ++row) {
                std::memcpy(image + layout.edgeOffset(band, run, false, run.m_left, row) * texel,
                            image + PResidentLayout::offset(band, run, run.m_left, row) * texel, bytes);
                std::memcpy(image + layout.edgeOffset(band, run, true, lastColumn, row) * texel,
                            image + PResidentLayout::offset(band, run, lastColumn, row) * texel, bytes);
            }
        }
    }
}

void copyResidentRegion(const PResidentLayout& layout, const std::uint8_t* image, std::uint32_t texel,
                        const PResidentRegion& region) {
    const std::uint64_t rowStep = 1ull << region.m_rowShift;
    for (std::uint32_t done = 0; done < region.m_columns;) {
        // The row's parts, page by page: each output row is written front to
        // back while each page's rows are read one after another.
        RowPart parts[kRunsAtOnce];
        std::uint32_t partCount = 0;
        for (; done < region.m_columns && partCount < kRunsAtOnce; ++partCount) {
            RowPart& part = parts[partCount];
            part.m_column = region.m_column + std::uint64_t{done} * region.m_step;
            part.m_run = layout.runOf(part.m_column);
            const std::uint64_t runLeft = part.m_run.m_left + part.m_run.m_width - part.m_column;
            // Whole-texel reads (the common one) need no division.
            const std::uint64_t inRun = region.m_step == 1 ? runLeft : (runLeft + region.m_step - 1) / region.m_step;
            part.m_columns = static_cast<std::uint32_t>(std::min<std::uint64_t>(region.m_columns - done, inRun));
            part.m_targetOffset = std::uint64_t{done} * texel;
            part.m_edge = edgeHolding(layout, part, region.m_step);
            const std::uint64_t sourceRow = part.m_edge != EdgeOfRun::kNone ? layout.m_edge : part.m_run.m_width;
            part.m_pitch = (sourceRow << region.m_rowShift) * texel;
            part.m_bytes = std::uint64_t{part.m_columns} * texel;
            done += part.m_columns;
        }
        for (std::uint32_t i = 0; i < region.m_rows;) {
            const std::uint64_t row = region.m_row + (std::uint64_t{i} << region.m_rowShift);
            const PResidentLayout::Band band = layout.bandOf(row);
            const std::uint64_t bandLeft = (band.m_top + band.m_height - row + rowStep - 1) >> region.m_rowShift;
            const auto blockRows = static_cast<std::uint32_t>(std::min<std::uint64_t>(region.m_rows - i, bandLeft));
            const std::uint8_t* sources[kRunsAtOnce];
            std::uint64_t pitches[kRunsAtOnce];
            for (std::uint32_t j = 0; j < partCount; ++j) {
                const RowPart& part = parts[j];
                const std::uint64_t offset =
                    part.m_edge != EdgeOfRun::kNone
                        ? layout.edgeOffset(band, part.m_run, part.m_edge == EdgeOfRun::kLast, part.m_column, row)
                        : PResidentLayout::offset(band, part.m_run, part.m_column, row);
                sources[j] = image + offset * texel;
                pitches[j] = part.m_pitch;
            }
            std::uint8_t* target = region.m_target + std::uint64_t{i} * region.m_targetPitch;
            if (region.m_step == 1) {
                std::uint8_t* targets[kRunsAtOnce];
                std::uint64_t bytes[kRunsAtOnce];
                for (std::uint32_t j = 0; j < partCount; ++j) {
                    targets[j] = target + parts[j].m_targetOffset;
                    bytes[j] = parts[j].m_bytes;
                }
                if (partCount == 3) {
                    if (!copyPaddedRowsOfKnownSizes(targets[0], region.m_targetPitch, sources, pitches, bytes, blockRows,
                                                    processorHasWideMoves())) {
                        copyRuns<3>(targets, region.m_targetPitch, sources, pitches, bytes, blockRows);
                    }
                } else if (partCount == 2) {
                    copyRuns<2>(targets, region.m_targetPitch, sources, pitches, bytes, blockRows);
                } else {
                    copyRuns<1>(targets, region.m_targetPitch, sources, pitches, bytes, blockRows);
                }
            } else {
                for (std::uint32_t r = 0; r < blockRows; ++r, target += region.m_targetPitch) {
                    for (std::uint32_t j = 0; j < partCount; ++j) {
                        copyEvery(target + parts[j].m_targetOffset, sources[j], parts[j].m_columns, region.m_step, texel);
                        sources[j] += pitches[j];
                    }
                }
            }
            i += blockRows;
        }
    }
}

}  // namespace PTerrain
}  // namespace Zizuz
