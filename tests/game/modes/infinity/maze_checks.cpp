/*
 * Checks a maze floor against the rules its building steps must keep and hashes or draws it for
 * comparison. The checks read the floor without changing it and answer with text, a line for each
 * breach found, so an empty string means that nothing was found. They share two ideas: a walk from
 * the entrance through joined openings, and marks kept by a cell's index in the grid. The two
 * fingerprints fold the floor's fields into 64 bits, the wider one starting from the narrower one.
 */
#include "tests/game/modes/infinity/maze_checks.h"

#include <cstring>
#include <map>
#include <utility>
#include <sstream>
#include <vector>

#include "game/modes/infinity/maze_chip.h"

namespace MazeChecks {

namespace {

std::string at(const MazeCell& cell) {
    return "(" + std::to_string(cell.row) + ", " + std::to_string(cell.column) + ")";
}

// A cell without a chip gives -1, so callers can compare and print kinds without testing the
// pointer first.
std::int32_t kindOf(const MazeCell& cell) { return cell.chip != nullptr ? cell.chip->kind : -1; }

bool isBlockKind(std::int32_t kind) { return kind >= MazeChip::kFirstBlockKind && kind < MazeChip::kKindCount; }

// Halls of the three families (not the big room, which is also a corner
// block, nor the upper corner blocks).
bool isHallKind(std::int32_t kind) { return (kind >= 83 && kind <= 114) || (kind >= 131 && kind <= 146); }

// The test is by address, so a cell of a copied floor does not count as in this grid. It has to
// come before any subtraction of begin(), as the marks are indexed with the result.
bool inGrid(const MazeFloor& floor, const MazeCell* cell) {
    return cell != nullptr && cell >= floor.cells.begin() && cell < floor.cells.end();
}

// The first chip of each sort in grid order is remembered and all are counted. With two entrances
// the count is reported, and the floor's pointer is still compared with the first. With none, the
// floor's pointer is expected to be null.
void checkGates(const MazeFloor& floor, std::ostringstream& out) {
    const MazeCell* entrance = nullptr;
    const MazeCell* exit = nullptr;
    std::uint32_t entrances = 0;
    std::uint32_t exits = 0;
    for (const MazeCell& cell : floor.cells) {
        const std::uint32_t flags = cell.chipFlagsOf();
        if ((flags & MazeChipFlag::Entrance) != 0) {
            entrance = entrance != nullptr ? entrance : &cell;
            ++entrances;
        }
        if ((flags & MazeChipFlag::Exit) != 0) {
            exit = exit != nullptr ? exit : &cell;
            ++exits;
        }
    }
    if (entrances != 1 || exits != 1) {
        out << entrances << " entrance and " << exits << " exit chips\n";
    }
    if (floor.entranceCell != entrance || floor.exitCell != exit) {
        out << "the entrance and exit cells are not the floor's entrance and exit chips\n";
    }
}

// Walks from the entrance with a stack and then reports the cells that should have been reached
// but were not. Without a usable entrance it says so once instead of listing the whole grid.
void checkReach(const MazeFloor& floor, std::ostringstream& out) {
    if (floor.entranceCell == nullptr || !inGrid(floor, floor.entranceCell)) {
        out << "no entrance to walk from\n";
        return;
    }
    std::vector<char> reached(floor.cells.count(), 0);
    std::vector<const MazeCell*> open{floor.entranceCell};
    reached[static_cast<std::size_t>(floor.entranceCell - floor.cells.begin())] = 1;
    while (!open.empty()) {
        const MazeCell* cell = open.back();
        open.pop_back();
        for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
            const MazeCell* next = floor.neighbour(*cell, side);
            if (next == nullptr || !MazeFloor::areJoined(*cell, *next)) {
                continue;
            }
            char& mark = reached[static_cast<std::size_t>(next - floor.cells.begin())];
            // A cell is marked when it is pushed, not when it is taken off, so it enters the stack
            // once and the walk ends even on a floor full of loops.
            if (mark == 0) {
                mark = 1;
                open.push_back(next);
            }
        }
    }
    for (const MazeCell& cell : floor.cells) {
        // Filler and empty cells may stay unreached. The exit is wanted in any case, even if it
        // were one of those.
        const bool wanted = (cell.isFiller == 0 && !cell.isEmpty()) || &cell == floor.exitCell;
        if (wanted && reached[static_cast<std::size_t>(&cell - floor.cells.begin())] == 0) {
            out << "cell " << at(cell) << " (kind " << kindOf(cell) << ") is not reached from the entrance\n";
        }
    }
}

// Works in two passes. The first goes from each anchor to the three cells its piece must have and
// counts how often a cell is claimed; the second looks for block cells that were not claimed
// exactly once. Without a floor from before, the ground under the halls is not checked.
void checkPieces(const MazeFloor& floor, const MazeFloor* before, std::ostringstream& out) {
    std::map<const MazeCell*, int> pieceCount;
    for (const MazeCell& cell : floor.cells) {
        const std::int32_t kind = kindOf(cell);
        // Block kinds come in fours, the anchor first: with F as the first block kind, F and F + 4
        // are anchors, and F + 1 to F + 3 are the other cells of the first piece.
        const bool anchor = isBlockKind(kind) && (kind - MazeChip::kFirstBlockKind) % 4 == 0;
        if (!anchor) {
            // Apart from anchors, only long pieces may list group members.
            if (cell.groupMembers.count() != 0 && (cell.chipFlagsOf() & MazeChipFlag::LongPiece) == 0) {
                out << "cell " << at(cell) << " (kind " << kind << ") lists a group but anchors no piece\n";
            }
            continue;
        }
        ++pieceCount[&cell];
        const std::int32_t rotation = cell.chip->rotation & 3;
        // The table gives the place of each of the four cells within the piece, the anchor's own
        // included. Taking the anchor's offset away gives the corner from which the others are
        // found: an anchor at (3, 4) with offset (1, 0) has its corner at (2, 4).
        const std::int32_t top = cell.row - kBlockCellOffsets[rotation][0][0];
        const std::int32_t left = cell.column - kBlockCellOffsets[rotation][0][1];
        if (cell.groupMembers.count() != 3) {
            out << "anchor " << at(cell) << " lists " << cell.groupMembers.count() << " cells, not 3\n";
        }
        for (std::int32_t n = 1; n < 4; ++n) {
            const MazeCell* expected =
                floor.cellAt(top + kBlockCellOffsets[rotation][n][0], left + kBlockCellOffsets[rotation][n][1]);
            // A cell outside the grid and a cell of the wrong kind are the same fault here.
            // Neither is counted, so a stray block cell that no anchor claims turns up in the
            // second pass.
            if (expected == nullptr || kindOf(*expected) != kind + n) {
                out << "anchor " << at(cell) << " (kind " << kind << ") lacks kind " << kind + n << " at its place\n";
                continue;
            }
            ++pieceCount[expected];
            // The length is tested first, so that a short member list is reported and not read
            // past its end. The members must also stand in the order of the table.
            if (static_cast<std::uint32_t>(n) > cell.groupMembers.count() || cell.groupMembers[n - 1] != expected) {
                out << "anchor " << at(cell) << " does not list " << at(*expected) << " as its cell " << n << "\n";
            }
        }
        // A hall may only be laid on cells that had no attributes at all. Other block kinds are
        // let off this test.
        if (before != nullptr && isHallKind(kind)) {
            for (std::int32_t n = 0; n < 4; ++n) {
                const MazeCell* was = before->cellAt(top + kBlockCellOffsets[rotation][n][0],
                                                     left + kBlockCellOffsets[rotation][n][1]);
                if (was != nullptr && was->attributes != 0) {
                    out << "the hall at " << at(cell) << " stands on " << at(*was) << ", which was not free\n";
                }
            }
        }
    }
    for (const MazeCell& cell : floor.cells) {
        // Looking the cell up before using [] keeps the map from gaining an entry for every cell.
        // A count of 0 means a block cell without a piece, 2 means two pieces that overlap.
        const int count = pieceCount.count(&cell) != 0 ? pieceCount[&cell] : 0;
        if (isBlockKind(kindOf(cell)) && count != 1) {
            out << "block cell " << at(cell) << " (kind " << kindOf(cell) << ") is in " << count << " pieces\n";
        }
    }
}

// FNV-1a in 64 bits: every word is taken as eight bytes, lowest first, each one xored in and then
// multiplied. Taking the bytes by shifting makes the result independent of the machine's byte
// order.
struct Fnv {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void add(std::uint64_t word) {
        for (int n = 0; n < 8; ++n) {
            value ^= (word >> (8 * n)) & 0xFF;
            value *= 0x100000001b3ull;
        }
    }
    // The bits are hashed, not the number, so 0.0 and -0.0 differ and so does the smallest
    // rounding change.
    void addFloat(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    }
    // Cells are hashed by place and not by address, so two runs or two copies of a floor can
    // agree. Cell (2, 3) gives 0x203, or 0x10203 if the pointer leads outside this floor's grid,
    // and null gives 0xFFFF.
    void addCell(const MazeFloor& floor, const MazeCell* cell) {
        add(cell == nullptr ? 0xFFFFu : (std::uint64_t{cell->row} << 8 | cell->column) + (inGrid(floor, cell) ? 0 : 0x10000));
    }
    void addCells(const MazeFloor& floor, const Zizuz::PArray<MazeCell*>& list) {
        // The length goes in first, so that moving a cell from the end of one list to the start of
        // the next changes the hash.
        add(list.count());
        for (const MazeCell* cell : list) {
            addCell(floor, cell);
        }
    }
};

// The cells reached from the entrance through joined openings; with
// straight, a first-kind switch crossing is left on the axis it was
// entered by.
std::vector<char> reachFromEntrance(const MazeFloor& floor, bool straight) {
    // The walk keeps a cell together with the axis it must be left on. An entrance that is null or
    // outside the grid reaches nothing, which gives a result of all zeros.
    const std::size_t cells = floor.cells.count();
    std::vector<char> reached(cells, 0);
    if (floor.entranceCell == nullptr || !inGrid(floor, floor.entranceCell)) {
        return reached;
    }
    // States: cell x 3 (0 any axis, 1 across rows, 2 along columns).
    std::vector<char> seen(cells * 3, 0);
    std::vector<std::pair<const MazeCell*, std::uint32_t>> open{{floor.entranceCell, 0}};
    const auto index = [&floor](const MazeCell* cell) { return static_cast<std::size_t>(cell - floor.cells.begin()); };
    seen[index(floor.entranceCell) * 3] = 1;
    while (!open.empty()) {
        const auto [cell, axis] = open.back();
        open.pop_back();
        reached[index(cell)] = 1;
        for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
            // Up and down are axis 1, left and right axis 2. A cell with axis 0 may be left by any
            // side; one with axis 2 only to the left or right.
            const std::uint32_t sideAxis = side == MazeSide::Down || side == MazeSide::Up ? 1 : 2;
            if (axis != 0 && sideAxis != axis) {
                continue;
            }
            const MazeCell* next = floor.neighbour(*cell, side);
            if (next == nullptr || !MazeFloor::areJoined(*cell, *next)) {
                continue;
            }
            const bool restricted = straight && next->chip != nullptr &&
                                    next->chip->kind == MazeChipKind::Switch && next->bridgeLevel == 1;
            // A restricted crossing has a mark of its own for each axis, as it can be passed both
            // ways on one floor. With one mark per cell, the first pass would block the second and
            // the cells beyond it would seem cut off.
            const std::uint32_t nextAxis = restricted ? sideAxis : 0;
            char& mark = seen[index(next) * 3 + nextAxis];
            if (mark == 0) {
                mark = 1;
                open.emplace_back(next, nextAxis);
            }
        }
    }
    return reached;
}

}  // namespace

std::string checkFloor(const MazeFloor& floor, const MazeFloor* before) {
    std::ostringstream out;
    if (floor.cells.count() == 0) {
        return "the floor has no grid\n";
    }
    // A floor from before with another cell count cannot be compared by place, so it is dropped
    // without a message and the ground under the halls goes unchecked.
    if (before != nullptr && before->cells.count() != floor.cells.count()) {
        before = nullptr;
    }
    checkGates(floor, out);
    checkReach(floor, out);
    checkPieces(floor, before, out);
    return out.str();
}

// Runs the piece check alone, for floors that do not have their gates yet. The call below goes to
// the function of the same name that also takes the stream.
std::string checkPieces(const MazeFloor& floor, const MazeFloor* before) {
    std::ostringstream out;
    if (before != nullptr && before->cells.count() != floor.cells.count()) {
        before = nullptr;
    }
    checkPieces(floor, before, out);
    return out.str();
}

// Finds the regions of the floor before carving and then demands that all cells of one region
// share an id afterwards. Two regions with the same id are fine, as carving joins them; a region
// split between ids is reported.
std::string checkCarvedRegions(const MazeFloor& before, const MazeFloor& after) {
    std::ostringstream out;
    if (before.cells.count() != after.cells.count() || before.storedRows != after.storedRows) {
        return "the floors differ in size\n";
    }
    const std::uint32_t count = before.cells.count();
    std::vector<std::int32_t> region(count, -1);
    for (std::uint32_t start = 0; start < count; ++start) {
        if (region[start] >= 0) {
            continue;
        }
        // A region is named after its first cell in grid order, so a label of -1 still means not
        // visited.
        region[start] = static_cast<std::int32_t>(start);
        std::vector<std::uint32_t> open{start};
        while (!open.empty()) {
            const MazeCell& cell = before.cells[open.back()];
            open.pop_back();
            for (const std::uint32_t side : {MazeSide::Left, MazeSide::Down, MazeSide::Right, MazeSide::Up}) {
                const MazeCell* next = before.neighbour(cell, side);
                // A way between two cells needs both facing sides open; one closed side is enough
                // to part them.
                if (next == nullptr || cell.isClosed(side) || next->isClosed(MazeSide::opposite(side))) {
                    continue;
                }
                const auto index = static_cast<std::uint32_t>(next - before.cells.begin());
                if (region[index] < 0) {
                    region[index] = static_cast<std::int32_t>(start);
                    open.push_back(index);
                }
            }
        }
    }
    // The first cell met of each region sets the id that the others are held to, so the odd ones
    // out are named relative to it.
    std::map<std::int32_t, std::int32_t> idOfRegion;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::int32_t id = after.cells[n].id;
        const auto found = idOfRegion.find(region[n]);
        if (found == idOfRegion.end()) {
            idOfRegion[region[n]] = id;
        } else if (found->second != id) {
            out << "cell " << at(after.cells[n]) << " has id " << id << " where its region has " << found->second
                << "\n";
        }
    }
    return out.str();
}

// Checks what the later steps have placed: boxes, occupied cells, the special places and the ways
// to them. It walks the floor twice, once freely and once with the first-kind switch crossing
// passed straight.
std::string checkPasses(const MazeFloor& floor) {
    std::ostringstream out;
    if (floor.treasures.count() > MazeFloor::kMostTreasures) {
        out << floor.treasures.count() << " boxes on the floor\n";
    }
    for (std::uint32_t n = 0; n < floor.occupiedCells.count(); ++n) {
        // Each cell is compared with those before it, so a pair is reported once and not twice.
        for (std::uint32_t k = 0; k < n; ++k) {
            if (floor.occupiedCells[k] == floor.occupiedCells[n]) {
                out << "cell " << at(*floor.occupiedCells[n]) << " is occupied twice\n";
            }
        }
    }
    const std::vector<char> anyWay = reachFromEntrance(floor, false);
    const std::vector<char> straight = reachFromEntrance(floor, true);
    // The grid test guards the index, as a box may point to a cell that is not of this floor.
    const auto reached = [&floor](const std::vector<char>& marks, const MazeCell& cell) {
        return inGrid(floor, &cell) && marks[static_cast<std::size_t>(&cell - floor.cells.begin())] != 0;
    };
    for (const MazeCell& cell : floor.cells) {
        // The first match gives the name, so a cell that is both switch room and stopper is
        // reported as the switch room.
        const char* what = (cell.attributes & MazeCellFlag::SwitchCell) != 0           ? "the switch room"
                           : (cell.extraFlags & MazeCellFlag::Stopper) != 0             ? "the stopper"
                           : (cell.attributes & (MazeCellFlag::HillsRoom | MazeCellFlag::WedgeRoom)) != 0
                               ? "the special room"
                               : nullptr;
        if (what != nullptr && !reached(anyWay, cell)) {
            out << what << " " << at(cell) << " is not reached from the entrance\n";
        }
        // Dead ends and the exit must be reached by the stricter walk, while the special places
        // above and the boxes below need only the free one.
        const bool deadEnd = !cell.isEmpty() && cell.openCount() == 1 && cell.isFiller == 0;
        if ((deadEnd || &cell == floor.exitCell) && !reached(straight, cell)) {
            out << "cell " << at(cell) << " (kind " << kindOf(cell)
                << ") is not reached with the switch crossing passed straight\n";
        }
    }
    for (const MazeTboxPlacement& box : floor.treasures) {
        if (box.cell == nullptr || !reached(anyWay, *box.cell)) {
            out << "box " << box.boxId << " stands on no cell reached from the entrance\n";
        }
    }
    return out.str();
}

// The order of the adds is part of the result, so adding, dropping or moving one changes the
// value, and prints taken before and after such a change cannot be compared. Fields left out here,
// such as a cell's x, z and weights, can differ unseen; fingerprintPasses takes those in.
std::uint64_t fingerprint(const MazeFloor& floor) {
    Fnv hash;
    hash.add(floor.storedRows);
    hash.add(floor.storedColumns);
    hash.add(floor.rows);
    hash.add(floor.columns);
    // Signed values pass through 32 bits first, so -1 is hashed as 0xFFFFFFFF and not widened to
    // 64 set bits.
    hash.add(static_cast<std::uint32_t>(floor.nextId));
    hash.add(floor.built);
    hash.add(floor.deadEndsLinked);
    for (const std::int32_t count : floor.retryCounts) {
        hash.add(static_cast<std::uint32_t>(count));
    }
    for (const std::uint8_t counter : floor.counters) {
        hash.add(counter);
    }
    hash.addFloat(floor.factor);
    hash.addFloat(floor.emptyLimit);
    hash.addCell(floor, floor.entranceCell);
    hash.addCell(floor, floor.exitCell);
    for (const MazeCell& cell : floor.cells) {
        hash.add(static_cast<std::uint32_t>(cell.id));
        hash.add(cell.sideState);
        hash.add(cell.attributes);
        hash.add(static_cast<std::uint32_t>(kindOf(cell)));
        hash.add(cell.extraFlags);
        hash.add(cell.spreadSum);
        hash.add(cell.detour);
        hash.add(cell.distanceA);
        hash.add(cell.distanceB);
        hash.add(cell.reached);
        hash.add(cell.pathFlags);
        hash.addFloat(cell.y);
        hash.addCell(floor, cell.junction);
        hash.addCell(floor, cell.chainEnd);
        hash.addCells(floor, cell.groupMembers);
        hash.addCells(floor, cell.path);
        hash.addCells(floor, cell.branch);
        for (const MazeSideRecord& record : cell.sideRecords) {
            hash.addCell(floor, record.linked);
            hash.addCell(floor, record.second);
            hash.add(record.used);
        }
    }
    hash.addCells(floor, floor.route);
    // The number of loops goes in before the loops themselves, each of which brings its own
    // length.
    hash.add(floor.loops.count());
    for (std::uint32_t n = 0; n < floor.loops.count(); ++n) {
        hash.addCells(floor, floor.loops[n]);
    }
    hash.add(floor.straightRuns.count());
    for (std::uint32_t n = 0; n < floor.straightRuns.count(); ++n) {
        hash.addCells(floor, floor.straightRuns[n]);
    }
    for (const auto* points : {&floor.junctionPoints, &floor.bigJunctionPoints}) {
        hash.add(points->count());
        for (const MazeJunctionPoint& point : *points) {
            hash.add(std::uint64_t{point.row} << 8 | point.column);
            hash.add(static_cast<std::uint32_t>(point.linkCount));
            hash.add(static_cast<std::uint32_t>(point.smallestLoop));
        }
    }
    return hash.value;
}

// Starts from the whole first fingerprint, so a difference found there carries over, and adds what
// the later steps write: marks, positions, weights, heights, boxes and objects. Use it when those
// steps are under test and the narrower one when they should not matter.
std::uint64_t fingerprintPasses(const MazeFloor& floor) {
    Fnv hash;
    hash.add(fingerprint(floor));
    for (const MazeCell& cell : floor.cells) {
        for (const MazeSideRecord& record : cell.sideRecords) {
            hash.add(record.flags);
        }
        hash.add(cell.loopBits);
        hash.add(cell.slopeGroup);
        hash.add(cell.bridgeLevel);
        hash.addFloat(cell.x);
        hash.addFloat(cell.z);
        hash.addFloat(cell.yaw);
        for (const float weight : cell.weights) {
            hash.addFloat(weight);
        }
        for (const std::int32_t percent : cell.percent) {
            hash.add(static_cast<std::uint32_t>(percent));
        }
    }
    hash.add(static_cast<std::uint32_t>(floor.switchState));
    hash.add(floor.floorFlags);
    hash.addFloat(floor.minHeight);
    hash.addFloat(floor.maxHeight);
    for (const std::uint8_t byte : floor.plan) {
        hash.add(byte);
    }
    hash.addCells(floor, floor.occupiedCells);
    hash.add(floor.loopWork.count());
    for (std::uint32_t n = 0; n < floor.loopWork.count(); ++n) {
        hash.addCells(floor, floor.loopWork[n]);
    }
    for (const MazeTboxPlacement& box : floor.treasures) {
        hash.add(static_cast<std::uint32_t>(box.boxId));
        hash.addFloat(box.x);
        hash.addFloat(box.y);
        hash.addFloat(box.z);
        hash.addFloat(box.yaw);
        hash.addCell(floor, box.cell);
        hash.add(static_cast<std::uint32_t>(box.link));
    }
    for (const MazeObjectPlacement& object : floor.objects) {
        hash.addFloat(object.x);
        hash.addFloat(object.y);
        hash.addFloat(object.z);
        hash.addFloat(object.yaw);
    }
    return hash.value;
}

// Gives one character per cell and one line per row. The order of the tests decides what is shown:
// filler hides all else, and the gates come before the letters of block pieces.
std::string picture(const MazeFloor& floor) {
    std::string text;
    for (std::int32_t row = 0; row < floor.storedRows; ++row) {
        for (std::int32_t column = 0; column < floor.storedColumns; ++column) {
            const MazeCell& cell = *floor.cellAt(row, column);
            const std::int32_t kind = kindOf(cell);
            const std::uint32_t flags = cell.chipFlagsOf();
            char mark = '.';
            if (cell.isFiller != 0) {
                mark = '#';
            } else if ((flags & MazeChipFlag::Entrance) != 0) {
                mark = 'E';
            } else if ((flags & MazeChipFlag::Exit) != 0) {
                mark = 'X';
            } else if (isBlockKind(kind)) {
                // The letters start again after 26 kinds, so one letter can stand for several of
                // them.
                mark = static_cast<char>('a' + (kind - MazeChip::kFirstBlockKind) % 26);
            } else if (!cell.isEmpty()) {
                // The four side bits are shown as one hex digit: sides 1 and 4 open give 5, sides
                // 2 and 8 give A.
                mark = "0123456789ABCDEF"[cell.chip->open & 15];
            }
            text += mark;
        }
        text += '\n';
    }
    return text;
}

}  // namespace MazeChecks
