// The geometry kernels' vertices, their extents and what refuses an emitter.
#include "engine/particles/geometry_generators.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/data_block.h"
#include "engine/particles/emitter.h"
#include "engine/particles/geometry_context.h"
#include "engine/particles/particle_element_layout.h"
#include "tests/engine/particles/particle_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Vertex = std::array<float, 3>;

// Particles of one layout and the stream a kernel writes.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureParticleTestsStarted(); }

    void layOut(std::initializer_list<PParticleElementType*> types, std::uint32_t count) {
        ZizuzTest::fillElementList(m_types, types);
        const Zizuz::PArray<PParticleElementType*>* lists[] = {&m_types};
        ASSERT_EQ(m_layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
        m_records.assign(count * m_layout.m_stride / 4, 0.0f);
        m_context.m_particles = reinterpret_cast<const unsigned char*>(m_records.data());
        m_context.m_layout = &m_layout;
        m_context.m_stride = m_layout.m_stride;
        m_context.m_count = count;
        m_context.crossLeftCamera[0] = -1.0f;
        m_context.crossUpCamera[1] = 1.0f;
    }
    float* element(std::uint32_t particle, PParticleElementType* type) {
        std::uint32_t offset = 0;
        EXPECT_EQ(m_layout.findElementOffset(type, &offset), Zizuz::ZE_RESULT_NO_ERROR);
        return m_records.data() + (particle * m_layout.m_stride + offset) / 4;
    }
    void run(PParticleGeomGenType& type, std::uint32_t floatsPerVertex, const void* state = nullptr) {
        m_width = floatsPerVertex;
        m_out.assign(m_context.m_count * 6 * floatsPerVertex + 16, -99.0f);
        m_stream.m_stride = floatsPerVertex * 4;
        m_stream.m_cpuData = m_out.data();
        std::int32_t offsets[4];
        type.resolveElementOffsets(m_layout, m_types, offsets);
        type.generate(m_context, m_stream, offsets, state);
    }
public:
    Vertex vertex(std::uint32_t index) const {
        return {m_out[index * m_width], m_out[index * m_width + 1], m_out[index * m_width + 2]};
    }
protected:
    std::vector<float> coordinates(std::uint32_t particle) const {
        std::vector<float> st;
        for (std::uint32_t vertex = 0; vertex < 6; ++vertex) {
            st.push_back(m_out[(particle * 6 + vertex) * 2]);
            st.push_back(m_out[(particle * 6 + vertex) * 2 + 1]);
        }
        return st;
    }

    Zizuz::PArray<PParticleElementType*> m_types;
    PParticleElementConfigs m_layout;
    std::vector<float> m_records;
    PGeometryContext m_context;
    std::vector<float> m_out;
    std::uint32_t m_width = 3;
    Zizuz::PGeometry::PDataBlockD3D11 m_stream;
};

void expectVertices(const Geometry& test, std::uint32_t first, const std::vector<Vertex>& expected) {
    for (std::uint32_t index = 0; index < expected.size(); ++index) {
        const Vertex actual = test.vertex(first + index);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(actual[axis], expected[index][axis], 1e-5f) << "vertex " << first + index << " axis " << axis;
        }
    }
}

TEST_F(Geometry, CameraAlignedQuadsFaceTheCameraTurnWithTheirAngleAndScaleWithTheirSize) {
    layOut({getPositionVelocityLifetimeElement()}, 1);
    run(getGenerateCameraAlignedQuads(), 3);
    expectVertices(*this, 0, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    EXPECT_EQ(m_out[18], -99.0f) << "six vertices, nothing more";

    Geometry::TearDown();
    m_types.reset();
    m_layout.m_configs.reset();
    layOut({getPositionVelocityLifetimeElement(), getOrientation2DElement(), getSizeElement()}, 2);
    element(0, getOrientation2DElement())[0] = 3.14159265f / 2.0f;
    element(0, getSizeElement())[0] = 1.0f;
    element(1, getSizeElement())[0] = 0.0f;
    element(1, getPositionVelocityLifetimeElement())[0] = 5.0f;
    run(getGenerateCameraAlignedQuads(), 3);
    // A quarter turn about n = (0, 0, -1): top-left (-1, 1) goes to (1, 1).
    expectVertices(*this, 0, {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, -1, 0}, {-1, 1, 0}});
    // A size of 0 collapses the quad.
    expectVertices(*this, 6, {{5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}});
    PGenerateCameraAlignedQuadsState half;
    half.m_size = 0.5f;
    EXPECT_FLOAT_EQ(getGenerateCameraAlignedQuads().getMaxExtent(&half, nullptr), 0.5f * 1.4142135f);
}

TEST_F(Geometry, VelocityAlignedQuadsStretchAlongTheVelocityOnScreen) {
    layOut({getPositionVelocityLifetimeElement()}, 2);
    element(0, getPositionVelocityLifetimeElement())[5] = 2.0f;  // velocity (0, 2, 0)
    PGenerateVelocityAlignedQuadsState state;
    state.m_speedStretchFactor = 0.5f;
    run(getGenerateVelocityAlignedQuads(), 3, &state);
    // Half-length 2 along +y, half-width 1 along x.
    expectVertices(*this, 0, {{-1, 2, 0}, {1, 2, 0}, {1, -2, 0}, {-1, 2, 0}, {1, -2, 0}, {-1, -2, 0}});
    // At rest: the camera's up at the unstretched size.
    expectVertices(*this, 6, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    state.m_offset = 1.0f;
    run(getGenerateVelocityAlignedQuads(), 3, &state);
    float low = 100.0f;
    float high = -100.0f;
    for (std::uint32_t index = 0; index < 6; ++index) {
        low = std::min(low, vertex(index)[1]);
        high = std::max(high, vertex(index)[1]);
    }
    EXPECT_NEAR(low, 0.0f, 1e-5f);
    EXPECT_NEAR(high, 4.0f, 1e-5f);
    state.m_aspect = 2.0f;
    EXPECT_FLOAT_EQ(getGenerateVelocityAlignedQuads().getMaxExtent(&state, nullptr), 2.0f * 2.0f * 1.4142135f);
}

TEST_F(Geometry, TilesRunThroughTheFlipBookOverTheLifetime) {
    layOut({getPositionVelocityLifetimeElement()}, 2);
    for (std::uint32_t particle = 0; particle < 2; ++particle) {
        float* state = element(particle, getPositionVelocityLifetimeElement());
        state[8] = particle == 0 ? 2.0f : 2.05f;  // remaining of 4 seconds: ages 0.5 and just below
        state[9] = 0.25f;
    }
    PGenerateTiledTexCoordsOverLifetimeState tiles;
    tiles.m_tilesU = 4;
    tiles.m_tilesV = 2;
    run(getGenerateTiledTexCoordsOverLifetime(), 2, &tiles);
    EXPECT_EQ(coordinates(0), (std::vector<float>{0, 0.5f, 0.25f, 0.5f, 0.25f, 0, 0, 0.5f, 0.25f, 0, 0, 0}))
        << "tile 4: row 1, column 0";
    tiles.m_repeatCount = 2.0f;
    run(getGenerateTiledTexCoordsOverLifetime(), 2, &tiles);
    EXPECT_EQ(coordinates(1), (std::vector<float>{0.75f, 0.5f, 1.0f, 0.5f, 1.0f, 0, 0.75f, 0.5f, 1.0f, 0, 0.75f, 0}))
        << "repeat 2: the last tile just before half the life";
    EXPECT_EQ(coordinates(0)[0], 0.0f) << "and over again at half";
    EXPECT_EQ(coordinates(0)[1], 1.0f);
}

TEST_F(Geometry, AttributeKernelsWriteSixValuesPerParticle) {
    layOut({getColorElement(), getTexCoordsElement()}, 2);
    const float red[4] = {1, 0, 0, 0.5f};
    std::memcpy(element(1, getColorElement()), red, sizeof(red));
    const float box[4] = {0.25f, 0.75f, 0.1f, 0.9f};
    std::memcpy(element(1, getTexCoordsElement()), box, sizeof(box));

    run(getGenerateColor(), 4);
    for (std::uint32_t vertex = 6; vertex < 12; ++vertex) {
        EXPECT_EQ((std::vector<float>(m_out.begin() + vertex * 4, m_out.begin() + vertex * 4 + 4)),
                  (std::vector<float>{1, 0, 0, 0.5f}));
    }
    run(getGenerateTexCoords(), 2);
    EXPECT_EQ(coordinates(1),
              (std::vector<float>{0.25f, 0.1f, 0.75f, 0.1f, 0.75f, 0.9f, 0.25f, 0.1f, 0.75f, 0.9f, 0.25f, 0.9f}));
    run(getGenerateFullTexCoords(), 2);
    EXPECT_EQ(coordinates(0), (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(coordinates(1), coordinates(0)) << "whatever the particle";
    PGenerateConstantNormalsState normal;
    normal.m_normal = Zizuz::Math::Vector3(0.0f, 0.0f, -1.0f);
    run(getGenerateConstantNormals(), 3, &normal);
    expectVertices(*this, 11, {{0, 0, -1}});
    run(getGenerateConstantTangents(), 3);
    expectVertices(*this, 0, {{0, 0, 1}});
    std::int32_t offsets[4];
    EXPECT_EQ(getGenerateConstantNormals().resolveElementOffsets(m_layout, m_types, offsets), 0u);
    EXPECT_EQ(offsets[0], -1);
}

TEST_F(Geometry, InstanceTransformsAreTheRowsOfTheScaledRotationAndPosition) {
    layOut({getPositionVelocityLifetimeElement(), getOrientation3DElement(), getSizeElement()}, 1);
    const float half = std::sqrt(0.5f);
    float* state = element(0, getPositionVelocityLifetimeElement());
    state[0] = 1.0f;
    state[1] = 2.0f;
    state[2] = 3.0f;
    const float quarterAboutZ[4] = {0, 0, half, half};
    std::memcpy(element(0, getOrientation3DElement()), quarterAboutZ, sizeof(quarterAboutZ));
    element(0, getSizeElement())[0] = 2.0f;
    run(getGenerateInstanceTransforms(), 12);
    const float expected[12] = {0, -2, 0, 1, 2, 0, 0, 2, 0, 0, 2, 3};
    for (int index = 0; index < 12; ++index) {
        EXPECT_NEAR(m_out[index], expected[index], 1e-5f) << index;
    }
    EXPECT_EQ(m_out[12], -99.0f) << "48 bytes a particle";
    EXPECT_EQ(getGenerateInstanceTransforms().getOutputBytesPerParticle(16), 48u);
}

TEST_F(Geometry, ADrawOrderChangesOnlyWhichParticlesGroupComesFirst) {
    layOut({getPositionVelocityLifetimeElement()}, 3);
    for (std::uint32_t particle = 0; particle < 3; ++particle) {
        element(particle, getPositionVelocityLifetimeElement())[0] = 10.0f * particle;
    }
    run(getGenerateCameraAlignedQuads(), 3);
    const std::vector<float> stored = m_out;
    const std::uint32_t order[3] = {2, 0, 1};
    m_context.m_drawOrder = order;
    run(getGenerateCameraAlignedQuads(), 3);
    for (std::uint32_t group = 0; group < 3; ++group) {
        EXPECT_TRUE(std::equal(m_out.begin() + group * 18, m_out.begin() + group * 18 + 18,
                               stored.begin() + order[group] * 18))
            << group;
    }
}

TEST_F(Geometry, TheNineAreRegisteredAndTellWhetherTheyDrawInstances) {
    PParticleGeomGenType* quads = PParticleGeomGenRegistry::findSemantic("GenerateCameraAlignedQuads");
    ASSERT_EQ(quads, &getGenerateCameraAlignedQuads());
    // The block holds Orientation2D for another emitter only.
    Zizuz::PArray<PParticleElementType*> own;
    Zizuz::PArray<PParticleElementType*> other;
    ZizuzTest::fillElementList(own, {getPositionVelocityLifetimeElement(), getSizeElement()});
    ZizuzTest::fillElementList(other, {getOrientation2DElement()});
    const Zizuz::PArray<PParticleElementType*>* lists[] = {&own, &other};
    PParticleElementConfigs layout;
    ASSERT_EQ(layout.collectElements(lists, 2), Zizuz::ZE_RESULT_NO_ERROR);
    std::int32_t offsets[4];
    EXPECT_EQ(quads->resolveElementOffsets(layout, own, offsets), 3u);
    EXPECT_EQ((std::vector<std::int32_t>(offsets, offsets + 3)), (std::vector<std::int32_t>{0, 48, -1}));
    for (const char* name : {"GenerateColor", "GenerateConstantNormals", "GenerateConstantTangents",
                             "GenerateFullTexCoords", "GenerateInstanceTransforms", "GenerateTexCoords",
                             "GenerateTiledTexCoordsOverLifetime", "GenerateVelocityAlignedQuads"}) {
        PParticleGeomGenType* type = PParticleGeomGenRegistry::findSemantic(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_EQ(type->getOutputType(4), nullptr);
        EXPECT_EQ(type->outputsInstanceData(), std::string(name) == "GenerateInstanceTransforms") << name;
    }
    Zizuz::PCluster cluster;
    PEmitter* mesh = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 4);
    ZizuzTest::setGeomGens(cluster, *mesh, {&getGenerateInstanceTransforms()});
    EXPECT_TRUE(mesh->generatesInstanceData());
    PEmitter* flat = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 4);
    ZizuzTest::setGeomGens(cluster, *flat, {&getGenerateCameraAlignedQuads(), &getGenerateColor()});
    EXPECT_FALSE(flat->generatesInstanceData());
}

TEST_F(Geometry, EmittersLackingARequiredInputOrWithoutTilesAreRefused) {
    Zizuz::PCluster cluster;
    struct Row {
        std::initializer_list<PParticleElementType*> m_elements;
        PParticleGeomGenType* m_type;
        bool m_accepted;
    };
    const Row rows[] = {
        {{getPositionVelocityLifetimeElement()}, &getGenerateCameraAlignedQuads(), true},
        {{getSizeElement()}, &getGenerateCameraAlignedQuads(), false},
        {{getPositionVelocityLifetimeElement()}, &getGenerateInstanceTransforms(), false},
        {{getPositionVelocityLifetimeElement(), getOrientation3DElement()}, &getGenerateInstanceTransforms(), true},
        {{getSizeElement()}, &getGenerateColor(), false},
        {{getSizeElement()}, &getGenerateTexCoords(), false},
        {{getSizeElement()}, &getGenerateFullTexCoords(), true},
    };
    for (const Row& row : rows) {
        PEmitter* emitter = ZizuzTest::makeEmitter(cluster, row.m_elements, 4);
        ZizuzTest::setGeomGens(cluster, *emitter, {row.m_type});
        EXPECT_EQ(emitter->checkGeometry(), row.m_accepted) << row.m_type->m_name;
    }
    PEmitter* tiled = ZizuzTest::makeEmitter(cluster, {getPositionVelocityLifetimeElement()}, 4);
    ZizuzTest::setGeomGens(cluster, *tiled, {&getGenerateTiledTexCoordsOverLifetime()});
    EXPECT_TRUE(tiled->checkGeometry());
    static_cast<PGenerateTiledTexCoordsOverLifetimeState*>(tiled->geomGenState(0))->m_tilesV = 0;
    EXPECT_FALSE(tiled->checkGeometry()) << "no tiles: refused instead of dividing by zero";
}

}  // namespace
