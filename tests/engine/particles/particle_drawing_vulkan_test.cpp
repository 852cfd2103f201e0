// Emitters drawn through the renderer on the Vulkan device (Mesa's software
// driver): the particles a budget block simulated become camera- or
// velocity-aligned quads and colours in the emitter's dynamic streams, and
// blended particles cover each other in depth order when the emitter sorts,
// in storage order when it does not. Each picture is kept in the build
// folder as particles_NAME.png; the first is also compared with
// tests/data/golden/particle_quads.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_elements.h"
#include "engine/particles/particle_process_block.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/particles/state_objects.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/support/golden_image.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/particle_draw_fixture.h"
#include "tools/cluster/pass_building.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PParticle;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kImageSize = 64;
constexpr int kChannelTolerance = 8;
constexpr const std::uint8_t (&kBackground)[3] = ZizuzTest::kDrawingBackground;

struct Placed {
    float m_position[3];
    float m_velocity[3];
    float m_rgba[4];
};

// Starts the particles of a frame at the positions and velocities of its
// table, in order, living for a minute.
class Placer : public PParticleEmissionType {
public:
    Placer() : PParticleEmissionType("ParticleDrawingPlacer") { m_element = getPositionVelocityLifetimeElement(); }
    std::uint32_t emit(PParticleProcessBlock& block, std::uint32_t count, std::uint32_t&, void*,
                       std::uint32_t offset) const override {
        std::uint32_t made = 0;
        for (; made < count && m_next + made < m_table.size(); ++made) {
            const Placed& placed = m_table[m_next + made];
            PParticleState state{};
            std::memcpy(state.m_position, placed.m_position, sizeof(placed.m_position));
            std::memcpy(state.m_velocity, placed.m_velocity, sizeof(placed.m_velocity));
            state.m_remainingLife = 60.0f;
            state.m_lifetime = 60.0f;
            state.m_inverseLifetime = 1.0f / 60.0f;
            std::memcpy(block.record(block.m_particleCount + made) + offset, &state, sizeof(state));
        }
        return made;
    }
    std::vector<Placed> m_table;
    // What the painter reads: it runs after the placer over the same particles.
    mutable std::uint32_t m_next = 0;
};

// Gives the particles the placer just started their table colours.
class Painter : public PParticleEmissionType {
public:
    explicit Painter(const Placer& placer) : PParticleEmissionType("ParticleDrawingPainter"), m_placer(placer) {
        m_element = getColorElement();
    }
    std::uint32_t emit(PParticleProcessBlock& block, std::uint32_t count, std::uint32_t&, void*,
                       std::uint32_t offset) const override {
        for (std::uint32_t index = 0; index < count; ++index) {
            const Placed& placed = m_placer.m_table[m_placer.m_next + index];
            std::memcpy(block.record(block.m_particleCount + index) + offset, placed.m_rgba, sizeof(placed.m_rgba));
        }
        m_placer.m_next += count;
        return count;
    }
    const Placer& m_placer;
};

class ParticleDrawing : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::CubeDrawingFixture::SetUp();
        ZizuzTest::ensureParticleTestsStarted();
        ZizuzTest::ensureWorkerPoolStarted();
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        m_camera.m_viewMatrix = PMatrix4x3(Math::Matrix4::translation(Math::Vector3(0.0f, 0.0f, -6.0f)));
        m_renderer.setCamera(&m_camera, 0);
        ASSERT_TRUE(ZizuzTools::buildParticleDrawEffect(m_cluster, m_effect));
        ASSERT_TRUE(ZizuzTools::attachParticleDrawPrograms(m_effect, m_programs));
        m_mesh = static_cast<PGeometry::PMesh*>(
            static_cast<PBase*>(m_cluster.create(1, PGeometry::PMesh::getStaticClassDescriptor(), 0)));
        ASSERT_NE(m_mesh, nullptr);
        ASSERT_EQ(m_mesh->m_meshSegments.resize(1), ZE_RESULT_NO_ERROR);
        m_mesh->m_meshSegments[0].m_primitiveType = 2;  // triangle list
    }
    void TearDown() override {
        run();
        {
            PDeviceContextLockGuard lock;
            for (ZizuzTools::ParticleDrawPrograms* programs : {&m_programs, &m_meshPrograms}) {
                programs->m_vertex.releaseResources();
                programs->m_fragment.releaseResources();
            }
        }
        ZizuzTest::CubeDrawingFixture::TearDown();
    }

    // An emitter of position, velocity and colour particles drawn by the
    // quad operation given and the colour operation into two streams, with
    // one instance at the origin in the block; its first frame starts the
    // placer's table.
    PEmitterInstance* emitterDrawnBy(PParticleGeomGenType& quads, bool sorted) {
        PEmitter* emitter =
            ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement(), getColorElement()}, 8);
        if (emitter == nullptr) {
            return nullptr;
        }
        ZizuzTest::setEmissions(m_cluster, *emitter, {&m_placer, &m_painter});
        ZizuzTest::setGeomGens(m_cluster, *emitter, {&quads, &getGenerateColor()});
        emitter->m_sortParticles = sorted;
        emitter->m_vertsOutPerIn = 6;
        emitter->m_segment.m_elementCount = 8 * 6;
        emitter->m_segment.m_streamCount = 2;
        emitter->m_mesh = m_mesh;
        EXPECT_EQ(PGeometry::resizeVertexStreams(emitter->m_dynamicStreams, 2), ZE_RESULT_NO_ERROR);
        // Two groups: each stream starts at byte 0 of its own block.
        emitter->m_dynamicStreams[0].m_renderDataType = &PGeometry::g_renderDataTypeVertex;
        emitter->m_dynamicStreams[0].m_type = ZizuzTools::kDataFloat3;
        emitter->m_dynamicStreams[1].m_renderDataType = &PGeometry::g_renderDataTypeColor;
        emitter->m_dynamicStreams[1].m_type = ZizuzTools::kDataFloat4;
        auto* instance = static_cast<PEmitterInstance*>(emitter->createInstance(&m_cluster, nullptr));
        if (instance == nullptr) {
            return nullptr;
        }
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        EXPECT_EQ(instance->attachWithMaterialAt(&m_cluster, m_effect.m_material, origin, nullptr), ZE_RESULT_NO_ERROR);
        return firstFrame(instance);
    }

    // An emitter drawing the mesh once a particle, placed by the instance
    // transforms its geometry operation writes into one stream of three rows.
    PEmitterInstance* emitterDrawingMesh(PGeometry::PMesh* mesh) {
        PEmitter* emitter = ZizuzTest::makeEmitter(
            m_cluster, {getPositionVelocityLifetimeElement(), getOrientation3DElement(), getSizeElement()}, 8);
        if (emitter == nullptr) {
            return nullptr;
        }
        ZizuzTest::setEmissions(m_cluster, *emitter, {&m_placer});
        ZizuzTest::setGeomGens(m_cluster, *emitter, {&getGenerateInstanceTransforms()});
        emitter->m_vertsOutPerIn = 1;
        emitter->m_segment.m_elementCount = 8;
        emitter->m_segment.m_streamCount = 3;
        emitter->m_mesh = m_mesh;
        EXPECT_EQ(PGeometry::resizeVertexStreams(emitter->m_dynamicStreams, 3), ZE_RESULT_NO_ERROR);
        PGeometry::PRenderDataType* const rows[3] = {&PGeometry::g_renderDataTypeInstanceTransform0,
                                                     &PGeometry::g_renderDataTypeInstanceTransform1,
                                                     &PGeometry::g_renderDataTypeInstanceTransform2};
        for (std::uint32_t row = 0; row < 3; ++row) {
            emitter->m_dynamicStreams[row].m_offset = row * 16;
            emitter->m_dynamicStreams[row].m_renderDataType = rows[row];
            emitter->m_dynamicStreams[row].m_type = ZizuzTools::kDataFloat4;
        }
        auto* instance = static_cast<PEmitterInstance*>(emitter->createInstance(&m_cluster, nullptr));
        if (instance == nullptr) {
            return nullptr;
        }
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        EXPECT_EQ(instance->attachWithMeshAt(&m_cluster, mesh, origin, nullptr), ZE_RESULT_NO_ERROR);
        return firstFrame(instance);
    }

    PEmitterInstance* firstFrame(PEmitterInstance* instance) {
        // One frame of 0.05 s at this rate starts the whole table.
        instance->m_emissionRate = static_cast<std::uint32_t>(m_placer.m_table.size() * 20);
        EXPECT_EQ(m_block.addEmitterInstance(instance), ZE_RESULT_NO_ERROR);
        m_instances.push_back(instance);
        EXPECT_EQ(m_block.layOut(&m_cluster), ZE_RESULT_NO_ERROR);
        driveParticleBudgetBlocks(nullptr, &m_block, 1, 0.05f);
        EXPECT_EQ(instance->m_published.m_population, m_placer.m_table.size());
        return instance;
    }

    ZizuzTest::DrawnImage draw(PEmitterInstance* instance, const std::string& name) {
        const ZizuzTest::DrawnImage image = drawFrame(kImageSize, [&] {
            EXPECT_EQ(renderMeshInstance(m_renderer, &instance->m_meshInstance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
        });
        EXPECT_EQ(image.size(), kImageSize * kImageSize * 3);
        if (image.size() == kImageSize * kImageSize * 3) {
            const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
            ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/particles_" + name + ".png",
                                   image.data(), kImageSize, kImageSize);
        }
        return image;
    }

    // The drawn colour at a pixel, red, green and blue.
    static std::vector<int> at(const ZizuzTest::DrawnImage& image, std::uint32_t x, std::uint32_t y) {
        if (image.size() != kImageSize * kImageSize * 3) {
            return {};
        }
        const std::size_t index = (static_cast<std::size_t>(y) * kImageSize + x) * 3;
        return {image[index], image[index + 1], image[index + 2]};
    }
    static bool near(const std::vector<int>& colour, int red, int green, int blue) {
        return colour.size() == 3 && std::abs(colour[0] - red) <= kChannelTolerance &&
               std::abs(colour[1] - green) <= kChannelTolerance && std::abs(colour[2] - blue) <= kChannelTolerance;
    }
    static std::vector<int> background() { return {kBackground[0], kBackground[1], kBackground[2]}; }

    // Where a world point at the camera's distance 6 (z = 0) lands: 32
    // pixels for tan(0.4) x 6 world units, y growing downwards.
    static std::uint32_t pixelX(float x) { return static_cast<std::uint32_t>(32.0f + x * 32.0f / (6.0f * std::tan(0.4f))); }
    static std::uint32_t pixelY(float y) { return static_cast<std::uint32_t>(32.0f - y * 32.0f / (6.0f * std::tan(0.4f))); }

    ZizuzTools::ParticleDrawFixture m_effect;
    ZizuzTools::ParticleDrawPrograms m_programs;
    ZizuzTools::ParticleDrawPrograms m_meshPrograms;
    PGeometry::PMesh* m_mesh = nullptr;
    Placer m_placer;
    Painter m_painter{m_placer};
    PParticleBudgetBlock m_block;
    std::vector<PEmitterInstance*> m_instances;
};

TEST_F(ParticleDrawing, CameraAlignedQuadsStandAtTheirParticlesInTheirColours) {
    // Opaque red, green and blue particles apart from each other; the quad
    // spans half its size (0.5 each way) around the particle.
    m_placer.m_table = {{{-1.5f, 1.0f, 0.0f}, {0, 0, 0}, {1.0f, 0.0f, 0.0f, 1.0f}},
                        {{1.5f, 1.0f, 0.0f}, {0, 0, 0}, {0.0f, 1.0f, 0.0f, 1.0f}},
                        {{0.0f, -1.2f, 0.0f}, {0, 0, 0}, {0.0f, 0.0f, 1.0f, 1.0f}}};
    PEmitterInstance* instance = emitterDrawnBy(getGenerateCameraAlignedQuads(), false);
    ASSERT_NE(instance, nullptr);
    static_cast<PGenerateCameraAlignedQuadsState*>(instance->getEmitter()->geomGenState(0))->m_size = 0.5f;
    const ZizuzTest::DrawnImage image = draw(instance, "camera_aligned");
    EXPECT_TRUE(near(at(image, pixelX(-1.5f), pixelY(1.0f)), 255, 0, 0)) << "red at its particle";
    EXPECT_TRUE(near(at(image, pixelX(1.5f), pixelY(1.0f)), 0, 255, 0)) << "green at its particle";
    EXPECT_TRUE(near(at(image, pixelX(0.0f), pixelY(-1.2f)), 0, 0, 255)) << "blue at its particle";
    // The quads' corners (0.5, 0.5) off: inside just within, outside just past.
    EXPECT_TRUE(near(at(image, pixelX(-1.5f + 0.4f), pixelY(1.0f + 0.4f)), 255, 0, 0));
    EXPECT_EQ(at(image, pixelX(-1.5f + 0.7f), pixelY(1.0f + 0.7f)), background());
    EXPECT_EQ(at(image, pixelX(0.0f), pixelY(0.0f)), background()) << "nothing between the particles";
    EXPECT_EQ(at(image, 0, 0), background());
    EXPECT_EQ(at(image, kImageSize - 1, kImageSize - 1), background());
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "particle_quads", image, kImageSize,
                                   kChannelTolerance);
}

TEST_F(ParticleDrawing, VelocityAlignedQuadsStretchAlongTheirMotion) {
    // Moving right at 4 units a second, stretched by a factor 0.5 a unit of
    // speed: three times as long as wide.
    m_placer.m_table = {{{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 1.0f}}};
    PEmitterInstance* instance = emitterDrawnBy(getGenerateVelocityAlignedQuads(), false);
    ASSERT_NE(instance, nullptr);
    auto* quad = static_cast<PGenerateVelocityAlignedQuadsState*>(instance->getEmitter()->geomGenState(0));
    quad->m_size = 0.4f;
    quad->m_speedStretchFactor = 0.5f;
    const ZizuzTest::DrawnImage image = draw(instance, "velocity_aligned");
    const float x = 0.0f;
    // Length 0.4 x 3 = 1.2 either side along x, width 0.4 either side along y.
    EXPECT_TRUE(near(at(image, pixelX(x), pixelY(0.0f)), 255, 255, 0));
    EXPECT_TRUE(near(at(image, pixelX(x + 1.0f), pixelY(0.0f)), 255, 255, 0)) << "long along the motion";
    EXPECT_TRUE(near(at(image, pixelX(x - 1.0f), pixelY(0.0f)), 255, 255, 0));
    EXPECT_EQ(at(image, pixelX(x), pixelY(0.7f)), background()) << "narrow across it";
    EXPECT_EQ(at(image, pixelX(x), pixelY(-0.7f)), background());
    EXPECT_EQ(at(image, pixelX(x + 1.5f), pixelY(0.0f)), background());
}

TEST_F(ParticleDrawing, AMeshEmitterDrawsItsMeshOncePerParticle) {
    ZizuzTools::ParticleDrawFixture meshEffect;
    ASSERT_TRUE(ZizuzTools::buildParticleDrawEffect(m_cluster, meshEffect, ZizuzTools::ParticleDrawKind::kMeshes));
    ASSERT_TRUE(ZizuzTools::attachParticleDrawPrograms(meshEffect, m_meshPrograms));
    // The drawing fixture's cube of edge 2, in the mesh effect's orange.
    PGeometry::PMesh* cube = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
    ASSERT_NE(cube, nullptr);
    PMaterial* const materials[] = {meshEffect.m_material};
    ASSERT_TRUE(ZizuzTools::setMeshMaterials(*cube, materials, 1));
    bindCubeGeometry(cube);
    m_placer.m_table = {{{-1.8f, 0.0f, -1.0f}, {0, 0, 0}, {}}, {{1.8f, 0.0f, -1.0f}, {0, 0, 0}, {}}};
    PEmitterInstance* instance = emitterDrawingMesh(cube);
    ASSERT_NE(instance, nullptr);
    std::uint32_t drawnInstances = 0;
    const ZizuzTest::DrawnImage image = drawFrame(kImageSize, [&] {
        EXPECT_EQ(renderMeshInstance(m_renderer, &instance->m_meshInstance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
        for (PRenderCommand* command : recordedInstances()) {
            drawnInstances = readRenderInstanceRecord(*command).m_instanceCount;
        }
    });
    ASSERT_EQ(image.size(), kImageSize * kImageSize * 3);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/particles_meshes.png", image.data(),
                           kImageSize, kImageSize);
    EXPECT_GE(drawnInstances, 1u) << "an instanced draw";
    // Each cube's front face (z = 0, edge 2) around its particle's x.
    EXPECT_TRUE(near(at(image, pixelX(-1.8f), pixelY(0.0f)), 255, 128, 0)) << "the left particle's cube";
    EXPECT_TRUE(near(at(image, pixelX(1.8f), pixelY(0.0f)), 255, 128, 0)) << "the right particle's cube";
    EXPECT_EQ(at(image, pixelX(0.0f), pixelY(0.0f)), background()) << "nothing between them";
    EXPECT_EQ(at(image, pixelX(-1.8f), pixelY(1.6f)), background()) << "nothing above them";
}

// Two half-transparent particles overlapping in the middle: the red one
// nearer the camera, stored first; the blue one two units behind it.
struct OverlapCase {
    bool m_sorted;
    const char* m_name;
};

class ParticleOverlap : public ParticleDrawing, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ParticleOverlap, TheLastDrawnLiesOnTop) {
    m_placer.m_table = {{{-0.4f, 0.0f, 0.0f}, {0, 0, 0}, {1.0f, 0.0f, 0.0f, 0.75f}},
                        {{0.4f, 0.0f, -2.0f}, {0, 0, 0}, {0.0f, 0.0f, 1.0f, 0.75f}}};
    PEmitterInstance* instance = emitterDrawnBy(getGenerateCameraAlignedQuads(), GetParam().m_sorted);
    ASSERT_NE(instance, nullptr);
    const ZizuzTest::DrawnImage image = draw(instance, GetParam().m_name);
    // 0.75 of the top colour over 0.25 of what lies beneath.
    const int bg = kBackground[0];
    const int under = bg / 4;
    const std::vector<int> overlap = at(image, 32, 32);
    ASSERT_EQ(overlap.size(), 3u);
    if (GetParam().m_sorted) {
        // Farther first: the nearer red ends on top.
        EXPECT_TRUE(near(overlap, 191 + under / 4, under / 4, 48 + under / 4)) << overlap[0] << " " << overlap[2];
    } else {
        EXPECT_TRUE(near(overlap, 48 + under / 4, under / 4, 191 + under / 4)) << overlap[0] << " " << overlap[2];
    }
    // Where each lies alone it shows the same either way.
    EXPECT_TRUE(near(at(image, 18, 32), 191 + under, under, under)) << "the red one alone";
    EXPECT_TRUE(near(at(image, 43, 32), under, under, 191 + under)) << "the blue one alone";
}

INSTANTIATE_TEST_SUITE_P(Orders, ParticleOverlap,
                         ::testing::Values(OverlapCase{true, "sorted"}, OverlapCase{false, "storage_order"}),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.m_name); });

}  // namespace
