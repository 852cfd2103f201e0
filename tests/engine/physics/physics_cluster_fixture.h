// A physics world as a cluster of live objects, for the object-graph writer:
// what the cluster tests read back and what the fuzz target's seeds start from.
#pragma once

#include "engine/core/cluster.h"
#include "engine/core/class_descriptor.h"

namespace Zizuz {
namespace PPhysics {
class PPhysicsModel;
class PPhysicsWorld;
}  // namespace PPhysics
}  // namespace Zizuz

namespace ZizuzTest {

template <class T>
T* makeObject(Zizuz::PCluster& cluster) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* basePointer = cluster.create(1, descriptor, 0);
    return basePointer != nullptr ? static_cast<T*>(descriptor->objectStart(basePointer)) : nullptr;
}

struct PhysicsClusterFixture {
    bool m_complete = false;
    Zizuz::PPhysics::PPhysicsWorld* m_world = nullptr;
    Zizuz::PPhysics::PPhysicsModel* m_model = nullptr;
};

// A world of one model in the cluster: a static ground box (its one shape in
// place), a dynamic body of sphere, capsule and cylinder (shapes stored), a
// static body of a mesh, a plane and a heightmap, a disabled dynamic box,
// the tapered shapes as data, a material and a target world matrix.
PhysicsClusterFixture buildPhysicsCluster(Zizuz::PCluster& cluster);

}  // namespace ZizuzTest
