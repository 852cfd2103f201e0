// Physics worlds written by the object-graph writer and read back: the
// post-load pass brings them up on Bullet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/instance_list.h"
#include "engine/core/memory_base.h"
#include "engine/geometry/shape.h"
#include "engine/physics/physics_mesh.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tools/cluster/cluster_dump.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using Zizuz::PCluster;
using Zizuz::PClassDescriptor;
using ZizuzTools::ByteOrder;
using namespace Zizuz::PPhysics;

template <class T>
T* make(PCluster& cluster) {
    PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    void* basePointer = cluster.create(1, descriptor, 0);
    return basePointer != nullptr ? static_cast<T*>(descriptor->objectStart(basePointer)) : nullptr;
}

// The heightmap cannot be made by create: its list is allocated and the
// object built by its descriptor, over the terrain's default instance.
PPhysicsHeightmap* makeHeightmap(PCluster& cluster) {
    PClassDescriptor* descriptor = PPhysicsHeightmap::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    if (list == nullptr || !descriptor->constructInstance(list->m_data)) {
        return nullptr;
    }
    return reinterpret_cast<PPhysicsHeightmap*>(list->m_data);
}

template <class T>
T* first(PCluster& cluster) {
    Zizuz::PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
    return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object()));
}

template <class T>
std::vector<T*> all(PCluster& cluster) {
    std::vector<T*> objects;
    Zizuz::PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        objects.push_back(static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object())));
    }
    return objects;
}

void giveShapes(PPhysicsRigidBody& body, const std::vector<PPhysicsShape*>& shapes) {
    if (shapes.size() == 1) {
        body.m_shapes.m_count = 1;
        body.m_shapes.m_u.m_single = shapes[0];
        return;
    }
    auto* list = static_cast<PPhysicsShape**>(
        Zizuz::memAlignedAlloc(shapes.size() * sizeof(PPhysicsShape*), alignof(void*)));
    ASSERT_NE(list, nullptr);
    std::memcpy(list, shapes.data(), shapes.size() * sizeof(PPhysicsShape*));
    body.m_shapes.m_count = static_cast<std::uint32_t>(shapes.size());
    body.m_shapes.m_u.m_els = list;
}

// A world of one model: a static ground box (one shape, inline), a dynamic
// body of sphere, capsule and cylinder (shapes stored), a static body of a
// mesh, a plane and a heightmap, a disabled dynamic box, and the tapered
// shapes as data.
class PhysicsClusters : public ::testing::Test {
protected:
    void SetUp() override {
        ensurePhysicsTestsStarted();
        m_world = make<PPhysicsWorld>(m_source);
        m_model = make<PPhysicsModel>(m_source);
        PPhysicsMaterial* material = make<PPhysicsMaterial>(m_source);
        material->m_staticFriction = 0.75f;
        material->m_restitution = 0.125f;
        m_world->m_models = m_model;
        m_world->m_worldMin = Vector3(-100, -100, -100);
        m_world->m_worldMax = Vector3(300, 300, 300);
        m_model->m_world = m_world;

        PPhysicsBox* groundBox = make<PPhysicsBox>(m_source);
        groundBox->m_halfExtents = Vector3(10, 0.5f, 10);
        groundBox->m_material = material;
        PPhysicsSphere* sphere = make<PPhysicsSphere>(m_source);
        sphere->m_radius = 0.5f;
        sphere->m_mass = 2.0f;
        PPhysicsCapsule* capsule = make<PPhysicsCapsule>(m_source);
        capsule->m_radiusArray[0] = 0.25f;
        capsule->m_height = 0.5f;
        capsule->m_transform.setTranslation(Vector3(1, 0, 0));
        PPhysicsCylinder* cylinder = make<PPhysicsCylinder>(m_source);
        cylinder->m_radiusArray[0] = 0.25f;
        cylinder->m_height = 1.0f;
        cylinder->m_transform.setTranslation(Vector3(-1, 0, 0));

        m_geometry = make<Zizuz::PGeometry::PShape>(m_source);
        const float corners[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        const std::uint32_t triangle[] = {0, 2, 1};
        ASSERT_EQ(m_geometry->setVertices(corners, 3, Zizuz::PGeometry::PShape::kVertexFormatFloat3),
                  Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_geometry->setIndices(triangle, 3), Zizuz::ZE_RESULT_NO_ERROR);
        PPhysicsMesh* mesh = make<PPhysicsMesh>(m_source);
        mesh->m_shape = m_geometry;
        mesh->m_transform.setTranslation(Vector3(20, 0, 0));
        PPhysicsPlane* plane = make<PPhysicsPlane>(m_source);
        plane->m_equationCoefficient = Zizuz::Math::Vector4(0, 1, 0, -50);
        Zizuz::PTerrain::PTerrainDynamicMesh* terrain = make<Zizuz::PTerrain::PTerrainDynamicMesh>(m_source);
        terrain->m_heightmap.m_width = 4;
        terrain->m_heightmap.m_length = 4;
        ASSERT_EQ(terrain->m_heightmap.m_samples.resize(16), Zizuz::ZE_RESULT_NO_ERROR);
        for (std::uint16_t& sample : terrain->m_heightmap.m_samples) {
            sample = 0;
        }
        PPhysicsHeightmap* heightmap = makeHeightmap(m_source);
        ASSERT_NE(heightmap, nullptr);
        heightmap->m_terrain = terrain;
        heightmap->m_transform.setTranslation(Vector3(0, 0, 40));
        PPhysicsTaperedCapsule* tapered = make<PPhysicsTaperedCapsule>(m_source);
        tapered->m_upperRadiusArray[0] = 0.5f;
        make<PPhysicsTaperedCylinder>(m_source)->m_height = 4.0f;

        std::vector<PPhysicsRigidBody*> bodies;
        for (int i = 0; i < 4; ++i) {
            bodies.push_back(make<PPhysicsRigidBody>(m_source));
            bodies.back()->m_model = m_model;
            bodies.back()->m_material = material;
            if (i > 0) {
                bodies[i - 1]->m_next = bodies.back();
            }
        }
        m_model->m_rigidBodies = bodies[0];
        giveShapes(*bodies[0], {groundBox});
        bodies[0]->m_initialPosition = Vector3(0, -0.5f, 0);
        giveShapes(*bodies[1], {sphere, capsule, cylinder});
        bodies[1]->m_rigidBodyType = ZE_RIGIDBODYTYPE_DYNAMIC;
        bodies[1]->m_initialPosition = Vector3(0, 3, 0);
        m_target = make<Zizuz::PWorldMatrix>(m_source);
        bodies[1]->m_targetWorldMatrix = m_target;
        giveShapes(*bodies[2], {mesh, plane, heightmap});
        PPhysicsBox* looseBox = make<PPhysicsBox>(m_source);
        giveShapes(*bodies[3], {looseBox});
        bodies[3]->m_rigidBodyType = ZE_RIGIDBODYTYPE_DYNAMIC;
        bodies[3]->m_enabled = false;
        bodies[3]->m_initialPosition = Vector3(0, 10, 0);
    }

    std::unique_ptr<PCluster> load(ByteOrder order) {
        std::vector<std::string> problems;
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_source, order, &problems);
        EXPECT_TRUE(problems.empty()) << problems.front();
        auto loaded = std::make_unique<PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(Zizuz::PSerialization::readCluster(stream, *loaded), Zizuz::ZE_RESULT_NO_ERROR);
        return loaded;
    }

    PCluster m_source;
    PPhysicsWorld* m_world = nullptr;
    PPhysicsModel* m_model = nullptr;
    Zizuz::PGeometry::PShape* m_geometry = nullptr;
    Zizuz::PWorldMatrix* m_target = nullptr;
};

bool inWorld(const PPhysicsWorld& world, const PPhysicsRigidBody& body) {
    const btCollisionObjectArray& objects = world.m_bulletWorld->getCollisionObjectArray();
    return body.m_bulletBody != nullptr && objects.findLinearSearch(body.m_bulletBody) < objects.size();
}

TEST_F(PhysicsClusters, WrittenWorldsComeUpOnBulletInBothByteOrders) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        std::unique_ptr<PCluster> loaded = load(order);
        ASSERT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
        PPhysicsWorld* world = first<PPhysicsWorld>(*loaded);
        ASSERT_NE(world, nullptr);
        ASSERT_NE(world->m_bulletWorld, nullptr);
        ASSERT_NE(world->m_models, nullptr);
        std::vector<PPhysicsRigidBody*> bodies;
        for (PPhysicsRigidBody* body = world->m_models->m_rigidBodies; body != nullptr; body = body->m_next) {
            bodies.push_back(body);
            EXPECT_EQ(body->m_model, world->m_models);
            ASSERT_NE(body->m_bulletBody, nullptr) << "every body is built";
        }
        ASSERT_EQ(bodies.size(), 4u);
        EXPECT_TRUE(inWorld(*world, *bodies[0]));
        EXPECT_TRUE(inWorld(*world, *bodies[1]));
        EXPECT_TRUE(inWorld(*world, *bodies[2]));
        EXPECT_FALSE(inWorld(*world, *bodies[3])) << "a disabled body is built, not added";
        EXPECT_FALSE(bodies[3]->m_enabled);
        EXPECT_EQ(bodies[1]->m_compoundShape->getNumChildShapes(), 3);
        EXPECT_EQ(bodies[2]->m_compoundShape->getNumChildShapes(), 3);
        EXPECT_FLOAT_EQ(bodies[1]->m_bulletBody->getInvMass(), 0.5f) << "the sphere's mass";
        EXPECT_FLOAT_EQ(bodies[0]->m_bulletBody->getFriction(), 0.75f);
        std::vector<PPhysicsTaperedCapsule*> tapered = all<PPhysicsTaperedCapsule>(*loaded);
        ASSERT_EQ(tapered.size(), 1u);
        EXPECT_EQ(tapered[0]->m_upperRadiusArray[0], 0.5f);
        EXPECT_EQ(tapered[0]->m_type, ZE_PHYSICSSHAPE_TAPERED_CAPSULE);
        // The loaded world steps: the dynamic body falls onto the ground.
        for (int i = 0; i < 120; ++i) {
            ASSERT_EQ(stepPhysicsSynchronously(*world, 1.0f / 60.0f, true), Zizuz::ZE_RESULT_NO_ERROR);
        }
        Zizuz::PWorldMatrix* target = bodies[1]->m_targetWorldMatrix;
        ASSERT_NE(target, nullptr);
        EXPECT_NEAR(target->getMatrix().getTranslation().getY(), 0.5f, 0.05f);
        PRaycastResult result;
        ASSERT_TRUE(world->castRay(Vector3(20.2f, 5, 0.2f), Vector3(20.2f, -5, 0.2f), result, 15));
        EXPECT_EQ(result.m_collisionObject, bodies[2]) << "the loaded mesh's triangle";
    }
}

TEST_F(PhysicsClusters, WithoutTheInterfaceInitialisedLoadedWorldsKeepOnlyTheirLinks) {
    PPhysicsInterface& physics = getPhysicsInterface();
    physics.m_initialized = 0;
    std::unique_ptr<PCluster> loaded = load(ByteOrder::kLittle);
    EXPECT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    physics.m_initialized = 1;
    PPhysicsWorld* world = first<PPhysicsWorld>(*loaded);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_bulletWorld, nullptr);
    ASSERT_NE(world->m_models, nullptr);
    EXPECT_EQ(world->m_models->m_world, world);
    for (PPhysicsRigidBody* body = world->m_models->m_rigidBodies; body != nullptr; body = body->m_next) {
        EXPECT_EQ(body->m_bulletBody, nullptr);
        EXPECT_EQ(body->m_model, world->m_models);
    }
}

TEST_F(PhysicsClusters, ABodyThatCannotBeBuiltEndsItsWorldsBringUpButStaysEnabled) {
    // The first body's only shape is the plain shape: 23, and the world stops there.
    PPhysicsShape* plain = make<PPhysicsShape>(m_source);
    m_model->m_rigidBodies->m_shapes.m_u.m_single = plain;
    std::unique_ptr<PCluster> loaded = load(ByteOrder::kLittle);
    ASSERT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR) << "the pass answers 0 whatever happened";
    PPhysicsWorld* world = first<PPhysicsWorld>(*loaded);
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->m_bulletWorld, nullptr);
    PPhysicsRigidBody* unbuilt = world->m_models->m_rigidBodies;
    EXPECT_EQ(unbuilt->m_bulletBody, nullptr);
    EXPECT_TRUE(unbuilt->m_enabled) << "it still means to be in its world";
    EXPECT_EQ(unbuilt->m_next->m_bulletBody, nullptr) << "the rest keep their loaded links only";
    EXPECT_EQ(world->m_models->m_world, world);
}

TEST_F(PhysicsClusters, TheDumpShowsThePhysicsObjects) {
    const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_source, ByteOrder::kLittle);
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(ZizuzTools::dumpCluster(bytes, out), 0);
    std::string text;
    std::rewind(out);
    for (int character = std::fgetc(out); character != EOF; character = std::fgetc(out)) {
        text.push_back(static_cast<char>(character));
    }
    std::fclose(out);
    for (const char* expected : {"PPhysicsWorld", "PPhysicsModel", "PPhysicsRigidBody", "PPhysicsBox",
                                 "PPhysicsSphere", "PPhysicsCapsule", "PPhysicsCylinder", "PPhysicsMesh",
                                 "PPhysicsPlane", "PPhysicsHeightmap", "PPhysicsTaperedCapsule",
                                 "PPhysicsTaperedCylinder", "PPhysicsMaterial", "m_halfExtents", "m_staticFriction",
                                 "m_rigidBodies", "PTerrainDynamicMesh"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

}  // namespace
