// The floor's loops as the loop search recorded them, turned into walks in
// corridor order, each cell marked with the loops it lies on, and the
// loops two overlapping loops form together added after them.
#include "game/modes/infinity/maze_floor.h"

namespace {

using CellList = Zizuz::PArray<MazeCell*>;

// Loops of this many cells or fewer take part in no combination.
constexpr std::uint32_t kSmallestCombined = 4;

// The number wraps at 32, so loop 33 has the bit of loop 1. A bit names a single loop only while
// there are at most 32 of them.
std::uint32_t loopBit(std::uint32_t n) { return 1u << (n % 32); }

}  // namespace

// Orders the candidates into one walk, moving each time to the first connected candidate not yet
// visited. There is no backtracking: a step into a pocket ends in failure, with walk left partly
// filled. The walk is emptied before the candidates are read, so the two must be different lists.
bool MazeFloor::walkLoopCells(const CellList& candidates, CellList& walk) {
    walk.reset();
    if (candidates.count() < kSmallestCombined) {
        return false;
    }
    MazeCell* start = candidates[0];
    CellList next;
    (void)connectedNeighbours(start->row, start->column, next, false, nullptr);
    MazeCell* second = nullptr;
    for (MazeCell* cell : next) {
        if (candidates.contains(cell)) {
            second = cell;
            break;
        }
    }
    if (second == nullptr) {
        return false;
    }
    (void)walk.pushBack(start);
    (void)walk.pushBack(second);
    // Each cell enters the walk once, so the count is reached only if all candidates are distinct
    // and connected in a row. A cell listed twice makes the walk fail.
    while (walk.count() < candidates.count()) {
        MazeCell* last = walk[walk.count() - 1];
        (void)connectedNeighbours(last->row, last->column, next, false, nullptr);
        MazeCell* step = nullptr;
        for (MazeCell* cell : next) {
            if (candidates.contains(cell) && !walk.contains(cell)) {
                step = cell;
                break;
            }
        }
        if (step == nullptr) {
            return false;
        }
        (void)walk.pushBack(step);
    }
    return true;
}

// Puts the stored loops in corridor order, marks their cells with loop bits, and uses those bits
// to find pairs of loops whose private parts form a further loop. The order matters: the pair step
// reads membership from the bits, which are numbered by the loops' places after the rewrite.
void MazeFloor::enumerateLoops() {
    const std::uint32_t loopCount = loops.count();
    if (loopCount == 0) {
        return;
    }
    // Step 1: each stored loop as a walk along the openings.
    MazeCellLists walks;
    CellList joined;
    for (std::uint32_t n = 0; n < loopCount; ++n) {
        const CellList& stored = loops[n];
        CellList* walk = walks.add();
        if (walk == nullptr) {
            continue;
        }
        for (std::uint32_t k = 0; k < stored.count() && k < 2; ++k) {
            (void)walk->pushBack(stored[k]);
        }
        bool storedOrder = true;
        // The second condition ends the loop when a step found no cell to add, leaving the walk
        // shorter than the stored loop. The first one caps the walk at the stored length.
        for (std::uint32_t i = 1; i + 1 < stored.count() && i < walk->count(); ++i) {
            MazeCell* cell = (*walk)[i];
            (void)connectedNeighbours(cell->row, cell->column, joined, false, (*walk)[i - 1]);
            if (storedOrder && joined.contains(stored[i + 1])) {
                (void)walk->pushBack(stored[i + 1]);
                continue;
            }
            // After one mismatch the stored order is given up for good, since positions in walk
            // and stored no longer correspond. For corridor A B C D stored as A B D C, D is not
            // next to B, so C is taken by search and D follows from C.
            storedOrder = false;
            for (MazeCell* next : joined) {
                if (stored.contains(next) && !walk->contains(next)) {
                    (void)walk->pushBack(next);
                    break;
                }
            }
        }
    }
    // Replaced only now because each pass above reads its stored loop by reference out of loops.
    loops.clear();
    for (std::uint32_t n = 0; n < walks.count(); ++n) {
        CellList* kept = loops.add();
        if (kept != nullptr) {
            (void)kept->assign(walks[n]);
        }
    }

    // Step 2: the loop bits.
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        for (MazeCell* cell : loops[n]) {
            // All loops are cleared before any bit is set. Doing both in one pass would wipe an
            // earlier loop's bit from the cells it shares with a later one.
            cell->loopBits = 0;
        }
    }
    for (std::uint32_t n = 0; n < loops.count(); ++n) {
        for (MazeCell* cell : loops[n]) {
            cell->loopBits |= loopBit(n);
        }
    }

    // Step 3: the loops that two overlapping loops form.
    MazeCellLists derived;
    CellList ownA;
    CellList ownB;
    CellList junctions;
    CellList candidates;
    CellList walk;
    CellList aroundX;
    CellList aroundY;
    CellList besideB;
    // New loops are gathered in derived and not in loops, so only the original ones are paired,
    // and the references to loopA and loopB stay valid during the search.
    const std::uint32_t total = loops.count();
    for (std::uint32_t a = 0; a < total; ++a) {
        for (std::uint32_t b = a + 1; b < total; ++b) {
            const CellList& loopA = loops[a];
            const CellList& loopB = loops[b];
            if (loopA.count() <= kSmallestCombined || loopB.count() <= kSmallestCombined) {
                continue;
            }
            ownA.reset();
            ownB.reset();
            for (MazeCell* cell : loopA) {
                // What remains in ownA is the part of loop a that loop b does not share, in walk
                // order; ownB is the counterpart.
                if ((cell->loopBits & loopBit(b)) == 0) {
                    (void)ownA.pushBack(cell);
                }
            }
            for (MazeCell* cell : loopB) {
                if ((cell->loopBits & loopBit(a)) == 0) {
                    (void)ownB.pushBack(cell);
                }
            }
            junctions.reset();
            // Both empty means the two loops cover the same cells and have nothing to combine.
            if (ownA.count() == 0 && ownB.count() == 0) {
                continue;
            }
            if (ownA.count() != 0 && ownB.count() != 0) {
                // The shared stretch's end cells: each beside a private
                // corridor cell of both loops. The cells beside loop b's
                // private corridor cells first, once for the pair.
                besideB.reset();
                for (MazeCell* y : ownB) {
                    (void)connectedNeighbours(y->row, y->column, aroundY, false, nullptr);
                    // Cells with other than two connections are passed over, so a private cell
                    // that is itself a junction contributes no neighbours.
                    if (aroundY.count() != 2) {
                        continue;
                    }
                    for (MazeCell* m : aroundY) {
                        if (!ownA.contains(m)) {
                            (void)besideB.pushBack(m);
                        }
                    }
                }
                for (MazeCell* x : ownA) {
                    (void)connectedNeighbours(x->row, x->column, aroundX, false, nullptr);
                    if (aroundX.count() != 2) {
                        continue;
                    }
                    for (MazeCell* n : aroundX) {
                        // Take loops J1 a1 a2 J2 s and J1 b1 b2 J2 s. The cells beside b1 and b2
                        // include J1 and J2, as do those beside a1 and a2, so these two are the
                        // junctions and s, lying between them, is left out of the new loop.
                        if (!ownB.contains(n) && besideB.contains(n)) {
                            (void)junctions.pushBack(n);
                        }
                    }
                }
            } else {
                // One loop lies on the other: its private stretch closed by
                // two directly joined cells.
                const CellList& own = ownA.count() != 0 ? ownA : ownB;
                CellList boundary;
                for (MazeCell* x : own) {
                    (void)connectedNeighbours(x->row, x->column, aroundX, false, nullptr);
                    if (aroundX.count() != 2) {
                        continue;
                    }
                    for (MazeCell* n : aroundX) {
                        if (!own.contains(n)) {
                            (void)boundary.pushBack(n);
                        }
                    }
                }
                if (boundary.count() == 2) {
                    (void)connectedNeighbours(boundary[0]->row, boundary[0]->column, aroundX, false, nullptr);
                    // If the stretch x1 x2 hangs between J1 and J2, and those two open onto each
                    // other, then J1 x1 x2 J2 closes into a loop. Without the direct opening the
                    // stretch gives no new loop.
                    if (aroundX.contains(boundary[1])) {
                        (void)junctions.assign(boundary);
                    }
                }
            }
            // Two loops that share several separate stretches give more than two ends, and loops
            // that do not touch give none; both are skipped. The same cell found twice passes this
            // test but is rejected by walkLoopCells.
            if (junctions.count() != 2) {
                continue;
            }
            (void)candidates.assign(ownA);
            for (MazeCell* cell : ownB) {
                (void)candidates.pushBack(cell);
            }
            (void)candidates.pushBack(junctions[0]);
            (void)candidates.pushBack(junctions[1]);
            if (walkLoopCells(candidates, walk)) {
                CellList* added = derived.add();
                if (added != nullptr) {
                    (void)added->assign(walk);
                }
            }
        }
    }
    // Appended at the end, so the numbers behind the existing loop bits stay valid. The cells of
    // these new loops get no bits for them here.
    for (std::uint32_t n = 0; n < derived.count(); ++n) {
        CellList* added = loops.add();
        if (added != nullptr) {
            (void)added->assign(derived[n]);
        }
    }
}
