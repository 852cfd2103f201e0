/*
 * Builds each kind of physics shape through a rigid body, or directly through createShape, and
 * checks the Bullet shape that results or the error and log line that replace it. Shapes are
 * handed to a body with setShapes, and the body gathers their Bullet counterparts as children of
 * one compound shape. Heightmaps and meshes are also tested by casting rays at the finished body,
 * which shows where the surface really lies. Shapes, terrains and geometry stay owned by the
 * tests; the bodies only point to them, so they are declared before the body and outlive it.
 */
#include "engine/physics/physics_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/geometry/shape.h"
#include "engine/physics/bullet_heightmap_shape.h"
#include "engine/physics/physics_mesh.h"
#include "engine/core/engine_startup.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/terrain/terrain_map.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tools/terrain/level_file_writer.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using namespace Zizuz::PPhysics;

// A static body of the world's model built over the given shapes.
struct ShapeBody {
    // The material is declared before the body that points to it, so it is destroyed after the
    // body. The mass is 1 for every type, static ones included.
    explicit ShapeBody(std::uint8_t type) {
        material.m_staticFriction = 0.3f;
        body.m_material = &material;
        body.m_rigidBodyType = type;
        body.m_mass = 1.0f;
    }
    PPhysicsMaterial material;
    PPhysicsRigidBody body;
};

TEST(PhysicsShapes, FreshShapesHaveTheirKindsAndDefaults) {
    EXPECT_EQ(PPhysicsShape().m_type, ZE_PHYSICSSHAPE_PLAIN);
    PPhysicsCapsule capsule;
    EXPECT_EQ(capsule.m_type, ZE_PHYSICSSHAPE_CAPSULE);
    EXPECT_EQ(capsule.m_radiusArray[0], 1.0f);
    EXPECT_EQ(capsule.m_radiusArray[1], 1.0f);
    EXPECT_EQ(capsule.m_height, 2.0f);
    const struct {
        std::int32_t type;
        std::int32_t expected;
    } kinds[] = {{PPhysicsBox().m_type, 0},           {PPhysicsCylinder().m_type, 2}, {PPhysicsPlane().m_type, 3},
                 {PPhysicsSphere().m_type, 4},        {PPhysicsTaperedCapsule().m_type, 5},
                 {PPhysicsTaperedCylinder().m_type, 6}, {PPhysicsMesh().m_type, 7},    {PPhysicsHeightmap().m_type, 8}};
    for (const auto& kind : kinds) {
        EXPECT_EQ(kind.type, kind.expected);
    }
    PPhysicsTaperedCylinder tapered;
    EXPECT_EQ(tapered.m_lowerRadiusArray[0], 2.0f);
    EXPECT_EQ(tapered.m_height, 3.0f);
}

TEST(PhysicsShapes, BoxesAndCylindersTakeTheirSizesAndTheProductOfScales) {
    TestWorld scene;
    PPhysicsBox box;
    box.m_halfExtents = Vector3(1, 2, 3);
    box.m_scale = Vector3(2, 1, 1);
    PPhysicsCylinder cylinder;
    cylinder.m_radiusArray[0] = 0.5f;
    cylinder.m_radiusArray[1] = 7.0f;
    cylinder.m_height = 2.0f;
    ShapeBody shaped(ZE_RIGIDBODYTYPE_STATIC);
    setShapes(shaped.body, {&box, &cylinder});
    ASSERT_EQ(scene.m_model.addRigidBody(shaped.body), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(shaped.body.m_compoundShape->getNumChildShapes(), 2);
    const btVector3 boxHalf =
        static_cast<btBoxShape*>(shaped.body.m_compoundShape->getChildShape(0))->getHalfExtentsWithMargin();
    // Half extents (1, 2, 3) times the scale (2, 1, 1) give (2, 2, 3). Children keep the order of
    // the shape list, which the unchecked casts to box and cylinder depend on.
    EXPECT_NEAR(boxHalf.getX(), 2.0f, 1e-5f);
    EXPECT_NEAR(boxHalf.getY(), 2.0f, 1e-5f);
    EXPECT_NEAR(boxHalf.getZ(), 3.0f, 1e-5f);
    const btVector3 cylinderHalf =
        static_cast<btCylinderShape*>(shaped.body.m_compoundShape->getChildShape(1))->getHalfExtentsWithMargin();
    // Only the first radius counts: 0.5 shows up in x and z, while the 7 in the second slot has no
    // effect. The height of 2 becomes a half height of 1.
    EXPECT_NEAR(cylinderHalf.getX(), 0.5f, 1e-5f);
    EXPECT_NEAR(cylinderHalf.getY(), 1.0f, 1e-5f);
    EXPECT_NEAR(cylinderHalf.getZ(), 0.5f, 1e-5f);
    EXPECT_EQ(box.m_currentShape, box.m_boxShape);
}

TEST(PhysicsShapes, APlaneGoesOnStaticAndKinematicBodiesOnly) {
    ensurePhysicsTestsStarted();
    const struct {
        std::uint8_t type;
        Zizuz::PResult expected;
    } cases[] = {{ZE_RIGIDBODYTYPE_DYNAMIC, Zizuz::ZE_RESULT_UNKNOWN_ERROR},
                 {ZE_RIGIDBODYTYPE_STATIC, Zizuz::ZE_RESULT_NO_ERROR},
                 {ZE_RIGIDBODYTYPE_KINEMATIC, Zizuz::ZE_RESULT_NO_ERROR}};
    for (const auto& c : cases) {
        PPhysicsPlane plane;
        // The coefficients describe the plane y = 0 with its normal along +y.
        plane.m_equationCoefficient = Zizuz::Math::Vector4(0, 1, 0, 0);
        ShapeBody shaped(c.type);
        setShapes(shaped.body, {&plane});
        EXPECT_EQ(shaped.body.createBulletBody(), c.expected);
        EXPECT_EQ(plane.m_currentShape, nullptr) << "a plane is never the current shape";
        EXPECT_NE(plane.m_planeShape, nullptr) << "made even where it cannot be added";
        // A direct createShape call returns UNSUPPORTED even for the static and kinematic cases
        // whose bodies were just built, so for a plane the body's result is the one that tells
        // whether it can be used.
        EXPECT_EQ(plane.createShape(), Zizuz::ZE_RESULT_UNSUPPORTED);
    }
}

TEST(PhysicsShapes, ABodyWithATaperedShapeFailsWith23AndOneWarningAndKeepsNoChildren) {
    ensurePhysicsTestsStarted();
    PPhysicsBox box;
    PPhysicsTaperedCapsule tapered;
    ShapeBody shaped(ZE_RIGIDBODYTYPE_STATIC);
    // The box comes first on purpose of the check: it has already been built when the tapered
    // shape fails, so a body that kept its partial compound would be caught by the null check
    // below and would end up with two children on the next attempt.
    setShapes(shaped.body, {&box, &tapered});
    RecordingSink sink;
    EXPECT_EQ(shaped.body.createBulletBody(), Zizuz::ZE_RESULT_UNSUPPORTED);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "WARNING: This shape is currently not supported by the physics engine.\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    EXPECT_EQ(shaped.body.m_bulletBody, nullptr);
    EXPECT_EQ(shaped.body.m_compoundShape, nullptr) << "no child kept for the next attempt";
    // The next attempt over the box alone builds one child.
    setShapes(shaped.body, {&box});
    ASSERT_EQ(shaped.body.createBulletBody(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shaped.body.m_compoundShape->getNumChildShapes(), 1);
}

TEST(PhysicsShapes, UnusableSizesAndMissingShapesAreRefusedBeforeBullet) {
    ensurePhysicsTestsStarted();
    auto box = [](Vector3 halfExtents) {
        auto shape = std::make_unique<PPhysicsBox>();
        shape->m_halfExtents = halfExtents;
        return std::unique_ptr<PPhysicsShape>(std::move(shape));
    };
    auto sphere = [](float radius) {
        auto shape = std::make_unique<PPhysicsSphere>();
        shape->m_radius = radius;
        return std::unique_ptr<PPhysicsShape>(std::move(shape));
    };
    auto cylinder = [](float radius, float height) {
        auto shape = std::make_unique<PPhysicsCylinder>();
        shape->m_radiusArray[0] = radius;
        shape->m_height = height;
        return std::unique_ptr<PPhysicsShape>(std::move(shape));
    };
    // Zero, negative, NaN and infinite sizes are each tried in a single field, with the other
    // fields left usable, so each refusal can be traced to one value.
    std::unique_ptr<PPhysicsShape> cases[] = {
        box(Vector3(0, 1, 1)),  box(Vector3(1, -1, 1)),    box(Vector3(1, 1, NAN)), sphere(0.0f),
        sphere(INFINITY),       cylinder(0.5f, 0.0f),      cylinder(-1.0f, 1.0f),   std::make_unique<PPhysicsCapsule>(),
    };
    // The cast relies on the capsule being the last of the eight entries. An entry inserted before
    // it would shift the index and make this write through the wrong type.
    static_cast<PPhysicsCapsule&>(*cases[7]).m_radiusArray[0] = NAN;
    for (std::unique_ptr<PPhysicsShape>& shape : cases) {
        ShapeBody shaped(ZE_RIGIDBODYTYPE_STATIC);
        setShapes(shaped.body, {shape.get()});
        // A fresh sink for each shape makes the count of one apply to that shape alone.
        RecordingSink sink;
        EXPECT_EQ(shaped.body.createBulletBody(), Zizuz::ZE_RESULT_UNKNOWN_ERROR) << "kind " << shape->m_type;
        EXPECT_EQ(sink.levels().size(), 1u);
        EXPECT_EQ(shape->m_currentShape, nullptr);
    }
    ShapeBody missing(ZE_RIGIDBODYTYPE_STATIC);
    // This is a list holding one null pointer, not an empty list: setShapes stores a count of 1
    // and a null single shape, so the body finds a slot with nothing in it.
    setShapes(missing.body, {nullptr});
    RecordingSink sink;
    EXPECT_EQ(missing.body.createBulletBody(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.levels()[0], 1u);
}

// A terrain over a heightmap of width x length heights, one page of level
// files written by tools/terrain into a scratch folder and kept in memory
// whole; a heightmap under 2 x 2 is described only, with no files.
struct Terrain {
    // Prepares a terrain in a fixed order: describe the grid, write the level files, set the file
    // name, then ask for level 0. The resident level starts at -1, meaning nothing is loaded
    // before that last call. The checks are EXPECT because a constructor cannot use ASSERT, which
    // returns from the function.
    Terrain(std::uint32_t width, std::uint32_t length, const ZizuzTools::TerrainTexelSource& source = {}) {
        heights.m_width = width;
        heights.m_height = length;
        heights.m_pageSize = width;
        heights.m_residentMipLevel = -1;
        mesh.m_heightmap = &heights;
        if (width < 2 || length < 2) {
            return;
        }
        // The width and the process id in the name keep parallel test processes and the terrains
        // of different width apart. Two terrains of the same width alive at once in one process
        // would share the folder, and the first one destroyed would delete it.
        folder = std::filesystem::temp_directory_path() / ("korvane_physics_heights_" + std::to_string(width) + "_" +
                                                            std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string base = (folder / "heights").string();
        const auto zeros = [](std::uint32_t, std::uint32_t) { return 0u; };
        std::string problem;
        // Without a source the zeros function is used, giving a flat terrain at height 0.
        EXPECT_TRUE(ZizuzTools::writeTerrainLevels(base, {width, length, width, 0, 2}, source ? source : zeros,
                                                   ZizuzTools::TerrainLevelDamage::kNone, &problem))
            << problem;
        EXPECT_EQ(Zizuz::setMediaDirectory(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(Zizuz::PString::assign(heights.m_heightmapFilename.m_buffer, base.c_str()), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(heights.setResidentMipLevel(0), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The folder path is empty when the constructor returned early for a grid under 2 x 2, and
    // then there is nothing to remove.
    ~Terrain() {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }
    std::filesystem::path folder;
    Zizuz::PTerrain::PHeightmapChunked heights;
    Zizuz::PTerrain::PTerrainDynamicMesh mesh;
};

TEST(PhysicsShapes, AHeightmapIsCentredOnItsFullGridSoItsFirstSampleLiesAtTheBodysOrigin) {
    TestWorld scene;
    // A single full-height spike at grid point (1, 1) on flat ground; any shift of the grid by
    // even half a cell would move it away from the ray at x = 1, z = 1.
    Terrain terrain(257, 257, [](std::uint32_t x, std::uint32_t z) { return x == 1 && z == 1 ? 65535u : 0u; });
    PPhysicsHeightmap heightmap;
    heightmap.m_terrain = &terrain.mesh;
    ShapeBody shaped(ZE_RIGIDBODYTYPE_STATIC);
    setShapes(shaped.body, {&heightmap});
    ASSERT_EQ(scene.m_model.addRigidBody(shaped.body), Zizuz::ZE_RESULT_NO_ERROR);
    // The shape is centred on half of its full counts, 257 / 2 = 128.5, and on half of the height
    // range, 255 / 2 = 127.5. Sample 0 lies at -128.5 in the shape's own space, so this
    // translation brings it back to 0, the body's origin.
    expectNear(heightmap.m_transform.getTranslation(), Vector3(128.5f, 127.5f, 128.5f));
    EXPECT_EQ(heightmap.m_heightmapShape->getCentringWidth(), 257.0f);
    EXPECT_EQ(heightmap.m_heightmapShape->getCentringLength(), 257.0f);
    EXPECT_EQ(heightmap.m_heightmapShape->getHeightAt(1, 1), 255.0f);
    // Column 300 is outside the 257 columns and reads as height 0.
    EXPECT_EQ(heightmap.m_heightmapShape->getHeightAt(300, 1), 0.0f);
    PRaycastResult result;
    // The point (0.2, 0.1) is in the first cell, whose far corner is the spike. Height 0 there
    // means the cell is split from (1, 0) to (0, 1), leaving three flat corners around the point;
    // a split from (0, 0) to (1, 1) would give 255 * 0.1 = 25.5.
    ASSERT_TRUE(scene.m_world.castRay(Vector3(0.2f, 10, 0.1f), Vector3(0.2f, -10, 0.1f), result, 15));
    EXPECT_NEAR(result.m_contactPoint.getY(), 0.0f, 1e-3f);
    ASSERT_TRUE(scene.m_world.castRay(Vector3(1, 300, 1), Vector3(1, -10, 1), result, 15));
    EXPECT_NEAR(result.m_contactPoint.getY(), 255.0f, 1e-2f);
}

TEST(PhysicsShapes, RaysHitTheHeightfieldAtTheSampledHeights) {
    TestWorld scene;
    // A ramp along x and a wave along z over 65 x 65 heights.
    Terrain terrain(65, 65, [](std::uint32_t x, std::uint32_t z) {
        return static_cast<std::uint32_t>(x * 900 + (z % 8) * 1500);
    });
    PPhysicsHeightmap heightmap;
    heightmap.m_terrain = &terrain.mesh;
    ShapeBody shaped(ZE_RIGIDBODYTYPE_STATIC);
    setShapes(shaped.body, {&heightmap});
    ASSERT_EQ(scene.m_model.addRigidBody(shaped.body), Zizuz::ZE_RESULT_NO_ERROR);
    // Grid point (x, z) lies at the body's (x, z): the ray meets it at the
    // sampled height, 255 units at 65535.
    const std::uint32_t points[][2] = {{3, 5}, {20, 7}, {40, 40}, {63, 1}};
    for (const auto& point : points) {
        // The expected value comes from the loaded heights, so the ray is compared with what the
        // terrain holds. For (3, 5) the source gives 3 * 900 + 5 * 1500 = 10200, and 10200 / 65535
        // * 255 is about 39.7.
        const float expected = static_cast<float>(terrain.heights.sampleHeight(point[0], point[1])) / 65535.0f * 255.0f;
        EXPECT_GT(expected, 0.0f);
        PRaycastResult result;
        // Starting at 400 puts the ray above the highest possible surface, 255, and its length of
        // 500 takes it down to -100.
        const Vector3 from(static_cast<float>(point[0]), 400.0f, static_cast<float>(point[1]));
        ASSERT_TRUE(scene.m_world.castRay(from, from - Vector3(0, 500, 0), result, 15)) << point[0] << ", " << point[1];
        EXPECT_NEAR(result.m_contactPoint.getY(), expected, 1e-2f) << point[0] << ", " << point[1];
    }
}

TEST(PhysicsShapes, HeightmapGridsBelowTwoByTwoOrWithoutATerrainAreRefused) {
    ensurePhysicsTestsStarted();
    Terrain narrow(1, 64);
    Terrain empty(0, 0);
    Zizuz::PTerrain::PTerrainDynamicMesh noHeights;
    // Four ways to have no usable grid: one column wide, no samples at all, a heightmap whose
    // terrain is left as constructed (entry 2), and a terrain without a heightmap. Each is refused
    // with one log line and leaves no Bullet shape behind.
    PPhysicsHeightmap heightmaps[4];
    heightmaps[0].m_terrain = &narrow.mesh;
    heightmaps[1].m_terrain = &empty.mesh;
    heightmaps[3].m_terrain = &noHeights;
    for (PPhysicsHeightmap& heightmap : heightmaps) {
        RecordingSink sink;
        EXPECT_EQ(heightmap.createShape(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
        EXPECT_EQ(heightmap.m_heightmapShape, nullptr);
        EXPECT_EQ(sink.levels().size(), 1u);
    }
}

TEST(PhysicsShapes, TheHeightmapsDescriptorBuildsItOverTheTerrainsDefaultInstance) {
    ensurePhysicsTestsStarted();
    Zizuz::PClassDescriptor* descriptor = PPhysicsHeightmap::getStaticClassDescriptor();
    EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor));
    // Raw storage, aligned for the class, because the descriptor constructs the object in place.
    // Nothing destroys it automatically, hence the explicit destructor call at the end.
    alignas(PPhysicsHeightmap) unsigned char storage[sizeof(PPhysicsHeightmap)];
    ASSERT_TRUE(descriptor->constructInstance(storage));
    auto* heightmap = reinterpret_cast<PPhysicsHeightmap*>(storage);
    EXPECT_EQ(static_cast<void*>(heightmap->m_terrain),
              Zizuz::PClassDescriptor::getDefaultInstance(Zizuz::PTerrain::PTerrainDynamicMesh::getStaticClassDescriptor()));
    // Needed beside the comparison above, which would also hold if both pointers were null.
    EXPECT_NE(heightmap->m_terrain, nullptr);
    heightmap->~PPhysicsHeightmap();
}

// A unit cube's corners and its twelve triangles.
struct CubeGeometry {
    // Corners 2, 3, 6 and 7 form the top face at y = 1, covered by the triangles (3, 7, 6) and (3,
    // 6, 2). The indices go in as 32-bit values.
    CubeGeometry() {
        const float corners[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
        const std::uint32_t indices[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                         3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
        EXPECT_EQ(shape.setVertices(corners, 8, Zizuz::PGeometry::PShape::kVertexFormatFloat3), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(shape.setIndices(indices, 36), Zizuz::ZE_RESULT_NO_ERROR);
    }
    Zizuz::PGeometry::PShape shape;
};

TEST(PhysicsShapes, AMeshIsAHullUnderADynamicBodyAndTrianglesUnderAStaticOne) {
    TestWorld scene;
    CubeGeometry cube;
    // The geometry stores these indices in 16 bits, which the stride and index type checked
    // further down follow from.
    EXPECT_EQ(cube.shape.m_indexFormat, Zizuz::PGeometry::PShape::kIndexFormat16);
    PPhysicsMesh dynamicMesh;
    dynamicMesh.m_shape = &cube.shape;
    ShapeBody dynamic(ZE_RIGIDBODYTYPE_DYNAMIC);
    setShapes(dynamic.body, {&dynamicMesh});
    // This body is built without being added to the world, so the ray at the end can meet only the
    // static one.
    ASSERT_EQ(dynamic.body.createBulletBody(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(dynamic.body.m_compoundShape->getChildShape(0), dynamicMesh.m_hullShape);
    EXPECT_LE(dynamicMesh.m_hullShape->getNumPoints(), 8);
    EXPECT_EQ(dynamicMesh.m_triangleShape, nullptr);

    PPhysicsMesh staticMesh;
    staticMesh.m_shape = &cube.shape;
    ShapeBody still(ZE_RIGIDBODYTYPE_STATIC);
    setShapes(still.body, {&staticMesh});
    ASSERT_EQ(scene.m_model.addRigidBody(still.body), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(still.body.m_compoundShape->getChildShape(0), staticMesh.m_triangleShape);
    const btIndexedMesh& indexed = staticMesh.m_triangleArray->getIndexedMeshArray()[0];
    // Three 16-bit indices take 6 bytes, and 36 indices make 12 triangles.
    EXPECT_EQ(indexed.m_triangleIndexStride, 6);
    EXPECT_EQ(indexed.m_numTriangles, 12);
    EXPECT_EQ(indexed.m_indexType, PHY_SHORT);
    // The triangles are the shape's own copy: the geometry may change or go.
    EXPECT_EQ(indexed.m_vertexBase, reinterpret_cast<const unsigned char*>(staticMesh.m_trianglePositions.begin()));
    // Flattens the source geometry to zeros after the body has been built. The ray still meets the
    // top face at y = 1, which it could not do if Bullet were reading the geometry's own vertices.
    std::memset(cube.shape.m_vertexData.begin(), 0, cube.shape.m_vertexData.count());
    PRaycastResult result;
    ASSERT_TRUE(scene.m_world.castRay(Vector3(0.5f, 5, 0.5f), Vector3(0.5f, -5, 0.5f), result, 15));
    EXPECT_NEAR(result.m_contactPoint.getY(), 1.0f, 1e-4f);
}

TEST(PhysicsShapes, MeshIndicesPastTheVerticesOrOutOfWholeTrianglesAreRefused) {
    ensurePhysicsTestsStarted();
    struct Case {
        std::uint32_t badIndex;
        std::uint32_t count;
    };
    // Index 8 is the first one past the eight corners 0 to 7, and 400 is far past them. A count of
    // 35 leaves two indices over after 11 triangles, and a count of 0 has no triangle at all. A
    // bad index of 0 means the indices stay as they are.
    const Case cases[] = {{8, 36}, {400, 36}, {0, 35}, {0, 0}};
    for (const Case& c : cases) {
        CubeGeometry cube;
        if (c.badIndex != 0) {
            const std::uint16_t index = static_cast<std::uint16_t>(c.badIndex);
            // Overwrites the sixth index, the last corner of the second triangle. The index data
            // is addressed in bytes, so entry 5 starts at offset 10.
            std::memcpy(&cube.shape.m_indices[2 * 5], &index, sizeof(index));
        }
        cube.shape.m_indexCount = c.count;
        PPhysicsMesh mesh;
        mesh.m_shape = &cube.shape;
        ShapeBody still(ZE_RIGIDBODYTYPE_STATIC);
        setShapes(still.body, {&mesh});
        RecordingSink sink;
        EXPECT_EQ(still.body.createBulletBody(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
        EXPECT_EQ(mesh.m_triangleShape, nullptr);
        EXPECT_EQ(sink.levels().size(), 1u);
    }
    PPhysicsMesh bare;
    EXPECT_EQ(bare.createShape(), Zizuz::ZE_RESULT_UNKNOWN_ERROR) << "no geometry, no positions";
}

}  // namespace
