/*
 * Builds small object graphs by hand in one cluster, clones them into another and checks, for the
 * things a mesh instance points at, whether the clone shares them, gets a copy or goes without.
 * Most tests fill a clone entry through cloneMeshInstance and compare its pointers with the
 * source's, so pointer equality stands for sharing and inequality for copying. The attach point
 * and level of detail tests also run cloneNodeHierarchy followed by cloneAttachedObjects on one
 * record, where references between cloned objects are settled. The fixture supplies a node with a
 * known world matrix and two effect variants, one lightmapped and one plain.
 */
#include "engine/particles/cloning/mesh_instance_cloning.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_dynamic_mesh.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/particles/cloning/clone_context.h"
#include "engine/particles/cloning/clone_objects.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/particles/cloning/material_cloning.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/scene/level_of_detail.h"
#include "engine/serialization/asset_reference.h"
#include "tests/engine/particles/cloning/cloning_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCluster;
using Zizuz::PWorldMatrix;
using Zizuz::ZE_RESULT_NO_ERROR;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PCloning::PHierarchyCloneData;
using Zizuz::PCloning::PMeshInstanceCloneEntry;
using Zizuz::PGeometry::PMaterialSet;
using Zizuz::PGeometry::PMesh;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PScene::PNode;

// Describes one four-byte parameter of a variant. Offsets must leave room for the neighbour:
// "Tint" at 40 covers bytes 40 to 43, so "LightmapSampler" can begin at 44.
void define(Zizuz::PRendering::PShaderParameterDefinition& definition, const char* name, std::uint16_t offset) {
    Zizuz::PString::assign(definition.m_string.m_buffer, name);
    definition.m_bufferLoc.m_offset = offset;
    definition.m_bufferLoc.m_size = 4;
    definition.m_parameterType = 64;
}

// Googletest constructs a new fixture for every test, so objects and variants set up in one test
// do not reach the next.
class MeshInstanceCloning : public ::testing::Test {
protected:
    // Engine start-up comes first because the node and the definitions below are built with engine
    // types. ASSERT_EQ leaves SetUp at the first failed resize, before the new element would be
    // indexed.
    void SetUp() override {
        ensureCloningTestsStarted();
        m_node = makeNode(m_source, "mesh", Vector3(0, 1, 0));
        // Brings the node's translation into its world matrix. Tests that look for a Y of 1 on a
        // cloned matrix depend on this.
        m_node->updateWorldMatrix();
        // A lightmapped variant and a plain one, each with one value at 40.
        ASSERT_EQ(m_lightmapped.m_tweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
        // This untweakable definition is the one difference between the two variants, so a
        // material of m_lightmapped being copied while one of m_plain is shared has to come from
        // it.
        ASSERT_EQ(m_lightmapped.m_untweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
        define(m_lightmapped.m_tweakableShaderParameterDefinitions[0], "Tint", 40);
        define(m_lightmapped.m_untweakableShaderParameterDefinitions[0], "LightmapSampler", 44);
        ASSERT_EQ(m_plain.m_tweakableShaderParameterDefinitions.resize(1), ZE_RESULT_NO_ERROR);
        define(m_plain.m_tweakableShaderParameterDefinitions[0], "Tint", 40);
        // The buffer must reach past the last byte read by tintOf: 40 + 4 = 44, which fits in 64.
        m_lightmapped.m_tweakableParameterBufferSize = 64;
        m_plain.m_tweakableParameterBufferSize = 64;
    }

    // Makes an instance in m_source that borrows m_node's world matrix instead of having its own,
    // so instances made here in one test sit on the same matrix. Without a mesh argument setMesh
    // is not called, and the test supplies whatever parts it needs.
    PMeshInstance* meshInstance(PMesh* mesh = nullptr) {
        auto* instance = createObjects<PMeshInstance>(m_source);
        if (mesh != nullptr) {
            EXPECT_EQ(instance->setMesh(mesh), ZE_RESULT_NO_ERROR);
        }
        instance->m_localToWorldMatrix = m_node->m_worldMatrix;
        return instance;
    }
    // The variant must have its "Tint" definition before this runs, since the value is set by
    // name. The material is created in m_source.
    PMaterial* material(Zizuz::PRendering::PEffectVariant& variant, float tint) {
        PMaterial* made = variant.createMaterial(&m_source);
        EXPECT_NE(made, nullptr);
        made->setParameterFloat("Tint", tint);
        return made;
    }
    // Reads the raw parameter bytes at the offset SetUp gave "Tint", so the check does not go
    // through the name lookup that wrote the value. The 40 here and in SetUp must change together;
    // memcpy avoids assuming that the bytes are aligned for a float.
    static float tintOf(PMaterial* material) {
        float value = 0.0f;
        std::memcpy(&value, material->m_parameterBuffer->bytes() + 40, sizeof(value));
        return value;
    }

    // The source graph is built in m_source and clones are made in m_target; the rigid body test
    // uses two local clusters of its own instead.
    PCluster m_source;
    PCluster m_target;
    PNode* m_node;
    Zizuz::PRendering::PEffectVariant m_lightmapped{nullptr};
    Zizuz::PRendering::PEffectVariant m_plain{nullptr};
};

// With the default predicate a set holding a lightmapped material is copied;
// the lightmapped material gets a copy of its own, the plain one is shared,
// and the copy's remap pair stays empty.
TEST_F(MeshInstanceCloning, ALightmappedMaterialIsCopiedAndAPlainOneShared) {
    PMaterial* baked = material(m_lightmapped, 0.25f);
    PMaterial* plain = material(m_plain, 0.75f);
    // Pass types are only pointed at here.
    auto* remapFrom = reinterpret_cast<Zizuz::PRendering::PSceneRenderPassType*>(&m_target);
    // The pair is made non-null so that the null pair expected on the set's copy proves it was
    // left out. The pointer is an address to compare and is not dereferenced in this test.
    baked->m_remapFrom = remapFrom;
    baked->m_remapTo = remapFrom;
    auto* set = createObjects<PMaterialSet>(m_source);
    ASSERT_EQ(Zizuz::PCloning::resizePointerSharray(&set->m_materials, 2), ZE_RESULT_NO_ERROR);
    set->m_materials[0] = baked;
    set->m_materials[1] = plain;
    PMeshInstance* source = meshInstance();
    source->m_materialSet = set;

    PMeshInstanceCloneEntry entry;
    // The entry receives the results: m_clone is the new instance, and its material set is what
    // the checks below walk through.
    ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, source, &m_target, &m_source, entry, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    PMaterialSet* cloneSet = entry.m_clone->m_materialSet;
    ASSERT_NE(cloneSet, nullptr);
    EXPECT_NE(cloneSet, set);
    ASSERT_EQ(cloneSet->m_materials.count(), 2u);
    PMaterial* copy = cloneSet->m_materials[0];
    ASSERT_NE(copy, baked);
    // The copy still uses the source's variant; what it has of its own is the parameter buffer. A
    // later change to the baked tint therefore leaves the copy at 0.25.
    EXPECT_EQ(copy->m_effectVariant, &m_lightmapped);
    EXPECT_EQ(tintOf(copy), 0.25f) << "the parameter values are copied";
    EXPECT_NE(copy->m_parameterBuffer, baked->m_parameterBuffer);
    EXPECT_EQ(copy->m_remapFrom, nullptr) << "a set's copies take no remap pair";
    EXPECT_EQ(copy->m_remapTo, nullptr);
    EXPECT_EQ(cloneSet->m_materials[1], plain);

    // A single material takes the pair, and fills a given clone.
    PMaterial* single = nullptr;
    Zizuz::PCloning::PCloneHistory history;
    // With a null pointer passed in, cloneMaterial makes the material and hands it back through
    // the reference. Given a history, it also records the pair, which is how findClone leads from
    // baked to single.
    ASSERT_EQ(Zizuz::PCloning::cloneMaterial(nullptr, baked, &m_target, single, &history), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(single->m_remapFrom, remapFrom);
    EXPECT_EQ(tintOf(single), 0.25f);
    EXPECT_EQ(history.findClone(baked), single);
    // Here the pointer is already set, so the call has to write into that material and leave the
    // pointer alone. The given material starts without a tint from this test and ends with the
    // 0.75 of plain.
    PMaterial* given = m_plain.createMaterial(&m_target);
    PMaterial* filled = given;
    ASSERT_EQ(Zizuz::PCloning::cloneMaterial(nullptr, plain, &m_target, filled, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(filled, given);
    EXPECT_EQ(tintOf(given), 0.75f);
}

// Both passes use the same plain material and differ just in whether the set has an asset
// reference. With one, the clone points at the very same set; without one, it gets a new set whose
// first slot still points at the shared material.
TEST_F(MeshInstanceCloning, ARegisteredSetWithoutLightmapsIsSharedAndAnUnregisteredOneCopied) {
    PMaterial* plain = material(m_plain, 0.5f);
    for (bool registered : {true, false}) {
        auto* set = createObjects<PMaterialSet>(m_source);
        ASSERT_EQ(Zizuz::PCloning::resizePointerSharray(&set->m_materials, 1), ZE_RESULT_NO_ERROR);
        set->m_materials[0] = plain;
        // Registration names the set itself as the referenced object, under its class descriptor.
        // In the second pass no reference is made and the pointer stays null.
        Zizuz::PAssetReference* reference =
            registered ? Zizuz::PAssetReference::createAssetReference("cloning#PlainSet", set,
                                                                      PMaterialSet::getStaticClassDescriptor(),
                                                                      &m_source)
                       : nullptr;
        EXPECT_EQ(reference != nullptr, registered);
        PMeshInstance* source = meshInstance();
        source->m_materialSet = set;
        PMeshInstanceCloneEntry entry;
        ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, source, &m_target, nullptr, entry, nullptr, nullptr),
                  ZE_RESULT_NO_ERROR);
        // Compares two booleans, so one line covers both passes: true means the set must be the
        // same object, false means it must be a different one.
        EXPECT_EQ(entry.m_clone->m_materialSet == set, registered) << registered;
        EXPECT_EQ(entry.m_clone->m_materialSet->m_materials[0], plain) << "the plain material is shared either way";
        if (reference != nullptr) {
            m_source.deleteObject(reference);
        }
    }
}

// Bounds have two possible origins: the source instance itself or, when a context is given,
// another instance of the same mesh. With neither, the clone still gets a bounds object, but its
// size is zero.
TEST_F(MeshInstanceCloning, BoundsComeFromTheSourceOrFromAnotherInstanceOfTheMesh) {
    PMesh mesh;
    PMeshInstance* bounded = meshInstance(&mesh);
    bounded->m_bounds = createObjects<PMeshInstanceBounds>(m_source);
    bounded->m_bounds->attachTo(*bounded);
    // The three axes have different values, so a size Y of 4 cannot be taken from another
    // component or from the minimum.
    const float min[3] = {-1, -2, -3};
    const float size[3] = {2, 4, 6};
    std::memcpy(bounded->m_bounds->m_min, min, sizeof(min));
    std::memcpy(bounded->m_bounds->m_size, size, sizeof(size));
    // Shares the mesh with bounded but has no bounds, so a size found on its clone must have come
    // from elsewhere.
    PMeshInstance* bare = meshInstance(&mesh);

    struct Case {
        PMeshInstance* source;
        bool withContext;
        float expectedSizeY;
    };
    Zizuz::PCloning::PClusterCloneContext context(&m_source);
    // Traced by row: bounded brings its own size Y of 4; bare with the context gets 4 by way of
    // bounded; bare without the context gets 0. A new entry for each row keeps results from
    // carrying over.
    for (const Case& c : {Case{bounded, false, 4.0f}, Case{bare, true, 4.0f}, Case{bare, false, 0.0f}}) {
        PMeshInstanceCloneEntry entry;
        ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(c.withContext ? &context : nullptr, c.source, &m_target, nullptr,
                                                     entry, nullptr, nullptr),
                  ZE_RESULT_NO_ERROR);
        PMeshInstanceBounds* bounds = entry.m_clone->m_bounds;
        ASSERT_NE(bounds, nullptr);
        EXPECT_EQ(entry.m_bounds, bounds);
        EXPECT_NE(bounds, c.source->m_bounds);
        // A cloned bounds object must point back at the clone and use the clone's world matrix. If
        // either still named the source, moving one instance would affect the bounds of the other.
        EXPECT_EQ(bounds->m_meshInstance, entry.m_clone);
        EXPECT_EQ(bounds->m_worldMatrix, entry.m_clone->m_localToWorldMatrix);
        EXPECT_EQ(bounds->m_size[1], c.expectedSizeY) << (c.source == bounded) << c.withContext;
        EXPECT_EQ(entry.m_clone->m_mesh, &mesh) << "the mesh is shared";
        EXPECT_EQ(entry.m_clone->m_materialSet, &mesh.m_defaultMaterials) << "the mesh's own materials are shared";
        EXPECT_EQ(entry.m_sourceWorldMatrix, m_node->m_worldMatrix);
        // The clone's matrix is a separate object holding the same transform: the address differs
        // from m_node's, while the translation Y is still 1.
        EXPECT_NE(entry.m_cloneWorldMatrix, m_node->m_worldMatrix);
        EXPECT_EQ(entry.m_cloneWorldMatrix->getMatrix().getTranslation().getY(), 1.0f);
    }
}

TEST_F(MeshInstanceCloning, StreamBindingsAreCopiedPerSegment) {
    PMesh mesh;
    // The segments must exist before setMesh runs inside meshInstance, because the instance gets
    // one segment context for each; the count of 2 below confirms it.
    ASSERT_EQ(mesh.m_meshSegments.resize(2), ZE_RESULT_NO_ERROR);
    PMeshInstance* source = meshInstance(&mesh);
    ASSERT_EQ(source->m_segmentContext.count(), 2u);
    auto* binding = createObjects<Zizuz::PRendering::PMeshInstanceSegmentStreamBinding>(m_source);
    Zizuz::PString::assign(binding->m_name.m_buffer, "Colour");
    binding->m_nameHash = 77;
    binding->m_index = 2;
    binding->m_inputSet = 1;
    // Binding just the second segment shows that the position is kept: the clone must have nothing
    // at segment 0 and one binding at segment 1.
    ASSERT_EQ(Zizuz::PCloning::appendPointer(&source->m_segmentContext[1].m_streamBindings, binding),
              ZE_RESULT_NO_ERROR);

    PMeshInstanceCloneEntry entry;
    ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, source, &m_target, nullptr, entry, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entry.m_clone->m_segmentContext[0].m_streamBindings.count(), 0u);
    ASSERT_EQ(entry.m_clone->m_segmentContext[1].m_streamBindings.count(), 1u);
    auto* copy = entry.m_clone->m_segmentContext[1].m_streamBindings[0];
    EXPECT_NE(copy, binding);
    EXPECT_STREQ(Zizuz::PString::textOf(copy->m_name.m_buffer), "Colour");
    // The text is equal but the buffer is not, so the name was duplicated and not merely pointed
    // at. The copy's name then does not depend on the source binding.
    EXPECT_NE(copy->m_name.m_buffer, binding->m_name.m_buffer) << "a name of its own";
    EXPECT_EQ(copy->m_nameHash, 77u);
    EXPECT_EQ(copy->m_index, 2u);
    EXPECT_EQ(copy->m_inputSet, 1u);
    source->m_segmentContext[1].m_streamBindings.reset();
}

// A dynamic mesh instance whose network instance holds user data gets a copy
// for the clone, listed with what it holds; one without keeps the source's.
TEST_F(MeshInstanceCloning, ADynamicMeshInstanceWithUserDataIsCopiedForTheClone) {
    using namespace Zizuz::PDynamicGeometry;
    auto* network = createObjects<PModifierNetwork>(m_source);
    // One modifier here and one user data entry below, so the network instance has a slot of data
    // for its single modifier.
    ASSERT_EQ(network->m_modifiers.resize(1), ZE_RESULT_NO_ERROR);
    auto* networkInstance = createObjects<PModifierNetworkInstance>(m_source);
    networkInstance->m_modifierNetwork = network;
    auto* weights = createObjects<PMorphModifierWeightsUserDataObject>(m_source);
    ASSERT_EQ(networkInstance->m_modifierUserData.pushBack(weights), ZE_RESULT_NO_ERROR);
    auto* dynamicMesh = createObjects<PModifierNetworkDynamicMesh>(m_source);
    // The downcast is valid because dynamicMesh is a modifier network mesh and so creates this
    // kind of instance; the derived type is needed to reach m_modifierNetworkInstances.
    auto* original = static_cast<Zizuz::PRendering::PModifierNetworkDynamicMeshInstance*>(
        dynamicMesh->createInstance(&m_source, nullptr));
    ASSERT_EQ(original->m_modifierNetworkInstances.pushBack(networkInstance), ZE_RESULT_NO_ERROR);
    PMeshInstance* source = meshInstance();
    source->m_dynamicMeshInstance = original;

    PMeshInstanceCloneEntry entry;
    ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, source, &m_target, nullptr, entry, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    Zizuz::PRendering::PDynamicMeshInstance* made = entry.m_clone->m_dynamicMeshInstance;
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, original);
    ASSERT_EQ(entry.m_dynamicInstances.count(), 1u);
    EXPECT_EQ(entry.m_dynamicInstances[0], made);
    ASSERT_GE(entry.m_subObjects.count(), 1u);
    // Sub-objects are listed by base pointer, so the new instance is converted with basePointer
    // before comparing. It comes first in the list, and what it holds may follow, hence the check
    // for at least one.
    EXPECT_EQ(entry.m_subObjects[0].m_object, Zizuz::PCloning::basePointer(made));

    // The slot is cleared but not removed, so the list still has a count of 1. Whether to copy is
    // thus decided by what the slots hold and not by how many there are.
    networkInstance->m_modifierUserData[0] = nullptr;
    PMeshInstanceCloneEntry shared;
    ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, source, &m_target, nullptr, shared, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shared.m_clone->m_dynamicMeshInstance, original) << "nothing of its own to copy";
    EXPECT_EQ(shared.m_dynamicInstances.count(), 0u);
}

// A body of each type with shapes of every kind and one of no kind: only a
// dynamic body takes mass frame, inertia, velocities and dampings.
TEST_F(MeshInstanceCloning, RigidBodiesAreCopiedWithTheirShapesAndTheDynamicOnesWithTheirMotion) {
    using namespace Zizuz::PPhysics;
    for (std::uint8_t type : {std::uint8_t{ZE_RIGIDBODYTYPE_DYNAMIC}, std::uint8_t{ZE_RIGIDBODYTYPE_KINEMATIC}}) {
        // Clusters local to the loop give each body type a fresh start, so the search by world
        // matrix meets just the one body of this pass.
        PCluster source;
        PCluster target;
        PNode* node = makeNode(source, "body", Vector3(0, 0, 0));
        auto* instance = createObjects<PMeshInstance>(source);
        instance->m_localToWorldMatrix = node->m_worldMatrix;
        auto* body = createObjects<PPhysicsRigidBody>(source);
        // This shared matrix pointer is what ties the body to the instance; neither refers to the
        // other. Pointing the body at a different matrix would leave the clone without a rigid
        // body.
        body->m_targetWorldMatrix = node->m_worldMatrix;
        body->m_rigidBodyType = type;
        body->m_mass = 3.0f;
        body->m_linearDamping = 0.1f;
        body->m_angularDamping = 0.2f;
        body->m_inertiaTensor = Vector3(1, 2, 3);
        body->m_initialLinearVelocity = Vector3(0, 5, 0);
        body->m_massFrameTransform = Zizuz::PMatrix4x3(Matrix4::translation(Vector3(0, 0.5f, 0)));
        body->m_material = createObjects<PPhysicsMaterial>(source);
        body->m_material->m_restitution = 0.6f;
        // The order matters: the place of a descriptor must equal the m_type its shape reports
        // when created, from 0 for the box to 7 for the mesh. The loop below checks this.
        Zizuz::PClassDescriptor* kinds[] = {
            PPhysicsBox::getStaticClassDescriptor(),           PPhysicsCapsule::getStaticClassDescriptor(),
            PPhysicsCylinder::getStaticClassDescriptor(),      PPhysicsPlane::getStaticClassDescriptor(),
            PPhysicsSphere::getStaticClassDescriptor(),        PPhysicsTaperedCapsule::getStaticClassDescriptor(),
            PPhysicsTaperedCylinder::getStaticClassDescriptor(), PPhysicsMesh::getStaticClassDescriptor(),
        };
        // Ten places: eight for the real kinds, one for a shape with an unknown type and one left
        // null.
        ASSERT_EQ(Zizuz::PCloning::resizePointerSharray(&body->m_shapes, 10), ZE_RESULT_NO_ERROR);
        for (std::uint32_t index = 0; index < 8; ++index) {
            body->m_shapes[index] =
                Zizuz::PCloning::objectAt<PPhysicsShape>(source.create(1, kinds[index], 0));
            ASSERT_NE(body->m_shapes[index], nullptr);
            EXPECT_EQ(body->m_shapes[index]->m_type, static_cast<std::int32_t>(index));
            // Masses run from 1 to 8, so shapes that changed places would be noticed; the plane at
            // index 3, for instance, has a mass of 4.
            body->m_shapes[index]->m_mass = 1.0f + static_cast<float>(index);
        }
        body->m_shapes[8] = createObjects<PPhysicsBox>(source);
        // The object is a real box but claims type 9, outside 0 to 7. Its place in the clone ends
        // up empty, which shows that copying follows m_type and not the class of the object.
        body->m_shapes[8]->m_type = 9;
        body->m_shapes[9] = nullptr;
        EXPECT_EQ(Zizuz::PCloning::findRigidBodyForWorldMatrix(node->m_worldMatrix, &source), body);

        PMeshInstanceCloneEntry entry;
        ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, instance, &target, &source, entry, nullptr, nullptr),
                  ZE_RESULT_NO_ERROR);
        PPhysicsRigidBody* clone = entry.m_rigidBody;
        ASSERT_NE(clone, nullptr);
        ASSERT_NE(clone, body);
        EXPECT_EQ(clone->m_rigidBodyType, type);
        EXPECT_EQ(clone->m_mass, 3.0f);
        ASSERT_NE(clone->m_material, nullptr);
        EXPECT_NE(clone->m_material, body->m_material) << "a material of its own";
        EXPECT_EQ(clone->m_material->m_restitution, 0.6f);
        // The cloned body drives the clone's world matrix, not the source's, and is tied to no
        // node at this stage.
        EXPECT_EQ(clone->m_targetWorldMatrix, entry.m_clone->m_localToWorldMatrix);
        EXPECT_EQ(clone->m_targetNode, nullptr);
        ASSERT_NE(clone->m_model, nullptr);
        // The count stays at ten although two places end up null, so an index into the source's
        // shapes means the same in the clone.
        ASSERT_EQ(clone->m_shapes.count(), 10u);
        for (std::uint32_t index = 0; index < 8; ++index) {
            ASSERT_NE(clone->m_shapes[index], nullptr) << index;
            EXPECT_NE(clone->m_shapes[index], body->m_shapes[index]);
            EXPECT_EQ(clone->m_shapes[index]->m_type, static_cast<std::int32_t>(index));
            EXPECT_EQ(clone->m_shapes[index]->m_mass, 1.0f + static_cast<float>(index));
        }
        EXPECT_EQ(clone->m_shapes[8], nullptr) << "a shape of no kind leaves its place empty";
        EXPECT_EQ(clone->m_shapes[9], nullptr);
        const bool dynamic = type == ZE_RIGIDBODYTYPE_DYNAMIC;
        // For the kinematic body the expected values are not the source's: inertia and velocity
        // are 0 and both dampings 0.5, against 0.1 and 0.2 on the source. They are what a new body
        // has when nothing is copied into it.
        EXPECT_EQ(clone->m_inertiaTensor.getY(), dynamic ? 2.0f : 0.0f);
        EXPECT_EQ(clone->m_initialLinearVelocity.getY(), dynamic ? 5.0f : 0.0f);
        EXPECT_EQ(clone->m_linearDamping, dynamic ? 0.1f : 0.5f);
        EXPECT_EQ(clone->m_angularDamping, dynamic ? 0.2f : 0.5f);
        EXPECT_EQ(clone->m_massFrameTransform.toMatrix4().getTranslation().getY(), dynamic ? 0.5f : 0.0f);
        body->m_shapes.reset();
    }
}

// An attach point is found through its destination matrix, so the same follower is cloned twice:
// once before any attach point leads to m_node's matrix, and once after.
TEST_F(MeshInstanceCloning, AnAttachPointIsClonedOnlyWhereOneLeadsToTheWorldMatrix) {
    PMeshInstance* follower = meshInstance();
    PMeshInstanceCloneEntry without;
    ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, follower, &m_target, &m_source, without, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(without.m_attachPoint, nullptr);

    PNode* hand = makeNode(m_source, "hand", Vector3(0, 0, 0));
    PMeshInstance* body = createObjects<PMeshInstance>(m_source);
    body->m_localToWorldMatrix = hand->m_worldMatrix;
    Zizuz::PClassDescriptor* attachClass = Zizuz::PRendering::PMeshInstanceAttachPoint::getStaticClassDescriptor();
    // The constructor needs the destination matrix and the source instance, so the cluster just
    // provides storage and the object is constructed in place at the start the descriptor reports.
    Zizuz::PInstanceList* list = m_source.allocateInstances(1, attachClass, 0);
    auto* attach = ::new (attachClass->objectStart(list->m_firstInstance))
        Zizuz::PRendering::PMeshInstanceAttachPoint(m_node->m_worldMatrix, body);
    attach->m_sourceMatrixIndex = 3;
    PMeshInstanceCloneEntry with;
    ASSERT_EQ(Zizuz::PCloning::cloneMeshInstance(nullptr, follower, &m_target, &m_source, with, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    ASSERT_NE(with.m_attachPoint, nullptr);
    EXPECT_NE(with.m_attachPoint, attach);
    // Cloning one instance moves the destination to the clone's matrix but leaves the source on
    // the original body, since that body has no clone to point at here.
    EXPECT_EQ(with.m_attachPoint->m_destination, with.m_cloneWorldMatrix);
    EXPECT_EQ(with.m_attachPoint->m_source, body) << "repaired later by the hierarchy clone";
    EXPECT_EQ(with.m_attachPoint->m_sourceMatrixIndex, 3u);

    // Within a hierarchy clone the attach point follows the clone of the mesh instance.
    hand->addChild(*m_node);
    PHierarchyCloneData record;
    // The order is fixed: this call clones the nodes and gathers their mesh instances into the
    // record, and cloneAttachedObjects then works from that record.
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, hand, &m_target, &m_source, record, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &m_target, &m_source, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    ASSERT_EQ(record.m_meshInstanceEntries.count(), 2u);
    PMeshInstanceCloneEntry* followerEntry =
        Zizuz::PCloning::findEntry(record.m_meshInstances, record.m_meshInstanceEntries, follower);
    PMeshInstanceCloneEntry* bodyEntry = Zizuz::PCloning::findEntry(record.m_meshInstances, record.m_meshInstanceEntries, body);
    ASSERT_NE(followerEntry, nullptr);
    ASSERT_NE(bodyEntry, nullptr);
    ASSERT_NE(followerEntry->m_attachPoint, nullptr);
    // Now that body has a clone in the same record, the attach point must refer to it. Left on the
    // source body, the cloned follower would follow the original hand.
    EXPECT_EQ(followerEntry->m_attachPoint->m_source, bodyEntry->m_clone);
    EXPECT_EQ(followerEntry->m_attachPoint->m_sourceMatrixIndex, 3u);
}

// Three levels with one mesh instance each over one skeleton, the third over
// another: one group, three clones on one world matrix, each in its clone
// level; the second shares the first's pose, the third keeps its own.
TEST_F(MeshInstanceCloning, ALevelOfDetailGroupIsClonedOnOneWorldMatrixWithASharedPose) {
    PMesh skeleton;
    PMesh otherSkeleton;
    for (PMesh* mesh : {&skeleton, &otherSkeleton}) {
        ASSERT_EQ(mesh->m_defaultPose.resize(2), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(mesh->m_matrixParents.resize(2), ZE_RESULT_NO_ERROR);
        mesh->m_defaultPose[0] = Zizuz::PMatrix4(Matrix4::identity());
        mesh->m_defaultPose[1] = Zizuz::PMatrix4(Matrix4::identity());
        mesh->m_matrixParents[0] = -1;
    }
    // The two skeletons agree in matrix count and poses and differ just in the parent of matrix 1,
    // 0 against -1. Sharing a pose must therefore compare parents too, not merely sizes.
    skeleton.m_matrixParents[1] = 0;
    otherSkeleton.m_matrixParents[1] = -1;
    Zizuz::PLOD::PLODGroup* group = Zizuz::PLOD::createLODGroup(m_source, 3);
    ASSERT_NE(group, nullptr);
    group->m_blendRange = 3.0f;
    group->m_levels[2].m_maximumThreshold = 50.0f;
    PMeshInstance* instances[3];
    // Levels 0 and 1 use one mesh and may share a pose; level 2 uses the other and may not.
    PMesh* meshes[3] = {&skeleton, &skeleton, &otherSkeleton};
    for (std::uint32_t level = 0; level < 3; ++level) {
        instances[level] = meshInstance(meshes[level]);
        // The link is set in both directions, from instance to level and from level to instance.
        // The clones are checked for both as well.
        instances[level]->m_lodLevel = &group->m_levels[level];
        ASSERT_EQ(Zizuz::PCloning::appendPointer(&group->m_levels[level].m_meshInstances, instances[level]),
                  ZE_RESULT_NO_ERROR);
    }

    PHierarchyCloneData record;
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_node, &m_target, &m_source, record, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(record.m_meshInstances.count(), 0u) << "level instances go with their group";
    ASSERT_EQ(record.m_lodGroups.count(), 1u);
    ASSERT_EQ(Zizuz::PCloning::cloneAttachedObjects(record, nullptr, &m_target, &m_source, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    Zizuz::PCloning::PLODGroupCloneEntry& entry = record.m_lodGroupEntries[0];
    Zizuz::PLOD::PLODGroup* clone = entry.m_clone;
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_blendRange, 3.0f);
    ASSERT_EQ(clone->m_levels.count(), 3u);
    EXPECT_EQ(clone->m_levels[2].m_maximumThreshold, 50.0f);
    // The single node in the hierarchy gives the clone matrix that the instances of the three
    // levels, and their bounds, must use in common.
    PWorldMatrix* shared = record.m_cloneNodes[0]->m_worldMatrix;
    EXPECT_EQ(entry.m_sharedWorldMatrix, shared);
    EXPECT_EQ(entry.m_cloneWorldMatrix, shared);
    EXPECT_EQ(entry.m_sourceWorldMatrix, m_node->m_worldMatrix);
    PMeshInstance* clones[3];
    for (std::uint32_t level = 0; level < 3; ++level) {
        ASSERT_EQ(clone->m_levels[level].m_meshInstances.count(), 1u);
        clones[level] = clone->m_levels[level].m_meshInstances[0];
        EXPECT_NE(clones[level], instances[level]);
        EXPECT_EQ(clones[level]->m_lodLevel, &clone->m_levels[level]);
        EXPECT_EQ(clone->m_levels[level].m_lodGroup, clone);
        EXPECT_EQ(clones[level]->m_localToWorldMatrix, shared);
        EXPECT_EQ(clones[level]->m_bounds->m_worldMatrix, shared);
    }
    EXPECT_EQ(entry.m_firstCloneMeshInstance, clones[0]);
    ASSERT_EQ(entry.m_subObjects.count(), 3u) << "the sub-objects end with the three clone levels";
    EXPECT_EQ(entry.m_subObjects[2].m_object, &clone->m_levels[2]);
    EXPECT_EQ(entry.m_subObjects[2].m_classDescriptor, Zizuz::PLOD::PLODLevel::getStaticClassDescriptor());
    // Equal element pointers mean one pose array in two instances. Level 0 owns it and level 1
    // borrows it, so level 0's clone must outlive any use of the pose through level 1.
    EXPECT_EQ(clones[1]->m_currentPose.m_els, clones[0]->m_currentPose.m_els);
    EXPECT_FALSE(clones[1]->m_currentPose.isOwned());
    EXPECT_TRUE(clones[0]->m_currentPose.isOwned());
    EXPECT_NE(clones[2]->m_currentPose.m_els, clones[0]->m_currentPose.m_els) << "another skeleton keeps its own";
    // Writing Y = 5 through level 0 and reading 5 through level 1 proves the sharing in use. The
    // source instance still reads 0, so the clones' pose array is not the source's.
    clones[0]->setPoseTransform(1, Zizuz::PMatrix4(Matrix4::translation(Vector3(0, 5, 0))));
    EXPECT_EQ(clones[1]->getPoseTransform(1).toMatrix4().getTranslation().getY(), 5.0f);
    EXPECT_EQ(instances[1]->getPoseTransform(1).toMatrix4().getTranslation().getY(), 0.0f) << "the source is apart";

    // A group whose levels hold no mesh instance is neither gathered nor cloned.
    Zizuz::PLOD::PLODGroup* empty = Zizuz::PLOD::createLODGroup(m_source, 2);
    ASSERT_NE(empty, nullptr);
    PHierarchyCloneData again;
    ASSERT_EQ(Zizuz::PCloning::cloneNodeHierarchy(nullptr, m_node, &m_target, &m_source, again, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    // The source now holds two groups, but just the first has instances on this node, so the count
    // stays at 1.
    EXPECT_EQ(again.m_lodGroups.count(), 1u);

    // Counted after the second hierarchy clone, so the nodes that one added to m_target are in
    // both numbers and cancel out.
    const std::uint32_t before = liveObjects(m_target);
    // The deletion works from the entry filled by the clone, together with the source group. The
    // pointers in clone and clones are dangling afterwards. The drop of 10 is 1 group + 3 levels +
    // 3 instances + 3 bounds.
    Zizuz::PCloning::deleteLODGroupClone(entry, group, &m_target);
    EXPECT_EQ(liveObjects(m_target), before - 10) << "the group, its three levels, their instances and bounds";
}

}  // namespace
