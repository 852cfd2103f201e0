// The breadth-first searches of the floor: one expansion step, the loops of
// the corridor network and the detours behind a cell's closed sides.
#include "game/modes/infinity/maze_floor.h"

namespace {

// Left, Right, Up, Down: the order every search step tries.
constexpr std::uint32_t kSearchSides[] = {MazeSide::Left, MazeSide::Right, MazeSide::Up, MazeSide::Down};

// Both masks use the MazeSide bits, so expandNode can treat them alike. A cell without a chip has
// no open side when the chip's openings are asked for.
std::uint32_t searchMask(const MazeCell& cell, bool useGround) {
    if (useGround) {
        return cell.groundMask();
    }
    return cell.chip != nullptr ? static_cast<std::uint32_t>(cell.chip->open) & MazeSide::All : 0u;
}

}  // namespace

// The queue and the parent links belong to the floor, so one search can run at a time: starting
// another wipes the state of the first. The start is pushed without setting a parent, and the
// search loops take an entry with a null parent for the start.
MazeQueue& MazeFloor::startSearch(const MazeCell& start) {
    clearSearchLinks();
    searchQueue.reset();
    MazeNode first;
    first.row = start.row;
    first.column = start.column;
    (void)searchQueue.push(first);
    return searchQueue;
}

void MazeFloor::expandNode(const MazeNode& entry, MazeQueue& queue, bool useGround, bool requireBack,
                           MazeQueueFilter filter) {
    const std::uint32_t width = storedColumns;
    if (entry.row >= storedRows || entry.column >= width) {
        return;
    }
    // Cells and nodes share this index, with the stored width as stride and not the requested one.
    const std::uint32_t at = entry.row * width + entry.column;
    MazeNode* from = &nodes[at];
    const std::uint32_t mask = searchMask(cells[at], useGround);
    for (const std::uint32_t side : kSearchSides) {
        if ((mask & side) == 0) {
            continue;
        }
        // From row 0, a step up gives -1, which becomes 4294967295 as an unsigned value, so the
        // single comparison below catches both edges of the grid.
        const std::uint32_t row = static_cast<std::uint32_t>(entry.row + MazeSide::rowStep(side));
        const std::uint32_t column = static_cast<std::uint32_t>(entry.column + MazeSide::columnStep(side));
        // Off the grid the position wraps past its size.
        if (row >= storedRows || column >= width || queue.isVisited(row, column)) {
            continue;
        }
        const std::uint32_t next = row * width + column;
        if (cells[next].isFiller != 0) {
            continue;
        }
        // A neighbour refused here or by the test for a way back is not queued, so a later entry
        // may still reach it from another side.
        if (filter != nullptr && !filter(entry, queue, row, column)) {
            continue;
        }
        if (requireBack && (searchMask(cells[next], useGround) & MazeSide::opposite(side)) == 0) {
            continue;
        }
        // The link goes into the node grid, where the chains back to the start are walked, and
        // into the queued entry. Both point into nodes, which therefore must not be resized during
        // a search.
        nodes[next].parent = from;
        MazeNode queued;
        // Positions are queued as bytes, so rows and columns have to stay within 0 to 255.
        queued.row = static_cast<std::uint8_t>(row);
        queued.column = static_cast<std::uint8_t>(column);
        queued.parent = from;
        (void)queue.push(queued);
    }
}

void MazeFloor::findLoops() {
    loops.clear();
    if (entranceCell == nullptr) {
        return;
    }
    MazeQueue& queue = startSearch(*entranceCell);
    while (!queue.empty()) {
        const MazeNode entry = *queue.pop();
        if (entry.parent != nullptr) {
            for (const std::uint32_t side : kSearchSides) {
                // Recorded before the expansion, so that the cells this entry is about to queue
                // are not taken for cells met again.
                recordLoop(side, entry, queue);
            }
        }
        expandNode(entry, queue, true, false, nullptr);
    }
}

void MazeFloor::recordLoop(std::uint32_t side, const MazeNode& entry, const MazeQueue& queue) {
    MazeCell* cell = cellAt(entry.row, entry.column);
    if (cell == nullptr || entry.parent == nullptr || (cell->groundMask() & side) == 0) {
        return;
    }
    MazeCell* next = neighbour(*cell, side);
    // A loop closes where an open side leads to a cell the search already knows by another way;
    // the parent is merely the way back.
    if (next == nullptr || !queue.isVisited(next->row, next->column) ||
        (next->row == entry.parent->row && next->column == entry.parent->column)) {
        return;
    }
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        // The same joint is met from both of its ends, and this keeps the second meeting from
        // adding the loop again.
        if (loops[n].contains(cell) && loops[n].contains(next)) {
            return;
        }
    }
    // The two link chains back to the start, each to its first repeat.
    const auto chainOf = [this](MazeNode* node, Zizuz::PArray<MazeCell*>& chain) {
        chain.reset();
        for (; node != nullptr; node = node->parent) {
            MazeCell* at = cellOf(*node);
            // The stop at a repeat keeps a circle in the links from running forever.
            if (chain.contains(at)) {
                break;
            }
            (void)chain.pushBack(at);
        }
    };
    Zizuz::PArray<MazeCell*> chainA;
    Zizuz::PArray<MazeCell*> chainB;
    chainOf(nodeAt(cell->row, cell->column), chainA);
    chainOf(nodeAt(next->row, next->column), chainB);
    Zizuz::PArray<MazeCell*> loop;
    for (MazeCell* at : chainA) {
        (void)loop.pushBack(at);
        // The first cell of one chain that is also in the other is where the two ways part. Chains
        // of three and four cells that share just their last cell give a loop of 3 + 3 = 6 cells.
        for (std::uint32_t j = 0; j < chainB.count(); ++j) {
            if (chainB[j] != at) {
                continue;
            }
            for (std::uint32_t k = 0; k < j; ++k) {
                (void)loop.pushBack(chainB[k]);
            }
            bool plain = false;
            // One member without any of the three block flags is enough to keep the loop.
            for (const MazeCell* member : loop) {
                plain = plain || (member->chipFlagsOf() & (MazeChipFlag::Block99 | MazeChipFlag::Block131 |
                                                           MazeChipFlag::Block83)) == 0;
            }
            if (loop.count() >= 4 && plain) {
                if (Zizuz::PArray<MazeCell*>* kept = loops.add()) {
                    (void)kept->assign(loop);
                }
            }
            return;
        }
    }
}

void MazeFloor::measureDetours(std::int32_t row, std::int32_t column) {
    for (MazeCell& each : cells) {
        each.detour = 0;
    }
    MazeCell* probe = cellAt(row, column);
    if (probe == nullptr) {
        return;
    }
    const std::uint32_t open = probe->chip != nullptr ? static_cast<std::uint32_t>(probe->chip->open) : 0u;
    MazeCell* targets[4] = {};
    std::uint32_t targetCount = 0;
    // The entries follow the order of kSearchSides, and the two must be changed together. The
    // limits are those of the requested area, not of the stored grid.
    const bool inside[] = {column > 0, column < columns - 1, row > 0, row < rows - 1};
    for (std::uint32_t n = 0; n < 4; ++n) {
        if ((open & kSearchSides[n]) == 0 && inside[n]) {
            targets[targetCount++] = neighbour(*probe, kSearchSides[n]);
        }
    }
    if (targetCount == 0) {
        return;
    }
    MazeNode* probeNode = nodeAt(row, column);
    MazeQueue& queue = startSearch(*probe);
    std::uint32_t found = 0;
    // A target that is filler or out of reach is never found; the search then ends with the empty
    // queue and that cell's detour stays 0.
    while (!queue.empty() && found < targetCount) {
        const MazeNode entry = *queue.pop();
        if (entry.parent != nullptr) {
            MazeCell* at = cellOf(entry);
            for (std::uint32_t n = 0; n < targetCount; ++n) {
                if (targets[n] == at) {
                    at->detour = probeNode->stepsFrom(nodeAt(entry.row, entry.column)) & 0xFFu;
                    ++found;
                }
            }
        }
        // Once every target has its detour the rest of the search changes
        // nothing that is read.
        expandNode(entry, queue, true, false, nullptr);
    }
}
