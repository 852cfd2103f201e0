// What the field's characters read of the field map beyond its lists: the
// pending request monsters wait on, the footstep variant cycling with the
// player's step count.
#pragma once

#include <cstdint>

struct FieldCharState {
    // -1 none; field monsters wait while a request is pending.
    std::int32_t pendingRequest = -1;
    // Footstep variants in turn rather than at random, and the player's steps.
    std::uint8_t footstepCycling = 0;
    std::uint32_t playerSteps = 0;
};
