/*
 * Checks the mesh classes at three levels: the defaults and lookups of single objects, the order
 * in which class members are registered, and whole clusters written to bytes and read back. The
 * round trips build a source cluster once, write it in each byte order, load the bytes into a new
 * cluster and compare chosen values or run the fixups. The tests run on the Meshes fixture, which
 * starts the geometry modules first, since class descriptors are needed to create and find
 * objects. No Direct3D device is created here.
 */
#include "engine/geometry/mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_member.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/geometry/face_topology.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/shape.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/geometry/geometry_device_fixture.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PGeometry;
using ZizuzTools::ByteOrder;

// Creates count objects of T in the cluster, which owns them. A null from create passes through
// the casts, so callers assert on the result.
template <class T>
T* createObjects(PCluster& cluster, std::uint32_t count = 1) {
    return static_cast<T*>(static_cast<PBase*>(cluster.create(count, T::getStaticClassDescriptor(), 0)));
}

// Returns the object the typed iterator starts at, or null when the cluster holds none of that
// type. With several of one type, the result depends on the cluster's order.
template <class T>
T* first(PCluster& cluster) {
    PClusterObjectIterator iterator;
    PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor());
    return iterator.atEnd() ? nullptr : static_cast<T*>(static_cast<PBase*>(iterator.object()));
}

class Meshes : public testing::Test {
protected:
    void SetUp() override { GeometryTest::ensureGeometryStarted(); }
};

// Pins the values a segment has before anyone fills it in, which code that sets only some of the
// fields depends on. The index type starts at 52, different from the 12 that kIndex16 reads back
// as in the round trip below.
TEST_F(Meshes, AFreshSegmentDrawsNothingUntilDescribed) {
    PMeshSegment segment;
    EXPECT_EQ(segment.m_materialIndex, 0u);
    EXPECT_EQ(segment.m_matrixIndex, -1);
    EXPECT_EQ(segment.m_primitiveType, 6u);
    EXPECT_EQ(segment.m_skinBones.count(), 0u);
    EXPECT_EQ(segment.m_vertexData.count(), 0u);
    EXPECT_EQ(segment.m_indexData.m_type, 52);
    PFaceTopology topology;
    EXPECT_EQ(topology.m_faceVertexStart.count(), 0u);
    EXPECT_EQ(topology.m_meshSegment, nullptr);
}

TEST_F(Meshes, FindMatrixMatchesNamesExactly) {
    PMesh mesh;
    EXPECT_EQ(mesh.findMatrix("root"), -1) << "no names";
    // Entry 1 is deliberately left without a name, so the search for Hand_L has to step over a
    // null string to reach index 2.
    ASSERT_EQ(mesh.m_matrixNames.resize(3), ZE_RESULT_NO_ERROR);
    PString::assign(mesh.m_matrixNames[0].m_buffer, "root");
    PString::assign(mesh.m_matrixNames[2].m_buffer, "Hand_L");
    EXPECT_EQ(mesh.findMatrix("Hand_L"), 2) << "the null name is skipped";
    // The comparison is case-sensitive.
    EXPECT_EQ(mesh.findMatrix("hand_l"), -1);
    EXPECT_EQ(mesh.findMatrix(nullptr), -1);
    EXPECT_EQ(mesh.findMatrix("root"), 0);
    mesh.clear();
    EXPECT_EQ(mesh.m_matrixNames.count(), 0u);
}

// A set starts with no slots, and setMaterial reports an out-of-range index instead of adding one.
// Reading a missing slot gives null.
TEST_F(Meshes, MaterialSetsDoNotGrowOnSet) {
    PMaterialSet set;
    PRendering::PMaterial material;
    EXPECT_EQ(set.setMaterial(0, &material), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(set.getMaterialCount(), 0u);
    EXPECT_EQ(set.getMaterial(0), nullptr);
}

TEST_F(Meshes, MembersRegisterInTheirOwnOrder) {
    // Walks the descriptor's own member list from first to last. Comparing the whole list makes a
    // missing, extra or swapped member fail.
    auto names = [](PClassDescriptor* descriptor) {
        std::vector<std::string> list;
        for (PClassMember* member = descriptor->m_dataMembers.first(); member != nullptr;
             member = descriptor->m_dataMembers.next(member)) {
            list.push_back(member->m_name);
        }
        return list;
    };
    EXPECT_EQ(names(PShape::getStaticClassDescriptor()),
              (std::vector<std::string>{"m_indices", "m_indexFormat", "m_indexCount", "m_vertexData", "m_vertexFormat",
                                        "m_vertexCount"}));
    // The registered order is not the order of the fields in memory: m_size is listed second here,
    // while the initializer in buildMesh gives the matrix index second.
    EXPECT_EQ(names(PSkeletonJointBounds::getStaticClassDescriptor()),
              (std::vector<std::string>{"m_min", "m_size", "m_hierarchyMatrixIndex", "m_pad"}));
    EXPECT_EQ(names(PVertexStream::getStaticClassDescriptor()),
              (std::vector<std::string>{"m_type", "m_offset", "m_renderDataType", "m_streamSet"}));
}

// A mesh of two segments with a palette, joint data and a data block with
// two streams, written by the object-graph writer.
void buildMesh(PCluster& cluster) {
    // The function returns void because the ASSERT macros return from the function that contains
    // them.
    PMesh* mesh = createObjects<PMesh>(cluster);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->m_meshSegments.resize(2), ZE_RESULT_NO_ERROR);
    PMeshSegment& segment = mesh->m_meshSegments[0];
    segment.m_materialIndex = 1;
    segment.m_primitiveType = 4;
    ASSERT_EQ(segment.m_skinBones.resize(2), ZE_RESULT_NO_ERROR);
    // The two indices of an entry differ, so a load that swapped them would fail the checks on
    // entries 0 and 1.
    segment.m_skinBones[0] = {1, 0};
    segment.m_skinBones[1] = {0, 1};
    ASSERT_EQ(segment.m_vertexData.resize(1), ZE_RESULT_NO_ERROR);
    PDataBlockD3D11& block = segment.m_vertexData[0];
    ASSERT_EQ(block.initialize(24, 3, 2, nullptr), ZE_RESULT_NO_ERROR);
    block.m_streams[0].m_renderDataType = &g_renderDataTypeSkinnableVertex;
    block.m_streams[0].m_type = 2;
    block.m_streams[1].m_renderDataType = &g_renderDataTypeSkinnableNormal;
    block.m_streams[1].m_type = 2;
    block.m_streams[1].m_offset = 12;
    block.m_streams[1].m_streamSet = 0;
    // 3 vertices of 24 bytes, which the round trip expects back as 72.
    block.m_dataSize = 72;
    segment.m_indexData.m_type = PIndexDataBlockBase::kIndex16;
    segment.m_indexData.m_elementCount = 3;
    segment.m_indexData.m_dataSize = 6;
    // The second segment keeps its other defaults, so the round trip also covers a segment with
    // empty arrays.
    mesh->m_meshSegments[1].m_matrixIndex = 1;
    ASSERT_EQ(mesh->m_skeletonMatrices.resize(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mesh->m_defaultPose.resize(2), ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < 2; ++i) {
        for (int cell = 0; cell < 16; ++cell) {
            // The cells hold numbers that tell matrix and position apart: cell 7 of skeleton
            // matrix 1 is 1 * 100 + 7 = 107, and cell 3 of default pose 1 is 10 - 3 = 7. The round
            // trip looks for those two.
            reinterpret_cast<float*>(&mesh->m_skeletonMatrices[i])[cell] = static_cast<float>(i * 100 + cell);
            reinterpret_cast<float*>(&mesh->m_defaultPose[i])[cell] = static_cast<float>(i * 10 - cell);
        }
    }
    ASSERT_EQ(mesh->m_skeletonBounds.resize(1), ZE_RESULT_NO_ERROR);
    // The values follow the memory order: minimum, matrix index, size, padding.
    mesh->m_skeletonBounds[0] = PSkeletonJointBounds{{1, 2, 3}, 1, {4, 5, 6}, 0};
    ASSERT_EQ(mesh->m_matrixNames.resize(2), ZE_RESULT_NO_ERROR);
    PString::assign(mesh->m_matrixNames[0].m_buffer, "root");
    PString::assign(mesh->m_matrixNames[1].m_buffer, "spine");
    ASSERT_EQ(mesh->m_matrixParents.resize(2), ZE_RESULT_NO_ERROR);
    mesh->m_matrixParents[0] = -1;
    mesh->m_matrixParents[1] = 0;
    PFaceTopology* topology = createObjects<PFaceTopology>(cluster);
    ASSERT_NE(topology, nullptr);
    ASSERT_EQ(topology->m_faceVertexStart.resize(1), ZE_RESULT_NO_ERROR);
    topology->m_faceVertexStart[0] = 0;
    ASSERT_EQ(topology->m_faceVertices.resize(3), ZE_RESULT_NO_ERROR);
    topology->m_faceVertices[0] = 0;
    topology->m_faceVertices[1] = 1;
    topology->m_faceVertices[2] = 2;
    // A pointer into the middle of another object's array. The writer and reader have to carry it
    // as a reference to that element and not as a copy, which the round trip checks by address.
    topology->m_meshSegment = &mesh->m_meshSegments[0];
}

TEST_F(Meshes, AWrittenMeshLoadsInBothByteOrdersAndLeavesClusterStorageAlone) {
    PCluster source;
    buildMesh(source);
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        std::vector<std::string> problems;
        // Anything the writer could not express ends up in problems, so the list must be empty
        // before the bytes are worth reading. The bytes must also outlive the stream that reads
        // them.
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(source, order, &problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
        // Held by pointer so that the cluster can be destroyed inside the loop, before the next
        // byte order is tried.
        auto loaded = std::make_unique<PCluster>();
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(PSerialization::readCluster(stream, *loaded), ZE_RESULT_NO_ERROR);
        PMesh* mesh = first<PMesh>(*loaded);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->m_meshSegments.count(), 2u);
        const PMeshSegment& segment = mesh->m_meshSegments[0];
        EXPECT_EQ(segment.m_materialIndex, 1u);
        EXPECT_EQ(segment.m_primitiveType, 4u);
        ASSERT_EQ(segment.m_skinBones.count(), 2u);
        EXPECT_EQ(segment.m_skinBones[0].m_hierarchyMatrixIndex, 1);
        EXPECT_EQ(segment.m_skinBones[1].m_skeletonMatrixIndex, 1);
        ASSERT_EQ(segment.m_vertexData.count(), 1u);
        const PDataBlockD3D11& block = segment.m_vertexData[0];
        EXPECT_EQ(block.m_stride, 24u);
        EXPECT_EQ(block.m_dataSize, 72u);
        ASSERT_EQ(block.m_streams.count(), 2u);
        // The render data types are global objects outside the cluster. Comparing addresses shows
        // that the loaded stream refers to the global itself.
        EXPECT_EQ(block.m_streams[0].m_renderDataType, &g_renderDataTypeSkinnableVertex);
        EXPECT_EQ(block.m_streams[1].m_renderDataType, &g_renderDataTypeSkinnableNormal);
        EXPECT_EQ(block.m_streams[1].m_offset, 12u);
        EXPECT_EQ(block.m_streams[1].m_streamSet, 0);
        EXPECT_EQ(segment.m_indexData.m_type, 12);
        EXPECT_EQ(segment.m_indexData.m_dataSize, 6u);
        EXPECT_EQ(mesh->m_meshSegments[1].m_matrixIndex, 1);
        ASSERT_EQ(mesh->m_skeletonMatrices.count(), 2u);
        EXPECT_EQ(reinterpret_cast<const float*>(&mesh->m_skeletonMatrices[1])[7], 107.0f);
        EXPECT_EQ(reinterpret_cast<const float*>(&mesh->m_defaultPose[1])[3], 7.0f);
        ASSERT_EQ(mesh->m_skeletonBounds.count(), 1u);
        EXPECT_EQ(mesh->m_skeletonBounds[0].m_size[2], 6.0f);
        EXPECT_EQ(mesh->m_skeletonBounds[0].m_hierarchyMatrixIndex, 1u);
        EXPECT_EQ(mesh->findMatrix("spine"), 1);
        EXPECT_EQ(mesh->m_matrixParents[0], -1);
        PFaceTopology* topology = first<PFaceTopology>(*loaded);
        ASSERT_NE(topology, nullptr);
        // The loaded topology must point at the segment inside the loaded mesh, not at one in the
        // source cluster.
        EXPECT_EQ(topology->m_meshSegment, &mesh->m_meshSegments[0]);
        ASSERT_EQ(topology->m_faceVertices.count(), 3u);
        EXPECT_EQ(topology->m_faceVertices[2], 2u);
        // The cluster frees what it loaded; ASan reports a double free or leak.
        loaded.reset();
    }
}

// Sends the larger shared cluster through the same round trip, including the modifier network with
// its packed info packet and the dynamic mesh with its instances. The fixups run as a separate
// step after reading and must succeed in both byte orders.
TEST_F(Meshes, TheSharedGeometryClusterLoadsAndPassesItsChecks) {
    PCluster source;
    ASSERT_TRUE(GeometryTest::buildGeometryCluster(source));
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        std::vector<std::string> problems;
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(source, order, &problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
        PCluster loaded;
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        ASSERT_EQ(PSerialization::readCluster(stream, loaded), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(loaded.runFixups(), ZE_RESULT_NO_ERROR);
        ASSERT_NE(first<PMesh>(loaded), nullptr);
        // The cluster holds two meshes, and only the one with face topology has matrix names. The
        // lookup therefore needs that mesh to come first, which is why the fixture builds it
        // before the skinned one.
        EXPECT_EQ(first<PMesh>(loaded)->findMatrix("spine"), 1);
    }
}

}  // namespace
