// Long pieces laid over straight corridor pairs of the floor's branches and
// runs, the branch rooms beside them, and the piece groups linked to their
// anchors.
#include "game/modes/infinity/maze_floor.h"

#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// Lays two-cell long pieces over straight corridor pairs, turns one inner cell of a qualifying
// branch into a room, and ties grouped cells to their anchor. placeBridges draws the dead ends
// into a random order, lays at most one long piece among their branches, then may add one more on
// a straight run, both through layLongPiece. linkGroups reads the groupMembers lists that the
// branch step adds to, so it has to run after they are filled. Choices come from the passed
// stream, so the order of the draws is part of the result.
constexpr std::uint32_t kLongPiecesPlaced = 4;
constexpr std::uint32_t kBranchRoomMark = 0x100000;
// The first pair of a branch looked at, and the branch cells a room may take.
constexpr std::uint32_t kFirstBranchCell = 2;
constexpr std::uint32_t kShortestBranch = 4;

std::int32_t chipKindOf(const MazeCell* cell) { return cell != nullptr && cell->chip != nullptr ? cell->chip->kind : 0; }

}  // namespace

// The two halves are different chips, so the order of the arguments matters: placeBridges sorts a
// branch pair by row or column before it calls.
void MazeFloor::layLongPiece(MazeCell& first, MazeCell& second, bool acrossRows) {
    first.setChip(&owner->chips[acrossRows ? MazeChipKind::LongAcrossFirst : MazeChipKind::LongAlongFirst], true);
    second.setChip(&owner->chips[acrossRows ? MazeChipKind::LongAcrossSecond : MazeChipKind::LongAlongSecond], true);
    floorFlags |= kLongPiecesPlaced;
}

void MazeFloor::placeBridges(RandMgr* stream) {
    if (owner == nullptr || cells.count() == 0) {
        return;
    }
    LotteryList<MazeCell*> deadEnds;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            // The entrance weighs twice as much as another dead end, so it tends to come earlier
            // in the order and get the first chance at the long piece.
            if (cell->openCount() == 1 && cell->junction != nullptr && cell->branch.count() >= kShortestBranch) {
                (void)deadEnds.add(cell, cell == entranceCell ? 2.0f : 1.0f);
            }
        }
    }
    deadEnds.draw(deadEnds.count(), stream);

    // Ranges from -1 to 2 and is compared with a random bit below: 2 accepts each matching pair, 1
    // accepts about half, 0 or less accepts none.
    const std::int32_t chance = (counters[hallQuotaA] == 0 ? 1 : 0) + (counters[hallQuotaB] == 0 ? 1 : 0) -
                                (counters[hallQuotaC] != 0 ? 1 : 0);
    std::uint32_t placed = 0;
    for (MazeCell* deadEnd : deadEnds.items) {
        Zizuz::PArray<MazeCell*>& branch = deadEnd->branch;
        if (placed == 0) {
            // The last cell of the branch is never part of a pair. A branch of five cells offers
            // only cells 2 and 3; one of four offers none, yet can still get a room.
            for (std::uint32_t i = kFirstBranchCell; i + 3 <= branch.count(); ++i) {
                MazeCell* first = branch[i];
                MazeCell* second = branch[i + 1];
                const std::int32_t kind = chipKindOf(first);
                if ((kind != MazeChipKind::AcrossRows && kind != MazeChipKind::AlongColumns) || chipKindOf(second) != kind) {
                    continue;
                }
                if (static_cast<std::int32_t>(stream->next() & 1u) >= chance) {
                    continue;
                }
                // The piece's first cell is the one nearer the grid's origin.
                const bool acrossRows = kind == MazeChipKind::AcrossRows;
                const bool inOrder = acrossRows ? first->row < second->row : first->column < second->column;
                MazeCell* head = inOrder ? first : second;
                MazeCell* tail = inOrder ? second : first;
                layLongPiece(*head, *tail, acrossRows);
                (void)head->groupMembers.pushBack(tail);
                ++placed;
                break;
            }
        }
        Zizuz::PArray<MazeCell*> roomCells;
        for (std::uint32_t m = kFirstBranchCell; m + 2 <= branch.count(); ++m) {
            if (branch[m + 1]->openCount() == 1) {
                break;
            }
            // A room needs a cell whose two neighbours in the branch are free of Special as well.
            if (((branch[m - 1]->attributes | branch[m]->attributes | branch[m + 1]->attributes) &
                 MazeChipFlag::Special) == 0) {
                (void)roomCells.pushBack(branch[m]);
            }
        }
        if (roomCells.count() != 0) {
            // Takes the middle candidate, but the first of two: three give index 1, four give
            // index 2.
            MazeCell* room = roomCells[roomCells.count() == 2 ? 0 : roomCells.count() / 2];
            room->extraFlags |= kBranchRoomMark;
            toRoomPiece(*room);
        }
    }

    findStraightRuns(true);
    const std::uint32_t runCount = straightRuns.count();
    // One run is enough when the branches took no long piece; after one was laid, a second needs
    // at least two runs.
    if (!((placed == 0 && runCount >= 1) || runCount >= 2)) {
        return;
    }
    LotteryList<std::uint32_t> runs;
    for (std::uint32_t n = 0; n < runCount; ++n) {
        // Squaring favours long runs: one of four cells weighs 16 against 4 for one of two.
        const auto length = static_cast<float>(straightRuns[n].count());
        (void)runs.add(n, length * length);
    }
    runs.draw(1, stream);
    Zizuz::PArray<MazeCell*>& run = straightRuns[runs.items[0]];
    LotteryList<std::uint32_t> starts;
    // A start needs a cell after it, so a run of four has starts 0 to 2. The draw below counts on
    // runs of two cells or more.
    for (std::uint32_t i = 0; i + 1 < run.count(); ++i) {
        (void)starts.add(i, 1.0f);
    }
    starts.draw(1, stream);
    const std::uint32_t at = starts.items[0];
    layLongPiece(*run[at], *run[at + 1], chipKindOf(run[at]) == MazeChipKind::AcrossRows);
}

// An anchor becomes its own owner, so the whole group shares one groupOwner. Cells that are in no
// group keep the value they had.
void MazeFloor::linkGroups() {
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (cell->groupMembers.count() == 0) {
                continue;
            }
            cell->groupOwner = cell;
            for (MazeCell* member : cell->groupMembers) {
                member->groupOwner = cell;
            }
        }
    }
}
