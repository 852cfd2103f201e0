// A real Bullet world owned by the application under test, with static
// boxes added straight to it (group and mask chosen per box).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/app/kx3_app.h"

namespace GameAppTest {

// Gives an application a physics world for the length of a test and owns what is put into it.
// Bullet keeps plain pointers to objects, shapes and meshes, so they are held by unique_ptr: their
// addresses stay fixed when the vectors grow. The application must outlive this object.
class BulletBoxes {
public:
    explicit BulletBoxes(KX3App& app) : m_app(app) {
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        // The interface is shared, so the first fixture sets it up and later ones reuse it. A
        // failed setup leaves the flag at 0 and the next fixture tries again.
        if (physics.m_initialized == 0) {
            const Zizuz::PResult result = Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(
                &physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{});
            physics.m_initialized = result == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
        }
        m_app.m_gamePhysicsWorld = makeFrameworkPhysicsWorld();
        EXPECT_NE(world(), nullptr);
    }
    ~BulletBoxes() {
        // The objects have to leave the world while it still exists.
        clear();
        deleteFrameworkPhysicsWorld(m_app.m_gamePhysicsWorld);
        m_app.m_gamePhysicsWorld = nullptr;
    }
    btDiscreteDynamicsWorld* world() const {
        return m_app.m_gamePhysicsWorld != nullptr ? m_app.m_gamePhysicsWorld->m_bulletWorld : nullptr;
    }
    // Needs a world. The default mask of -1 has all bits set, so the box accepts every group.
    btCollisionObject& addBox(const btVector3& centre, const btVector3& halfExtents, int group = 1, int mask = -1) {
        m_shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        m_objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *m_objects.back();
        object.setCollisionShape(m_shapes.back().get());
        // Set before the object is added, because Bullet computes the bounding box for its
        // broadphase from the transform at that moment.
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        world()->addCollisionObject(&object, group, mask);
        return object;
    }
    // A closed box of triangles: unlike a convex box, a ray from inside hits
    // its far wall, as rays from inside the field's mesh objects do.
    btCollisionObject& addMeshBox(const btVector3& centre, float half) {
        m_meshes.push_back(std::make_unique<btTriangleMesh>());
        btTriangleMesh& mesh = *m_meshes.back();
        // Corners 0 to 3 lie at z = -half and 4 to 7 at z = +half. Each of the six faces is split
        // along a diagonal, giving 12 triangles.
        const btVector3 c[8] = {{-half, -half, -half}, {half, -half, -half}, {half, half, -half}, {-half, half, -half},
                                {-half, -half, half},  {half, -half, half},  {half, half, half},  {-half, half, half}};
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 3, 7, 4}, {1, 2, 6, 5}};
        for (const auto& f : faces) {
            mesh.addTriangle(c[f[0]], c[f[1]], c[f[2]]);
            mesh.addTriangle(c[f[0]], c[f[2]], c[f[3]]);
        }
        // The constructor builds the search tree from the triangles, so the mesh must be filled
        // first. The shape goes on reading the mesh and must not outlive it.
        m_meshShapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&mesh, true));
        m_objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject& object = *m_objects.back();
        object.setCollisionShape(m_meshShapes.back().get());
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        world()->addCollisionObject(&object, 1, -1);
        return object;
    }
    // Takes down users before what they use: objects leave the world, then go before their shapes,
    // and mesh shapes go before their meshes. The fixture can be filled again afterwards.
    void clear() {
        for (auto& object : m_objects) {
            world()->removeCollisionObject(object.get());
        }
        m_objects.clear();
        m_shapes.clear();
        m_meshShapes.clear();
        m_meshes.clear();
    }

private:
    KX3App& m_app;
    std::vector<std::unique_ptr<btBoxShape>> m_shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> m_meshes;
    std::vector<std::unique_ptr<btBvhTriangleMeshShape>> m_meshShapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_objects;
};

}  // namespace GameAppTest
