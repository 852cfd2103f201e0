// Node trees and mesh-instance clones of the model controller.
#include "framework/animation/model_nodes.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/hierarchy_cloning.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/core/math_helpers.h"

using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PScene::PNode;

namespace {

template <class T>
T* copyOf(const T* source, Zizuz::PCluster* cluster) {
    return static_cast<T*>(Zizuz::PCloning::cloneByCopy(const_cast<T*>(source), T::getStaticClassDescriptor(), cluster));
}

}  // namespace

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
    clone->m_localToWorldMatrix = nullptr;
    clone->m_bounds = nullptr;
    if (source->m_localToWorldMatrix != nullptr) {
        clone->m_localToWorldMatrix = copyOf(source->m_localToWorldMatrix, cluster);
        if (clone->m_localToWorldMatrix == nullptr) {
            deleteObjectWithParts(cluster, clone);
            return 13;
        }
    }
    if (source->m_bounds != nullptr) {
        clone->m_bounds = copyOf(source->m_bounds, cluster);
        if (clone->m_bounds == nullptr) {
            deleteObjectWithParts(cluster, clone);
            return 13;
        }
        clone->m_bounds->m_meshInstance = clone;
        clone->m_bounds->m_worldMatrix = clone->m_localToWorldMatrix;
        // Not reflected: the culling choices go with the copy, the latest test does not.
        clone->m_bounds->m_visibilityFlags = source->m_bounds->m_visibilityFlags & ~0x80000000u;
    }
    *out = clone;
    return 0;
}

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
        if (own != nullptr && std::strcmp(own, name) == 0) {
            return node;
        }
        if (PNode* found = findNodeByName(node->m_firstChild, name)) {
            return found;
        }
    }
    return nullptr;
}

Zizuz::PResult deleteObjectWithParts(Zizuz::PCluster* cluster, PMeshInstance* object) {
    if (cluster == nullptr || object == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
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
    return cluster->deleteObject(object);
}

void propagateNodeMatrices(PNode* node, const Zizuz::Math::Matrix4& parentWorld) {
    for (; node != nullptr; node = node->m_next) {
        FMath::Matrix4 world;
        multiplyAffine(parentWorld, world, node->getLocalMatrix().toMatrix4());
        if (node->m_worldMatrix != nullptr) {
            node->m_worldMatrix->setMatrix(world);
        }
        propagateNodeMatrices(node->m_firstChild, world);
    }
}

std::uint32_t countClusterObjects(Zizuz::PCluster* cluster) {
    if (cluster == nullptr) {
        return 0;
    }
    std::uint32_t count = 0;
    Zizuz::PClusterObjectIterator iterator;
    Zizuz::PCluster::beginObjectsOfType(iterator, cluster, Zizuz::getPBaseClassDescriptor());
    for (; !iterator.atEnd(); iterator.advance()) {
        ++count;
    }
    return count;
}
