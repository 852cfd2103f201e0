// The four sides of a grid cell as bits, shared by chip openings, walls and
// the searches. Rows run along world x and columns along z.
#pragma once

#include <cstdint>

struct MazeSide {
    static constexpr std::uint32_t Left = 1;   // column - 1
    static constexpr std::uint32_t Down = 2;   // row + 1
    static constexpr std::uint32_t Right = 4;  // column + 1
    static constexpr std::uint32_t Up = 8;     // row - 1
    static constexpr std::uint32_t All = 15;

    static constexpr std::uint32_t opposite(std::uint32_t side) {
        return side == Left ? Right : side == Right ? Left : side == Down ? Up : side == Up ? Down : 0;
    }
    // Left 0, Down 1, Right 2, Up 3.
    static constexpr std::uint32_t index(std::uint32_t side) {
        return side == Left ? 0 : side == Down ? 1 : side == Right ? 2 : 3;
    }
    static constexpr std::int32_t rowStep(std::uint32_t side) { return side == Down ? 1 : side == Up ? -1 : 0; }
    static constexpr std::int32_t columnStep(std::uint32_t side) { return side == Right ? 1 : side == Left ? -1 : 0; }
    static constexpr std::uint32_t count(std::uint32_t mask) {
        return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + ((mask >> 3) & 1);
    }
};
