// The 2 x 2 big room stamped into a free 3 x 3 area, four-cell blocks laid
// over a square, and the joint chip of a cell on a path.
#include "game/modes/infinity/maze_floor.h"

#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// One cell of a room in its table: the offset from the area's top-left cell, the chip kind, and
// the sides handed to setCell for carving.
struct RoomPiece {
    std::int32_t row;
    std::int32_t column;
    std::int32_t kind;
    std::uint32_t carve;
};

constexpr std::uint32_t kLeft = MazeSide::Left;
constexpr std::uint32_t kDown = MazeSide::Down;
constexpr std::uint32_t kRight = MazeSide::Right;
constexpr std::uint32_t kUp = MazeSide::Up;

// By orientation (the corner of the 3 x 3 area the room takes): anchor,
// second, third and fourth piece, offsets from the area's top-left cell.
constexpr RoomPiece kBigRoom[4][4] = {
    {{1, 0, 119, kUp | kDown}, {1, 1, 120, 0}, {0, 0, 121, kDown | kRight}, {0, 1, 122, kLeft | kRight}},
    {{2, 1, 123, kLeft | kRight}, {1, 1, 124, 0}, {2, 0, 125, kUp | kRight}, {1, 0, 126, kUp | kDown}},
    {{0, 1, 115, kLeft | kRight}, {1, 1, 116, 0}, {0, 2, 117, kLeft | kDown}, {1, 2, 118, kUp | kDown}},
    {{1, 2, 127, kUp | kDown}, {1, 1, 128, 0}, {2, 2, 129, kLeft | kUp}, {2, 1, 130, kLeft | kRight}},
};

// The side of a cell that faces a neighbour; 0 for the cell itself.
std::uint32_t facingSide(const MazeCell& cell, const MazeCell& other) {
    // Rows are compared before columns, so a cell that differs in both gets Up or Down. The 0 for
    // the cell itself matches no chip end, which makes replaceJointChip reject every candidate
    // when a path repeats the cell.
    if (other.row < cell.row) {
        return MazeSide::Up;
    }
    if (other.row > cell.row) {
        return MazeSide::Down;
    }
    if (other.column < cell.column) {
        return MazeSide::Left;
    }
    return other.column > cell.column ? MazeSide::Right : 0u;
}

// Bits outside the four sides are dropped before counting, so other bits in a chip's end mask
// can't change the result.
std::uint32_t bitCount(std::uint32_t mask) { return MazeSide::count(mask & MazeSide::All); }

}  // namespace

// Returns 1 when a room was laid and 0 when no 3 x 3 area is free. The room fills one corner of
// the area; in all four orientations the second piece lands on the centre cell with nothing
// carved, and the other three carve along the area's border.
std::uint32_t MazeFloor::placeBigRoom(RandMgr* stream) {
    Zizuz::PArray<std::uint32_t> areas;
    (void)findFreeRectangles(3, 3, areas, 0);
    Zizuz::PArray<std::uint8_t> orientations;
    // One orientation is drawn for each area, though a single one is used. Drawing just for the
    // chosen area would take fewer numbers from the stream and shift every later draw.
    for (std::uint32_t n = 0; n < areas.count(); ++n) {
        (void)orientations.pushBack(static_cast<std::uint8_t>(stream->next() & 3u));
    }
    // Besides the empty case, this catches a failed pushBack, after which orientations could be
    // shorter than the index drawn below. It also keeps the modulo from dividing by 0.
    if (areas.count() == 0 || orientations.count() != areas.count()) {
        return 0;
    }
    const std::uint32_t chosen = stream->next() % areas.count();
    // An area packs its top row in the low byte and its left column in the next: 0x0704 is row 4,
    // column 7. With orientation 0 the anchor then goes to (5, 7) and the fourth piece to (4, 8).
    const std::int32_t top = static_cast<std::int32_t>(areas[chosen] & 0xFFu);
    const std::int32_t left = static_cast<std::int32_t>((areas[chosen] >> 8) & 0xFFu);
    // The four cells share this one id, which marks them as the same room.
    const std::int32_t id = nextId++;
    MazeCell* anchor = nullptr;
    for (const RoomPiece& piece : kBigRoom[orientations[chosen]]) {
        MazeCell* cell = setCell(top + piece.row, left + piece.column, piece.kind, id, piece.carve);
        // The first cell set becomes the anchor and is not put in its own group; the later ones
        // are listed in the anchor's groupMembers.
        if (anchor == nullptr) {
            anchor = cell;
        } else if (cell != nullptr) {
            (void)anchor->groupMembers.pushBack(cell);
        }
    }
    return 1;
}

void MazeFloor::placeBlock(std::int32_t row, std::int32_t column, std::int32_t firstKind) {
    // The block uses four consecutive kinds, so firstKind + 3 must still be a valid index into the
    // chips.
    if (owner == nullptr || firstKind < MazeChip::kFirstBlockKind || firstKind + 3 >= MazeChip::kKindCount) {
        return;
    }
    // The first kind's rotation picks the offset row for all four cells; the mask keeps the index
    // within 0 to 3.
    const std::int32_t rotation = owner->chips[firstKind].rotation & 3;
    MazeCell* anchor = nullptr;
    for (std::int32_t n = 0; n < 4; ++n) {
        // Id 0 leaves each cell's id as it was, and no sides are carved, unlike the pieces of the
        // big room.
        MazeCell* cell = setCell(row + kBlockCellOffsets[rotation][n][0], column + kBlockCellOffsets[rotation][n][1],
                                 firstKind + n, 0, 0);
        if (anchor == nullptr) {
            anchor = cell;
        } else if (cell != nullptr) {
            (void)anchor->groupMembers.pushBack(cell);
        }
    }
}

void MazeFloor::replaceJointChip(std::uint32_t family, MazeCell& cell, const MazeCell& previous, const MazeCell& next,
                                 bool singleSide) {
    // The cells of the blocks and long pieces keep their chips: a ramp there
    // would break the piece.
    constexpr std::uint32_t kPieceFamilies = MazeChipFlag::Special & ~MazeChipFlag::Room;
    if (owner == nullptr || cell.chip == nullptr || (cell.chip->flags & kPieceFamilies) != 0) {
        return;
    }
    // Three openings call for a level junction whatever the family says. Otherwise the family's
    // second ramp pair is searched if one of its bits is set, else the first pair.
    const std::uint32_t openings = cell.openCount();
    std::uint32_t mask = MazeChipFlag::RampRise1 | MazeChipFlag::RampFall1;
    if (openings == 3) {
        mask = MazeChipFlag::LevelJunction;
    } else if ((family & (MazeChipFlag::RampRise2 | MazeChipFlag::RampFall2)) != 0) {
        mask = MazeChipFlag::RampRise2 | MazeChipFlag::RampFall2;
    }
    Zizuz::PArray<std::int32_t> kinds;
    (void)owner->findChips(cell.chip->open, mask, 0, kinds);
    // For a falling family the chip's sidesA end must face the previous cell and sidesB the next.
    // A rise bit swaps the two, so one chip serves both directions of travel.
    const bool forward = (family & (MazeChipFlag::RampRise1 | MazeChipFlag::RampRise2)) == 0;
    const std::uint32_t towardsPrevious = facingSide(cell, previous);
    const std::uint32_t towardsNext = facingSide(cell, next);
    for (const std::int32_t kind : kinds) {
        const MazeChip& chip = owner->chips[kind];
        const auto endA = static_cast<std::uint32_t>(chip.sidesA);
        const auto endB = static_cast<std::uint32_t>(chip.sidesB);
        const std::uint32_t previousEnd = forward ? endA : endB;
        const std::uint32_t nextEnd = forward ? endB : endA;
        if ((previousEnd & towardsPrevious) == 0 || (nextEnd & towardsNext) == 0) {
            continue;
        }
        // At a junction, singleSide keeps chips whose sidesA holds two or more sides; without it
        // sidesA must hold exactly one.
        if (openings == 3 && (singleSide ? bitCount(endA) <= 1 : bitCount(endA) != 1)) {
            continue;
        }
        // The first fitting chip in findChips order wins. When none fits, the loop ends and the
        // cell keeps its chip.
        cell.setChip(&chip, true);
        return;
    }
}
