// The geometry cluster of the tests and the fuzz seeds.
#include "tests/engine/geometry/geometry_cluster_fixture.h"

#include <cstring>
#include <vector>

#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/utility_dynamic_geometry.h"
#include "engine/geometry/face_topology.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/utility_geometry.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/tools/cluster/sample_clusters.h"
#include "tools/cluster/modifier_packet.h"

namespace GeometryTest {

using namespace Zizuz;

void startGeometryForClusters() {
    static const bool started = [] {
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

template <class T>
T* make(PCluster& cluster) {
    return static_cast<T*>(static_cast<PBase*>(cluster.create(1, T::getStaticClassDescriptor(), 0)));
}

bool buildMesh(PCluster& cluster) {
    auto* mesh = make<PGeometry::PMesh>(cluster);
    auto* topology = make<PGeometry::PFaceTopology>(cluster);
    if (mesh == nullptr || topology == nullptr || mesh->m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    segment.m_primitiveType = 4;
    if (segment.m_skinBones.resize(2) != ZE_RESULT_NO_ERROR || segment.m_vertexData.resize(1) != ZE_RESULT_NO_ERROR ||
        segment.m_vertexData[0].initialize(24, 3, 2, nullptr) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    segment.m_skinBones[0] = {0, 0};
    segment.m_skinBones[1] = {1, 1};
    PGeometry::PDataBlockD3D11& block = segment.m_vertexData[0];
    block.m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeSkinnableVertex;
    block.m_streams[0].m_type = 2;
    block.m_streams[1].m_renderDataType = &PGeometry::g_renderDataTypeSkinnableNormal;
    block.m_streams[1].m_type = 2;
    block.m_streams[1].m_offset = 12;
    block.m_dataSize = 72;
    segment.m_indexData.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
    segment.m_indexData.m_elementCount = 3;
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
    mesh->m_matrixParents[0] = -1;
    mesh->m_matrixParents[1] = 0;
    if (topology->m_faceVertexStart.resize(1) != ZE_RESULT_NO_ERROR ||
        topology->m_faceVertices.resize(3) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    topology->m_faceVertexStart[0] = 0;
    for (std::uint32_t index = 0; index < 3; ++index) {
        topology->m_faceVertices[index] = index;
    }
    topology->m_meshSegment = &segment;
    return true;
}

bool buildNetwork(PCluster& cluster) {
    using namespace PDynamicGeometry;
    ZizuzTools::PacketDescription description;
    description.m_codes = {{3, 1}, {4, 2}};
    description.m_instances.resize(2);
    description.m_instances[0].m_indices = {0, 1, 2, 6};
    description.m_instances[1].m_codeIndex = 1;
    description.m_instances[1].m_indices = {6, 3, 4, 5, 7, 8};
    description.m_inputSizes = {12, 12, 12, 12, 16, 4};
    description.m_outputSizes = {12, 12, 12};
    const std::vector<std::uint8_t> bytes = ZizuzTools::modifierPacketBytes(description, ZizuzTools::ByteOrder::kLittle);
    PClassDescriptor* packetClass = PModifierNetworkInfoPacket::getStaticClassDescriptor();
    PInstanceList* list = cluster.allocateInstances(1, packetClass, static_cast<std::uint32_t>(bytes.size()) - packetClass->m_size);
    auto* network = make<PModifierNetwork>(cluster);
    if (list == nullptr || network == nullptr) {
        return false;
    }
    std::memcpy(list->m_data, bytes.data(), bytes.size());
    network->m_infoPacket = reinterpret_cast<PModifierNetworkInfoPacket*>(list->m_data);
    if (network->m_modifiers.resize(2) != ZE_RESULT_NO_ERROR || network->m_inputs.resize(6) != ZE_RESULT_NO_ERROR ||
        network->m_outputs.resize(3) != ZE_RESULT_NO_ERROR || network->m_modifiers[0].m_inputs.resize(3) != ZE_RESULT_NO_ERROR ||
        network->m_modifiers[1].m_inputs.resize(4) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    network->m_modifiers[0].m_modifier = &g_modifierMorph33;
    network->m_modifiers[1].m_modifier = &g_modifierSkin;
    const std::int32_t sources[2][4][2] = {{{-1, 0}, {-1, 1}, {-1, 2}, {0, 0}}, {{0, 0}, {-1, 3}, {-1, 4}, {-1, 5}}};
    for (std::uint32_t k = 0; k < 2; ++k) {
        for (std::uint32_t j = 0; j < network->m_modifiers[k].m_inputs.count(); ++j) {
            network->m_modifiers[k].m_inputs[j].m_source = sources[k][j][0];
            network->m_modifiers[k].m_inputs[j].m_stream = sources[k][j][1];
        }
    }
    for (std::uint32_t i = 0; i < 6; ++i) {
        network->m_inputs[i] = PModifierNetworkBuffer{};
        network->m_inputs[i].m_elementSize = description.m_inputSizes[i];
        network->m_inputs[i].m_info = i < 3 ? i : 0;
    }
    for (std::uint32_t o = 0; o < 3; ++o) {
        network->m_outputs[o] = PModifierNetworkBuffer{};
        network->m_outputs[o].m_elementSize = 12;
    }
    return true;
}

}  // namespace

bool buildGeometryCluster(PCluster& cluster) {
    startGeometryForClusters();
    return buildMesh(cluster) && buildNetwork(cluster);
}

}  // namespace GeometryTest
