// The animation part of the world update: the global clock advanced, then
// the networks of every animatable component and every free-standing network
// instance evaluated through one batch, finished before the world goes on.
#pragma once

#include "engine/core/result.h"

namespace Zizuz {

class PWorld;

namespace PAnimation {

inline constexpr std::uint32_t kWorldUpdateBatchCapacity = 16;

class PAnimationNetworkBatch;

// Adds the networks of a kind of component that lives above this module (the
// character animation components) to the batch, after the animatable
// components' and before the free-standing instances. Null removes it.
using PWorldNetworkVisitor = void (*)(PWorld& world, PAnimationNetworkBatch& batch);
void setCharacterNetworkVisitor(PWorldNetworkVisitor visitor);

// 3 for a negative step (nothing evaluated); with a step of 0 only the clock
// is touched. A free-standing instance that cannot be added finishes the
// batch and its 13 is returned.
PResult updateAnimationWorld(PWorld& world, float elapsedSeconds);

}  // namespace PAnimation
}  // namespace Zizuz
