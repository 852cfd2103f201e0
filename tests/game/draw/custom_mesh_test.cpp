// The procedural mesh builders, their meshes read back from the null
// device's buffers: counts and fallbacks, shapes where they matter, and
// the temporary buffers they borrow and give back.
#include "game/draw/custom_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/mesh_instance.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/fmesh.h"
#include "game/draw/sprite_renderer.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/system_data.h"

namespace {

using Zizuz::PGeometry::PDataBlockD3D11;

// A built mesh as its buffers hold it.
struct Built {
    // Set from the builder's result by the test; readBack does nothing while it is false.
    bool made = false;
    Zizuz::PGeometry::PMesh* mesh = nullptr;
    Zizuz::PRendering::PMeshInstance* instance = nullptr;
    std::vector<CustomMeshVertex> vertices;
    std::uint32_t indexCount = 0;
    std::uint32_t primitive = 0;

    // The destructor destroys the mesh and instance, so a copy would destroy the same pair twice.
    // Tests keep the object in place and pass it by reference.
    Built() = default;
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    // This also runs after a refused build, when both pointers are still null.
    ~Built() { destroySpriteMesh(mesh, instance); }
};

// Maps the block's current buffer, copies its bytes out as floats and unmaps it. When mapping
// fails the result is empty, which readBack's bounds check turns into vertices left at their
// defaults.
std::vector<float> readBlock(PDataBlockD3D11& block) {
    Zizuz::PGeometry::PMappedRegion region;
    std::vector<float> values;
    if (block.mapBufferForRead(block.m_currentBuffer, region) == Zizuz::ZE_RESULT_NO_ERROR && region.m_data != nullptr) {
        values.assign(static_cast<const float*>(region.m_data),
                      static_cast<const float*>(region.m_data) + block.m_dataSize / 4);
        block.unmapReadBuffer(block.m_currentBuffer);
    }
    return values;
}

// Reads the mesh's streams back into whole vertices.
void readBack(Built& built) {
    // A failed or empty build leaves the vertices empty, so the size checks in the tests report it
    // instead of a null pointer being followed here.
    if (!built.made || built.mesh == nullptr || built.mesh->m_meshSegments.count() == 0) {
        return;
    }
    Zizuz::PGeometry::PMeshSegment& segment = built.mesh->m_meshSegments[0];
    built.primitive = segment.m_primitiveType;
    // Position, normal, texture coordinates and colour come from separate blocks, so vertex n is
    // put together from element n of each block. Only the first segment is read.
    for (PDataBlockD3D11& block : segment.m_vertexData) {
        const std::vector<float> values = readBlock(block);
        // The stride is in bytes: 12 bytes make three floats per element.
        const std::uint32_t floats = block.m_stride / 4;
        // The list only grows, so a shorter block cannot cut off vertices an earlier one filled.
        if (built.vertices.size() < block.m_elementCount) {
            built.vertices.resize(block.m_elementCount);
        }
        const auto* type = block.m_streams.count() != 0 ? block.m_streams[0].m_renderDataType : nullptr;
        // The second condition keeps the read inside the mapped data. With three floats per
        // element and nine values, n = 2 passes (9 <= 9) and n = 3 stops.
        for (std::uint32_t n = 0; n < block.m_elementCount && (n + 1) * floats <= values.size(); ++n) {
            const float* v = &values[n * floats];
            CustomMeshVertex& out = built.vertices[n];
            // Types are told apart by the address of their global descriptor, not by content. A
            // block without streams, or of another type, matches no branch and is skipped.
            if (type == &Zizuz::PGeometry::g_renderDataTypeVertex) {
                std::copy(v, v + 3, out.position);
            } else if (type == &Zizuz::PGeometry::g_renderDataTypeNormal) {
                std::copy(v, v + 3, out.normal);
            } else if (type == &Zizuz::PGeometry::g_renderDataTypeST) {
                std::copy(v, v + 2, out.uv);
            } else if (type == &Zizuz::PGeometry::g_renderDataTypeColor) {
                std::copy(v, v + 4, out.colour);
            }
        }
    }
    built.indexCount = segment.m_indexData.m_elementCount;
}

// Distance from the vertical y axis, which is the ring radius for a tube standing upright around
// it.
float radiusXZ(const CustomMeshVertex& v) { return std::hypot(v.position[0], v.position[2]); }

class CustomMeshTest : public ::testing::Test {
protected:
    // The builders borrow from the shared temporary buffers, so these must be allocated before any
    // test body runs. If allocation fails, the ASSERT keeps the body from running.
    void SetUp() override {
        GameAppTest::startSystemDataReading();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    }
    void TearDown() override { terminateSpriteRenderer(); }

    // Checks that a finished build has cleared the in-use flag of each shared buffer. A buffer
    // still held would leave fewer for the next builder.
    static void expectBuffersFree() {
        for (std::uint32_t n = 0; n < kSpriteTemporaryBufferCount; ++n) {
            EXPECT_EQ(getSpriteTemporaryBuffers()[n].inUse, 0) << "buffer " << n << " given back";
        }
    }

    // As a fixture member it is alive from before SetUp until after TearDown, so it covers the
    // whole test.
    ZizuzTest::RecordingSink m_log;
};

// The vertex count is two per column with one column more than divisions, since the seam is stored
// twice. Zero means 8 divisions, giving 9 * 2 = 18; half a tube takes 4, giving 10; 100 is cut to
// 64, giving 130.
TEST_F(CustomMeshTest, CylindersTakeEightDivisionsAndHalfTubesSweepHalfATurn) {
    struct Case {
        bool half;
        std::uint32_t divisions;
        std::uint32_t vertices;
    };
    // 1 halved stays 1: a tube of one division, not a division by zero.
    const Case cases[] = {{false, 0, 18}, {true, 0, 10}, {false, 100, 130}, {true, 1, 4}};
    for (const Case& c : cases) {
        Built built;
        CustomMeshBounds bounds;
        CustomMeshVertexCopy copy;
        built.made = CustomMesh::CreateMesh_Cylinder(&built.mesh, &built.instance, &bounds, c.half, c.divisions, 2.0f,
                                                     1.0f, 3.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, &copy);
        ASSERT_TRUE(built.made) << c.divisions;
        readBack(built);
        ASSERT_EQ(built.vertices.size(), c.vertices) << c.divisions;
        ASSERT_EQ(copy.count(), c.vertices) << "the caller's copy";
        EXPECT_EQ(built.primitive, 3u) << "a strip";
        for (std::size_t n = 0; n < built.vertices.size(); ++n) {
            const CustomMeshVertex& v = built.vertices[n];
            // The strip alternates between the two rings: even vertices lie on the ring of radius
            // 2 at height 3, odd ones on the ring of radius 1 at height 1.
            const bool ringA = n % 2 == 0;
            EXPECT_NEAR(radiusXZ(v), ringA ? 2.0f : 1.0f, 1e-5f) << n;
            EXPECT_EQ(v.position[1], ringA ? 3.0f : 1.0f);
            EXPECT_EQ(v.colour[3], ringA ? 0.5f : 1.0f);
            EXPECT_EQ(v.uv[1], ringA ? 0.0f : 1.0f);
            EXPECT_EQ(copy[static_cast<std::uint32_t>(n)].position[0], v.position[0]);
        }
        // From -pi (behind) round to pi, or from -pi/2 (left) to pi/2.
        EXPECT_NEAR(built.vertices.front().position[0], c.half ? -2.0f : 0.0f, 1e-5f);
        // The front vertex is on the wide ring and the back vertex on the narrow one, so the
        // expected distances from the axis are 2 and 1.
        EXPECT_NEAR(built.vertices.front().position[2], c.half ? 0.0f : -2.0f, 1e-5f);
        EXPECT_NEAR(built.vertices.back().position[0], c.half ? 1.0f : 0.0f, 1e-5f);
        EXPECT_EQ(built.vertices.back().uv[0], 1.0f);
        // The sphere is centred halfway up, at (3 + 1) / 2 = 2, and reaches the wider rim: radius
        // 2 across and 1 up gives the square root of 5.
        EXPECT_NEAR(bounds.radius, std::sqrt(5.0f), 1e-5f);
        EXPECT_EQ(bounds.localMatrix[13], 2.0f) << "centred between the rings";
    }
}

TEST_F(CustomMeshTest, JitteredRimsDifferAndUnjitteredTubesAreRegular) {
    std::vector<float> rims[2];
    // Passes 0 and 1 build the same jittered tube so that their rims can be compared; pass 2
    // builds it without jitter as the regular reference.
    for (int pass = 0; pass < 3; ++pass) {
        const float jitter = pass < 2 ? 0.3f : 0.0f;
        Built built;
        built.made = CustomMesh::CreateMesh_Cylinder2(&built.mesh, &built.instance, nullptr, false, 8, 2, 1.0f, 2.0f,
                                                      0.0f, 1.0f, 0, 1, 1, 0, 0.0f, 1.0f, jitter, jitter, false, 0);
        ASSERT_TRUE(built.made);
        readBack(built);
        ASSERT_EQ(built.vertices.size(), 27u) << "three rings of nine";
        // Eight divisions by two rows make 16 quads of two triangles, six indices each: 96.
        ASSERT_EQ(built.indexCount, 6u * 8 * 2);
        for (std::uint32_t column = 0; column <= 8; ++column) {
            // Rows follow one another with nine vertices each, so column c of the first ring is at
            // c and of the last ring at 18 + c.
            const float a = radiusXZ(built.vertices[column]);
            const float b = radiusXZ(built.vertices[18 + column]);
            if (pass == 2) {
                EXPECT_NEAR(a, 1.0f, 1e-5f);
                EXPECT_NEAR(b, 2.0f, 1e-5f);
                // The regular tube has nothing to add to the rims, and the array has room for only
                // the two jittered passes.
                continue;
            }
            // Odd columns pull in, even ones push out.
            EXPECT_TRUE(column % 2 == 1 ? a <= 1.0f + 1e-5f && a >= 0.7f - 1e-5f : a >= 1.0f - 1e-5f && a <= 1.3f + 1e-5f)
                << column << ": " << a;
            rims[pass].push_back(a);
        }
        expectBuffersFree();
    }
    // Both lists hold nine radii, so the inequality comes from the values and not from the
    // lengths.
    EXPECT_NE(rims[0], rims[1]) << "two builds, two rims";
}

// Unusable counts are lowered and logged, while zero picks the default silently. Rings default to
// half the divisions, and a half sphere keeps half the rings: 32 divisions give 16 rings, halved
// to 8, so 33 * 9 vertices. With 4 and 4 it is 5 * 3.
TEST_F(CustomMeshTest, SpheresTakeOnlyPowerOfTwoDivisions) {
    struct Case {
        std::uint32_t divisions;
        std::uint32_t rings;
        bool half;
        bool logged;
        std::uint32_t vertices;
    };
    const Case cases[] = {
        {12, 0, false, true, 9 * 5},   // 8 divisions, rings half of them
        {0, 0, false, false, 9 * 5},
        {16, 5, false, true, 17 * 5},  // rings 5 become 4
        {32, 0, true, false, 33 * 9},
        {4, 4, true, false, 5 * 3},
    };
    for (const Case& c : cases) {
        // Without clearing, the message of the first case would still be found in the later cases
        // that expect none.
        m_log.clear();
        Built built;
        CustomMeshBounds bounds;
        built.made = CustomMesh::CreateMesh_Sphere(&built.mesh, &built.instance, &bounds, c.half, c.divisions, c.rings,
                                                   1.0f, 2.0f, 0.5f, 180.0f, 180.0f, 0, 1, 1, 0, 1.0f, 1.0f);
        ASSERT_TRUE(built.made);
        readBack(built);
        EXPECT_EQ(built.vertices.size(), c.vertices) << c.divisions << " x " << c.rings;
        EXPECT_EQ(m_log.contains(1, "球で使える分割数:4,8,16,32\n"), c.logged) << c.divisions << " x " << c.rings;
        EXPECT_EQ(bounds.radius, 2.0f);
        // The top of the profile and its bottom (the full sweep).
        EXPECT_NEAR(built.vertices.front().position[1], 2.5f, 1e-5f);
        // The profile reaches 2 above and below a centre at 0.5, so from 2.5 down to -1.5. A half
        // sphere stops before the bottom, so only the full one is checked there.
        if (!c.half) {
            EXPECT_NEAR(built.vertices.back().position[1], -1.5f, 1e-5f);
        }
        expectBuffersFree();
    }
}

// Three shapes are built in turn, each in its own scope so that its mesh is destroyed before the
// next one is made.
TEST_F(CustomMeshTest, PolygonsDiscsAndTorusHaveTheirShapes) {
    {
        Built square;
        CustomMeshBounds bounds;
        square.made = CustomMesh::CreateMesh_Square(&square.mesh, &square.instance, &bounds, 4, 1, 0.5f, 0.5f, 0, 0, 0,
                                                    0, 0, 0, 1, 1);
        ASSERT_TRUE(square.made);
        readBack(square);
        ASSERT_EQ(square.vertices.size(), 10u);
        // The first four vertices are the corners, each half a unit from the centre on both axes;
        // the loop checks distance only, and the lines after it pin the first corner to the lower
        // left.
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_NEAR(std::fabs(square.vertices[n].position[0]), 0.5f, 1e-5f) << n;
            EXPECT_NEAR(std::fabs(square.vertices[n].position[1]), 0.5f, 1e-5f) << n;
        }
        EXPECT_NEAR(square.vertices[0].position[0], -0.5f, 1e-5f);
        EXPECT_NEAR(square.vertices[0].position[1], -0.5f, 1e-5f);
        EXPECT_NEAR(square.vertices[0].uv[0], 0.0f, 1e-5f);
        // Four sides with one quad each, six indices per quad. The bounding radius is the distance
        // to a corner, sqrt(0.5 * 0.5 + 0.5 * 0.5), about 0.707.
        EXPECT_EQ(square.indexCount, 24u);
        EXPECT_NEAR(bounds.radius, std::sqrt(2.0f) / 2.0f, 1e-6f);
    }
    {
        Built disc;
        CustomMeshBounds bounds;
        disc.made = CustomMesh::CreateMesh_StealthCircle(&disc.mesh, &disc.instance, &bounds);
        ASSERT_TRUE(disc.made);
        readBack(disc);
        // The 27 vertices are three rows of nine, the last of them, 18 to 26, being the rim.
        // Vertex 20 therefore lies at the full radius of 0.5, and 8 * 2 quads give the 96 indices.
        ASSERT_EQ(disc.vertices.size(), 27u);
        EXPECT_EQ(disc.indexCount, 96u);
        EXPECT_EQ(disc.vertices[0].colour[3], 1.0f) << "opaque in the middle";
        EXPECT_EQ(disc.vertices[26].colour[3], 0.0f) << "gone at the rim";
        EXPECT_NEAR(std::hypot(disc.vertices[20].position[0], disc.vertices[20].position[1]), 0.5f, 1e-6f);
        EXPECT_EQ(disc.vertices[20].normal[2], 1.0f);
        EXPECT_EQ(bounds.radius, 0.5f);
    }
    {
        Built torus;
        CustomMeshBounds bounds;
        torus.made = CustomMesh::CreateMesh_Torus(&torus.mesh, &torus.instance, &bounds, false, 0, 0, 0.25f, 1.0f, 0, 1,
                                                  1, 0, 1, 1, false, 0);
        ASSERT_TRUE(torus.made);
        readBack(torus);
        // Both counts are passed as zero and take their defaults; each direction stores its seam
        // twice, hence 9 * 17.
        ASSERT_EQ(torus.vertices.size(), 9u * 17) << "8 tube divisions, 16 segments";
        for (const CustomMeshVertex& v : torus.vertices) {
            // Every point a tube radius from the ring in the x-y plane.
            const float ring = std::hypot(v.position[0], v.position[1]) - 1.0f;
            // The distance from the ring's centre line combines the offset in the x-y plane with
            // z. The outermost point is then 1 + 0.25 from the middle, which is the bounding
            // radius checked below.
            ASSERT_NEAR(std::hypot(ring, v.position[2]), 0.25f, 1e-5f);
        }
        EXPECT_EQ(bounds.radius, 1.25f);
    }
    expectBuffersFree();
}

TEST_F(CustomMeshTest, PillarsWalkFourSidesAndCloseTheStrip) {
    Built pillar;
    CustomMeshVertexCopy copy;
    pillar.made = CustomMesh::CreateMesh_Pillar(&pillar.mesh, &pillar.instance, 0, 7, 2.0f, 0.0f, 4.0f, 1.0f, 1.0f,
                                                1.0f, 0.0f, 1.0f, 1.0f, 0.0f, &copy);
    ASSERT_TRUE(pillar.made);
    readBack(pillar);
    ASSERT_EQ(pillar.vertices.size(), 10u) << "1 division: 8 + 2";
    // Corners as x and z: a width of 2 and a depth of 4 centred on the axis give 1 and 2 to either
    // side.
    const float corners[4][2] = {{-1, -2}, {-1, 2}, {1, 2}, {1, -2}};
    for (std::uint32_t side = 0; side < 4; ++side) {
        // Each corner has a pair of vertices, the second at height 1, and the texture advances a
        // quarter per side: 0, 0.25, 0.5, 0.75.
        EXPECT_EQ(pillar.vertices[side * 2].position[0], corners[side][0]) << side;
        EXPECT_EQ(pillar.vertices[side * 2].position[2], corners[side][1]) << side;
        EXPECT_EQ(pillar.vertices[side * 2 + 1].position[1], 1.0f);
        EXPECT_EQ(pillar.vertices[side * 2].uv[0], 0.25f * static_cast<float>(side));
    }
    // The last pair stands on the first corner again. Without it the strip would end at the fourth
    // corner and leave one side open.
    EXPECT_EQ(pillar.vertices[8].position[0], pillar.vertices[0].position[0]);
    EXPECT_EQ(pillar.vertices[9].position[2], pillar.vertices[1].position[2]);
    EXPECT_EQ(copy.count(), 10u);
}

// A plane argument of 0 builds the whole set, two planes for a cross and four for a box; another
// value builds that plane alone. Unusable counts are logged and fall back to one division. So 0 by
// 5 gives 2 planes * 2 columns * 2 rows = 8 vertices, and 4 by 32 gives 2 * 33.
TEST_F(CustomMeshTest, CrossedPlanesCheckTheirCounts) {
    struct Case {
        bool box;
        std::uint32_t columns;
        std::uint32_t rows;
        std::uint32_t planes;
        const char* message;
        std::uint32_t vertices;
        std::uint32_t indices;
    };
    const Case cases[] = {
        {false, 0, 5, 0, "十字で使えるY分割数最大 0,2,3,32\n", 2 * 2 * 2, 2 * 6},
        {false, 4, 32, 1, "十字で使えるX分割数最大 0,2,3\n", 2 * 33, 32 * 6},
        {false, 3, 2, 2, nullptr, 4 * 3, 6 * 6},
        {true, 2, 3, 0, nullptr, 4 * 3 * 4, 4 * 6 * 6},
        {true, 3, 0, 4, nullptr, 4 * 2, 3 * 6},
    };
    for (const Case& c : cases) {
        m_log.clear();
        Built built;
        built.made = c.box ? CustomMesh::CreateMesh_CrossBox(&built.mesh, &built.instance, c.columns, c.rows, c.planes,
                                                             1, 0, 0, 0, 1, 1, 1, 1, 0.5f, 1.0f, 1.0f, 0, 0)
                           : CustomMesh::CreateMesh_Cross(&built.mesh, &built.instance, c.columns, c.rows, c.planes, 1,
                                                          0, 0, 1, 1, 0, 1, 1, 0, 0);
        ASSERT_TRUE(built.made);
        readBack(built);
        EXPECT_EQ(built.vertices.size(), c.vertices) << c.columns << " x " << c.rows;
        // Where no message is expected, the search uses the word both messages share, so finding
        // either of them fails the case.
        EXPECT_EQ(m_log.contains(1, c.message != nullptr ? c.message : "分割数"), c.message != nullptr);
        EXPECT_EQ(built.indexCount, c.indices);
    }
    // The box's fourth plane stands at the back; its width tapers to the
    // bottom taper at the bottom row.
    Built back;
    // The assignment inside the ASSERT stores the result as well as testing it, because readBack
    // looks at made.
    ASSERT_TRUE(back.made = CustomMesh::CreateMesh_CrossBox(&back.mesh, &back.instance, 2, 2, 4, 1, 0, 0, 0, 1, 1, 1, 1,
                                                            0.5f, 1.0f, 2.0f, 0, 0));
    readBack(back);
    ASSERT_EQ(back.vertices.size(), 9u);
    EXPECT_NEAR(back.vertices[0].position[2], -1.995f, 1e-5f);
    // Three rows of three vertices: 6 to 8 are the bottom row, so this difference is the width of
    // the bottom edge.
    EXPECT_NEAR(back.vertices[8].position[0] - back.vertices[6].position[0], 0.5f, 1e-5f);
}

TEST_F(CustomMeshTest, WithoutAFreeTemporaryBufferEveryBorrowerFails) {
    // The table is shared with the builders, so setting a flag here makes a buffer look borrowed
    // without any builder holding it.
    SpriteTemporaryBuffer* buffers = getSpriteTemporaryBuffers();
    // Only the small buffer free: the sphere gets its index buffer, then
    // gives it back when the vertices find none.
    buffers[1].inUse = buffers[2].inUse = 1;
    Built sphere;
    EXPECT_FALSE(CustomMesh::CreateMesh_Sphere(&sphere.mesh, &sphere.instance, nullptr, false, 8, 4, 1, 1, 0, 180, 180,
                                               0, 1, 1, 0, 1, 1));
    EXPECT_EQ(buffers[0].inUse, 0) << "the held buffer is given back";
    EXPECT_TRUE(m_log.contains(1, "CustomMesh::CreateMesh_Sphere() : 一時バッファ不足\n"));
    // From here on no buffer is free, so each builder below must fail at its first request.
    buffers[0].inUse = 1;

    // The builders take different arguments, so each case wraps its own call with plausible
    // values; a refusal can then be put down to the missing buffer, which the logged message
    // confirms.
    struct Case {
        const char* message;
        std::function<bool(Built&)> build;
    };
    const Case cases[] = {
        {"CustomMesh::CreateMesh_Cylinder() : 一時バッファ不足\n",
         [](Built& b) {
             return CustomMesh::CreateMesh_Cylinder(&b.mesh, &b.instance, nullptr, false, 8, 1, 1, 0, 1, 0, 1, 1, 0, 1,
                                                    1, nullptr);
         }},
        {"CustomMesh::CreateMesh_Cylinder2() : 一時バッファ不足\n",
         [](Built& b) {
             return CustomMesh::CreateMesh_Cylinder2(&b.mesh, &b.instance, nullptr, false, 8, 2, 1, 1, 0, 1, 0, 1, 1, 0,
                                                     1, 1, 0, 0, false, 0);
         }},
        {"CustomMesh::CreateMesh_Pillar() : 一時バッファ不足\n",
         [](Built& b) {
             return CustomMesh::CreateMesh_Pillar(&b.mesh, &b.instance, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0, nullptr);
         }},
        {"CustomMesh::CreateMesh_Sphere() : 一時バッファ不足\n",
         [](Built& b) {
             return CustomMesh::CreateMesh_Sphere(&b.mesh, &b.instance, nullptr, false, 8, 4, 1, 1, 0, 180, 180, 0, 1,
                                                  1, 0, 1, 1);
         }},
        {"CustomMesh::CreateMesh_Square : 一時バッファ不足\n",
         [](Built& b) {
             return CustomMesh::CreateMesh_Square(&b.mesh, &b.instance, nullptr, 4, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1);
         }},
        {"CustomMesh::CreateMesh_Torus() : 一時バッファ不足\n",
         [](Built& b) {
             return CustomMesh::CreateMesh_Torus(&b.mesh, &b.instance, nullptr, false, 8, 16, 1, 2, 0, 1, 1, 0, 1, 1,
                                                 false, 0);
         }},
        {"CustomMesh::CreateMesh_StealthCircle() : 一時バッファ不足\n",
         [](Built& b) { return CustomMesh::CreateMesh_StealthCircle(&b.mesh, &b.instance, nullptr); }},
        {"CustomMesh::CreateMesh_Plane() : 一時バッファ不足\n",
         [](Built& b) { return CustomMesh::CreateMesh_Plane(&b.mesh, &b.instance, 2, 2, false); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a message counts only if this builder wrote it.
        m_log.clear();
        Built built;
        EXPECT_FALSE(c.build(built)) << c.message;
        // A refused build must leave the caller's pointers null, otherwise the destructor of built
        // would try to destroy something that was never made.
        EXPECT_EQ(built.mesh, nullptr) << c.message;
        EXPECT_EQ(built.instance, nullptr);
        EXPECT_TRUE(m_log.contains(1, c.message)) << c.message;
    }
    // The test set these flags itself, so no builder will clear them.
    for (std::uint32_t n = 0; n < kSpriteTemporaryBufferCount; ++n) {
        buffers[n].inUse = 0;
    }
    // Buffers that were never allocated count as none.
    terminateSpriteRenderer();
    // The buffers pointer must not be used after the terminate call above. TearDown will call
    // terminate a second time, so that call has to cope with nothing being allocated.
    Built none;
    EXPECT_FALSE(CustomMesh::CreateMesh_StealthCircle(&none.mesh, &none.instance, nullptr));
}

}  // namespace

namespace {

// A vertex in the z = 0 plane, facing +z, opaque white. The empty braces zero what is not set
// here, such as z and the texture coordinates.
CustomMeshVertex vertexOf(float x, float y) {
    CustomMeshVertex v{};
    v.position[0] = x;
    v.position[1] = y;
    v.normal[2] = 1.0f;
    v.colour[0] = v.colour[1] = v.colour[2] = v.colour[3] = 1.0f;
    return v;
}

// A field mesh owns what it made: a triangle's mesh and instance read back
// as given, made again in place of the first, refused without vertices or
// with indices missing (nothing kept), and freed with the object
// (AddressSanitizer reports a part left behind or freed twice).
TEST_F(CustomMeshTest, AFieldMeshOwnsItsMeshAndInstanceAndMakesThemAgainInPlace) {
    const CustomMeshVertex triangle[3] = {vertexOf(0.0f, 1.0f), vertexOf(-1.0f, 0.0f), vertexOf(1.0f, 0.0f)};
    const std::uint16_t indices[3] = {0, 1, 2};
    // Created with new so that the delete at the end runs the destructor inside the test body.
    auto* mesh = new FMesh();
    ASSERT_TRUE(FMesh::create(mesh, kSpriteVertexFormat3D, triangle, 3, indices, 3, 2, false));
    ASSERT_NE(mesh->getMesh(), nullptr);
    ASSERT_NE(mesh->getInstance(), nullptr);
    EXPECT_EQ(mesh->getInstance()->m_mesh, mesh->getMesh());
    Built view;
    // Nothing was built through this view; the flag is set by hand only because readBack returns
    // early without it.
    view.made = true;
    view.mesh = mesh->getMesh();
    readBack(view);
    // This has to come before the next ASSERT: a failure there returns from the test, and the
    // view's destructor would destroy a mesh the field mesh still owns. The view's instance was
    // never set.
    view.mesh = nullptr;  // the field mesh frees it
    ASSERT_EQ(view.vertices.size(), 3u);
    EXPECT_EQ(view.vertices[0].position[1], 1.0f);
    EXPECT_EQ(view.vertices[2].position[0], 1.0f);
    EXPECT_EQ(view.indexCount, 3u);
    EXPECT_EQ(view.primitive, 2u);

    // Made again: the first parts go, the new ones take their place.
    ASSERT_TRUE(FMesh::create(mesh, kSpriteVertexFormat3D, triangle, 3, nullptr, 0, 3, false));
    // No indices with a count of zero is accepted, and the new primitive type, 3 instead of 2,
    // shows that the mesh really was replaced.
    ASSERT_NE(mesh->getMesh(), nullptr);
    EXPECT_EQ(mesh->getMesh()->m_meshSegments[0].m_primitiveType, 3u);

    // Missing indices are refused only when their count is not zero, which sets the last entry
    // apart from the successful call above.
    const struct {
        const void* vertices;
        std::uint32_t vertexCount;
        const std::uint16_t* indices;
        std::uint32_t indexCount;
        const char* what;
    } refused[] = {{nullptr, 3, nullptr, 0, "no vertex data"},
                   {triangle, 0, nullptr, 0, "no vertices"},
                   {triangle, 3, nullptr, 3, "indices counted but missing"}};
    for (const auto& r : refused) {
        EXPECT_FALSE(FMesh::create(mesh, kSpriteVertexFormat3D, r.vertices, r.vertexCount, r.indices, r.indexCount, 2,
                                   false))
            << r.what;
        // The first refusal finds a mesh still in place and must drop it, so a failed create does
        // not keep the old parts. The later refusals start from an empty object.
        EXPECT_EQ(mesh->getMesh(), nullptr) << r.what;
        EXPECT_EQ(mesh->getInstance(), nullptr) << r.what;
    }
    // A null target is refused with false, even though the vertex data is good.
    EXPECT_FALSE(FMesh::create(nullptr, kSpriteVertexFormat3D, triangle, 3, nullptr, 0, 2, false));
    // The object can be filled again after refusals, and this gives the delete below a mesh and an
    // instance to free.
    ASSERT_TRUE(FMesh::create(mesh, kSpriteVertexFormat3D, triangle, 3, indices, 3, 2, false));
    delete mesh;
}

}  // namespace
