// A proximity trigger a script puts on a character or a map object (the
// field map's object list 4): a system-script function that runs every
// frame while the player is within reach and both block flags are clear.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class CharWork;
class ObjectWork;

struct ProximityTrigger : Zizuz::PMemoryBase {
    float position[3] = {};
    // XZ reach; 0 switches the trigger off.
    float radius = 0.0f;
    float height = 0.0f;
    std::uint32_t blockFlag1 = 0;
    std::uint32_t blockFlag2 = 0;
    CharWork* character = nullptr;
    ObjectWork* mapObject = nullptr;
    char function[32] = {};
};
