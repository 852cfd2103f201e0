// Animation data as a cluster of live objects, for the object-graph writer:
// what the cluster tests read back and what the fuzz target's seeds start from.
#pragma once

#include "engine/core/cluster.h"

namespace Zizuz {
namespace PAnimation {
class PAnimatableComponent;
class PAnimationClip;
class PAnimationNetworkInstance;
class PAnimationSet;
}  // namespace PAnimation
namespace PScene {
class PNode;
}
}  // namespace Zizuz

namespace ZizuzTest {

struct AnimationClusterFixture {
    bool m_complete = false;
    Zizuz::PAnimation::PAnimationSet* m_set = nullptr;
    Zizuz::PAnimation::PAnimationClip* m_walk = nullptr;
    Zizuz::PAnimation::PAnimatableComponent* m_component = nullptr;
    Zizuz::PAnimation::PAnimationNetworkInstance* m_network = nullptr;
    Zizuz::PScene::PNode* m_root = nullptr;
};

// An entity with a root node, its children "Hips" and "Head" and a one-slot
// animatable component; a compiled set of two clips: "walk" (translation
// and rotation of Hips sharing one key-time array, a constant scale of Head
// and two events, one with an info) and "pose" (constant channels only); and
// a free-standing network of a sampler under a target blender.
AnimationClusterFixture buildAnimationCluster(Zizuz::PCluster& cluster);

// The animation classes and key data types, for the fuzz target.
void startAnimationForClusters();

}  // namespace ZizuzTest
