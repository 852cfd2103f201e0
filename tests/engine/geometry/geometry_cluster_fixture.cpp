// The geometry cluster of the tests and the fuzz seeds.
#include "tests/engine/geometry/geometry_cluster_fixture.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/dynamic_data_block.h"
#include "engine/geometry/dynamic/utility_dynamic_geometry.h"
#include "engine/geometry/face_topology.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/modifier_packet.h"

namespace GeometryTest {

using namespace Zizuz;

// The start-up runs once per process, however many tests or seeds call this. The lambda
// initialises a function-local static, which C++ does a single time even when threads race to the
// first call, and the returned true only gives that static a value.
void startGeometryForClusters() {
    static const bool started = [] {
        // The order counts. The modules initialise and register their classes first, and
        // reflection and cluster reading start after them, so another module's registration
        // belongs above ensureReflectionStarted.
        PRendering::getUtilityRendering().initialize();
        PRendering::registerRenderingClasses();
        PGeometry::registerGeometryClasses();
        PGeometry::getUtilityGeometry().initialize();
        PDynamicGeometry::getUtilityDynamicGeometry().initialize();
        ZizuzTest::ensureReflectionStarted();
        ZizuzTest::ensureClusterReading();
        return true;
    }();
    (void)started;
}

namespace {

// Creates one T in the cluster. A null from create stays null through both casts, so callers test
// the result before use. The casts are unchecked and rely on T deriving from PBase. The object
// belongs to the cluster and must not be deleted through this pointer.
template <class T>
T* make(PCluster& cluster) {
    return static_cast<T*>(static_cast<PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

// Fills one mesh and its face topology with a single three-vertex face. It stops at the first
// allocation that fails, and objects already created stay in the cluster, so after false the
// cluster holds a partial mesh.
bool buildMesh(PCluster& cluster) {
    auto* mesh = make<PGeometry::PMesh>(cluster);
    auto* topology = make<PGeometry::PFaceTopology>(cluster);
    if (mesh == nullptr || topology == nullptr || mesh->m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    segment.m_primitiveType = 4;
    // The steps depend on each other from left to right: the array needs its one element before
    // initialize can run on it, and initialize sets up the two streams indexed below. Its
    // arguments are a stride of 24 bytes, 3 vertices and 2 streams.
    if (segment.m_skinBones.resize(2) != ZE_RESULT_NO_ERROR || segment.m_vertexData.resize(1) != ZE_RESULT_NO_ERROR ||
        segment.m_vertexData[0].initialize(24, 3, 2, nullptr) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // Each entry pairs a hierarchy matrix index with a skeleton matrix index. Here both are the
    // same joint, while buildSkinnedMesh crosses them.
    segment.m_skinBones[0] = {0, 0};
    segment.m_skinBones[1] = {1, 1};
    PGeometry::PDataBlockD3D11& block = segment.m_vertexData[0];
    block.m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeSkinnableVertex;
    block.m_streams[0].m_type = 2;
    block.m_streams[1].m_renderDataType = &PGeometry::g_renderDataTypeSkinnableNormal;
    block.m_streams[1].m_type = 2;
    // The normal follows the 12-byte position within each 24-byte vertex. Stream 0 keeps its
    // initial offset.
    block.m_streams[1].m_offset = 12;
    // 3 vertices of 24 bytes make 72. The sizes are set by hand and have to follow any change to
    // the vertex count or stride.
    block.m_dataSize = 72;
    segment.m_indexData.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
    segment.m_indexData.m_elementCount = 3;
    // 3 indices of 2 bytes each.
    segment.m_indexData.m_dataSize = 6;
    if (mesh->m_skeletonMatrices.resize(2) != ZE_RESULT_NO_ERROR || mesh->m_defaultPose.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_matrixNames.resize(2) != ZE_RESULT_NO_ERROR || mesh->m_matrixParents.resize(2) != ZE_RESULT_NO_ERROR ||
        mesh->m_skeletonBounds.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    mesh->m_skeletonMatrices[0] = PMatrix4{};
    mesh->m_skeletonMatrices[1] = PMatrix4{};
    mesh->m_defaultPose[0] = PMatrix4{};
    mesh->m_defaultPose[1] = PMatrix4{};
    mesh->m_skeletonBounds[0] = PGeometry::PSkeletonJointBounds{};
    PString::assign(mesh->m_matrixNames[0].m_buffer, "root");
    PString::assign(mesh->m_matrixNames[1].m_buffer, "spine");
    // A parent of -1 marks the root, and joint 1 hangs from joint 0. Names, parents and both
    // matrix arrays are indexed by the same joint number, so they are all sized to 2.
    mesh->m_matrixParents[0] = -1;
    mesh->m_matrixParents[1] = 0;
    if (topology->m_faceVertexStart.resize(1) != ZE_RESULT_NO_ERROR ||
        topology->m_faceVertices.resize(3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // One face, whose corners begin at entry 0 of m_faceVertices.
    topology->m_faceVertexStart[0] = 0;
    for (std::uint32_t index = 0; index < 3; ++index) {
        topology->m_faceVertices[index] = index;
    }
    // This points into the mesh's own segment array, so m_meshSegments must not be resized once
    // the topology refers to it.
    topology->m_meshSegment = &segment;
    return true;
}

// Describes the same two-step network twice: once as packed bytes in the info packet, and once as
// the m_modifiers, m_inputs and m_outputs arrays. The two must agree on counts, sizes and wiring,
// so a change to one needs the matching change in the other. Returns null as soon as an allocation
// fails.
PDynamicGeometry::PModifierNetwork* buildNetwork(PCluster& cluster) {
    using namespace PDynamicGeometry;
    ZizuzTools::PacketDescription description;
    // Each pair gives a modifier's input and output counts: the morph takes 3 and writes 1, the
    // skin takes 4 and writes 2. The index lists below therefore hold 3 + 1 = 4 and 4 + 2 = 6
    // entries.
    description.m_codes = {{3, 1}, {4, 2}};
    description.m_instances.resize(2);
    // Buffers are numbered with the six network inputs first, 0 to 5, then the three outputs, 6 to
    // 8. The morph reads 0, 1 and 2 and writes 6.
    description.m_instances[0].m_indices = {0, 1, 2, 6};
    description.m_instances[1].m_codeIndex = 1;
    // The skin reads the morph's result, buffer 6, along with inputs 3, 4 and 5, and writes 7 and
    // 8. It must come after the morph because it consumes that buffer.
    description.m_instances[1].m_indices = {6, 3, 4, 5, 7, 8};
    // Bytes per vertex: three morph targets and a normal of three floats each, four float weights,
    // and four one-byte bone indices.
    description.m_inputSizes = {12, 12, 12, 12, 16, 4};
    description.m_outputSizes = {12, 12, 12};
    // The bytes are used in place as a live object rather than going through the cluster reader,
    // so they must already be in the byte order of the host.
    const std::vector<std::uint8_t> bytes = ZizuzTools::modifierPacketBytes(description, ZizuzTools::ByteOrder::kLittle);
    PClassDescriptor* packetClass = PModifierNetworkInfoPacket::getStaticClassDescriptor();
    // The packet is longer than its class, so the instance is allocated with the excess as extra
    // room: class size plus excess equals bytes.size(), exactly what the memcpy below writes. The
    // subtraction is unsigned and needs a packet at least as large as the class.
    PInstanceList* list = cluster.allocateInstances(1, packetClass, static_cast<std::uint32_t>(bytes.size()) - packetClass->m_size);
    auto* network = make<PModifierNetwork>(cluster);
    if (list == nullptr || network == nullptr) {
        return nullptr;
    }
    std::memcpy(list->m_data, bytes.data(), bytes.size());
    network->m_infoPacket = reinterpret_cast<PModifierNetworkInfoPacket*>(list->m_data);
    if (network->m_modifiers.resize(2) != ZE_RESULT_NO_ERROR || network->m_inputs.resize(6) != ZE_RESULT_NO_ERROR ||
        network->m_outputs.resize(3) != ZE_RESULT_NO_ERROR || network->m_modifiers[0].m_inputs.resize(3) != ZE_RESULT_NO_ERROR ||
        network->m_modifiers[1].m_inputs.resize(4) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    network->m_modifiers[0].m_modifier = &g_modifierMorph33;
    network->m_modifiers[1].m_modifier = &g_modifierSkin;
    // Each pair is a source and a stream. Source -1 means a network input, and a source of 0 or
    // more names an earlier modifier whose output is read. {0, 0} in the second row is the morph's
    // output, the packet's buffer 6. The last pair of the first row only fills the array, as the
    // morph has three inputs.
    const std::int32_t sources[2][4][2] = {{{-1, 0}, {-1, 1}, {-1, 2}, {0, 0}}, {{0, 0}, {-1, 3}, {-1, 4}, {-1, 5}}};
    for (std::uint32_t k = 0; k < 2; ++k) {
        // The bound is the modifier's own input count, 3 and then 4, which keeps the filler pair
        // from being read.
        for (std::uint32_t j = 0; j < network->m_modifiers[k].m_inputs.count(); ++j) {
            network->m_modifiers[k].m_inputs[j].m_source = sources[k][j][0];
            network->m_modifiers[k].m_inputs[j].m_stream = sources[k][j][1];
        }
    }
    for (std::uint32_t i = 0; i < 6; ++i) {
        network->m_inputs[i] = PModifierNetworkBuffer{};
        network->m_inputs[i].m_elementSize = description.m_inputSizes[i];
        // The three morph target inputs carry their own index, 0 to 2, and the other inputs carry
        // 0.
        network->m_inputs[i].m_info = i < 3 ? i : 0;
    }
    for (std::uint32_t o = 0; o < 3; ++o) {
        network->m_outputs[o] = PModifierNetworkBuffer{};
        network->m_outputs[o].m_elementSize = 12;
    }
    return network;
}

// The network's inputs in the order of its packet, with their element sizes.
constexpr std::uint32_t kInputSizes[6] = {12, 12, 12, 12, 16, 4};
// Also the step between segments in the dynamic mesh's flat input arrays: input i of segment s
// sits at kInputCount * s + i.
constexpr std::uint32_t kInputCount = 6;

// The skinned mesh the dynamic mesh draws: two segments of two skin bones
// over two joints whose bind matrices are not the identity.
PGeometry::PMesh* buildSkinnedMesh(PCluster& cluster) {
    auto* mesh = make<PGeometry::PMesh>(cluster);
    if (mesh == nullptr || mesh->m_meshSegments.resize(kDeformedSegments) != ZE_RESULT_NO_ERROR ||
        mesh->m_skeletonMatrices.resize(2) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    for (std::uint32_t s = 0; s < kDeformedSegments; ++s) {
        PGeometry::PMeshSegment& segment = mesh->m_meshSegments[s];
        if (segment.m_skinBones.resize(2) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
        // Segment 0 gets {0, 1} and {1, 0}, segment 1 the reverse. The hierarchy and skeleton
        // indices differ in each entry, so code that confuses the two picks the wrong matrix and
        // gives a different result. The 1 - s form works for exactly two segments.
        const auto self = static_cast<std::uint16_t>(s);
        const auto other = static_cast<std::uint16_t>(1 - s);
        segment.m_skinBones[0] = {self, other};
        segment.m_skinBones[1] = {other, self};
    }
    for (std::uint32_t joint = 0; joint < 2; ++joint) {
        bindMatrix(joint, mesh->m_skeletonMatrices[joint].m_elements);
    }
    return mesh;
}

// One CPU-side block per segment holding the six network inputs one after
// the other, each on a 16-byte boundary, described by its streams.
PGeometry::PDynamicDataBlock* buildInputBlock(PCluster& cluster, std::uint32_t segment, std::uint32_t offsets[kInputCount]) {
    // The offsets array is an output: the caller uses it to form raw pointers to the same inputs
    // that the streams describe.
    auto* block = make<PGeometry::PDynamicDataBlock>(cluster);
    if (block == nullptr || block->m_streams.resize(kInputCount) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    const std::uint32_t vertices = kDeformedVertices[segment];
    std::uint32_t size = 0;
    for (std::uint32_t input = 0; input < kInputCount; ++input) {
        offsets[input] = size;
        // Adding 15 and clearing the low four bits rounds up to the next multiple of 16. With 13
        // vertices, a 12-byte input takes 156 bytes and the next starts at 160. The six offsets
        // are then 0, 160, 320, 480, 640 and 848, and the block is 912 bytes.
        size = (size + kInputSizes[input] * vertices + 15) & ~15u;
    }
    if (block->m_data.resize(size) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // Zeroing gives the alignment gaps a fixed content, so the block's bytes are the same on each
    // run.
    std::memset(block->m_data.m_els, 0, size);
    block->m_elementCount = vertices;
    std::uint8_t* bytes = block->m_data.m_els;
    for (std::uint32_t v = 0; v < vertices; ++v) {
        for (std::uint32_t target = 0; target < 3; ++target) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                // Floats are numbered across the whole segment, three per vertex, so component c
                // of vertex v has index 3 * v + c. A test can recompute each input from the same
                // function and index.
                const float value = morphTargetValue(segment, target, 3 * v + c);
                std::memcpy(bytes + offsets[target] + 4 * (3 * v + c), &value, 4);
            }
        }
        for (std::uint32_t c = 0; c < 3; ++c) {
            const float value = normalValue(segment, 3 * v + c);
            std::memcpy(bytes + offsets[3] + 4 * (3 * v + c), &value, 4);
        }
        float weights[4];
        std::uint8_t bones[4];
        skinInfluence(segment, v, weights, bones);
        std::memcpy(bytes + offsets[4] + 16 * v, weights, 16);
        std::memcpy(bytes + offsets[5] + 4 * v, bones, 4);
    }
    PGeometry::PRenderDataType* const types[kInputCount] = {
        &PGeometry::g_renderDataTypeSkinnableVertex, &PGeometry::g_renderDataTypeSkinnableVertex,
        &PGeometry::g_renderDataTypeSkinnableVertex, &PGeometry::g_renderDataTypeSkinnableNormal,
        &PGeometry::g_renderDataTypeSkinWeights,     &PGeometry::g_renderDataTypeSkinIndices};
    // The codes match the layouts written above: 2 goes with three floats, 3 with four floats and
    // 19 with four bytes.
    const std::uint8_t codes[kInputCount] = {2, 2, 2, 2, 3, 19};
    for (std::uint32_t input = 0; input < kInputCount; ++input) {
        block->m_streams[input] = PGeometry::PVertexStream{};
        block->m_streams[input].m_offset = offsets[input];
        block->m_streams[input].m_renderDataType = types[input];
        block->m_streams[input].m_type = codes[input];
    }
    return block;
}

// Makes one instance of the network for one mesh segment. The weights may be null, which leaves
// the instance without user data. The network is set before the user data, and a failure in either
// gives null.
PDynamicGeometry::PModifierNetworkInstance* networkInstance(PCluster& cluster, PDynamicGeometry::PModifierNetwork* network,
                                                            PDynamicGeometry::PModifierUserData* weights) {
    auto* instance = make<PDynamicGeometry::PModifierNetworkInstance>(cluster);
    if (instance == nullptr || instance->setModifierNetwork(network) != ZE_RESULT_NO_ERROR ||
        (weights != nullptr && instance->setUserData(0, weights) != ZE_RESULT_NO_ERROR)) {
        return nullptr;
    }
    return instance;
}

// The dynamic mesh whose two segments the network deforms into world
// positions and normals, and two instances of it.
bool buildDeformedMesh(PCluster& cluster, PDynamicGeometry::PModifierNetwork* network, GeometryClusterFixture& fixture) {
    using namespace PDynamicGeometry;
    PGeometry::PMesh* mesh = buildSkinnedMesh(cluster);
    auto* dynamic = make<PModifierNetworkDynamicMesh>(cluster);
    if (mesh == nullptr || dynamic == nullptr || dynamic->m_dynamicStreams.resize(2) != ZE_RESULT_NO_ERROR ||
        dynamic->m_segments.resize(kDeformedSegments) != ZE_RESULT_NO_ERROR ||
        dynamic->m_segmentInputs.resize(kDeformedSegments) != ZE_RESULT_NO_ERROR ||
        dynamic->m_modifierNetworkInputs.resize(kInputCount * kDeformedSegments) != ZE_RESULT_NO_ERROR ||
        dynamic->m_modifierNetworkInputRenderStreams.resize(kInputCount * kDeformedSegments) != ZE_RESULT_NO_ERROR ||
        dynamic->m_modifierNetworkOutputs.resize(3 * kDeformedSegments) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The dynamic mesh refers to the skinned mesh for its bones and bind matrices, and both live
    // in the same cluster.
    dynamic->m_mesh = mesh;
    PGeometry::PRenderDataType* const outputs[2] = {&PGeometry::g_renderDataTypeWorldVertex,
                                                    &PGeometry::g_renderDataTypeWorldNormal};
    for (std::uint32_t stream = 0; stream < 2; ++stream) {
        dynamic->m_dynamicStreams[stream] = PGeometry::PVertexStream{};
        dynamic->m_dynamicStreams[stream].m_renderDataType = outputs[stream];
        dynamic->m_dynamicStreams[stream].m_type = 2;
    }
    for (std::uint32_t s = 0; s < kDeformedSegments; ++s) {
        std::uint32_t offsets[kInputCount];
        PGeometry::PDynamicDataBlock* block = buildInputBlock(cluster, s, offsets);
        if (block == nullptr) {
            return false;
        }
        dynamic->m_segments[s] = PGeometry::PDynamicMesh::PDynamicSegmentDesc{};
        dynamic->m_segments[s].m_streamCount = 2;
        dynamic->m_segments[s].m_elementCount = kDeformedVertices[s];
        dynamic->m_segmentInputs[s] = PModifierNetworkDynamicMeshSegment{};
        dynamic->m_segmentInputs[s].m_modifierNetwork = network;
        // Segment 1 starts at input 6 and output 3 of the flat arrays, which were sized for 12
        // inputs and 6 outputs.
        dynamic->m_segmentInputs[s].m_segmentInputGroupStart = kInputCount * s;
        dynamic->m_segmentInputs[s].m_segmentOutputGroupStart = 3 * s;
        for (std::uint32_t input = 0; input < kInputCount; ++input) {
            // Each input is reachable in two ways, by this raw pointer and by the render stream
            // below, and both lead to the same bytes. The block's data and stream arrays must not
            // be resized afterwards, since both pointers go into them.
            dynamic->m_modifierNetworkInputs[kInputCount * s + input] = block->m_data.m_els + offsets[input];
            PRenderStream& stream = dynamic->m_modifierNetworkInputRenderStreams[kInputCount * s + input];
            stream = PRenderStream{};
            stream.m_dataBlock = block;
            stream.m_vertexStream = &block->m_streams[input];
        }
        // The morphed positions stay in scratch; the skinned ones go to the blocks.
        dynamic->m_modifierNetworkOutputs[3 * s] = -1;
        // The values 0 and 1 follow the order of m_dynamicStreams: world position, then world
        // normal.
        dynamic->m_modifierNetworkOutputs[3 * s + 1] = 0;
        dynamic->m_modifierNetworkOutputs[3 * s + 2] = 1;
    }
    auto* weights = make<PMorphModifierWeightsUserDataObject>(cluster);
    if (weights == nullptr || weights->m_weights.resize(3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t target = 0; target < 3; ++target) {
        weights->m_weights[target] = kMorphWeights[target];
    }
    using PRendering::PModifierNetworkDynamicMeshInstance;
    // The casts are unchecked and rely on this dynamic mesh making instances of that class. A null
    // result survives the cast and is caught below.
    auto* weighted = static_cast<PModifierNetworkDynamicMeshInstance*>(dynamic->createInstance(&cluster, nullptr));
    auto* plain = static_cast<PModifierNetworkDynamicMeshInstance*>(dynamic->createInstance(&cluster, nullptr));
    if (weighted == nullptr || plain == nullptr ||
        weighted->m_modifierNetworkInstances.resize(kDeformedSegments) != ZE_RESULT_NO_ERROR ||
        plain->m_modifierNetworkInstances.resize(kDeformedSegments) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t s = 0; s < kDeformedSegments; ++s) {
        weighted->m_modifierNetworkInstances[s] = networkInstance(cluster, network, weights);
        plain->m_modifierNetworkInstances[s] = networkInstance(cluster, network, nullptr);
        if (weighted->m_modifierNetworkInstances[s] == nullptr || plain->m_modifierNetworkInstances[s] == nullptr) {
            return false;
        }
    }
    // The fixture is filled only after every step has succeeded, so a failure leaves these four
    // pointers null.
    fixture.m_dynamicMesh = dynamic;
    fixture.m_weighted = weighted;
    fixture.m_plain = plain;
    fixture.m_weights = weights;
    return true;
}

}  // namespace

// A repeatable wave: target and segment shift the phase, and the amplitude grows from 1 to 3 with
// the target. Index 11 of target 0 and index 0 of target 1 share a phase in the same segment, but
// the second value is twice the first.
float morphTargetValue(std::uint32_t segment, std::uint32_t target, std::uint32_t index) {
    return std::sin(0.37f * static_cast<float>(index + 11 * target + 5 * segment)) * static_cast<float>(target + 1);
}

// In segment 0 each normal is (1, 0.25, 0.25), and in segment 1 it is (0.25, 0.25, 1). Their
// length is about 1.06 rather than 1, so a step that normalises them changes the values.
float normalValue(std::uint32_t segment, std::uint32_t index) {
    return (index + segment) % 3 == 0 ? 1.0f : 0.25f;
}

// Two bones share each vertex, and their weights add up to 1. The first weight steps through 0,
// 0.25, 0.5, 0.75 and 1. For segment 0, vertex 3, the weights are 0.75 and 0.25 on bones 1 and 0.
void skinInfluence(std::uint32_t segment, std::uint32_t vertex, float weights[4], std::uint8_t bones[4]) {
    const float w = static_cast<float>((vertex + segment) % 5) / 4.0f;
    weights[0] = w;
    weights[1] = 1.0f - w;
    weights[2] = 0.0f;
    weights[3] = 0.0f;
    bones[0] = static_cast<std::uint8_t>(vertex % 2);
    bones[1] = static_cast<std::uint8_t>(1 - vertex % 2);
    // These slots have zero weight but still name entries of the two-bone palette, so a skinning
    // loop that reads all four stays in range.
    bones[2] = 0;
    bones[3] = 1;
}

// Joint 0 gets a pure translation and any other joint a scale with a translation. The translation
// is in the last row, so the second matrix takes the point (2, 3, 4) to (1, 3, 6).
void bindMatrix(std::uint32_t joint, float out[16]) {
    const float translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0.5f, 0, 1};
    const float scaled[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -2, 1};
    // The size is taken from the local array because out is a pointer here, and its size would not
    // be that of 16 floats.
    std::memcpy(out, joint == 0 ? translated : scaled, sizeof translated);
}

// The modules start before anything is created, because creation needs the class descriptors. The
// returned pointers refer to objects in the cluster and are valid only as long as it lives.
GeometryClusterFixture buildGeometryClusterFixture(PCluster& cluster) {
    startGeometryForClusters();
    GeometryClusterFixture fixture;
    if (!buildMesh(cluster)) {
        return fixture;
    }
    fixture.m_network = buildNetwork(cluster);
    // m_network can be set while m_complete is false, so callers should test m_complete and not a
    // single pointer.
    fixture.m_complete = fixture.m_network != nullptr && buildDeformedMesh(cluster, fixture.m_network, fixture);
    return fixture;
}

bool buildGeometryCluster(PCluster& cluster) {
    return buildGeometryClusterFixture(cluster).m_complete;
}

}  // namespace GeometryTest
