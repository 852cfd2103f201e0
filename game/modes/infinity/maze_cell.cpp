// The small queries and updates on one cell that every generation step uses.
#include "game/modes/infinity/maze_cell.h"

#include "game/modes/infinity/maze_chip.h"

// Null only clears the chip; attributes and side bits stay as they were. Kind 0 wipes every
// attribute bit, the passes' own included, while other kinds OR their flags in, so an earlier
// chip's family flags survive a replacement.
void MazeCell::setChip(const MazeChip* newChip, bool resetWalls) {
    chip = newChip;
    if (newChip == nullptr) {
        return;
    }
    attributes = newChip->kind == 0 ? 0u : attributes | newChip->flags;
    if (resetWalls) {
        // Open mask 5 gives closed mask 10, stored as 0xA0 in bits 4-7; the uncarved bits 0-3 are
        // kept.
        const std::uint32_t closed = ~static_cast<std::uint32_t>(newChip->open) & MazeSide::All;
        sideState = (sideState & ~(MazeSide::All << kClosedShift)) | (closed << kClosedShift);
    }
}

std::uint32_t MazeCell::chipFlagsOf() const { return chip != nullptr ? chip->flags : 0u; }

std::uint32_t MazeCell::openCount() const {
    return chip != nullptr ? MazeSide::count(static_cast<std::uint32_t>(chip->open)) : 0u;
}

std::uint32_t MazeCell::groundMask() const {
    if (chip == nullptr) {
        return 0;
    }
    // Ground 0 is a real mask (no side at ground level), so the open mask is chosen by the special
    // value and not by zero.
    return static_cast<std::uint32_t>(chip->ground == MazeChip::kGroundAsOpen ? chip->open : chip->ground);
}

std::uint32_t MazeCell::groundCount() const { return chip != nullptr ? MazeSide::count(groundMask()) : 0u; }

// A chip without flags makes the cell empty even when a pass has set attribute bits; without a
// chip the attributes alone decide.
bool MazeCell::isEmpty() const { return attributes == 0 || (chip != nullptr && chip->flags == 0); }

// One closed side among several stops the carving of all of them. With force the sides are carved,
// but their closed bits remain set.
void MazeCell::openSide(std::uint32_t sides, bool force) {
    if (!force && isClosed(sides)) {
        return;
    }
    sideState &= ~(sides & kUncarvedMask);
}

bool MazeCell::inLoop(std::uint32_t n, bool only) const {
    // A shift by 32 or more is undefined for a 32-bit value; addLoop ignores such numbers too.
    if (n >= 32) {
        return false;
    }
    return only ? loopBits == 1u << n : (loopBits & 1u << n) != 0;
}

std::uint32_t MazeCell::loopCount() const {
    std::uint32_t n = 0;
    // Each step clears the lowest set bit: 0b1010, then 0b1000, then 0, which counts 2.
    for (std::uint32_t bits = loopBits; bits != 0; bits &= bits - 1) {
        ++n;
    }
    return n;
}

namespace {

// Ramps of the first kind step one level, of the second kind two.
std::int32_t fallKind(std::uint32_t flags) {
    return (flags & MazeChipFlag::RampFall1) != 0 ? 1 : (flags & MazeChipFlag::RampFall2) != 0 ? 2 : 0;
}
std::int32_t riseKind(std::uint32_t flags) {
    // A level junction counts as a one-level step, since its chip has sidesA filled like a ramp's.
    return (flags & (MazeChipFlag::RampRise1 | MazeChipFlag::LevelJunction)) != 0 ? 1
           : (flags & MazeChipFlag::RampRise2) != 0                                ? 2
                                                                                   : 0;
}
bool hasSide(const MazeChip* chip, std::uint32_t side) {
    return chip != nullptr && (static_cast<std::uint32_t>(chip->sidesA) & side) != 0;
}

}  // namespace

// The row difference is tested before the column, and the right side is the fallback. This cell's
// chip is asked first and gives a negative step when its sidesA faces the other cell; otherwise
// the other's chip gives the positive one. Whether a ramp rises or falls changes only the size,
// never the sign.
std::int32_t MazeCell::levelStep(const MazeCell& other) const {
    std::uint32_t sideA = MazeSide::Right;
    std::uint32_t sideB = MazeSide::Left;
    if (other.row < row) {
        sideA = MazeSide::Up;
        sideB = MazeSide::Down;
    } else if (other.row > row) {
        sideA = MazeSide::Down;
        sideB = MazeSide::Up;
    } else if (other.column < column) {
        sideA = MazeSide::Left;
        sideB = MazeSide::Right;
    }
    const std::uint32_t a = chipFlagsOf();
    const std::uint32_t b = other.chipFlagsOf();
    if ((fallKind(a) == 1 || riseKind(a) == 1) && hasSide(chip, sideA)) {
        return -1;
    }
    if ((fallKind(a) == 2 || riseKind(a) == 2) && hasSide(chip, sideA)) {
        return -2;
    }
    if ((riseKind(b) == 1 || fallKind(b) == 1) && hasSide(other.chip, sideB)) {
        return 1;
    }
    if (fallKind(b) != 2 && riseKind(b) != 2) {
        return 0;
    }
    return hasSide(other.chip, sideB) ? 2 : 0;
}
