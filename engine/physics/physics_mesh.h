// Physics shapes over other engine data: a mesh over a geometry shape (its
// convex hull for dynamic bodies, its triangles otherwise) and a heightmap
// over a terrain's height samples.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/physics/physics_shape.h"

class btBvhTriangleMeshShape;
class btConvexHullShape;
class btTriangleIndexVertexArray;

namespace Zizuz {

namespace PGeometry {
class PShape;
}
namespace PTerrain {
class PTerrainDynamicMesh;
}

namespace PPhysics {
namespace PInternal {
class PBulletHeightmapShape;
}

class PPhysicsMeshBase : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsMeshBase() : PPhysicsShape(ZE_PHYSICSSHAPE_MESH) {}

    PGeometry::PShape* m_shape = nullptr;
};

class PPhysicsMeshBullet : public PPhysicsMeshBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsMeshBullet() = default;
    ~PPhysicsMeshBullet() override;

    PResult createShape() override;
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    btConvexHullShape* m_hullShape = nullptr;
    btBvhTriangleMeshShape* m_triangleShape = nullptr;
    btTriangleIndexVertexArray* m_triangleArray = nullptr;
    // The triangle shape reads these for as long as it lives: the shape's own
    // copies, never the geometry's scratch conversions.
    PArray<float> m_trianglePositions;
    PArray<std::uint32_t> m_triangleIndices;

private:
    PResult buildTriangleShape();
};

class PPhysicsMesh : public PPhysicsMeshBullet {
    ZIZUZ_REFLECTED_CLASS();
};

class PPhysicsHeightmapBase : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsHeightmapBase() : PPhysicsShape(ZE_PHYSICSSHAPE_HEIGHTMAP) {}

    PTerrain::PTerrainDynamicMesh* m_terrain = nullptr;
};

class PPhysicsHeightmapBullet : public PPhysicsHeightmapBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsHeightmapBullet() = default;
    ~PPhysicsHeightmapBullet() override;

    PResult createShape() override;
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    PInternal::PBulletHeightmapShape* m_heightmapShape = nullptr;
};

// Built by its descriptor only over the terrain class's default instance.
class PPhysicsHeightmap : public PPhysicsHeightmapBullet {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PPhysics
}  // namespace Zizuz
