// A modifier-network dynamic mesh written by the object-graph writer and
// read back: instance copies, then each segment set up, placed on the null
// device, filled through its network and waited for, against plain loops.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster_iterator.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/geometry/dynamic/network_builder.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/geometry/geometry_cluster_fixture.h"
#include "tools/cluster/object_graph_writer.h"

namespace {

using namespace DynamicTest;
using PRendering::PModifierNetworkDynamicMeshInstance;
using ZizuzTools::ByteOrder;

// Keeps the cluster's objects of T's class in the order the iterator gives them; the first test
// tells its two instances apart by that order. The pointers lead into the cluster, so the vector
// must not be used after the cluster is gone.
template <class T>
std::vector<T*> objectsOf(PCluster& cluster) {
    std::vector<T*> objects;
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, &cluster, T::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        objects.push_back(static_cast<T*>(static_cast<PBase*>(iterator.object())));
    }
    return objects;
}

// The joints' world matrices of the draw, after the instance's world matrix.
struct Hierarchy {
    // Entry 0 is the world matrix and entries 1 and 2 are the joints, so a bone with hierarchy
    // index 1 reads m_matrices[2].
    PMatrix4 m_matrices[3];

    Hierarchy() { fillDrawHierarchy(m_matrices); }
    const PMatrix4* joints() const { return m_matrices + 1; }
};

// Morph, then skin with the segment's palette, as plain loops over the
// fixture's own values.
void reference(std::uint32_t segment, const PGeometry::PMeshSegment& meshSegment, const Hierarchy& hierarchy,
               std::vector<float>& positions, std::vector<float>& normals) {
    const std::uint32_t vertices = GeometryTest::kDeformedVertices[segment];
    positions.assign(3 * vertices, 0.0f);
    normals.assign(3 * vertices, 0.0f);
    float bones[2][16];
    // A bone's matrix is its bind matrix combined with the joint it follows; the middle argument
    // of multiplyAffine receives the product. Both indices come from the segment's remap, because
    // vertices name bones by their place in this two-entry palette, not by skeleton or hierarchy
    // index.
    for (std::uint32_t bone = 0; bone < 2; ++bone) {
        float bind[16];
        GeometryTest::bindMatrix(meshSegment.m_skinBones[bone].m_skeletonMatrixIndex, bind);
        multiplyAffine(bind, bones[bone], hierarchy.joints()[meshSegment.m_skinBones[bone].m_hierarchyMatrixIndex].m_elements);
    }
    for (std::uint32_t v = 0; v < vertices; ++v) {
        float p[3];
        for (std::uint32_t c = 0; c < 3; ++c) {
            p[c] = 0.0f;
            for (std::uint32_t target = 0; target < 3; ++target) {
                // Targets are stored as three floats a vertex: the y of vertex 2 is value 3 * 2 +
                // 1 = 7 of each target.
                p[c] += GeometryTest::kMorphWeights[target] * GeometryTest::morphTargetValue(segment, target, 3 * v + c);
            }
        }
        float weights[4];
        std::uint8_t indices[4];
        GeometryTest::skinInfluence(segment, v, weights, indices);
        // Points are row vectors, so elements 12 to 14 hold the translation. It is scaled by each
        // influence's weight, and weights summing to 1 add up to one whole translation.
        for (int influence = 0; influence < 4; ++influence) {
            const float* m = bones[indices[influence]];
            for (int c = 0; c < 3; ++c) {
                positions[3 * v + c] += weights[influence] * (p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c]);
            }
        }
        // Normals follow another rule than positions: the first influence's matrix alone turns
        // them, without weight, translation or normalising. Blending all four here would no longer
        // match what the network is expected to write.
        const float* first = bones[indices[0]];
        const float n[3] = {GeometryTest::normalValue(segment, 3 * v), GeometryTest::normalValue(segment, 3 * v + 1),
                            GeometryTest::normalValue(segment, 3 * v + 2)};
        for (int c = 0; c < 3; ++c) {
            normals[3 * v + c] = n[0] * first[c] + n[1] * first[4 + c] + n[2] * first[8 + c];
        }
    }
}

class DeformedMeshClusters : public GeometryTest::GeometryDeviceTest {
protected:
    void SetUp() override {
        GeometryTest::GeometryDeviceTest::SetUp();
        m_fixture = GeometryTest::buildGeometryClusterFixture(m_source);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on an
        // incomplete source.
        ASSERT_TRUE(m_fixture.m_complete);
    }

    // Writes m_source, reads the bytes back and runs the fix-ups, which include the checks after
    // load. The expectations do not stop the test, so a failed step still returns the cluster and
    // the caller's own assertions have to catch it.
    std::unique_ptr<PCluster> load(ByteOrder order) {
        std::vector<std::string> problems;
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(m_source, order, &problems);
        // The message is evaluated only on failure, so front() is reached only when there is a
        // problem to show.
        EXPECT_TRUE(problems.empty()) << problems.front();
        auto loaded = std::make_unique<PCluster>();
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        EXPECT_EQ(PSerialization::readCluster(stream, *loaded), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(loaded->runFixups(), ZE_RESULT_NO_ERROR) << (m_sink.lines().empty() ? "" : m_sink.lines().back());
        return loaded;
    }

    PCluster m_source;
    GeometryTest::GeometryClusterFixture m_fixture;
};

TEST_F(DeformedMeshClusters, LoadedSegmentsFillThroughTheirNetworkAsThePlainArithmetic) {
    for (ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
        SCOPED_TRACE(order == ByteOrder::kLittle ? "little" : "big");
        std::unique_ptr<PCluster> loaded = load(order);
        const std::vector<PModifierNetworkDynamicMesh*> meshes = objectsOf<PModifierNetworkDynamicMesh>(*loaded);
        ASSERT_EQ(meshes.size(), 1u);
        PModifierNetworkDynamicMesh& dynamic = *meshes[0];
        ASSERT_NE(dynamic.m_mesh, nullptr);
        ASSERT_EQ(dynamic.m_segments.count(), GeometryTest::kDeformedSegments);
        // The raw inputs point into the loaded cluster, not into the source's arrays.
        ASSERT_EQ(dynamic.m_modifierNetworkInputRenderStreams.count(), 12u);
        // Source and loaded cluster are both alive here, so two different addresses cannot come
        // from reused memory.
        EXPECT_NE(dynamic.m_modifierNetworkInputs[0], m_fixture.m_dynamicMesh->m_modifierNetworkInputs[0]);
        // Twelve entries are two groups of six, so entry 9 is the fourth input of the second group
        // (6 + 3): its normals.
        const PRenderStream& stream = dynamic.m_modifierNetworkInputRenderStreams[9];
        ASSERT_NE(stream.m_dataBlock, nullptr);
        ASSERT_NE(stream.m_vertexStream, nullptr);
        // Identity matters, not equal contents: the pointer must lead to the loaded block's own
        // fourth stream, and the data type below must be the program's global object.
        EXPECT_EQ(stream.m_vertexStream, &stream.m_dataBlock->m_streams[3]);
        EXPECT_EQ(stream.m_vertexStream->m_renderDataType, &PGeometry::g_renderDataTypeSkinnableNormal);

        const std::vector<PModifierNetworkDynamicMeshInstance*> instances =
            objectsOf<PModifierNetworkDynamicMeshInstance>(*loaded);
        ASSERT_EQ(instances.size(), 2u);
        PModifierNetworkDynamicMeshInstance* weighted = instances[0];
        PModifierNetworkDynamicMeshInstance* plain = instances[1];
        ASSERT_EQ(weighted->m_modifierNetworkInstances.count(), GeometryTest::kDeformedSegments);
        ASSERT_TRUE(weighted->m_modifierNetworkInstances[0]->hasUserData());
        ASSERT_FALSE(plain->m_modifierNetworkInstances[0]->hasUserData());

        // A copy without user data is the source; a weighted copy clones the
        // weights its two segments share once.
        EXPECT_EQ(dynamic.createInstance(loaded.get(), plain), plain);
        auto* copy = static_cast<PModifierNetworkDynamicMeshInstance*>(dynamic.createInstance(loaded.get(), weighted));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, weighted);
        PModifierUserData* shared = weighted->m_modifierNetworkInstances[0]->getUserData(0);
        // Both segments must still hold one weights object after the load; otherwise the check for
        // a single shared clone below would prove nothing.
        EXPECT_EQ(weighted->m_modifierNetworkInstances[1]->getUserData(0), shared);
        PModifierUserData* clone = copy->m_modifierNetworkInstances[0]->getUserData(0);
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone, shared);
        EXPECT_EQ(copy->m_modifierNetworkInstances[1]->getUserData(0), clone);
        EXPECT_NE(copy->m_modifierNetworkInstances[0], weighted->m_modifierNetworkInstances[0]);

        const Hierarchy hierarchy;
        for (std::uint32_t s = 0; s < GeometryTest::kDeformedSegments; ++s) {
            SCOPED_TRACE(s);
            const PGeometry::PMeshSegment& meshSegment = dynamic.m_mesh->m_meshSegments[s];
            const PModifierRenderContext draw{&meshSegment, hierarchy.joints(), 2, dynamic.m_mesh};
            // Sizing and writing take the same record and segment index. With differing arguments
            // the contents might not fit the block.
            ContextBlock block(copy->getUserDataSize(&draw, s));
            copy->writeUserData(&draw, s, block.get());
            // The second 64-bit word is the pending word. Setting it to 1 marks a fill as
            // outstanding, so that the 0 expected after the wait is a visible change.
            static_cast<std::uint64_t*>(block.get())[1] = 1;

            PGeometry::PDataBlock storage[2];
            PGeometry::PDataBlockD3D11* blocks[2] = {};
            // The order of the requested types decides the order of the blocks: storage[0] takes
            // world positions and storage[1] world normals, as the comparison below assumes.
            PGeometry::PRenderDataType* inputs[] = {&PGeometry::g_renderDataTypeWorldVertex,
                                                    &PGeometry::g_renderDataTypeWorldNormal};
            ASSERT_EQ(dynamic.createSegmentDataBlocks(inputs, 2, s, storage, blocks), 2u);
            ri().beginDynamicGeometry(0);
            void* fill = nullptr;
            std::uint32_t instanceCount = 5;
            ASSERT_EQ(dynamic.prepareSegment(&ri(), &fill, &instanceCount, s, block.get(), blocks, 2, nullptr),
                      ZE_RESULT_NO_ERROR);
            // The handle to wait on is the context block itself, so the block has to live until
            // waitForFill returns.
            ASSERT_EQ(fill, block.get());
            dynamic.waitForFill(fill);
            EXPECT_EQ(static_cast<std::uint64_t*>(block.get())[1], 0u) << "the pending word is cleared";
            EXPECT_EQ(block.context()->m_elementCount, 0u);

            std::vector<float> positions, normals;
            reference(s, meshSegment, hierarchy, positions, normals);
            const auto* written = static_cast<const float*>(storage[0].m_cpuData);
            const auto* turned = static_cast<const float*>(storage[1].m_cpuData);
            ASSERT_NE(written, nullptr);
            ASSERT_NE(turned, nullptr);
            // Both reference arrays hold three floats a vertex, so one index serves both. The
            // tolerance leaves room for sums rounded in another order.
            for (std::uint32_t f = 0; f < positions.size(); ++f) {
                EXPECT_NEAR(written[f], positions[f], 1e-5f) << f;
                EXPECT_NEAR(turned[f], normals[f], 1e-5f) << f;
            }
        }
    }
}

}  // namespace

namespace {

// Damage made in the source before it is written: each refuses the load with
// 6 and a line naming the mesh and the rule.
TEST_F(DeformedMeshClusters, DamagedDeformedMeshesFailTheLoad) {
    struct Case {
        const char* m_name;
        void (*m_damage)(GeometryTest::GeometryClusterFixture&);
        const char* m_rule;
    };
    // The second case starts a group of six inputs at 7, which would end at 13 in an array of 12.
    // The third sets the third influence index of vertex 0 to 7, while the palette has only bones
    // 0 and 1.
    const Case cases[] = {
        {"a segment longer than its raw inputs",
         [](GeometryTest::GeometryClusterFixture& f) { f.m_dynamicMesh->m_segments[1].m_elementCount = 4000; },
         "past its storage"},
        {"inputs past the array",
         [](GeometryTest::GeometryClusterFixture& f) { f.m_dynamicMesh->m_segmentInputs[1].m_segmentInputGroupStart = 7; },
         "reads inputs"},
        {"a skin index past the palette",
         [](GeometryTest::GeometryClusterFixture& f) { f.m_dynamicMesh->m_modifierNetworkInputs[5][2] = 7; },
         "bone 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // A new source for each case keeps one case's damage out of the next.
        PCluster source;
        GeometryTest::GeometryClusterFixture fixture = GeometryTest::buildGeometryClusterFixture(source);
        ASSERT_TRUE(fixture.m_complete);
        c.m_damage(fixture);
        const std::vector<std::uint8_t> bytes = ZizuzTools::writeObjectGraph(source, ByteOrder::kLittle);
        ZizuzTest::RecordingSink sink;
        PCluster loaded;
        PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        // The damaged values still make a well-formed file, so the read has to succeed; the
        // refusal is left to the check that runs with the fix-ups.
        ASSERT_EQ(PSerialization::readCluster(stream, loaded), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(loaded.runFixups(), ZE_RESULT_CORRUPT_DATA_SOURCE);
        bool named = false;
        for (const std::string& line : sink.lines()) {
            // Class name and rule must stand in the same line, so two unrelated messages cannot
            // satisfy the test together.
            named |= line.find("PModifierNetworkDynamicMesh") != std::string::npos &&
                     line.find(c.m_rule) != std::string::npos;
        }
        EXPECT_TRUE(named) << (sink.lines().empty() ? "no line" : sink.lines().back());
    }
}

// A pointer fix-up whose flags had been changed into a plain offset once
// gave a network's modifier, a value named in the file, the cluster's own
// bytes, which the network check then read: the reader refuses it.
TEST_F(DeformedMeshClusters, AModifierMadeOfStoredBytesFailsTheLoad) {
    std::ifstream file(std::string(KORVANE_FUZZ_FINDINGS_DIR) + "/cluster-network-modifier-named-value.bin",
                       std::ios::binary);
    // The iterators do not convert to bytes, so the braces still choose the range constructor. A
    // file that cannot be opened gives an empty vector, which the next assertion catches.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(bytes.empty());
    ZizuzTest::RecordingSink sink;
    auto loaded = std::make_unique<PCluster>();
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    PResult result = PSerialization::readCluster(stream, *loaded);
    // The later steps need a cluster that was read. The refusal may come from the read or from the
    // fix-ups, with the same result code either way.
    if (result == ZE_RESULT_NO_ERROR) {
        loaded->resolveAssetReferences();
        result = loaded->runFixups();
    }
    EXPECT_EQ(result, ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_TRUE(sink.contains(1, "where a named 'PModifier' belongs"))
        << (sink.lines().empty() ? "no line" : sink.lines().back());
}

}  // namespace
