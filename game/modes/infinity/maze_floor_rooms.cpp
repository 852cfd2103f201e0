// The rooms of a floor: every plain dead end made a room, then, one pass at
// a time, the corridor cell of the best class by its surroundings, until
// rooms and special pieces make up 40 % of the occupied cells or no
// candidate is left (the floor then gives up with fewer rooms).
#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

using CellList = Zizuz::PArray<MazeCell*>;

// These marks are OR-ed into extraFlags by placeRoom and share that word with the slope marks of
// maze_floor_slopes.cpp, so a new value must not reuse a bit of either set. kRaisedRoom also
// changes what placeRoom does: it asks for ramps on up to two neighbours.
constexpr std::uint32_t kRaisedRoom = 0x2000000;
constexpr std::uint32_t kQuietRoom = 0x800000;
constexpr std::uint32_t kBusyRoom = 0x400000;
constexpr std::uint32_t kLeftoverRoom = 0x200000;
constexpr float kRoomShare = 0.4f;
constexpr float kMostRampsForRaised = 0.12f;
constexpr std::int32_t kCornerGroup = 2;

// By the chip's own flags: a cell made a room keeps its corridor bit in
// its attributes.
bool isPlainCorridor(const MazeCell& cell) {
    const std::uint32_t flags = cell.chipFlagsOf();
    return (flags & MazeChipFlag::Corridor) != 0 && (flags & MazeChipFlag::Ramps) == 0;
}
bool isWalkway(const MazeCell& cell) { return (cell.chipFlagsOf() & MazeChipFlag::RampsAndCorridors) != 0; }
bool isGimmick(const MazeCell& cell) { return (cell.chipFlagsOf() & MazeChipFlag::Ramps) != 0; }
bool isCorner(const MazeCell& cell) { return cell.chip != nullptr && cell.chip->group == kCornerGroup; }

// The candidates of one pass, by class.
struct RoomClasses {
    // How placeRooms sorts its strict candidates: a and b are quiet and calm, c and d quiet alone,
    // e and f not quiet; the first of each pair takes corners. The relaxed search reuses c to f
    // with another meaning, by whether a neighbour is a walkway.
    CellList a;
    CellList b;
    CellList c;
    CellList d;
    CellList e;
    CellList f;
};

// Every plain corridor cell of the requested area with fewest to three
// joined neighbours (listed in sides for the visit).
template <class Visit>
void eachPlainCorridor(MazeFloor& floor, std::uint32_t fewest, CellList& sides, Visit visit) {
    for (std::int32_t column = 0; column < floor.columns; ++column) {
        for (std::int32_t row = 0; row < floor.rows; ++row) {
            MazeCell* cell = floor.cellAt(row, column);
            if (!isPlainCorridor(*cell)) {
                continue;
            }
            (void)floor.connectedNeighbours(row, column, sides, false, nullptr);
            // The visit reads its cell's neighbours from sides, which the next cell overwrites, so
            // it must use another list for its own lookups. Crossings with four joined neighbours
            // are passed over.
            if (sides.count() >= fewest && sides.count() <= 3) {
                visit(cell);
            }
        }
    }
}

}  // namespace

void MazeFloor::toRoomPiece(MazeCell& cell) {
    if (owner == nullptr || cell.chip == nullptr) {
        return;
    }
    Zizuz::PArray<std::int32_t> kinds;
    // The room piece must have exactly the cell's openings, so that the joints to the neighbours
    // stay intact. The first match is taken; without a match the cell keeps its corridor piece.
    if (owner->findChips(cell.chip->open, MazeChipFlag::Room, 0, kinds)) {
        (void)setCell(cell.row, cell.column, kinds[0], 0, 0);
    }
}

MazeCell* MazeFloor::placeRoom(RandMgr* stream, const Zizuz::PArray<MazeCell*>& candidates, std::uint32_t kind) {
    if (candidates.count() == 0) {
        return nullptr;
    }
    // The check above keeps the modulo from dividing by zero. One number is drawn even for a
    // single candidate, so a change in the number of calls shifts the later draws of the stream.
    MazeCell* room = candidates[stream->next() % candidates.count()];
    if (kind == kRaisedRoom) {
        CellList sides;
        CellList beyond;
        (void)connectedNeighbours(room->row, room->column, sides, false, nullptr);
        // The first two joined neighbours become rises that lead up into the room, each starting
        // from the first cell behind it. A neighbour with nothing behind it has no cell to rise
        // from and is left flat.
        for (std::uint32_t n = 0; n < sides.count() && n < 2; ++n) {
            MazeCell* ramp = sides[n];
            if (connectedNeighbours(ramp->row, ramp->column, beyond, false, room)) {
                replaceJointChip(MazeChipFlag::RampRise1, *ramp, *beyond[0], *room, false);
            }
        }
    }
    toRoomPiece(*room);
    // The mark records the choice of the cell and is set even if toRoomPiece found no piece for
    // it.
    room->extraFlags |= kind;
    return room;
}

void MazeFloor::placeRooms(RandMgr* stream) {
    if (owner == nullptr || cells.count() == 0) {
        return;
    }
    Zizuz::PArray<std::int32_t> kinds;
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* cell = cellAt(row, column);
            const std::uint32_t flags = cell->chipFlagsOf();
            // The flags are compared for equality, not by mask, so a dead end with a further flag,
            // such as the entrance, keeps its piece. The order matters too: the chip is read once
            // openCount has returned 1.
            if ((flags == 0 || flags == MazeChipFlag::Corridor) && cell->openCount() == 1 &&
                owner->findChips(cell->chip->open, MazeChipFlag::Room, 0, kinds)) {
                cell->setChip(&owner->chips[kinds[0]], true);
            }
        }
    }

    CellList sides;
    CellList beyond;
    // Every pass makes one corridor cell a room; a cell without a room
    // piece of its openings would stay a candidate, so the passes are
    // bounded by the cells there are.
    for (std::uint32_t pass = 0; pass <= cells.count(); ++pass) {
        // The classes are built anew in each pass because the room placed before may have changed
        // the surroundings of other candidates.
        RoomClasses classes;
        eachPlainCorridor(*this, 2, sides, [&](MazeCell* cell) {
            bool quiet = true;
            bool calm = cell->openCount() == 2;
            bool classified = true;
            for (MazeCell* next : sides) {
                // A neighbour that is neither corridor nor ramp, such as a finished room, takes
                // the cell out of this pass; the relaxed search below may still pick it.
                if (!isWalkway(*next)) {
                    classified = false;
                    break;
                }
                if (next->openCount() == 1 || next->openCount() == 4) {
                    calm = false;
                }
                // A neighbour that leads nowhere but back to this cell is a dead end, which
                // already rules out quiet.
                if (!connectedNeighbours(next->row, next->column, beyond, false, cell)) {
                    quiet = false;
                    continue;
                }
                if (isGimmick(*next)) {
                    quiet = false;
                }
                for (MazeCell* far : beyond) {
                    if (isGimmick(*far)) {
                        calm = false;
                    }
                    if (!isWalkway(*far)) {
                        quiet = false;
                        // Leaving early may skip a gimmick further on in the list, but calm counts
                        // only together with quiet, which is now false.
                        break;
                    }
                }
            }
            if (!classified) {
                return;
            }
            const bool corner = isCorner(*cell);
            // For example, a straight cell between two corridors of two openings each, with plain
            // corridors behind them, is quiet and calm and goes to b. If one cell behind is a ramp
            // it goes to d, and if one is a room, to f.
            CellList& to = quiet && calm ? (corner ? classes.a : classes.b)
                           : quiet       ? (corner ? classes.c : classes.d)
                                         : (corner ? classes.e : classes.f);
            (void)to.pushBack(cell);
        });

        // Measured in each pass, since raised rooms add ramps themselves: at 0.10 the next room of
        // b or a may be raised, at 0.15 it gets the quiet mark.
        const float ramps = gimmickRatio();
        const std::uint32_t raised = ramps < kMostRampsForRaised ? kRaisedRoom : kQuietRoom;
        if (classes.b.count() != 0) {
            (void)placeRoom(stream, classes.b, raised);
            continue;
        }
        if (classes.d.count() != 0) {
            (void)placeRoom(stream, classes.d, kQuietRoom);
            continue;
        }
        // Classes b and d have been used up by now, whatever the share was; the limit decides
        // whether the less suitable classes are used as well.
        if (roomRatio() >= kRoomShare) {
            break;
        }
        const struct {
            const CellList& list;
            std::uint32_t kind;
        } order[] = {{classes.f, kBusyRoom}, {classes.a, raised}, {classes.c, kQuietRoom}, {classes.e, kBusyRoom}};
        bool placed = false;
        for (const auto& option : order) {
            if (option.list.count() != 0) {
                (void)placeRoom(stream, option.list, option.kind);
                placed = true;
                break;
            }
        }
        if (placed) {
            continue;
        }
        // Relaxed: any corridor cell with one to three neighbours.
        RoomClasses relaxed;
        // Dead ends and cells beside rooms are admitted here, since the strict search has found
        // nothing.
        eachPlainCorridor(*this, 1, sides, [&](MazeCell* cell) {
            bool walkway = false;
            for (MazeCell* next : sides) {
                walkway = walkway || isWalkway(*next);
            }
            const bool corner = isCorner(*cell);
            CellList& to = walkway ? (corner ? relaxed.c : relaxed.d) : (corner ? relaxed.e : relaxed.f);
            (void)to.pushBack(cell);
        });
        // Non-corners go first, and among them the cells with a corridor or ramp beside them.
        for (const CellList* list : {&relaxed.d, &relaxed.f, &relaxed.c, &relaxed.e}) {
            if (list->count() != 0) {
                (void)placeRoom(stream, *list, kLeftoverRoom);
                placed = true;
                break;
            }
        }
        if (!placed) {
            frameworkLog(0, "room akirameron%d,%d\n", layerKey, floorIndex);
            break;
        }
    }
    // Heights follow from the finished pieces, so they are computed once, after the last room and
    // ramp, whichever way the loop ended.
    computeHeights();
}

float MazeFloor::roomRatio() const {
    std::uint32_t empty = 0;
    float share = 0.0f;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const MazeCell* cell = cellAt(row, column);
            if (cell->isEmpty()) {
                ++empty;
            } else if ((cell->chipFlagsOf() & MazeChipFlag::RampsAndCorridors) == 0) {
                // A room counts in full and another special piece as 0.4, while corridors and
                // ramps count in the divisor alone. With 50 occupied cells, 15 rooms and 5 special
                // pieces the share is (15 + 2) / 50 = 0.34, still below kRoomShare.
                share += (cell->chipFlagsOf() & MazeChipFlag::Room) != 0 ? 1.0f : 0.4f;
            }
        }
    }
    const std::uint32_t used = gridArea() - empty;
    return used != 0 ? share / static_cast<float>(used) : 0.0f;
}
