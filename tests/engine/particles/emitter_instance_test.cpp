// Emitter instances: set-up, the transform and velocity pushed each frame,
// the per-draw record and the emitter's fill.
#include "engine/particles/emitter_instance.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"
#include "engine/geometry/data_block.h"
#include "engine/particles/emitter.h"
#include "engine/particles/geometry_context.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/rendering/render_context.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/particles/particle_test_support.h"

class ParticleTestRecorderState : public Zizuz::PBase {
    ZIZUZ_REFLECTED_CLASS();
    float m_values[5][3] = {};
    std::uint32_t m_pushes = 0;
};
ZIZUZ_DEFINE_CLASS(ParticleTestRecorderState, PClassDescriptorConcrete, Zizuz::PBase, "ParticleTestRecorderState")
void ParticleTestRecorderState::describeClass(Zizuz::PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(ParticleTestRecorderState, m_pushes, 0);
}

namespace {

using namespace Zizuz::PParticle;
using Zizuz::PCluster;

// Keeps the five instance vectors pushed into its state.
class Recorder : public PParticleEmissionType {
public:
    Recorder() : PParticleEmissionType("ParticleTestRecorder") { m_element = getPositionVelocityLifetimeElement(); }
    Zizuz::PClassDescriptor* getStateDescriptor() const override {
        return ParticleTestRecorderState::getStaticClassDescriptor();
    }
    void setParameters(void* state, const PEmissionParameter* ids, const void* const* values,
                       std::uint32_t count) const override {
        auto* recorder = static_cast<ParticleTestRecorderState*>(state);
        for (std::uint32_t index = 0; index < count; ++index) {
            if (ids[index] <= kInstanceVelocity) {
                std::memcpy(recorder->m_values[ids[index]], values[index], 12);
            }
        }
        ++recorder->m_pushes;
    }
};

// Writes each particle's first position float into its six vertices.
class Marker : public PParticleGeomGenType {
public:
    Marker() : PParticleGeomGenType("ParticleTestMarker", 6, 2) {
        m_inputs[0] = getPositionVelocityLifetimeElement();
        m_outputs[0] = &Zizuz::PGeometry::g_renderDataTypeVertex;
    }
    void generate(const PGeometryContext& context, Zizuz::PGeometry::PDataBlockD3D11& stream,
                  const std::int32_t* offsets, const void*) const override {
        ++m_calls;
        auto* out = static_cast<unsigned char*>(stream.m_cpuData);
        for (std::uint32_t particle = 0; particle < context.m_count; ++particle) {
            const std::uint32_t record = context.m_drawOrder != nullptr ? context.m_drawOrder[particle] : particle;
            float x;
            std::memcpy(&x, context.m_particles + std::uint64_t{record} * context.m_stride + offsets[0], 4);
            for (int vertex = 0; vertex < 6; ++vertex) {
                std::memcpy(out, &x, 4);
                out += stream.m_stride;
            }
        }
    }
    mutable int m_calls = 0;
};

class EmitterInstances : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        static const bool registered = [] {
            Zizuz::PClassDescriptor* classes[] = {ParticleTestRecorderState::getStaticClassDescriptor()};
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)registered;
        m_emitter = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 8);
        ZizuzTest::setEmissions(m_cluster, *m_emitter, {&m_recorder});
        m_instance = ZizuzTest::makeInstance(m_cluster, *m_emitter, 1.0f, 2.0f, 3.0f);
    }

    std::array<float, 3> pushed(std::uint32_t id) {
        auto* state = static_cast<ParticleTestRecorderState*>(m_instance->m_emissionState->getStateObject(0));
        return {state->m_values[id][0], state->m_values[id][1], state->m_values[id][2]};
    }
    void moveTo(float x, float y, float z) {
        m_instance->getLocalToWorldMatrix()->m_matrix.setTranslation(Zizuz::Math::Vector3(x, y, z));
    }

    PCluster m_cluster;
    Recorder m_recorder;
    PEmitter* m_emitter = nullptr;
    PEmitterInstance* m_instance = nullptr;
};

using Vec = std::array<float, 3>;

TEST_F(EmitterInstances, AnAttachedInstanceHasItsOwnStatesTheRateAndBoundsAtItsWorldMatrix) {
    EXPECT_NE(m_instance->m_emissionState, m_emitter->m_emissionState) << "a copy";
    EXPECT_FALSE(m_instance->m_ownsEmissionState) << "the copy lives in the cluster";
    EXPECT_EQ(m_instance->m_updateState, nullptr) << "no template, no state";
    EXPECT_EQ(m_instance->m_emissionRate, 200u);
    ASSERT_NE(m_instance->m_meshInstanceBounds, nullptr);
    EXPECT_EQ(m_instance->m_meshInstance.m_bounds, m_instance->m_meshInstanceBounds);
    EXPECT_EQ(m_instance->m_meshInstanceBounds->m_min[0], -1.0f);
    EXPECT_EQ(m_instance->m_meshInstanceBounds->m_size[2], 2.0f);
    EXPECT_EQ(m_instance->m_meshInstance.m_dynamicMeshInstance, m_instance);
    EXPECT_EQ(m_instance->getLocalToWorldMatrix()->m_matrix.getTranslation()[1], 2.0f);
    EXPECT_EQ(m_instance->m_materialSet.getMaterialCount(), 1u);
    EXPECT_EQ(m_instance->m_meshInstance.m_materialSet, &m_instance->m_materialSet);

    m_emitter->m_emissionRate = 30;
    auto* copy = static_cast<PEmitterInstance*>(m_emitter->createInstance(nullptr, nullptr));
    m_instance->m_emissionRate = 12;
    ASSERT_EQ(copy->setupStates(nullptr, m_instance), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy->m_emissionRate, 12u) << "from the template";
    EXPECT_TRUE(copy->m_ownsEmissionState) << "made outside a cluster";
    ASSERT_EQ(copy->setupStates(nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy->m_emissionRate, 30u) << "from the emitter";
    delete copy;
}

TEST_F(EmitterInstances, AttachingWithAMaterialLeavesOneEntryHoldingIt) {
    Zizuz::PSharray<Zizuz::PRendering::PMaterial*>& materials = m_instance->m_materialSet.m_materials;
    auto* storage = static_cast<Zizuz::PRendering::PMaterial**>(Zizuz::memAlignedAlloc(3 * sizeof(void*), 8));
    int tokens[3];
    for (int index = 0; index < 3; ++index) {
        storage[index] = reinterpret_cast<Zizuz::PRendering::PMaterial*>(&tokens[index]);
    }
    materials.reset();
    materials.m_count = 3;
    materials.m_u.m_els = storage;
    auto* chosen = reinterpret_cast<Zizuz::PRendering::PMaterial*>(&m_cluster);
    ASSERT_EQ(m_instance->attachWithMaterial(&m_cluster, chosen, m_instance->getLocalToWorldMatrix(), nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_instance->m_materialSet.getMaterialCount(), 1u);
    EXPECT_EQ(m_instance->m_materialSet.getMaterial(0), chosen);
}

TEST_F(EmitterInstances, TheFramePushesTheTransformAndTheParentVelocityBuildsUpOverThreeFrames) {
    m_instance->getLocalToWorldMatrix()->m_matrix.m_elements[3] = 2.0f;  // X axis (2, 0, 0) before normalising
    m_instance->m_inheritParentVelocity = true;
    m_instance->prepareFrame(0.5f);
    EXPECT_EQ(pushed(kInstancePosition), (Vec{1, 2, 3}));
    EXPECT_EQ(pushed(kInstanceAxisX), (Vec{1, 0, 0})) << "unit length";
    EXPECT_EQ(pushed(kInstanceAxisY), (Vec{0, 1, 0}));
    EXPECT_EQ(pushed(kInstanceVelocity), (Vec{0, 0, 0})) << "first frame: no previous position";
    moveTo(2, 2, 3);
    m_instance->prepareFrame(0.5f);
    EXPECT_EQ(pushed(kInstanceVelocity), (Vec{2, 0, 0})) << "the difference quotient";
    moveTo(2, 3, 3);
    m_instance->prepareFrame(0.5f);
    EXPECT_EQ(pushed(kInstanceVelocity), (Vec{1, 1, 0})) << "the mean of the last two";
    moveTo(2, 5, 3);
    m_instance->prepareFrame(-1.0f);
    EXPECT_EQ(pushed(kInstanceVelocity), (Vec{0, 0, 0})) << "a negative step moves nothing";
    EXPECT_EQ(m_instance->m_velocityState, 2u) << "and keeps the tracking";
    m_instance->m_inheritParentVelocity = false;
    m_instance->prepareFrame(0.5f);
    EXPECT_EQ(m_instance->m_velocityState, 0u);
}

TEST_F(EmitterInstances, WithoutAWorldMatrixTheIdentityAtRestIsPushed) {
    m_instance->m_meshInstance.m_localToWorldMatrix = nullptr;
    m_instance->m_inheritParentVelocity = true;
    m_instance->prepareFrame(0.5f);
    EXPECT_EQ(pushed(kInstancePosition), (Vec{0, 0, 0}));
    EXPECT_EQ(pushed(kInstanceAxisZ), (Vec{0, 0, 1}));
    EXPECT_EQ(pushed(kInstanceVelocity), (Vec{0, 0, 0}));
    EXPECT_EQ(m_instance->m_velocityState, 0u);
}

TEST_F(EmitterInstances, TheDrawRecordCarriesThePublishedParticlesAndTheCamerasLeftAndUp) {
    unsigned char records[96] = {};
    m_instance->m_published.m_particles = records;
    m_instance->m_published.m_population = 2;
    m_instance->m_published.m_stride = 48;
    // A camera turned half round about y: its right is -x, its up +y.
    Zizuz::Math::Matrix4 camera = Zizuz::Math::Matrix4::rotationY(3.14159265f);
    Zizuz::PRendering::PRenderContext context;
    context.m_cameraMatrix = reinterpret_cast<const float*>(&camera);
    ASSERT_EQ(m_instance->getDrawDataSize(&context), sizeof(PGeometryContext));
    alignas(16) unsigned char block[sizeof(PGeometryContext)];
    m_instance->writeDrawData(block, &context);
    const auto* geometry = reinterpret_cast<const PGeometryContext*>(block);
    EXPECT_EQ(geometry->m_particles, records);
    EXPECT_EQ(geometry->m_count, 2u);
    EXPECT_EQ(geometry->m_stride, 48u);
    EXPECT_EQ(geometry->m_drawOrder, nullptr);
    EXPECT_NEAR(geometry->crossLeftCamera[0], 1.0f, 1e-6f);
    EXPECT_NEAR(geometry->crossUpCamera[1], 1.0f, 1e-6f);

    // Upside down: both flip so that up keeps a non-negative y.
    camera = Zizuz::Math::Matrix4::rotationZ(3.14159265f);
    m_instance->writeDrawData(block, &context);
    EXPECT_NEAR(geometry->crossUpCamera[1], 1.0f, 1e-6f);
    EXPECT_NEAR(geometry->crossLeftCamera[0], -1.0f, 1e-6f);
}

class EmitterFills : public EmitterInstances {
protected:
    void SetUp() override {
        EmitterInstances::SetUp();
        ZizuzTest::setGeomGens(m_cluster, *m_emitter, {&m_marker});
        m_emitter->m_vertsOutPerIn = 6;
        m_layoutTypes.reset();
        ZizuzTest::fillElementList(m_layoutTypes, {getPositionVelocityLifetimeElement()});
        const Zizuz::PArray<PParticleElementType*>* lists[] = {&m_layoutTypes};
        ASSERT_EQ(m_layout.collectElements(lists, 1), Zizuz::ZE_RESULT_NO_ERROR);
        for (int record = 0; record < 4; ++record) {
            m_records[record * 12] = static_cast<float>(10 + record);
        }
        m_context.m_particles = reinterpret_cast<const unsigned char*>(m_records);
        m_context.m_layout = &m_layout;
        m_context.m_stride = 48;
        m_context.crossLeftCamera[0] = -1.0f;
        m_context.crossUpCamera[1] = 1.0f;
        m_block.m_stride = 12;
        m_block.m_cpuData = m_vertices;
        m_block.m_dataSize = sizeof(m_vertices);
    }

    float vertexX(std::uint32_t vertex) const { return m_vertices[vertex * 3]; }
    std::uint32_t fill() {
        Zizuz::PGeometry::PDataBlockD3D11* blocks[] = {&m_block};
        EXPECT_EQ(m_emitter->fillSegment(0, &m_context, blocks, 1, nullptr), nullptr);
        return m_block.m_elementCount;
    }

    Marker m_marker;
    Zizuz::PArray<PParticleElementType*> m_layoutTypes;
    PParticleElementConfigs m_layout;
    float m_records[48] = {};
    PGeometryContext m_context;
    float m_vertices[3 * 6 * 4] = {};
    Zizuz::PGeometry::PDataBlockD3D11 m_block;
};

TEST_F(EmitterFills, NoParticlesRunNoKernelAndLeaveEveryStreamEmpty) {
    m_block.m_elementCount = 99;
    m_context.m_count = 0;
    EXPECT_EQ(fill(), 0u);
    EXPECT_EQ(m_marker.m_calls, 0);
}

TEST_F(EmitterFills, ParticlesAreWrittenInStorageOrderOrByDepthWhenAsked) {
    m_context.m_count = 3;
    // z, seen by a camera looking along -z: the second is the farthest.
    m_records[0 * 12 + 2] = 2.0f;
    m_records[1 * 12 + 2] = -1.0f;
    m_records[2 * 12 + 2] = 5.0f;
    EXPECT_EQ(fill(), 18u);
    EXPECT_EQ(m_marker.m_calls, 1);
    EXPECT_EQ((std::vector<float>{vertexX(0), vertexX(6), vertexX(12)}), (std::vector<float>{10, 11, 12}));
    m_emitter->m_sortParticles = true;
    EXPECT_EQ(fill(), 18u);
    EXPECT_EQ((std::vector<float>{vertexX(0), vertexX(6), vertexX(12)}), (std::vector<float>{11, 10, 12}))
        << "farthest first: ascending (up x left) . position = z";
    EXPECT_EQ(m_context.m_drawOrder, nullptr) << "the list goes after the kernels";
}

TEST_F(EmitterFills, AStreamTooSmallForTheParticlesBoundsTheCount) {
    m_context.m_count = 4;
    m_block.m_dataSize = 12 * 6 * 2;
    EXPECT_EQ(fill(), 12u) << "two particles fit";
    EXPECT_EQ(vertexX(12), 0.0f) << "nothing written past the stream";
}

TEST_F(EmitterFills, AnEmitterLackingARequiredInputIsRefusedAtSetUpAndDrawsNothing) {
    m_marker.m_requiredInputs = 1;
    m_emitter->m_elements.reset();
    ZizuzTest::fillElementList(m_emitter->m_elements, {getColorElement()});
    EXPECT_EQ(m_instance->setupStates(&m_cluster, nullptr), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    m_context.m_count = 3;
    EXPECT_EQ(fill(), 0u);
    EXPECT_EQ(m_marker.m_calls, 0);
}

}  // namespace
