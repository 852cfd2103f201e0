// The floor's loop sets (its loops widened by their chords, side branches
// and four-cell blocks) and the loop rooms: one corridor cell of a loop,
// as far as possible from the loop's main junction, made a room.
#include "game/modes/infinity/maze_floor.h"

namespace {

using CellList = Zizuz::PArray<MazeCell*>;

// Set on the cells of a side walk that comes back to its loop; branches that merely end are added
// to the set without it.
constexpr std::uint32_t kChordMark = 0x80000000;
constexpr std::uint32_t kLoopRoomMark = 0x4000000;
// Loops above this size are left alone where a cell lies on many sets.
constexpr std::uint32_t kLargeLoop = 12;
// The block anchors whose cells join the sets of any of them.
constexpr std::int32_t kSetBlockGroups[] = {19, 20, 28};

bool isGate(const MazeCell& cell) { return (cell.attributes & MazeChipFlag::EntranceOrExit) != 0; }

// Equal counts plus one-way containment prove equality only for lists without repeats, which is
// why buildLoopSets checks contains before each cell it adds to a set. Order does not matter.
bool sameCells(const CellList& a, const CellList& b) {
    if (a.count() != b.count()) {
        return false;
    }
    for (MazeCell* cell : a) {
        if (!b.contains(cell)) {
            return false;
        }
    }
    return true;
}

// An empty inner list counts as held by any outer one.
bool holdsAll(const CellList& outer, const CellList& inner) {
    for (MazeCell* cell : inner) {
        if (!outer.contains(cell)) {
            return false;
        }
    }
    return true;
}

// A run of loop positions, wrapping at the loop's end.
struct LoopSegment {
    std::uint32_t start = 0;
    std::uint32_t count = 0;
    // With start 10 and size 12, k = 3 gives 13 % 12 = 1. The size must not be 0.
    std::uint32_t at(std::uint32_t k, std::uint32_t size) const { return (start + k) % size; }
};

// Empty runs are dropped, so the segments stored are at least one cell long. current is reset in
// either case, ready for the next run.
void closeSegment(Zizuz::PArray<LoopSegment>& segments, LoopSegment& current) {
    if (current.count != 0) {
        (void)segments.pushBack(current);
    }
    current = LoopSegment();
}

}  // namespace

// Follows a side way from start, leaving the loop at from, as long as it does not fork. If it ends
// or comes back to the set, its cells join the set; if it forks or exhausts the step limit,
// nothing is changed. Only the cells' loop bits are written here, and buildLoopSets copies them
// into the lists afterwards.
void MazeFloor::walkOffLoop(std::uint32_t set, MazeCell& from, MazeCell& start) {
    CellList walk;
    CellList joined;
    (void)walk.pushBack(&start);
    const MazeCell* previous = &from;
    MazeCell* at = &start;
    bool keep = false;
    for (std::uint32_t steps = 0; steps <= cells.count(); ++steps) {
        (void)connectedNeighbours(at->row, at->column, joined, false, previous);
        if (joined.count() == 0) {
            keep = true;
            break;
        }
        if (joined.count() > 1) {
            // Leaving at once discards the whole walk, including the unforked cells before the
            // fork.
            return;
        }
        MazeCell* next = joined[0];
        // Tested before next is added to the walk, so the chord mark goes on the cells between the
        // two loop cells and not on the loop itself.
        if (next->inLoop(set, false)) {
            for (MazeCell* cell : walk) {
                cell->extraFlags |= kChordMark;
            }
            keep = true;
            break;
        }
        (void)walk.pushBack(next);
        previous = at;
        at = next;
    }
    if (!keep) {
        return;
    }
    for (MazeCell* cell : walk) {
        // A side way can end at the entrance or exit; that cell stays out of the set while the
        // rest of the walk joins it.
        if (!isGate(*cell)) {
            cell->addLoop(set);
        }
    }
}

// Works on copies in loopWork, so loops itself stays as it was. Each copy is widened by its side
// ways, then by whole blocks, and sets that end up inside others are removed last, since the
// widening is what can make them equal or contained. Cells carry their sets as loop bits during
// the first part, while the block step changes only the lists.
void MazeFloor::buildLoopSets() {
    loopWork.clear();
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        CellList* copy = loopWork.add();
        if (copy != nullptr) {
            (void)copy->assign(loops[n]);
        }
    }
    const std::uint32_t sets = loopWork.count();
    if (sets == 0) {
        return;
    }
    // The bits must be set for all sets before any side way is walked, because inLoop is how a
    // walk recognises that it has returned.
    for (std::uint32_t n = 0; n < sets; ++n) {
        for (MazeCell* cell : loopWork[n]) {
            cell->addLoop(n);
        }
    }
    CellList around;
    for (std::uint32_t d = 0; d < sets; ++d) {
        for (std::uint32_t k = 0; k < loopWork[d].count(); ++k) {
            MazeCell* g = loopWork[d][k];
            if (g->openCount() <= 2) {
                continue;
            }
            (void)connectedNeighbours(g->row, g->column, around, false, nullptr);
            CellList sides;
            (void)sides.assign(around);
            for (MazeCell* q : sides) {
                // A chord touches the loop at two cells. Walking it from the first one puts its
                // cells into the set, so this test skips it when the second is reached.
                if (!q->inLoop(d, false)) {
                    walkOffLoop(d, *g, *q);
                }
            }
        }
        for (MazeCell& cell : cells) {
            if (cell.loopBits == 0) {
                continue;
            }
            // The limit of 32 keeps the shift within the width of the mask. Sets from number 32 up
            // receive no cells through this step.
            for (std::uint32_t n = 0; n < sets && n < 32; ++n) {
                if ((cell.loopBits & (1u << n)) != 0 && !loopWork[n].contains(&cell)) {
                    (void)loopWork[n].pushBack(&cell);
                }
            }
        }
    }
    for (MazeCell& anchor : cells) {
        bool isBlock = false;
        for (const std::int32_t group : kSetBlockGroups) {
            isBlock = isBlock || (anchor.chip != nullptr && anchor.chip->group == group);
        }
        if (!isBlock) {
            continue;
        }
        CellList block;
        (void)block.assign(anchor.groupMembers);
        (void)block.pushBack(&anchor);
        // Each set that holds a cell of the block, once, in the order found.
        Zizuz::PArray<Zizuz::PArray<MazeCell*>*> holding;
        for (MazeCell* cell : block) {
            for (std::uint32_t n = 0; n < sets; ++n) {
                // Addresses of the lists are stored, which works because loopWork neither grows
                // nor shrinks until the blocks are done.
                if (loopWork[n].contains(cell) && !holding.contains(&loopWork[n])) {
                    (void)holding.pushBack(&loopWork[n]);
                }
            }
        }
        for (Zizuz::PArray<MazeCell*>* set : holding) {
            // One shared cell is enough to bring the entire block, anchor included, into the set,
            // so no set holds only part of such a block. Later anchors see sets already widened by
            // earlier ones.
            for (MazeCell* cell : block) {
                if (!set->contains(cell)) {
                    (void)set->pushBack(cell);
                }
            }
        }
    }
    Zizuz::PArray<std::uint32_t> kept;
    for (std::uint32_t n = 0; n < sets; ++n) {
        bool drop = false;
        for (std::uint32_t m = 0; m < sets && !drop; ++m) {
            // Only a strictly larger set can remove another here. Without the size test two equal
            // sets would remove each other and both would be lost.
            drop = m != n && loopWork[m].count() > loopWork[n].count() && holdsAll(loopWork[m], loopWork[n]);
        }
        for (std::uint32_t k = 0; k < kept.count() && !drop; ++k) {
            // Among equal sets the first is kept: of two identical sets 0 and 1, set 1 matches the
            // kept 0 and is dropped.
            drop = sameCells(loopWork[kept[k]], loopWork[n]);
        }
        if (!drop) {
            (void)kept.pushBack(n);
        }
    }
    // The survivors pass through a temporary because clearing loopWork destroys their lists. Their
    // numbers can shift: if set 1 of three is dropped, set 2 moves to position 1 while the cells'
    // loop bits still carry the old number.
    if (sets >= 2 && kept.count() < sets) {
        MazeCellLists reduced;
        for (const std::uint32_t n : kept) {
            CellList* copy = reduced.add();
            if (copy != nullptr) {
                (void)copy->assign(loopWork[n]);
            }
        }
        loopWork.clear();
        for (std::uint32_t n = 0; n < reduced.count(); ++n) {
            CellList* copy = loopWork.add();
            if (copy != nullptr) {
                (void)copy->assign(reduced[n]);
            }
        }
    }
}

// Splits each loop into runs of plain corridor, finds its main junction, picks the longest run
// lying farthest from it, and turns the farthest cell of that run into a room. A loop gets at most
// one room, and none if it has no main junction or no usable run.
void MazeFloor::placeLoopRooms(RandMgr* stream) {
    (void)stream;
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        const CellList& loop = loops[n];
        const std::uint32_t size = loop.count();
        if (size == 0) {
            continue;
        }
        bool crowded = false;
        for (MazeCell* cell : loop) {
            crowded = crowded || cell->loopCount() > 2;
        }
        // Both conditions are needed: a loop of 12 cells or fewer is handled even when one of its
        // cells lies on three or more loops.
        if (size > kLargeLoop && crowded) {
            continue;
        }
        Zizuz::PArray<LoopSegment> segments;
        LoopSegment current;
        bool skipNext = false;
        std::uint32_t best = 0;
        std::uint32_t bestValue = 0;
        for (std::uint32_t j = 0; j < size; ++j) {
            const MazeCell& cell = *loop[j];
            const bool corridor = (cell.chipFlagsOf() & MazeChipFlag::Corridor) != 0;
            if (corridor && cell.groundCount() == 2) {
                if (!skipNext) {
                    // The start is fixed by the run's first counted cell. Corridor at positions 3
                    // to 6, an open piece at 7 and corridor at 8 and 9 give a run from 3 with
                    // three cells, and the next one starts at 9.
                    current.start = current.count == 0 ? j : current.start;
                    ++current.count;
                }
                skipNext = false;
            } else if (corridor) {
                closeSegment(segments, current);
                skipNext = false;
                std::uint32_t h = cell.groundCount();
                if (h >= 3) {
                    for (const MazeSideRecord& record : cell.sideRecords) {
                        // Each linked side not marked used lowers the value, so links to dead ends
                        // do not make a junction important. Four ground sides with one such link
                        // give 3, which still qualifies; three with one give 2, which does not.
                        // The test on h keeps the unsigned value from going below 0.
                        h -= record.linked != nullptr && record.used == 0 && h > 0 ? 1 : 0;
                    }
                    // The strict comparison leaves the first of several equal junctions as the
                    // main one.
                    if (h > 2 && h > bestValue) {
                        bestValue = h;
                        best = j;
                    }
                }
            } else {
                // A piece that is not a block half closes the corridor
                // one cell early on both of its sides.
                const bool open = (cell.attributes & MazeChipFlag::Block115) == 0;
                if (open && current.count != 0) {
                    --current.count;
                }
                closeSegment(segments, current);
                skipNext = skipNext || open;
            }
        }
        // Read before closeSegment can reset current, because the trimming step further down still
        // needs to know how the loop ended.
        const bool endedEmpty = current.count == 0;
        // Position 0 follows the last one, so a run that reaches the end and one that starts at 0
        // are a single run. In a loop of 12, a run from 9 with three cells and a first run of two
        // become one from 9 with five, covering 9, 10, 11, 0 and 1.
        if (!endedEmpty && segments.count() != 0 && segments[0].start == 0 &&
            current.start + current.count == size) {
            segments[0].start = current.start;
            segments[0].count += current.count;
        } else {
            closeSegment(segments, current);
        }
        // A skip still pending at the end carries over to the first segment: start 0 with four
        // cells becomes start 1 with three. A segment reduced to zero cells is never chosen below.
        if (endedEmpty && skipNext && segments.count() != 0 && segments[0].count != 0) {
            segments[0].start = (segments[0].start + 1) % size;
            --segments[0].count;
        }
        if (bestValue == 0) {
            continue;
        }
        std::uint32_t longest = 0;
        for (const LoopSegment& segment : segments) {
            longest = segment.count > longest ? segment.count : longest;
        }
        const LoopSegment* chosen = nullptr;
        std::uint32_t farthest = 0;
        for (const LoopSegment& segment : segments) {
            if (longest == 0 || segment.count != longest) {
                continue;
            }
            // Runs of equal length are compared by their middle cell: start 9 and length 5 in a
            // loop of 12 give position 11. On equal distance the earlier run stays chosen.
            const std::uint32_t middle = segment.at(longest == 1 ? 0 : longest / 2, size);
            const std::uint32_t distance = cyclicDistance(middle, best, size);
            if (chosen == nullptr || distance > farthest) {
                chosen = &segment;
                farthest = distance;
            }
        }
        if (chosen == nullptr) {
            continue;
        }
        // Within the chosen run every cell is measured again, since the farthest one need not be
        // the middle. Ties go to the cell nearest the run's start.
        std::uint32_t pick = chosen->at(0, size);
        for (std::uint32_t k = 1; k < chosen->count; ++k) {
            const std::uint32_t j = chosen->at(k, size);
            if (cyclicDistance(j, best, size) > cyclicDistance(pick, best, size)) {
                pick = j;
            }
        }
        loop[pick]->extraFlags |= kLoopRoomMark;
        toRoomPiece(*loop[pick]);
    }
}
