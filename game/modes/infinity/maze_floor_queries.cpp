// The floor's grid queries: cells by shape or attributes, open sides and
// joined neighbours, free rectangles, the cell at a world position and the
// fill measures.
#include "game/modes/infinity/maze_floor.h"

#include <algorithm>

namespace {

// Up, Down, Left, Right: the order of the neighbour walks.
constexpr std::uint32_t kWalkSides[] = {MazeSide::Up, MazeSide::Down, MazeSide::Left, MazeSide::Right};

// Runs over the stored extents, not the active rows and columns, and skips cells without a chip
// before the test sees them. Earlier contents of out are dropped, and the result tells whether
// anything matched.
template <class Test>
bool collectCells(MazeFloor& floor, Zizuz::PArray<MazeCell*>& out, Test test) {
    out.reset();
    for (std::int32_t column = 0; column < floor.storedColumns; ++column) {
        for (std::int32_t row = 0; row < floor.storedRows; ++row) {
            MazeCell* cell = floor.cellAt(row, column);
            if (cell->chip != nullptr && test(*cell->chip)) {
                (void)out.pushBack(cell);
            }
        }
    }
    return out.count() > 0;
}

}  // namespace

bool MazeFloor::collectCellsByShape(std::int32_t shape, Zizuz::PArray<MazeCell*>& out) {
    return collectCells(*this, out, [shape](const MazeChip& chip) { return chip.group == shape; });
}

// One shared bit is enough for a match, and the bits are those of the chip, not of the cell's
// attributes.
bool MazeFloor::collectCellsByAttributes(std::uint32_t mask, Zizuz::PArray<MazeCell*>& out) {
    return collectCells(*this, out, [mask](const MazeChip& chip) { return (chip.flags & mask) != 0; });
}

// A side counts as open when neither cell closes it. Given several sides, one open side is enough
// for true.
bool MazeFloor::isSideOpen(std::int32_t row, std::int32_t column, std::uint32_t sides) const {
    const MazeCell* cell = cellAt(row, column);
    if (cell == nullptr) {
        return false;
    }
    // The shift relies on the four sides being single neighbouring bits, with Left the lowest and
    // Up the highest.
    for (std::uint32_t side = MazeSide::Left; side <= MazeSide::Up; side <<= 1) {
        if ((sides & side) == 0 || cell->isClosed(side)) {
            continue;
        }
        const MazeCell* next = neighbour(*cell, side);
        if (next != nullptr && !next->isClosed(MazeSide::opposite(side))) {
            return true;
        }
    }
    return false;
}

// Returns side indices rather than masks, in the walk order Up, Down, Left, Right.
bool MazeFloor::openSideIndices(std::int32_t row, std::int32_t column, Zizuz::PArray<std::uint32_t>& out) const {
    out.reset();
    for (const std::uint32_t side : kWalkSides) {
        if (isSideOpen(row, column, side)) {
            (void)out.pushBack(MazeSide::index(side));
        }
    }
    return out.count() > 0;
}

// Looks at one end of each link: outbound reads this cell's openings, inbound those of the
// neighbour facing it. If this cell opens Right but its right neighbour is closed to the Left, the
// neighbour is listed outbound and left out inbound.
bool MazeFloor::connectedNeighbours(std::int32_t row, std::int32_t column, Zizuz::PArray<MazeCell*>& out, bool inbound,
                                    const MazeCell* exclude) {
    out.reset();
    const MazeCell* cell = cellAt(row, column);
    if (cell == nullptr) {
        return false;
    }
    for (const std::uint32_t side : kWalkSides) {
        MazeCell* next = neighbour(*cell, side);
        if (next == nullptr || next == exclude) {
            continue;
        }
        const bool joined =
            inbound ? next->chip != nullptr &&
                          (static_cast<std::uint32_t>(next->chip->open) & MazeSide::opposite(side)) != 0
                    : cell->chip != nullptr && (static_cast<std::uint32_t>(cell->chip->open) & side) != 0;
        if (joined) {
            (void)out.pushBack(next);
        }
    }
    return out.count() > 0;
}

// Each result packs row, column, height and width into one byte each from the lowest up: row 2,
// column 3, height 2 and width 4 give 0x04020302. Results may overlap, so after filling one a
// caller has to check or search again before using the next. A limit of 0 means no limit.
bool MazeFloor::findFreeRectangles(std::uint32_t height, std::uint32_t width, Zizuz::PArray<std::uint32_t>& out,
                                   std::uint32_t limit) const {
    out.reset();
    if (height == 0 || width == 0 || height > rows || width > columns) {
        return false;
    }
    for (std::uint32_t column = 0; column + width <= columns; ++column) {
        for (std::uint32_t row = 0; row + height <= rows; ++row) {
            bool free = true;
            for (std::uint32_t c = column; c < column + width && free; ++c) {
                for (std::uint32_t r = row; r < row + height && free; ++r) {
                    // Any attribute bit at all makes the cell taken, and the first such cell ends
                    // both inner loops.
                    free = cellAt(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c))->attributes == 0;
                }
            }
            if (!free) {
                continue;
            }
            (void)out.pushBack(row | column << 8 | height << 16 | width << 24);
            if (limit != 0 && out.count() >= limit) {
                return true;
            }
        }
    }
    return out.count() > 0;
}

// Cells are centred on their position and own their lower edges but not their upper ones, so a
// point on a shared border belongs to one cell. Height plays no part, and a point outside the
// active grid gives null.
MazeCell* MazeFloor::findCellAt(float worldX, float worldZ) {
    const float half = kCellSize / 2.0f;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (worldX >= cell->x - half && worldX < cell->x + half && worldZ >= cell->z - half &&
                worldZ < cell->z + half) {
                return cell;
            }
        }
    }
    return nullptr;
}

float MazeFloor::emptyPercentage() const {
    if (cells.count() == 0 || rows == 0 || columns == 0) {
        return 0.0f;
    }
    std::uint32_t empty = 0;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const MazeCell* cell = cellAt(row, column);
            // Filler cells are not counted as empty but still belong to the area divided by below,
            // so they lower the percentage: 12 empty cells of 48 give 25.
            empty += cell->isFiller == 0 && cell->isEmpty() ? 1u : 0u;
        }
    }
    return static_cast<float>(empty) / static_cast<float>(gridArea()) * 100.0f;
}

std::uint32_t MazeFloor::gridArea() const { return rows != 0 ? std::uint32_t{rows} * columns : 0u; }

// Rises in a straight line from 1 at 24 cells or fewer to scale at 72 or more. With a scale of
// 1.5, 48 cells give 1.25.
float MazeFloor::areaScale(float scale) const {
    const float a = static_cast<float>(std::clamp(gridArea(), 24u, 72u));
    return (a - 24.0f) / 48.0f * (scale - 1.0f) + 1.0f;
}

// Entrance and exit are left out by the chip's flags, so a cell with one opening counts when its
// chip carries neither.
std::uint32_t MazeFloor::countDeadEnds() const {
    std::uint32_t count = 0;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            const MazeCell* cell = cellAt(row, column);
            count += !cell->isEmpty() && (cell->chipFlagsOf() & MazeChipFlag::EntranceOrExit) == 0 &&
                             cell->openCount() == 1
                         ? 1u
                         : 0u;
        }
    }
    return count;
}

// A position for which cellAt gives no cell yields false.
bool MazeFloor::isPlainOpen(std::int32_t row, std::int32_t column) const {
    const MazeCell* cell = cellAt(row, column);
    return cell != nullptr && (cell->attributes & (MazeChipFlag::Corridor | MazeChipFlag::Room)) != 0 &&
           (cell->attributes & MazeChipFlag::EntranceOrExit) == 0;
}

// Finds which side of a faces b and requires both chips to open across it. Diagonal, distant or
// identical cells leave side at 0 and are never joined.
bool MazeFloor::areJoined(const MazeCell& a, const MazeCell& b) {
    std::uint32_t side = 0;
    if (a.row == b.row && b.column + 1 == a.column) {
        side = MazeSide::Left;
    } else if (a.row == b.row && a.column + 1 == b.column) {
        side = MazeSide::Right;
    } else if (a.column == b.column && b.row + 1 == a.row) {
        side = MazeSide::Up;
    } else if (a.column == b.column && a.row + 1 == b.row) {
        side = MazeSide::Down;
    }
    return side != 0 && a.chip != nullptr && b.chip != nullptr &&
           (static_cast<std::uint32_t>(a.chip->open) & side) != 0 &&
           (static_cast<std::uint32_t>(b.chip->open) & MazeSide::opposite(side)) != 0;
}
