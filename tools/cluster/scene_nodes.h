// Scene nodes and node animation channels made in a cluster, as the model,
// scene and demo writers build their hierarchies.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {
class PCluster;
namespace PScene {
class PNode;
}
namespace PAnimation {
class PAnimationChannel;
class PAnimationChannelTimes;
}  // namespace PAnimation
}  // namespace Zizuz

namespace ZizuzTools {

// A node of the name with the local matrix, added under the parent (none for
// a root); null when the cluster cannot make it.
Zizuz::PScene::PNode* makeSceneNode(Zizuz::PCluster& cluster, const char* name, Zizuz::PScene::PNode* parent,
                                    const Zizuz::Math::Matrix4& local = Zizuz::Math::Matrix4::identity());

// A channel moving the named scene node by keys of the given key type
// (translation and scale: three floats a key, rotation: four, interpolated
// as rotations), the key times shared through `times`; `count` floats in
// all. Null when an object or its storage cannot be made.
Zizuz::PAnimation::PAnimationChannel* makeNodeChannel(Zizuz::PCluster& cluster,
                                                      Zizuz::PAnimation::PAnimationChannelTimes* times,
                                                      const char* target, std::uint32_t keyType, const float* values,
                                                      std::uint32_t count);

}  // namespace ZizuzTools
