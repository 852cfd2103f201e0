// Node trees and mesh-instance clones of the model controller.
#include "framework/animation/model_nodes.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/scene/affine_product.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/core/math_helpers.h"

using Zizuz::PGeometry::PMaterialSet;
using Zizuz::PRendering::PMaterial;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PRendering::PParameterBuffer;
using Zizuz::PScene::PNode;

namespace {

// Clones through the engine's by-copy cloner, using the static descriptor of T. The const is cast
// away because the cloner takes a mutable pointer. Pointer members of the result still name the
// source's parts, so the caller has to replace whatever the copy must own.
template <class T>
T* copyOf(const T* source, Zizuz::PCluster* cluster) {
    return static_cast<T*>(Zizuz::PCloning::cloneByCopy(const_cast<T*>(source), T::getStaticClassDescriptor(), cluster));
}

// Whether the object is one of the cluster's objects of exactly that class.
bool holds(Zizuz::PCluster* cluster, const void* object, Zizuz::PClassDescriptor* descriptor) {
    // A null object never reaches the lookup and simply counts as not held.
    const Zizuz::PInstanceList* list = object != nullptr ? cluster->findInstanceList(object) : nullptr;
    // Descriptors are compared by address, so an object of a derived class does not match its base
    // class's descriptor.
    return list != nullptr && list->m_class == descriptor;
}

Zizuz::PBase* baseOf(PParameterBuffer* buffer) {
    return static_cast<Zizuz::PBase*>(static_cast<Zizuz::PRendering::PParameterBufferBase*>(buffer));
}

// A buffer of the source's size with its values, bound to its variant.
PParameterBuffer* copyParameterBuffer(Zizuz::PCluster* cluster, const PParameterBuffer& source) {
    const std::uint32_t size = source.m_parameterBufferSize;
    // The bytes behind the fixed part, which the allocation must add to the class's own size. A
    // source 64 bytes larger than the fixed part gives 64. One that is equal or smaller gives 0,
    // where a plain unsigned subtraction would wrap to nearly 4 GB.
    const std::uint32_t extra = size > PParameterBuffer::kFixedPartSize ? size - PParameterBuffer::kFixedPartSize : 0;
    Zizuz::PClassDescriptor* descriptor = PParameterBuffer::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster->allocateInstances(1, descriptor, extra);
    if (list == nullptr) {
        return nullptr;
    }
    // The allocation only provides storage, so the constructor has to run in it before any member
    // is written. Only the bytes after the fixed part are copied below. The fixed part keeps what
    // the constructor made, which is why size and variant are then set by hand.
    auto* buffer = ::new (descriptor->objectStart(list->m_firstInstance)) PParameterBuffer();
    if (extra != 0) {
        std::memcpy(buffer->bytes() + PParameterBuffer::kFixedPartSize,
                    source.bytes() + PParameterBuffer::kFixedPartSize, extra);
    }
    buffer->m_parameterBufferSize = size;
    buffer->m_effectVariant = source.m_effectVariant;
    // Bound last, when the values, the size and the variant are all in place.
    buffer->bindDefinitions(source.m_effectVariant);
    return buffer;
}

// Material and buffer are checked separately, since a material the cluster holds may name a buffer
// it does not. The buffer goes first because the material's pointer is the only way to it. A null
// material falls out at the first check.
void deleteMaterial(Zizuz::PCluster* cluster, PMaterial* material) {
    if (!holds(cluster, material, PMaterial::getStaticClassDescriptor())) {
        return;
    }
    if (holds(cluster, material->m_parameterBuffer, PParameterBuffer::getStaticClassDescriptor())) {
        cluster->deleteObject(baseOf(material->m_parameterBuffer));
    }
    cluster->deleteObject(static_cast<Zizuz::PBase*>(material));
}

// The set's materials and their buffers, then the set; only what the cluster
// holds, so a model's own materials are never touched.
Zizuz::PResult deleteMaterialSet(Zizuz::PCluster* cluster, PMaterialSet* set) {
    // A null set, or one from elsewhere, counts as success, so deleteObjectWithParts can drop its
    // pointer and go on to the instance.
    if (!holds(cluster, set, PMaterialSet::getStaticClassDescriptor())) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    for (std::uint32_t index = 0; index < set->getMaterialCount(); ++index) {
        deleteMaterial(cluster, set->getMaterial(index));
    }
    return cluster->deleteObject(static_cast<Zizuz::PBase*>(set));
}

// The buffer is made before the material because the material's constructor takes it. A source
// without a buffer gives a material without one, so a null result means only that an allocation
// failed.
PMaterial* copyMaterial(Zizuz::PCluster* cluster, const PMaterial& source) {
    PParameterBuffer* buffer = nullptr;
    if (source.m_parameterBuffer != nullptr) {
        buffer = copyParameterBuffer(cluster, *source.m_parameterBuffer);
        if (buffer == nullptr) {
            return nullptr;
        }
    }
    Zizuz::PClassDescriptor* descriptor = PMaterial::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster->allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        // No material has taken the buffer yet, so it would stay in the cluster with nothing
        // naming it.
        if (buffer != nullptr) {
            cluster->deleteObject(baseOf(buffer));
        }
        return nullptr;
    }
    auto* material = ::new (descriptor->objectStart(list->m_firstInstance)) PMaterial(source.m_effectVariant, buffer);
    material->m_remapFrom = source.m_remapFrom;
    material->m_remapTo = source.m_remapTo;
    return material;
}

// A set of copies of the source's materials: what animates a clone's
// materials leaves the model's own alone. Null without memory.
PMaterialSet* copyMaterialSet(Zizuz::PCluster* cluster, PMaterialSet& source) {
    void* basePointer = cluster->create(1, PMaterialSet::getStaticClassDescriptor(), 0);
    if (basePointer == nullptr) {
        return nullptr;
    }
    // The cluster hands out the address of the PBase part as an untyped pointer. It must become a
    // PBase first and be cast down from there, so that the compiler applies any offset between the
    // two.
    auto* set = static_cast<PMaterialSet*>(static_cast<Zizuz::PBase*>(basePointer));
    // Gives the set as many slots as the source. The loop then overwrites each slot with a copy,
    // so a material used in two slots becomes two separate copies.
    if (Zizuz::PEngineArrayStorage::copySharray(&set->m_materials, &source.m_materials, false) !=
        Zizuz::ZE_RESULT_NO_ERROR) {
        cluster->deleteObject(basePointer);
        return nullptr;
    }
    for (std::uint32_t index = 0; index < set->getMaterialCount(); ++index) {
        const PMaterial* material = source.getMaterial(index);
        PMaterial* copy = material != nullptr ? copyMaterial(cluster, *material) : nullptr;
        set->setMaterial(index, copy);
        // A null slot in the source stays null in the copy and is no failure; only a material that
        // could not be copied ends the work.
        if (material != nullptr && copy == nullptr) {
            // Deletes the copies made so far along with the set. Slots not reached yet may still
            // name the source's materials, and the cluster check in deleteMaterial is what passes
            // over those held elsewhere.
            deleteMaterialSet(cluster, set);
            return nullptr;
        }
    }
    return set;
}

}  // namespace

// Built in stages, with the finished clone written to out only at the end, so a failing call
// leaves the caller's pointer as it was. A null argument answers 9, the same as a clone that could
// not be created.
int cloneMeshInstance(Zizuz::PCluster* cluster, const PMeshInstance* source, PMeshInstance** out) {
    if (cluster == nullptr || source == nullptr || out == nullptr) {
        return 9;
    }
    // The copy takes the source's mesh, level and pose; its placement and
    // bounds are made below so that moving the clone leaves the source.
    PMeshInstance* clone = copyOf(source, cluster);
    if (clone == nullptr) {
        return 9;
    }
    // Until here these three still point at the source's parts. They are cleared before the first
    // step that can fail, because deleteObjectWithParts deletes whatever bounds and matrix the
    // clone names, and that would be the source's.
    clone->m_localToWorldMatrix = nullptr;
    clone->m_bounds = nullptr;
    clone->m_materialSet = nullptr;
    // The copy borrowed these arrays; the controller writes the clone's.
    if (clone->m_currentPose.assign(source->m_currentPose) != Zizuz::ZE_RESULT_NO_ERROR ||
        clone->m_prevGlobalMatrixStack.assign(source->m_prevGlobalMatrixStack) != Zizuz::ZE_RESULT_NO_ERROR ||
        clone->m_gameMaterialIDs.assign(source->m_gameMaterialIDs) != Zizuz::ZE_RESULT_NO_ERROR ||
        clone->m_skipGameMaterialIDs.assign(source->m_skipGameMaterialIDs) != Zizuz::ZE_RESULT_NO_ERROR) {
        deleteObjectWithParts(cluster, clone);
        return 13;
    }
    // A set with no materials is treated like none: the clone's pointer stays null.
    if (source->m_materialSet != nullptr && source->m_materialSet->getMaterialCount() != 0) {
        clone->m_materialSet = copyMaterialSet(cluster, *source->m_materialSet);
        if (clone->m_materialSet == nullptr) {
            deleteObjectWithParts(cluster, clone);
            return 13;
        }
    }
    // Comes before the bounds, which store a pointer to the clone's matrix.
    if (source->m_localToWorldMatrix != nullptr) {
        clone->m_localToWorldMatrix = copyOf(source->m_localToWorldMatrix, cluster);
        if (clone->m_localToWorldMatrix == nullptr) {
            deleteObjectWithParts(cluster, clone);
            return 13;
        }
    }
    // Besides the two pointers, the visibility flags are carried over without their top bit:
    // 0x80000005 on the source becomes 0x00000005 on the clone.
    if (source->m_bounds != nullptr) {
        clone->m_bounds = copyOf(source->m_bounds, cluster);
        if (clone->m_bounds == nullptr) {
            deleteObjectWithParts(cluster, clone);
            return 13;
        }
        // The copied bounds still refer to the source instance and its matrix, so both links are
        // turned to the clone. The matrix link is null when the source has no matrix.
        clone->m_bounds->m_meshInstance = clone;
        clone->m_bounds->m_worldMatrix = clone->m_localToWorldMatrix;
        // Not reflected: the culling choices go with the copy, the latest test does not.
        clone->m_bounds->m_visibilityFlags = source->m_bounds->m_visibilityFlags & ~0x80000000u;
    }
    *out = clone;
    return 0;
}

// Both children and later siblings are reached by recursion, so stack use grows with the length of
// a sibling list too. For A with children B and C and a next sibling D, the order is C, B, D, A.
// Results of the inner calls are dropped. Siblings before the given node stay.
Zizuz::PResult deleteNodeTree(Zizuz::PCluster* cluster, PNode* node) {
    if (cluster == nullptr || node == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (node->m_firstChild != nullptr) {
        deleteNodeTree(cluster, node->m_firstChild);
    }
    if (node->m_next != nullptr) {
        deleteNodeTree(cluster, node->m_next);
    }
    // Unlinked while the parent still exists, since a parent is deleted after its children.
    // Otherwise a parent that survives, as when only a subtree is deleted, would keep a pointer to
    // a deleted node.
    if (node->m_parent != nullptr) {
        node->m_parent->removeChild(*node);
    }
    node->m_parent = nullptr;
    return cluster->deleteObject(node);
}

PNode* findNodeByName(PNode* node, const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    // Siblings are walked in the loop and children by recursion, so a long
    // sibling list costs no stack.
    for (; node != nullptr; node = node->m_next) {
        const char* own = node->getName().c_str();
        // A node may have no name string, and strcmp must not be given null. The comparison is
        // case-sensitive.
        if (own != nullptr && std::strcmp(own, name) == 0) {
            return node;
        }
        // The whole subtree is searched before the next sibling, so a match deep below this node
        // wins over one right beside it.
        if (PNode* found = findNodeByName(node->m_firstChild, name)) {
            return found;
        }
    }
    return nullptr;
}

// Each pointer is cleared as soon as its part is gone. After a failure the instance is still
// there, and a second call carries on with the part that failed instead of deleting the earlier
// ones twice.
Zizuz::PResult deleteObjectWithParts(Zizuz::PCluster* cluster, PMeshInstance* object) {
    if (cluster == nullptr || object == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // The bounds go before the matrix because they hold a pointer to it.
    if (object->m_bounds != nullptr) {
        const Zizuz::PResult result = cluster->deleteObject(object->m_bounds);
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        object->m_bounds = nullptr;
    }
    if (object->m_localToWorldMatrix != nullptr) {
        const Zizuz::PResult result = cluster->deleteObject(object->m_localToWorldMatrix);
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        object->m_localToWorldMatrix = nullptr;
    }
    if (object->m_materialSet != nullptr) {
        const Zizuz::PResult result = deleteMaterialSet(cluster, object->m_materialSet);
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
        object->m_materialSet = nullptr;
    }
    return cluster->deleteObject(object);
}

namespace {

// The walk on sixteen floats: a world kept as a PMatrix4 is packed into its
// world-matrix object by shuffles (PMatrix4x3's inline pack), where a
// Math::Matrix4 takes the element-by-element copy of its out-of-line one.
void propagateFrom(PNode* node, const float* parentWorld, FNodeWalkHints* hints) {
    // All siblings are multiplied by the same parent matrix, and only the recursion passes on a
    // new one. Stack depth therefore follows the depth of the tree, not its width.
    for (; node != nullptr; node = node->m_next) {
        // The count is not reset here, so a caller reusing the hints must clear it first. With 6
        // nodes already noted, two more are added; at 8 the noting stops and the walk goes on.
        if (hints != nullptr && hints->m_count < FNodeWalkHints::kCapacity) {
            hints->m_nodes[hints->m_count++] = node;
        }
        Zizuz::PMatrix4 world;
        Zizuz::PScene::multiplyAffine(parentWorld, node->getLocalMatrix().m_elements, world.m_elements);
        // A node without a world-matrix object stores nothing, yet its world is still computed
        // above because its children need it.
        if (node->m_worldMatrix != nullptr) {
            node->m_worldMatrix->setMatrix(world);
        }
        // Most nodes are leaves: they go without the call.
        if (node->m_firstChild != nullptr) {
            propagateFrom(node->m_firstChild, world.m_elements, hints);
        }
    }
}

}  // namespace

void propagateNodeMatrices(PNode* node, const Zizuz::Math::Matrix4& parentWorld, FNodeWalkHints* hints) {
    // Relies on Math::Matrix4 being sixteen consecutive floats in the element order of PMatrix4; a
    // change to its layout would still compile and give wrong worlds.
    propagateFrom(node, reinterpret_cast<const float*>(&parentWorld), hints);
}

std::uint32_t countClusterObjects(Zizuz::PCluster* cluster) {
    if (cluster == nullptr) {
        return 0;
    }
    std::uint32_t count = 0;
    Zizuz::PClusterObjectIterator iterator;
    // Asking for the root class PBase makes the iterator take in objects of every class derived
    // from it. The count is made by walking them, so its cost grows with the cluster's content.
    Zizuz::PCluster::beginObjectsOfType(iterator, cluster, Zizuz::getPBaseClassDescriptor());
    for (; !iterator.atEnd(); iterator.advance()) {
        ++count;
    }
    return count;
}
