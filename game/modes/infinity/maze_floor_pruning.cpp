// The pruning of a floor's corridors: up to two U-turns cut across, then
// dead-end branches removed, those among many dead ends first, until the
// floor keeps the dead ends it wants or would grow too empty.
#include "game/modes/infinity/maze_floor.h"

#include <initializer_list>

#include "game/modes/infinity/maze_maker.h"

namespace {

// Thins the corridors in two stages that share one running empty percentage. The first slides a
// two by two window over the grid and replaces matching U-turns by a direct link. The second works
// in rounds: it scores the remaining dead ends by crowding and length, settles the best one by
// trimming or passing it over, and measures the grid again. Settled cells are remembered so that a
// later round does not choose them again.
constexpr std::uint32_t kMostCuts = 2;
// The power of the dead ends' closeness field.
constexpr double kCrowdPower = 9.0;

// A cut takes one side from the cell and gives it another, so its number of openings is kept; a
// dead end or a four-way piece does not qualify.
bool fitsCut(const MazeCell& cell) {
    const std::uint32_t open = cell.openCount();
    return (cell.chipFlagsOf() & MazeChipFlag::Corridor) != 0 && (open == 2 || open == 3);
}

std::int32_t kindOf(const MazeCell& cell) { return cell.chip != nullptr ? cell.chip->kind : 0; }

// Reads the cell's attributes, not its chip's flags, to leave out the entrance and the exit.
bool isPlainDeadEnd(const MazeCell& cell) {
    return !cell.isEmpty() && (cell.attributes & MazeChipFlag::EntranceOrExit) == 0 && cell.openCount() == 1;
}

// A U-turn through the window's two cells a and b (whose other cells c and
// d stay): c and d turn to each other instead and a and b become empty.
struct UTurn {
    // Window positions (0 top-left, 1 top-right, 2 bottom-left, 3
    // bottom-right) and kinds of a and b.
    std::uint32_t a;
    std::int32_t kindA;
    std::uint32_t b;
    std::int32_t kindB;
    // c and d, the side c must lack, the side both drop and the sides they
    // gain.
    std::uint32_t c;
    std::uint32_t d;
    // Equals gainC in each row of the table: c must not already open towards d, or the cut would
    // add nothing new to it.
    std::uint32_t lacking;
    std::uint32_t dropped;
    std::uint32_t gainC;
    std::uint32_t gainD;
};

// In the first row a and b are the left column of the window and c and d the right one. Both drop
// Left and open to each other, so a c open to Left and Right ends open to Right and Down.
constexpr UTurn kUTurns[] = {
    {0, 9, 1, 10, 2, 3, MazeSide::Down, MazeSide::Left, MazeSide::Down, MazeSide::Up},
    {1, 10, 3, 7, 0, 2, MazeSide::Right, MazeSide::Down, MazeSide::Right, MazeSide::Left},
    {2, 8, 3, 7, 0, 1, MazeSide::Down, MazeSide::Right, MazeSide::Down, MazeSide::Up},
    {0, 9, 2, 8, 1, 3, MazeSide::Right, MazeSide::Up, MazeSide::Right, MazeSide::Left},
};

// The chip list must hold a corridor piece for the requested sides, because the first match is
// used directly. kinds is a scratch list the caller lends to save a new one per call.
void setCorridor(const MazeMaker& maker, MazeCell& cell, std::uint32_t open, Zizuz::PArray<std::int32_t>& kinds) {
    (void)maker.findChips(static_cast<std::int32_t>(open), MazeChipFlag::Corridor, 0, kinds);
    cell.setChip(&maker.chips[kinds[0]], true);
}

}  // namespace

void MazeFloor::shortenPaths() {
    if (owner == nullptr || gridArea() == 0) {
        return;
    }
    const auto area = static_cast<float>(gridArea());
    Zizuz::PArray<std::int32_t> kinds;

    // U-turn cuts.
    float empty = emptyPercentage();
    std::uint32_t cuts = 0;
    for (std::int32_t column = 0; column + 1 < columns && cuts < kMostCuts; ++column) {
        for (std::int32_t row = 0; row + 1 < rows && cuts < kMostCuts; ++row) {
            // Asks for room for three cells although a cut empties two. On 50 cells that is 6
            // points, so with a limit of 40 the floor must be less than 34 percent empty.
            if (!(300.0f / area + empty < emptyLimit)) {
                continue;
            }
            // Position 1 is one row down from position 0, and position 2 is one column to the
            // right of it.
            MazeCell* window[4] = {cellAt(row, column), cellAt(row + 1, column), cellAt(row, column + 1),
                                   cellAt(row + 1, column + 1)};
            for (const UTurn& turn : kUTurns) {
                MazeCell& a = *window[turn.a];
                MazeCell& b = *window[turn.b];
                MazeCell& c = *window[turn.c];
                MazeCell& d = *window[turn.d];
                if (kindOf(a) != turn.kindA || kindOf(b) != turn.kindB || !fitsCut(c) || !fitsCut(d) ||
                    (static_cast<std::uint32_t>(c.chip->open) & turn.lacking) != 0) {
                    continue;
                }
                setCorridor(*owner, c, (static_cast<std::uint32_t>(c.chip->open) & ~turn.dropped) | turn.gainC, kinds);
                setCorridor(*owner, d, (static_cast<std::uint32_t>(d.chip->open) & ~turn.dropped) | turn.gainD, kinds);
                // Chip 0 serves as the empty piece.
                a.setChip(&owner->chips[0], true);
                b.setChip(&owner->chips[0], true);
                ++cuts;
                empty = emptyPercentage();
                break;
            }
        }
    }

    // Dead-end pruning.
    const std::uint32_t wanted = counters[treasureBudget];
    Zizuz::PArray<MazeCell*> done;
    Zizuz::PArray<MazeCell*> crossHeads;
    bool grace = false;
    bool skipOnce = false;
    // Every round settles one dead end; the bound only guards the loop.
    for (std::uint32_t round = 0; round <= cells.count(); ++round) {
        // Trimming moves or removes dead ends, so the crowding field is rebuilt from nothing each
        // round.
        clearSpreadSums();
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                if (isPlainDeadEnd(*cellAt(row, column))) {
                    spread(row, column, 0, kCrowdPower);
                }
            }
        }
        std::uint32_t deadEnds = 0;
        MazeCell* candidate = nullptr;
        double bestScore = 0.0;
        for (std::int32_t column = 0; column < columns; ++column) {
            for (std::int32_t row = 0; row < rows; ++row) {
                MazeCell* cell = cellAt(row, column);
                if (!isPlainDeadEnd(*cell)) {
                    continue;
                }
                // Counted before the filters below, so dead ends that cannot be trimmed still
                // count towards the wanted number.
                ++deadEnds;
                if (done.contains(cell)) {
                    continue;
                }
                if ((cell->pathFlags & MazeChipFlag::Special) != 0) {
                    (void)done.pushBack(cell);
                    continue;
                }
                // The first dead end found off a four-way junction is set aside, and from then on
                // others leading to that same junction are passed over too. Dead ends of other
                // four-way junctions stay eligible.
                if (cell->junction != nullptr && cell->junction->openCount() == 4) {
                    if (crossHeads.count() == 0) {
                        (void)crossHeads.pushBack(cell);
                        continue;
                    }
                    bool sameJunction = false;
                    for (const MazeCell* head : crossHeads) {
                        sameJunction = sameJunction || head->junction == cell->junction;
                    }
                    if (sameJunction) {
                        continue;
                    }
                }
                const std::uint32_t length = cell->path.count();
                if (length < 2 || length > 5) {
                    continue;
                }
                // Shorter branches are preferred: the crowding sum is weighted by 1.0 at length 2,
                // 0.7 at length 4 and 0.55 at length 5. On equal scores the earlier cell in the
                // scan stays.
                const double score =
                    static_cast<double>(cell->spreadSum) * (1.0 - static_cast<double>(length - 2) * 0.15);
                if (candidate == nullptr || score > bestScore) {
                    candidate = cell;
                    bestScore = score;
                }
            }
        }
        if (candidate == nullptr) {
            return;
        }
        // With the wanted number reached, one more removal is allowed, and just when the candidate
        // touches a cell of its own kind. The next round that gets here ends the pruning.
        if (deadEnds <= wanted) {
            if (grace) {
                return;
            }
            bool twin = false;
            for (const std::uint32_t side : {MazeSide::Up, MazeSide::Down, MazeSide::Left, MazeSide::Right}) {
                const std::int32_t r = candidate->row + MazeSide::rowStep(side);
                const std::int32_t c = candidate->column + MazeSide::columnStep(side);
                twin = twin || (r >= 0 && c >= 0 && r < rows && c < columns &&
                                kindOf(*cellAt(r, c)) == kindOf(*candidate));
            }
            if (!twin) {
                return;
            }
            grace = true;
        }
        // The branch's share of the grid in percent, counting one cell more than its path: length
        // 4 on 50 cells gives 10. The first candidate that would reach the limit is passed over
        // and marked done.
        const float share = static_cast<float>((candidate->path.count() + 1) * 100) / area;
        if (share + empty >= emptyLimit && !skipOnce) {
            skipOnce = true;
        } else {
            (void)trimDeadEnd(candidate->row, candidate->column, 0, 0);
            // Both refreshes belong after the trim, since the next round judges the changed grid.
            empty = emptyPercentage();
            traceDeadEnds();
        }
        (void)done.pushBack(candidate);
    }
}
