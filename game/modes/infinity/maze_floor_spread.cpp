// The floor's search links and spread sums (the distance fields from chosen
// cells and the occupied cells), the far-cell draw weighted by them, and
// the nearest listed cell along a path.
#include "game/modes/infinity/maze_floor.h"

#include <algorithm>
#include <cmath>

namespace {

// x to the power; whole powers by multiplication, which every machine
// rounds alike (a library's pow may differ in its last bit between
// processors).
double raised(double x, double power) {
    // A power of 3 multiplies twice. Zero, negative and fractional powers and those above 64 go to
    // std::pow, and the upper bound also keeps the conversion to an integer in range.
    if (power == std::floor(power) && power > 0.0 && power <= 64.0) {
        double result = x;
        for (auto n = static_cast<std::int32_t>(power); n > 1; --n) {
            result *= x;
        }
        return result;
    }
    return std::pow(x, power);
}

}  // namespace

void MazeFloor::clearSearchLinks() {
    for (MazeNode& node : nodes) {
        // Only the parent link is reset; the other fields of a node keep their values.
        node.parent = nullptr;
    }
}

void MazeFloor::clearSpreadSums() {
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            cellAt(row, column)->spreadSum = 0;
        }
    }
}

// Turns the sums left by spread into lottery weights. It changes the sums in place, so a second
// call without a fresh spread would cut them again.
bool MazeFloor::spreadWeights(LotteryList<MazeCell*>& list) {
    if (rows == 0 || columns == 0) {
        return false;
    }
    std::uint64_t smallest = 0;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const std::uint64_t sum = cellAt(row, column)->spreadSum;
            // Zero means a barred cell, so it never counts as the smallest; it also serves as the
            // start value for none found yet.
            smallest = sum != 0 && (smallest == 0 || sum < smallest) ? sum : smallest;
        }
    }
    // Half the smallest comes off every sum, so the nearest cells keep a chance.
    const auto cut = static_cast<std::uint64_t>(static_cast<double>(smallest) / 2.0);
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (cell->spreadSum != 0) {
                // Sums of 10 and 14 lose 5 and become 5 and 9, which widens the odds between near
                // and far. As the cut is at most half the smallest, no nonzero sum drops to zero
                // and becomes barred.
                cell->spreadSum -= cut;
            }
            if (cell->isFiller == 0 && cell->spreadSum != 0) {
                (void)list.add(cell, static_cast<float>(cell->spreadSum));
            }
        }
    }
    return true;
}

// Expects the sums to be filled by spread beforehand. On failure out is left unwritten.
bool MazeFloor::pickFarCell(RandMgr* random, MazeCell** out) {
    LotteryList<MazeCell*> list;
    // spreadWeights also returns true when it added no cell, so the count needs its own test.
    if (!spreadWeights(list) || list.count() == 0) {
        return false;
    }
    list.draw(1, random);
    if (list.count() == 0) {
        return false;
    }
    *out = list.items[0];
    return true;
}

// Returns a position in path, not a cell, and 0xFFFF when none qualifies. The search wraps round
// the end: with 5 entries and index 2, forward tries 3, 4, 0, 1 and backward tries 1, 0, 4, 3.
std::uint32_t findNearestListedCell(const Zizuz::PArray<MazeCell*>& list, const Zizuz::PArray<MazeCell*>& path,
                                    std::uint32_t index, bool forward) {
    const std::uint32_t n = path.count();
    const auto qualifies = [&](std::uint32_t at) {
        if (!list.contains(path[at])) {
            return false;
        }
        // Being listed is not enough: entries closer than 2 by cyclicDistance are passed over.
        return cyclicDistance(at, index, n) >= 2;
    };
    if (forward) {
        for (std::uint32_t at = index + 1; at < n; ++at) {
            if (qualifies(at)) {
                return at;
            }
        }
        for (std::uint32_t at = 0; at < index && at < n; ++at) {
            if (qualifies(at)) {
                return at;
            }
        }
        return 0xFFFF;
    }
    // The test comes before the decrement, so the unsigned counter can reach entry 0 without
    // wrapping in the body. An index past the end starts from the last entry.
    for (std::uint32_t at = index < n ? index : n; at-- > 0;) {
        if (qualifies(at)) {
            return at;
        }
    }
    for (std::uint32_t at = n; at-- > index + 1;) {
        if (qualifies(at)) {
            return at;
        }
    }
    return 0xFFFF;
}

// Adds one source's field to the sums, in one of two opposite shapes. With a power above 1 the
// gain is largest at the source; otherwise the Manhattan distance is added, so far cells gain most
// and radius is used to bar the near ones.
void MazeFloor::spread(std::int32_t row, std::int32_t column, std::uint32_t radius, double power) {
    bool anySet = false;
    for (std::int32_t c = 0; c < columns && !anySet; ++c) {
        for (std::int32_t r = 0; r < rows && !anySet; ++r) {
            // This must be known before the main loop, which changes the sums. It tells a blank
            // field, where zero means untouched, from a later source, where zero means barred.
            anySet = cellAt(r, c)->spreadSum != 0;
        }
    }
    const double diagonal = std::sqrt(static_cast<double>(columns) * columns + static_cast<double>(rows) * rows);
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            MazeCell* cell = cellAt(r, c);
            const std::int32_t dr = r - row;
            const std::int32_t dc = c - column;
            if (power > 1.0) {
                const double apart = std::sqrt(static_cast<double>(dr) * dr + static_cast<double>(dc) * dc);
                // On 3 rows by 4 columns the diagonal is 5, so with power 2 the source cell gains
                // 25 and a cell two steps along its row gains 9.
                const double gain = raised(diagonal - apart, power);
                // Gains that are not positive add nothing, which also keeps negative values and
                // NaN out of the unsigned conversion.
                cell->spreadSum += gain > 0.0 ? static_cast<std::uint64_t>(gain) : 0u;
                continue;
            }
            const auto manhattan = static_cast<std::uint32_t>((dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc));
            if (manhattan <= radius) {
                cell->spreadSum = 0;
            } else if (!anySet || cell->spreadSum != 0) {
                cell->spreadSum += manhattan;
            }
        }
    }
}

void MazeFloor::markOccupied(MazeCell* cell) {
    if (cell == nullptr || occupiedCells.contains(cell)) {
        return;
    }
    (void)occupiedCells.pushBack(cell);
    // The field is rebuilt from all occupied cells, which overwrites the sums any earlier spread
    // left. Callers must finish with those sums first.
    clearSpreadSums();
    for (const MazeCell* source : occupiedCells) {
        spread(source->row, source->column, 0, 1.0);
    }
    std::uint64_t largest = 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            largest = std::max(largest, cellAt(r, c)->spreadSum);
        }
    }
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            MazeCell* each = cellAt(r, c);
            // The guard avoids dividing by zero when no cell has a sum, as on a floor of one cell.
            const float share =
                largest != 0 ? static_cast<float>(each->spreadSum) / static_cast<float>(largest) : 0.0f;
            // The cube favours distance strongly: half the largest sum gives 0.125. Occupied cells
            // have a sum of zero and so a weight of zero.
            each->weights[MazeCell::kWeightCount - 1] = share * share * share;
        }
    }
}

void MazeFloor::clearMargins(std::int32_t rowOffset, std::int32_t columnOffset) {
    // Only negative offsets make a margin, and it applies to both sides: -2 on 8 rows leaves rows
    // 2 to 5. Cleared cells then count as barred in spreadWeights, so this belongs between spread
    // and the draw.
    const std::int32_t rowMargin = rowOffset < 0 ? -rowOffset : 0;
    const std::int32_t columnMargin = columnOffset < 0 ? -columnOffset : 0;
    for (std::int32_t c = 0; c < columns; ++c) {
        for (std::int32_t r = 0; r < rows; ++r) {
            if (r < rowMargin || r >= rows - rowMargin || c < columnMargin || c >= columns - columnMargin) {
                cellAt(r, c)->spreadSum = 0;
            }
        }
    }
}
