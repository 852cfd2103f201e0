// The floor's trap area: the kind its counters wish for, a loop of a size
// that suits the kind (or whole pieces when none does) marked with the
// kind's bit, and the border sides where a trap cell opens onto the rest.
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

struct TrapKind {
    std::uint32_t counter;
    std::uint32_t attribute;
    std::uint32_t smallest;
    std::uint32_t largest;
    std::uint32_t excluded;
};

// In the order the counters are read: the first set one decides.
constexpr TrapKind kTrapKinds[] = {
    {MazeFloor::wantBlindTrap, MazeCellFlag::BlindTrap, 4, 12, 0x303008},
    {MazeFloor::wantFireTrap, MazeCellFlag::FireTrap, 6, 12, 0x300000},
    {MazeFloor::wantMagicTrap, MazeCellFlag::MagicTrap, 8, 16, 0x300000},
    {MazeFloor::wantCraftTrap, MazeCellFlag::CraftTrap, 8, 16, 0x300000},
};

constexpr std::uint32_t kBorderSides[] = {MazeSide::Up, MazeSide::Down, MazeSide::Left, MazeSide::Right};

bool hasGroup(const MazeCell& cell) { return cell.groupOwner != nullptr && cell.groupOwner->groupMembers.count() != 0; }

// The index of a list of the lists whose size fits the window, drawn by
// size over the smallest; false when none fits.
bool drawLoop(MazeCellLists& lists, const TrapKind& kind, RandMgr* stream, std::uint32_t& chosen) {
    LotteryList<std::uint32_t> fitting;
    for (std::uint32_t n = 0; n < lists.count(); ++n) {
        const std::uint32_t size = lists[n].count();
        if (size >= kind.smallest && size <= kind.largest) {
            (void)fitting.add(n, static_cast<float>(size) / static_cast<float>(kind.smallest));
        }
    }
    if (fitting.count() == 0) {
        return false;
    }
    fitting.draw(1, stream);
    chosen = fitting.items[0];
    return true;
}

}  // namespace

void MazeFloor::placeTrapArea(RandMgr* stream) {
    const TrapKind* kind = nullptr;
    for (const TrapKind& each : kTrapKinds) {
        if (kind == nullptr && counters[each.counter] != 0) {
            kind = &each;
        }
    }
    if (kind == nullptr || cells.count() == 0) {
        return;
    }
    const auto allowed = [kind](const MazeCell& cell) {
        return (cell.chipFlagsOf() & kind->excluded) == 0 && !cell.isEmpty();
    };
    std::uint32_t chosen = 0;
    if (drawLoop(loopWork, *kind, stream, chosen)) {
        for (MazeCell* cell : loopWork[chosen]) {
            if (allowed(*cell)) {
                cell->attributes |= kind->attribute;
            }
        }
        return;
    }
    if (drawLoop(loops, *kind, stream, chosen)) {
        for (MazeCell* cell : loops[chosen]) {
            if (!allowed(*cell)) {
                continue;
            }
            if (hasGroup(*cell)) {
                cell->groupOwner->attributes |= kind->attribute;
                for (MazeCell* member : cell->groupOwner->groupMembers) {
                    member->attributes |= kind->attribute;
                }
            }
            cell->attributes |= kind->attribute;
        }
        return;
    }
    // No loop fits: whole pieces until the budget of the smallest size.
    std::int32_t budget = static_cast<std::int32_t>(kind->smallest);
    for (std::int32_t column = 0; column < storedColumns && budget > 0; ++column) {
        for (std::int32_t row = 0; row < storedRows && budget > 0; ++row) {
            MazeCell* cell = cellAt(row, column);
            if ((cell->chipFlagsOf() & kind->excluded) != 0 || !hasGroup(*cell)) {
                continue;
            }
            for (MazeCell* member : cell->groupOwner->groupMembers) {
                member->attributes |= kind->attribute;
                --budget;
            }
            cell->groupOwner->attributes |= kind->attribute;
            --budget;
        }
    }
}

void MazeFloor::markTrapBorders() {
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if ((cell->attributes & MazeCellFlag::Traps) == 0 || cell->chip == nullptr) {
                continue;
            }
            for (const std::uint32_t side : kBorderSides) {
                const MazeCell* next =
                    (static_cast<std::uint32_t>(cell->chip->open) & side) != 0 ? neighbour(*cell, side) : nullptr;
                if (next != nullptr && (next->attributes & MazeCellFlag::Traps) == 0) {
                    cell->sideRecords[MazeSide::index(side)].flags |= MazeSideRecord::kTrapBorder;
                }
            }
        }
    }
}
