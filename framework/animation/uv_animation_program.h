// The animation controllers' interpreter of UV animation programs.
// Least form: the program cells are read by the character animation
// controllers; here an animation without them has ended.
#pragma once

#include <cstdint>

struct FUvAnimationState;

// One frame of the program; true when it has ended or is waiting.
bool runUvAnimationProgram(const std::uint32_t* cells, std::uint32_t count, FUvAnimationState& state, void* context,
                           void* target, const char* name, float frameTime);
