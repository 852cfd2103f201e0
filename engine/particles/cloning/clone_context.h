// What a caller of hierarchy cloning lends the mesh-instance clone: where a
// mesh's instances live, and the physics world new physics models go into.
#pragma once

namespace Zizuz {

class PCluster;

namespace PGeometry {
class PMesh;
}
namespace PPhysics {
class PPhysicsWorld;
}

namespace PCloning {

class PCloneContext {
public:
    PCloneContext() = default;
    PCloneContext(const PCloneContext&) = delete;
    PCloneContext& operator=(const PCloneContext&) = delete;

    // The cluster that holds the mesh, or null.
    virtual PCluster* findClusterOfMesh(PGeometry::PMesh* mesh) = 0;
    virtual ~PCloneContext() = default;

    // New physics models are moved into m_physicsWorld while set.
    bool m_addPhysicsModels = false;
    PPhysics::PPhysicsWorld* m_physicsWorld = nullptr;
};

// The context of one cluster: every mesh is taken to live in it.
class PClusterCloneContext : public PCloneContext {
public:
    explicit PClusterCloneContext(PCluster* cluster) : m_cluster(cluster) {}
    PCluster* findClusterOfMesh(PGeometry::PMesh*) override { return m_cluster; }

    PCluster* m_cluster;
};

}  // namespace PCloning
}  // namespace Zizuz
