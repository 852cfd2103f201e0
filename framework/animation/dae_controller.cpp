// Creation, the node tree built over a model cluster, and the teardown.
#include "framework/animation/dae_controller.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/animation/animation_set.h"
#include "engine/geometry/mesh.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shape.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/model_nodes.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;
using namespace FDaeObjects;

namespace {

// The name of the controller being built, for the occluder message.
char gControllerName[64];

// Stays null until setRenderThreadWait() gives a function; release() skips the wait while it is
// null.
FRenderThreadWait gRenderThreadWait = nullptr;

struct RenderPassBit {
    const char* m_name;
    std::uint32_t m_bit;
};

// Several names share one bit: the three portrait passes all give 0x400 and the three
// ForceTransparent ones 0x80. A set bit therefore tells the group, not which pass of it was found.
constexpr RenderPassBit kRenderPasses[] = {
    {"Opaque", 0x1},
    {"OpaqueAlphaTest", 0x2},
    {"OpaqueChr", 0x4},
    {"OpaqueChrAlphaTest", 0x8},
    {"OpaqueReflection", 0x800},
    {"OpaqueZEqual", 0x2000},
    {"ZPrePass", 0x1000},
    {"Shadow", 0x100},
    {"ShadowTransparent", 0x200},
    {"Transparent", 0x10},
    {"TransparentDelay", 0x40},
    {"TransparentNoDepthMask", 0x20},
    {"PortraitOpaque", 0x400},
    {"PortraitOpaqueAlphaTest", 0x400},
    {"PortraitTransparent", 0x400},
    {"ForceTransparent", 0x80},
    {"ForceTransparent_forEffect", 0x80},
    {"ForceTransparentDepth", 0x80},
};

// Walks the list of pass types by name, skipping those without one. Null means that no type of
// that name is listed, and buildNodeTree() then leaves that bit out.
PRendering::PSceneRenderPassType* findPassType(const char* name) {
    for (PRendering::PSceneRenderPassType* type = PRendering::PSceneRenderPassType::first(); type != nullptr;
         type = PRendering::PSceneRenderPassType::next(type)) {
        if (type->getName() != nullptr && std::strcmp(type->getName(), name) == 0) {
            return type;
        }
    }
    return nullptr;
}

// The kind letter of a "C" node name, or 0.
char collisionKind(const char* name) {
    // The second character is tested before it is used, so a lone "C" gives 0. "CA_wall" gives
    // 'A', while "Cube" gives 'u', which matches none of the kinds that buildNodeTree() knows.
    if (name == nullptr || name[0] != 'C' || name[1] == '\0') {
        return 0;
    }
    return name[1];
}

// A body's target node takes precedence: when it has one, its own matrix pointer is not looked at,
// even if the node's matrix differs. The comparison is by address, so two equal matrices in
// different objects do not match.
bool worldMatrixOf(const PPhysicsRigidBody* body, const PWorldMatrix* matrix) {
    if (body->m_targetNode != nullptr) {
        return body->m_targetNode->m_worldMatrix == matrix;
    }
    return body->m_targetWorldMatrix == matrix;
}

// Covers the given node, the siblings after it and everything below them. The first failing delete
// ends the walk and its code goes back to the caller.
int deleteNodeWorldMatrices(PCluster* cluster, PNode* node) {
    for (; node != nullptr; node = node->m_next) {
        if (node->m_worldMatrix != nullptr) {
            if (const int result = deleteOne(cluster, node->m_worldMatrix)) {
                return result;
            }
        }
        if (const int result = deleteNodeWorldMatrices(cluster, node->m_firstChild)) {
            return result;
        }
    }
    return 0;
}

}  // namespace

namespace FDaeObjects {

// All or nothing: a joint count is returned only when both tables are long enough and each parent
// comes before its child. Parents -1, 0, 1 give 3 joints; parents -1, 2, 0 give 0, because joint 1
// names parent 2. Code that walks the joints forward can then rely on the parent being done first,
// and -1 marks a joint without a parent.
std::uint32_t checkedJointCount(const PGeometry::PMesh* mesh) {
    if (mesh == nullptr) {
        return 0;
    }
    const std::uint32_t joints = mesh->m_defaultPose.count();
    if (mesh->m_matrixNames.count() < joints || mesh->m_matrixParents.count() < joints) {
        return 0;
    }
    for (std::uint32_t index = 0; index < joints; ++index) {
        const std::int32_t parent = mesh->m_matrixParents[index];
        if (parent < -1 || parent >= static_cast<std::int32_t>(index)) {
            return 0;
        }
    }
    return joints;
}

// Null is the answer both for a count of 0 and for failed memory, so the caller has to look at its
// count to tell the two apart. The result goes back through freeMatrices().
Math::Matrix4* allocateIdentityMatrices(std::uint32_t count) {
    if (count == 0) {
        return nullptr;
    }
    // The count is widened to 64 bits before the multiplication, so the size in bytes cannot wrap
    // at 32 bits.
    auto* matrices = static_cast<Math::Matrix4*>(PArrayBlock::allocate(std::uint64_t{count} * sizeof(Math::Matrix4), 16));
    if (matrices != nullptr) {
        // The block is raw storage, so each matrix is constructed in place before anyone reads it.
        for (std::uint32_t index = 0; index < count; ++index) {
            ::new (matrices + index) Math::Matrix4();
        }
    }
    return matrices;
}

// Accepts null, which is what a palette entry holds for an instance without driven joints.
void freeMatrices(Math::Matrix4* matrices) {
    if (matrices != nullptr) {
        PArrayBlock::release(matrices);
    }
}

// Two nulls count as the same text and one null never equals a string. sameTextIgnoringCase()
// differs here: it answers false for two nulls.
bool sameText(const char* a, const char* b) {
    if (a == b) {
        return true;
    }
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool sameTextIgnoringCase(const char* a, const char* b) {
    return a != nullptr && b != nullptr && _stricmp(a, b) == 0;
}

}  // namespace FDaeObjects

// Passing null turns the wait in release() off again.
void setRenderThreadWait(FRenderThreadWait wait) { gRenderThreadWait = wait; }

// Frees what the controller holds outside the cluster and does not delete the nodes, mesh
// instances or occluders in it, so release() has to come first. After a complete release() the
// palette loops find empty lists; after one that stopped early they free what is left.
FDaeController::~FDaeController() {
    m_lodEntries.reset();
    m_instanceIndex.reset();
    m_indexedInstances = 0;
    m_modelInstances.reset();
    for (Math::Matrix4* palette : m_worldPalettes) {
        freeMatrices(palette);
    }
    for (Math::Matrix4* palette : m_posePalettes) {
        freeMatrices(palette);
    }
    m_worldPalettes.reset();
    m_posePalettes.reset();
    m_paletteJoints.reset();
    releaseNodeHandles();
    for (MatrixWatcher* watcher : m_matrixWatchers) {
        delete watcher;
    }
    m_matrixWatchers.reset();
    releaseUvAnimations();
    releaseDrivers();
    delete m_animationController;
}

// Returns a finished controller or null. A null source also ends in null, since buildNodeTree()
// refuses it; createEmpty() is the way to a controller without a source model. The physics world
// may be null, and the model then gets no character controller.
FDaeController* FDaeController::create(PCluster* source, PCluster* cluster, PPhysics::PPhysicsWorld* physicsWorld,
                                       std::uint32_t flags, std::uint32_t layersPerSlot, std::uint32_t slotCount,
                                       const char* name) {
    // Names longer than 63 characters are cut, and a null name becomes an empty one.
    snprintf(gControllerName, sizeof gControllerName, "%s", name != nullptr ? name : "");
    if (cluster == nullptr) {
        return nullptr;
    }
    auto* controller = new FDaeController();
    if (controller == nullptr) {
        return nullptr;
    }
    controller->m_cluster = cluster;
    controller->m_physicsWorld = physicsWorld;
    if (controller->buildNodeTree(source, flags, layersPerSlot, slotCount) != 0) {
        // What was built goes again, so a refused model leaves the cluster as it was.
        controller->release();
        delete controller;
        return nullptr;
    }
    return controller;
}

// The result has no root node yet; ensureRootNode() makes it when first called.
FDaeController* FDaeController::createEmpty(PCluster* cluster, PPhysics::PPhysicsWorld* physicsWorld) {
    if (cluster == nullptr) {
        return nullptr;
    }
    auto* controller = new FDaeController();
    if (controller != nullptr) {
        controller->m_cluster = cluster;
        controller->m_physicsWorld = physicsWorld;
    }
    return controller;
}

// The matrix counts only on the call that creates the root. Later calls return the existing node
// and leave its matrix alone, whatever they pass. Null means the cluster could not create the
// node.
PNode* FDaeController::ensureRootNode(const Math::Matrix4* matrix) {
    if (m_rootNode != nullptr) {
        return m_rootNode;
    }
    PNode* root = createOne<PNode>(m_cluster);
    if (root == nullptr) {
        return nullptr;
    }
    if (matrix != nullptr) {
        root->m_localMatrix = PMatrix4(*matrix);
    }
    root->setName("VisualSceneNode");
    m_rootNode = root;
    return root;
}

// Returns 0 on success, 9 for a null source or a failed animation controller, 13 when a list or
// object could not be made, or the code of a failed body or instance copy. On failure the parts
// already built stay in the members, and the caller must call release() to remove them, as
// create() does.
int FDaeController::buildNodeTree(PCluster* source, std::uint32_t flags, std::uint32_t layersPerSlot,
                                  std::uint32_t slotCount) {
    m_sourceCluster = source;
    if (source == nullptr) {
        return 9;
    }
    // The levels are filled with the source's own instances first. The node walk below swaps each
    // for its clone, and the pass after the walk drops those that were never swapped.
    if (auto* group = firstObject<PLOD::PLODGroup>(source)) {
        if (m_lodEntries.resize(group->m_levels.count()) != ZE_RESULT_NO_ERROR) {
            return 13;
        }
        for (std::uint32_t index = 0; index < group->m_levels.count(); ++index) {
            const PLOD::PLODLevel& level = group->m_levels[index];
            LodEntry& entry = m_lodEntries[index];
            if (entry.m_instances.resize(level.m_meshInstances.count()) != ZE_RESULT_NO_ERROR) {
                return 13;
            }
            for (std::uint32_t i = 0; i < level.m_meshInstances.count(); ++i) {
                // The cast is there to copy the pointer out of a const level; the source level
                // itself is not written.
                entry.m_instances[i] = const_cast<PSharray<PMeshInstance*>&>(level.m_meshInstances)[i];
            }
            entry.m_minimumThreshold = level.m_minimumThreshold;
            entry.m_maximumThreshold = level.m_maximumThreshold;
        }
    }

    // The source nodes visited and the nodes made for them, index by index.
    PArray<PNode*> visited;
    PArray<PNode*> made;
    std::uint32_t nodeCount = 0;
    // Counting first lets both arrays get their full size once, so the walk below can write at
    // index done without growing them.
    forEachObject<PNode>(source, [&nodeCount](PNode*) {
        ++nodeCount;
        return true;
    });
    if (nodeCount != 0 && (visited.resize(nodeCount) != ZE_RESULT_NO_ERROR || made.resize(nodeCount) != ZE_RESULT_NO_ERROR)) {
        return 13;
    }
    std::uint32_t done = 0;
    int failure = 0;
    // Copies one source node per call: node, then collision body or occluder, then drawn instance.
    // Returning false stops the walk, and each place that does so sets failure first, because the
    // lambda's result cannot carry the code out.
    forEachObject<PNode>(source, [&](PNode* node) {
        PNode* mine = nullptr;
        // All source nodes without a parent map to the one root node, so their children end up
        // side by side under it. The root takes its matrix from the first such node, and only if
        // it did not exist before.
        if (node->m_parent == nullptr) {
            if (m_rootNode == nullptr && ensureRootNode(nullptr) != nullptr) {
                m_rootNode->m_localMatrix = node->m_localMatrix;
            }
            visited[done] = node;
            made[done] = m_rootNode;
            ++done;
            return true;
        }
        mine = createOne<PNode>(m_cluster);
        if (mine == nullptr) {
            failure = 13;
            return false;
        }
        mine->m_localMatrix = node->m_localMatrix;
        mine->setName(node->getName().c_str());
        // The search covers the nodes visited so far, so a parent has to come before its children
        // in the source's list. A copy whose parent is not found here stays outside the tree.
        for (std::uint32_t index = 0; index < done; ++index) {
            if (visited[index] == node->m_parent) {
                if (made[index] != nullptr) {
                    made[index]->addChild(*mine);
                }
                break;
            }
        }
        visited[done] = node;
        made[done] = mine;
        ++done;

        char name[256];
        snprintf(name, sizeof name, "%s", node->getName().c_str() != nullptr ? node->getName().c_str() : "");
        const char kind = collisionKind(name);
        std::uint32_t bits = 0;
        // A kind counts only when the caller's flags ask for it. 'P' needs two flags at once,
        // kKeepCollisionMeshes and kProxy; with just one of them bits stays 0.
        if (kind == 'A' && (flags & kCollisionA) != 0) {
            bits |= kCollisionA;
        } else if (kind == 'K' && (flags & kCollisionK) != 0) {
            bits |= kCollisionK;
        } else if (kind == 'B' && (flags & kCollisionB) != 0) {
            bits |= kCollisionB;
        } else if (kind == 'S' && (flags & kCollisionS) != 0) {
            bits |= kCollisionS;
        } else if (kind == 'P' && (flags & (kKeepCollisionMeshes | kProxy)) == (kKeepCollisionMeshes | kProxy)) {
            bits |= kProxy;
        }
        const bool occluder = kind == 'O';
        const bool proxy = kind == 'P';
        // The world matrix is the link from a node to its mesh instance, so without one the node
        // has nothing more to copy.
        if (node->m_worldMatrix == nullptr) {
            return true;
        }
        PMeshInstance* sourceInstance = nullptr;
        // Instance and node belong together when they point to the same world matrix object. The
        // first match is taken.
        forEachObject<PMeshInstance>(source, [&](PMeshInstance* instance) {
            if (instance->m_localToWorldMatrix == node->m_worldMatrix) {
                sourceInstance = instance;
                return false;
            }
            return true;
        });
        if (sourceInstance == nullptr) {
            return true;
        }
        PPhysicsRigidBody* body = nullptr;
        forEachObject<PPhysicsRigidBody>(source, [&](PPhysicsRigidBody* candidate) {
            if (worldMatrixOf(candidate, sourceInstance->m_localToWorldMatrix)) {
                body = candidate;
                return false;
            }
            return true;
        });
        // Needs both a body and an accepted kind. A "CA" node whose flag is not set is no
        // collision node here, so its mesh is cloned like any other.
        const bool collision = body != nullptr && (bits & (kCollisionA | kCollisionK | kCollisionS | kCollisionB | kProxy)) != 0;
        if (collision) {
            const int result = copySourceBody(*body, mine);
            if (result != 0) {
                failure = result;
                return false;
            }
        } else if (body != nullptr && occluder) {
            // Each mesh shape of the body becomes an occluder of its own; other shape types are
            // passed over. A shape that fails is skipped and does not refuse the model.
            for (std::uint32_t s = 0; s < body->m_shapes.count(); ++s) {
                PPhysics::PPhysicsShape* shape = body->m_shapes[s];
                if (shape == nullptr || shape->m_type != PPhysics::ZE_PHYSICSSHAPE_MESH) {
                    continue;
                }
                const auto* meshShape = static_cast<const PPhysics::PPhysicsMesh*>(shape);
                if (meshShape->m_shape == nullptr) {
                    continue;
                }
                POccluderGeometry::POccluderGeometryObject* geometry =
                    POccluderGeometry::createOccluderGeometry(*m_cluster, *meshShape->m_shape, 1e-5f);
                if (geometry == nullptr) {
                    frameworkLog(1, "%s: CreateOccluderFromShape() failed.\n", gControllerName);
                    continue;
                }
                PClassDescriptor* descriptor = POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor();
                PInstanceList* list = m_cluster->allocateInstances(1, descriptor, 0);
                if (list == nullptr) {
                    // No instance will refer to the geometry, so it is deleted here; release()
                    // reaches geometry only through m_occluders.
                    m_cluster->deleteObject(static_cast<PBase*>(geometry));
                    continue;
                }
                // The cluster hands out storage for the object, and the constructor runs in it.
                auto* instance = ::new (descriptor->objectStart(list->m_firstInstance))
                    POccluderGeometry::POccluderGeometryInstance(geometry);
                // The occluder follows the parent of its node, not the node itself. The parent
                // gets a world matrix if it had none, and release() deletes that one with the
                // tree.
                if (mine->m_parent != nullptr) {
                    if (mine->m_parent->m_worldMatrix == nullptr) {
                        mine->m_parent->m_worldMatrix = createOne<PWorldMatrix>(m_cluster);
                    }
                    instance->m_localToWorldMatrix = mine->m_parent->m_worldMatrix;
                }
                // If the list cannot take it, both objects go at once, since release() would not
                // find them.
                if (m_occluders.pushBack(instance) != ZE_RESULT_NO_ERROR) {
                    m_cluster->deleteObject(static_cast<PBase*>(instance));
                    m_cluster->deleteObject(static_cast<PBase*>(geometry));
                }
            }
        }
        // Three cases end without a drawn mesh: a proxy that was not asked for, a collision node
        // when the meshes are not to be kept, and an occluder with a body. For example, a "CA"
        // node with a body and just kCollisionA set gets its body copied and stops here; with
        // kKeepCollisionMeshes added, its mesh is cloned too.
        const bool skip = (proxy && (bits & kProxy) == 0) || (collision && (flags & kKeepCollisionMeshes) == 0) ||
                          (body != nullptr && occluder);
        if (skip) {
            return true;
        }
        PMeshInstance* clone = nullptr;
        const int cloned = cloneMeshInstance(m_cluster, sourceInstance, &clone);
        if (cloned != 0) {
            failure = cloned;
            return false;
        }
        // Gives 0 for damaged joint tables as well as for a mesh without joints, so from here on
        // both are treated as unskinned. The comparison with the mesh's own count tells them apart
        // for the message.
        const std::uint32_t joints = checkedJointCount(clone->m_mesh);
        if (clone->m_mesh != nullptr && joints != clone->m_mesh->getJointCount()) {
            frameworkLog(1, "%s: the joint tables of %s are damaged; its joints are not driven\n", gControllerName,
                         name);
        }
        // The written-joint words are not copied with the instance: the binds
        // and the pose update need one per joint.
        if (joints != 0 && clone->m_jointFlags.count() != joints) {
            if (clone->m_jointFlags.resize(joints) != ZE_RESULT_NO_ERROR) {
                deleteObjectWithParts(m_cluster, clone);
                failure = 13;
                return false;
            }
            for (std::uint32_t& word : clone->m_jointFlags) {
                word = 0;
            }
        }
        // IDs from 0 to 255 stay as they are; 256 and above become 0 in the clone.
        for (std::uint32_t& id : clone->m_gameMaterialIDs) {
            if (id > 255) {
                frameworkLog(1, "%s: GameMaterialID %u of %s is outside 0-255; it matches no animation\n",
                             gControllerName, id, name);
                id = 0;
            }
        }
        // Each palette has one matrix more than the mesh has joints, so 20 joints give 21. Without
        // joints both pointers are null, which is a normal entry and no failure.
        Math::Matrix4* world = allocateIdentityMatrices(joints != 0 ? joints + 1 : 0);
        Math::Matrix4* pose = allocateIdentityMatrices(joints != 0 ? joints + 1 : 0);
        // Until this append succeeds, release() does not know the clone, so the failure path
        // deletes it here. Afterwards the clone belongs to m_modelInstances and the later failure
        // paths leave it to release().
        if (m_modelInstances.pushBack(clone) != ZE_RESULT_NO_ERROR) {
            freeMatrices(world);
            freeMatrices(pose);
            deleteObjectWithParts(m_cluster, clone);
            failure = 13;
            return false;
        }
        // Null is an error only when there are joints. The null entries appended on failure keep
        // the palette lists in line with the instance list, where the clone already stands.
        if ((joints != 0 && (world == nullptr || pose == nullptr)) || m_worldPalettes.pushBack(world) != ZE_RESULT_NO_ERROR) {
            freeMatrices(world);
            freeMatrices(pose);
            m_worldPalettes.pushBack(nullptr);
            m_posePalettes.pushBack(nullptr);
            failure = 13;
            return false;
        }
        // The world palette is already owned by its list at this point, so only the pose palette
        // is freed.
        if (m_posePalettes.pushBack(pose) != ZE_RESULT_NO_ERROR) {
            freeMatrices(pose);
            failure = 13;
            return false;
        }
        if (m_paletteJoints.pushBack(joints) != ZE_RESULT_NO_ERROR) {
            failure = 13;
            return false;
        }
        // Node and clone share one matrix object from here on. release() has to clear the node's
        // pointer before it deletes the instance.
        mine->m_worldMatrix = clone->m_localToWorldMatrix;
        // Meshes that belong to a physics body are left out of the count, even when they were
        // kept.
        if (body == nullptr && clone->m_mesh != nullptr) {
            m_drawnSegmentCount += clone->m_mesh->m_meshSegments.count();
        }
        // The break leaves just the inner loop, so an instance listed in several levels is
        // replaced in each of them.
        for (LodEntry& entry : m_lodEntries) {
            for (PMeshInstance*& listed : entry.m_instances) {
                if (listed == sourceInstance) {
                    listed = clone;
                    break;
                }
            }
        }
        return true;
    });
    indexModelInstances();
    if (failure != 0) {
        return failure;
    }
    // A level may name a mesh that was not built (a proxy without its flags):
    // it keeps only this model's own instances, never the source's, which
    // every model of the source would share and cull at once.
    for (LodEntry& entry : m_lodEntries) {
        // Packs the kept entries to the front in place. With the entries clone, source, clone, the
        // third moves to slot 1 and the list shrinks to 2. kept never passes the entry being read,
        // so nothing unread is overwritten.
        std::uint32_t kept = 0;
        for (PMeshInstance* listed : entry.m_instances) {
            if (listed != nullptr && std::find(m_modelInstances.begin(), m_modelInstances.end(), listed) !=
                                         m_modelInstances.end()) {
                entry.m_instances[kept++] = listed;
            }
        }
        (void)entry.m_instances.resize(kept);
    }
    // The palettes are kept in step with the instances; a failed append above
    // has already answered.
    if (m_worldPalettes.count() != m_modelInstances.count() || m_posePalettes.count() != m_modelInstances.count()) {
        return 13;
    }

    // One source instance with a non-empty current pose is enough to make the whole model skinned.
    m_isSkinned = false;
    forEachObject<PMeshInstance>(source, [this](PMeshInstance* instance) {
        if (instance->m_currentPose.count() != 0) {
            m_isSkinned = true;
            return false;
        }
        return true;
    });
    if (m_isSkinned) {
        // Leaves that carry nothing go, but never a node a collision body
        // follows or whose world matrix an occluder reads.
        bool removed = true;
        // Removing a leaf can turn its parent into one, so the passes repeat until one removes
        // nothing. With empty nodes A > B > C below the root, made in that order, the first pass
        // removes C, the second B, the third A, and the fourth ends the loop.
        while (removed) {
            removed = false;
            for (std::uint32_t index = 0; index < done; ++index) {
                PNode* node = made[index];
                if (node == nullptr || node == m_rootNode || node->m_parent == nullptr || node->m_firstChild != nullptr ||
                    node->m_worldMatrix != nullptr || findPhysicsBody(node) != nullptr) {
                    continue;
                }
                node->m_parent->removeChild(*node);
                m_cluster->deleteObject(static_cast<PBase*>(node));
                // The entry is cleared so that the next pass does not touch the deleted node.
                made[index] = nullptr;
                removed = true;
            }
        }
    }

    // Collects in each clone the passes its materials can be drawn in. The bits of all materials
    // are joined: one material with Opaque and another with Shadow give 0x101. An instance without
    // its own material set uses the mesh's default materials.
    for (PMeshInstance* instance : m_modelInstances) {
        PGeometry::PMaterialSet* materials = instance->m_materialSet;
        if (materials == nullptr && instance->m_mesh != nullptr) {
            materials = &instance->m_mesh->m_defaultMaterials;
        }
        for (std::uint32_t m = 0; materials != nullptr && m < materials->getMaterialCount(); ++m) {
            PRendering::PMaterial* material = materials->getMaterial(m);
            PRendering::PEffectVariant* variant = material != nullptr ? material->m_effectVariant : nullptr;
            if (variant == nullptr) {
                continue;
            }
            for (const RenderPassBit& pass : kRenderPasses) {
                PRendering::PSceneRenderPassType* type = findPassType(pass.m_name);
                if (type != nullptr && variant->findSceneRenderPass(type) != nullptr) {
                    instance->m_renderPassAttr |= pass.m_bit;
                }
            }
        }
        // 0x300 covers Shadow (0x100) and ShadowTransparent (0x200); one instance with either sets
        // the flag for the model.
        if ((instance->m_renderPassAttr & 0x300) != 0) {
            m_hasShadowPass = true;
        }
    }

    // Comes after the nodes and clones, because the animation controller is given the root and the
    // instance list. A source without an animation set is fine and leaves the model without a
    // controller.
    if (auto* set = firstObject<PAnimation::PAnimationSet>(source)) {
        if (createAnimationController(set, layersPerSlot, slotCount) != 0) {
            return 9;
        }
    }
    // Returns nothing, so a character controller that cannot be made is logged and does not refuse
    // the model.
    createCharacterController(source);
    return 0;
}

// The old controller is released before the new one is tried, so a failed init() does not bring it
// back. The new one is stored only after init() has succeeded.
int FDaeController::createAnimationController(PAnimation::PAnimationSet* set, std::uint32_t layersPerSlot,
                                              std::uint32_t slotCount) {
    releaseAnimationController();
    auto* controller = new FAnimationController();
    if (controller == nullptr) {
        return 9;
    }
    if (controller->init(m_cluster, m_rootNode, m_modelInstances, set, layersPerSlot, slotCount) != 0) {
        delete controller;
        return 9;
    }
    m_animationController = controller;
    return 0;
}

// The object is deleted only after its own release() returned 0. On failure the pointer stays, so
// the call can be repeated. Without a controller the answer is 0.
int FDaeController::releaseAnimationController() {
    if (m_animationController != nullptr) {
        const int result = m_animationController->release();
        if (result != 0) {
            return result;
        }
        delete m_animationController;
        m_animationController = nullptr;
    }
    return 0;
}

// Takes the model out of the cluster, users before the things they use, and stops at the first
// delete that fails with its code.
int FDaeController::release() {
    // The wait comes before the first delete, since everything below removes objects from the
    // cluster.
    if (gRenderThreadWait != nullptr) {
        gRenderThreadWait();
    }
    // The character controller goes before the bodies and nodes because it points to both:
    // m_ignoredBodies is the address of m_physicsBodies, and its target is the root node.
    if (m_characterController != nullptr) {
        if (const int result = deleteOne(m_cluster, m_characterController)) {
            return result;
        }
    }
    if (const int result = removePhysicsBodies()) {
        return result;
    }
    for (POccluderGeometry::POccluderGeometryInstance*& occluder : m_occluders) {
        POccluderGeometry::POccluderGeometryObject* geometry = occluder->m_occluder;
        if (geometry != nullptr) {
            if (const int result = m_cluster->deleteObject(static_cast<PBase*>(geometry))) {
                return result;
            }
            // Cleared so that a repeated release() does not delete the geometry again if deleting
            // the instance fails.
            occluder->m_occluder = nullptr;
        }
        if (const int result = deleteOne(m_cluster, occluder)) {
            return result;
        }
    }
    m_occluders.reset();
    releaseNodeHandles();
    releaseUvAnimations();
    releaseDrivers();
    for (MatrixWatcher* watcher : m_matrixWatchers) {
        delete watcher;
    }
    m_matrixWatchers.reset();
    if (const int result = releaseAnimationController()) {
        return result;
    }
    // The instances go one by one below: a lookup while (or after a failure
    // stops) that walks the list instead.
    m_instanceIndex.reset();
    m_indexedInstances = 0;
    for (std::uint32_t index = 0; index < m_modelInstances.count(); ++index) {
        PMeshInstance* instance = m_modelInstances[index];
        if (instance == nullptr) {
            continue;
        }
        PNode* node = nullptr;
        // Looks below the root first, then through the siblings after it.
        if (m_rootNode != nullptr) {
            node = findNodeByWorldMatrix(instance, m_rootNode->m_firstChild);
            if (node == nullptr) {
                node = findNodeByWorldMatrix(instance, m_rootNode->m_next);
            }
        }
        if (node != nullptr) {
            // The matrix is the clone's. Were the pointer kept, deleteNodeWorldMatrices() would
            // find it later and delete it as the node's own.
            node->m_worldMatrix = nullptr;
        }
        if (const int result = deleteObjectWithParts(m_cluster, instance)) {
            return result;
        }
        // A repeated release() skips this entry and goes on with the next.
        m_modelInstances[index] = nullptr;
        // A build that failed halfway can leave the palette lists shorter than the instance list,
        // hence the test of the index.
        if (index < m_worldPalettes.count()) {
            freeMatrices(m_worldPalettes[index]);
            m_worldPalettes[index] = nullptr;
        }
        if (index < m_posePalettes.count()) {
            freeMatrices(m_posePalettes[index]);
            m_posePalettes[index] = nullptr;
        }
    }
    m_lodEntries.reset();
    m_modelInstances.reset();
    m_worldPalettes.reset();
    m_posePalettes.reset();
    m_paletteJoints.reset();
    if (m_rootNode != nullptr) {
        // Handled apart from the others, because the walk over the tree starts at the root's first
        // child.
        if (m_rootNode->m_worldMatrix != nullptr) {
            if (const int result = deleteOne(m_cluster, m_rootNode->m_worldMatrix)) {
                return result;
            }
        }
        // World matrices made for nodes (handles, occluder parents) go with
        // the tree; those of model instances were cleared above.
        if (const int result = deleteNodeWorldMatrices(m_cluster, m_rootNode->m_firstChild)) {
            return result;
        }
        if (const int result = deleteNodeTree(m_cluster, m_rootNode)) {
            return result;
        }
        m_rootNode = nullptr;
    }
    m_addedNodes.reset();
    return 0;
}
