// The floor's search links and spread sums, the far-cell draw weighted by
// them, and the nearest listed cell along a path.
#include "game/modes/infinity/maze_floor.h"

void MazeFloor::clearSearchLinks() {
    for (MazeSearchNode& node : nodes) {
        node.link = nullptr;
    }
}

void MazeFloor::clearSpreadSums() {
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            cellAt(row, column)->spreadSum = 0;
        }
    }
}

bool MazeFloor::spreadWeights(LotteryList<MazeCell*>& list) {
    if (rows == 0 || columns == 0) {
        return false;
    }
    std::uint64_t smallest = 0;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const std::uint64_t sum = cellAt(row, column)->spreadSum;
            smallest = sum != 0 && (smallest == 0 || sum < smallest) ? sum : smallest;
        }
    }
    // Half the smallest comes off every sum, so the nearest cells keep a chance.
    const auto cut = static_cast<std::uint64_t>(static_cast<double>(smallest) / 2.0);
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (cell->spreadSum != 0) {
                cell->spreadSum -= cut;
            }
            if (cell->isFiller == 0 && cell->spreadSum != 0) {
                (void)list.add(cell, static_cast<float>(cell->spreadSum));
            }
        }
    }
    return true;
}

bool MazeFloor::pickFarCell(RandMgr* random, MazeCell** out) {
    LotteryList<MazeCell*> list;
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

std::uint32_t findNearestListedCell(const Zizuz::PArray<MazeCell*>& list, const Zizuz::PArray<MazeCell*>& path,
                                    std::uint32_t index, bool forward) {
    const std::uint32_t n = path.count();
    const auto qualifies = [&](std::uint32_t at) {
        if (!list.contains(path[at])) {
            return false;
        }
        const std::uint32_t apart = at > index ? at - index : index - at;
        return (apart < n - apart ? apart : n - apart) >= 2;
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
