// The UV animation program file: a u32 the game does not read, a u32 word
// count N and N little-endian 32-bit words. An instruction is an opcode word
// followed by its operands (integers or floats as the opcode says);
// addresses count words from the first program word.
#pragma once

#include <cstdint>

namespace FUvProgram {

constexpr std::uint32_t kHeaderBytes = 8;

enum Opcode : std::uint32_t {
    kEnd = 0,            // stop here for good
    kJump = 1,           // target (i32); -1 stops as kEnd
    kWait = 2,           // frames (u32)
    kRange = 3,          // u min, v min, u max, v max
    kWave = 4,           // amplitude u, v
    kSetPosition = 5,    // u, v
    kAddPosition = 6,    // u, v
    kSpeed = 7,          // u, v per frame
    kSetScale = 8,       // u, v
    kAddScale = 9,       // u, v
    kScaleSpeed = 10,    // u, v per frame
    kFadeA = 11,         // frames (u32), colour (4 floats)
    kFadeB = 12,         // frames (u32), colour
    kClearCounter = 13,  // index (u32)
    kCountUp = 14,       // index (u32)
    kLoopUntil = 15,     // index, value (u32), target (i32): jump unless the counter equals the value
    kBranchIfEqual = 16, // index, value (u32), target (i32): jump when it does
    kTargets = 17,       // target mask (u32)
    kFadeC = 18,         // frames (u32), colour
    kSpeedRamp = 19,     // frames (u32)
    kTimeStop = 20,
};

constexpr std::uint32_t kLastOpcode = kTimeStop;

// Operand words after each opcode.
constexpr std::uint8_t kOperandCounts[kLastOpcode + 1] = {
    0, 1, 1, 4, 2, 2, 2, 2, 2, 2, 2, 5, 5, 1, 1, 3, 3, 1, 5, 1, 0,
};

}  // namespace FUvProgram
