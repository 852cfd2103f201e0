// The per-frame lists of node instances to draw, one for each render stage.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"

class EffectNodeWork;

constexpr std::uint32_t kEffectDrawListCount = 15;

struct EffectDrawList {
    // The list's place, -1 before the lists are created.
    std::int32_t index = -1;
    char name[16] = "---";
    std::uint32_t used = 0;
    // The fixed capacity is the array's count.
    Zizuz::PArray<EffectNodeWork*> items;

    std::uint32_t capacity() const { return items.count(); }
    // Lower priorities first, equal non-zero priorities in collection order,
    // priority 0 from far to near (from the eye); nothing when full.
    void insertSorted(EffectNodeWork* node, const Zizuz::Math::Vector3& eye);
};

struct EffectDrawListInfo {
    const char* name;
    std::uint32_t capacity;
};
extern const EffectDrawListInfo kEffectDrawLists[kEffectDrawListCount];
