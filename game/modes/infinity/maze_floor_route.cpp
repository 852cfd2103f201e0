// The route from the entrance to the exit: one search that records the
// distances from the entrance, the cells it reached and the route itself,
// and digs towards the exit when the exit stays out of reach.
#include "game/modes/infinity/maze_floor.h"

#include "game/modes/infinity/maze_maker.h"

namespace {

constexpr std::uint32_t kMostDigs = 5;

// Corridor or room: the class a widened chip keeps.
std::uint32_t openClass(const MazeCell& cell) {
    const std::uint32_t flags = cell.chipFlagsOf();
    return (flags & MazeChipFlag::Corridor) != 0 ? MazeChipFlag::Corridor
           : (flags & MazeChipFlag::Room) != 0   ? MazeChipFlag::Room
                                                 : 0u;
}

}  // namespace

void MazeFloor::dig(MazeCell& cell, std::uint32_t side) {
    MazeCell* next = neighbour(cell, side);
    if (owner == nullptr || next == nullptr || next->isFiller != 0 || next->row >= rows || next->column >= columns) {
        return;
    }
    const std::uint32_t cellClass = openClass(cell);
    const std::uint32_t nextClass = openClass(*next);
    if (cellClass == 0 || nextClass == 0) {
        return;
    }
    Zizuz::PArray<std::int32_t> kinds;
    (void)owner->findChips(cell.chip->open | static_cast<std::int32_t>(side), cellClass, 0, kinds);
    cell.setChip(&owner->chips[kinds[0]], true);
    (void)owner->findChips(next->chip->open | static_cast<std::int32_t>(MazeSide::opposite(side)), nextClass, 0,
                           kinds);
    next->setChip(&owner->chips[kinds[0]], true);
}

std::uint8_t MazeFloor::traceRoute(std::uint32_t& digs, bool& unreached) {
    clearSearchLinks();
    for (MazeCell& cell : cells) {
        cell.reached = 0;
        cell.distanceA = 0;
    }
    unreached = false;
    if (entranceCell == nullptr || exitCell == nullptr) {
        return 0;
    }
    MazeQueue& queue = startSearch(*entranceCell);
    MazeNode* start = nodeAt(entranceCell->row, entranceCell->column);
    Zizuz::PArray<MazeNode*> passed;
    std::uint8_t length = 0;
    MazeCell* nearest = nullptr;
    std::uint32_t best = 255;
    while (!queue.empty()) {
        const MazeNode entry = *queue.pop();
        MazeCell* cell = cellOf(entry);
        cell->reached = 1;
        if (entry.parent != nullptr) {
            MazeNode* node = nodeAt(entry.row, entry.column);
            if (cell == exitCell) {
                length = start->pathLength(node, &passed);
            } else {
                cell->distanceA = start->stepsFrom(node) & 0xFFu;
                const std::uint32_t apart = node->pathLength(nodeAt(exitCell->row, exitCell->column), nullptr);
                if (apart < best) {
                    best = apart;
                    nearest = cell;
                }
            }
        }
        // A side counts only when the neighbour opens back: an entrance
        // facing the wall of the exit's chip is no way through.
        expandNode(entry, queue, false, true, nullptr);
    }
    if (length != 0) {
        route.reset();
        (void)route.pushBack(entranceCell);
        for (std::uint32_t n = passed.count(); n-- > 0;) {
            (void)route.pushBack(cellOf(*passed[n]));
        }
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                const MazeCell* cell = cellAt(row, column);
                unreached = unreached || (cell->isFiller == 0 && !cell->isEmpty() && cell->reached == 0);
            }
        }
        return length;
    }
    if (nearest == nullptr || digs >= kMostDigs) {
        return 0;
    }
    if (nearest->row != exitCell->row) {
        dig(*nearest, nearest->row < exitCell->row ? MazeSide::Down : MazeSide::Up);
    }
    if (nearest->column != exitCell->column) {
        dig(*nearest, nearest->column > exitCell->column ? MazeSide::Left : MazeSide::Right);
    }
    ++digs;
    return traceRoute(digs, unreached);
}
