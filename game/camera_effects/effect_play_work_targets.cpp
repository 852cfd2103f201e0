// A play work's target list grown by one object.
#include "game/camera_effects/effect_play_work.h"

#include <cstring>

#include "engine/core/memory_base.h"

bool EffectPlayWork::addTarget(ObjectBase* object) {
    const std::uint32_t count = targetCount & 0x7FFFFFFFu;
    auto* grown = static_cast<ObjectBase**>(Zizuz::memAlignedAlloc(sizeof(ObjectBase*) * (count + 1), 8));
    // A failed allocation returns before any member changes, so the old list and its count stay
    // valid.
    if (grown == nullptr) {
        return false;
    }
    if (count != 0 && targets != nullptr) {
        std::memcpy(grown, targets, sizeof(ObjectBase*) * count);
    }
    if (targets != nullptr && (targetCount & 0x80000000u) == 0) {
        Zizuz::PMemoryBase::operator delete(targets);
    }
    grown[count] = object;
    targets = grown;
    // Without the top bit the count marks the grown array as the work's own: a borrowed list of
    // three, 0x80000003, becomes 4.
    targetCount = count + 1;
    return true;
}
