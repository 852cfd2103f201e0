// Physics worlds written by the object-graph writer and read back: the
// post-load pass brings them up on Bullet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/geometry/shape.h"
#include "engine/physics/physics_mesh.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/physics/physics_cluster_fixture.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tools/cluster/cluster_dump.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using Zizuz::PCluster;
using ZizuzTools::ByteOrder;
using namespace Zizuz::PPhysics;

// Gives the first T the cluster lists, or null when it holds none. Callers that expect one object
// check for null first.
template <class T>
T* first(PCluster& cluster) {
    Zizuz::PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
    // The object's address is taken as that of its PBase part, and the second cast moves from
    // there to T, which stays right even if PBase is not at T's start.
    return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<Zizuz::PBase*>(iterator.object()));
}

// Gathers each T in the order the iterator visits them. A cluster without any gives an empty
// vector, so tests check the size before indexing.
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

// Each test gets its own m_source, built anew, so a test may damage the source objects before
// load() without touching the others. m_model points into m_source and is valid only as long as
// that cluster.
class PhysicsClusters : public ::testing::Test {
protected:
    void SetUp() override {
        ensurePhysicsTestsStarted();
        const PhysicsClusterFixture fixture = buildPhysicsCluster(m_source);
        // A fatal failure in SetUp keeps the test body from running, so tests can follow m_model
        // without checking it.
        ASSERT_TRUE(fixture.m_complete);
        m_model = fixture.m_model;
    }

    // Writes m_source as it stands now and reads the bytes into a new cluster, so changes to the
    // source must come before this call. It does not run the fixups: the caller does, since their
    // result and the state they run in are what the tests vary.
    std::unique_ptr<PCluster> load(ByteOrder order) {
        std::vector<std::string> problems;
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_source, order, &problems);
        // The message is only evaluated when the expectation fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        auto loaded = std::make_unique<PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(Zizuz::PSerialization::readCluster(stream, *loaded), Zizuz::ZE_RESULT_NO_ERROR);
        return loaded;
    }

    PCluster m_source;
    PPhysicsModel* m_model = nullptr;
};

// An unbuilt body counts as not in the world. Bullet's findLinearSearch answers the array's size
// when nothing matches, hence the comparison with size() and not with -1. The world must already
// have its Bullet world.
bool inWorld(const PPhysicsWorld& world, const PPhysicsRigidBody& body) {
    const btCollisionObjectArray& objects = world.m_bulletWorld->getCollisionObjectArray();
    return body.m_bulletBody != nullptr && objects.findLinearSearch(body.m_bulletBody) < objects.size();
}

TEST_F(PhysicsClusters, WrittenWorldsComeUpOnBulletInBothByteOrders) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        std::unique_ptr<PCluster> loaded = load(order);
        // Until this pass has run, the cluster holds loaded data only. The Bullet world and bodies
        // checked below are made here.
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
        // Each stored shape becomes one child of the compound, so three shapes give three
        // children.
        EXPECT_EQ(bodies[1]->m_compoundShape->getNumChildShapes(), 3);
        EXPECT_EQ(bodies[2]->m_compoundShape->getNumChildShapes(), 3);
        // Only the sphere was given a mass: 2, so the inverse is 1 / 2 = 0.5. The capsule and
        // cylinder add nothing to it.
        EXPECT_FLOAT_EQ(bodies[1]->m_bulletBody->getInvMass(), 0.5f) << "the sphere's mass";
        // The material's static friction of 0.75 is the value Bullet gets.
        EXPECT_FLOAT_EQ(bodies[0]->m_bulletBody->getFriction(), 0.75f);
        std::vector<PPhysicsTaperedCapsule*> tapered = all<PPhysicsTaperedCapsule>(*loaded);
        ASSERT_EQ(tapered.size(), 1u);
        EXPECT_EQ(tapered[0]->m_upperRadiusArray[0], 0.5f);
        EXPECT_EQ(tapered[0]->m_type, ZE_PHYSICSSHAPE_TAPERED_CAPSULE);
        // The loaded world steps: the dynamic body falls onto the ground.
        for (int i = 0; i < 120; ++i) {
            // 120 steps of 1/60 make two seconds. The fall of 2.5 would take about 0.7 seconds at
            // a gravity of 9.81, which leaves the rest for settling.
            ASSERT_EQ(stepPhysicsSynchronously(*world, 1.0f / 60.0f, true), Zizuz::ZE_RESULT_NO_ERROR);
        }
        Zizuz::PWorldMatrix* target = bodies[1]->m_targetWorldMatrix;
        ASSERT_NE(target, nullptr);
        // The height is read from the target matrix, so this also shows that stepping writes the
        // body's pose there. The expected 0.5 is the sphere's radius above the ground's top at 0,
        // and the tolerance allows for contact that is not exact.
        EXPECT_NEAR(target->getMatrix().getTranslation().getY(), 0.5f, 0.05f);
        PRaycastResult result;
        // The mesh stands at x = 20, so the ray passes at (0.2, 0.2) in the triangle's own x and
        // z. Their sum of 0.4 is below 1, so the point lies inside.
        ASSERT_TRUE(world->castRay(Vector3(20.2f, 5, 0.2f), Vector3(20.2f, -5, 0.2f), result, 15));
        EXPECT_EQ(result.m_collisionObject, bodies[2]) << "the loaded mesh's triangle";
    }
}

TEST_F(PhysicsClusters, WithoutTheInterfaceInitialisedLoadedWorldsKeepOnlyTheirLinks) {
    PPhysicsInterface& physics = getPhysicsInterface();
    // The interface is shared by the whole test program, so the flag must be set back before the
    // test can end. Up to that point only EXPECT checks are used, as a failing ASSERT would return
    // with the flag still cleared.
    physics.m_initialized = 0;
    std::unique_ptr<PCluster> loaded = load(ByteOrder::kLittle);
    EXPECT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
    physics.m_initialized = 1;
    PPhysicsWorld* world = first<PPhysicsWorld>(*loaded);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_bulletWorld, nullptr);
    ASSERT_NE(world->m_models, nullptr);
    // Links between loaded objects do not depend on the interface: model and bodies still point at
    // each other, only the Bullet side is absent.
    EXPECT_EQ(world->m_models->m_world, world);
    for (PPhysicsRigidBody* body = world->m_models->m_rigidBodies; body != nullptr; body = body->m_next) {
        EXPECT_EQ(body->m_bulletBody, nullptr);
        EXPECT_EQ(body->m_model, world->m_models);
    }
}

TEST_F(PhysicsClusters, ABodyThatCannotBeBuiltEndsItsWorldsBringUpButStaysEnabled) {
    // The first body's only shape is the plain shape: 23, and the world stops there.
    PPhysicsShape* plain = makeObject<PPhysicsShape>(m_source);
    // Writing m_single is right only because the fixture gave this body one shape in place. For a
    // body with a stored list the same write would replace the list pointer.
    m_model->m_rigidBodies->m_shapes.m_u.m_single = plain;
    std::unique_ptr<PCluster> loaded = load(ByteOrder::kLittle);
    ASSERT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR) << "the pass answers 0 whatever happened";
    PPhysicsWorld* world = first<PPhysicsWorld>(*loaded);
    ASSERT_NE(world, nullptr);
    // The Bullet world is made before the bodies, so it exists even though the first body failed.
    ASSERT_NE(world->m_bulletWorld, nullptr);
    PPhysicsRigidBody* unbuilt = world->m_models->m_rigidBodies;
    EXPECT_EQ(unbuilt->m_bulletBody, nullptr);
    EXPECT_TRUE(unbuilt->m_enabled) << "it still means to be in its world";
    EXPECT_EQ(unbuilt->m_next->m_bulletBody, nullptr) << "the rest keep their loaded links only";
    EXPECT_EQ(world->m_models->m_world, world);
}

// Reads a whole file as raw bytes. Binary mode keeps line ends from being translated, and a file
// that cannot be opened gives an empty vector, which the caller has to check.
std::vector<std::uint8_t> finding(const std::string& name) {
    std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A loaded shape whose counts pass its bytes fails the load (6) with a line,
// and the world's bring-up reads nothing past them whichever list comes
// first: shapes made by the writer, and the two inputs the fuzz target found.
TEST_F(PhysicsClusters, AShapeWhoseCountsPassItsBytesFailsTheLoad) {
    Zizuz::PGeometry::PShape* geometry = first<PPhysicsMesh>(m_source)->m_shape;
    ASSERT_NE(geometry, nullptr);
    // The source holds 3 vertices of 12 bytes, 36 in all, and 3 indices. The first case claims 4
    // vertices, which would need 48 bytes. The last keeps the vertex count true and claims 6
    // indices, so it fails on the index list alone.
    const struct {
        std::uint8_t vertexFormat;
        std::uint32_t vertexCount;
        std::uint32_t indexCount;
    } cases[] = {{Zizuz::PGeometry::PShape::kVertexFormatFloat3, 4, 3}, {0, 28163, 3}, {8, 100, 3},
                 {Zizuz::PGeometry::PShape::kVertexFormatFloat3, 3, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vertexCount);
        // Only the numbers change, while the buffers stay as the fixture filled them. All three
        // are set in each round, so nothing is carried over from the case before.
        geometry->m_vertexFormat = c.vertexFormat;
        geometry->m_vertexCount = c.vertexCount;
        geometry->m_indexCount = c.indexCount;
        // Made anew for each case and before the load, so a line from an earlier case cannot
        // satisfy the check below.
        ZizuzTest::RecordingSink sink;
        std::unique_ptr<PCluster> loaded = load(ByteOrder::kLittle);
        // Writing and reading still succeed, as load() expects. The refusal comes from the fixups.
        EXPECT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
        EXPECT_TRUE(sink.contains(3, "PShape at")) << "the refusal is told";
    }
    for (const char* name : {"cluster-shape-vertex-count-overflow.bin", "cluster-shape-vertex-format-overflow.bin"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = finding(name);
        ASSERT_FALSE(bytes.empty());
        ZizuzTest::RecordingSink sink;
        auto loaded = std::make_unique<PCluster>();
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        // The bytes come from a file and not from m_source, so load() cannot be used. The reader
        // accepts them too, and the fixups refuse them.
        ASSERT_EQ(Zizuz::PSerialization::readCluster(stream, *loaded), Zizuz::ZE_RESULT_NO_ERROR);
        loaded->resolveAssetReferences();
        EXPECT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    }
}

// A stored flag byte other than 0 or 1 counts as set, in place, whether or not
// the world is brought up, so nothing later reads an invalid bool.
TEST_F(PhysicsClusters, ABodysEnabledByteBeyondOneCountsAsSetWithALogLine) {
    // Three steps from the head lead to the fourth body, the one the fixture disabled.
    PPhysicsRigidBody* disabled = m_model->m_rigidBodies->m_next->m_next->m_next;
    ASSERT_NE(disabled, nullptr);
    const std::uint8_t stored = 2;
    // Assigning 2 to a bool would store 1, so the raw byte is copied in. It is read back below the
    // same way, since reading a bool that holds another value is undefined.
    std::memcpy(&disabled->m_enabled, &stored, 1);
    PPhysicsInterface& physics = getPhysicsInterface();
    for (int initialized : {1, 0}) {
        SCOPED_TRACE(initialized);
        ZizuzTest::RecordingSink sink;
        physics.m_initialized = initialized;
        std::unique_ptr<PCluster> loaded = load(ByteOrder::kLittle);
        EXPECT_EQ(loaded->runFixups(), Zizuz::ZE_RESULT_NO_ERROR);
        // Set back right after the fixups and ahead of the ASSERT checks, which could otherwise
        // leave the shared interface switched off for later tests.
        physics.m_initialized = 1;
        PPhysicsWorld* world = first<PPhysicsWorld>(*loaded);
        ASSERT_NE(world, nullptr);
        PPhysicsRigidBody* body = world->m_models->m_rigidBodies->m_next->m_next->m_next;
        ASSERT_NE(body, nullptr);
        std::uint8_t settled = 0;
        std::memcpy(&settled, &body->m_enabled, 1);
        EXPECT_EQ(settled, 1);
        EXPECT_TRUE(sink.contains(1, "A loaded PPhysicsRigidBody holds 2 in a bool member")) << "the odd byte is told";
        // The fixture had disabled this body, so being in the world here comes from the odd byte
        // alone. Without the interface the byte is still settled to 1, but no Bullet body exists.
        if (initialized != 0) {
            EXPECT_TRUE(inWorld(*world, *body)) << "a set flag puts the body in its world";
        } else {
            EXPECT_EQ(body->m_bulletBody, nullptr);
        }
    }
}

TEST_F(PhysicsClusters, TheDumpShowsThePhysicsObjects) {
    const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_source, ByteOrder::kLittle);
    // The dump writes to a C stream, so a temporary file catches it. The file goes away when it is
    // closed.
    std::FILE* out = std::tmpfile();
    ASSERT_EQ(ZizuzTools::dumpCluster(bytes, out), 0);
    std::string text;
    // A stream that was written to must be repositioned before it is read, and the text starts at
    // the beginning.
    std::rewind(out);
    // The character is kept as an int so that EOF stays distinct from each byte value.
    for (int character = std::fgetc(out); character != EOF; character = std::fgetc(out)) {
        text.push_back(static_cast<char>(character));
    }
    std::fclose(out);
    // Covers type names, some member names and the terrain object the heightmap links to. Each
    // missing name is reported separately.
    for (const char* expected : {"PPhysicsWorld", "PPhysicsModel", "PPhysicsRigidBody", "PPhysicsBox",
                                 "PPhysicsSphere", "PPhysicsCapsule", "PPhysicsCylinder", "PPhysicsMesh",
                                 "PPhysicsPlane", "PPhysicsHeightmap", "PPhysicsTaperedCapsule",
                                 "PPhysicsTaperedCylinder", "PPhysicsMaterial", "m_halfExtents", "m_staticFriction",
                                 "m_rigidBodies", "PTerrainDynamicMesh"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
}

}  // namespace
