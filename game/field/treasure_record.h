// A treasure box of the map (the field map's object list 1): its name, the
// item it gives (9999 an empty box) and its map object.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class ObjectWork;

struct TreasureRecord : Zizuz::PMemoryBase {
    static constexpr std::int32_t kEmpty = 9999;
    char name[16] = {};
    std::int32_t item = kEmpty;
    ObjectWork* object = nullptr;
};
