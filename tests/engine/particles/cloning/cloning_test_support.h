// What the cloning tests share: the modules started once, a source cluster
// holding a small node tree, and counts of a cluster's live objects.
#pragma once

#include <cstdint>

#include "engine/core/cluster.h"
#include "engine/core/vector_math.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

// The physics, gameplay, particle and cloning modules, once per process.
void ensureCloningTestsStarted();

// Live objects of the cluster, of every class or of one class (derived ones included).
std::uint32_t liveObjects(Zizuz::PCluster& cluster);
std::uint32_t liveObjectsOf(Zizuz::PCluster& cluster, Zizuz::PClassDescriptor* descriptor);

// A node of the cluster with a name, a translation and (when asked) a world
// matrix of its own holding that translation.
Zizuz::PScene::PNode* makeNode(Zizuz::PCluster& cluster, const char* name, const Zizuz::Math::Vector3& offset,
                               bool withWorldMatrix = true);

}  // namespace ZizuzTest
