/*
 * Builds a one-segment skinned and morphed mesh by hand inside a cluster and compares what its
 * network writes with scalar loops over the same arrays. A full run sizes a context block from the
 * instance, writes it, makes the output blocks, prepares the segment and waits on the returned
 * handle, which is the block itself. Two tests call the fill directly, for outputs without a
 * fitting block and for an empty network. The rest cover copied instances, segments with a
 * material and the check that refuses broken meshes. The mesh points into the fixture's vectors,
 * so these must keep their storage.
 */
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_context.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/geometry/dynamic/network_builder.h"

namespace {

using namespace DynamicTest;
using PRendering::PModifierNetworkDynamicMeshInstance;

// 37 is no multiple of 4 or 8, so code that works in groups of either size has a remainder to
// handle: 37 = 4 * 9 + 1.
constexpr std::uint32_t kVertices = 37;

// A skinned, morphed segment: three position targets blended by Morph33,
// skinned by two bones into world positions and normals.
class SkinnedMesh : public GeometryTest::GeometryDeviceTest {
protected:
    void SetUp() override {
        GeometryTest::GeometryDeviceTest::SetUp();
        ensureDynamicGeometryStarted();
        m_network = buildNetwork(m_cluster, morphThenSkin());
        ASSERT_NE(m_network, nullptr);
        // A network built by hand has not been through a load, so the check is called here.
        // Besides testing the packet it names the modifier behind each of the packet's codes.
        ASSERT_EQ(m_network->checkLoadedNetwork(&m_cluster), ZE_RESULT_NO_ERROR);
        m_mesh = create<PGeometry::PMesh>(m_cluster);
        ASSERT_EQ(m_mesh->m_meshSegments.resize(1), ZE_RESULT_NO_ERROR);
        PGeometry::PMeshSegment& segment = m_mesh->m_meshSegments[0];
        segment.m_primitiveType = 0;
        ASSERT_EQ(segment.m_skinBones.resize(2), ZE_RESULT_NO_ERROR);
        // The two indices of a bone differ, and both bones together use each matrix once. Swapping
        // the two indices, or using the palette position for both, would therefore change the
        // result.
        segment.m_skinBones[0] = {1, 0};
        segment.m_skinBones[1] = {0, 1};
        ASSERT_EQ(m_mesh->m_skeletonMatrices.resize(2), ZE_RESULT_NO_ERROR);
        // With row vectors the translation sits in elements 12 to 14, so this bind matrix moves x
        // by -1 and nothing else: (3, 2, 1) becomes (2, 2, 1).
        const float bind1[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1};
        std::memcpy(m_mesh->m_skeletonMatrices[1].m_elements, bind1, sizeof bind1);
        fillDrawHierarchy(m_hierarchy);

        for (int target = 0; target < 3; ++target) {
            m_targets[target].resize(3 * kVertices);
            for (std::uint32_t i = 0; i < 3 * kVertices; ++i) {
                // The shift by 11 and the factor target + 1 give the targets different values and
                // amplitudes (1, 2 and 3), so a mix-up of targets or weights shows in the sums.
                m_targets[target][i] = std::sin(0.37f * static_cast<float>(i + 11 * target)) * (target + 1);
            }
        }
        m_normals.resize(3 * kVertices);
        m_weights.resize(4 * kVertices);
        m_indices.resize(4 * kVertices);
        for (std::uint32_t v = 0; v < kVertices; ++v) {
            // The resize left zeros, so each normal is one unit axis: vertex 4 sets float 3 * 4 +
            // 1 = 13, its y.
            m_normals[3 * v + v % 3] = 1.0f;
            // w runs through 0, 0.25, 0.5, 0.75 and 1, and the first two weights sum to 1. Vertex
            // 7 has 7 % 5 = 2, so its weights are 0.5, 0.5, 0 and 0.
            const float w = static_cast<float>(v % 5) / 4.0f;
            const float weights[4] = {w, 1.0f - w, 0.0f, 0.0f};
            std::memcpy(&m_weights[4 * v], weights, sizeof weights);
            // The leading bone alternates: vertex 7 gets indices 1, 0, 0, 1. The last two
            // influences have weight 0 but must still name bones of the palette, because the mesh
            // check looks at them as well.
            const std::uint8_t indices[4] = {static_cast<std::uint8_t>(v % 2), static_cast<std::uint8_t>(1 - v % 2), 0, 1};
            std::memcpy(&m_indices[4 * v], indices, sizeof indices);
        }

        m_dynamic = create<PModifierNetworkDynamicMesh>(m_cluster);
        ASSERT_NE(m_dynamic, nullptr);
        m_dynamic->m_mesh = m_mesh;
        ASSERT_EQ(m_dynamic->m_dynamicStreams.resize(2), ZE_RESULT_NO_ERROR);
        for (std::uint32_t s = 0; s < 2; ++s) {
            m_dynamic->m_dynamicStreams[s] = PGeometry::PVertexStream{};
            m_dynamic->m_dynamicStreams[s].m_type = 2;
        }
        // These are the types the tests later request blocks for, in the same order.
        m_dynamic->m_dynamicStreams[0].m_renderDataType = &PGeometry::g_renderDataTypeWorldVertex;
        m_dynamic->m_dynamicStreams[1].m_renderDataType = &PGeometry::g_renderDataTypeWorldNormal;
        ASSERT_EQ(m_dynamic->m_segments.resize(1), ZE_RESULT_NO_ERROR);
        m_dynamic->m_segments[0].m_startStreamIndex = 0;
        m_dynamic->m_segments[0].m_streamCount = 2;
        m_dynamic->m_segments[0].m_elementCount = kVertices;
        m_dynamic->m_segments[0].m_indexCount = 0;
        // The order is the one the network reads: three position targets, normals, skin weights,
        // skin indices. The entries are bare pointers into the fixture's vectors, so a vector that
        // reallocated after this point would leave its entry dangling.
        ASSERT_EQ(m_dynamic->m_modifierNetworkInputs.resize(6), ZE_RESULT_NO_ERROR);
        for (int target = 0; target < 3; ++target) {
            m_dynamic->m_modifierNetworkInputs[target] = reinterpret_cast<std::uint8_t*>(m_targets[target].data());
        }
        m_dynamic->m_modifierNetworkInputs[3] = reinterpret_cast<std::uint8_t*>(m_normals.data());
        m_dynamic->m_modifierNetworkInputs[4] = reinterpret_cast<std::uint8_t*>(m_weights.data());
        m_dynamic->m_modifierNetworkInputs[5] = m_indices.data();
        ASSERT_EQ(m_dynamic->m_modifierNetworkOutputs.resize(3), ZE_RESULT_NO_ERROR);
        // Each network output gets the index of the data block it goes to, and -1 means none.
        // Output 0 is the morphed position, which only the skin modifier reads, so it stays in
        // scratch; outputs 1 and 2 go to blocks 0 and 1.
        m_dynamic->m_modifierNetworkOutputs[0] = -1;
        m_dynamic->m_modifierNetworkOutputs[1] = 0;
        m_dynamic->m_modifierNetworkOutputs[2] = 1;
        ASSERT_EQ(m_dynamic->m_segmentInputs.resize(1), ZE_RESULT_NO_ERROR);
        m_dynamic->m_segmentInputs[0] = PModifierNetworkDynamicMeshSegment{};
        m_dynamic->m_segmentInputs[0].m_modifierNetwork = m_network;
        ASSERT_EQ(m_dynamic->checkLoadedMesh(), ZE_RESULT_NO_ERROR) << (m_sink.lines().empty() ? "" : m_sink.lines().back());

        // Without a source the new instance has no network instances yet; the array is sized and
        // filled below.
        m_instance = static_cast<PModifierNetworkDynamicMeshInstance*>(m_dynamic->createInstance(&m_cluster, nullptr));
        ASSERT_NE(m_instance, nullptr);
        auto* networkInstance = create<PModifierNetworkInstance>(m_cluster);
        ASSERT_EQ(networkInstance->setModifierNetwork(m_network), ZE_RESULT_NO_ERROR);
        m_weightsObject = create<PMorphModifierWeightsUserDataObject>(m_cluster);
        ASSERT_EQ(m_weightsObject->m_weights.resize(3), ZE_RESULT_NO_ERROR);
        // These values are repeated as literals in reference() and in the tests, so they must
        // change together. Binary floats hold them exactly, which lets the tests compare them with
        // EXPECT_EQ.
        m_weightsObject->m_weights[0] = 0.5f;
        m_weightsObject->m_weights[1] = 0.25f;
        m_weightsObject->m_weights[2] = -0.75f;
        ASSERT_EQ(networkInstance->setUserData(0, m_weightsObject), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_instance->m_modifierNetworkInstances.resize(1), ZE_RESULT_NO_ERROR);
        m_instance->m_modifierNetworkInstances[0] = networkInstance;
    }

    // The same arithmetic as plain loops.
    void reference(std::vector<float>& positions, std::vector<float>& normals) const {
        positions.assign(3 * kVertices, 0.0f);
        normals.assign(3 * kVertices, 0.0f);
        const float w[3] = {0.5f, 0.25f, -0.75f};
        float bones[2][16];
        for (int bone = 0; bone < 2; ++bone) {
            const PGeometry::PSkinBoneRemap& remap = m_mesh->m_meshSegments[0].m_skinBones[bone];
            // The remap counts joints from 0, while entry 0 of m_hierarchy is the world matrix,
            // hence the 1 added.
            multiplyAffine(m_mesh->m_skeletonMatrices[remap.m_skeletonMatrixIndex].m_elements, bones[bone],
                           m_hierarchy[1 + remap.m_hierarchyMatrixIndex].m_elements);
        }
        for (std::uint32_t v = 0; v < kVertices; ++v) {
            float p[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = w[0] * m_targets[0][3 * v + c] + w[1] * m_targets[1][3 * v + c] + w[2] * m_targets[2][3 * v + c];
            }
            for (int influence = 0; influence < 4; ++influence) {
                const float* m = bones[m_indices[4 * v + influence]];
                for (int c = 0; c < 3; ++c) {
                    positions[3 * v + c] += m_weights[4 * v + influence] *
                                            (p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c]);
                }
            }
            // Only the first influence turns the normal. For vertex 7 that is bone 1, and as its
            // normal is the y axis the result is elements 4 to 6 of that bone's matrix.
            const float* first = bones[m_indices[4 * v]];
            for (int c = 0; c < 3; ++c) {
                normals[3 * v + c] = m_normals[3 * v] * first[c] + m_normals[3 * v + 1] * first[4 + c] +
                                     m_normals[3 * v + 2] * first[8 + c];
            }
        }
    }

    // Holds addresses of fixture members, so a record is good only until SetUp rebuilds the mesh.
    // Its joint count is 2 because the pointer already skips the world matrix.
    PModifierRenderContext record() const { return {&m_mesh->m_meshSegments[0], m_hierarchy + 1, 2, m_mesh}; }

    PCluster m_cluster;
    PModifierNetwork* m_network = nullptr;
    PGeometry::PMesh* m_mesh = nullptr;
    PMatrix4 m_hierarchy[3];
    std::vector<float> m_targets[3], m_normals, m_weights;
    std::vector<std::uint8_t> m_indices;
    PModifierNetworkDynamicMesh* m_dynamic = nullptr;
    PModifierNetworkDynamicMeshInstance* m_instance = nullptr;
    PMorphModifierWeightsUserDataObject* m_weightsObject = nullptr;
};

// The block is written through the modifiers' own record, and through the
// draw path's context: palette entry 0 the world matrix, the hierarchy
// matrices behind it, the drawn segment and its index.
TEST_F(SkinnedMesh, SetupPrepareFillAndWaitMatchThePlainArithmetic) {
    const PModifierRenderContext draw = record();
    Math::Matrix4 palette[3];
    for (int i = 0; i < 3; ++i) {
        palette[i] = m_hierarchy[i].toMatrix4();
    }
    PRendering::PMeshInstance drawn;
    drawn.m_mesh = m_mesh;
    PRendering::PRenderContext context;
    context.m_meshInstance = &drawn;
    context.m_matrixPalette = palette;
    // The count is 3 here and 2 in the record for the same joints, since this palette includes the
    // world matrix.
    context.m_matrixPaletteCount = 3;
    context.m_meshSegment = &m_mesh->m_meshSegments[0];
    context.m_segmentIndex = 0;
    for (bool throughContext : {false, true}) {
        SCOPED_TRACE(throughContext ? "draw context" : "modifier record");
        const std::uint32_t size =
            throughContext ? m_instance->getDrawDataSize(&context) : m_instance->getUserDataSize(&draw, 0);
        // 80 bytes of fixed part with the state block offsets, 16 for three weights (12 rounded
        // up), 2 * 64 for the bones and 3 * 8 for the output pointers: 248 on either route.
        EXPECT_EQ(size, 80u + 16u + 128u + 24u);
        ContextBlock block(size);
        if (throughContext) {
            m_instance->writeDrawData(block.get(), &context);
        } else {
            m_instance->writeUserData(&draw, 0, block.get());
        }
        static_cast<std::uint64_t*>(block.get())[1] = 1;

        PGeometry::PDataBlock storage[2];
        PGeometry::PDataBlockD3D11* blocks[2] = {};
        PGeometry::PRenderDataType* inputs[] = {&PGeometry::g_renderDataTypeWorldVertex,
                                                &PGeometry::g_renderDataTypeWorldNormal};
        ASSERT_EQ(m_dynamic->createSegmentDataBlocks(inputs, 2, 0, storage, blocks), 2u);
        ri().beginDynamicGeometry(0);
        void* fill = nullptr;
        // Starts at 5 so that the 0 expected below shows prepareSegment stored a value.
        std::uint32_t instances = 5;
        ASSERT_EQ(m_dynamic->prepareSegment(&ri(), &fill, &instances, 0, block.get(), blocks, 2, nullptr),
                  ZE_RESULT_NO_ERROR);
        EXPECT_EQ(fill, block.get());
        EXPECT_EQ(instances, 0u);
        m_dynamic->waitForFill(fill);
        EXPECT_EQ(static_cast<std::uint64_t*>(block.get())[1], 0u) << "the pending word is cleared";
        EXPECT_EQ(block.context()->m_elementCount, 0u) << "a finished synchronous run leaves the count at 0";

        std::vector<float> positions, normals;
        reference(positions, normals);
        const auto* written = static_cast<const float*>(storage[0].m_cpuData);
        const auto* turned = static_cast<const float*>(storage[1].m_cpuData);
        for (std::uint32_t f = 0; f < 3 * kVertices; ++f) {
            EXPECT_NEAR(written[f], positions[f], 1e-5f) << f;
            EXPECT_NEAR(turned[f], normals[f], 1e-5f) << f;
        }
    }
    // A null network instance for the segment still reaches the mesh.
    m_instance->m_modifierNetworkInstances[0] = nullptr;
    EXPECT_EQ(m_instance->getDrawDataSize(&context), m_instance->getUserDataSize(&draw, 0));
}

TEST_F(SkinnedMesh, AnOutputBlockOfAnotherStrideKeepsTheOutputInScratch) {
    const PModifierRenderContext draw = record();
    ContextBlock block(m_instance->getUserDataSize(&draw, 0));
    m_instance->writeUserData(&draw, 0, block.get());
    // Block 5 does not exist, since two are passed, so the first fill has nowhere to deliver the
    // normals. The second fill maps them to block 1 again, whose stride of 16 does not fit their
    // 12 bytes. Both runs must still complete, and the positions must be written.
    m_dynamic->m_modifierNetworkOutputs[2] = 5;
    std::vector<float> positions(3 * kVertices, -1.0f);
    std::vector<float> normals(4 * kVertices, -1.0f);
    PGeometry::PDataBlock first, second;
    first.m_stride = 12;
    first.m_cpuData = positions.data();
    second.m_stride = 16;
    second.m_cpuData = normals.data();
    PGeometry::PDataBlockD3D11* blocks[] = {&first, &second};
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(m_dynamic->fillSegment(0, block.get(), blocks, 2, nullptr), block.get());
    m_dynamic->m_modifierNetworkOutputs[2] = 1;
    EXPECT_EQ(m_dynamic->fillSegment(0, block.get(), blocks, 2, nullptr), block.get());
    EXPECT_EQ(normals[0], -1.0f) << "a 16-byte stride cannot take 12-byte elements";
    EXPECT_NE(positions[0], -1.0f);
}

// An empty network has no packet: a segment running it reads nothing,
// writes nothing and still reports the run complete.
TEST_F(SkinnedMesh, ASegmentWhoseNetworkIsEmptyCompletesWithoutAPacket) {
    auto* empty = create<PModifierNetwork>(m_cluster);
    ASSERT_EQ(empty->checkLoadedNetwork(&m_cluster), ZE_RESULT_NO_ERROR);
    m_dynamic->m_segmentInputs[0].m_modifierNetwork = empty;
    // The segment now runs another network, so the mesh check is repeated before the fill.
    ASSERT_EQ(m_dynamic->checkLoadedMesh(&m_cluster), ZE_RESULT_NO_ERROR);
    const PModifierRenderContext draw = record();
    PModifierSetupContext setup{&draw, nullptr, nullptr, 0};
    ContextBlock block(empty->getExecutionContextSize(&setup));
    empty->initExecutionContext(block.get(), &setup);
    std::vector<float> positions(3 * kVertices, -1.0f);
    PGeometry::PDataBlock output;
    output.m_stride = 12;
    output.m_cpuData = positions.data();
    PGeometry::PDataBlockD3D11* blocks[] = {&output};
    EXPECT_EQ(m_dynamic->fillSegment(0, block.get(), blocks, 1, nullptr), block.get());
    EXPECT_EQ(block.context()->m_elementCount, 0u) << "the completion is stored";
    EXPECT_EQ(positions[0], -1.0f);
}

TEST_F(SkinnedMesh, CopiesShareInstancesWithoutUserDataAndCloneSharedWeightsOnce) {
    // Without user data the copy is the source itself.
    auto* plain = static_cast<PModifierNetworkDynamicMeshInstance*>(m_dynamic->createInstance(&m_cluster, nullptr));
    ASSERT_EQ(plain->m_modifierNetworkInstances.resize(1), ZE_RESULT_NO_ERROR);
    plain->m_modifierNetworkInstances[0] = create<PModifierNetworkInstance>(m_cluster);
    plain->m_modifierNetworkInstances[0]->setModifierNetwork(m_network);
    EXPECT_EQ(m_dynamic->createInstance(&m_cluster, plain), plain);

    // Two segments sharing one weights object.
    auto* second = create<PModifierNetworkInstance>(m_cluster);
    ASSERT_EQ(second->setModifierNetwork(m_network), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(second->setUserData(0, m_weightsObject), ZE_RESULT_NO_ERROR);
    PModifierNetworkInstance* first = m_instance->m_modifierNetworkInstances[0];
    // The first entry is saved before the resize and stored again after it, so the test does not
    // depend on resize keeping old entries.
    ASSERT_EQ(m_instance->m_modifierNetworkInstances.resize(2), ZE_RESULT_NO_ERROR);
    m_instance->m_modifierNetworkInstances[0] = first;
    m_instance->m_modifierNetworkInstances[1] = second;
    auto* copy = static_cast<PModifierNetworkDynamicMeshInstance*>(m_dynamic->createInstance(&m_cluster, m_instance));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, m_instance);
    ASSERT_EQ(copy->m_modifierNetworkInstances.count(), 2u);
    PModifierNetworkInstance* a = copy->m_modifierNetworkInstances[0];
    PModifierNetworkInstance* b = copy->m_modifierNetworkInstances[1];
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each segment gets a network instance of its own, while the weights behind them are cloned
    // once and the network itself is shared with the source.
    EXPECT_NE(a, first);
    EXPECT_NE(b, second);
    EXPECT_NE(a, b);
    ASSERT_NE(a->getUserData(0), nullptr);
    EXPECT_NE(a->getUserData(0), m_weightsObject);
    EXPECT_EQ(a->getUserData(0), b->getUserData(0)) << "one clone, shared as in the source";
    auto* cloned = static_cast<PMorphModifierWeightsUserDataObject*>(a->getUserData(0));
    EXPECT_EQ(cloned->m_weights[2], -0.75f);
    EXPECT_EQ(a->m_modifierNetwork, m_network);
}

// The copy's own network instance is made, but memory runs out before it
// takes its network: the copy keeps the source's instance, which the
// material path reads, rather than one without a network.
TEST_F(SkinnedMesh, ACopyWhoseNetworkInstanceCannotBeMadeKeepsTheSources) {
    PModifierNetworkInstance* source = m_instance->m_modifierNetworkInstances[0];
    // The copies come from reserved cluster memory; the heap has room for
    // the copy's one-entry instance array and nothing more.
    PCluster copies;
    ASSERT_EQ(copies.reserveMemory(4096, 4096, 4), ZE_RESULT_NO_ERROR);
    PModifierNetworkDynamicMeshInstance* copy = nullptr;
    {
        // The limit is confined to this block: the heap has to be usable again before the
        // assertions, which may allocate for their messages.
        ZizuzTest::HeapExhaustion exhausted(24);
        copy = static_cast<PModifierNetworkDynamicMeshInstance*>(m_dynamic->createInstance(&copies, m_instance));
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m_instance);
    ASSERT_EQ(copy->m_modifierNetworkInstances.count(), 1u);
    EXPECT_EQ(copy->m_modifierNetworkInstances[0], source);
    EXPECT_EQ(source->getUserData(0), m_weightsObject) << "the source keeps its weights";
}

TEST_F(SkinnedMesh, TheMaterialPathHandsOutTheWeights) {
    PRendering::PMaterial material;
    m_dynamic->m_segmentInputs[0].m_material = &material;
    const PModifierRenderContext draw = record();
    // With a material the data is just the three weights, 3 * 4 = 12 bytes, instead of the 248 of
    // a network context.
    EXPECT_EQ(m_instance->getUserDataSize(&draw, 0), 12u);
    ContextBlock block(12);
    m_instance->writeUserData(&draw, 0, block.get());
    const float* weights = reinterpret_cast<const float*>(static_cast<unsigned char*>(block.get()) + 16);
    EXPECT_EQ(weights[0], 0.5f);
    EXPECT_EQ(weights[2], -0.75f);
    // The material is a local and the mesh outlives this test body, so the pointer is taken back
    // first.
    m_dynamic->m_segmentInputs[0].m_material = nullptr;
}

TEST_F(SkinnedMesh, TheChecksAfterLoadRefuseBrokenMeshes) {
    struct Case {
        const char* m_name;
        void (*m_damage)(PModifierNetworkDynamicMesh&, std::vector<std::uint8_t>&);
        const char* m_rule;
    };
    // The network reads six inputs and three outputs. Starting the inputs at 1 ends at 7 of 6, and
    // starting the outputs at 2 ends at 5 of 3. Byte 4 * 20 + 3 = 83 is the fourth index of vertex
    // 20; bone 2 is one past the palette, and its weight of 0 does not excuse it. The last case
    // gives one segment two input records.
    const Case cases[] = {
        {"inputs past the array", [](PModifierNetworkDynamicMesh& mesh, std::vector<std::uint8_t>&) {
             mesh.m_segmentInputs[0].m_segmentInputGroupStart = 1;
         }, "reads inputs"},
        {"outputs past the array", [](PModifierNetworkDynamicMesh& mesh, std::vector<std::uint8_t>&) {
             mesh.m_segmentInputs[0].m_segmentOutputGroupStart = 2;
         }, "maps outputs"},
        {"a skin index past the palette", [](PModifierNetworkDynamicMesh&, std::vector<std::uint8_t>& indices) {
             indices[4 * 20 + 3] = 2;
         }, "bone 2"},
        {"segment count", [](PModifierNetworkDynamicMesh& mesh, std::vector<std::uint8_t>&) {
             mesh.m_segmentInputs.resize(2);
         }, "segment inputs"},
    };
    for (const Case& c : cases) {
        // Damage stays in the mesh and in m_indices, so everything is built anew for each case.
        // SetUp writes every index again, which also repairs the changed byte; the meshes of
        // earlier cases are simply no longer pointed to.
        SetUp();
        c.m_damage(*m_dynamic, m_indices);
        // Declared after SetUp, so that the single line expected below can only come from the
        // check.
        ZizuzTest::RecordingSink sink;
        EXPECT_EQ(m_dynamic->checkLoadedMesh(), ZE_RESULT_CORRUPT_DATA_SOURCE) << c.m_name;
        ASSERT_EQ(sink.lines().size(), 1u) << c.m_name;
        EXPECT_NE(sink.lines()[0].find("PModifierNetworkDynamicMesh"), std::string::npos) << sink.lines()[0];
        EXPECT_NE(sink.lines()[0].find(c.m_rule), std::string::npos) << sink.lines()[0];
    }
}

}  // namespace
