// Least form of the UV animation program interpreter.
#include "framework/animation/uv_animation_program.h"

#include "engine/core/log.h"

bool runUvAnimationProgram(const std::uint32_t* cells, std::uint32_t count, FUvAnimationState&, void*, void*,
                           const char* name, float) {
    if (cells != nullptr && count != 0) {
        Zizuz::logPrintf(1, "uv animation program of %s is not run: no animation controllers\n",
                         name != nullptr ? name : "");
    }
    return true;
}
