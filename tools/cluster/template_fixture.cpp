// The template fixture.
#include "tools/cluster/template_fixture.h"

#include <initializer_list>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emit_position_velocity_lifetime.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/geometry_generators.h"
#include "engine/particles/particle_elements.h"
#include "engine/particles/state_objects.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/name_component.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/asset_reference.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/scene_nodes.h"
#include "tools/cluster/object_graph_writer.h"

namespace ZizuzTools {
namespace {

using namespace Zizuz;
using namespace Zizuz::PPhysics;
using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

// Objects whose class has no default constructor, built in place.
template <class T, class... Arguments>
T* makeWith(PCluster& cluster, Arguments&&... arguments) {
    // The cluster supplies the storage and the constructor then runs in it, at the address the
    // class descriptor gives for the list's first instance. When no list can be allocated the
    // result is null and nothing is constructed.
    PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    return list != nullptr ? ::new (descriptor->objectStart(list->m_firstInstance))
                                 T(static_cast<Arguments&&>(arguments)...)
                           : nullptr;
}

// Replaces the array's contents, growing it by one pointer per round. A PSharray keeps a lone
// pointer inside itself (m_single) and two or more in an allocated block (m_els), so the storage
// changes form on the second value. For {a, b}: round one stores a inline; round two allocates two
// slots, copies a, adds b and switches to the block. On a failed allocation the values set so far
// remain.
template <class T>
bool setPointers(PSharray<T*>& array, std::initializer_list<T*> values) {
    array.reset();
    for (T* value : values) {
        const std::uint32_t count = array.count();
        void* single = nullptr;
        // For the first value a local slot stands in for the block, so the copying code below
        // works without an allocation.
        T** fresh = count + 1 > 1 ? static_cast<T**>(memAlignedAlloc((count + 1) * sizeof(T*), 8))
                                  : reinterpret_cast<T**>(&single);
        if (fresh == nullptr) {
            return false;
        }
        for (std::uint32_t index = 0; index < count; ++index) {
            fresh[index] = array[index];
        }
        fresh[count] = value;
        // The old elements have been copied by now; resetting any earlier would lose them.
        array.reset();
        array.m_count = count + 1;
        if (count + 1 == 1) {
            array.m_u.m_single = value;
        } else {
            array.m_u.m_els = fresh;
        }
    }
    return true;
}

// A node with its own world matrix, brought up to date.
PNode* node(PCluster& cluster, const char* name, PNode* parent, const Math::Vector3& at) {
    PNode* made = makeSceneNode(cluster, name, parent, Math::Matrix4::translation(at));
    auto* worldMatrix = make<PWorldMatrix>(cluster);
    if (made == nullptr || worldMatrix == nullptr) {
        return nullptr;
    }
    // The matrix is attached before the update so that the update has somewhere to put its result.
    // Callers read m_worldMatrix as soon as this returns, as body does for its start position.
    made->setLocalToWorldMatrix(worldMatrix);
    made->updateWorldMatrix();
    return made;
}

// The instance refers to the node's own world matrix object, so both share one placement. The node
// must not be null and must already have its matrix, which node() ensures.
PMeshInstance* meshInstance(PCluster& cluster, PGeometry::PMesh* mesh, PNode* at) {
    auto* instance = makeWith<PMeshInstance>(cluster, mesh);
    auto* bounds = make<PRendering::PMeshInstanceBounds>(cluster);
    if (instance == nullptr || bounds == nullptr) {
        return nullptr;
    }
    instance->m_localToWorldMatrix = at->m_worldMatrix;
    bounds->attachTo(*instance);
    const float size[3] = {1.0f, 2.0f, 1.0f};
    // Centres the box on the origin: a size of 1 by 2 by 1 gives a minimum of -0.5, -1, -0.5. The
    // bounds store minimum and size, not minimum and maximum.
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        bounds->m_min[axis] = -0.5f * size[axis];
        bounds->m_size[axis] = size[axis];
    }
    return instance;
}

// Makes a rigid body at the node with one shape per class in kinds, in that order. The shapes are
// created through their descriptors because their classes are known only at run time. Null means
// some object could not be made; what was made before it stays in the cluster.
PPhysicsRigidBody* body(PCluster& cluster, PNode* at, std::uint8_t type, std::initializer_list<PClassDescriptor*> kinds,
                        bool shapeOfNoKind) {
    auto* made = make<PPhysicsRigidBody>(cluster);
    auto* material = make<PPhysicsMaterial>(cluster);
    if (made == nullptr || material == nullptr) {
        return nullptr;
    }
    material->m_staticFriction = 0.5f;
    material->m_restitution = 0.25f;
    made->m_material = material;
    made->m_rigidBodyType = type;
    // Only a dynamic body gets a mass; a kinematic one has 0.
    made->m_mass = type == ZE_RIGIDBODYTYPE_DYNAMIC ? 2.0f : 0.0f;
    made->m_targetWorldMatrix = at->m_worldMatrix;
    made->m_linearDamping = 0.05f;
    made->m_angularDamping = 0.1f;
    made->m_inertiaTensor = Math::Vector3(1.0f, 1.0f, 1.0f);
    // Reads the translation out of the node's matrix, so the node must have been updated first.
    made->setInitialPosition(at->m_worldMatrix->getMatrix().getTranslation());
    std::vector<PPhysicsShape*> shapes;
    for (PClassDescriptor* kind : kinds) {
        void* shape = cluster.create(1, kind, 0);
        if (shape == nullptr) {
            return nullptr;
        }
        // create returns an untyped address, and objectAt uses the class descriptor to reach the
        // shape in it.
        shapes.push_back(objectAt<PPhysicsShape>(kind, shape));
    }
    // Changes the type value of the last shape only; its class stays the one its descriptor made.
    // For the dynamic body in buildParts that is the sphere.
    if (shapeOfNoKind && !shapes.empty()) {
        shapes.back()->m_type = 12;
    }
    auto* list = static_cast<PPhysicsShape**>(memAlignedAlloc(shapes.size() * sizeof(PPhysicsShape*), 8));
    if (list == nullptr) {
        return nullptr;
    }
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        list[index] = shapes[index];
    }
    // The pointers go to m_els whatever their number, while a PSharray of one would hold its
    // pointer inline, as setPointers shows. Keep at least two kinds in a call; both calls in
    // buildParts pass four.
    made->m_shapes.m_count = static_cast<std::uint32_t>(shapes.size());
    made->m_shapes.m_u.m_els = list;
    return made;
}

// Two variants of one effect with a tint value at 40; the first also
// samples a lightmap.
bool variants(PCluster& cluster, PRendering::PEffectVariant* made[2]) {
    auto* effect = make<PRendering::PEffect>(cluster);
    PClassDescriptor* variantClass = PRendering::PEffectVariant::getStaticClassDescriptor();
    // Both variants come from one allocation and lie side by side, so the second starts one class
    // size after the first. They are constructed in place below with their effect as argument.
    PInstanceList* list = cluster.allocateInstances(2, variantClass, 0);
    if (effect == nullptr || list == nullptr || effect->m_effectVariants.resize(2) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    auto* start = objectAt<unsigned char>(variantClass, list->m_firstInstance);
    for (std::uint32_t index = 0; index < 2; ++index) {
        made[index] = ::new (start + std::uint64_t{index} * variantClass->m_size) PRendering::PEffectVariant(effect);
        effect->m_effectVariants[index] = made[index];
        PRendering::PEffectVariant& variant = *made[index];
        // The first variant, made[0], is the lightmapped one; buildParts relies on this order when
        // it makes its two materials.
        const bool lightmapped = index == 0;
        // The order of the tests matters: the resize comes before any indexing, and the
        // lightmapped test keeps the plain variant from touching element 1, which it does not
        // have. Tint takes bytes 40 to 43 and LightmapSampler 44 to 47, both within the 64-byte
        // buffer.
        if (variant.m_tweakableShaderParameterDefinitions.resize(lightmapped ? 2 : 1) != ZE_RESULT_NO_ERROR ||
            !defineParameter(variant.m_tweakableShaderParameterDefinitions[0], "Tint", 64, 0, 40, 4) ||
            (lightmapped &&
             !defineParameter(variant.m_tweakableShaderParameterDefinitions[1], "LightmapSampler", 64, 0, 44, 4))) {
            return false;
        }
        variant.m_tweakableParameterBufferSize = 64;
    }
    return true;
}

// Makes an emitter for camera-aligned quads, or with meshes set, for instance transforms. The mesh
// mode also needs the 3D orientation element, added after the position, velocity and lifetime that
// both modes carry. Null when an element, an array or a state block cannot be made.
PParticle::PEmitter* emitter(PCluster& cluster, bool meshes) {
    using namespace Zizuz::PParticle;
    auto* made = make<PEmitter>(cluster);
    if (made == nullptr || made->m_elements.pushBack(getPositionVelocityLifetimeElement()) != ZE_RESULT_NO_ERROR ||
        (meshes && made->m_elements.pushBack(getOrientation3DElement()) != ZE_RESULT_NO_ERROR)) {
        return nullptr;
    }
    made->m_particleSystemSize = 16;
    made->m_vertsOutPerIn = 6;
    // Has to stay the product of the two values above: 16 particles with 6 vertices each give 96
    // elements.
    made->m_segment.m_elementCount = 16 * 6;
    made->m_emissionRate = 40;
    if (made->m_emissions.resize(1) != ZE_RESULT_NO_ERROR || made->m_geomGens.resize(1) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    made->m_emissions[0].m_type = &getEmitConePositionVelocityLifetime();
    // The emission type names the class of its own state, so the type must be chosen before the
    // state object is created; the geometry generator below works the same way.
    PClassDescriptor* emissionState = made->m_emissions[0].m_type->getStateDescriptor();
    made->m_emissionState = PStateObjects::createStateObjects(&emissionState, 1, &cluster);
    // The casts give both branches one common base type, which the conditional operator needs to
    // choose between two different generator classes.
    PParticleGeomGenType* geometry = meshes ? static_cast<PParticleGeomGenType*>(&getGenerateInstanceTransforms())
                                            : static_cast<PParticleGeomGenType*>(&getGenerateCameraAlignedQuads());
    made->m_geomGens[0].m_type = geometry;
    PClassDescriptor* geometryState = geometry->getStateDescriptor();
    made->m_geomGenState = PStateObjects::createStateObjects(&geometryState, 1, &cluster);
    return made->m_emissionState != nullptr && made->m_geomGenState != nullptr ? made : nullptr;
}

// The fixture's builder names the part it could not make.
bool missing(int line) {
    // Returns false whatever the number, so buildParts can log and fail in one statement. Since
    // __LINE__ expands at each call, the number points to the check that failed, not to this
    // function.
    logPrintf(3, "Template fixture: the part built at line %d of its builder cannot be made\n", line);
    return false;
}

// Builds from the bottom up: nodes first, because everything placed later borrows their matrices,
// then meshes and materials, then the objects that refer to them, and the entity last. Fixture
// fields are set along the way, so after a false result some may be filled and others not. Each
// damage value alters one part and leaves the rest of the build as it is.
bool buildParts(PCluster& cluster, TemplateFixture& fixture, TemplateFixtureDamage damage) {
    PNode* root = node(cluster, kTemplateName, nullptr, Math::Vector3(0.0f, 0.0f, 0.0f));
    if (root == nullptr) {
        return missing(__LINE__);
    }
    fixture.m_root = root;
    PNode* bodyNode = node(cluster, "body", root, Math::Vector3(0.0f, 10.0f, 0.0f));
    PNode* lidNode = node(cluster, "lid", root, Math::Vector3(3.0f, 0.0f, 0.0f));
    PNode* lampNode = node(cluster, "lamp", root, Math::Vector3(0.0f, 2.0f, 0.0f));
    PNode* lodNode = node(cluster, "lod", root, Math::Vector3(-3.0f, 0.0f, 0.0f));
    PNode* sparksNode = node(cluster, "sparks", root, Math::Vector3(0.0f, 1.0f, 1.0f));
    PNode* debrisNode = node(cluster, "debris", root, Math::Vector3(0.0f, 1.0f, -1.0f));
    PNode* spriteNode = node(cluster, "sprite", root, Math::Vector3(1.0f, 1.0f, 0.0f));
    PNode* viewNode = node(cluster, "view", root, Math::Vector3(0.0f, 5.0f, 5.0f));
    PNode* pathNode = node(cluster, "path", root, Math::Vector3(0.0f, 0.0f, 4.0f));
    PNode* skinNode = node(cluster, "skin", root, Math::Vector3(0.0f, 0.0f, -4.0f));
    // Checks all ten nodes at once, because the helpers and assignments below dereference them
    // without a test.
    for (PNode* each : {bodyNode, lidNode, lampNode, lodNode, sparksNode, debrisNode, spriteNode, viewNode, pathNode,
                        skinNode}) {
        if (each == nullptr) {
            return missing(__LINE__);
        }
    }

    // Meshes: a one-segment one and a skeleton of two matrices for the levels.
    auto* mesh = make<PGeometry::PMesh>(cluster);
    // Made on every call, but used only when the damage asks for an emitter mesh of two segments.
    // The one-segment mesh serves all the mesh instances and, otherwise, the debris emitter.
    auto* twoSegments = make<PGeometry::PMesh>(cluster);
    if (mesh == nullptr || twoSegments == nullptr || mesh->m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR ||
        mesh->m_defaultPose.resize(2) != ZE_RESULT_NO_ERROR || mesh->m_matrixParents.resize(2) != ZE_RESULT_NO_ERROR ||
        twoSegments->m_meshSegments.resize(2) != ZE_RESULT_NO_ERROR) {
        return missing(__LINE__);
    }
    // Matrix 0 has parent -1 and so is the root; matrix 1 hangs from it, one unit up. A parent
    // stands before its child in the arrays.
    mesh->m_defaultPose[0] = PMatrix4(Math::Matrix4::identity());
    mesh->m_defaultPose[1] = PMatrix4(Math::Matrix4::translation(Math::Vector3(0.0f, 1.0f, 0.0f)));
    mesh->m_matrixParents[0] = -1;
    mesh->m_matrixParents[1] = 0;

    // The body's mesh instance: a stream binding, a set of a lightmapped and a plain material.
    fixture.m_body = meshInstance(cluster, mesh, bodyNode);
    PRendering::PEffectVariant* made[2] = {};
    auto* set = make<PGeometry::PMaterialSet>(cluster);
    auto* binding = make<PRendering::PMeshInstanceSegmentStreamBinding>(cluster);
    if (fixture.m_body == nullptr || !variants(cluster, made) || set == nullptr || binding == nullptr) {
        return missing(__LINE__);
    }
    fixture.m_lightmapped = made[0]->createMaterial(&cluster);
    fixture.m_plain = made[1]->createMaterial(&cluster);
    // The segment count is tested before element 0 is used for the binding. One context is
    // expected because the mesh was given one segment.
    if (fixture.m_lightmapped == nullptr || fixture.m_plain == nullptr ||
        !setPointers(set->m_materials, {fixture.m_lightmapped, fixture.m_plain}) ||
        PString::assign(binding->m_name.m_buffer, "Colour") != ZE_RESULT_NO_ERROR ||
        fixture.m_body->m_segmentContext.count() != 1 ||
        !setPointers(fixture.m_body->m_segmentContext[0].m_streamBindings, {binding})) {
        return missing(__LINE__);
    }
    // Different tints keep the two materials distinguishable by value as well as by variant.
    fixture.m_lightmapped->setParameterFloat("Tint", 0.25f);
    fixture.m_plain->setParameterFloat("Tint", 0.75f);
    // The hash is a fixed literal and is not computed from the name "Colour" set above.
    binding->m_nameHash = 0x1234;
    binding->m_index = 1;
    fixture.m_body->m_materialSet = set;
    const bool noKind = damage == TemplateFixtureDamage::kShapeOfNoKind;
    // The result is tested further down, together with the lid's objects. Its four shape classes
    // and the four of the kinematic body do not overlap, so the two bodies cover eight classes
    // between them.
    fixture.m_dynamicBody = body(cluster, bodyNode, ZE_RIGIDBODYTYPE_DYNAMIC,
                                 {PPhysicsBox::getStaticClassDescriptor(), PPhysicsCapsule::getStaticClassDescriptor(),
                                  PPhysicsCylinder::getStaticClassDescriptor(), PPhysicsSphere::getStaticClassDescriptor()},
                                 noKind);

    // The lid follows the body's first matrix and rests as a kinematic body.
    PMeshInstance* lid = meshInstance(cluster, mesh, lidNode);
    // The attach point takes the lid's matrix from the instance, so it is skipped when there is no
    // lid; the null it then yields also reports the missing lid in the check below.
    auto* attach = lid != nullptr ? makeWith<PRendering::PMeshInstanceAttachPoint>(cluster, lid->m_localToWorldMatrix,
                                                                                  fixture.m_body)
                                  : nullptr;
    fixture.m_kinematicBody = body(cluster, lidNode, ZE_RIGIDBODYTYPE_KINEMATIC,
                                   {PPhysicsPlane::getStaticClassDescriptor(), PPhysicsTaperedCapsule::getStaticClassDescriptor(),
                                    PPhysicsTaperedCylinder::getStaticClassDescriptor(),
                                    PPhysicsMesh::getStaticClassDescriptor()},
                                   false);
    if (attach == nullptr || fixture.m_dynamicBody == nullptr || fixture.m_kinematicBody == nullptr) {
        return missing(__LINE__);
    }

    // A light and a locator on one node.
    auto* light = make<PRendering::PLight>(cluster);
    auto* locator = make<PGameplay::PLocator>(cluster);
    if (light == nullptr || locator == nullptr) {
        return missing(__LINE__);
    }
    // Light and locator refer to the same matrix object, so they share the lamp node's placement.
    light->setLocalToWorldMatrix(lampNode->m_worldMatrix);
    light->setIntensity(3.0f);
    locator->setLocalToWorldMatrix(lampNode->m_worldMatrix);
    locator->setName("lamp");

    // Three levels, one mesh instance each.
    PLOD::PLODGroup* group = PLOD::createLODGroup(cluster, 3);
    if (group == nullptr) {
        return missing(__LINE__);
    }
    // Links both ways: the level lists its instance and the instance points back to its level
    // inside the group, so the group's levels must not move afterwards. The thresholds adjoin,
    // giving 0 to 10, 10 to 20 and 20 to 30.
    for (std::uint32_t level = 0; level < 3; ++level) {
        PMeshInstance* instance = meshInstance(cluster, mesh, lodNode);
        if (instance == nullptr || !setPointers(group->m_levels[level].m_meshInstances, {instance})) {
            return missing(__LINE__);
        }
        instance->m_lodLevel = &group->m_levels[level];
        group->m_levels[level].m_minimumThreshold = 10.0f * static_cast<float>(level);
        group->m_levels[level].m_maximumThreshold = 10.0f * static_cast<float>(level + 1);
    }

    // Emitters in both modes.
    PParticle::PEmitter* flat = emitter(cluster, false);
    PParticle::PEmitter* meshes = emitter(cluster, true);
    if (flat == nullptr || meshes == nullptr) {
        return missing(__LINE__);
    }
    auto* sparks = static_cast<PParticle::PEmitterInstance*>(flat->createInstance(&cluster, nullptr));
    auto* debris = static_cast<PParticle::PEmitterInstance*>(meshes->createInstance(&cluster, nullptr));
    // The damaged case changes only the mesh handed to the debris instance; the emitter itself is
    // the same.
    PGeometry::PMesh* debrisMesh = damage == TemplateFixtureDamage::kTwoSegmentEmitterMesh ? twoSegments : mesh;
    // The null tests come first so that neither attach call runs on a missing instance. The sparks
    // draw with the body's plain material, while the debris takes a mesh.
    if (sparks == nullptr || debris == nullptr ||
        sparks->attachWithMaterial(&cluster, fixture.m_plain, sparksNode->m_worldMatrix, nullptr) != ZE_RESULT_NO_ERROR ||
        debris->attachWithMesh(&cluster, debrisMesh, debrisNode->m_worldMatrix, nullptr) != ZE_RESULT_NO_ERROR) {
        return missing(__LINE__);
    }

    // A sprite animation in a collection with room for two.
    auto* collection = make<PSprite::PSpriteCollection>(cluster);
    auto* animation = make<PSprite::PSpriteAnimationInfo>(cluster);
    auto* sprite = make<PSprite::PSpriteAnimationInfoInstance>(cluster);
    // With the damage the collection has room for none, yet the sprite below still refers to it.
    const std::uint32_t capacity = damage == TemplateFixtureDamage::kEmptySpriteCollection ? 0 : 2;
    if (collection == nullptr || animation == nullptr || sprite == nullptr ||
        collection->resize(capacity, true) != ZE_RESULT_NO_ERROR) {
        return missing(__LINE__);
    }
    animation->setName("flicker");
    sprite->m_localToWorldMatrix = spriteNode->m_worldMatrix;
    sprite->m_spriteCollection = collection;
    sprite->m_spriteAnimInfo = animation;
    sprite->m_interval = 0.1f;

    // Cameras, a spline, a trigger and an occluder.
    auto* flatView = make<PCameraOrthographic>(cluster);
    auto* deepView = make<PCameraPerspective>(cluster);
    auto* path = make<PGameplay::PSpline>(cluster);
    auto* door = make<PGameplay::PTrigger>(cluster);
    auto* shape = make<POccluderGeometry::POccluderGeometryObject>(cluster);
    // The occluder instance needs its shape at construction. A missing shape leaves the occluder
    // null, so the check below covers both.
    auto* occluder = shape != nullptr ? makeWith<POccluderGeometry::POccluderGeometryInstance>(cluster, shape) : nullptr;
    if (flatView == nullptr || deepView == nullptr || path == nullptr || door == nullptr || occluder == nullptr) {
        return missing(__LINE__);
    }
    flatView->m_localToWorldMatrix = viewNode->m_worldMatrix;
    deepView->m_localToWorldMatrix = viewNode->m_worldMatrix;
    path->m_localToWorldMatrix = pathNode->m_worldMatrix;
    // Adds one rotation per control point, so the two arrays stay the same length: three points at
    // x 0, 2 and 4, all with zero angles.
    for (float x : {0.0f, 2.0f, 4.0f}) {
        if (path->m_controlPoints.pushBack(Math::Vector3(x, 0.0f, 0.0f)) != ZE_RESULT_NO_ERROR ||
            path->m_eulers.pushBack(Math::Vector3(0.0f, 0.0f, 0.0f)) != ZE_RESULT_NO_ERROR) {
            return missing(__LINE__);
        }
    }
    door->m_localToWorldMatrix = pathNode->m_worldMatrix;
    occluder->m_localToWorldMatrix = pathNode->m_worldMatrix;

    // A mesh instance whose set "template#Plain" is a registered asset.
    PMeshInstance* skin = meshInstance(cluster, mesh, skinNode);
    auto* registered = make<PGeometry::PMaterialSet>(cluster);
    // The set receives its material before it is registered. That material is the plain one
    // already in the body's set, so two sets refer to one object.
    if (skin == nullptr || registered == nullptr || !setPointers(registered->m_materials, {fixture.m_plain}) ||
        PAssetReference::createAssetReference(kTemplateMaterialSetId, registered,
                                              PGeometry::PMaterialSet::getStaticClassDescriptor(), &cluster) == nullptr) {
        return missing(__LINE__);
    }
    skin->m_materialSet = registered;

    // The entity the spawner finds by name.
    fixture.m_entity = make<PEntity>(cluster);
    // The entity gets two components: one with the name, one listing the root node as a typed
    // object, which carries the class descriptor along with the pointer.
    auto* instances = make<PInstancesComponent>(cluster);
    auto* name = makeWith<PNameComponent>(cluster);
    if (fixture.m_entity == nullptr || instances == nullptr || name == nullptr ||
        name->setName(kTemplateName) != ZE_RESULT_NO_ERROR ||
        instances->addInstance(PTypedObject(root, PNode::getStaticClassDescriptor())) != ZE_RESULT_NO_ERROR) {
        return missing(__LINE__);
    }
    // The entity refers to the root node's matrix object, so the two share one placement.
    fixture.m_entity->setWorldMatrix(root->m_worldMatrix);
    return fixture.m_entity->addComponent(*name) == ZE_RESULT_NO_ERROR &&
           fixture.m_entity->addComponent(*instances) == ZE_RESULT_NO_ERROR;
}

}  // namespace

// Always returns a fixture; test m_complete before relying on its pointers. They refer to objects
// in the caller's cluster and are of no use once its contents are released.
TemplateFixture buildTemplateFixture(PCluster& cluster, TemplateFixtureDamage damage) {
    TemplateFixture fixture;
    fixture.m_complete = buildParts(cluster, fixture, damage);
    return fixture;
}

// Builds the fixture in a cluster of its own and returns the written bytes, or an empty vector
// when the build is incomplete. In that case problems is not touched, since only the writer
// receives it; the log names the part instead.
std::vector<std::uint8_t> writeTemplateFixture(ByteOrder order, TemplateFixtureDamage damage,
                                               std::vector<std::string>* problems) {
    std::vector<std::uint8_t> bytes;
    PCluster cluster;
    if (buildTemplateFixture(cluster, damage).m_complete) {
        bytes = writeObjectGraph(cluster, order, problems);
    }
    // The set's reference leaves the registry with the cluster.
    cluster.releaseContents();
    // The bytes are a separate vector, so they outlast the cluster released just before.
    return bytes;
}

}  // namespace ZizuzTools
