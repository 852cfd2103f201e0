// Mesh instances: binding a mesh, the pose and its global matrices, the
// script methods, the two pass tests and game material ids; and dynamic
// mesh instances' per-draw data.
#include "engine/rendering/mesh_instance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

Math::Matrix4 translation(float x, float y, float z) {
    return Math::Matrix4::translation(Math::Vector3(x, y, z));
}

// Compares the 16 elements one by one, so a failure names the column and row that differ. The
// tolerance absorbs rounding from the chained products.
void expectNear(const Math::Matrix4& actual, const Math::Matrix4& expected, const char* what) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-5f)
                << what << " (" << column << ", " << row << ")";
        }
    }
}

class MeshInstances : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // the utility rendering in place.
        ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
        // Three matrices: a root, a child of it and a second root.
        ASSERT_EQ(m_mesh.m_meshSegments.resize(2), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_mesh.m_defaultPose.resize(3), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_mesh.m_matrixParents.resize(3), ZE_RESULT_NO_ERROR);
        // Every offset is relative to the parent. Matrix 1 therefore ends at (1, 2, 0), while
        // matrix 2, a root, stays at (0, 0, 3).
        m_mesh.m_defaultPose[0] = PMatrix4(translation(1, 0, 0));
        m_mesh.m_defaultPose[1] = PMatrix4(translation(0, 2, 0));
        m_mesh.m_defaultPose[2] = PMatrix4(translation(0, 0, 3));
        m_mesh.m_matrixParents[0] = -1;
        m_mesh.m_matrixParents[1] = 0;
        m_mesh.m_matrixParents[2] = -1;
    }
    void TearDown() override {
        // The cluster's contents go before the utility rendering is terminated. The cluster is a
        // member and outlives TearDown, so leaving this to its destructor would reverse that
        // order.
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }

    PCluster m_cluster;
    PGeometry::PMesh m_mesh;
};

TEST_F(MeshInstances, BindingAMeshSizesTheArraysAndFillsThePreviousMatrices) {
    PWorldMatrix world;
    world.setMatrix(translation(10, 0, 0));
    PMeshInstance instance(&m_mesh);
    EXPECT_EQ(instance.m_mesh, &m_mesh);
    EXPECT_EQ(instance.m_materialSet, &m_mesh.m_defaultMaterials);
    EXPECT_EQ(instance.m_segmentContext.count(), 2u);
    // A new segment context starts at -1, which is no valid index, rather than at 0, which would
    // look like a cached first pass.
    EXPECT_EQ(instance.m_segmentContext[1].m_cachedPassIndex, -1);
    EXPECT_EQ(instance.m_currentPose.count(), 3u);
    EXPECT_EQ(instance.m_poseMatrixValues.count(), 3u);
    EXPECT_EQ(instance.m_poseMatrixValues[2], 0.0f);
    // One entry more than the pose: entry 0 holds the instance's placement and matrix i is entry i
    // + 1.
    ASSERT_EQ(instance.m_prevGlobalMatrixStack.count(), 4u);
    // The constructor has already filled this array. No world matrix is set yet, so the child
    // stands at (1, 0, 0) plus (0, 2, 0).
    expectNear(instance.m_prevGlobalMatrixStack[2].toMatrix4(), translation(1, 2, 0), "child of the first root");

    instance.m_localToWorldMatrix = &world;
    Math::Matrix4 palette[4];
    instance.computeGlobalMatrices(palette);
    expectNear(palette[0], translation(10, 0, 0), "world");
    // World, root and child add up to 10 + 1 along x and 2 along y. The second root below takes
    // the world's 10 but nothing from the first root.
    expectNear(palette[2], translation(11, 2, 0), "child");
    expectNear(palette[3], translation(10, 0, 3), "second root");
    // The world matrix stays linked and the flag alone takes it out of the palette, so entry 0
    // becomes the identity.
    instance.m_flags = PMeshInstance::kFlagIgnoreWorldMatrix;
    instance.computeGlobalMatrices(palette);
    expectNear(palette[0], Math::Matrix4::identity(), "drawn without its world matrix");
}

TEST_F(MeshInstances, AMeshWithoutPoseGivesEmptyPoseArrays) {
    PGeometry::PMesh flat;
    ASSERT_EQ(flat.m_meshSegments.resize(1), ZE_RESULT_NO_ERROR);
    PMeshInstance instance(&flat);
    EXPECT_EQ(instance.m_currentPose.count(), 0u);
    // Without a pose the array is empty; it does not keep a lone entry for the placement. The
    // segment contexts follow the mesh's segments and do not depend on the pose.
    EXPECT_EQ(instance.m_prevGlobalMatrixStack.count(), 0u);
    EXPECT_EQ(instance.m_segmentContext.count(), 1u);
    expectNear(instance.getPoseTransform(0).toMatrix4(), Math::Matrix4::identity(), "no pose reads as identity");
}

TEST_F(MeshInstances, PoseTransformsStayInsideThePose) {
    PMeshInstance instance(&m_mesh);
    // Index 3 equals the count and is the first one outside. The write is dropped without touching
    // a neighbour, and a read there gives the identity.
    instance.setPoseTransform(3, PMatrix4(translation(9, 9, 9)));
    for (std::uint32_t i = 0; i < 3; ++i) {
        expectNear(instance.getPoseTransform(i).toMatrix4(), m_mesh.m_defaultPose[i].toMatrix4(), "unchanged");
    }
    expectNear(instance.getPoseTransform(3).toMatrix4(), Math::Matrix4::identity(), "beyond the count");
    instance.setPoseTransform(2, PMatrix4(translation(9, 9, 9)));
    expectNear(instance.getPoseTransform(2).toMatrix4(), translation(9, 9, 9), "in range");
}

TEST_F(MeshInstances, AParentNotBeforeItsChildCountsAsTheRoot) {
    // Matrix 0 now names a later matrix and matrix 2 names itself. In a walk by ascending index
    // neither parent would have its global matrix ready, so both count as roots.
    m_mesh.m_matrixParents[0] = 2;
    m_mesh.m_matrixParents[2] = 2;
    // The sink is in place before the instance is built, because binding the mesh already walks
    // the parents to fill the previous matrices.
    ZizuzTest::RecordingSink sink;
    PMeshInstance instance(&m_mesh);
    Math::Matrix4 palette[4];
    instance.computeGlobalMatrices(palette);
    expectNear(palette[1], translation(1, 0, 0), "forward parent");
    expectNear(palette[3], translation(0, 0, 3), "its own parent");
    // Matrix 1 names matrix 0, which comes before it, so it still adds its (0, 2, 0) to the root's
    // (1, 0, 0).
    expectNear(palette[2], translation(1, 2, 0), "a good parent still counts");
}

// One pose matrix's world matrix is the palette's entry for it, whatever the
// placement flag or a damaged parent; past the pose it is the identity.
TEST_F(MeshInstances, SkeletonMatrixWorldMatchesThePalette) {
    PWorldMatrix world;
    // With turns in both the world and the pose matrix the products no longer commute, so a wrong
    // order of multiplication would show. Pure translations would hide it.
    world.setMatrix(Math::Matrix4::rotationZ(0.5f) * translation(10, 0, 0));
    PMeshInstance instance(&m_mesh);
    instance.m_localToWorldMatrix = &world;
    instance.setPoseTransform(1, PMatrix4(Math::Matrix4::rotationX(0.25f) * translation(0, 2, 0)));
    ZizuzTest::RecordingSink sink;
    const struct {
        const char* what;
        std::uint32_t flags;
        std::int32_t firstParent;
    } cases[] = {
        {"placed by its world matrix", 0, -1},
        {"drawn without its world matrix", PMeshInstance::kFlagIgnoreWorldMatrix, -1},
        {"a root naming a later parent", 0, 2},
    };
    for (const auto& c : cases) {
        instance.m_flags = c.flags;
        // The parent is changed on the mesh after the instance was bound. Both ways of computing
        // the matrix must treat the later parent as the root, or they would disagree in the third
        // row.
        m_mesh.m_matrixParents[0] = c.firstParent;
        Math::Matrix4 palette[4];
        instance.computeGlobalMatrices(palette);
        for (std::uint32_t index = 0; index < 3; ++index) {
            // The palette is offset by one because its entry 0 is the placement, so pose matrix 0
            // is compared with entry 1.
            expectNear(instance.getSkeletonMatrixWorld(index), palette[index + 1], c.what);
        }
        expectNear(instance.getSkeletonMatrixWorld(3), Math::Matrix4::identity(), "past the pose");
    }
}

TEST_F(MeshInstances, AttachPointsWriteTheirPoseMatrixIntoTheirWorldMatrix) {
    PWorldMatrix world;
    world.setMatrix(translation(10, 0, 0));
    PMeshInstance instance(&m_mesh);
    instance.m_localToWorldMatrix = &world;
    PWorldMatrix destination;
    PMeshInstanceAttachPoint point(&destination, &instance);
    // Matrix 1 is the child, so the result has to include its root and the world: 10 + 1 along x
    // and 2 along y.
    point.m_sourceMatrixIndex = 1;
    EXPECT_EQ(point.update(), ZE_RESULT_NO_ERROR);
    expectNear(destination.getMatrix().toMatrix4(), translation(11, 2, 0), "child of the first root");
    instance.setPoseTransform(0, PMatrix4(translation(4, 0, 0)));
    point.update();
    // The destination changes when update is called, not when the pose is set. The root's new 4
    // replaces its 1, giving 10 + 4 = 14.
    expectNear(destination.getMatrix().toMatrix4(), translation(14, 2, 0), "the pose drives it");
    // An index past the pose still writes: the identity replaces the last position, so the
    // destination does not keep a stale one. A missing source, tested further down, leaves it
    // alone instead.
    point.m_sourceMatrixIndex = 3;
    point.update();
    expectNear(destination.getMatrix().toMatrix4(), Math::Matrix4::identity(), "an index past the pose");

    // Without a source or a destination nothing is written.
    destination.setMatrix(translation(7, 7, 7));
    PMeshInstanceAttachPoint unsourced(&destination, nullptr);
    PMeshInstanceAttachPoint undestined(nullptr, &instance);
    EXPECT_EQ(unsourced.update(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(undestined.update(), ZE_RESULT_NO_ERROR);
    expectNear(destination.getMatrix().toMatrix4(), translation(7, 7, 7), "left alone");
}

TEST_F(MeshInstances, VisibilityFromAnimationLinksOrCutsTheBounds) {
    PMeshInstance instance(&m_mesh);
    // The first component decides. Zero hides and 0.5 shows, so a value need not reach 1 to count
    // as visible.
    const Math::Vector4 hide(0.0f, 0, 0, 0), show(0.5f, 0, 0, 0);
    instance.setVisibilityFromAnimation(&hide);
    EXPECT_EQ(instance.m_bounds, nullptr) << "without bounds nothing happens";
    PMeshInstanceBounds bounds;
    // Links both directions, instance to bounds and bounds to instance. Hiding clears the second
    // link, and showing can restore it without another attachTo because the instance still knows
    // its bounds.
    bounds.attachTo(instance);
    EXPECT_EQ(instance.m_bounds, &bounds);
    EXPECT_EQ(bounds.m_meshInstance, &instance);
    instance.setVisibilityFromAnimation(&hide);
    EXPECT_EQ(bounds.m_meshInstance, nullptr);
    // A null value means no change, so bounds that were cut stay cut.
    instance.setVisibilityFromAnimation(nullptr);
    EXPECT_EQ(bounds.m_meshInstance, nullptr);
    instance.setVisibilityFromAnimation(&show);
    EXPECT_EQ(bounds.m_meshInstance, &instance);
}

TEST_F(MeshInstances, ThePartitionAndAttributeTests) {
    PMeshInstance instance(&m_mesh);
    const struct {
        std::uint32_t exFlags;
        std::uint32_t passAttributes;
        std::uint32_t word;
        bool partition;
        bool attributes;
    } rows[] = {
        {1, 0x80, 0x80, true, true}, {1, 0x80, 0, false, true},  {1, 0, 0x80, true, false},
        {0, 0x80, 0x80, false, true}, {0, 0, 0, true, true},     {0, 0x3, 0x1, true, true},
        {0, 0x1, 0x3, true, false},
    };
    for (const auto& row : rows) {
        instance.m_exFlags = row.exFlags;
        instance.m_renderPassAttr = row.passAttributes;
        EXPECT_EQ(instance.passesPartition(row.word), row.partition) << row.exFlags << " " << row.word;
        EXPECT_EQ(instance.passesAttributes(row.word), row.attributes) << row.passAttributes << " " << row.word;
    }
}

TEST_F(MeshInstances, GameMaterialIdsAreReadFromTheDefaultMaterials) {
    PEffect effect;
    PEffectVariant withId(&effect);
    ASSERT_EQ(withId.m_untweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
    PShaderParameterDefinition& definition = withId.m_untweakableShaderParameterDefinitions[0];
    // The parameter is found by this name, and its value is read as a 4-byte float at offset 36.
    // It ends at byte 40, inside the 48-byte buffer.
    PString::assign(definition.m_string.m_buffer, "GameMaterialID");
    definition.m_dataType = 0;
    definition.m_bufferLoc.m_offset = 36;
    definition.m_bufferLoc.m_size = 4;
    withId.m_tweakableParameterBufferSize = 48;
    // This variant has a buffer of the same size but no parameter definition, so its id falls back
    // to 0.
    PEffectVariant withoutId(&effect);
    withoutId.m_tweakableParameterBufferSize = 48;
    PMaterial* first = withId.createMaterial(&m_cluster);
    PMaterial* second = withoutId.createMaterial(&m_cluster);
    PMaterial* third = withId.createMaterial(&m_cluster);
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    const float ids[] = {7.9f, 0.0f, 12.0f};
    // The value is copied as bytes because the parameter buffer is raw storage; the offset matches
    // the definition above.
    std::memcpy(first->m_parameterBuffer->bytes() + 36, &ids[0], 4);
    std::memcpy(third->m_parameterBuffer->bytes() + 36, &ids[2], 4);
    PMaterial* materials[] = {first, second, third};
    // The set must be empty before its fields are overwritten by hand, or storage it held would be
    // lost.
    ASSERT_EQ(m_mesh.m_defaultMaterials.m_materials.m_count, 0u);
    auto& set = m_mesh.m_defaultMaterials.m_materials;
    set.m_u.m_els = materials;
    // The count shares its word with the ownership flag. Marked as not owned, the set will not try
    // to free the array, which lives on this test's stack.
    set.m_count = 3 | PSharray<PMaterial*>::kNotOwned;

    PMeshInstance instance(&m_mesh);
    ASSERT_EQ(instance.m_gameMaterialIDs.count(), 3u);
    EXPECT_EQ(instance.m_gameMaterialIDs[0], 7u) << "7.9 truncates to 7";
    EXPECT_EQ(instance.m_gameMaterialIDs[1], 0u) << "no GameMaterialID parameter";
    EXPECT_EQ(instance.m_gameMaterialIDs[2], 12u);

    std::uint32_t id = 99;
    definition.m_dataType = 1;
    EXPECT_FALSE(readGameMaterialID(first, &id)) << "a data type other than a float";
    definition.m_dataType = 0;
    // The value needs bytes 36 to 39. With a size of 38 it starts inside the buffer and ends
    // outside, so checking the offset alone would not catch it.
    first->m_parameterBuffer->m_parameterBufferSize = 38;
    EXPECT_FALSE(readGameMaterialID(first, &id)) << "a value beyond the buffer";
    // The set lets go of the stack array first, and then the materials are released while the
    // variants that made them still exist. Both are locals and would be gone by the time TearDown
    // empties the cluster.
    set.m_count = 0;
    m_cluster.releaseContents();
}

TEST_F(MeshInstances, OutOfMemoryInSetMeshKeepsTheBoundMesh) {
    PGeometry::PMesh other;
    ASSERT_EQ(other.m_meshSegments.resize(5), ZE_RESULT_NO_ERROR);
    PMeshInstance instance(&m_mesh);
    {
        // The instance is already bound, so the failure falls within setMesh. Five segments need
        // more room than the two contexts it holds.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(instance.setMesh(&other), ZE_RESULT_OUT_OF_MEMORY);
    }
    // The mesh and its material set still belong together after the failure, so the instance
    // remains usable and the same call succeeds once memory is back.
    EXPECT_EQ(instance.m_mesh, &m_mesh);
    EXPECT_EQ(instance.m_materialSet, &m_mesh.m_defaultMaterials);
    EXPECT_EQ(instance.m_segmentContext.count(), 2u) << "the failed array keeps its contents";
    EXPECT_EQ(instance.setMesh(&other), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance.m_segmentContext.count(), 5u);
    // The new mesh has no pose, so the three matrices of the old one must not linger.
    EXPECT_EQ(instance.m_currentPose.count(), 0u);
    EXPECT_EQ(instance.setMesh(nullptr), ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST_F(MeshInstances, ReflectionBuildsBlankInstancesOverTheDefaultMesh) {
    auto* blank = static_cast<PMeshInstance*>(
        PClassDescriptor::getDefaultInstance(PMeshInstance::getStaticClassDescriptor()));
    ASSERT_NE(blank, nullptr);
    // The default instance is bound to the default mesh and not to null, so code that follows its
    // mesh pointer finds an object.
    EXPECT_EQ(blank->m_mesh, PClassDescriptor::getDefaultInstance(PGeometry::PMesh::getStaticClassDescriptor()));
    EXPECT_TRUE(PMeshInstance::getStaticClassDescriptor()->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    // Creating by descriptor alone offers no way to pass a mesh, so the cluster returns null and
    // not an unbound instance.
    EXPECT_EQ(m_cluster.create(1, PMeshInstance::getStaticClassDescriptor(), 0), nullptr)
        << "made only through a constructor that names a mesh";
}

// A network mesh whose segment 0 needs per-draw data of the instance's
// network instance.
class DynamicMeshInstances : public MeshInstances {};

TEST_F(DynamicMeshInstances, TheBaseNeedsNoPerDrawData) {
    PDynamicGeometry::PModifierNetworkDynamicMesh mesh;
    PDynamicMeshInstance instance(PDynamicMeshInstance::getStaticClassDescriptor(), &mesh);
    EXPECT_EQ(instance.m_classDescriptor, PDynamicMeshInstance::getStaticClassDescriptor());
    EXPECT_EQ(instance.m_pendingUseCount, 0);
    PRenderContext context;
    EXPECT_EQ(instance.getDrawDataSize(&context), 0u);
    // Since the reported size is 0, a caller may pass a buffer with no room at all. The non-zero
    // first byte would reveal a write.
    unsigned char untouched[4] = {1, 2, 3, 4};
    instance.writeDrawData(untouched, &context);
    EXPECT_EQ(untouched[0], 1u);
}

TEST_F(DynamicMeshInstances, TheNetworkInstanceAsksItsMeshForTheContextsSegment) {
    PDynamicGeometry::PModifierNetworkDynamicMesh mesh;
    // The mesh picks the instance class itself. The cast relies on that choice, and the descriptor
    // check below confirms it.
    auto* made = static_cast<PModifierNetworkDynamicMeshInstance*>(mesh.createInstance(&m_cluster, nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_classDescriptor, PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor());
    EXPECT_EQ(made->m_dynamicMesh, &mesh);
    EXPECT_EQ(made->m_modifierNetworkInstances.count(), 0u);
    PRenderContext context;
    context.m_segmentIndex = 3;
    // A mesh without segment inputs needs nothing for any segment, also
    // when the instance has no network instance for it.
    EXPECT_EQ(made->getDrawDataSize(&context), 0u);
    // The lookup returns null for an index beyond the array, here 3 with an empty array. The size
    // query must cope with that, and below also with an entry that exists but is null.
    EXPECT_EQ(made->getNetworkInstance(3), nullptr);
    ASSERT_EQ(made->m_modifierNetworkInstances.resize(1), ZE_RESULT_NO_ERROR);
    made->m_modifierNetworkInstances[0] = nullptr;
    context.m_segmentIndex = 0;
    EXPECT_EQ(made->getDrawDataSize(&context), 0u);
}

TEST_F(DynamicMeshInstances, AnInstanceWithAnEmptyArrayIsDestroyedWithItsCluster) {
    PDynamicGeometry::PModifierNetworkDynamicMesh mesh;
    PClassDescriptor* descriptor = PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor();
    PInstanceList* list = m_cluster.allocateInstances(1, descriptor, 0);
    ASSERT_NE(list, nullptr);
    // allocateInstances supplies the storage, and the constructor is run in place because it needs
    // a mesh. objectStart turns the list's instance pointer into the address of the object itself.
    auto* instance = ::new (descriptor->objectStart(list->m_firstInstance)) PModifierNetworkDynamicMeshInstance(&mesh);
    EXPECT_EQ(instance->m_modifierNetworkInstances.count(), 0u);
    // Deletion takes the list's instance pointer, not the address the constructor returned. It has
    // to cope with a network instance array that was never filled.
    EXPECT_EQ(m_cluster.deleteObject(list->m_firstInstance), ZE_RESULT_NO_ERROR);
    EXPECT_NE(PClassDescriptor::getDefaultInstance(descriptor), nullptr) << "built over the default network mesh";
}

}  // namespace
